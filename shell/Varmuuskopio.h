// Folder backups of a company: the folder-tree copy every backup uses (live databases
// copied with SQLite's online backup), the automatic backup on leaving a company and the
// offer of a further backup at exit.
#pragma once
#include <QDate>
#include <QString>

#include <functional>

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

// Copies the tree below `source` into `target` (created with every missing level).
// In `filterFolder` itself a file ending in `dbExtension` (case ignored) is copied only
// when its name is `keptName`; the three are "" for no filter. Hidden files and folders,
// SQLite's journal files, the target itself (when it lies inside the source) and whatever
// is not the folder's own (links, and files with other names too) are left out, the
// last listed in fe_KopioimattomatLista(). The walk
// never writes through a link: on the way to the target a link of another account is
// refused (one in the home folder or the folders that hold it is not checked), inside the
// target every link is refused; a refusal, or a target folder that cannot be written, ends
// the run with one report. A file that cannot be read is listed in fe_KopioimattomatLista()
// (names ending in ".ldb" or ".tmp" skipped quietly); other failures of a file are reported
// and the walk goes on; a failure of the walk of a folder ends that folder. A file that the
// run leaves out or cannot copy (the filter's choice aside) leaves no copy of an earlier run
// under its name in the target either, and SQLite's journals none of theirs; the files the
// backup exists to keep (plain files, and anything at a database's name) that it could not
// copy are kept for se_KerroPuuttuvat().
void se_LuoHaketKopTstot(const QString& source, const QString& target, const QString& filterFolder = {},
                         const QString& keptName = {}, const QString& dbExtension = {});
// The last message of a folder backup that could not copy a file it exists to keep: which
// (the databases first), why, that no older copy of them is in the backup folder, and what
// to do. False, and nothing shown, when the last run copied them all.
bool se_KerroPuuttuvat();

// The settings of the automatic backup in varmauto.oma of the data root.
struct AutoVarmuus {
    bool paalla = true;  // chkTeeAutomaattinenVarmuuskopio
    QString kansio;      // txtHakemistoon, or the default folder
};
AutoVarmuus fe_LueAutoVarmuus();
// The default backup folder: "korviovarmuus" at the top of the file system that holds the
// data root, or in the home folder when that file system is the system's root.
QString fe_OletusAutoVarmuusKansio();

// Where the automatic backup of `companyFolder` goes under `backupFolder` on `day`: the
// month folder backupFolder/YYYYMM/R/F while it does not exist, else the day folder
// backupFolder/DD/R/F; R is the last folder name of the data root (the product code when
// the data root is shorter than 4 characters), F the company folder's name.
QString fe_AutoVarmuusKohde(const QString& backupFolder, const QString& dataRoot, const QString& companyFolder,
                            const QDate& day);

// The automatic backup of the open company (gFirmanPolku) when it is switched on.
void VarmuuskopiointiAutomaattisesti();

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
