// Text files as the classic program used them: whole files as lines in Windows-1252 (or
// code page 850) with CR LF; the numbered files of Open, Line Input, Print, Write, Input,
// EOF and Close, with Get, Put and Seek in binary mode; and the file statements Dir, Kill,
// FileCopy, Name, MkDir, RmDir, FileLen, ... Every path is looked up without regard to
// case when the exact one is missing, as the classic file system did. Errors carry the
// classic numbers: 52 bad file number, 53 file not found, 54 bad file mode, 55 file
// already open, 58 file already exists, 62 input past end of file, 63 bad record number,
// 67 too many files, 70 permission denied, 75 path/file access, 76 path not found. An error
// of a file or folder names it, says why and what to do, in Finnish (FileRefusals.h,
// FileError); a routine tells the number it tests from the text it shows.
#pragma once
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/WorkFolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace rt {

// ---- Paths -------------------------------------------------------------------------------
// A path read from a stored file: backslashes become "/".
QString fixPath(const QString& storedPath);
// The path as it is on disk: itself when it exists, else the same path with each missing
// part replaced by the entry of its folder whose name differs only in letter case; the
// path unchanged when no such entry exists.
QString findPath(const QString& path);
// The name a file written whole over `target` takes (findPath), once its folder is known to be
// there: 76 naming the folder when it is not.
QString wholeFileTarget(const QString& target);

// ---- Names the user gave ---------------------------------------------------------------------
// Who named a file that is written whole: the program (its settings, numbers, window places,
// work files, exports to a fixed name), or the user (an export's name picked in its save dialog
// or typed, the labels' port or file). Whatever stands at a name the program gave is replaced
// (Files in shared folders, below). A name the user gave is first taken as a picked name is
// (chosenPath), by every writer alike: the user's own link at it leads to the file it points to,
// and the link stays; another account's link on the way raises ForeignLink, and nothing is
// written. Then, at the name (or where the user's link leads):
// - a pipe or a character device (a printer port, a spooler's pipe) that the user or the system
//   made is written where it stands, opened without waiting: a pipe that nobody reads is told
//   at once (75, pipeNobodyReadsMessage), a device that cannot be opened too (75,
//   deviceNotReadyMessage); another account's pipe or device is never opened (75,
//   othersPipeOrDeviceMessage);
// - a plain file with one name that the user may write, in a folder the user may not write (a
//   drop folder), is written where it stands, and only at the end (Close), once the whole
//   content is there to write;
// - anything else is replaced as a name of the program's is.
// Where a write into what stands at the name fails, what was written stays, and the error says
// so (partlyWrittenMessage: `file` for a plain file).
enum class NamedBy { Program, User };
QString pipeNobodyReadsMessage(const QString& path);
QString othersPipeOrDeviceMessage(const QString& path);
QString deviceNotReadyMessage(const QString& path);
QString partlyWrittenMessage(const QString& path, const QString& why, bool file);

// ---- Whole files ---------------------------------------------------------------------------
// Readers accept CR LF, LF alone and CR alone; a last line without a line end is a line;
// a DOS end-of-file mark (Ctrl+Z) at the very end is dropped. A Windows-1252 reader takes a
// file that carries the UTF-8 mark, or whose bytes are valid UTF-8 with letters beyond
// ASCII, as UTF-8, so files saved by today's text editors read right.
QStringList readLines(const QString& path, CodePage cp = CodePage::Windows1252);
QString readText(const QString& path, CodePage cp = CodePage::Windows1252);
QStringList splitLines(const QString& text);
// readLines that says false, instead of failing, when the file cannot be read.
bool tryReadLines(const QString& path, QStringList& lines, CodePage cp = CodePage::Windows1252);
// Writers end every line with CR LF. writeLines replaces the file whole (the old content
// stays if writing fails; a name the user gave, as NamedBy tells); appendLines creates the file
// when it is missing, and adds to a file that reads as UTF-8 (see above) in UTF-8, so that it
// keeps one encoding.
void writeLines(const QString& path, const QStringList& lines, CodePage cp = CodePage::Windows1252,
                NamedBy namedBy = NamedBy::Program);
void appendLines(const QString& path, const QStringList& lines, CodePage cp = CodePage::Windows1252);
void writeText(const QString& path, const QString& text, CodePage cp = CodePage::Windows1252,
               NamedBy namedBy = NamedBy::Program);
// The file's bytes as they are (53 when missing), and a file replaced whole by bytes (the
// old content stays if writing fails; a name the user gave, as NamedBy tells).
QByteArray readFileBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes, NamedBy namedBy = NamedBy::Program);
// True when a Windows-1252 reader takes these bytes as UTF-8 (the mark, or valid UTF-8
// with letters beyond ASCII; a final Ctrl+Z aside).
bool readsAsUtf8(const QByteArray& bytes);

