#include "platform/runtime/TextFile.h"
#include "platform/runtime/TextFileShared.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <pwd.h>
#include <time.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace rt {

namespace {

using korvio::raise;
namespace err = korvio::err;

// ---- Decoding -----------------------------------------------------------------------------

bool looksLikeUtf8(const QByteArray& bytes) {
    bool beyondAscii = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            beyondAscii = true;
            break;
        }
    }
    if (!beyondAscii) return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder(bytes);
    Q_UNUSED(ignored);
    return !decoder.hasError();
}

QString decodeFile(QByteArray bytes, CodePage cp) {
    if (bytes.endsWith('\x1A')) bytes.chop(1);
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (cp == CodePage::Utf8 || (cp == CodePage::Windows1252 && (bom || looksLikeUtf8(bytes))))
        return QString::fromUtf8(bom ? bytes.mid(3) : bytes);
    return decode(bytes, cp);
}

// Appending in Windows-1252 to a file that a text editor saved in UTF-8 would leave a
// file of two encodings; such a file gets its additions in UTF-8. Read through the open
// descriptor, so the file judged is the one added to; a file opened only for writing keeps
// the code page asked for.
CodePage appendCodePage(int fd, CodePage cp) {
    if (cp != CodePage::Windows1252) return cp;
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR) return cp;
    QByteArray bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, n);
        at += n;
    }
    return bytes.startsWith("\xEF\xBB\xBF") || looksLikeUtf8(bytes) ? CodePage::Utf8 : cp;
}

// Only a plain file is read: a pipe at the name would hold the program, a device would never end.
QByteArray readBytes(const QString& path) {
    if (path.isEmpty()) raiseFileError(err::PathFileAccessError, path, ENOENT);
    const QString resolved = findPath(path);
    detail::flushOpen(detail::identityOf(resolved));
    const int fd = openForReading(resolved);
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        raiseFileError(err::PathFileAccessError, resolved, EIO);
    }
    return f.readAll();
}

void requireFolderOf(const QString& resolved) {
    if (resolved.isEmpty()) raiseFileError(err::PathFileAccessError, resolved, ENOENT);
    const QFileInfo fi(resolved);
    if (!QFileInfo(fi.absolutePath()).isDir()) raiseFileError(err::PathNotFound, fi.path(), ENOENT);
    checkWriteTarget(resolved);
}

// Where a file written whole goes. A name the user gave is taken as a picked name is
// (chosenPath), by every writer alike: the user's own link at it leads to its file, which is
// written while the link stays; another account's link raises ForeignLink, naming it. A name the
// program gave is replaced as it stands.
QString userTarget(const QString& resolved, NamedBy namedBy) {
    return namedBy == NamedBy::User && !resolved.isEmpty() ? chosenPath(resolved) : resolved;
}

// A failed write through a QFile (an addition, a binary file) of `path`, told as raiseWriteError
// tells it. The path is the caller's: a QFile opened on a descriptor keeps no name.
[[noreturn]] void raiseWriteFailure(const QFileDevice& f, const QString& path) {
    const int error = f.error() == QFileDevice::ResourceError      ? ENOSPC
                      : f.error() == QFileDevice::PermissionsError ? EACCES
                                                                   : EIO;
    detail::raiseWriteError(error, QFileInfo(path).absolutePath(), path);
}

QString withLineEnds(const QStringList& lines) {
    QString text;
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return text;
}

