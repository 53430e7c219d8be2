// The start-up module's guard against a second running copy of the program for the same
// data root and user on this computer: an advisory lock on a file in the account's own folder
// in its home (os::openAccountLockFile), which the kernel releases when the process ends,
// however it ends.
#pragma once
#include <QString>

namespace Aloitus {

// The name of the lock of a data root: "ajo-" and a digest of the data root's canonical path,
// so that the same folder written another way is the same lock.
QString ajolukonNimi(const QString& dataRoot);

// Takes the lock of the data root for this process and keeps it until the process ends
// (or se_VapautaAjolukko()). False when another process holds it. True without a lock when
// the lock file is not there and cannot be made (a full or read-only disk, no home of the
// account's own), or the disk keeps no locks: then no process holds it either. Other failures
// (a folder on the way to it that is not the account's own, or that others may write) raise
// RuntimeError, naming it and what the user can do about it (os::openAccountLockFile).
bool fe_VaraaAjolukko(const QString& dataRoot);
void se_VapautaAjolukko();
// The file this run holds its lock on, "" when it holds none.
QString ajolukonPolku();

// Start-up's test: takes the lock of the data root (fe_apppath()); when another copy
// holds it, shows "Korvio Windows Tilaustenkäsittely voi olla avoimena vain kerran !"
// and returns true, and the program must end. When the lock cannot be taken for a reason the
// user can mend, says it in a box and returns true as well.
bool fe_ToinenKopioKaynnissa();

} // namespace Aloitus
