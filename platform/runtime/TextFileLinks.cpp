// Paths below the shared data root, opened one part at a time so that a link that another
// account left there is never followed (TextFile.h, "Links below the data root").
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TextFileShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStringList>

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

// A link that may be followed below the data root: made by this account or by the system.
bool trustedOwner(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

// Whose links a walk follows: the rule below the data root, or the rule of a name picked in a
// file dialog, which holds wherever the name leads.
enum class Rule { Shared, Chosen };

using detail::realPathOf;

[[noreturn]] void refuseLink(const QString& link, Rule rule = Rule::Shared) {
    const QString shown = QDir::toNativeSeparators(link);
    throw ForeignLink(link, rule == Rule::Chosen ? chosenLinkMessage(shown) : foreignLinkMessage(shown));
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

bool atOrBelow(const QString& path, const QString& root) {
    return !root.isEmpty() && (path == root || isBelow(path, root));
}

// Whether a link of `owner` that stands in the open folder `folderFd` leads on from a name
// picked in a file dialog or typed. Only the user's own link or the system's (the superuser's)
// does, wherever it stands: whoever else made a link chose where it leads, and the owner of a
// folder may point its links at files it may not read or write itself (the user's private
// files), so owning the folder earns no trust. The kernel's rule for a sticky folder that
// everyone may write is kept too: there the system's link leads on only when the system owns
// the folder, as the kernel would not follow it otherwise.
bool chosenLinkFollowed(int folderFd, uid_t owner) {
    if (owner == ::geteuid()) return true;
    if (owner != 0) return false;
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) return false;
    const bool stickyForAll = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !stickyForAll || folder.st_uid == 0;
}

// How many times the last part of a walk is looked at again when it was swapped between two
// looks (a link when opened, none when looked at), before it is refused as a link.
constexpr int kSwapLooks = 16;

// Where a walk stopped at a last part that is not there: its folder and the name, so that a
// new file's path can be told.
struct Missing {
    Fd folder;
    QByteArray name;
};

// Opens `parts` from the folder `start` (an O_PATH descriptor, which this takes), a part at a
// time: a folder is entered without following a link at its name, and a link is followed only
// when the rule allows it, by reading the very link looked at (through its own descriptor) and
// going on from where it leads. `shown` is the path as the user knows it of `start`. The last
// part is opened with `flags`; a link there is followed as the others unless `flags` hold
// O_NOFOLLOW or O_EXCL. -1 with errno for what open would fail with (and, when the last part
// is missing, its folder and name in `missing`); a link that the rule refuses raises.
int openParts(int start, std::deque<QByteArray> parts, const QString& shown, int flags, mode_t mode,
              Rule rule = Rule::Shared, Missing* missing = nullptr) {
    Fd folder(start);
    QString where = shown;
    int links = 0;
    int swaps = 0;
    const auto follow = [&](int linkFd, const QByteArray& name, const struct stat& st) {
        const bool followed =
            rule == Rule::Chosen ? chosenLinkFollowed(folder.get(), st.st_uid) : trustedOwner(st.st_uid);
        if (!followed) refuseLink(joined(where, name), rule);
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
                const int error = probe.get() < 0 ? e : errno;
                if (missing && error == ENOENT) {
                    missing->folder.reset(folder.release());
                    missing->name = name;
                }
                errno = error;
                return -1;
            }
            if (!S_ISLNK(st.st_mode)) {
                if (fd >= 0) return probe.release();
                // The opening met a link at the name (ELOOP, or ENOTDIR where a folder was asked
                // for), but what stands there now is none: someone swapped the name between the
                // two looks. It is looked at again, and a link found then is followed or refused
                // as any other; one that keeps flickering is refused as the link it was.
                const bool swapped = e == ELOOP || (e == ENOTDIR && S_ISDIR(st.st_mode));
                if (swapped && (flags & (O_NOFOLLOW | O_EXCL)) == 0) {
                    if (++swaps > kSwapLooks) refuseLink(joined(where, name), rule);
                    parts.push_front(name);
                    continue;
                }
                // A caller that never goes through a link at the name is told of the link.
                errno = swapped ? ELOOP : e;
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

// The folders that names picked in file dialogs stand in, and that their links lead to, the
// latest last. A path there, or such a folder itself, is opened under the rule of a picked name
// however a caller comes to open it (a writer opens the folder, a reader the file, the
// database layer reaches the folder), so that nothing on the way can be swapped for another
// account's link between the look in the dialog and the work.
constexpr qsizetype kChosenFolders = 64;

struct ChosenFolders {
    QStringList order;
    QSet<QString> folders;
};

ChosenFolders& chosenFolders() {
    static auto* c = new ChosenFolders; // never destroyed: used during exit
    return *c;
}

// Under sharedRootLock().
void rememberChosenFolder(const QString& folder) {
    ChosenFolders& c = chosenFolders();
    if (c.folders.contains(folder)) {
        c.order.removeOne(folder);
    } else {
        c.folders.insert(folder);
        if (c.order.size() >= kChosenFolders) c.folders.remove(c.order.takeFirst());
    }
    c.order.append(folder);
}

// Under sharedRootLock().
bool isChosen(const QString& absolute) {
    const ChosenFolders& c = chosenFolders();
    if (c.folders.isEmpty()) return false;
    return c.folders.contains(absolute) || c.folders.contains(QFileInfo(absolute).path());
}

// open(2) of `path` under the rule that holds for it: the rule of the data root below it (or
// below `root`, a backup medium), the rule of a picked name for a `picked` one and in the
// folders remembered, and none elsewhere.
int openUnderRule(const QString& path, int flags, mode_t mode, const QString& root, Missing* missing,
                  bool picked = false) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    const QString absolute = cleanAbsolute(path);
    // Below the data root the rule holds from there; elsewhere below the root given, if any.
    QString below;
    bool chosen = false;
    {
        QMutexLocker lock(&sharedRootLock());
        const SharedRoot& r = sharedRootState();
        if (isBelow(absolute, r.given))
            below = r.given;
        else if (isBelow(absolute, r.canonical))
            below = r.canonical;
        chosen = picked || isChosen(absolute);
    }
    Rule rule = Rule::Shared;
    // A backup medium keeps its own rule, the stricter one.
    if (below.isEmpty() && !root.isEmpty() && isBelow(absolute, cleanAbsolute(root)))
        below = cleanAbsolute(root);
    else if (chosen)
        rule = Rule::Chosen;
    const QByteArray native = QFile::encodeName(absolute);
    // A picked name outside the data root is walked from the file system's root.
    if (below.isEmpty() && rule == Rule::Chosen) below = QStringLiteral("/");
    if (below.isEmpty()) return ::open(native.constData(), flags | O_CLOEXEC, mode);
    // The root itself is opened as it is named: it may be a link that its owner made.
    const int start = ::open(QFile::encodeName(below).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (start < 0) return -1;
    std::deque<QByteArray> parts;
    prependParts(parts, native.mid(below == u"/" ? 0 : QFile::encodeName(below).size()));
    return openParts(start, std::move(parts), below, flags, mode, rule, missing);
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
    return openUnderRule(path, flags, mode_t(mode), root, nullptr);
}

namespace {

// A descriptor opened for reading `path` (-1 with errno when the open failed) kept only when it
// holds a plain file; else closed, and the reason raised, naming the file.
int plainFileForReading(int fd, const QString& path) {
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) detail::raiseMissing(path);
        raiseFileError(e == EACCES || e == EPERM ? err::PermissionDenied : err::PathFileAccessError, path, e);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) raiseFileError(err::PathFileAccessError, path, EISDIR);
        raise(err::PathFileAccessError,
              notAFileMessage(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace

int openForReading(const QString& path, const QString& root) {
    if (path.isEmpty()) raiseFileError(err::PathFileAccessError, path, ENOENT);
    // Without waiting: a pipe at the name would hold the program until someone wrote to it.
    return plainFileForReading(openShared(path, O_RDONLY | O_NONBLOCK, 0, root), path);
}

int openAt(int folderFd, const QString& folder, const QString& name, int flags, unsigned mode) {
    // The walk takes a descriptor of its own: the caller's folder stays open.
    const int start = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (start < 0) return -1;
    std::deque<QByteArray> parts;
    prependParts(parts, QFile::encodeName(name));
    return openParts(start, std::move(parts), cleanAbsolute(folder), flags, mode_t(mode));
}

int openForReading(int folderFd, const QString& folder, const QString& name) {
    const QString path = joined(cleanAbsolute(folder), QFile::encodeName(name));
    if (name.isEmpty()) raiseFileError(err::PathFileAccessError, path, ENOENT);
    return plainFileForReading(openAt(folderFd, folder, name, O_RDONLY | O_NONBLOCK), path);
}

QString notAFileMessage(const QString& path) {
    return QStringLiteral(
               "Tiedostoa %1 ei luettu eikä siihen kirjoitettu: sen nimellä on putki, laite tai muu, joka "
               "ei ole tavallinen tiedosto. Poista se tai siirrä sen paikalle oikea tiedosto ja yritä sitten "
               "uudelleen.")
        .arg(path);
}

QString realFolderPath(const QString& folder) {
    const int fd = openShared(folder, O_PATH | O_DIRECTORY);
    if (fd < 0) return QString();
    const QString real = realPathOf(fd);
    ::close(fd);
    // Without /proc: the folder's path with its links resolved, now that they passed.
    return real.isEmpty() ? QFileInfo(folder).canonicalFilePath() : real;
}

int holdFolderOf(const QString& path, QByteArray* name, bool followLink) {
    const QString absolute = cleanAbsolute(path);
    const QFileInfo fi(absolute);
    if (fi.fileName().isEmpty()) {
        errno = EISDIR;
        return -1;
    }
    Fd folder(openShared(fi.path(), O_PATH | O_DIRECTORY));
    if (folder.get() < 0) return -1;
    QByteArray leaf = QFile::encodeName(fi.fileName());
    struct stat st {};
    if (followLink && ::fstatat(folder.get(), leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode)) {
        // A link at the name: its chain is walked under the rule (another account's link raises
        // here), and the folder held is the one of the file at its end, reached again part by
        // part. That it still holds the very file the chain led to is checked, so a swap between
        // the two walks is told, not followed.
        Fd end(openShared(absolute, O_PATH));
        struct stat endSt {};
        if (end.get() < 0 || ::fstat(end.get(), &endSt) != 0) return -1;
        QString real = realPathOf(end.get());
        if (real.isEmpty()) real = fi.canonicalFilePath();
        const QFileInfo realFi(real);
        if (real.isEmpty() || realFi.fileName().isEmpty()) {
            errno = ENOENT;
            return -1;
        }
        folder.reset(openShared(realFi.path(), O_PATH | O_DIRECTORY));
        if (folder.get() < 0) return -1;
        leaf = QFile::encodeName(realFi.fileName());
        struct stat there {};
        if (::fstatat(folder.get(), leaf.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
            there.st_dev != endSt.st_dev || there.st_ino != endSt.st_ino) {
            errno = ESTALE;
            return -1;
        }
    }
    *name = leaf;
    return folder.release();
}

QString chosenLinkMessage(const QString& link) {
    return QStringLiteral(
               "Työ keskeytyi, koska valitsemasi %1 on toisen käyttäjän tekemä linkki, eikä ohjelma "
               "seuraa sitä. Valitsemastasi tai kirjoittamastasi nimestä ohjelma seuraa vain omia "
               "linkkejäsi ja ylläpitäjän linkkejä. Linkin osoittamaan tiedostoon ei kirjoitettu eikä "
               "sitä luettu. Valitse toinen nimi tai poista linkki.")
        .arg(link);
}

namespace {

// Below the data root every opening walks under the rule of the data root already, which
// follows no more than the rule of a picked name does there; so only a folder outside it is
// remembered.
void rememberChosen(const QString& file) {
    const QString folder = QFileInfo(file).path();
    QMutexLocker lock(&sharedRootLock());
    const SharedRoot& r = sharedRootState();
    if (atOrBelow(folder, r.given) || atOrBelow(folder, r.canonical)) return;
    rememberChosenFolder(folder);
}

} // namespace

QString chosenPath(const QString& path) {
    if (path.isEmpty()) return path;
    const QString absolute = cleanAbsolute(path);
    rememberChosen(absolute);
    // Walked now under the rule of a picked name: another account's link on the way raises here,
    // before anything is read or written, and the walk tells where the name leads.
    Missing missing;
    Fd end(openUnderRule(absolute, O_PATH, 0, QString(), &missing, true));
    QString leadsTo;
    if (end.get() >= 0)
        leadsTo = realPathOf(end.get());
    else if (missing.folder.get() >= 0) {
        const QString folder = realPathOf(missing.folder.get());
        if (!folder.isEmpty()) leadsTo = joined(folder, missing.name);
    }
    // Only a link at the name itself is taken to the file it points to: what is written or read
    // is that file, as the user meant. Any other name stays as picked.
    struct stat st {};
    if (leadsTo.isEmpty() || ::lstat(QFile::encodeName(absolute).constData(), &st) != 0 ||
        !S_ISLNK(st.st_mode))
        return path;
    rememberChosen(leadsTo);
    return leadsTo;
}

int openChosen(const QString& path, int flags, unsigned mode) {
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    return openUnderRule(cleanAbsolute(path), flags, mode_t(mode), QString(), nullptr, true);
}

namespace detail {

QString linkChainEnd(const QString& path) {
    QString p = path;
    for (int hops = 0; hops < 40 && !p.isEmpty(); ++hops) {
        const QByteArray native = QFile::encodeName(p);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size()) break;
        target.truncate(n);
        const QString t = QFile::decodeName(target);
        p = QDir::cleanPath(QDir::isAbsolutePath(t) ? t : QFileInfo(p).absolutePath() + u'/' + t);
    }
    return p;
}

QString realPathOf(int fd) {
    QByteArray real(PATH_MAX, Qt::Uninitialized);
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), real.data(), size_t(real.size()));
    if (n > 0 && n < real.size() && real.startsWith('/')) return QFile::decodeName(real.left(n));
    return QString();
}

} // namespace detail

} // namespace rt
