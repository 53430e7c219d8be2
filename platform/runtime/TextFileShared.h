// What the file statements (TextFileOps.cpp) share with the open-file table in TextFile.cpp: a
// file's identity and whether it is open; and the folder listings behind findPath. Internal to
// the runtime.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace rt::detail {

// The canonical form of a resolved path, so two spellings of one file compare equal.
QString identityOf(const QString& resolvedPath);
// Whether a file with this identity is open through the file numbers.
bool isOpen(const QString& identity);
// Writes out what is buffered for every open file with this identity.
void flushOpen(const QString& identity);
// Raises "file not found" naming the file, or "path not found" naming its folder, by whether
// the folder exists.
[[noreturn]] void raiseMissing(const QString& resolvedPath);

// Raises the error of a failed write of `file` in `folder` by its errno: 61 naming the file and
// telling the full disk, 70 naming the folder that cannot be written, 75 naming the file with
// the reason.
[[noreturn]] void raiseWriteError(int error, const QString& folder, const QString& file);

// Writes every byte onto `fd`, again after an interrupted or short write: 0 when all went, else
// the errno of the write that failed. `written` counts the bytes that went, failed or not.
int writeAll(int fd, const char* data, qint64 size, qint64* written = nullptr);

// The real path of an open file or folder, where it is now ("" without /proc).
QString realPathOf(int fd);

// Where the chain of links at a name ends, read as it stands and whoever made the links: for
// comparing names only, never for opening (TextFileLinks.cpp).
QString linkChainEnd(const QString& path);

// ---- A name the user gave, written where it stands (TextFileTargets.cpp) ----
// What stands at the name, when it is to be written where it stands (TextFile.h, NamedBy): a pipe
// or a character device of the user's own or the system's, opened without waiting, that takes
// the bytes as they come; or a plain file the user may write in a folder the user may not
// write, that takes the whole content at once. nullptr when the name is to be replaced as any
// other. Raises for a pipe nobody reads, another account's pipe or device, and a device that
// cannot be opened.
class InPlaceTarget {
  public:
    static std::unique_ptr<InPlaceTarget> open(const QString& resolvedPath);
    ~InPlaceTarget();
    InPlaceTarget(const InPlaceTarget&) = delete;
    InPlaceTarget& operator=(const InPlaceTarget&) = delete;

    // A pipe or a device: written as the bytes come. A file: given its whole content at once.
    bool streams() const { return m_streams; }
    // A failure is told with partlyWrittenMessage; what was written stays.
    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // A file is cut where its new content ends and synced; then the target is closed.
    void finish();

  private:
    InPlaceTarget(int fd, const QString& path, bool streams);
    [[noreturn]] void fail(int error);
    int m_fd = -1;
    QString m_path;
    bool m_streams = false;
    qint64 m_written = 0;
};

// ---- Names of folders, without regard to case (TextFileListings.cpp) ----
// A folder as a lookup finds it: its change time (-1 when it is no folder) and identity.
struct FolderState {
    qint64 changedNs = -1;
    dev_t dev = 0;
    ino_t ino = 0;
};
FolderState folderState(const QString& folder);
// The name as stored of `name` in the existing folder when a listing kept of it can tell:
// the name itself when present, one spelt otherwise, or "" when there is none. Nothing when
// the folder changed too lately to tell.
std::optional<QString> knownName(const QString& folder, const FolderState& state, const QString& name);
// The stored name of `name` in the existing folder, compared without regard to case; ""
// when there is none.
QString storedName(const QString& folder, const FolderState& state, const QString& name);
// The names in the folder whose case-folded form begins with `foldedPrefix`, as the folder
// holds them now; none when it is no folder.
QStringList namesBeginning(const QString& folder, const QString& foldedPrefix);

} // namespace rt::detail
