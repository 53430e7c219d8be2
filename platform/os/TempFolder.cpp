#include "platform/os/TempFolder.h"

#include "platform/os/Environment.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace os {
namespace {

// `what` names the kind of folder in the sentence ("väliaikaiskansiota", "kansiota").
[[noreturn]] void refuse(const QString& what, const QString& path, const QString& why)
{
    korvio::raise(
        korvio::err::PermissionDenied,
        QStringLiteral("Ohjelma ei käytä %1 %2, koska %3: sen pitää olla vain sinun "
                       "tavallinen kansiosi (oikeudet 700). Poista se tai anna sille nämä oikeudet, ja "
                       "yritä sitten uudelleen.")
            .arg(what, path, why));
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

// The disk of `parent` has no room to make the temporary folder in it: told naming that folder,
// so that the user knows which disk to free room on (a report keeps whole a text that holds
// diskFullMessage and tells more).
[[noreturn]] void raiseNoRoomIn(const QString& parent)
{
    korvio::raise(korvio::err::DiskFull,
                  QStringLiteral("Ohjelman väliaikaiskansiota ei voitu tehdä kansioon %1. ")
                          .arg(QDir::toNativeSeparators(parent)) +
                      korvio::diskFullMessage());
}

// What stands at `name` of the folder open as `parentFd` (AT_FDCWD: `name` is a path), `path` as
// the user knows it: nothing when it is this account's private folder, with its descriptor in
// *held when asked for (the caller's to close); otherwise why it is not (what stands there is
// someone else's, or not private). A folder that cannot be looked at raises.
std::optional<QString> notPrivateAt(int parentFd, const QByteArray& name, const QString& path, int* held = nullptr)
{
    // Check what is really there through a descriptor opened without following a
    // link, so nothing can be swapped in between the check and the answer.
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return QStringLiteral("sen nimellä on linkki tai tiedosto");
        // Another account's folder that lets nobody else in.
        if (errno == EACCES)
            return QStringLiteral("se on toisen käyttäjän");
        korvio::raise(errnoToError(errno), korvio::fileErrorMessage(path, errno));
    }
    struct stat st {};
    const int rc = ::fstat(fd, &st);
    const int e = errno;
    std::optional<QString> why;
    if (rc != 0) {
        ::close(fd);
        korvio::raise(korvio::err::PathFileAccessError, korvio::fileErrorMessage(path, e));
    }
    if (!S_ISDIR(st.st_mode))
        why = QStringLiteral("se ei ole kansio");
    else if (st.st_uid != ::geteuid())
        why = QStringLiteral("se on toisen käyttäjän");
    else if ((st.st_mode & 0777) != 0700)
        why = QStringLiteral("sen oikeudet ovat %1").arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    if (why || !held)
        ::close(fd);
    else
        *held = fd;
    return why;
}

// Makes `path` with mode 0700 when it is missing. Nothing when it is then this account's private
// folder; otherwise why it is not, as notPrivateAt tells it. A folder that cannot be made or looked
// at (a full disk, a missing parent) raises.
std::optional<QString> notPrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (errnoToError(errno) == korvio::err::DiskFull) raiseNoRoomIn(QFileInfo(path).absolutePath());
        korvio::raise(errnoToError(errno), korvio::fileErrorMessage(path, errno));
    }
    return notPrivateAt(AT_FDCWD, native, path);
}