// ---- Files in shared folders ----------------------------------------------------------------
// The data root, a company folder and a backup folder are shared: whoever can write there can
// leave a link (symbolic or hard), or any file, under a name the program writes, and can rename
// or replace any name there at any moment. So nothing is ever written through a name that is
// already there:
// - A file written whole (writeLines, writeText, writeBytes, FileCopy, Open for Output) is made
//   in a work folder of its own beside the name (".~<name>.<random>", mode 0700, so that no
//   other account can change what is in it) and moved from there over the name by the
//   folders' descriptors: the name then holds the very file written, and whatever stood there,
//   a link included, is replaced and never written into.
// - An addition (appendLines, Open for Append or Binary) goes only into a plain file with one
//   name: a link there, or a file that has a second name, is refused (75).
// The work folder is marked as this write's own and locked while the writer lives
// (WorkFolder.h). What a write killed midway left is removed by a later whole-file write in its
// folder: at once when the mark tells that its run was on this machine and is gone, else once no
// writer holds it and it has been left untouched for staleWorkSeconds. Nothing else there is
// taken, whatever its name. A program looks for such work at its first write in a folder, and
// after that only when the work it saw may have become removable (at once for work a writer
// held) or staleWorkSeconds after it saw none, so that a write does not read a folder of
// thousands of files every time.

// What killed whole-file writes (and any other work made there under ".~", WorkFolder.h) left in
// the folder, removed now by the rule of WorkFolder.h: for a start of the program and the opening
// of a company, so that what a kill left there goes with the next run even when it writes nothing
// there. The folder is reached under the link rule (openShared); nothing when it cannot be opened
// (another account's link on the way included: the reading or writing there tells it). The next
// whole-file write there then looks again only when due.
void sweepWriteWork(const QString& folder);

// A file replaced whole, through a work file beside it. Only when every byte of it has been
// written, synced to the disk and the file moved over the target does the target change (and
// the folder is synced, so the new name lasts). Any failure leaves the target as it was and
// raises 61 for a full disk, 70 for a folder that cannot be written (a read-only disk, no
// rights; in a folder with the sticky bit, a file of another account that only its owner may
// replace, told so) and 75 for anything else. A replacement never committed is removed with its
// object.
class FileReplacement {
  public:
    // `target`'s folder exists. `suffix` ends the work folder's name. The new file takes the
    // group of the plain file it replaces where this account may give it that group (else, and
    // for a new name, the group a new file gets there). With `keepMode` it takes the permission
    // bits of the plain file it replaces too; otherwise (and for a new name) it has 0666 less
    // the umask.
    explicit FileReplacement(const QString& target, const QString& suffix = QString(), bool keepMode = true);
    // The same for the name `name` in the folder held open as `folderFd` (an O_PATH descriptor
    // will do; the object opens that very folder again for itself), wherever the folder is now:
    // the file goes into it even when it, or a folder on its way, has been renamed since it was
    // looked at. `target` is the path by which messages name the file.
    FileReplacement(int folderFd, const QByteArray& name, const QString& target, const QString& suffix = QString(),
                    bool keepMode = true);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const QString& target() const { return m_target; }
    // The work file, in its work folder.
    const QString& workPath() const { return m_work; }
    // The work file's descriptor, open for writing (-1 once committed).
    int handle() const { return m_fd; }

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void setMode(unsigned mode);
    // Everything written so far onto the disk.
    void sync();
    // sync(), the check that the work folder holds this very file, and its move over the target.
    void commit();
    // The same, keeping the file open: the descriptor is the caller's to write on and close.
    int commitOpen();

