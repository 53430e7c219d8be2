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

// A file replaced whole. The new content goes to a temporary file beside the target; only
// when every byte of it has been written, flushed to the disk and the file closed without
// an error does it take the target's name (and the folder is synced, so the new name
// lasts). Any failure removes the temporary file, leaves the target as it was and raises
// 61 for a full disk, 70 for a folder that cannot be written (a read-only disk, no rights)
// and 75 for anything else. A replacement never committed is removed with its object.
class FileReplacement {
  public:
    // target is a resolved path whose folder exists.
    explicit FileReplacement(const QString& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    void commit();

  private:
    [[noreturn]] void fail(int error);
    void discard();
    QString m_folder;
    QByteArray m_target; // native names
    QByteArray m_temp;
    int m_fd = -1;
};

// Raises the error of a failed write by its errno: 61 with the text of a full disk, 70 with
// the text that names the folder, 75 otherwise.
[[noreturn]] void raiseWriteError(int error, const QString& folder);

} // namespace rt::detail
