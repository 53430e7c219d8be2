// Work files and the count of file syncs.
//
// Every database file goes through a thin file layer of our own over SQLite's default
// one: it counts the sync requests (fsync) SQLite makes, so that tests can see what a
// routine costs in syncs, refuses to open for writing a database or journal whose name
// is a link (Database.h), opens every file without waiting and only when it is a plain
// file (below), and reaches a file by a name in a held folder through that folder, which
// stays held while the file is open (HeldFolders.cpp); everything else passes on unchanged.
//
// A work file (a row database of a window, a VAT breakdown, a scratch table) lives in the
// workstation's private folder and is rebuilt from the company file whenever it is lost:
// it is opened without syncs and with its journal in memory.
#include "platform/db/DbInternal.h"
#include "platform/runtime/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace db {

namespace {

std::atomic<qint64> g_syncs{0};

struct CountingFile {
    sqlite3_file base; // our methods
    sqlite3_file* real; // the default layer's file, right after this struct
    HeldFolderEntry* hold; // the held folder of a file opened by a name in one
};

sqlite3_vfs* g_default = nullptr;
sqlite3_vfs g_counting;
sqlite3_io_methods g_methods;

sqlite3_file* inner(sqlite3_file* f)
{
    return reinterpret_cast<CountingFile*>(f)->real;
}

int xClose(sqlite3_file* f)
{
    sqlite3_file* r = inner(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    releaseHold(std::exchange(reinterpret_cast<CountingFile*>(f)->hold, nullptr));
    return rc;
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    return inner(f)->pMethods->xRead(inner(f), buf, n, off);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    return inner(f)->pMethods->xWrite(inner(f), buf, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return inner(f)->pMethods->xTruncate(inner(f), size);
}
int xSync(sqlite3_file* f, int flags)
{
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return inner(f)->pMethods->xSync(inner(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return inner(f)->pMethods->xFileSize(inner(f), size);
}
int xLock(sqlite3_file* f, int lock)
{
    return inner(f)->pMethods->xLock(inner(f), lock);
}
int xUnlock(sqlite3_file* f, int lock)
{
    return inner(f)->pMethods->xUnlock(inner(f), lock);
}
int xCheckReservedLock(sqlite3_file* f, int* out)
{
    return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg)
{
    return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f)
{
    return inner(f)->pMethods->xSectorSize(inner(f));
}
int xDeviceCharacteristics(sqlite3_file* f)
{
    return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p)
{
    return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f)
{
    inner(f)->pMethods->xShmBarrier(inner(f));
}
int xShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int xFetch(sqlite3_file* f, sqlite3_int64 off, int amount, void** p)
{
    return inner(f)->pMethods->xFetch(inner(f), off, amount, p);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p)
{
    return inner(f)->pMethods->xUnfetch(inner(f), off, p);
}

// ---- opening without waiting ----
//
// SQLite's default layer opens a file with a plain open(2), which waits on a pipe until
// someone opens its other end: a pipe that another account leaves at the name of a
// database or of its journal would stop the program (and every account that opens the
// company) with no word. So the layer's open goes through this one: without waiting
// (O_NONBLOCK), then, by what the descriptor is, a file that is no plain file is refused
// (ENXIO: SQLite then fails the opening, and the layer tells which file it was,
// OpenRefusals.h), and a plain file has the flag cleared, so that it reads as ever.
//
// The file that this layer's xOpen hands on by its name (a database, a journal, a WAL) must
// be a plain file. The layer opens a few other things too: the folder of a journal, to sync
// it; /dev/urandom and /dev/null. For those only what would wait or could not be read as a
// file is refused: a pipe, a socket, a block device.

thread_local const char* t_openingByName = nullptr;

int openWithoutWaiting(const char* path, int flags, int mode)
{
    // A name in a held folder is opened relative to it (HeldFolders.cpp).
    const int fd = openByName(path, flags | O_NONBLOCK, mode_t(mode));
    const bool named = t_openingByName && std::strcmp(path, t_openingByName) == 0;
    if (fd < 0) {
        // SQLite never opens a file through a link at its name (O_NOFOLLOW): told as the link
        // it is, whether it stood there before SQLite looked or came after.
        if (named && errno == ELOOP) {
            noteLinkRefused(QFile::decodeName(path), LinkAtName::Symbolic);
            errno = ELOOP;
        }
        return fd;
    }
    struct stat st {};
    bool refused = ::fstat(fd, &st) != 0;
    if (!refused)
        refused = named ? !S_ISREG(st.st_mode) : (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISBLK(st.st_mode));
    // A second name of the file, made after the look before the opening (xOpen), is looked at
    // again on the file opened: nothing is written into a file that has one.
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    if (!refused && named && writes && st.st_nlink > 1) {
        ::close(fd);
        noteLinkRefused(QFile::decodeName(path), LinkAtName::Hard);
        // The one failure after which SQLite's layer does not try the file again read-only
        // (it does after any other): a file refused for writing is not opened at all.
        errno = EISDIR;
        return -1;
    }
    if (refused) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    if (!(flags & O_NONBLOCK))
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// The files that SQLite opens by a name beside the database, and that are written when
// opened so.
constexpr int kNamedFiles = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* cf = reinterpret_cast<CountingFile*>(f);
    cf->real = reinterpret_cast<sqlite3_file*>(cf + 1);
    cf->real->pMethods = nullptr;
    cf->hold = nullptr;
    if (name && (flags & kNamedFiles) && (flags & SQLITE_OPEN_READWRITE)) {
        // SQLite's own opening never follows a symbolic link at the name (O_NOFOLLOW), but
        // writes into a file that has a second name: a journal made at a name where another
        // account left a hard link to a file of its choosing would be written into it. This
        // looks at the database and each journal as SQLite opens them, whatever opened them
        // (a connection, an attachment, a copy or a compaction).
        const QByteArray native(name);
        LinkAtName link = linkAtName(native);
        // A name in a held folder is reached through that folder, whatever is on the way to it
        // now. Any other name is walked: below the data root, no link of another account on
        // the way to the file either.
        QString refused = QFile::decodeName(native);
        if (link == LinkAtName::None && !isHeldName(name)) {
            try {
                rt::realFolderPath(QFileInfo(refused).absolutePath());
            } catch (const rt::ForeignLink& e) {
                link = LinkAtName::Foreign;
                refused = e.link;
            } catch (const korvio::RuntimeError&) {
            }
        }
        noteLinkRefused(refused, link);
        if (link != LinkAtName::None) {
            f->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
    }
    const char* const outer = std::exchange(t_openingByName, name);
    const int rc = g_default->xOpen(g_default, name, cf->real, flags, outFlags);
    t_openingByName = outer;
    // The methods of a version the default file has, so SQLite asks only for what exists.
    if (cf->real->pMethods) {
        static std::once_flag once;
        std::call_once(once, [&] { g_methods.iVersion = cf->real->pMethods->iVersion; });
        f->pMethods = &g_methods;
        // Its folder stays held while the file is open: its journal, and their removal, go there.
        cf->hold = takeHold(name);
    } else {
        f->pMethods = nullptr;
    }
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g_default->xDelete(g_default, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return g_default->xAccess(g_default, name, flags, out);
}
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    // A name in a held folder is the full name as it stands: the default layer would resolve
    // the links of its path (the held folder's, as they are now) into a path walked anew.
    if (isHeldName(name)) {
        const size_t size = std::strlen(name);
        if (size + 1 > size_t(n))
            return SQLITE_CANTOPEN;
        std::memcpy(out, name, size + 1);
        return SQLITE_OK;
    }
    return g_default->xFullPathname(g_default, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name)
{
    return g_default->xDlOpen(g_default, name);
}
void xDlError(sqlite3_vfs*, int n, char* msg)
{
    g_default->xDlError(g_default, n, msg);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void)
{
    return g_default->xDlSym(g_default, h, sym);
}
void xDlClose(sqlite3_vfs*, void* h)
{
    g_default->xDlClose(g_default, h);
}
int xRandomness(sqlite3_vfs*, int n, char* out)
{
    return g_default->xRandomness(g_default, n, out);
}
int xSleep(sqlite3_vfs*, int us)
{
    return g_default->xSleep(g_default, us);
}
int xCurrentTime(sqlite3_vfs*, double* t)
{
    return g_default->xCurrentTime(g_default, t);
}
int xGetLastError(sqlite3_vfs*, int n, char* msg)
{
    return g_default->xGetLastError(g_default, n, msg);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return g_default->xCurrentTimeInt64(g_default, t);
}

struct WorkPlaces {
    QMutex lock;
    QSet<QString> folders; // absolute, without the trailing slash
    QSet<QString> files;   // absolute
};

WorkPlaces& workPlaces()
{
    static auto* w = new WorkPlaces; // never destroyed: files may close during exit
    return *w;
}

QString absoluteFolder(const QString& folder)
{
    QString f = QFileInfo(folder).absoluteFilePath();
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

} // namespace

void installCountingFileLayer()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_initialize();
        g_default = sqlite3_vfs_find(nullptr);
        // The default layer's calls that take a name, for every file it opens from now on (the
        // system call table is shared by every unix layer of SQLite): through held folders, and
        // its opening without waiting.
        if (g_default->iVersion >= 3 && g_default->xGetSystemCall && g_default->xSetSystemCall) {
            installHeldFolderCalls(g_default);
            if (g_default->xGetSystemCall(g_default, "open"))
                g_default->xSetSystemCall(g_default, "open", reinterpret_cast<sqlite3_syscall_ptr>(openWithoutWaiting));
        }
        g_counting = *g_default;
        g_counting.zName = "korvio";
        g_counting.szOsFile = int(sizeof(CountingFile)) + g_default->szOsFile;
        g_counting.pAppData = nullptr;
        g_counting.pNext = nullptr;
        g_counting.xOpen = xOpen;
        g_counting.xDelete = xDelete;
        g_counting.xAccess = xAccess;
        g_counting.xFullPathname = xFullPathname;
        g_counting.xDlOpen = xDlOpen;
        g_counting.xDlError = xDlError;
        g_counting.xDlSym = xDlSym;
        g_counting.xDlClose = xDlClose;
        g_counting.xRandomness = xRandomness;
        g_counting.xSleep = xSleep;
        g_counting.xCurrentTime = xCurrentTime;
        g_counting.xGetLastError = xGetLastError;
        if (g_counting.iVersion >= 2)
            g_counting.xCurrentTimeInt64 = xCurrentTimeInt64;
        // System calls stay the default layer's: its files are the ones that make them.
        g_methods = sqlite3_io_methods{};
        g_methods.iVersion = 1;
        g_methods.xClose = xClose;
        g_methods.xRead = xRead;
        g_methods.xWrite = xWrite;
        g_methods.xTruncate = xTruncate;
        g_methods.xSync = xSync;
        g_methods.xFileSize = xFileSize;
        g_methods.xLock = xLock;
        g_methods.xUnlock = xUnlock;
        g_methods.xCheckReservedLock = xCheckReservedLock;
        g_methods.xFileControl = xFileControl;
        g_methods.xSectorSize = xSectorSize;
        g_methods.xDeviceCharacteristics = xDeviceCharacteristics;
        g_methods.xShmMap = xShmMap;
        g_methods.xShmLock = xShmLock;
        g_methods.xShmBarrier = xShmBarrier;
        g_methods.xShmUnmap = xShmUnmap;
        g_methods.xFetch = xFetch;
        g_methods.xUnfetch = xUnfetch;
        sqlite3_vfs_register(&g_counting, 1);
    });
}

qint64 syncCount()
{
    return g_syncs.load(std::memory_order_relaxed);
}

bool isWorkFile(const QString& path)
{
    const QFileInfo fi(path);
    WorkPlaces& w = workPlaces();
    QMutexLocker l(&w.lock);
    return w.files.contains(fi.absoluteFilePath()) || w.folders.contains(absoluteFolder(fi.absolutePath()));
}

void applyWorkFileSettings(sqlite3* h)
{
    // Nothing here outlives a crash anyway: the file is made again from the company file.
    sqlite3_exec(h, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
}

static void markOpenWorkFiles()
{
    for (const std::shared_ptr<Connection>& c : Connection::openConnections())
        if (c->h && !c->workFile && isWorkFile(c->path) && sqlite3_get_autocommit(c->h)) {
            applyWorkFileSettings(c->h);
            c->workFile = true;
        }
}

void addWorkFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    {
        WorkPlaces& w = workPlaces();
        QMutexLocker l(&w.lock);
        const QString f = absoluteFolder(folder);
        if (w.folders.contains(f))
            return;
        w.folders.insert(f);
        // The private folder may be reached through a link (/tmp on some systems).
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty())
            w.folders.insert(absoluteFolder(canonical));
    }
    markOpenWorkFiles();
}

void addWorkFile(const QString& path)
{
    if (path.isEmpty())
        return;
    {
        WorkPlaces& w = workPlaces();
        QMutexLocker l(&w.lock);
        const QString f = QFileInfo(path).absoluteFilePath();
        if (w.files.contains(f))
            return;
        w.files.insert(f);
        const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
        if (!dir.isEmpty())
            w.files.insert(dir + QLatin1Char('/') + QFileInfo(path).fileName());
    }
    markOpenWorkFiles();
}

} // namespace db