  private:
    void begin(const QString& suffix, bool keepMode);
    [[noreturn]] void fail(int error);
    void refuseOthersFileInStickyFolder();
    void discard();
    void place();
    QString m_target;
    QString m_work;
    QString m_folder;
    QByteArray m_name;     // the target's name
    QByteArray m_workName; // the work file's in the work folder
    WorkFolder m_workFolder;
    int m_folderFd = -1;
    int m_fd = -1;
    bool m_placed = false;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};

// ---- Links below the data root ------------------------------------------------------------------
// Every account of the group that shares the data root can rename a company folder there and
// leave a link in its place, to a folder of the user that the other may not read. So below the
// data root a link is followed only when it is the user's own or the system's (the
// superuser's): the link of any other account stops the reading, writing or copying with 75
// and foreignLinkMessage, which names it. The data root itself is taken as it is named (its
// own link, if any, is the administrator's or the user's). Every path that the runtime
// reads, writes or adds to is opened this way, a part at a time, so that no part can be
// swapped for a link behind the look.
// The data root, told once it is known (and "" to forget it); below nothing else the rule holds.
void setSharedRoot(const QString& folder);
QString sharedRoot();
QString foreignLinkMessage(const QString& link);
// The refusal: 75 with foreignLinkMessage, and the link's path.
struct ForeignLink : korvio::RuntimeError {
    ForeignLink(const QString& path, const QString& text) : korvio::RuntimeError(75, text), link(path) {}
    QString link;
};
// The text of 75 for a name that holds no plain file (a pipe, a device, a socket) to read or
// add to.
QString notAFileMessage(const QString& path);
// open(2) of `path` with `flags` (O_CLOEXEC added) under the rule above: below the data root,
// or else below `root` when one is given (a backup medium); any other path is opened as it
// is. -1 with errno where open would fail; a link of another account raises.
int openShared(const QString& path, int flags, unsigned mode = 0, const QString& root = QString());
// A plain file opened for reading, never waiting on a pipe: 53 or 76 when missing, 70 without
// the right to read, 75 with notAFileMessage for anything but a plain file (75 with a folder's
// reason for a folder), each naming the file. The descriptor is the caller's to close.
int openForReading(const QString& path, const QString& root = QString());
// open(2) of `name` (a name, or a path relative to the folder) in the folder open as `folderFd`
// (which stays open), whose path as the user knows it is `folder`, for the messages: a link on
// the way, at the name too, leads on only when it is the user's own or the system's, as below
// the data root, and another account's raises ForeignLink with foreignLinkMessage, naming it.
// So the files of a folder that was opened once under a rule (a backup medium picked by the
// user) are reached through that very folder. -1 with errno where open would fail.
int openAt(int folderFd, const QString& folder, const QString& name, int flags, unsigned mode = 0);
// openForReading of `name` in the folder open as `folderFd`, reached as openAt reaches it.
int openForReading(int folderFd, const QString& folder, const QString& name);
// The folder's real path (its links resolved), reached under the rule; "" when it cannot be
// opened.
QString realFolderPath(const QString& folder);
// The folder of the file `path` names, reached under the rule as openShared reaches it and
// held open (an O_PATH descriptor, the caller's to close), and the file's name in it: what a
// caller then opens, makes or removes by that name relative to the descriptor (openat,
// unlinkat) is in this very folder, whatever is renamed or swapped on the way after the walk.
// With `followLink` a link at the name that the rule lets lead on is followed, and the folder
// and name are those of the file at the end of its chain. -1 with errno when the folder cannot
// be reached; a link of another account on the way raises (ForeignLink).
int holdFolderOf(const QString& path, QByteArray* name, bool followLink = false);

// ---- Folders by descriptor ----------------------------------------------------------------------
// A descriptor closed when it goes out of scope, unless released.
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
// The names in the folder open as `fd` (which stays open), "." and ".." left out; empty when
// it cannot be read.
QList<QByteArray> folderEntries(int fd);
// Removes the entry `name` of the folder open as `parentFd`: a folder with everything in it,
// walked by descriptors and never through a link (a link, or any other entry, is removed as
// itself). A folder on another file system than its parent (a mount) is left with what is in
// it. True when the entry is gone.
bool removeTree(int parentFd, const QByteArray& name);
// Removes everything in the folder open as `fd` (which stays, as does an entry named `keep`),
// by the rule of removeTree. True when all else is gone.
bool removeContents(int fd, const QByteArray& keep = {});
// Renames `from` of the folder open as `fromFd` to `to` of the folder open as `toFd`, never over
// anything there; on a file system that cannot refuse that in the rename itself (a FUSE stick,
// some network shares), the name is asked first. 0, or the errno of what failed: EEXIST when
// the name is taken.
int renameNoReplace(int fromFd, const QByteArray& from, int toFd, const QByteArray& to);

