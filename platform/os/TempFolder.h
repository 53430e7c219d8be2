// The private per-user folder for work files and the exclusive creation of lock files.
// Work files never go loose into a shared /tmp, where another user could plant them.
#pragma once
#include <QByteArray>
#include <QString>

namespace os {

// $TMPDIR/korvio-<user> (TMPDIR defaulting to /tmp), created with mode 0700 when
// missing. Refuses (RuntimeError 70) a folder that is a symbolic link, is owned by
// another user or lets anyone but its owner in; always a path without trailing "/".
QString privateTempFolder();

// The folder of this running program inside privateTempFolder() ("p<process id>", mode
// 0700): the working databases of one program are never another's, not even of a second
// program of the same user. Folders left by programs that have ended (a kill, a crash)
// are removed when a program makes its own.
QString instanceTempFolder();

// privateTempFolder() + "/" + name: where a fixed work-file name ("~inikirj.tmp") lives.
QString privateTempFile(const QString& name);

// Makes sure that path is a folder of ours that only we can use: creates it with
// mode 0700 when it is missing and refuses it otherwise as privateTempFolder() does.
void ensurePrivateFolder(const QString& path);

// Creates the file only when it does not exist yet (O_CREAT|O_EXCL, no symlink is
// followed), writes content and closes it. False when the file already exists, so
// two workstations can race for the same lock file and exactly one wins. Other
// failures throw RuntimeError (76 path not found, 70 permission denied, 75 otherwise).
bool createExclusiveFile(const QString& path, const QByteArray& content = {});

} // namespace os