// A file that is added to or written in place: opened only when it is a plain file with one
// name, never through a link (75 for a link, a second name or anything but a plain file).
// `access` is O_RDWR or O_WRONLY, with O_APPEND for additions; an addition to a file that
// cannot be read is opened for writing alone.
int openInPlace(const QString& resolved, int access) {
    const QFileInfo fi(resolved);
    const int folder = openShared(fi.absolutePath(), O_PATH | O_DIRECTORY);
    if (folder < 0) detail::raiseWriteError(errno, fi.absolutePath(), fi.path());
    const QByteArray native = QFile::encodeName(fi.fileName());
    const int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC; // no wait on a planted pipe
    int fd = ::openat(folder, native.constData(), access | flags, 0666);
    if (fd < 0 && errno == EACCES && (access & O_APPEND) && (access & O_ACCMODE) == O_RDWR)
        fd = ::openat(folder, native.constData(), (access & ~O_ACCMODE) | O_WRONLY | flags, 0666);
    const int openError = errno;
    ::close(folder);
    errno = openError;
    if (fd < 0) {
        if (errno == ELOOP) raiseFileError(err::PathFileAccessError, resolved, ELOOP);
        detail::raiseWriteError(errno, fi.absolutePath(), resolved);
    }
    struct stat st {};
    const bool looked = ::fstat(fd, &st) == 0;
    const int lookError = errno;
    if (!looked || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        if (!looked) raiseFileError(err::PathFileAccessError, resolved, lookError);
        // A second name is a link too: what is added there would show under another name.
        if (S_ISREG(st.st_mode)) raiseFileError(err::PathFileAccessError, resolved, ELOOP);
        raise(err::PathFileAccessError, notAFileMessage(QDir::toNativeSeparators(resolved)));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A file that is not there yet is made whole with the lines, or not at all: they are written into
// a file without a name in its folder, which gets the name only once they are all there, unless
// another program made the file meanwhile (false: the lines are added to that one). A failed
// write, a full disk, leaves nothing behind. False too where the file system has no files without
// a name (a network share, a stick): the file is then made at its name as it always was.
bool appendAsNewFile(const QString& resolved, const QByteArray& bytes) {
    struct stat st {};
    if (::lstat(QFile::encodeName(resolved).constData(), &st) == 0 || errno != ENOENT) return false;
    const QFileInfo fi(resolved);
    const int folder = openShared(fi.absolutePath(), O_PATH | O_DIRECTORY);
    if (folder < 0) return false;
    const int fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        ::close(folder);
        return false;
    }
    if (const int e = detail::writeAll(fd, bytes.constData(), bytes.size())) {
        ::close(fd);
        ::close(folder);
        detail::raiseWriteError(e, fi.absolutePath(), resolved);
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const bool named = ::linkat(AT_FDCWD, self.constData(), folder, QFile::encodeName(fi.fileName()).constData(),
                                AT_SYMLINK_FOLLOW) == 0;
    ::close(fd);
    ::close(folder);
    return named;
}

// The lines added in one write, so that workstations sharing a log do not interleave.
void appendEncoded(const QString& path, const QStringList& lines, CodePage cp) {
    const QString resolved = findPath(path);
    requireFolderOf(resolved);
    if (appendAsNewFile(resolved, encode(withLineEnds(lines), cp))) return;
    const int fd = openInPlace(resolved, O_RDWR | O_APPEND);
    const QByteArray bytes = encode(withLineEnds(lines), appendCodePage(fd, cp));
    if (const int e = detail::writeAll(fd, bytes.constData(), bytes.size())) {
        ::close(fd);
        detail::raiseWriteError(e, QFileInfo(resolved).absolutePath(), resolved);
    }
    ::close(fd);
}

// ---- Numbered files ------------------------------------------------------------------------

// A file open for Output: written into a replacement of its name (a work file in a private
// folder beside it), which Close moves over the name only when every write went through. Until
// then the name keeps what stood there: a failed write, an abandoned file or a program killed
// midway leaves it as it was. The first failure is kept and raised again by every later write
// and by Close, so that no caller can take a file with a hole in it for a whole one.
// A name the user gave may instead be written where it stands (NamedBy): a pipe or a port
// takes the lines as they come, a file in a drop folder its whole content at Close, so that an
// export abandoned midway leaves it as it was.
class OutputFile {
  public:
    OutputFile(const QString& target, bool existed, NamedBy namedBy) : m_target(target), m_existed(existed) {
        try {
            if (namedBy == NamedBy::User) m_inPlace = detail::InPlaceTarget::open(target);
            if (!m_inPlace) m_work = std::make_unique<FileReplacement>(target);
        } catch (...) {
            raiseNotSaved(m_target, m_existed);
        }
    }

    void add(const QByteArray& bytes) {
        if (m_failure) throw *m_failure;
        m_pending += bytes;
        if (m_pending.size() >= kPending && (!m_inPlace || m_inPlace->streams())) writePending();
    }

    qint64 size() const { return m_written + m_pending.size(); }

    // Every byte onto the disk and the file over its name (or into what stands there).
    void commit() {
        writePending();
        try {
            if (m_inPlace)
                m_inPlace->finish();
            else
                m_work->commit();
        } catch (...) {
            failed();
        }
        m_work.reset();
        m_inPlace.reset();
    }

  private:
    static constexpr qsizetype kPending = 1 << 16;

    void writePending() {
        if (m_failure) throw *m_failure;
        if (m_pending.isEmpty()) return;
        try {
            if (m_inPlace)
                m_inPlace->write(m_pending);
            else
                m_work->write(m_pending);
        } catch (...) {
            failed();
        }
        m_written += m_pending.size();
        m_pending.clear();
    }

    // In the handler of a failed write: the work dropped, the failure kept and raised. A write
    // into what stands at the name tells its own story (what was written stays).
    [[noreturn]] void failed() {
        const bool inPlace = m_inPlace != nullptr;
        m_work.reset();
        m_inPlace.reset();
        m_pending.clear();
        try {
            if (inPlace) throw;
            raiseNotSaved(m_target, m_existed);
        } catch (const korvio::RuntimeError& e) {
            m_failure = e;
            throw;
        } catch (...) {
            m_failure =
                notSavedError(m_target, m_existed, fileError(err::PathFileAccessError, m_target, EIO));
            throw;
        }
    }

    QString m_target;
    bool m_existed = false;
    std::unique_ptr<FileReplacement> m_work;
    std::unique_ptr<detail::InPlaceTarget> m_inPlace;
    QByteArray m_pending;
    qint64 m_written = 0;
    std::optional<korvio::RuntimeError> m_failure;
};

struct OpenFile {
    OpenMode mode = OpenMode::Input;
    QString path; // as the caller gave it, for its errors
    QString identity;
    CodePage cp = CodePage::Windows1252;
    QString text; // the whole content of a file open for Input
    qsizetype pos = 0;
    qint64 bytes = 0;
    std::unique_ptr<QFile> file;       // Append, Binary and BinaryRead
    std::unique_ptr<OutputFile> output; // Output
};

std::map<FileNum, OpenFile>& table() {
    static std::map<FileNum, OpenFile> files;
    return files;
}

constexpr FileNum kMaxFileNum = 511;

OpenFile& handle(FileNum n) {
    auto it = table().find(n);
    if (it == table().end()) raise(err::BadFileNameOrNumber);
    return it->second;
}

OpenFile& reader(FileNum n) {
    OpenFile& f = handle(n);
    if (f.mode != OpenMode::Input) raise(err::BadFileMode);
    return f;
}

OpenFile& writer(FileNum n) {
    OpenFile& f = handle(n);
    if (f.mode != OpenMode::Output && f.mode != OpenMode::Append) raise(err::BadFileMode);
    return f;
}

OpenFile& binary(FileNum n) {
    OpenFile& f = handle(n);
    if (f.mode != OpenMode::Binary && f.mode != OpenMode::BinaryRead) raise(err::BadFileMode);
    return f;
}

bool isReading(OpenMode mode) {
    return mode == OpenMode::Input || mode == OpenMode::BinaryRead;
}

void putBytes(OpenFile& f, const QByteArray& bytes) {
    if (f.output) {
        f.output->add(bytes);
        return;
    }
    if (f.file->write(bytes) != bytes.size()) raiseWriteFailure(*f.file, f.path);
}

void put(OpenFile& f, const QString& text) {
    putBytes(f, encode(text, f.cp));
}

bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

void skipLineEnd(OpenFile& f) {
    if (f.pos < f.text.size() && f.text[f.pos] == u'\r') ++f.pos;
    if (f.pos < f.text.size() && f.text[f.pos] == u'\n') ++f.pos;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString readField(OpenFile& f, bool& quoted) {
    const QString& t = f.text;
    while (f.pos < t.size() && isBlank(t[f.pos]))
        ++f.pos;
    if (f.pos >= t.size()) raiseFileError(err::InputPastEndOfFile, f.path, 0);
    QString value;
    quoted = t[f.pos] == u'"';
    if (quoted) {
        ++f.pos;
        while (f.pos < t.size()) {
            const QChar c = t[f.pos++];
            if (c == u'"') {
                if (f.pos < t.size() && t[f.pos] == u'"') {
                    value += u'"';
                    ++f.pos;
                    continue;
                }
                break;
            }
            value += c;
        }
        // Anything between the closing quote and the delimiter is dropped.
        while (f.pos < t.size() && t[f.pos] != u',' && !isLineEnd(t[f.pos]))
            ++f.pos;
    } else {
        const qsizetype start = f.pos;
        while (f.pos < t.size() && t[f.pos] != u',' && !isLineEnd(t[f.pos]))
            ++f.pos;
        value = t.mid(start, f.pos - start);
        qsizetype end = value.size();
        while (end > 0 && isBlank(value[end - 1]))
            --end;
        value.truncate(end);
    }
    if (f.pos < t.size()) {
        if (t[f.pos] == u',')
            ++f.pos;
        else
            skipLineEnd(f);
    }
    return value;
}

QString numberText(double d) {
    if (d == 0) return QStringLiteral("0");
    return QString::number(d, 'g', 15).toUpper();
}

} // namespace

// ---- Shared with the file statements -------------------------------------------------------

namespace detail {

QString identityOf(const QString& resolvedPath) {
    const QFileInfo fi(resolvedPath);
    const QString canonical = fi.canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // A name that holds no file yet (a file open for Output is made only at its Close): by
    // its folder's canonical path, as the file will be known once it is there.
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return QDir::cleanPath(fi.absoluteFilePath());
    return folder.endsWith(u'/') ? folder + fi.fileName() : folder + u'/' + fi.fileName();
}

bool isOpen(const QString& identity) {
    for (const auto& [n, f] : table())
        if (f.identity == identity) return true;
    return false;
}

void flushOpen(const QString& identity) {
    // A file open for Output is not at its name before Close: the name reads as it was.
    for (auto& [n, f] : table())
        if (f.identity == identity && f.file) f.file->flush();
}

void raiseMissing(const QString& resolvedPath) {
    const QFileInfo fi(resolvedPath);
    if (QFileInfo(fi.absolutePath()).isDir()) raiseFileError(err::FileNotFound, resolvedPath, ENOENT);
    raiseFileError(err::PathNotFound, fi.path(), ENOENT);
}

int writeAll(int fd, const char* data, qint64 size, qint64* written) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // After a short write the next one tells why the rest does not fit.
        data += n;
        size -= n;
        if (written) *written += n;
    }
    return 0;
}

void raiseWriteError(int error, const QString& folder, const QString& file) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        raiseFileError(err::DiskFull, file, error);
    case EACCES:
    case EPERM:
    case EROFS: {
        const QString text = korvio::noWriteAccessMessage(QDir::toNativeSeparators(folder));
        throw FileError(err::PermissionDenied, folder, text, text);
    }
    default:
        raiseFileError(err::PathFileAccessError, file, error);
    }
}

} // namespace detail

