// What the file statements (TextFileOps.cpp) share with the open-file table in TextFile.cpp: a
// file's identity and whether it is open. Internal to the runtime.
#pragma once
#include <QByteArray>
#include <QString>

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

} // namespace rt::detail
