// The "diskette" backup of a company and its restore. The medium is any folder the user
// picks (a USB stick): each file of the company folder is compressed in-process and split
// into pieces of a chosen size; tietoja.txt says whose backup it is and sisalto.txt which
// pieces make up which file, with the run's identifier, each file's size and the checksum
// (BLAKE2b-256) of each file and of each piece. The restore decompresses through the file
// API and accepts only plain file names from the medium.
#pragma once
#include <QString>
#include <QStringList>

namespace Aloitus {

// The identifier of the backup run: date and time at its start.
extern QString gVarmuusTunniste;

// The pieces' size when the user gives none (the classic diskette's capacity).
constexpr qint64 kOletusPalakoko = 1440000;

// A plain file name: not empty, no "/" or "\", no "..", not ".", no control character (an
// escape sequence, a line break) — what the restore accepts from the medium.
bool fe_KelpaaTiedostonimeksi(const QString& nimi);

// The files of the company folder that the backup takes: every plain file of the folder
// itself (the order database included) except work and lock files (".tmp", ".ldb",
// names beginning "~", SQLite's journals) and names the restore refuses; sorted by name.
QStringList fe_VarmuuskopioitavatTiedostot(const QString& yrityskansio);

// One backup run of the named files (plain names) of a company folder into the medium
// folder `kohde` (which the questions may change). The run writes into a hidden work folder
// of its own on the medium (".varmuus-kesken.<random>"): an older backup there stays as it
// was, byte for byte, until the new one is whole. Then the new pieces are moved beside the
// old ones under numbers the old ones do not use, and the new sisalto.txt (the run's identifier,
// per file its name, size and checksum and its pieces with theirs) is renamed over the old
// one: the moment the medium's backup changes. tietoja.txt follows, and the older backup's
// pieces are removed last. A run that stops (Cancel, a full medium the user gives up, a
// medium that cannot be written, a killed program) leaves the older backup as it was; when
// the medium fills while it still holds an older backup, the user is asked before anything
// of it is removed. A backup that goes on onto another medium ("LEVYKE TÄYNNÄ", Yes) first
// puts the files finished on the full one in place there, as that medium's own backup
// (LEVYKE = n, its own list, every file whole on one medium); a medium that still holds an
// older backup the user kept gets nothing, and its files are copied again onto the next one.
// With tarkista every file of a medium is read back from its pieces and compared with what
// was compressed before that medium's backup is put in place. Each medium folder is a name the
// user picked: it is reached under the rule of such a name (links only of the user's own or the
// system's, each looked at as it is walked; a missing folder is made) and then worked in through
// the folder that walk opened; another account's link stops the run with one message naming it,
// and nothing is written through it. Shows no closing message on success.
struct Varmuuskopiointi {
    enum Tila { Valmis, Keskeytetty, Epaonnistui } tila = Keskeytetty;
    QStringList ohitetut;   // files the user chose to leave out
    QString epaonnistunut;  // the file that did not read back whole (Epaonnistui)
    QStringList levykkeet;  // the media folders whose backup was put in place, in order
    int tiedostoja = 0;     // files backed up
    bool vanhaEnnallaan = false; // the last medium holds a list: an older backup's when the run put none there
};
Varmuuskopiointi fe_VarmuuskopioiTiedostot(QString& kohde, const QString& yrityskansio, const QStringList& tiedostot,
                                           qint64 palakoko, const QString& tila, bool tarkista);

// The backup of the open company (gFirmanPolku) into the medium folder with pieces of
// `palakoko` bytes (at least 1024); mode "ainapäälle" replaces an old backup there without asking,
// "varoitaVanhasta" asks first. Ends with a message saying what was saved and what was
// left out. False when the user stopped it.
bool fe_TeeLevykevarmuus(QString kohde, qint64 palakoko, const QString& tila);
// The same, asking the user for the folder and the piece size (megabytes of 1,000,000
// bytes; a value that is no positive number gives kOletusPalakoko) first.
bool TeeVarmuuskopioUusi(const QString& tila);

// Restores the backup in the medium folder into the company folder. The medium folder is a
// name the user picked: it is reached under the rule of such a name and everything of the backup
// is read through the folder that walk opened; another account's link on the way is refused with
// the text naming it (rt::chosenLinkMessage), nothing read. Refuses, with the
// text for the user and nothing changed, when another process has one of the company's
// databases open, when the medium holds no backup, names a piece that is not a plain
// file name, names a file or a piece twice, misses a piece, or names a file where the company
// folder has a folder; when the blocks of a file's pieces, by what their headers declare, do
// not give the size the backup recorded, or all of them need more room than the company's disk
// has free (both read before anything is written); and,
// naming the backup's file and the piece, when a piece is not the one this run wrote (its
// checksum differs: a piece of another backup, or damaged), when a file's pieces are
// damaged (the stream does not end where its format says, a block gives other than the bytes
// it declares, or the file another size or checksum than the backup recorded; a block is never
// inflated past what it declares) or a restored database does not pass SQLite's
// integrity check. Backups of older programs, without sizes or checksums, are checked
// without them. SQLite's side files in the backup (a database's -journal, -wal, -shm) are
// not restored, and none is left beside a restored file. Every file is decompressed into a
// private work folder in the company folder (".palautus-kesken.<random>") first; only when
// all of them are whole is the restore's journal (".palautus-kesken", naming that folder and
// the files) put in place, and then the files are renamed over their targets. A full disk or
// a folder that cannot be written before that leaves every company file as it was, with a
// message saying so; a restore killed after it is finished from the work folder by
// fe_ViimeistelePalautus. "" on success.
QString fe_PalautaKansiosta(const QString& media, const QString& yrityskansio);
// Finishes a restore into the company folder that was stopped (a killed program) after its
// journal was put in place: every restored file still in the work folder is renamed over its
// target, so the company holds the restored set whole, then the journal and the work folder
// go. Run before the company is opened and before another restore. "" when there was nothing
// to finish or it was finished; else the text for the user (the company must not be opened).
QString fe_ViimeistelePalautus(const QString& yrityskansio);
// The restore of the menu: the classic advice and question, the folder choice, then the
// restore into `yrityskansio` (the company selected in the company list).
void PalautaVarmuuskopio(const QString& yrityskansio);

} // namespace Aloitus
