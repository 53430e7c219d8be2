// The private per-user folder for work files, the account's own lock files in its home, and the
// exclusive creation of lock files.
// Work files never go loose into a shared /tmp, where another user could plant them.
#pragma once
#include <QByteArray>
#include <QString>

namespace os {

// $TMPDIR/korvio-<user> (TMPDIR defaulting to /tmp), created with mode 0700 when
// missing; always a path without trailing "/". When something else stands at that name (in a
// folder that everyone may write, another account may make it first; a link, a file, a folder
// that lets anyone but its owner in), nothing of it is used and nothing is told: a folder of
// this program's own serves instead, "korvio-<user>.<random>" beside it, made new under a
// random name that no other account can have made, private, and marked as this run's work
// (rt::WorkFolder); removeOwnTempFolder removes it at the program's end, and the sweep of a
// later program what a killed one left. A disk with no room for the folder raises 61, naming
// the folder it was to be made in.
QString privateTempFolder();
// Removes the program's own folder of privateTempFolder(), with all it holds, when it made one.
void removeOwnTempFolder();

// The folder of this running program inside privateTempFolder() ("p<process id>", mode
// 0700): the working databases of one program are never another's, not even of a second
// program of the same user. Folders left by programs that have ended (a kill, a crash)
// are removed when a program makes its own.
QString instanceTempFolder();

// privateTempFolder() + "/" + name: where a fixed work-file name ("~inikirj.tmp") lives.
QString privateTempFile(const QString& name);

// The name instanceTempFolder() is to give, looked at only and nothing made: for a start on a
// disk that has no room to make the folder yet (instanceTempFolder raised 61). Nothing may be
// written there before instanceTempFolder() has made it.
QString plannedInstanceTempFolder();

// What the user reads when a work file of the program's temporary folder `folder` found no room
// there: that folder's disk is full (not the company's), named with the disk.
QString tempFolderFullMessage(const QString& folder);
// The program's temporary folder (privateTempFolder(), looked at only, nothing made) when `path`
// lies in it: a work file the user never sees, told as that folder. Empty otherwise.
QString tempFolderHolding(const QString& path);

// Opens this account's lock file `name` on this computer, made when missing, for an advisory lock
// (flock): "<name>-<computer>.lock" in "~/.local/state/korvio", the account's private folder
// (mode 0700) in its home ($HOME when that folder is the account's own, else the home the password
// database gives it), where every program of the account on this computer finds it whatever its
// session's temporary or runtime folder. Nothing another account makes, renames or removes has a
// part in it: every folder on the way from the home is looked at as it is reached and held open
// from there to the lock's opening, so that a rename meanwhile changes nothing. ~/.local and
// ~/.local/state must be the account's own and writable by nobody else (its own login group aside,
// where that group has no other member); the account's own link there leads on to a folder so
// checked, another account's link refuses (75, rt::openAt). The program's folder must be the
// account's private folder, no link. Missing folders are made private (0700). A folder that fails
// refuses (70) with a text that tells the user what to mend: for the user's own folder the command
// that makes it right, for another account's folder that it is not theirs and that the
// administrator is to be asked. The path goes to *path; the descriptor (read-only, close-on-exec)
// is the caller's. -1 with errno when the file is not there and cannot be made (no room, a
// read-only disk, no right to write, no home of the account's own): then no program of the
// account can hold it either. Other failures raise.
int openAccountLockFile(const QString& name, QString* path);

// Makes sure that path is a folder of ours that only we can use: creates it with
// mode 0700 when it is missing and refuses it otherwise as privateTempFolder() does.
void ensurePrivateFolder(const QString& path);

// Creates the file only when it does not exist yet (O_CREAT|O_EXCL, no symlink is
// followed), writes content and closes it. False when the file already exists, so
// two workstations can race for the same lock file and exactly one wins. Other
// failures throw RuntimeError (76 path not found, 70 permission denied, 75 otherwise).
bool createExclusiveFile(const QString& path, const QByteArray& content = {});

} // namespace os
