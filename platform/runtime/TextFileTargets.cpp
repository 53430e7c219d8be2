// Files the user named, written where they stand instead of replaced (TextFile.h, NamedBy): a
// printer port or a spooler's pipe, and a file in a drop folder.
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TextFileShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

using korvio::raise;
namespace err = korvio::err;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Opens again, for writing, the very file that `pathFd` (O_PATH) holds: never whatever has come
// to stand at its name since it was looked at. -1 with errno when it cannot be opened.
int reopen(int pathFd, int folderFd, const QByteArray& name, const struct stat& looked, int flags) {
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(pathFd);
    int fd = ::open(proc.constData(), flags | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) return fd;
    // Without /proc: by the name, never through a link, and only when it is still the same file.
    fd = ::openat(folderFd, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != looked.st_dev || st.st_ino != looked.st_ino) {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

// While one lives, a write into a pipe whose reader has gone fails with EPIPE instead of ending
// the program; a SIGPIPE that such a write raised is taken away before the mask is restored.
class PipeSignalHeld {
  public:
    PipeSignalHeld() {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        m_wasPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
    }
    ~PipeSignalHeld() {
        if (!m_wasPending) {
            const struct timespec none {};
            while (::sigtimedwait(&m_set, nullptr, &none) == SIGPIPE) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

  private:
    sigset_t m_set;
    sigset_t m_old;
    bool m_wasPending = false;
};

} // namespace

namespace detail {

std::unique_ptr<InPlaceTarget> InPlaceTarget::open(const QString& resolved) {
    const QFileInfo fi(resolved);
    const int folder = openShared(fi.absolutePath(), O_PATH | O_DIRECTORY);
    if (folder < 0) return nullptr; // the replacement tells why
    const QByteArray name = QFile::encodeName(fi.fileName());
    const int probe = ::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    const auto done = [&](int fd) {
        if (probe >= 0) ::close(probe);
        ::close(folder);
        return fd;
    };
    if (probe < 0 || ::fstat(probe, &st) != 0) {
        done(-1);
        return nullptr; // a new name, made as any other
    }
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
        // Only the user's own or the system's: another account's pipe in a shared folder could
        // carry the labels anywhere, and opening a device can itself do something.
        if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            done(-1);
            raise(err::PathFileAccessError, othersPipeOrDeviceMessage(shown(resolved)));
        }
        // Without waiting: a pipe that nobody reads, or a port that does not answer, is told at once.
        const int fd = reopen(probe, folder, name, st, O_WRONLY | O_NONBLOCK | O_NOCTTY);
        const int e = errno;
        done(fd);
        if (fd < 0) {
            if (e == ENXIO && S_ISFIFO(st.st_mode))
                raise(err::PathFileAccessError, pipeNobodyReadsMessage(shown(resolved)));
            if (e == EACCES || e == EPERM) raise(err::PermissionDenied, noAccessMessage(shown(resolved)));
            raise(err::PathFileAccessError, deviceNotReadyMessage(shown(resolved)));
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return std::unique_ptr<InPlaceTarget>(new InPlaceTarget(fd, resolved, true));
    }
    // A plain file with one name that the user may write, in a folder the user may not write:
    // it cannot be replaced, so it is written where it stands, as the exports always did there.
    // In a folder the user may write, it is replaced as any other (the earlier file stays whole
    // until the new one is).
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || ::faccessat(folder, ".", W_OK, AT_EACCESS) == 0) {
        done(-1);
        return nullptr;
    }
    const int fd = done(reopen(probe, folder, name, st, O_WRONLY | O_NONBLOCK));
    if (fd < 0) return nullptr; // no right to write it either: the replacement tells why
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::unique_ptr<InPlaceTarget>(new InPlaceTarget(fd, resolved, false));
}

InPlaceTarget::InPlaceTarget(int fd, const QString& path, bool streams)
    : m_fd(fd), m_path(path), m_streams(streams) {}

InPlaceTarget::~InPlaceTarget() {
    if (m_fd >= 0) ::close(m_fd);
}

void InPlaceTarget::write(const char* data, qint64 size) {
    if (m_fd < 0) raiseFileError(err::PathFileAccessError, m_path, EBADF);
    const PipeSignalHeld held;
    if (const int e = writeAll(m_fd, data, size, &m_written)) fail(e);
}

void InPlaceTarget::finish() {
    if (m_fd < 0) raiseFileError(err::PathFileAccessError, m_path, EBADF);
    // A file ends where the new content ends, and is on the disk before it is told saved.
    if (!m_streams && (::ftruncate(m_fd, off_t(m_written)) != 0 || ::fsync(m_fd) != 0)) fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && !m_streams) fail(errno);
}

void InPlaceTarget::fail(int error) {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    const QString path = shown(m_path);
    const auto partly = [&](const QString& why) { return partlyWrittenMessage(path, why, !m_streams); };
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        raise(err::DiskFull, partly(korvio::diskFullMessage()));
    case EPIPE:
        raise(err::PathFileAccessError,
              partly(QStringLiteral("Putkea lukenut ohjelma lopetti lukemisen kesken.")));
    case EACCES:
    case EPERM:
    case EROFS:
        raise(err::PermissionDenied,
              partly(QStringLiteral("Kirjoittaminen estettiin (virhe %1).").arg(err::PermissionDenied)));
    default:
        raise(
            err::PathFileAccessError,
            partly(QStringLiteral("Kirjoittaminen ei onnistunut (virhe %1).").arg(err::PathFileAccessError)));
    }
}

} // namespace detail

QString pipeNobodyReadsMessage(const QString& path) {
    return QStringLiteral(
               "Putkeen %1 ei kirjoitettu mitään, koska mikään ohjelma ei lue sitä. Käynnistä ensin "
               "ohjelma, joka lukee putkea (esimerkiksi tulostusjono), ja yritä sitten uudelleen.")
        .arg(path);
}

QString othersPipeOrDeviceMessage(const QString& path) {
    return QStringLiteral(
               "Kohteeseen %1 ei kirjoitettu, koska se on toisen käyttäjän putki tai laite, eikä ohjelma "
               "avaa sitä. Valitse oma kohteesi tai pyydä ylläpitäjää tekemään se.")
        .arg(path);
}

QString deviceNotReadyMessage(const QString& path) {
    return QStringLiteral(
               "Laitteeseen %1 ei kirjoitettu mitään: laite ei ole käytettävissä. Tarkista, että laite "
               "(esimerkiksi tulostin) on kytketty ja päällä, ja yritä sitten uudelleen.")
        .arg(path);
}

QString partlyWrittenMessage(const QString& path, const QString& why, bool file) {
    if (file)
        return QStringLiteral("Tiedostoon %1 ei saatu kirjoitettua kaikkea, joten tiedosto voi olla osittain "
                              "kirjoitettu. %2")
            .arg(path, why);
    return QStringLiteral("Kohteeseen %1 ei saatu kirjoitettua kaikkea. %2").arg(path, why);
}

} // namespace rt
