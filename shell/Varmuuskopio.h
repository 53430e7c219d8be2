// Folder backups of a company: the folder-tree copy every backup uses (live databases
// copied with SQLite's online backup), the automatic backup on leaving a company and the
// offer of a further backup at exit.
#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <sys/types.h>

namespace EuroBasYht2 {

// Entries the last copy run could not copy (unreadable ones) or left out (links); the
// caller sets it to 0 before the copy and shows the list when it is at least 1.
extern int gKopioimattaLkm;

// The plain text list of what a run did not copy, in the data root ("loput.txt"): the files
// it could not copy (three lines that say what it is, then "source -> target" per file) and
// the entries it left out as not the company folder's own (links, files with other names
// too, devices, pipes: three lines, then a path per line). Created anew at the first entry
// of a run; a run where everything is copied leaves it untouched.
QString fe_KopioimattomatLista();

// True when the file begins with the SQLite file header.
bool fe_OnkoSQLiteTiedosto(const QString& path);
// Copies one file so that the target is whole or not there at all: a database through
// SQLite's online backup (consistent also while it is open and written), any other file
// byte for byte; first into a side file, then renamed over the target. The copy has the
// source's rights for the owner and the group, none for others. A link, or a file that has
// other names too (a hard link), is not copied. An unreadable source raises 70, other
// failures their classic numbers.
void se_KopioiEhjana(const QString& source, const QString& target);

// What a folder made in the folder `kansioFd` takes there, as the system gives it to any folder
// made in it: the folder's group and the group bit when the folder has the group bit set, else
// the maker's own group; the rights 0777 less the creation mask. Every backup gives the folders
// it makes these, so that a backup in a folder shared through a group stays the group's.
struct KansionPerinta {
    gid_t ryhma = 0;
    mode_t oikeudet = 0; // permission bits, with S_ISGID when the group bit is inherited
};
KansionPerinta fe_KansionPerinta(int kansioFd);

// Copies the tree below `source` into `target` (created with every missing level above it).
// In `filterFolder` itself a file ending in `dbExtension` (case ignored) is copied only
// when its name is `keptName`; the three are "" for no filter. Hidden files and folders,
// SQLite's journal files, the target itself (when it lies inside the source) and whatever
// is not the folder's own (links, and files with other names too) are left out, the
// last listed in fe_KopioimattomatLista().
// The new backup is made in a private work folder beside the target (".~<name>.<random>
// .varmuus"; on a FAT or exFAT stick, which keeps no rights, as the mount shows it), marked as
// this run's work (rt::WorkFolder), and moved out into place only when it is whole: swapped with
// an earlier backup under the name in one step, so that a kill at any moment leaves one of them
// whole there, then the earlier one goes with the work folder. What killed runs of this account
// left beside the name is swept before the earlier backup is looked for (rt::sweepWork: at once
// when their run is gone from this machine), and an earlier backup such a run set aside is put
// back under the name. The
// folders it makes, and so the files in them, take what a folder made where they are made
// inherits (fe_KansionPerinta). When the disk is full (a write cut short counts) while the
// earlier backup still takes its room, the user is asked whether it may go (the default keeps
// it); Yes removes it and the run goes on, No ends it with a message box that says the earlier
// backup is kept (no report: it is the user's choice). A run that cannot finish leaves the
// earlier backup (or no folder) as it was and removes its work: a backup folder that cannot be
// written or a full disk ends the run with one report that says what failed and that the
// earlier backup is kept (or that the user let it go, or, with none, only that no backup was
// made); a file
// the backup exists to keep that it could not copy (the database left out, a file that could
// not be read or copied) is kept for se_KerroPuuttuvat() and the new backup is not put in
// place. Only a plain file with a second name that is not a database is left out of a backup
// that is put in place all the same. A file that cannot be read is also listed in
// fe_KopioimattomatLista() (names ending in ".ldb" or ".tmp" skipped quietly). The walk never
// writes through a link: on the way to the target a link of another account is refused (one
// in the home folder or the folders that hold it is not checked), inside the backup every link
// is refused; a folder on the way that another account made in a folder everyone may write
// with the sticky bit is refused naming it and its owner (root's, and a folder of the data
// root's group that the automatic backup makes there, are used). A target that is the source,
// the data root or the open company, or holds one of them, and a target among the company
// folders of the data root, are refused. `pohja`: the
// folder the user named for backups; when the backup lies in the data root, that folder (or the
// data root's folder on the way, when `pohja` is the data root or holds it) gets the mark of a
// backup folder (fe_OnVarmuuskansio).
void se_LuoHaketKopTstot(const QString& source, const QString& target, const QString& filterFolder = {},
                         const QString& keptName = {}, const QString& dbExtension = {},
                         const QString& pohja = {});

// Whether the folder is one that folder backups are made in, in the data root: it holds the mark
// a backup leaves there (a plain file ".korvio-varmuuskopiot") and no order database named after
// it, so that a company is never taken for one. The company list and the backup of every
// company leave such a folder out.
bool fe_OnVarmuuskansio(const QString& kansio);
// The last message of a folder backup that could not copy a file it exists to keep: which
// (the databases first), why, what became of the new backup and the earlier one, and what
// to do. False, and nothing shown, when the last run copied them all.
bool se_KerroPuuttuvat();

// The settings of the automatic backup in varmauto.oma of the data root.
struct AutoVarmuus {
    bool paalla = true;  // chkTeeAutomaattinenVarmuuskopio
    QString kansio;      // txtHakemistoon, or the default folder
};
AutoVarmuus fe_LueAutoVarmuus();
// The default backup folder: "korviovarmuus" at the top of the file system that holds the
// data root where this account may make and write it there (the administrator's folder for the
// group, or a top folder open to everyone), otherwise "korviovarmuus" in the home folder (also
// when that file system is the system's root).
QString fe_OletusAutoVarmuusKansio();

// Where the automatic backup of `companyFolder` goes under `backupFolder` on `day`: the
// month folder backupFolder/YYYYMM/R/F while it does not exist, else the day folder
// backupFolder/DD/R/F; R is the last folder name of the data root (the product code when
// the data root is shorter than 4 characters), F the company folder's name.
QString fe_AutoVarmuusKohde(const QString& backupFolder, const QString& dataRoot, const QString& companyFolder,
                            const QDate& day);

// The automatic backup of the open company (gFirmanPolku) when it is switched on. On a full
// disk it offers, after the earlier backup of its own folder, the company's other automatic
// backups in the same backup folder (the month's, an earlier day's), the oldest first. The folders
// it makes take what the folder they are made in gives (fe_KansionPerinta), except that on a
// data root shared through a group (the group bit set on it, or a group other than the user's
// own) a folder it makes in a folder everyone may write, with the sticky bit (1777), takes the
// data root's group, its rights for the group and the group bit. On such a data root a folder
// it may not make or write is told as a matter of rights with the administrator's commands.
// False when it was to be made and failed (and said why).
bool VarmuuskopiointiAutomaattisesti();

} // namespace EuroBasYht2

namespace Aloitus {

// The windows of the backup, installed by the window layer; empty ones are skipped.
struct VarmuusIkkunat {
    // frmVarmuusAutoOdota: shown (true) before the automatic backup, unloaded after it.
    std::function<void(bool show)> odotus;
    // frmVarmuusYhteinen shown modally for the database (the classic gdbKysely).
    std::function<void(const QString& database)> varmuusikkuna;
};
VarmuusIkkunat& varmuusIkkunat();

// The exit offer: the automatic backup, then (unless varmuus.oma says "ei") the question
// whether to make a further backup in the backup window.
void TarjoaVarmuus();

} // namespace Aloitus