QString tempBase()
{
    QString base = Environ(QStringLiteral("TMPDIR")).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("/tmp");
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// $TMPDIR/korvio-<user>, and the beginning of the name of a folder of the program's own there.
QString fixedName()
{
    return QStringLiteral("korvio-") + userName();
}

// The folder of this program's own that stands in for $TMPDIR/korvio-<user> when something else
// stands at that name: made new under a random name "korvio-<user>.<random>" that nobody else
// can have made, private and marked as this run's work (rt::WorkFolder), once per process. Never
// destroyed with the statics: removed by removeOwnTempFolder, or by the sweep of a later run.
struct OwnFolder {
    qint64 pid = 0;
    QString path;
    rt::WorkFolder* work = nullptr;
};

OwnFolder& ownFolder()
{
    static auto* f = new OwnFolder;
    return *f;
}

bool ownFolderMade()
{
    const OwnFolder& own = ownFolder();
    return own.pid == qint64(::getpid()) && own.work && own.work->isMade();
}

QString ownTempFolder(const QString& base)
{
    // A forked child makes its own: the parent's is the parent's to remove.
    ownFolder() = OwnFolder{};
    const int baseFd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (baseFd < 0) korvio::raise(errnoToError(errno), korvio::fileErrorMessage(base, errno));
    const QByteArray prefix = QFile::encodeName(fixedName() + QLatin1Char('.'));
    // What killed runs of this account left so goes first, by the rule of WorkFolder.h; another
    // account's folders, whatever their names, stay.
    rt::sweepWork(baseFd, {{prefix, QByteArray()}});
    auto* work = new rt::WorkFolder;
    const int error = work->create(baseFd, prefix);
    ::close(baseFd);
    if (error != 0) {
        delete work;
        if (errnoToError(error) == korvio::err::DiskFull) raiseNoRoomIn(base);
        raiseWriteError(error, base + QLatin1Char('/'), korvio::fileErrorMessage(base, error));
    }
    OwnFolder& own = ownFolder();
    own.pid = ::getpid();
    own.work = work;
    own.path = base + QLatin1Char('/') + QFile::decodeName(work->name());
    return own.path;
}

} // namespace

void ensurePrivateFolder(const QString& path)
{
    if (const std::optional<QString> why = notPrivateFolder(path))
        refuse(QStringLiteral("väliaikaiskansiota"), path, *why);
}

QString privateTempFolder()
{
    // Once the program works in a folder of its own, it keeps to it for the rest of the run.
    if (ownFolderMade())
        return ownFolder().path;
    const QString base = tempBase();
    const QString folder = base + QLatin1Char('/') + fixedName();
    if (!notPrivateFolder(folder))
        return folder;
    // Something else stands at the name: in a folder that everyone may write (/tmp), another
    // account may have made it first. Nothing of it is used, and the user has nothing to mend:
    // a folder of this program's own serves instead, without a word.
    return ownTempFolder(base);
}