// ---- Files in shared folders -------------------------------------------------------------

namespace {

// Looking for left-over work reads the whole folder, and a company folder may hold thousands of
// files: so a program looks in a folder at its first write there, and after that only when the
// work it saw left may have become removable, or a while after it saw none.
QMutex& sweepLock() {
    static QMutex m;
    return m;
}

QHash<QString, time_t>& sweepsDue() {
    static auto* d = new QHash<QString, time_t>; // never destroyed: used during exit
    return *d;
}

// The work folders of whole-file writes, ".~<name>.<random><suffix>": removed only when marked
// as this account's and left by a run that is gone (WorkFolder.h).
const QList<WorkShape>& writeWorkShapes() {
    static const QList<WorkShape> shapes{{QByteArray(".~"), QByteArray()}};
    return shapes;
}

// `now`: whether or not it is due.
void removeStaleWorkFilesWhenDue(int folderFd, const QString& folder, bool now = false) {
    struct stat st {};
    if (::fstat(folderFd, &st) != 0) return;
    const QString key = folder + u'|' + QString::number(st.st_dev) + u':' + QString::number(st.st_ino);
    if (!now) {
        QMutexLocker lock(&sweepLock());
        const auto it = sweepsDue().constFind(key);
        if (it != sweepsDue().constEnd() && *it > ::time(nullptr)) return;
    }
    const time_t due = sweepWork(folderFd, writeWorkShapes());
    QMutexLocker lock(&sweepLock());
    if (sweepsDue().size() > 1024) sweepsDue().clear();
    sweepsDue().insert(key, due);
}

} // namespace

