// Files the program refuses to write, and files it cannot use, told to the user in Finnish and
// by name instead of as a bare number or an English access error.
// - No output (an export, a CSV or text file, a PDF, a backup copy) replaces or writes into a
//   protected file. Which files those are is known above the platform: the shell installs the
//   test at start-up (the company databases and their journals). Without a test nothing is
//   protected. The runtime's whole-file writers, additions and numbered files for writing ask
//   it; FileCopy does not, as the rebuild of a database in place puts the rebuilt copy over
//   the database through it.
// - A folder standing at the name of a file, and a file or folder that is there but that this
//   account may not use, are told as what they are.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QString>

#include <functional>

namespace rt {

// Given the real path of a file that an output is about to write (its folders' links
// resolved), the Finnish refusal that names the file and says what to do, or "" when the file
// may be written.
using ProtectedFileTest = std::function<QString(const QString& realPath)>;
void setProtectedFileTest(ProtectedFileTest test);

// The refusal for writing `path`, "" when there is none. The path is taken as every writer may
// reach it: relative to the working folder, through the links of its folders, through a link
// at its own name, and spelt with another letter case where that is what the file system holds.
QString protectedFileRefusal(const QString& path);
// Raises 75 with the refusal when there is one.
void refuseProtectedFile(const QString& path);

// Before a file is written whole or added to, with the name as findPath found it: a protected
// file is refused, and so is a folder at its name (both 75, in Finnish, naming the file).
void checkWriteTarget(const QString& path);
// The same for the name `name` in the folder held open as `folderFd`, wherever that folder is
// now: the file it would replace is asked of the protected-file test by the folder's real path,
// and a folder at the name is told naming it as `path` (the name the writer was given).
void checkWriteTarget(int folderFd, const QByteArray& name, const QString& path);

// A file or folder that the runtime could not use, told as the user reads it: the classic number
// that routines test, and a text that names the file or folder as the caller gave it, says why
// and what to do. `why` is that reason and advice alone, for a message that names the file
// itself (a failed save, TextFile.h notSavedError).
struct FileError : korvio::RuntimeError {
    FileError(int number, const QString& path, const QString& text, const QString& why)
        : korvio::RuntimeError(number, text), path(path), why(why) {}
    QString path;
    QString why;
};
// The failure of `path` by the classic number and the errno value that tells why: 53 says the
// file is not found, 76 that the folder `path` is not (so a caller names the folder there), 61
// that the disk is full (diskFullMessage, whole), 62 that the file ended too soon; any other
// number says that the file or folder could not be used, with the reason (systemErrorText) and
// the advice (fileErrorAdvice); an errno of 0 (a call that set none) is told as EIO. An empty
// path says that the name is missing.
FileError fileError(int number, const QString& path, int errnoValue);
[[noreturn]] void raiseFileError(int number, const QString& path, int errnoValue);

// A folder that is not there (76), named, with what to do; when a file stands at its name or
// at the name of a folder above it, that file is named as standing where a folder is needed.
QString missingFolderMessage(const QString& folder);
// "A folder stands at the name of the file", naming it.
QString folderAtFileNameMessage(const QString& path);
// The file is there but this account may not read it (`folder` empty), or may not pass through
// `folder` on the way to it: a rights problem, named, with what to do.
QString noAccessMessage(const QString& path, const QString& folder = QString());

// The top folder of the disk (the file system) that holds `path`, or the nearest folder above
// it that exists: what a message names as the disk that is full. "/" for the system disk.
QString diskOf(const QString& path);
// A file that could not be saved because its disk is full, named with that disk: "Tiedostoa … ei
// voitu tallentaa, koska sen levy (…) on täynnä."
QString fullDiskOfFileMessage(const QString& path);

} // namespace rt
