// The names of folders as last listed, for finding a name without regard to case
// (findPath) without reading a folder of thousands of files for every name that is missing.
#include "platform/runtime/TextFileShared.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

namespace rt::detail {

namespace {

// A folder's names as listed. On a local disk the listing is kept up to date by the
// folder's change notices (inotify), which tell every name made, removed or renamed there
// by any program of the machine: it answers for every name, present or missing, for as long
// as the folder stays the one watched. Elsewhere (a network share, whose changes on other
// machines the notices never tell) it is kept while the folder's change time stays the same.
// There a listing made well after the folder last changed is settled: any later change of its
// names moves the folder's change time on, so the listing answers for every name, and a lookup
// costs one stat of the folder. (Right after a change the file system clock may not have moved
// on yet; such a listing only answers for names spelt otherwise, after the file itself was
// looked for.)
struct Listing {
    qint64 changedNs = -1;
    bool settled = false;
    bool live = false; // kept by the change notices of `watch`
    int watch = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    QSet<QString> names;                     // as stored
    std::map<QString, QStringList> byFolded; // case-folded name -> the names as stored, in name order

    void add(const QString& n) {
        if (names.contains(n)) return;
        names.insert(n);
        QStringList& same = byFolded[n.toCaseFolded()];
        same.insert(std::lower_bound(same.begin(), same.end(), n), n);
    }
    void remove(const QString& n) {
        if (!names.remove(n)) return;
        const auto it = byFolded.find(n.toCaseFolded());
        if (it == byFolded.end()) return;
        it->second.removeOne(n);
        if (it->second.isEmpty()) byFolded.erase(it);
    }
    // The name itself when present, else the first in name order spelt otherwise; "" for none.
    QString stored(const QString& name) const {
        if (names.contains(name)) return name;
        const auto it = byFolded.find(name.toCaseFolded());
        return it == byFolded.end() ? QString() : it->second.first();
    }
};

// How long after its last change a folder's listing is trusted for missing names.
constexpr qint64 kSettledNs = 2'000'000'000;

// More listings than this start the memory anew.
constexpr qsizetype kMostListings = 256;

QMutex& listingLock() {
    static QMutex m;
    return m;
}

QHash<QString, Listing>& listings() {
    static auto* l = new QHash<QString, Listing>; // never destroyed: used during exit
    return *l;
}

// The change notices of this process: one queue, and for each watched folder the listings
// (one per spelling of its path) that the notices keep.
struct Notices {
    int fd = -1;
    pid_t pid = 0; // a child made by fork shares the queue's descriptor, never the queue's use
    QHash<int, QStringList> kept;
};

Notices& notices() {
    static auto* n = new Notices; // never destroyed: used during exit
    return *n;
}

// Every listing goes back to its change time; the queue is closed (with it every watch).
void dropNotices() {
    Notices& n = notices();
    if (n.fd >= 0) ::close(n.fd); // in a child of fork its own copy of the descriptor
    n.fd = -1;
    n.kept.clear();
    for (Listing& l : listings()) {
        l.live = false;
        l.watch = -1;
    }
}

int noticeQueue() {
    Notices& n = notices();
    if (n.fd >= 0 && n.pid != ::getpid()) dropNotices();
    if (n.fd < 0) {
        n.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        n.pid = ::getpid();
    }
    return n.fd;
}

constexpr uint32_t kWatched =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Brings the kept listings up to date with what has happened in their folders since.
void applyNotices() {
    Notices& n = notices();
    if (n.fd < 0) return;
    if (n.pid != ::getpid()) {
        dropNotices();
        return;
    }
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(n.fd, buffer, sizeof buffer);
        if (got <= 0) return; // nothing more (EAGAIN), or the queue cannot be read
        for (ssize_t at = 0; at < got;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                // Notices were lost: no listing can be trusted to have them all.
                dropNotices();
                return;
            }
            const auto kept = n.kept.find(e->wd);
            if (kept == n.kept.end()) continue;
            if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                for (const QString& folder : std::as_const(*kept)) {
                    const auto it = listings().find(folder);
                    if (it == listings().end() || it->watch != e->wd) continue;
                    it->live = false;
                    it->watch = -1;
                }
                if (!(e->mask & IN_IGNORED)) ::inotify_rm_watch(n.fd, e->wd);
                n.kept.erase(kept);
                continue;
            }
            if (e->len == 0) continue;
            const QString name = QFile::decodeName(QByteArray(e->name));
            for (const QString& folder : std::as_const(*kept)) {
                const auto it = listings().find(folder);
                if (it == listings().end() || !it->live || it->watch != e->wd) continue;
                if (e->mask & (IN_CREATE | IN_MOVED_TO))
                    it->add(name);
                else if (e->mask & (IN_DELETE | IN_MOVED_FROM))
                    it->remove(name);
            }
        }
    }
}