void removeOwnTempFolder()
{
    if (!ownFolderMade())
        return;
    OwnFolder& own = ownFolder();
    own.work->remove();
    delete own.work;
    own = OwnFolder{};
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

QString plannedInstanceTempFolder()
{
    const QString base = tempBase();
    QString folder = base + QLatin1Char('/') + fixedName();
    if (ownFolderMade()) {
        folder = ownFolder().path;
    } else {
        // Only looked at: a name that holds anything but this account's folder is not the plan.
        struct stat st {};
        if (::lstat(QFile::encodeName(folder).constData(), &st) == 0 &&
            (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()))
            folder += QLatin1Char('.') + QString::number(QRandomGenerator::system()->generate64(), 36);
    }
    return folder + QStringLiteral("/p") + QString::number(::getpid());
}

QString tempFolderFullMessage(const QString& folder)
{
    QString kansio = QDir::toNativeSeparators(folder);
    while (kansio.size() > 1 && kansio.endsWith(QLatin1Char('/')))
        kansio.chop(1);
    return QStringLiteral("Ohjelman väliaikaiskansion %1 levy (%2) on täynnä, eikä sinne mahtunut työtiedosto. "
                          "Vapauta sen levyltä tilaa ja yritä sitten uudelleen.")
        .arg(kansio, rt::diskOf(folder));
}

QString tempFolderHolding(const QString& path)
{
    if (path.isEmpty()) return {};
    const QString clean = QDir::cleanPath(path);
    QStringList folders;
    if (ownFolderMade()) folders << ownFolder().path;
    folders << tempBase() + QLatin1Char('/') + fixedName();
    for (const QString& folder : folders) {
        const QString f = QDir::cleanPath(folder);
        if (clean == f || clean.startsWith(f + QLatin1Char('/'))) return f;
    }
    return {};
}

namespace {

// What a make meets where the entry cannot be made at all: no room, a read-only disk, no right to
// write the folder.
bool cannotMake(int e)
{
    return e == ENOSPC || e == EDQUOT || e == EROFS || e == EACCES || e == EPERM;
}

// Whether `name` is missing from the folder open as `fd` (a link counts as there).
bool missingAt(int fd, const QByteArray& name)
{
    struct stat st {};
    return ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// The home folder of the account, held open, and its path: $HOME when it is a folder of the
// account's own, else the home the password database gives the account when that is one (a
// program started by another account with its HOME left as it was must not make its files in
// that account's home). -1 when neither is.
int openOwnHome(QString* path)
{
    for (QString home : {Environ(QStringLiteral("HOME")), accountHomeFolder()}) {
        if (!home.startsWith(QLatin1Char('/')))
            continue;
        rt::Fd fd(::open(QFile::encodeName(home).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid())
            continue;
        while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
            home.chop(1);
        *path = home;
        return fd.release();
    }
    return -1;
}

// This computer in a lock file's name: its machine id, which stays the same under every name the
// computer may take and differs between computers that share a home over the network; its host
// name where it has none. Only letters, digits, ".", "_" and "-".
QString computerName()
{
    QString name = QString::fromLatin1(QSysInfo::machineUniqueId());
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    if (name.isEmpty())
        name = QStringLiteral("kone");
    name.truncate(64);
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('_') &&
            c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return name;
}

// ---- The way from the home to the account's lock ----

// True when the group `gid` is this account's own: its login group, named as the account, with no
// other member. Where each account has such a group (a mask of 002 then makes its folders
// writable by the group), a folder writable by it is writable by nobody else.
bool accountsOwnGroup(gid_t gid)
{
    struct passwd pw {};
    struct passwd* user = nullptr;
    std::vector<char> userBuffer(16384);
    if (::getpwuid_r(::geteuid(), &pw, userBuffer.data(), userBuffer.size(), &user) != 0 || !user || !user->pw_name ||
        user->pw_gid != gid)
        return false;
    struct group gr {};
    struct group* found = nullptr;
    std::vector<char> groupBuffer(65536);
    if (::getgrgid_r(gid, &gr, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found || !found->gr_name ||
        std::strcmp(found->gr_name, user->pw_name) != 0)
        return false;
    for (char** member = found->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user->pw_name) != 0)
            return false;
    return true;
}

// True when the folder open as `fd` (a descriptor for its path will do) carries an access list
// (ACL) beside its mode: then the group bits of its mode are the most that the list gives anyone
// it names, not the group's alone.
bool hasAccessList(int fd)
{
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    return ::getxattr(proc.constData(), "system.posix_acl_access", nullptr, 0) >= 0;
}

// A path as it is typed on a command line: in single quotes when it holds anything but letters,
// digits and / . _ - + ~ ,.
QString onCommandLine(const QString& path)
{
    for (const QChar c : path) {
        if (!(c.unicode() < 128 && (c.isLetterOrNumber() || QStringLiteral("/._-+~,").contains(c)))) {
            QString quoted = path;
            quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
            return QLatin1Char('\'') + quoted + QLatin1Char('\'');
        }
    }
    return path;
}

// The user is told what to do about a folder on the way that is not theirs: nothing they can
// change themselves, so whom to ask.
QString othersFolderMessage(const QString& path, uid_t owner)
{
    return QStringLiteral("Ohjelma ei käytä kansiota %1, koska se on toisen käyttäjän (%2) eikä sinun. Et voi itse "
                          "muuttaa sitä: pyydä ylläpitäjää poistamaan se tai antamaan se sinulle, ja yritä sitten "
                          "uudelleen.")
        .arg(path, rt::accountName(owner));
}

// What stands at `name` of the folder open as `parentFd` (its path `parent`; `path` that of the
// name) on the way to the account's lock: nothing when it may be used, with its descriptor in
// *held (the caller's to close); otherwise the text that tells the user what to mend. The last
// folder (`last`) must be the account's private folder, reached without any link; a folder before
// it the account's own that nobody else may write, reached through the account's own link (its
// dotfiles kept elsewhere) but never another account's (that raises, naming the link).
std::optional<QString> lockWayProblem(int parentFd, const QString& parent, const QByteArray& name,
                                      const QString& path, bool last, int* held)
{
    const int fd = last ? ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                        : rt::openAt(parentFd, parent, QFile::decodeName(name), O_PATH | O_DIRECTORY);
    if (fd < 0) {
        const int e = errno;
        struct stat at {};
        const bool seen = ::fstatat(parentFd, name.constData(), &at, AT_SYMLINK_NOFOLLOW) == 0;
        if (seen && at.st_uid != ::geteuid() && (e == ELOOP || e == ENOTDIR || e == EACCES))
            return othersFolderMessage(path, at.st_uid);
        if (e == ELOOP || e == ENOTDIR)
            return QStringLiteral("Ohjelma ei käytä kansiota %1, koska sen nimellä on linkki tai tiedosto: sen pitää "
                                  "olla vain sinun tavallinen kansiosi. Poista se, ja yritä sitten uudelleen.")
                .arg(path);
        korvio::raise(errnoToError(e), korvio::fileErrorMessage(path, e));
    }
    rt::Fd folder(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        korvio::raise(korvio::err::PathFileAccessError, korvio::fileErrorMessage(path, errno));
    const QString rights = QString::number(st.st_mode & 0777, 8).rightJustified(3, QLatin1Char('0'));
    if (st.st_uid != ::geteuid())
        return othersFolderMessage(path, st.st_uid);
    if (last && (st.st_mode & 0777) != 0700)
        return QStringLiteral("Ohjelma ei käytä kansiota %1, koska sen oikeudet ovat %2: sen pitää olla vain sinun "
                              "tavallinen kansiosi (oikeudet 700). Anna sille nämä oikeudet komennolla chmod 700 %3 "
                              "tai poista se, ja yritä sitten uudelleen.")
            .arg(path, rights, onCommandLine(path));
    if (!last && ((st.st_mode & 002) || ((st.st_mode & 020) && (!accountsOwnGroup(st.st_gid) || hasAccessList(fd)))))
        return QStringLiteral("Ohjelma ei käytä kansiota %1, koska muutkin käyttäjät voivat kirjoittaa siihen "
                              "(oikeudet %2). Tee siitä vain sinun kirjoitettavasi komennolla chmod go-w %3, ja yritä "
                              "sitten uudelleen.")
            .arg(path, rights, onCommandLine(path));
    *held = folder.release();
    return std::nullopt;
}

} // namespace

int openAccountLockFile(const QString& name, QString* path)
{
    QString folder;
    rt::Fd fd(openOwnHome(&folder));
    if (fd.get() < 0) {
        errno = ENOENT;
        return -1;
    }
    // Every folder on the way from the home is looked at as it is reached and held from there on:
    // the next is made and opened in the one held, so that whatever is renamed meanwhile, the lock
    // is opened in the very folders that passed.
    for (const QByteArray part : {QByteArray(".local"), QByteArray("state"), QByteArray("korvio")}) {
        if (::mkdirat(fd.get(), part.constData(), 0700) != 0 && errno != EEXIST) {
            const int e = errno;
            // Nothing there, nor in it: no program of the account holds a lock there either.
            if (cannotMake(e) && missingAt(fd.get(), part)) {
                errno = e;
                return -1;
            }
        }
        const QString at = folder + QLatin1Char('/') + QFile::decodeName(part);
        int next = -1;
        if (const std::optional<QString> why = lockWayProblem(fd.get(), folder, part, at, part == "korvio", &next))
            korvio::raise(korvio::err::PermissionDenied, *why);
        fd.reset(next);
        folder = at;
    }
    const QByteArray file = QFile::encodeName(name + QLatin1Char('-') + computerName() + QStringLiteral(".lock"));
    *path = folder + QLatin1Char('/') + QFile::decodeName(file);
    // Read-only is enough for the lock, and an existing file opens so on a full or read-only disk.
    // Without waiting: nothing but a plain file is taken for one.
    rt::Fd lock(::openat(fd.get(), file.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (lock.get() < 0) {
        const int e = errno;
        if (cannotMake(e) && missingAt(fd.get(), file)) {
            errno = e;
            return -1;
        }
        korvio::raise(errnoToError(e), korvio::fileErrorMessage(*path, e));
    }
    struct stat st {};
    if (::fstat(lock.get(), &st) != 0 || !S_ISREG(st.st_mode))
        korvio::raise(korvio::err::PathFileAccessError, rt::notAFileMessage(*path));
    return lock.release();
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
