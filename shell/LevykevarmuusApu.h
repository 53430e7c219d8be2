// What the backup in pieces (Levykevarmuus.cpp) and its restore (LevykevarmuusPalautus.cpp)
// share: the medium's files and their format, the reader of the pieces, and the private work
// folders in which both prepare their files before putting them in place. Internal to the
// two; the module's interface is Levykevarmuus.h.
#pragma once
#include "platform/runtime/CodePages.h"
#include "platform/runtime/WorkFolder.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <ctime>
#include <functional>

namespace Aloitus::levykeapu {

inline const QString kTietoja = QStringLiteral("tietoja.txt");
inline const QString kSisalto = QStringLiteral("sisalto.txt");
inline const QByteArray kMagic("KVZ1");
constexpr qint64 kLohko = 1 << 20; // bytes compressed at a time
// No compressed block of kLohko bytes is longer than this (zlib's bound with room to spare):
// a longer length is a damaged length, not a block cut short.
constexpr qint64 kSuurinPakattu = 4 + kLohko + kLohko / 64 + 64;
// Deflate gives at most 1032 bytes for each byte it holds (a match of 258 bytes in two bits):
// a block that declares more than this many times its compressed bytes cannot hold it.
constexpr qint64 kSuurinSuhde = 1032;
// The checksum of each file and piece recorded in sisalto.txt: BLAKE2b-256, as
// `b2sum -l 256` prints it (several times faster than SHA-256 here, so a restore that checks
// every byte twice costs little more than one that does not).
constexpr auto kTarkiste = QCryptographicHash::Blake2b_256;

// The work folders of a backup run on its medium and of a restore in the company folder, and
// the restore's journal. None is of the runtime's work-name pattern (".~<name>.<random>"), so
// a whole-file write's sweep never looks at them; this module sweeps its own.
inline const QByteArray kVarmuusTyo(".varmuus-kesken.");
inline const QByteArray kPalautusTyo(".palautus-kesken.");
inline const QString kPalautusLoki = QStringLiteral(".palautus-kesken");

QString nl();
QString withoutTrailingSlash(QString path);
[[noreturn]] void fail(int number, const QString& text);
// The system's text of an errno value.
QString jarjestelmanSyy(int virhe);

// A failed write to `polku` (a file or a folder on the medium or in the company folder) as
// the classic error numbers that the questions tell apart: 61 for a full disk (or quota, or
// a file past the file system's size limit), 70 for a folder that may not be written (a
// read-only disk, no rights), 71 for a disk that went away, 75 for anything else.
[[noreturn]] void kirjoitusvirhe(int virhe, const QString& polku);
// Writes every byte or raises: a short write is followed by the next one, which tells why
// the rest does not fit (a full disk fills part of a write first).
void kirjoitaKaikki(int fd, const char* data, qint64 n, const QString& polku);
// Everything written to the file on the disk (a file system that cannot sync a file has
// nothing more to do).
void synkronoi(int fd, const QString& polku);

// True when nobody but this account can change what is in the folder (on an SMB share the
// mode bits are made up by the mount and tell nothing).
bool omaKansio(int fd);
// Removes what the work folder `nimi` (open as `fd`) holds (rt::removeContents) and the folder
// itself, when that name in `kansioFd` still holds it. Nothing is followed: a link is removed as
// the name it is.
void tyhjennaJaPoista(int kansioFd, const QByteArray& nimi, int fd);
// Removes what killed runs left in the folder: work folders of the prefix that carry this
// account's mark and whose run is gone (rt::sweepWork). Nothing else goes, whatever its name.
void poistaJaanteet(int kansioFd, const QByteArray& etuliite);

// A work folder of a run in a folder it writes (the backup medium, the company folder): made
// new as `<etuliite><random>`, this account's alone, on the same file system as the files it
// prepares so that they can be renamed into place, marked as the run's work and locked while
// its run lives (rt::WorkFolder). Removed with what is left in it, unless it is handed over to
// a journal (jata), which leaves it unmarked for the journal's reader.
class Tyokansio {
  public:
    // Raises as kirjoitusvirhe when the folder cannot be made.
    Tyokansio(int kansioFd, const QString& kansio, const QByteArray& etuliite);
    ~Tyokansio();
    Tyokansio(const Tyokansio&) = delete;
    Tyokansio& operator=(const Tyokansio&) = delete;