void sweepWriteWork(const QString& folder) {
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    int opened = -1;
    try {
        opened = openShared(clean, O_RDONLY | O_DIRECTORY);
    } catch (const korvio::RuntimeError&) {
        return; // another account's link on the way: whoever reads or writes there is told
    }
    const Fd fd(opened);
    if (fd.get() < 0) return;
    removeStaleWorkFilesWhenDue(fd.get(), clean, true);
}

namespace {


} // namespace

FileReplacement::FileReplacement(const QString& target, const QString& suffix, bool keepMode) {
    const QFileInfo fi(target);
    m_target = fi.absoluteFilePath();
    m_folder = fi.absolutePath();
    m_name = QFile::encodeName(fi.fileName());
    m_folderFd = openShared(m_folder, O_RDONLY | O_DIRECTORY);
    if (m_folderFd < 0) fail(errno);
    begin(suffix, keepMode);
}

FileReplacement::FileReplacement(int folderFd, const QByteArray& name, const QString& target, const QString& suffix,
                                 bool keepMode) {
    const QFileInfo fi(target);
    m_target = fi.absoluteFilePath();
    m_folder = fi.absolutePath();
    m_name = name;
    // The held folder itself, opened for reading (its descriptor may be one for the path alone),
    // never by its name.
    m_folderFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0) fail(errno);
    begin(suffix, keepMode);
}

void FileReplacement::begin(const QString& suffix, bool keepMode) {
    removeStaleWorkFilesWhenDue(m_folderFd, m_folder);
    // A hidden work folder beside the target, so the move stays on one file system and Dir
    // does not list a half-written file: made new, private to this account and marked as this
    // write's work, so that a later sweep removes it only once this run is gone (WorkFolder.h).
    if (const int error = m_workFolder.create(m_folderFd, ".~" + m_name + '.', QFile::encodeName(suffix))) fail(error);
    // The work file has the target's name, unless that is the mark's.
    m_workName = m_name == workMarkName ? m_name + '~' : m_name;
    m_work = m_folder + u'/' + QFile::decodeName(m_workFolder.name()) + u'/' + QFile::decodeName(m_workName);
    m_fd = ::openat(m_workFolder.fd(), m_workName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
    if (m_fd < 0) fail(errno);
    detail::workStep("file-made");
    struct stat own {};
    if (::fstat(m_fd, &own) != 0) fail(errno);
    m_dev = own.st_dev;
    m_ino = own.st_ino;
    // The new file keeps the group of the plain file it replaces (never of a link's target), so
    // that a folder shared through a group without the group bit stays readable to the group;
    // where this account may not give the file that group, it keeps its own. The group goes
    // first, as giving it may clear the set-id bits; then, when asked, the mode.
    struct stat old {};
    if (::fstatat(m_folderFd, m_name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode)) {
        if (old.st_gid != own.st_gid) (void)::fchown(m_fd, uid_t(-1), old.st_gid);
        if (keepMode) (void)::fchmod(m_fd, old.st_mode & 07777);
    }
}

FileReplacement::~FileReplacement() {
    discard();
}

void FileReplacement::discard() {
    m_placed = true;
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    // The work folder goes with whatever is left in it: the work file when it was not placed.
    m_workFolder.remove();
    if (m_folderFd >= 0) ::close(m_folderFd);
    m_folderFd = -1;
}

void FileReplacement::fail(int error) {
    // A full FAT stick through FUSE refuses a write as if it were forbidden: a refusal on a disk
    // with no room left is told as the full disk it most likely is.
    struct statfs fs {};
    if ((error == EPERM || error == EACCES) && m_folderFd >= 0 && ::fstatfs(m_folderFd, &fs) == 0 && fs.f_bavail == 0)
        error = ENOSPC;
    discard();
    detail::raiseWriteError(error, m_folder, m_target);
}

void FileReplacement::write(const char* data, qint64 size) {
    if (m_fd < 0) raiseFileError(err::PathFileAccessError, m_target, EBADF);
    if (const int e = detail::writeAll(m_fd, data, size)) fail(e);
    detail::workStep("file-written");
}

void FileReplacement::setMode(unsigned mode) {
    if (m_fd < 0) raiseFileError(err::PathFileAccessError, m_target, EBADF);
    if (::fchmod(m_fd, mode_t(mode & 07777)) != 0) fail(errno);
}

void FileReplacement::sync() {
    if (m_fd < 0) raiseFileError(err::PathFileAccessError, m_target, EBADF);
    if (::fsync(m_fd) != 0) fail(errno);
    detail::workStep("file-synced");
}

void FileReplacement::commit() {
    sync();
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) fail(errno);
    place();
    discard();
}

