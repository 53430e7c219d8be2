#include "platform/os/TempFolder.h"

#include "platform/os/Environment.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {
namespace {

[[noreturn]] void refuse(const QString& path, const QString& why)
{
    korvio::raise(
        korvio::err::PermissionDenied,
        QStringLiteral("Ohjelma ei käytä väliaikaiskansiota %1, koska %2: sen pitää olla vain sinun "
                       "tavallinen kansiosi (oikeudet 700). Poista se tai anna sille nämä oikeudet, ja "
                       "yritä sitten uudelleen.")
            .arg(path, why));
}

int errnoToError(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return korvio::err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return korvio::err::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return korvio::err::DiskFull;
    default:
        return korvio::err::PathFileAccessError;
    }
}

// A file that could not be written: a full disk and a folder that refuses writes are told
// to the user as such, anything else with the file named and the reason.
[[noreturn]] void raiseWriteError(int e, const QString& path, const QString& technical)
{
    const int number = errnoToError(e);
    if (number == korvio::err::DiskFull)
        korvio::raise(number, korvio::diskFullMessage());
    if (e == EROFS || e == EACCES || e == EPERM)
        korvio::raise(number, korvio::noWriteAccessMessage(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    korvio::raise(number, technical);
}

} // namespace

void ensurePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        korvio::raise(errnoToError(errno), korvio::fileErrorMessage(path, errno));

    // Check what is really there through a descriptor opened without following a
    // link, so nothing can be swapped in between the check and the answer.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            refuse(path, QStringLiteral("sen nimellä on linkki tai tiedosto"));
        korvio::raise(errnoToError(errno), korvio::fileErrorMessage(path, errno));
    }
    struct stat st {};
    const int rc = ::fstat(fd, &st);
    const int e = errno;
    ::close(fd);
    if (rc != 0) korvio::raise(korvio::err::PathFileAccessError, korvio::fileErrorMessage(path, e));
    if (!S_ISDIR(st.st_mode)) refuse(path, QStringLiteral("se ei ole kansio"));
    if (st.st_uid != ::geteuid()) refuse(path, QStringLiteral("se on toisen käyttäjän"));
    if ((st.st_mode & 0777) != 0700)
        refuse(path, QStringLiteral("sen oikeudet ovat %1").arg(st.st_mode & 0777, 3, 8, QLatin1Char('0')));
}

QString privateTempFolder()
{
    QString base = Environ(QStringLiteral("TMPDIR")).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString folder = base + QStringLiteral("/korvio-") + userName();
    ensurePrivateFolder(folder);
    return folder;
}

QString instanceTempFolder()
{
    const QString base = privateTempFolder();
    const QString own = base + QStringLiteral("/p") + QString::number(::getpid());
    if (!QFileInfo::exists(own)) {
        for (const QString& name : QDir(base).entryList({QStringLiteral("p*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            const qint64 pid = name.mid(1).toLongLong(&ok);
            if (ok && pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                QDir(base + QLatin1Char('/') + name).removeRecursively();
        }
    }
    ensurePrivateFolder(own);
    return own;
}

QString privateTempFile(const QString& name)
{
    return privateTempFolder() + QLatin1Char('/') + name;
}

bool createExclusiveFile(const QString& path, const QByteArray& content)
{
    const QByteArray native = QFile::encodeName(path);
    // Below the data root never through another account's link on the way.
    const int fd = rt::openShared(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0) {
        const int e = errno;
        if (e == EEXIST)
            return false;
        raiseWriteError(e, path, korvio::fileErrorMessage(path, e));
    }
    qsizetype written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.constData() + written, size_t(content.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            ::unlink(native.constData());
            raiseWriteError(e, path, korvio::fileErrorMessage(path, e));
        }
        written += n;
    }
    ::close(fd);
    return true;
}

} // namespace os
