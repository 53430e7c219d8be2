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

// A plain file name: not empty, no "/" or "\", no "..", not "." — what the restore
// accepts from the medium.
bool fe_KelpaaTiedostonimeksi(const QString& nimi);

// The files of the company folder that the backup takes: every plain file of the folder
// itself (the order database included) except work and lock files (".tmp", ".ldb",
// names beginning "~", SQLite's journals); sorted by name.
QStringList fe_VarmuuskopioitavatTiedostot(const QString& yrityskansio);

// Writes tietoja.txt into the medium folder `kohde`. Phase 1 starts a run (new run
// identifier; when the folder already holds a backup and the mode is not "ainapäälle",
// asks whether to replace it, or to pick another folder, which changes `kohde`); phase 0
// ends it (VIIMEINENLEVYKE = TRUE). False when the user stopped the run.
bool TallennaVarmuuskopionTiedot(QString& kohde, int vaihe, const QString& tila);

enum class KopioinninTulos { Kopioitu, Ohitettu, Keskeytetty };
// Compresses one file into pieces of at most `palakoko` bytes in `kohde`, with the classic
// questions when its pieces are there already or the writing fails. The names of the
// pieces are appended to `palat`; tiiviste, when given, receives the checksum of the bytes
// that were compressed, koko their number, and palaTarkisteet the checksum of each piece.
KopioinninTulos KopioiLevykkeelle(const QString& tiedosto, const QString& kohde, qint64 palakoko,
                                  QStringList& palat, QByteArray* tiiviste = nullptr, qint64* koko = nullptr,
                                  QList<QByteArray>* palaTarkisteet = nullptr);

// One backup run of the named files (plain names) of a company folder into the medium
// folder `kohde` (which the questions of the information file may change): tietoja.txt of
// the first medium, each file compressed into pieces, sisalto.txt (the run's identifier, per
// file its name, size and checksum and its pieces with theirs), and tietoja.txt of the last
// medium. With tarkista every file is
// read back from its pieces and compared with what was compressed before the run counts as
// done. Shows no closing message.
struct Varmuuskopiointi {
    enum Tila { Valmis, Keskeytetty, Epaonnistui } tila = Keskeytetty;
    QStringList ohitetut;   // files the user chose to leave out
    QString epaonnistunut;  // the file that did not read back whole (Epaonnistui)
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

// Restores the backup in the medium folder into the company folder. Refuses, with the
// text for the user and nothing changed, when another process has one of the company's
// databases open, when the medium holds no backup, names a piece that is not a plain
// file name, misses a piece, or names a file where the company folder has a folder; and,
// naming the backup's file and the piece, when a piece is not the one this run wrote (its
// checksum differs: a piece of another backup, or damaged), when a file's pieces are
// damaged (the stream does not end where its format says, or gives another size or
// checksum than the backup recorded) or a restored database does not pass SQLite's
// integrity check. Backups of older programs, without sizes or checksums, are checked
// without them. SQLite's side files in the backup (a database's -journal, -wal, -shm) are
// not restored, and none is left beside a restored file. Every file is decompressed beside
// its target first and renamed over it only when all of them are whole. "" on success.
QString fe_PalautaKansiosta(const QString& media, const QString& yrityskansio);
// The restore of the menu: the classic advice and question, the folder choice, then the
// restore into `yrityskansio` (the company selected in the company list).
void PalautaVarmuuskopio(const QString& yrityskansio);

} // namespace Aloitus