    int fd() const { return m_tyo.fd(); }
    const QByteArray& nimi() const { return m_tyo.name(); }
    QString polku() const;
    QString polku(const QString& tiedosto) const;
    // Leaves the folder and what it holds on the disk (a journal names it now).
    void jata();

  private:
    QString m_kansio;
    rt::WorkFolder m_tyo;
};

// One file of a backup as sisalto.txt lists it.
struct Sisalto {
    QString nimi;
    QStringList palat;
    qint64 koko = -1;          // the bytes that were compressed; -1 when not recorded
    bool kokoKelvoton = false; // a "KOKO" line that is no size
    QByteArray tarkiste;       // the checksum of the bytes that were compressed; empty when not recorded
    QList<QByteArray> palaTarkisteet; // each piece's checksum, empty ones where not recorded
    bool tarkisteKelvoton = false;    // a checksum line that is no checksum, or one missing
};

// sisalto.txt: the run's identifier and its files.
struct Luettelo {
    QString tunniste;
    QList<Sisalto> tiedostot;
};

QString heksana(const QByteArray& tarkiste);
// The lines of sisalto.txt for one file.
QStringList sisaltoRivit(const Sisalto& k);
// Lines of a small text file of the medium or the company folder, each ended by CR LF.
QByteArray rivitTavuina(const QStringList& rivit, rt::CodePage cp);

// The pieces of a backup's file are read in the folder open as `kansioFd` (the medium, or a
// backup run's work folder), whose path as the user knows it is `kansio`: a piece there that
// is another account's link raises (75, naming it), and only a plain file is read.

// Reads only the blocks' headers of the backup's file `s` from its pieces: what the stream
// declares it holds, without decompressing or writing anything. The stream must be whole as
// its format says (see pura); each block declares at least a byte and at most a block that the
// backup writes, no more than its compressed bytes can hold, and the blocks together the size
// the backup recorded (when it did). Returns what is wrong, for the user, as pura does ("" and
// the bytes in `tavut` when the pieces can hold what they declare); an error reading the pieces
// raises.
QString mittaa(const Sisalto& s, int kansioFd, const QString& kansio, qint64& tavut, const QString& tunniste = {});

// Decompresses the pieces of the backup's file `s` into `out` (nothing is written without
// one); with tiiviste, also the checksum of what came out. The stream must end where the
// format says, with the closing length of 0 as the last bytes of the last piece, give the
// size and the checksum the backup recorded (when it did), and each piece must have the
// checksum the backup recorded for it. Returns what is wrong, for the user, naming the file
// and the piece ("" when whole); an error reading the pieces or writing `out` raises. A
// block is never asked for more bytes than the pieces still hold, and gives exactly the bytes
// it declares, never more: it is inflated into a buffer of that size, so memory and what
// `out` gets stay within what the blocks declare (and within `enintaan`, when given, or the
// recorded size). `tunniste` names the backup run in the messages.
QString pura(const Sisalto& s, int kansioFd, const QString& kansio,
             const std::function<void(const QByteArray&)>& out, QByteArray* tiiviste = nullptr,
             const QString& tunniste = {}, qint64 enintaan = -1);

// Reads sisalto.txt: "TUNNISTE = the run's identifier" (backups of older programs have none),
// then per file "TIEDOSTO = name" followed by its "KOKO = bytes" and "TARKISTE = checksum"
// lines and its "PALA = piece" lines, each followed by the piece's "PALATARKISTE = checksum"
// (older backups have no KOKO, TARKISTE or PALATARKISTE). Readers that know a line skip it.
// A list with a TUNNISTE was written with every checksum: a missing one is a damaged list.
// Read in the folder open as `kansioFd` (the medium), as the pieces are.
Luettelo lueSisalto(int kansioFd, const QString& kansio);
// The lines of a small text file of the medium (UTF-8, or ASCII), read as lueSisalto reads.
QStringList lueRivit(int kansioFd, const QString& kansio, const QString& nimi);

// SQLite's side files of a database: its rollback journal, write-ahead log and its index.
bool onSivutiedosto(const QString& nimi);

} // namespace Aloitus::levykeapu
