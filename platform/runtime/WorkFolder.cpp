#include "platform/runtime/WorkFolder.h"

#include "platform/runtime/TextFile.h"
#include "platform/runtime/TextFileShared.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace rt {

namespace {

std::atomic<WorkStepHook> g_workStepHook{nullptr};

// ---- The mark's text ---------------------------------------------------------------------------

constexpr char kMagic[] = "KORVIO TYOMERKKI 1";
constexpr qsizetype kLongestMark = 4096;
constexpr qsizetype kLongestField = 255;
// The mode of a work folder from its making until its mark is written: private, with the sticky
// bit, which no work folder keeps after and which a user's own folder hardly has.
constexpr mode_t kBeingMade = 01700;

bool isDigits(const QByteArray& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<quint64> markNumber(const QByteArray& s) {
    if (!isDigits(s) || s.size() > 20) return std::nullopt;
    quint64 n = 0;
    for (char c : s) {
        const quint64 d = quint64(c - '0');
        if (n > (ULLONG_MAX - d) / 10) return std::nullopt;
        n = n * 10 + d;
    }
    return n;
}

std::optional<QByteArray> markHex(const QByteArray& s) {
    if (s.size() % 2 != 0 || s.size() > 2 * kLongestField) return std::nullopt;
    if (!std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    return QByteArray::fromHex(s);
}

// ---- This machine and process ------------------------------------------------------------------

QByteArray readSmallFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

struct Machine {
    QByteArray host;
    QByteArray boot;
    QByteArray pidNamespace;
};

// What names this machine, its boot and this process's id namespace; each empty when the
// system does not tell (no /proc), and then no process of a mark is ever judged gone.
const Machine& machine() {
    static const Machine m = [] {
        Machine r;
        char host[HOST_NAME_MAX + 1] = {};
        if (::gethostname(host, sizeof host - 1) == 0) r.host = QByteArray(host).left(kLongestField);
        r.boot = readSmallFile("/proc/sys/kernel/random/boot_id").trimmed().left(kLongestField);
        char ns[256] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
        if (n > 0) r.pidNamespace = QByteArray(ns, n).left(kLongestField);
        return r;
    }();
    return m;
}

// A process's state letter and start (field 22 of /proc/<pid>/stat, in clock ticks after
// boot); nothing when it cannot be read. The name in parentheses may hold anything, so the
// fields are counted after its last ')'.
struct ProcessState {
    char state = 0;
    quint64 started = 0;
};

std::optional<ProcessState> processState(const QByteArray& statText) {
    const qsizetype paren = statText.lastIndexOf(')');
    if (paren < 0) return std::nullopt;
    const QList<QByteArray> fields = statText.mid(paren + 1).trimmed().split(' ');
    if (fields.size() < 20 || fields[0].size() != 1) return std::nullopt;
    const std::optional<quint64> started = markNumber(fields[19]);
    if (!started) return std::nullopt;
    return ProcessState{fields[0][0], *started};
}

// This process's start, read once: it does not change while the process runs. It is kept with
// the process id it was read in, so that a forked child, which has a start of its own, reads its
// own. 0 when the system does not tell.
quint64 processStarted() {
    static std::atomic<quint64> started{0};
    static std::atomic<pid_t> readIn{0};
    const pid_t me = ::getpid();
    if (readIn.load(std::memory_order_acquire) == me) return started.load(std::memory_order_relaxed);
    const std::optional<ProcessState> self = processState(readSmallFile("/proc/self/stat"));
    started.store(self ? self->started : 0, std::memory_order_relaxed);
    readIn.store(me, std::memory_order_release);
    return self ? self->started : 0;
}

// True when the process of the mark is certainly gone: no such process, or one with that
// number that started at another moment (the number was given again), or one that has ended
// and waits only for its parent to see it.
bool processGone(quint64 pid, quint64 started) {
    if (pid == 0 || pid > quint64(INT_MAX)) return false;
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ESRCH;
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    const int error = errno;
    ::close(fd);
    if (n < 0) return error == ESRCH;
    const std::optional<ProcessState> s = processState(QByteArray(buffer, n));
    if (!s) return false;
    return s->state == 'Z' || s->state == 'X' || s->started != started;
}

// True when the mark was made on this machine in this boot, in the process id namespace of
// this process, by a process that is gone.
bool deadHere(const WorkMark& mark) {
    const Machine& m = machine();
    if (m.boot.isEmpty() || m.pidNamespace.isEmpty() || mark.host != m.host || mark.boot != m.boot ||
        mark.pidNamespace != m.pidNamespace)
        return false;
    return processGone(mark.pid, mark.started);
}

// ---- The maker in a folder's name ----------------------------------------------------------------
// Where the file system keeps no modes, a folder cannot tell by its mode that it was never marked
// (or that its mark went while it was removed), so a work folder there carries its maker in its
// name, made with it in one step: "<prefix><random>~<machine>.<account>.<process>.<start><suffix>",
// the machine as eight hex digits of a digest of its name, boot and process id namespace, the
// account, the process and its start in base 36. A sweep removes such a folder that holds no whole
// mark only when the name is of this account, only while the folder holds nothing but, perhaps,
// its mark, and only when its maker is gone (or it has been left alone for staleWorkSeconds), as
// it removes a marked one. A name that would grow too long with it goes without it.

struct Maker {
    QByteArray machine;
    quint64 uid = 0;
    quint64 pid = 0;
    quint64 started = 0;
};

QByteArray machineDigest() {
    static const QByteArray digest = [] {
        const Machine& m = machine();
        if (m.boot.isEmpty() || m.pidNamespace.isEmpty()) return QByteArray();
        return QCryptographicHash::hash(m.host + '\n' + m.boot + '\n' + m.pidNamespace,
                                        QCryptographicHash::Sha256)
            .left(4)
            .toHex();
    }();
    return digest;
}

QByteArray makerTag() {
    const QByteArray digest = machineDigest();
    if (digest.isEmpty()) return {};
    return '~' + digest + '.' + QByteArray::number(quint64(::geteuid()), 36) + '.' +
           QByteArray::number(quint64(::getpid()), 36) + '.' + QByteArray::number(processStarted(), 36);
}

std::optional<quint64> base36(const QByteArray& s) {
    if (s.isEmpty() || s.size() > 13 || !std::all_of(s.begin(), s.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
        }))
        return std::nullopt;
    bool ok = false;
    const quint64 n = s.toULongLong(&ok, 36);
    return ok ? std::optional<quint64>(n) : std::nullopt;
}

// The maker that the name `name` of the shape (`prefix`, `suffix`) carries, when it carries one.
std::optional<Maker> makerOf(const QByteArray& name, const QByteArray& prefix, const QByteArray& suffix) {
    if (!name.startsWith(prefix) || !name.endsWith(suffix)) return std::nullopt;
    const QByteArray core = name.chopped(suffix.size());
    const qsizetype tilde = core.lastIndexOf('~');
    if (tilde <= prefix.size()) return std::nullopt; // the random part comes first
    const QList<QByteArray> parts = core.mid(tilde + 1).split('.');
    if (parts.size() != 4 || parts[0].size() != 8 ||
        !std::all_of(parts[0].begin(), parts[0].end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    const std::optional<quint64> uid = base36(parts[1]);
    const std::optional<quint64> pid = base36(parts[2]);
    const std::optional<quint64> started = base36(parts[3]);
    if (!uid || !pid || !started) return std::nullopt;
    return Maker{parts[0], *uid, *pid, *started};
}

bool deadHere(const Maker& maker) {
    const QByteArray digest = machineDigest();
    return !digest.isEmpty() && maker.machine == digest && processGone(maker.pid, maker.started);
}

// ---- File systems --------------------------------------------------------------------------------

// A FAT or exFAT stick, an NTFS disk, a FUSE mount and an SMB share show modes and owners that
// the mount makes up (and inode numbers that need not last): rights tell nothing there.
bool keepsNoModes(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case 0x5346544eul: // NTFS
    case 0x7366746eul: // NTFS (ntfs3)
    case SMB_SUPER_MAGIC:
    case 0xFF534D42ul: // CIFS
    case 0xFE534D42ul: // SMB2
        return true;
    default:
        return false;
    }
}

// True when no other account can change what is in the folder, a work folder just made here
// with mode 0700: nobody but its owner may write it, and the owner is this account; or, for an
// account other than the superuser, the owner is whoever lets this account make its file in it
// (checked by making it), which keeps working where a network file system shows owners it
// cannot map. On an SMB share the owner and mode bits are made up by the mount (the server
// keeps the rights), so there they tell nothing and are not asked. Nor on a file system that
// keeps no modes (a FAT or exFAT stick, every folder showing the mount's 0755 or 0777): the
// folder's mode stays what the mount shows even when its owner sets it, which on a file system
// with modes only a folder of another account does (this account's change of it is refused),
// and the owner asks for it (the superuser may change any folder's mode).
bool isPrivateFolder(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0) {
        const auto type = static_cast<unsigned long>(fs.f_type);
        if (type == 0xFF534D42ul || type == 0xFE534D42ul || type == SMB_SUPER_MAGIC) return true;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    const uid_t me = ::geteuid();
    const bool owner = st.st_uid == me || me != 0;
    if ((st.st_mode & 022) == 0) return owner;
    if (st.st_uid != me && me != 0) return false;
    (void)::fchmod(fd, 0700);
    struct stat after {};
    return ::fstat(fd, &after) == 0 && after.st_dev == st.st_dev && after.st_ino == st.st_ino &&
           (after.st_mode & 07777) == (st.st_mode & 07777);
}

// ---- Work folders --------------------------------------------------------------------------------

bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `name` in the folder open as `parentFd` is the folder open as `fd`.
bool nameHolds(int parentFd, const QByteArray& name, int fd) {
    struct stat own {}, named {};
    return ::fstat(fd, &own) == 0 && ::fstatat(parentFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameEntry(own, named);
}

// Removes what the work folder open as `fd` holds, through that descriptor, the mark last (so
// that work cut short is still marked and a later sweep finishes it), then the folder under
// `name` when that name still holds it. Before its mark goes, the emptied folder takes again the
// mode it had while it was being made: a run cut short between the mark and the folder leaves
// what a sweep takes as a folder never marked, not an empty folder that nothing removes. Nothing
// is followed; a folder on another file system (a mount) stays with what is in it. True when all
// is gone.
bool removeWork(int parentFd, const QByteArray& name, int fd) {
    if (!removeContents(fd, workMarkName) || !nameHolds(parentFd, name, fd)) return false;
    detail::workStep("work-emptied");
    struct stat own {};
    if (::fstat(fd, &own) == 0 && (own.st_mode & 07777 & ~S_ISGID) == 0700)
        (void)::fchmod(fd, (own.st_mode & S_ISGID) | kBeingMade);
    detail::workStep("work-unmarking");
    if (::unlinkat(fd, workMarkName, 0) != 0 && errno != ENOENT) return false;
    detail::workStep("work-mark-removed");
    const bool gone = ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    detail::workStep("work-removed");
    return gone;
}

// The mark of the folder open as `fd`, when it holds one that may be trusted: a plain file with
// one name, where the file system keeps modes this account's and writable by nobody else.
std::optional<WorkMark> readMark(int fd, bool modes) {
    // Nothing but a plain file is opened (a device could answer its opening); what is opened is
    // looked at again.
    struct stat st {};
    if (::fstatat(fd, workMarkName, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int markFd = ::openat(fd, workMarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (markFd < 0) return std::nullopt;
    QByteArray text;
    if (::fstat(markFd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
        (!modes || (st.st_uid == ::geteuid() && (st.st_mode & 022) == 0))) {
        char buffer[kLongestMark + 1];
        qsizetype got = 0;
        for (;;) {
            const ssize_t n = ::read(markFd, buffer + got, size_t(sizeof buffer - size_t(got)));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += n;
            if (got == qsizetype(sizeof buffer)) break;
        }
        text = QByteArray(buffer, got);
    }
    ::close(markFd);
    if (text.isEmpty()) return std::nullopt;
    return parseWorkMark(text);
}

// The last change to the folder or to what it holds directly.
time_t newestChange(int fd, const struct stat& own) {
    time_t newest = own.st_mtime;
    for (const QByteArray& n : folderEntries(fd)) {
        struct stat st {};
        if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) newest = std::max(newest, st.st_mtime);
    }
    return newest;
}

// True when the folder open as `fd` holds nothing, or only a mark file (a plain file with one
// name, whatever it holds; where the file system keeps modes, this account's).
bool onlyBeingMarked(int fd, bool modes) {
    const QList<QByteArray> entries = folderEntries(fd);
    if (entries.isEmpty()) return true;
    struct stat st {};
    return entries.size() == 1 && entries.front() == workMarkName &&
           ::fstatat(fd, workMarkName, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
           st.st_nlink == 1 && (!modes || st.st_uid == ::geteuid());
}

// True when the folder open as `fd` holds nothing that its mark does not name: where the mark
// names the one entry the folder was made to hold, every entry but the mark is that very one (by
// its device and inode; by its name where the file system keeps no modes, whose inodes do not
// last).
bool holdsOnlyItsOwn(int fd, const WorkMark& mark, bool modes) {
    if (!mark.holds) return true;
    for (const QByteArray& n : folderEntries(fd)) {
        if (n == workMarkName) continue;
        if (n != mark.holds->name) return false;
        struct stat st {};
        if (modes && (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                      quint64(st.st_dev) != mark.holds->dev || quint64(st.st_ino) != mark.holds->ino))
            return false;
    }
    return true;
}

bool isOfShape(const QByteArray& name, const WorkShape& s) {
    return name.size() > s.prefix.size() + s.suffix.size() && name.startsWith(s.prefix) &&
           name.endsWith(s.suffix);
}

bool ofShape(const QByteArray& name, const QList<WorkShape>& shapes) {
    return std::any_of(shapes.begin(), shapes.end(), [&](const WorkShape& s) { return isOfShape(name, s); });
}

// The maker the name carries by one of the shapes it has.
std::optional<Maker> makerOf(const QByteArray& name, const QList<WorkShape>& shapes) {
    for (const WorkShape& s : shapes)
        if (isOfShape(name, s))
            if (std::optional<Maker> m = makerOf(name, s.prefix, s.suffix)) return m;
    return std::nullopt;
}

} // namespace

QByteArray formatWorkMark(const WorkMark& mark) {
    QByteArray t = QByteArray(kMagic) + '\n';
    const auto line = [&t](const char* key, const QByteArray& value) { t += QByteArray(key) + " = " + value + '\n'; };
    line("TILI", QByteArray::number(mark.uid));
    line("KONE", mark.host.toHex());
    line("KAYNNISTYS", mark.boot.toHex());
    line("NIMIAVARUUS", mark.pidNamespace.toHex());
    line("PROSESSI", QByteArray::number(mark.pid));
    line("ALKOI", QByteArray::number(mark.started));
    line("LAITE", QByteArray::number(mark.dev));
    line("SOLMU", QByteArray::number(mark.ino));
    line("NIMI", mark.name.toHex());
    if (mark.holds) {
        line("SISALTO", mark.holds->name.toHex());
        line("SISALLONLAITE", QByteArray::number(mark.holds->dev));
        line("SISALLONSOLMU", QByteArray::number(mark.holds->ino));
    }
    return t;
}

std::optional<WorkMark> parseWorkMark(const QByteArray& text) {
    if (text.size() > kLongestMark || !text.endsWith('\n')) return std::nullopt;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    if (lines.isEmpty() || lines.front() != kMagic) return std::nullopt;
    WorkMark m;
    enum : unsigned {
        Uid = 1, Host = 2, Boot = 4, Ns = 8, Pid = 16, Started = 32, Dev = 64, Ino = 128, Name = 256,
        HeldName = 512, HeldDev = 1024, HeldIno = 2048
    };
    unsigned seen = 0;
    WorkContents held;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& l = lines[i];
        const qsizetype eq = l.indexOf(" = ");
        if (eq <= 0) return std::nullopt;
        const QByteArray key = l.left(eq);
        const QByteArray value = l.mid(eq + 3);
        const auto take = [&](unsigned bit) {
            if (seen & bit) return false;
            seen |= bit;
            return true;
        };
        const auto num = [&](unsigned bit, quint64& out) {
            const std::optional<quint64> n = markNumber(value);
            if (!n || !take(bit)) return false;
            out = *n;
            return true;
        };
        const auto hex = [&](unsigned bit, QByteArray& out) {
            const std::optional<QByteArray> b = markHex(value);
            if (!b || !take(bit)) return false;
            out = *b;
            return true;
        };
        bool ok = true;
        if (key == "TILI")
            ok = num(Uid, m.uid);
        else if (key == "KONE")
            ok = hex(Host, m.host);
        else if (key == "KAYNNISTYS")
            ok = hex(Boot, m.boot);
        else if (key == "NIMIAVARUUS")
            ok = hex(Ns, m.pidNamespace);
        else if (key == "PROSESSI")
            ok = num(Pid, m.pid);
        else if (key == "ALKOI")
            ok = num(Started, m.started);
        else if (key == "LAITE")
            ok = num(Dev, m.dev);
        else if (key == "SOLMU")
            ok = num(Ino, m.ino);
        else if (key == "NIMI")
            ok = hex(Name, m.name);
        else if (key == "SISALTO")
            ok = hex(HeldName, held.name);
        else if (key == "SISALLONLAITE")
            ok = num(HeldDev, held.dev);
        else if (key == "SISALLONSOLMU")
            ok = num(HeldIno, held.ino);
        if (!ok) return std::nullopt;
    }
    // What the folder holds is named whole or not at all.
    const unsigned heldKeys = seen & (HeldName | HeldDev | HeldIno);
    if ((seen & 511) != 511 || m.name.isEmpty() || (heldKeys != 0 && heldKeys != (HeldName | HeldDev | HeldIno)))
        return std::nullopt;
    if (heldKeys != 0) {
        if (held.name.isEmpty() || held.name.contains('/') || held.name == "." || held.name == ".." ||
            held.name == workMarkName)
            return std::nullopt;
        m.holds = held;
    }
    return m;
}

WorkFolder::~WorkFolder() {
    remove();
}

void WorkFolder::close() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_parentFd >= 0) ::close(m_parentFd);
    m_fd = m_parentFd = -1;
}

int WorkFolder::create(int parentFd, const QByteArray& prefix, const QByteArray& suffix,
                       const std::optional<WorkContents>& holds) {
    remove();
    m_parentFd = ::fcntl(parentFd, F_DUPFD_CLOEXEC, 0);
    if (m_parentFd < 0) return errno;
    WorkMark mark;
    mark.uid = ::geteuid();
    mark.host = machine().host;
    mark.boot = machine().boot;
    mark.pidNamespace = machine().pidNamespace;
    mark.pid = quint64(::getpid());
    mark.started = processStarted();
    mark.holds = holds;
    // Where the file system keeps no modes, the name tells the maker until the mark does.
    const QByteArray tag = keepsNoModes(m_parentFd) ? makerTag() : QByteArray();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray random = QByteArray::number(QRandomGenerator::system()->generate64(), 36);
        const bool tagFits = prefix.size() + random.size() + tag.size() + suffix.size() <= NAME_MAX;
        const QByteArray name = prefix + random + (tagFits ? tag : QByteArray()) + suffix;
        // Made with the sticky bit, which it keeps only until it is marked: a run killed in
        // between leaves a folder that tells it was never marked (kBeingMade).
        const int made = ::mkdirat(m_parentFd, name.constData(), kBeingMade);
        if (made == 0) detail::workStep("work-made");
        if (made != 0) {
            if (errno == EEXIST) continue;
            const int error = errno;
            // A FAT stick through FUSE that is full refuses the folder and leaves it all the
            // same; the name is this run's own, and an empty folder under it goes.
            ::unlinkat(m_parentFd, name.constData(), AT_REMOVEDIR);
            close();
            return error;
        }
        // Used only when it is the private folder made here: another account of the folder's
        // group could have put its own under the name in between.
        const int fd = ::openat(m_parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // The lock tells a sweep, on this machine or another, that the work is alive. A file
        // system without locks leaves it unlocked: the mark and the time then tell. A sweep of
        // another run of this account may have taken the folder, unmarked yet, before the lock:
        // then its name no longer holds it, and another is made.
        struct stat own {};
        if (!isPrivateFolder(fd) || (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
            ::fstat(fd, &own) != 0 || !nameHolds(m_parentFd, name, fd)) {
            // Not taken: the folder made here goes again when its name still holds it (and it is
            // empty), so that no try is left behind.
            if (nameHolds(m_parentFd, name, fd)) ::unlinkat(m_parentFd, name.constData(), AT_REMOVEDIR);
            ::close(fd);
            continue;
        }
        detail::workStep("work-locked");
        mark.dev = quint64(own.st_dev);
        mark.ino = quint64(own.st_ino);
        mark.name = name;
        int error = 0;
        const int markFd = ::openat(fd, workMarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (markFd < 0) {
            error = errno;
        } else {
            detail::workStep("work-mark-opened");
            const QByteArray text = formatWorkMark(mark);
            error = detail::writeAll(markFd, text.constData(), text.size());
            if (::close(markFd) != 0 && error == 0) error = errno;
            if (error == 0) detail::workStep("work-mark-written");
        }
        m_fd = fd;
        m_name = name;
        if (error != 0) {
            remove();
            return error;
        }
        // Marked: the sticky bit goes (the group bit that a shared folder passes on stays). A file
        // system that keeps no modes has nothing to change.
        if ((own.st_mode & 07777 & ~S_ISGID) == kBeingMade) (void)::fchmod(fd, (own.st_mode & S_ISGID) | 0700);
        detail::workStep("work-marked");
        return 0;
    }
    close();
    return EEXIST;
}

bool WorkFolder::remove() {
    if (m_fd < 0) {
        close();
        return true;
    }
    const bool gone = removeWork(m_parentFd, m_name, m_fd);
    close();
    return gone;
}

void WorkFolder::release() {
    if (m_fd >= 0) ::unlinkat(m_fd, workMarkName, 0);
    close();
}

time_t sweepWork(int folderFd, const QList<WorkShape>& shapes) {
    const time_t now = ::time(nullptr);
    time_t due = now + staleWorkSeconds;
    struct stat parent {};
    if (::fstat(folderFd, &parent) != 0) return due;
    const uid_t me = ::geteuid();
    for (const QByteArray& entry : folderEntries(folderFd)) {
        if (!ofShape(entry, shapes)) continue;
        struct stat st {};
        if (::fstatat(folderFd, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
        const int fd = ::openat(folderFd, entry.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Work is made in the folder it sits in, never a mount of its own; where the file system
        // keeps modes, it is this account's folder that nobody else may write.
        struct stat own {};
        const bool modes = !keepsNoModes(fd);
        if (::fstat(fd, &own) != 0 || own.st_dev != parent.st_dev ||
            (modes && (own.st_uid != me || (own.st_mode & 022) != 0))) {
            ::close(fd);
            continue;
        }
        const std::optional<WorkMark> mark = readMark(fd, modes);
        const auto held = [fd] { return ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; };
        // Work of this account whose maker is known: a live run holds its lock (the lock taken
        // here keeps the work this sweep's while it goes); work of a run that is gone goes at
        // once, other work once left alone for staleWorkSeconds.
        const auto removeOrWait = [&](bool makerGone) {
            if (held()) {
                due = now;
            } else if (makerGone) {
                removeWork(folderFd, entry, fd);
            } else {
                const time_t changed = newestChange(fd, own);
                if (now - changed >= staleWorkSeconds)
                    removeWork(folderFd, entry, fd);
                else
                    due = std::min(due, changed + staleWorkSeconds);
            }
        };
        if (!mark) {
            // A run killed between making its folder and marking it, or between removing its
            // mark and the folder: nothing of anyone's is in there but, perhaps, the mark it was
            // writing. Where the file system keeps modes the folder's mode tells it; elsewhere its
            // name tells the maker, which must be gone (or the folder long left alone).
            if (modes && (own.st_mode & 07777 & ~S_ISGID) == kBeingMade && onlyBeingMarked(fd, modes)) {
                if (held())
                    due = now;
                else
                    removeWork(folderFd, entry, fd);
            } else if (const std::optional<Maker> maker = modes ? std::nullopt : makerOf(entry, shapes);
                       maker && maker->uid == quint64(me) && onlyBeingMarked(fd, modes)) {
                removeOrWait(deadHere(*maker));
            }
            ::close(fd);
            continue;
        }
        const bool ours = mark->uid == quint64(me) &&
                          (modes ? mark->dev == quint64(own.st_dev) && mark->ino == quint64(own.st_ino)
                                 : mark->name == entry);
        // Something that the folder was not made to hold (a move took it in place of what was
        // meant) stays, with the folder, for the user to see.
        if (!ours || !holdsOnlyItsOwn(fd, *mark, modes)) {
            ::close(fd);
            continue;
        }
        removeOrWait(deadHere(*mark));
        ::close(fd);
    }
    return due;
}

void sweepWork(const QString& folder, const QList<WorkShape>& shapes) {
    const int fd = openShared(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    sweepWork(fd, shapes);
    ::close(fd);
}

void setWorkStepHook(WorkStepHook hook) {
    g_workStepHook.store(hook, std::memory_order_release);
}

namespace detail {
void workStep(const char* step) {
    if (const WorkStepHook hook = g_workStepHook.load(std::memory_order_acquire)) hook(step);
}
} // namespace detail

} // namespace rt