// A name the user picked in a file dialog (or typed for one). Whoever could write a folder on
// the way may have left a link there, so the name leads on only through links that the user or
// the system (the superuser) made, wherever they stand: a link of any other account is refused,
// that of the folder's owner too (the owner of a shared transfer folder may point its links at
// the user's private files). In a sticky folder that everyone may write (/tmp) the kernel's rule
// is kept as well: the system's link there leads on only when the system owns the folder.
// Every link of the way is looked at as it is read. Another account's link raises ForeignLink
// (75) with chosenLinkMessage, which names it: nothing has been read or written through it. A
// link at the name itself gives the path of the file the chain leads to (which a writer then
// replaces in its own folder); any other name is given back as it is. From then on every
// opening of that file or of its folder walks the way under the same rule, so that no part of
// it can be swapped for another account's link between this look and the work.
QString chosenPath(const QString& path);
QString chosenLinkMessage(const QString& link);
// open(2) of a name picked in a file or folder dialog (or typed for one) under the same rule,
// walked a part at a time from the root (below the data root, from there): another account's
// link on the way raises ForeignLink with chosenLinkMessage before anything is opened through
// it. The descriptor is the caller's; what the work does in a picked folder it does through it
// (openAt), so that nothing on the way can be swapped for another link after the look. -1 with
// errno where open would fail.
int openChosen(const QString& path, int flags, unsigned mode = 0);

// While one lives on this thread, whole-file reads (readText, readLines) and findPath of a
// path are made once and answered from memory after, a missing file included: for a job
// that asks the same settings and layout files over and over (a printout). Every write,
// removal or rename through this runtime drops what the scope has read, so a job still
// reads what it has written itself. Scopes nest; the outermost one keeps the reads.
class FileReadScope {
  public:
    FileReadScope();
    ~FileReadScope();
    FileReadScope(const FileReadScope&) = delete;
    FileReadScope& operator=(const FileReadScope&) = delete;

  private:
    bool m_own = false;
};
// Drops what the scope of this thread has read (writers call it).
void forgetReads();
// True when the path, found as findPath finds it, is a regular file; within a read scope
// asked of the file system once per path.
bool isRegularFile(const QString& path);

// ---- Numbered files ------------------------------------------------------------------------
using FileNum = int;
// Binary opens for reading and writing and creates a missing file, as the classic
// statement did; BinaryRead ("For Binary Access Read") gives 53 for a missing file.
enum class OpenMode { Input, Output, Append, Binary, BinaryRead };

FileNum FreeFile(); // the lowest free number 1..255
// Input: 53 when the file is missing (76 when its folder is). Output and Append: 76 when
// the folder is missing. A number in use, or a file already open for writing (or being
// opened for writing while open), -> 55.
// Output writes a new file whole (a FileReplacement): until Close the name keeps whatever
// stood there, so that an export that fails midway (a full disk, a read-only folder, an error
// of the routine, a program killed) never leaves the earlier file emptied or half written.
// An export whose name the user gave says so with `namedBy`: a pipe or a printer port there
// takes the lines as they are printed, and a file in a drop folder is written where it stands
// at Close (NamedBy).
// The first failed write raises, and so does every later write and the Close of that file,
// each with the error of the first; nothing of it reaches the name. The errors of such a file
// are told as notSavedError tells them.
void Open(const QString& path, OpenMode mode, FileNum n, CodePage cp = CodePage::Windows1252,
          NamedBy namedBy = NamedBy::Program);
