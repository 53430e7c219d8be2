// What the file statements (TextFileOps.cpp) share with the open-file table in TextFile.cpp: a
// file's identity and whether it is open; and the folder listings behind findPath. Internal to
// the runtime.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace rt::detail {

// The canonical form of a resolved path, so two spellings of one file compare equal.
QString identityOf(const QString& resolvedPath);
// Whether a file with this identity is open through the file numbers.
bool isOpen(const QString& identity);
// Writes out what is buffered for every open file with this identity.
void flushOpen(const QString& identity);
// Raises "file not found" or "path not found", by whether the folder exists.
void raiseMissing(const QString& resolvedPath);

// Raises the error of a failed write by its errno: 61 with the text of a full disk, 70 with
// the text that names the folder, 75 otherwise.
[[noreturn]] void raiseWriteError(int error, const QString& folder);

// Where the chain of links at a name ends, read as it stands and whoever made the links: for
// comparing names only, never for opening (TextFileLinks.cpp).
QString linkChainEnd(const QString& path);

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