// A local disk, whose change notices tell every change of its folders.
bool noticesTellAll(int folderFd) {
    struct statfs fs {};
    if (::fstatfs(folderFd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53ul:     // ext2, ext3, ext4
    case 0x58465342ul: // xfs
    case 0x9123683Eul: // btrfs
    case 0x01021994ul: // tmpfs
    case 0xF2F52010ul: // f2fs
    case 0x2FC12FC1ul: // zfs
    case 0xCA451A4Eul: // bcachefs
    case 0x3153464Aul: // jfs
    case 0x52654973ul: // reiserfs
    case 0x794C7630ul: // overlayfs
    case 0x4D44ul:     // vfat
    case 0x2011BAB0ul: // exfat
    case 0x7366746Eul: // ntfs3
        return true;
    default:
        return false;
    }
}

qint64 nowNs() {
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The folder listed anew. On a local disk it is watched first and listed after, so that a
// change made meanwhile is both in the listing and among the notices, which then apply in
// order: the last change of each name decides, as it did in the folder.
Listing& relist(const QString& folder, const FolderState& state) {
    if (listings().size() >= kMostListings && !listings().contains(folder)) {
        dropNotices();
        listings().clear();
    }
    Listing& l = listings()[folder];
    l = Listing();
    l.changedNs = state.changedNs;
    l.settled = nowNs() - state.changedNs > kSettledNs;
    l.dev = state.dev;
    l.ino = state.ino;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return l;
    struct stat opened {};
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == state.dev && opened.st_ino == state.ino;
    if (same && noticesTellAll(fd)) {
        const int queue = noticeQueue();
        // Through the open descriptor: the folder watched is the folder listed.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const int watch = queue >= 0 ? ::inotify_add_watch(queue, self.constData(), kWatched) : -1;
        if (watch >= 0) {
            l.live = true;
            l.watch = watch;
            QStringList& kept = notices().kept[watch];
            if (!kept.contains(folder)) kept << folder;
        }
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        l.live = false;
        return l;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        l.add(QFile::decodeName(QByteArray(e->d_name)));
    }
    ::closedir(dir);
    return l;
}

// The kept listing that answers for every name of the folder now, if there is one.
const Listing* liveListing(const QString& folder, const FolderState& state) {
    applyNotices();
    const auto it = listings().constFind(folder);
    if (it == listings().constEnd() || !it->live || it->dev != state.dev || it->ino != state.ino)
        return nullptr;
    return &*it;
}

} // namespace

FolderState folderState(const QString& folder) {
    FolderState s;
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return s;
    s.changedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    return s;
}

std::optional<QString> knownName(const QString& folder, const FolderState& state, const QString& name) {
    QMutexLocker lock(&listingLock());
    if (const Listing* l = liveListing(folder, state)) return l->stored(name);
    const auto it = listings().constFind(folder);
    const bool known = it != listings().constEnd() && it->changedNs == state.changedNs &&
                       it->dev == state.dev && it->ino == state.ino && it->settled;
    if (known) return it->stored(name);
    if (nowNs() - state.changedNs <= kSettledNs) return std::nullopt;
    return relist(folder, state).stored(name);
}

QString storedName(const QString& folder, const FolderState& state, const QString& name) {
    QMutexLocker lock(&listingLock());
    if (const Listing* l = liveListing(folder, state)) return l->stored(name);
    const auto it = listings().constFind(folder);
    const bool current = it != listings().constEnd() && it->changedNs == state.changedNs &&
                         it->dev == state.dev && it->ino == state.ino;
    const auto& byFolded = current ? it->byFolded : relist(folder, state).byFolded;
    const auto same = byFolded.find(name.toCaseFolded());
    return same == byFolded.end() ? QString() : same->second.first();
}

QStringList namesBeginning(const QString& folder, const QString& foldedPrefix) {
    const FolderState state = folderState(folder);
    if (state.changedNs < 0) return {};
    QMutexLocker lock(&listingLock());
    const Listing* kept = liveListing(folder, state);
    // Without change notices only a listing made now answers for every name.
    const Listing& l = kept ? *kept : relist(folder, state);
    QStringList out;
    for (auto it = l.byFolded.lower_bound(foldedPrefix);
         it != l.byFolded.end() && it->first.startsWith(foldedPrefix); ++it)
        out << it->second;
    return out;
}

} // namespace rt::detail