// Closes the file; a file open for Output is then synced and moved over its name, when
// every write of it went through (else it raises as above and the name stays as it was). A
// number that is not open is ignored.
void Close(FileNum n);
void Close(); // every open file; the first failure raises once all are closed
void Reset(); // the same as Close()
// Closes the file on the error path of a routine that failed for any reason: a file open for
// Output is dropped and its name keeps what stood there before Open; a file open for Append
// or Binary keeps what was written to it. Never raises; a number that is not open is ignored.
void Abandon(FileNum n) noexcept;
void Abandon() noexcept; // every open file

// A failed whole-file write of `path` as the user reads it: the same error number, and a
// text that names the file, says it was not saved and, when `existed`, that the earlier file
// is as it was, then why and what to do: what the runtime found wrong with a file or folder
// on the way (a FileError: a full disk, a folder missing or that cannot be written, a source
// that cannot be read, each naming any other file or folder than this one), a bare 61, 70
// or 75 of another layer, or memory that ran out (7). A refusal that tells its own story (another account's link, a folder
// at the name, a company's database, a pipe or a file written where it stands, whose text
// names it) keeps its text, as does any other error.
korvio::RuntimeError notSavedError(const QString& path, bool existed, const korvio::RuntimeError& error);
// Inside a handler of such a failure: raises it again as notSavedError tells it, keeping the
// kind of the error when its text stays (a ForeignLink stays one); a failed allocation
// (std::bad_alloc) is told as 7.
[[noreturn]] void raiseNotSaved(const QString& path, bool existed);

// Input: nothing left to read. Binary: the position is past the last byte (so a loop of
// Get ends without reading an empty record).
bool Eof(FileNum n);
qint64 Lof(FileNum n);
// Line Input #: the next line without its line end; 62 at the end of the file.
QString LineInput(FileNum n);
// Input #: the next field. Fields end at a comma or a line end; a quoted field keeps
// its commas and blanks (a doubled quote inside is one quote); an unquoted field is
// trimmed of blanks. 62 at the end of the file.
QString Input(FileNum n);
// Input # into a Variant: quoted text stays text, #TRUE#/#FALSE# are booleans, #NULL#
// is Null, #yyyy-mm-dd hh:mm:ss# a date, an unquoted number a double, other text text.
QVariant InputValue(FileNum n);
// Print #n, text   (the text and CR LF)
void Print(FileNum n, const QString& text = QString());
// Print #n, text;  (no line end)
void PrintPart(FileNum n, const QString& text);
// Write #n, a, b, ...: comma-separated, texts in quotes (a quote inside doubled), numbers
// with "." as the decimal point, #TRUE#/#FALSE#, #NULL#, dates as #yyyy-mm-dd hh:mm:ss#;
// CR LF after the last value.
void Write(FileNum n, const QVariantList& values);
// Binary files: Get reads up to count bytes from the position (fewer at the end), Put
// writes at the position, Seek sets or tells the 1-based position of the next byte
// (below 1 -> 63).
QByteArray Get(FileNum n, qint64 count);
void Put(FileNum n, const QByteArray& bytes);
void Seek(FileNum n, qint64 position);
qint64 Seek(FileNum n);
// How Write # puts one value.
QString writeField(const QVariant& value);

// ---- Files and folders ----------------------------------------------------------------------
enum : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32
};

// The first name (no folder) in the folder of the pattern that matches its last part
// ("*" and "?", without regard to case; "*.*" is every name); "" when none or when the
// folder is missing. Hidden entries (names beginning with ".") only with vbHidden;
// folders, "." and ".." too with vbDirectory. Dir() gives the next name, "" after the
// last; Dir() without an earlier pattern, or again after "", -> 5.
QString Dir(const QString& pattern, int attributes = vbNormal);
QString Dir();
int GetAttr(const QString& path); // 53 when missing

void Kill(const QString& pattern);                           // wildcards allowed; 53 when nothing matches
void FileCopy(const QString& source, const QString& target); // replaces the target whole
void Name(const QString& oldPath, const QString& newPath);   // Name old As new; 58 when new exists
void MkDir(const QString& path);                             // 75 when it exists
void RmDir(const QString& path);                             // 75 when not empty
void ChDir(const QString& path);
QString CurDir();
qint64 FileLen(const QString& path);
QDateTime FileDateTime(const QString& path);

// The login name of an account, or its number when it has none.
QString accountName(uid_t uid);

} // namespace rt
