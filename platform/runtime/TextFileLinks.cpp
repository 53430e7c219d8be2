// Paths below the shared data root, opened one part at a time so that a link that another
// account left there is never followed (TextFile.h, "Links below the data root").
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TextFileShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rt {

namespace {

using korvio::raise;
namespace err = korvio::err;

struct SharedRoot {
    QString given;     // as told, cleaned
    QString canonical; // the same folder with its links resolved, when it differs
};

QMutex& sharedRootLock() {
    static QMutex m;
    return m;
}

SharedRoot& sharedRootState() {
    static auto* r = new SharedRoot; // never destroyed: used during exit
    return *r;
}

QString cleanAbsolute(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isBelow(const QString& path, const QString& root) {
    if (root.isEmpty()) return false;
    if (root == u"/") return path.size() > 1;
    return path.size() > root.size() && path.startsWith(root) && path[root.size()] == u'/';
}

// A link that may be followed: made by this account or by the system.
bool trustedOwner(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

class Fd {
  public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

  private:
    int m_fd;
};

[[noreturn]] void refuseLink(const QString& link) {
    throw ForeignLink(link, foreignLinkMessage(QDir::toNativeSeparators(link)));
}

QString joined(const QString& folder, const QByteArray& name) {
    return (folder.endsWith(u'/') ? folder : folder + u'/') + QFile::decodeName(name);
}

// The parts of a path, "." and empty ones left out.
void prependParts(std::deque<QByteArray>& parts, const QByteArray& path) {
    const QList<QByteArray> split = path.split('/');
    for (auto it = split.crbegin(); it != split.crend(); ++it)
        if (!it->isEmpty() && *it != ".") parts.push_front(*it);
}

// Opens `parts` from the folder `start` (an O_PATH descriptor, which this takes), a part at a
// time: a folder is entered without following a link at its name, and a link is followed only
// when it is this account's or the system's, by reading it and going on from where it leads.
// `shown` is the path as the user knows it of `start`. The last part is opened with `flags`;
// a link there is followed as the others unless `flags` hold O_NOFOLLOW or O_EXCL.
// -1 with errno for what open would fail with; a link of another account raises.
int openParts(int start, std::deque<QByteArray> parts, const QString& shown, int flags, mode_t mode) {
    Fd folder(start);
    QString where = shown;
    int links = 0;
    const auto follow = [&](int linkFd, const QByteArray& name, const struct stat& st) {
        if (!trustedOwner(st.st_uid)) refuseLink(joined(where, name));
        if (++links > 40) {
            errno = ELOOP;
            return false;
        }
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlinkat(linkFd, "", target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size()) {
            if (n >= 0) errno = ENAMETOOLONG;
            return false;
        }
        target.truncate(n);
        prependParts(parts, target);
        if (target.startsWith('/')) {
            const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (root < 0) return false;
            folder.reset(root);
            where = QStringLiteral("/");
        }
        return true;
    };
    if (parts.empty()) {
        // The folder itself.
        const int fd = ::openat(folder.get(), ".", flags | O_CLOEXEC, mode);
        return fd;
    }
    while (!parts.empty()) {
        const QByteArray name = parts.front();
        parts.pop_front();
        if (parts.empty()) {
            // The last part: opened as asked, never through a link at its name; a link found
            // there is looked at and followed (or refused) like the others. O_PATH opens the
            // link itself, so it is looked at too.
            const int fd = ::openat(folder.get(), name.constData(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
            const int e = errno;
            if (fd >= 0 && !(flags & O_PATH)) return fd;
            Fd probe(fd >= 0 ? fd
                             : ::openat(folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat st {};
            if (probe.get() < 0 || ::fstat(probe.get(), &st) != 0) {
                errno = probe.get() < 0 ? e : errno;
                return -1;
            }
            if (!S_ISLNK(st.st_mode)) {
                if (fd >= 0) return probe.release();
                errno = e;
                return -1;
            }
            // A caller that never goes through a link at the name (O_NOFOLLOW, or O_EXCL that
            // makes a new file) gets open's refusal of it.
            if (flags & (O_NOFOLLOW | O_EXCL)) {
                errno = fd >= 0 ? ELOOP : e;
                return -1;
            }
            if (!follow(probe.get(), name, st)) return -1;
            continue;
        }
        if (name == "..") {
            const int up = ::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (up < 0) return -1;
            folder.reset(up);
            where = QFileInfo(where).path();
            continue;
        }
        Fd next(::openat(folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (next.get() < 0 || ::fstat(next.get(), &st) != 0) return -1;
        if (S_ISDIR(st.st_mode)) {
            folder.reset(next.release());
            where = joined(where, name);
        } else if (S_ISLNK(st.st_mode)) {
            if (!follow(next.get(), name, st)) return -1;
        } else {
            errno = ENOTDIR;
            return -1;
        }
    }
    // A link at the last part led to a folder that is left in `folder` (a target ending in "/").
    return ::openat(folder.get(), ".", flags | O_CLOEXEC, mode);
}

} // namespace

void setSharedRoot(const QString& folder) {
    SharedRoot r;
    if (!folder.isEmpty()) {
        r.given = cleanAbsolute(folder);
        const QString canonical = QFileInfo(r.given).canonicalFilePath();
        if (!canonical.isEmpty() && canonical != r.given) r.canonical = canonical;
    }
    QMutexLocker lock(&sharedRootLock());
    sharedRootState() = r;
}

QString sharedRoot() {
    QMutexLocker lock(&sharedRootLock());
    return sharedRootState().given;
}

QString foreignLinkMessage(const QString& link) {
    return QStringLiteral(
               "Työ keskeytyi, koska %1 on toisen käyttäjän tekemä linkki, eikä ohjelma seuraa sitä. "
               "Yhteisessä tietokansiossa ohjelma seuraa vain ylläpitäjän ja käyttäjän itse tekemiä "
               "linkkejä. Poista linkki tai pyydä ylläpitäjää tarkistamaan kansio.")
        .arg(link);
}

int openShared(const QString& path, int flags, unsigned mode, const QString& root) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    const QString absolute = cleanAbsolute(path);
    // Below the data root the rule holds from there; elsewhere below the root given, if any.
    QString below;
    {
        QMutexLocker lock(&sharedRootLock());
        const SharedRoot& r = sharedRootState();
        if (isBelow(absolute, r.given))
            below = r.given;
        else if (isBelow(absolute, r.canonical))
            below = r.canonical;
    }
    if (below.isEmpty() && !root.isEmpty() && isBelow(absolute, cleanAbsolute(root)))
        below = cleanAbsolute(root);
    const QByteArray native = QFile::encodeName(absolute);
    if (below.isEmpty()) return ::open(native.constData(), flags | O_CLOEXEC, mode_t(mode));
    // The root itself is opened as it is named: it may be a link that its owner made.
    const int start = ::open(QFile::encodeName(below).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (start < 0) return -1;
    std::deque<QByteArray> parts;
    prependParts(parts, native.mid(QFile::encodeName(below).size()));
    return openParts(start, std::move(parts), below, flags, mode_t(mode));
}

int openForReading(const QString& path, const QString& root) {
    if (path.isEmpty()) raise(err::PathFileAccessError);
    // Without waiting: a pipe at the name would hold the program until someone wrote to it.
    const int fd = openShared(path, O_RDONLY | O_NONBLOCK, 0, root);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) detail::raiseMissing(path);
        if (e == EACCES || e == EPERM) raise(err::PermissionDenied);
        raise(err::PathFileAccessError);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) raise(err::PathFileAccessError);
        raise(err::PathFileAccessError,
              notAFileMessage(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QString notAFileMessage(const QString& path) {
    return QStringLiteral(
               "Tiedostoa %1 ei luettu: sen nimellä on putki, laite tai muu, joka ei ole tavallinen "
               "tiedosto. Poista se tai siirrä sen paikalle oikea tiedosto ja yritä sitten uudelleen.")
        .arg(path);
}

QString realFolderPath(const QString& folder) {
    const int fd = openShared(folder, O_PATH | O_DIRECTORY);
    if (fd < 0) return QString();
    QByteArray real(PATH_MAX, Qt::Uninitialized);
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), real.data(), size_t(real.size()));
    ::close(fd);
    if (n > 0 && n < real.size() && real.startsWith('/')) return QFile::decodeName(real.left(n));
    // Without /proc: the folder's path with its links resolved, now that they passed.
    return QFileInfo(folder).canonicalFilePath();
}

} // namespace rt