int FileReplacement::commitOpen() {
    sync();
    place();
    const int fd = m_fd;
    m_fd = -1;
    discard();
    return fd;
}

void FileReplacement::place() {
    // The work folder is this account's alone, so the file under the work name there is the
    // file written here (checked all the same), and the move by the two folders' descriptors
    // puts that very file under the target's name, whatever happens to other names meanwhile.
    struct stat st {};
    if (::fstatat(m_workFolder.fd(), m_workName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
        || st.st_dev != m_dev || st.st_ino != m_ino) {
        discard();
        raiseFileError(err::PathFileAccessError, m_target, ESTALE);
    }
    if (::renameat(m_workFolder.fd(), m_workName.constData(), m_folderFd, m_name.constData()) != 0) {
        const int error = errno;
        if (error == EPERM || error == EACCES) refuseOthersFileInStickyFolder();
        fail(error);
    }
    m_placed = true;
    detail::workStep("file-placed");
    // The new name is on the disk only once the folder is synced. A file system that
    // cannot sync a folder has the name in place all the same, so that is no failure.
    (void)::fsync(m_folderFd);
    detail::workStep("folder-synced");
}

void FileReplacement::refuseOthersFileInStickyFolder() {
    // In a folder with the sticky bit only a file's owner (or the folder's) may replace it: that
    // is why, not a read-only disk or the folder's rights, and the user is told so.
    struct stat folder {}, file {};
    if (::fstat(m_folderFd, &folder) != 0 || !(folder.st_mode & S_ISVTX) || folder.st_uid == ::geteuid()
        || ::fstatat(m_folderFd, m_name.constData(), &file, AT_SYMLINK_NOFOLLOW) != 0 || file.st_uid == ::geteuid())
        return;
    discard();
    raise(err::PermissionDenied, korvio::othersFileInStickyFolderMessage(QDir::toNativeSeparators(m_target),
                                                                         accountName(file.st_uid)));
}

// ---- Paths -----------------------------------------------------------------------------------

QString fixPath(const QString& storedPath) {
    QString p = storedPath;
    p.replace(u'\\', u'/');
    return p;
}

namespace {

struct ReadCache {
    struct Entry {
        bool failed = false;
        int number = 0;
        QString description;
        QString text;
        QStringList lines; // the text split, once asked for
        bool split = false;
    };
    QHash<QString, Entry> texts; // by code page and path
    QHash<QString, QString> found; // findPath
    QHash<QString, bool> regular;  // isRegularFile
};

thread_local ReadCache* t_reads = nullptr;

} // namespace

static QString findPathUncached(const QString& path);

QString findPath(const QString& path) {
    if (!t_reads) return findPathUncached(path);
    if (auto it = t_reads->found.constFind(path); it != t_reads->found.constEnd()) return *it;
    const QString found = findPathUncached(path);
    t_reads->found.insert(path, found);
    return found;
}

static QString findPathUncached(const QString& path) {
    if (path.isEmpty()) return path;
    // The usual case: the folder exists as written and the file is there, or only its own
    // name is spelt otherwise, or it is missing.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash > 0 && slash + 1 < path.size()) {
        const QString folder = path.left(slash);
        const QString name = path.mid(slash + 1);
        if (name != u"." && name != u"..") {
            const detail::FolderState state = detail::folderState(folder);
            if (state.changedNs >= 0) {
                if (const std::optional<QString> known = detail::knownName(folder, state, name))
                    return known->isEmpty() ? path : folder + u'/' + *known;
                if (QFileInfo::exists(path)) return path;
                const QString stored = detail::storedName(folder, state, name);
                return stored.isEmpty() ? path : folder + u'/' + stored;
            }
        }
    }
    if (QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/');
    QString built = absolute ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty()) continue;
        auto join = [&built](const QString& name) {
            return built.isEmpty() ? name : (built.endsWith(u'/') ? built + name : built + u'/' + name);
        };
        const QString exact = join(part);
        if (part == u"." || part == u".." || QFileInfo::exists(exact)) {
            built = exact;
            continue;
        }
        const QDir dir(built.isEmpty() ? QStringLiteral(".") : built);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString match;
        for (const QString& e : entries) {
            if (e.compare(part, Qt::CaseInsensitive) == 0) {
                match = e;
                break;
            }
        }
        if (match.isEmpty()) {
            // Nothing like it here: the rest stays as given, below the folders found so far
            // (a new file in an existing folder spelt otherwise).
            for (qsizetype k = i; k < parts.size(); ++k)
                if (!parts[k].isEmpty()) built = join(parts[k]);
            break;
        }
        built = join(match);
    }
    if (path.endsWith(u'/') && !built.endsWith(u'/')) built += u'/';
    return built;
}

// ---- Whole files ------------------------------------------------------------------------------

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            i += (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}


FileReadScope::FileReadScope() {
    if (t_reads) return;
    t_reads = new ReadCache;
    m_own = true;
}

FileReadScope::~FileReadScope() {
    if (!m_own) return;
    delete t_reads;
    t_reads = nullptr;
}

void forgetReads() {
    if (t_reads) {
        t_reads->texts.clear();
        t_reads->found.clear();
        t_reads->regular.clear();
    }
}

bool isRegularFile(const QString& path) {
    if (t_reads) {
        if (auto it = t_reads->regular.constFind(path); it != t_reads->regular.constEnd()) return *it;
    }
    const bool regular = QFileInfo(findPath(path)).isFile();
    if (t_reads) t_reads->regular.insert(path, regular);
    return regular;
}

namespace {

// The scope's entry of a file, read when it is not there yet (a failure kept as well).
ReadCache::Entry& readEntry(const QString& path, CodePage cp) {
    const QString key = QString::number(int(cp)) + u'|' + path;
    if (auto it = t_reads->texts.find(key); it != t_reads->texts.end()) return *it;
    ReadCache::Entry e;
    try {
        e.text = decodeFile(readBytes(path), cp);
    } catch (const korvio::RuntimeError& err) {
        e.failed = true;
        e.number = err.number;
        e.description = err.description;
    }
    return *t_reads->texts.insert(key, e);
}

const QStringList& entryLines(ReadCache::Entry& e) {
    if (!e.split) {
        e.lines = splitLines(e.text);
        e.split = true;
    }
    return e.lines;
}

} // namespace

QString readText(const QString& path, CodePage cp) {
    if (!t_reads) return decodeFile(readBytes(path), cp);
    const ReadCache::Entry& e = readEntry(path, cp);
    if (e.failed) raise(e.number, e.description);
    return e.text;
}

QStringList readLines(const QString& path, CodePage cp) {
    if (!t_reads) return splitLines(readText(path, cp));
    ReadCache::Entry& e = readEntry(path, cp);
    if (e.failed) raise(e.number, e.description);
    return entryLines(e);
}

bool tryReadLines(const QString& path, QStringList& lines, CodePage cp) {
    if (t_reads) {
        ReadCache::Entry& e = readEntry(path, cp);
        if (e.failed) return false;
        lines = entryLines(e);
        return true;
    }
    try {
        // A missing file is the usual case of a setting never saved: told without the
        // error that reading it would raise.
        if (path.isEmpty() || !QFileInfo::exists(findPath(path))) return false;
        lines = readLines(path, cp);
        return true;
    } catch (const korvio::RuntimeError&) {
        return false;
    }
}

bool readsAsUtf8(const QByteArray& bytes) {
    QByteArray b = bytes;
    if (b.endsWith('\x1A')) b.chop(1);
    return b.startsWith("\xEF\xBB\xBF") || looksLikeUtf8(b);
}

QByteArray readFileBytes(const QString& path) {
    return readBytes(path);
}

void writeText(const QString& path, const QString& text, CodePage cp, NamedBy namedBy) {
    writeBytes(path, encode(text, cp), namedBy);
}

void writeBytes(const QString& path, const QByteArray& bytes, NamedBy namedBy) {
    forgetReads();
    const QString resolved = userTarget(findPath(path), namedBy);
    requireFolderOf(resolved);
    if (namedBy == NamedBy::User) {
        if (const std::unique_ptr<detail::InPlaceTarget> target = detail::InPlaceTarget::open(resolved)) {
            target->write(bytes);
            target->finish();
            return;
        }
    }
    FileReplacement file(resolved);
    file.write(bytes);
    file.commit();
}

void writeLines(const QString& path, const QStringList& lines, CodePage cp, NamedBy namedBy) {
    writeText(path, withLineEnds(lines), cp, namedBy);
}

void appendLines(const QString& path, const QStringList& lines, CodePage cp) {
    forgetReads();
    appendEncoded(path, lines, cp);
}

// ---- Numbered files ---------------------------------------------------------------------------

FileNum FreeFile() {
    for (FileNum n = 1; n <= 255; ++n)
        if (table().find(n) == table().end()) return n;
    raise(err::TooManyFiles);
}

void Open(const QString& path, OpenMode mode, FileNum n, CodePage cp, NamedBy namedBy) {
    if (n < 1 || n > kMaxFileNum) raise(err::BadFileNameOrNumber);
    if (table().find(n) != table().end()) raise(err::FileAlreadyOpen);
    if (path.isEmpty()) raiseFileError(err::PathFileAccessError, path, ENOENT);
    if (!isReading(mode)) forgetReads();
    const QString resolved = mode == OpenMode::Output ? userTarget(findPath(path), namedBy) : findPath(path);
    const QString identity = detail::identityOf(resolved);
    for (const auto& [other, f] : table())
        if (f.identity == identity && (!isReading(mode) || !isReading(f.mode)))
            raiseFileError(err::FileAlreadyOpen, path, EBUSY);

    OpenFile f;
    f.mode = mode;
    f.path = path;
    f.identity = identity;
    f.cp = cp;
    if (mode == OpenMode::Input) {
        const QByteArray bytes = readBytes(resolved);
        f.bytes = bytes.size();
        f.text = decodeFile(bytes, cp);
    } else if (mode == OpenMode::BinaryRead) {
        const int fd = openForReading(resolved);
        f.file = std::make_unique<QFile>(resolved);
        if (!f.file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            raiseFileError(err::PathFileAccessError, path, EIO);
        }
    } else if (mode == OpenMode::Output) {
        requireFolderOf(resolved);
        // A new file for the name, put there at Close (whatever stands there meanwhile, a link
        // included, is then replaced, never written through).
        struct stat st {};
        const bool existed = ::lstat(QFile::encodeName(resolved).constData(), &st) == 0;
        f.output = std::make_unique<OutputFile>(resolved, existed, namedBy);
    } else {
        requireFolderOf(resolved);
        // Append and Binary go on in a plain file with one name.
        int fd = -1;
        QIODevice::OpenMode qmode = QIODevice::WriteOnly;
        if (mode == OpenMode::Append) {
            fd = openInPlace(resolved, O_RDWR | O_APPEND);
            f.cp = appendCodePage(fd, cp);
            qmode |= QIODevice::Append;
        } else {
            fd = openInPlace(resolved, O_RDWR);
            qmode = QIODevice::ReadWrite;
        }
        f.file = std::make_unique<QFile>(resolved);
        if (!f.file->open(fd, qmode, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            raiseFileError(err::PathFileAccessError, path, EIO);
        }
        // The identity of a new file is known only now that it exists.
        f.identity = detail::identityOf(resolved);
    }
    table().emplace(n, std::move(f));
}

void Close(FileNum n) {
    auto it = table().find(n);
    if (it == table().end()) return;
    std::unique_ptr<QFile> file = std::move(it->second.file);
    std::unique_ptr<OutputFile> output = std::move(it->second.output);
    const QString path = it->second.path;
    table().erase(it);
    if (output) {
        forgetReads();
        output->commit();
    }
    if (file && !file->flush()) raiseWriteFailure(*file, path);
}

void Close() {
    std::vector<FileNum> numbers;
    for (const auto& [n, f] : table())
        numbers.push_back(n);
    std::optional<korvio::RuntimeError> first;
    for (FileNum n : numbers) {
        try {
            Close(n);
        } catch (const korvio::RuntimeError& e) {
            if (!first) first = e;
        }
    }
    if (first) throw *first;
}

void Reset() {
    Close();
}

void Abandon(FileNum n) noexcept {
    auto it = table().find(n);
    if (it == table().end()) return;
    // An Output file's work goes with its object; the others keep what was written to them.
    OpenFile f = std::move(it->second);
    table().erase(it);
}

void Abandon() noexcept {
    while (!table().empty())
        Abandon(table().begin()->first);
}

namespace {

bool sameFile(const QString& a, const QString& b) {
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

korvio::RuntimeError notSavedError(const QString& path, bool existed, const korvio::RuntimeError& error) {
    QString why;
    const bool plain = error.description.isEmpty() || error.description == korvio::errorText(error.number);
    if (const auto* failure = dynamic_cast<const FileError*>(&error)) {
        // What the runtime found wrong with a file or folder on the way: why and what to do,
        // after the file's name; another file or folder (the copy's source, the folder that
        // is missing or cannot be written) is named there.
        why = sameFile(failure->path, path) || sameFile(failure->path, findPath(path)) ? failure->why
                                                                                       : failure->description;
    } else if (!plain && error.description.contains(QDir::toNativeSeparators(path))) {
        // A message that already names the file (a pipe, a port or a file written where it stands,
        // which may be partly written) tells its own story: nothing of an earlier file was kept.
        return error;
    } else if (error.number == err::DiskFull) {
        why = korvio::diskFullMessage();
    } else if (error.number == err::OutOfMemory) {
        why = korvio::outOfMemoryMessage();
    } else if (error.number == err::PermissionDenied && !plain) {
        why = error.description; // the folder named, and what to check
    } else if (error.number == err::PermissionDenied || (error.number == err::PathFileAccessError && plain)) {
        why = QStringLiteral("Levylle kirjoittaminen ei onnistunut (virhe %1).").arg(error.number);
    } else {
        return error;
    }
    const QString file = QDir::toNativeSeparators(path);
    const QString what = existed ? QStringLiteral("Tiedostoa %1 ei tallennettu, ja aiempi tiedosto on ennallaan. ")
                                 : QStringLiteral("Tiedostoa %1 ei tallennettu. ");
    return korvio::RuntimeError(error.number, what.arg(file) + why);
}

void raiseNotSaved(const QString& path, bool existed) {
    try {
        throw;
    } catch (const korvio::RuntimeError& e) {
        const korvio::RuntimeError told = notSavedError(path, existed, e);
        if (told.description == e.description) throw;
        // A full disk names the file by the error too, so that whoever tells it can name its disk.
        if (told.number == err::DiskFull) throw FileError(told.number, path, told.description, korvio::diskFullMessage());
        throw told;
    } catch (const std::bad_alloc&) {
        // Memory that ran out in the work itself, not in the engine's or the runtime's calls.
        throw notSavedError(path, existed, korvio::RuntimeError(err::OutOfMemory, korvio::errorText(err::OutOfMemory)));
    }
}

bool Eof(FileNum n) {
    OpenFile& f = handle(n);
    if (f.mode == OpenMode::BinaryRead || f.mode == OpenMode::Binary) return f.file->atEnd();
    if (f.mode != OpenMode::Input) raise(err::BadFileMode);
    return f.pos >= f.text.size();
}

qint64 Lof(FileNum n) {
    OpenFile& f = handle(n);
    if (f.output) return f.output->size();
    if (f.file) {
        f.file->flush();
        return f.file->size();
    }
    return f.bytes;
}

QString LineInput(FileNum n) {
    OpenFile& f = reader(n);
    if (f.pos >= f.text.size()) raiseFileError(err::InputPastEndOfFile, f.path, 0);
    const qsizetype start = f.pos;
    while (f.pos < f.text.size() && !isLineEnd(f.text[f.pos]))
        ++f.pos;
    const QString line = f.text.mid(start, f.pos - start);
    skipLineEnd(f);
    return line;
}

QString Input(FileNum n) {
    bool quoted = false;
    return readField(reader(n), quoted);
}

QVariant InputValue(FileNum n) {
    bool quoted = false;
    const QString v = readField(reader(n), quoted);
    if (quoted) return v;
    const QString upper = v.toUpper();
    if (upper == u"#TRUE#") return true;
    if (upper == u"#FALSE#") return false;
    if (upper == u"#NULL#") return QVariant();
    if (v.size() > 2 && v.startsWith(u'#') && v.endsWith(u'#')) {
        if (const auto d = parseDate(v.mid(1, v.size() - 2))) return *d;
        return v;
    }
    bool ok = false;
    const double d = v.toDouble(&ok); // C locale: "." is the decimal point
    if (ok) return d;
    return v;
}

QByteArray Get(FileNum n, qint64 count) {
    OpenFile& f = binary(n);
    if (count < 0) raise(err::InvalidProcedureCall);
    const QByteArray bytes = f.file->read(count);
    if (f.file->error() != QFileDevice::NoError) raiseFileError(err::PathFileAccessError, f.path, EIO);
    return bytes;
}

void Put(FileNum n, const QByteArray& bytes) {
    OpenFile& f = binary(n);
    if (f.mode != OpenMode::Binary) raise(err::BadFileMode);
    if (f.file->write(bytes) != bytes.size()) raiseWriteFailure(*f.file, f.path);
}

void Seek(FileNum n, qint64 position) {
    OpenFile& f = binary(n);
    if (position < 1) raise(err::BadRecordNumber);
    f.file->seek(position - 1);
}

qint64 Seek(FileNum n) {
    return binary(n).file->pos() + 1;
}

void Print(FileNum n, const QString& text) {
    OpenFile& f = writer(n);
    // CR LF are the same two bytes in every code page: added to the encoded line instead
    // of to a copy of the text.
    QByteArray bytes = encode(text, f.cp);
    bytes.append("\r\n", 2);
    putBytes(f, bytes);
}

void PrintPart(FileNum n, const QString& text) {
    put(writer(n), text);
}

QString writeField(const QVariant& value) {
    if (!value.isValid()) return QStringLiteral("#NULL#");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case QMetaType::QDate:
        return u'#' + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'#';
    case QMetaType::QTime:
        return u'#' + value.toTime().toString(QStringLiteral("HH:mm:ss")) + u'#';
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.date() == serialBaseDate())
            return u'#' + dt.time().toString(QStringLiteral("HH:mm:ss")) + u'#';
        if (dt.time() == QTime(0, 0)) return u'#' + dt.date().toString(QStringLiteral("yyyy-MM-dd")) + u'#';
        return u'#' + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'#';
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toString();
    case QMetaType::Float:
    case QMetaType::Double:
        return numberText(value.toDouble());
    default: {
        QString s = value.toString();
        s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + s + u'"';
    }
    }
}

void Write(FileNum n, const QVariantList& values) {
    OpenFile& f = writer(n);
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0) line += u',';
        line += writeField(values[i]);
    }
    line += QStringLiteral("\r\n");
    put(f, line);
}

QString accountName(uid_t uid) {
    struct passwd pw {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

} // namespace rt
