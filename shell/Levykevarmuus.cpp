// The "diskette" backup into a folder in compressed pieces, and its restore.
#include "shell/Levykevarmuus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/TuoreTiedosto.h"
#include "shell/Varmuuskopio.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <vector>

namespace Aloitus {

QString gVarmuusTunniste;

namespace {

const bool g_levykevarmuusNollaus = (Globaalit::addSharedStateReset([] { gVarmuusTunniste.clear(); }), true);

// Whether the files of the medium may be replaced without asking: the mode "ainapäälle", or
// Yes to replacing an older backup; for the whole run.
bool g_korvaa = false;

const QString kTietoja = QStringLiteral("tietoja.txt");
const QString kSisalto = QStringLiteral("sisalto.txt");
const QByteArray kMagic("KVZ1");
constexpr qint64 kLohko = 1 << 20;  // bytes compressed at a time
// No compressed block of kLohko bytes is longer than this (zlib's bound with room to spare):
// a longer length is a damaged length, not a block cut short.
constexpr qint64 kSuurinPakattu = 4 + kLohko + kLohko / 64 + 64;
// The checksum of each file and piece recorded in sisalto.txt: BLAKE2b-256, as
// `b2sum -l 256` prints it (several times faster than SHA-256 here, so a restore that checks
// every byte twice costs little more than one that does not).
constexpr auto kTarkiste = QCryptographicHash::Blake2b_256;
// A file larger than this did not fit on a diskette at all: the full-disk question says so.
constexpr qint64 kLevykkeenKoko = 1455616;

// The work folders of a backup run on its medium and of a restore in the company folder, and
// the restore's journal. None is of the runtime's work-name pattern (".~<name>.<random>"), so
// its sweep of left-over work never takes them; this module removes its own.
const QByteArray kVarmuusTyo(".varmuus-kesken.");
const QByteArray kPalautusTyo(".palautus-kesken.");
const QString kPalautusLoki = QStringLiteral(".palautus-kesken");
// A work folder that no live run holds (its lock is free) and that has been left alone this
// long is left over from a run that was killed.
constexpr time_t kJaanneAika = 10 * 60;

QString nl()
{
    return QStringLiteral("\n");
}

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

[[noreturn]] void fail(int number, const QString& text)
{
    korvio::raise(number, text);
}

QString jarjestelmanSyy(int virhe)
{
    return QString::fromLocal8Bit(std::strerror(virhe));
}

// A failed write to `polku` (a file or a folder on the medium or in the company folder) as
// the classic error numbers that the questions tell apart: 61 for a full disk (or quota, or
// a file past the file system's size limit), 70 for a folder that may not be written (a
// read-only disk, no rights), 71 for a disk that went away, 75 for anything else.
[[noreturn]] void kirjoitusvirhe(int virhe, const QString& polku)
{
    switch (virhe) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        fail(korvio::err::DiskFull, korvio::diskFullMessage());
    case EROFS:
    case EACCES:
    case EPERM:
        fail(korvio::err::PermissionDenied, korvio::noWriteAccessMessage(QDir::toNativeSeparators(polku)));
    case EIO:
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        fail(korvio::err::DiskNotReady, jarjestelmanSyy(virhe) + QLatin1Char(' ') + polku);
    default:
        fail(korvio::err::PathFileAccessError, jarjestelmanSyy(virhe) + QLatin1Char(' ') + polku);
    }
}

// Writes every byte or raises: a short write is followed by the next one, which tells why
// the rest does not fit (a full disk fills part of a write first).
void kirjoitaKaikki(int fd, const char* data, qint64 n, const QString& polku)
{
    while (n > 0) {
        const ssize_t k = ::write(fd, data, size_t(n));
        if (k < 0) {
            if (errno == EINTR) continue;
            kirjoitusvirhe(errno, polku);
        }
        if (k == 0) kirjoitusvirhe(ENOSPC, polku);
        data += k;
        n -= k;
    }
}

// Everything written to the file on the disk (a file system that cannot sync a file has
// nothing more to do).
void synkronoi(int fd, const QString& polku)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) kirjoitusvirhe(errno, polku);
}

QList<QByteArray> kansionNimet(int kansioFd)
{
    QList<QByteArray> nimet;
    const int fd = ::openat(kansioFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return nimet;
    }
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) nimet << QByteArray(e->d_name);
    }
    ::closedir(dir);
    return nimet;
}

// True when nobody but this account can change what is in the folder (on an SMB share the
// mode bits are made up by the mount and tell nothing).
bool omaKansio(int fd)
{
    struct statfs fs {};
    if (::fstatfs(fd, &fs) == 0) {
        const auto tyyppi = static_cast<unsigned long>(fs.f_type);
        if (tyyppi == 0xFF534D42ul || tyyppi == 0xFE534D42ul || tyyppi == 0x517Bul) return true;
    }
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 022) == 0 && st.st_uid == ::geteuid();
}

// Removes the plain entries of the work folder `nimi` (open as `fd`) and the folder itself,
// when that name in `kansioFd` still holds it. Nothing is followed: a link is removed as the
// name it is.
void tyhjennaJaPoista(int kansioFd, const QByteArray& nimi, int fd)
{
    for (const QByteArray& e : kansionNimet(fd))
        ::unlinkat(fd, e.constData(), 0);
    struct stat oma {}, nimetty {};
    if (::fstat(fd, &oma) == 0 && ::fstatat(kansioFd, nimi.constData(), &nimetty, AT_SYMLINK_NOFOLLOW) == 0
        && oma.st_dev == nimetty.st_dev && oma.st_ino == nimetty.st_ino)
        ::unlinkat(kansioFd, nimi.constData(), AT_REMOVEDIR);
}

// Removes what killed runs left in the folder: this account's work folders of the prefix
// that no live run holds and that have been left alone for a while.
void poistaJaanteet(int kansioFd, const QByteArray& etuliite)
{
    const time_t nyt = ::time(nullptr);
    for (const QByteArray& nimi : kansionNimet(kansioFd)) {
        if (!nimi.startsWith(etuliite)) continue;
        struct stat st {};
        if (::fstatat(kansioFd, nimi.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != ::geteuid() || nyt - st.st_mtime < kJaanneAika)
            continue;
        const int fd = ::openat(kansioFd, nimi.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) tyhjennaJaPoista(kansioFd, nimi, fd);
        ::close(fd);
    }
}

// A work folder of a run in a folder it writes (the backup medium, the company folder): made
// new as `<etuliite><random>`, this account's alone, on the same file system as the files it
// prepares so that they can be renamed into place, and locked while its run lives. Removed
// with what is left in it, unless it is handed over to a journal.
class Tyokansio {
  public:
    Tyokansio(int kansioFd, const QString& kansio, const QByteArray& etuliite) : m_kansio(kansio)
    {
        m_kansioFd = ::fcntl(kansioFd, F_DUPFD_CLOEXEC, 0);
        if (m_kansioFd < 0) kirjoitusvirhe(errno, kansio);
        for (int yritys = 0; m_fd < 0; ++yritys) {
            if (yritys >= 100) kirjoitusvirhe(EEXIST, kansio);
            m_nimi = etuliite + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
            if (::mkdirat(m_kansioFd, m_nimi.constData(), 0700) != 0) {
                if (errno == EEXIST) continue;
                const int virhe = errno;
                ::close(m_kansioFd);
                m_kansioFd = -1;
                kirjoitusvirhe(virhe, kansio);
            }
            const int fd = ::openat(m_kansioFd, m_nimi.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0 && omaKansio(fd) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                m_fd = fd;
            else if (fd >= 0)
                ::close(fd);
        }
    }
    ~Tyokansio()
    {
        if (m_fd >= 0) tyhjennaJaPoista(m_kansioFd, m_nimi, m_fd);
        jata();
    }
    Tyokansio(const Tyokansio&) = delete;
    Tyokansio& operator=(const Tyokansio&) = delete;

    int fd() const { return m_fd; }
    const QByteArray& nimi() const { return m_nimi; }
    QString polku() const { return m_kansio + QLatin1Char('/') + QFile::decodeName(m_nimi); }
    QString polku(const QString& tiedosto) const { return polku() + QLatin1Char('/') + tiedosto; }
    // Leaves the folder and what it holds on the disk (its journal now names it).
    void jata()
    {
        if (m_fd >= 0) ::close(m_fd);
        if (m_kansioFd >= 0) ::close(m_kansioFd);
        m_fd = m_kansioFd = -1;
    }

  private:
    QString m_kansio;
    QByteArray m_nimi;
    int m_kansioFd = -1;
    int m_fd = -1;
};

// Reads the pieces of one file as one stream. Each piece gives the bytes it had when the
// reader was made; a piece whose checksum the backup recorded is checked once read whole.
class PalaLukija {
  public:
    // `tarkisteet`: the checksum the backup recorded for each piece (empty: none).
    PalaLukija(QStringList polut, QList<QByteArray> tarkisteet)
        : m_polut(std::move(polut)), m_tarkisteet(std::move(tarkisteet)) {
        for (const QString& p : m_polut) {
            m_alut << m_koko;
            m_koko += QFileInfo(p).size();
        }
        m_tarkisteet.resize(m_polut.size());
    }

    // The bytes of the pieces not read yet, and those read.
    qint64 jaljella() const { return m_koko - m_kohta; }
    qint64 kohta() const { return m_kohta; }

    // The pieces that hold the bytes [alku, loppu) of the stream (the last one when none does).
    QStringList palat(qint64 alku, qint64 loppu) const {
        QStringList out;
        for (int i = 0; i < m_polut.size(); ++i) {
            if (m_alut[i] < loppu && m_alut[i] + koko(i) > alku) out << nimi(i);
        }
        if (out.isEmpty() && !m_polut.isEmpty()) out << nimi(int(m_polut.size()) - 1);
        return out;
    }

    // The piece that lacks bytes when the stream ends before its format says. The writer fills
    // every piece but the last to the same size, so a piece before the last that is shorter
    // than the others is the one; else the last piece was cut.
    QString vajaa() const {
        qint64 taysi = 0;
        for (int i = 0; i + 1 < m_polut.size(); ++i)
            taysi = std::max(taysi, koko(i));
        for (int i = 0; i + 1 < m_polut.size(); ++i) {
            if (koko(i) != taysi) return nimi(i);
        }
        return m_polut.isEmpty() ? QString() : nimi(int(m_polut.size()) - 1);
    }

    // The first piece whose bytes differ from the checksum the backup recorded for it, the
    // pieces read to their end first; "" when none differs.
    QString vieras() {
        while (jaljella() > 0)
            read(std::min(jaljella(), kLohko));
        return m_vieras;
    }

    QByteArray read(qint64 count)
    {
        QByteArray out;
        while (out.size() < count) {
            if (!m_file.isOpen()) {
                if (m_next >= m_polut.size())
                    break;
                // The medium may be shared: a piece that is another account's link is refused,
                // and only a plain file is read.
                const QString pala = m_polut[m_next++];
                m_file.setFileName(pala);
                const int fd = rt::openForReading(pala, QFileInfo(pala).absolutePath());
                if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                    ::close(fd);
                    fail(korvio::err::PathFileAccessError, m_file.errorString() + QLatin1Char(' ') + pala);
                }
                m_hash.reset();
            }
            const int i = m_next - 1;
            const qint64 loppu = m_alut[i] + koko(i);
            const QByteArray part = m_file.read(std::min(count - out.size(), loppu - m_kohta));
            if (part.isEmpty() && m_kohta < loppu)
                fail(korvio::err::PathFileAccessError,
                     QStringLiteral("Varmuuskopion palaa %1 ei voitu lukea loppuun (%2).")
                         .arg(nimi(i), m_file.errorString()));
            m_hash.addData(part);
            out += part;
            m_kohta += part.size();
            if (m_kohta == loppu) {
                m_file.close();
                if (m_vieras.isEmpty() && !m_tarkisteet[i].isEmpty() && m_hash.result() != m_tarkisteet[i])
                    m_vieras = nimi(i);
            }
        }
        return out;
    }

  private:
    qint64 koko(int i) const { return (i + 1 < m_polut.size() ? m_alut[i + 1] : m_koko) - m_alut[i]; }
    QString nimi(int i) const { return QFileInfo(m_polut[i]).fileName(); }

    QStringList m_polut;
    QList<QByteArray> m_tarkisteet;
    QList<qint64> m_alut; // where each piece begins in the stream
    qint64 m_koko = 0;
    qint64 m_kohta = 0;
    int m_next = 0;
    QFile m_file;
    QCryptographicHash m_hash{kTarkiste};
    QString m_vieras;
};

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

QString heksana(const QByteArray& tarkiste) {
    return QString::fromLatin1(tarkiste.toHex());
}

// A checksum as written: 64 hexadecimal digits. Empty when it is none.
QByteArray tarkisteesta(const QString& teksti) {
    static const QRegularExpression muoto(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return muoto.match(teksti.trimmed()).hasMatch() ? QByteArray::fromHex(teksti.trimmed().toLatin1())
                                                    : QByteArray();
}

// "pala X", "palat X, Y", or for a long run of pieces its first and last.
QString palaTeksti(const QStringList& palat) {
    if (palat.size() == 1) return QStringLiteral("pala ") + palat.first();
    if (palat.size() > 3)
        return QStringLiteral("palat ") + palat.first() + QStringLiteral("–") + palat.last();
    return QStringLiteral("palat ") + palat.join(QStringLiteral(", "));
}

// Decompresses the pieces of the backup's file `s` into `out` (nothing is written without
// one); with tiiviste, also the checksum of what came out. The stream must end where the
// format says, with the closing length of 0 as the last bytes of the last piece, give the
// size and the checksum the backup recorded (when it did), and each piece must have the
// checksum the backup recorded for it. Returns what is wrong, for the user, naming the file
// and the piece ("" when whole); an error reading the pieces or writing `out` raises. A
// block is never asked for more bytes than the pieces still hold, nor grows past the size
// of a block that pakkaa writes. `tunniste` names the backup run in the messages.
QString pura(const Sisalto& s, const QStringList& palaPolut, const std::function<void(const QByteArray&)>& out,
             QByteArray* tiiviste = nullptr, const QString& tunniste = {}) {
    QCryptographicHash hash(kTarkiste);
    PalaLukija in(palaPolut, s.palaTarkisteet);
    // A piece of another backup, or one damaged, is named by its checksum when the backup
    // recorded one; else by where the stream breaks.
    const auto vieras = [&](const QString& pala) {
        return QStringLiteral(
                   "Varmuuskopion tiedoston %1 pala %2 ei kuulu tähän varmuuskopioon%3: se on toisesta "
                   "varmuuskopiosta tai vioittunut.")
            .arg(s.nimi, pala, tunniste.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tunniste));
    };
    const auto broken = [&](const QStringList& palat) {
        if (const QString v = in.vieras(); !v.isEmpty()) return vieras(v);
        return QStringLiteral("Varmuuskopion tiedosto %1 on vioittunut (%2).").arg(s.nimi, palaTeksti(palat));
    };
    if (in.read(kMagic.size()) != kMagic) return broken(in.palat(0, kMagic.size()));
    qint64 purettu = 0;
    qint64 loppumerkki = 0;
    for (;;) {
        const qint64 alku = in.kohta();
        const QByteArray length = in.read(4);
        if (length.size() != 4) return broken({in.vajaa()});
        const quint32 n = qFromBigEndian<quint32>(length.constData());
        if (n == 0) {
            loppumerkki = alku;
            break;
        }
        // A length no block can have is itself damaged; a block longer than what is left was
        // cut short.
        if (n < 4 || qint64(n) > kSuurinPakattu) return broken(in.palat(alku, alku + 4));
        if (qint64(n) > in.jaljella()) return broken({in.vajaa()});
        const QByteArray packed = in.read(n);
        if (packed.size() != qint64(n)) return broken({in.vajaa()});
        // qCompress puts the uncompressed size first.
        if (qFromBigEndian<quint32>(packed.constData()) > quint32(kLohko))
            return broken(in.palat(alku, in.kohta()));
        const QByteArray block = qUncompress(packed);
        if (block.isEmpty()) return broken(in.palat(alku, in.kohta()));
        hash.addData(block);
        purettu += block.size();
        if (out) out(block);
    }
    // A length that reads back as zeros ends the stream early: bytes are left after it.
    if (in.jaljella() != 0) return broken(in.palat(loppumerkki, loppumerkki + 4));
    if (const QString v = in.vieras(); !v.isEmpty()) return vieras(v);
    if (s.koko >= 0 && purettu != s.koko)
        return QStringLiteral(
                   "Varmuuskopion tiedosto %1 on vioittunut: siitä saadaan %2 tavua, varmuuskopioitaessa "
                   "se oli %3 tavua.")
            .arg(s.nimi)
            .arg(purettu)
            .arg(s.koko);
    const QByteArray saatu = hash.result();
    if (!s.tarkiste.isEmpty() && saatu != s.tarkiste)
        return QStringLiteral(
                   "Varmuuskopion tiedosto %1 ei ole se, joka varmuuskopioitiin: sen tarkiste ei täsmää "
                   "(%2).")
            .arg(s.nimi, palaTeksti(in.palat(0, in.kohta())));
    if (tiiviste) *tiiviste = saatu;
    return {};
}

// Reads sisalto.txt: "TUNNISTE = the run's identifier" (backups of older programs have none),
// then per file "TIEDOSTO = name" followed by its "KOKO = bytes" and "TARKISTE = checksum"
// lines and its "PALA = piece" lines, each followed by the piece's "PALATARKISTE = checksum"
// (older backups have no KOKO, TARKISTE or PALATARKISTE). Readers that know a line skip it.
// A list with a TUNNISTE was written with every checksum: a missing one is a damaged list.
Luettelo lueSisalto(const QString& polku) {
    Luettelo luettelo;
    QList<Sisalto>& out = luettelo.tiedostot;
    for (const QString& line : rt::readLines(polku, rt::CodePage::Utf8)) {
        const int at = line.indexOf(QStringLiteral(" = "));
        if (at < 0)
            continue;
        const QString key = line.left(at).trimmed().toUpper();
        const QString value = line.mid(at + 3);
        if (key == QLatin1String("TUNNISTE") && out.isEmpty())
            luettelo.tunniste = value.trimmed();
        else if (key == QLatin1String("TIEDOSTO"))
            out.append({value, {}});
        else if (key == QLatin1String("PALA") && !out.isEmpty()) {
            out.last().palat << value;
            out.last().palaTarkisteet << QByteArray();
        } else if (key == QLatin1String("KOKO") && !out.isEmpty()) {
            bool ok = false;
            const qint64 koko = value.toLongLong(&ok);
            out.last().koko = ok && koko >= 0 ? koko : -1;
            out.last().kokoKelvoton = !ok || koko < 0;
        } else if (key == QLatin1String("TARKISTE") && !out.isEmpty()) {
            // A second checksum of the file is no less damaged than one that is no checksum.
            out.last().tarkisteKelvoton |= !out.last().tarkiste.isEmpty();
            out.last().tarkiste = tarkisteesta(value);
            out.last().tarkisteKelvoton |= out.last().tarkiste.isEmpty();
        } else if (key == QLatin1String("PALATARKISTE") && !out.isEmpty()) {
            Sisalto& s = out.last();
            if (s.palaTarkisteet.isEmpty() || !s.palaTarkisteet.last().isEmpty())
                s.tarkisteKelvoton = true; // no piece of its own before it
            else if ((s.palaTarkisteet.last() = tarkisteesta(value)).isEmpty())
                s.tarkisteKelvoton = true;
        }
    }
    if (!luettelo.tunniste.isEmpty()) {
        for (Sisalto& s : out)
            s.tarkisteKelvoton |= s.tarkiste.isEmpty() || s.palaTarkisteet.contains(QByteArray());
    }
    return luettelo;
}

// SQLite's side files of a database: its rollback journal, write-ahead log and its index.
bool onSivutiedosto(const QString& nimi) {
    const QString n = nimi.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal")) ||
           n.endsWith(QLatin1String("-shm"));
}

QString yrityksenTietokanta(const QString& yrityskansio)
{
    const QString kansio = withoutTrailingSlash(yrityskansio);
    return kansio + QLatin1Char('/') + QFileInfo(kansio).fileName() + QStringLiteral(".kvx");
}

// The lines of sisalto.txt for one file of the backup.
QStringList sisaltoRivit(const Sisalto& k)
{
    QStringList rivit{QStringLiteral("TIEDOSTO = ") + k.nimi, QStringLiteral("KOKO = ") + QString::number(k.koko),
                      QStringLiteral("TARKISTE = ") + heksana(k.tarkiste)};
    for (int i = 0; i < k.palat.size(); ++i)
        rivit << QStringLiteral("PALA = ") + k.palat[i]
              << QStringLiteral("PALATARKISTE = ") + heksana(k.palaTarkisteet.value(i));
    return rivit;
}

QByteArray rivitTavuina(const QStringList& rivit, rt::CodePage cp)
{
    QString teksti;
    for (const QString& r : rivit)
        teksti += r + QStringLiteral("\r\n");
    return rt::encode(teksti, cp);
}

// The makings of the backup run on one medium: its folder, the run's work folder there with
// the list (sisalto.txt) and information file (tietoja.txt) the medium will get, the files
// whose pieces are whole in the work folder, those this run already put in place there, and
// the older backup found there. Nothing of the older backup changes until sijoita().
class Levyke {
  public:
    Levyke(QString kansio, int numero) : m_kansio(std::move(kansio)), m_numero(numero) {}
    ~Levyke() { hylkaa(); if (m_kansioFd >= 0) ::close(m_kansioFd); }
    Levyke(const Levyke&) = delete;
    Levyke& operator=(const Levyke&) = delete;

    const QString& kansio() const { return m_kansio; }
    int numero() const { return m_numero; }
    dev_t laite() const { return m_laite; }
    ino_t inode() const { return m_inode; }
    // An older backup (of another run) is on the medium as it was.
    bool vanhaVarmuus() const { return m_vanhaVarmuus; }
    const QList<Sisalto>& valmiit() const { return m_valmiit; }
    const QList<Sisalto>& sijoitetut() const { return m_sijoitetut; }
    const Tyokansio& tyo() const { return *m_tyo; }

    // Takes the folder (made when missing), reads the older backup there (none when the
    // medium holds files this run put in place before: `sijoitetut`) and removes what killed
    // runs left. Raises 61, 70, 71 or 75 when the medium cannot be written.
    void avaa(const QList<Sisalto>& sijoitetut)
    {
        teeKansio(m_kansio);
        m_kansioFd = rt::openShared(m_kansio, O_RDONLY | O_DIRECTORY);
        if (m_kansioFd < 0) kirjoitusvirhe(errno, m_kansio);
        struct stat st {};
        if (::fstat(m_kansioFd, &st) == 0) {
            m_laite = st.st_dev;
            m_inode = st.st_ino;
        }
        m_sijoitetut = sijoitetut;
        for (const Sisalto& k : sijoitetut)
            for (const QString& p : k.palat)
                m_vanhatPalat.insert(p);
        if (sijoitetut.isEmpty()) {
            m_vanhaVarmuus = QFileInfo::exists(m_kansio + QLatin1Char('/') + kSisalto)
                             || QFileInfo::exists(m_kansio + QLatin1Char('/') + kTietoja);
            try {
                if (QFileInfo::exists(m_kansio + QLatin1Char('/') + kSisalto))
                    m_vanha = lueSisalto(m_kansio + QLatin1Char('/') + kSisalto).tiedostot;
                for (const Sisalto& k : std::as_const(m_vanha))
                    for (const QString& p : k.palat)
                        m_vanhatPalat.insert(p);
            } catch (const korvio::RuntimeError&) {
                // A list that cannot be read names no pieces to remove; it is replaced all the same.
            }
        }
        poistaJaanteet(m_kansioFd, kVarmuusTyo);
    }

    // Makes the work folder with the list and the information file (raises as avaa()).
    void aloitaTyo()
    {
        hylkaa();
        m_tyo = std::make_unique<Tyokansio>(m_kansioFd, m_kansio, kVarmuusTyo);
        m_sisaltoFd = luo(kSisalto);
        QStringList rivit{QStringLiteral("TUNNISTE = ") + gVarmuusTunniste};
        for (const Sisalto& s : m_sijoitetut)
            rivit << sisaltoRivit(s);
        const QByteArray alku = rivitTavuina(rivit, rt::CodePage::Utf8);
        kirjoitaKaikki(m_sisaltoFd, alku.constData(), alku.size(), m_tyo->polku(kSisalto));
        synkronoi(m_sisaltoFd, m_tyo->polku(kSisalto));
        m_sisaltoKoko = alku.size();
        m_tietojaFd = luo(kTietoja);
        kirjoitaTietoja(false);
    }

    // The name for the next piece of `tiedosto`: "<name>.<nnn>" counting up from 1, skipping
    // the names of the older backup's pieces (which stay as they are until the new backup is
    // in place) and those this run took. Whatever else is under the name when the backup is
    // put in place (a piece no list names, a link) is replaced then, never written through;
    // a folder there makes the piece one that cannot be written (75).
    QString varaaPalanimi(const QString& tiedosto)
    {
        int& n = m_seuraava[tiedosto];
        for (;;) {
            const QString nimi = tiedosto + QStringLiteral(".%1").arg(++n, 3, 10, QLatin1Char('0'));
            if (m_varatut.contains(nimi) || m_vanhatPalat.contains(nimi)) continue;
            struct stat st {};
            if (::fstatat(m_kansioFd, QFile::encodeName(nimi).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISDIR(st.st_mode))
                kirjoitusvirhe(EISDIR, m_kansio + QLatin1Char('/') + nimi);
            m_varatut.insert(nimi);
            return nimi;
        }
    }
    // The pieces of a file that was not copied whole: removed from the work folder.
    void vapauta(const QString& tiedosto, const QStringList& palat)
    {
        for (const QString& p : palat) {
            ::unlinkat(m_tyo->fd(), QFile::encodeName(p).constData(), 0);
            m_varatut.remove(p);
        }
        m_seuraava.remove(tiedosto);
    }

    // A file whose pieces are whole: its lines join the list in the work folder (cut back
    // when they cannot be written, so that a full medium leaves the list as it was).
    void lisaa(const Sisalto& k)
    {
        const QByteArray lisays = rivitTavuina(sisaltoRivit(k), rt::CodePage::Utf8);
        try {
            if (::lseek(m_sisaltoFd, m_sisaltoKoko, SEEK_SET) < 0) kirjoitusvirhe(errno, m_tyo->polku(kSisalto));
            kirjoitaKaikki(m_sisaltoFd, lisays.constData(), lisays.size(), m_tyo->polku(kSisalto));
            synkronoi(m_sisaltoFd, m_tyo->polku(kSisalto));
        } catch (...) {
            (void)::ftruncate(m_sisaltoFd, m_sisaltoKoko);
            throw;
        }
        m_sisaltoKoko += lisays.size();
        m_valmiit << k;
    }

    // Puts the run's work on the medium in place: the new pieces move from the work folder
    // beside the older backup's (under names free there), then the new list is renamed over
    // the old one, which is the moment the medium's backup changes, and the information file
    // after it; the older backup's pieces are removed last (all of them when it is replaced,
    // else those of the files this run copied again). A failure before the list is in place
    // moves the pieces back and leaves the older backup as it was; it raises.
    void sijoita(bool viimeinen)
    {
        if (m_valmiit.isEmpty()) {
            hylkaa();
            return;
        }
        kirjoitaTietoja(viimeinen);
        suljeTiedostot();
        const int tyo = m_tyo->fd();
        QList<QByteArray> siirretyt;
        const auto peru = [&](int virhe, const QString& polku) {
            for (auto it = siirretyt.crbegin(); it != siirretyt.crend(); ++it)
                ::renameat(m_kansioFd, it->constData(), tyo, it->constData());
            kirjoitusvirhe(virhe, polku);
        };
        for (const Sisalto& k : std::as_const(m_valmiit)) {
            for (const QString& p : k.palat) {
                const QByteArray nimi = QFile::encodeName(p);
                if (::renameat(tyo, nimi.constData(), m_kansioFd, nimi.constData()) != 0)
                    peru(errno, m_kansio + QLatin1Char('/') + p);
                siirretyt << nimi;
            }
        }
        const QByteArray sisalto = QFile::encodeName(kSisalto);
        if (::renameat(tyo, sisalto.constData(), m_kansioFd, sisalto.constData()) != 0)
            peru(errno, m_kansio + QLatin1Char('/') + kSisalto);
        const QByteArray tietoja = QFile::encodeName(kTietoja);
        (void)::renameat(tyo, tietoja.constData(), m_kansioFd, tietoja.constData());
        (void)::fsync(m_kansioFd);

        QSet<QString> uudet;
        QSet<QString> korvatut;
        for (const Sisalto& s : m_sijoitetut + m_valmiit) {
            for (const QString& p : s.palat)
                uudet.insert(p);
            korvatut.insert(s.nimi);
        }
        for (const Sisalto& s : std::as_const(m_vanha)) {
            if (!g_korvaa && !korvatut.contains(s.nimi)) continue;
            for (const QString& p : s.palat) {
                if (fe_KelpaaTiedostonimeksi(p) && !uudet.contains(p))
                    ::unlinkat(m_kansioFd, QFile::encodeName(p).constData(), 0);
            }
        }
        m_vanha.clear();
        m_vanhaVarmuus = false;
        m_sijoitetut << m_valmiit;
        m_valmiit.clear();
        m_vanhatPalat = uudet;
        m_varatut.clear();
        m_seuraava.clear();
        m_tyo.reset();
    }

    // Removes the older backup, when the user agreed: its list first (from then on no
    // restore takes any of it), its information file, then its pieces.
    void poistaVanha()
    {
        for (const QString& n : {kSisalto, kTietoja})
            ::unlinkat(m_kansioFd, QFile::encodeName(n).constData(), 0);
        (void)::fsync(m_kansioFd);
        for (const Sisalto& s : std::as_const(m_vanha)) {
            for (const QString& p : s.palat) {
                if (fe_KelpaaTiedostonimeksi(p)) {
                    ::unlinkat(m_kansioFd, QFile::encodeName(p).constData(), 0);
                    m_vanhatPalat.remove(p);
                }
            }
        }
        m_vanha.clear();
        m_vanhaVarmuus = false;
    }

    // Drops the run's work on the medium: the work folder goes with what it holds.
    void hylkaa()
    {
        suljeTiedostot();
        m_tyo.reset();
        m_valmiit.clear();
        m_varatut.clear();
        m_seuraava.clear();
    }

  private:
    static void teeKansio(const QString& kansio)
    {
        if (QFileInfo(kansio).isDir()) return;
        const QString ylempi = QFileInfo(kansio).path();
        if (ylempi != kansio) teeKansio(ylempi);
        if (::mkdir(QFile::encodeName(kansio).constData(), 0777) != 0 && errno != EEXIST) kirjoitusvirhe(errno, ylempi);
    }

    int luo(const QString& nimi)
    {
        const int fd = ::openat(m_tyo->fd(), QFile::encodeName(nimi).constData(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) kirjoitusvirhe(errno, m_tyo->polku(nimi));
        return fd;
    }

    // tietoja.txt of the medium, rewritten in place (it keeps the space it had).
    void kirjoitaTietoja(bool viimeinen)
    {
        const QDateTime nyt = QDateTime::currentDateTime();
        QStringList rivit{
            QStringLiteral("HAKEMISTO = ") + gFirmanPolku,
            QStringLiteral("TUNNISTE = ") + gVarmuusTunniste,
            QStringLiteral("PÄIVÄMÄÄRÄ = ") + nyt.date().toString(QStringLiteral("d.M.yyyy")),
            QStringLiteral("KELLONAIKA = ") + nyt.time().toString(QStringLiteral("H:mm:ss")),
            QStringLiteral("LEVYKE = ") + QString::number(m_numero),
        };
        if (viimeinen) rivit << QStringLiteral("VIIMEINENLEVYKE = TRUE");
        const QByteArray tavut = rivitTavuina(rivit, rt::CodePage::Windows1252);
        const QString polku = m_tyo->polku(kTietoja);
        if (::lseek(m_tietojaFd, 0, SEEK_SET) < 0) kirjoitusvirhe(errno, polku);
        kirjoitaKaikki(m_tietojaFd, tavut.constData(), tavut.size(), polku);
        if (::ftruncate(m_tietojaFd, tavut.size()) != 0) kirjoitusvirhe(errno, polku);
        synkronoi(m_tietojaFd, polku);
    }

    void suljeTiedostot()
    {
        for (int* fd : {&m_sisaltoFd, &m_tietojaFd}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
    }

    QString m_kansio;
    int m_numero = 1;
    int m_kansioFd = -1;
    dev_t m_laite = 0;
    ino_t m_inode = 0;
    std::unique_ptr<Tyokansio> m_tyo;
    int m_sisaltoFd = -1;
    qint64 m_sisaltoKoko = 0;
    int m_tietojaFd = -1;
    QList<Sisalto> m_valmiit;
    QList<Sisalto> m_sijoitetut;
    QList<Sisalto> m_vanha;
    QSet<QString> m_vanhatPalat; // pieces no new one may take: the older backup's, this run's placed ones
    bool m_vanhaVarmuus = false;
    QSet<QString> m_varatut;
    QHash<QString, int> m_seuraava;
};

// Writes a byte stream into the pieces of one file in the medium's work folder, each at
// most `koko` bytes, named as the medium gives them.
class PalaKirjoittaja {
  public:
    PalaKirjoittaja(Levyke& levyke, QString nimi, qint64 koko) : m_levyke(levyke), m_nimi(std::move(nimi)), m_koko(koko) {}
    ~PalaKirjoittaja()
    {
        if (m_fd >= 0) ::close(m_fd);
    }

    void write(const QByteArray& bytes)
    {
        qint64 done = 0;
        while (done < bytes.size()) {
            if (m_fd < 0 || m_used >= m_koko)
                next();
            const qint64 n = std::min<qint64>(bytes.size() - done, m_koko - m_used);
            kirjoitaKaikki(m_fd, bytes.constData() + done, n, polku());
            m_hash.addData(QByteArrayView(bytes.constData() + done, n));
            m_used += n;
            done += n;
        }
    }

    void finish()
    {
        close();
    }

    // Removes every piece written so far (after a failure).
    void discard()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        m_levyke.vapauta(m_nimi, m_palat);
        m_palat.clear();
        m_tarkisteet.clear();
    }

    const QStringList& palat() const { return m_palat; }
    // The checksum of each piece, in the order of palat(), once finish() has run.
    const QList<QByteArray>& tarkisteet() const { return m_tarkisteet; }

  private:
    QString polku() const { return m_palat.isEmpty() ? m_levyke.kansio() : m_levyke.tyo().polku(m_palat.last()); }

    void close()
    {
        if (m_fd < 0)
            return;
        synkronoi(m_fd, polku());
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR) kirjoitusvirhe(errno, polku());
        m_tarkisteet << m_hash.result();
        m_hash.reset();
    }

    void next()
    {
        close();
        const QString nimi = m_levyke.varaaPalanimi(m_nimi);
        m_palat << nimi;
        // Always a new file of the run's own folder.
        m_fd = ::openat(m_levyke.tyo().fd(), QFile::encodeName(nimi).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0) kirjoitusvirhe(errno, polku());
        m_used = 0;
    }

    Levyke& m_levyke;
    QString m_nimi;
    qint64 m_koko;
    int m_fd = -1;
    qint64 m_used = 0;
    QStringList m_palat;
    QCryptographicHash m_hash{kTarkiste};
    QList<QByteArray> m_tarkisteet;
};

// The compressed stream: "KVZ1", then blocks of a 4-byte big-endian length and that many
// bytes of qCompress output, ended by a length of 0, the last bytes of the last piece.
// Written into pieces in the medium's work folder; the file then joins the medium's list
// (its size, its checksum and each piece's). A failure removes its pieces and raises.
Sisalto pakkaa(const QString& lahde, Levyke& levyke, const QString& nimi, qint64 palakoko)
{
    Sisalto k{nimi, {}};
    qint64 luettu = 0;
    QCryptographicHash hash(kTarkiste);
    // Below the data root a link of another account is refused; only a plain file is read.
    const int fd = rt::openForReading(lahde);
    QFile in(lahde);
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(korvio::err::PermissionDenied, in.errorString() + QLatin1Char(' ') + lahde);
    }
    PalaKirjoittaja out(levyke, nimi, palakoko);
    try {
        out.write(kMagic);
        for (;;) {
            const QByteArray block = in.read(kLohko);
            if (block.isEmpty())
                break;
            hash.addData(block);
            luettu += block.size();
            const QByteArray packed = qCompress(block, 6);
            QByteArray length(4, '\0');
            qToBigEndian<quint32>(quint32(packed.size()), length.data());
            out.write(length);
            out.write(packed);
        }
        if (in.error() != QFileDevice::NoError)
            fail(korvio::err::PathFileAccessError, in.errorString() + QLatin1Char(' ') + lahde);
        out.write(QByteArray(4, '\0'));
        out.finish();
        k.palat = out.palat();
        k.palaTarkisteet = out.tarkisteet();
        k.tarkiste = hash.result();
        k.koko = luettu;
        levyke.lisaa(k);
    } catch (...) {
        out.discard();
        throw;
    }
    return k;
}

// The medium has no room for the new backup beside the older one: nothing of the older
// backup goes without the user's word. True when the user lets it go; Enter keeps it.
bool saakoVanhanPoistaa(const Levyke& levyke, const QString& tiedosto, qint64 koko)
{
    const QString mika = tiedosto.isEmpty() ? QString()
                                            : QStringLiteral(" (tiedosto: ") + tiedosto + QStringLiteral(", koko ")
                                                  + QString::number(koko) + QStringLiteral(" tavua)");
    return forms::MsgBox(QStringLiteral("Levykkeelle ") + levyke.kansio()
                             + QStringLiteral(" ei mahdu uusi varmuuskopio vanhan varmuuskopion rinnalle") + mika
                             + QLatin1Char('.') + nl() + QStringLiteral("Vanha varmuuskopio on levykkeellä ennallaan.")
                             + nl() + nl()
                             + QStringLiteral("Poistetaanko vanha varmuuskopio, jotta uusi mahtuu sen tilalle?") + nl()
                             + QStringLiteral("(Ei: vanha varmuuskopio säilyy; voit vaihtaa levykkeen, jättää tiedoston "
                                              "pois tai keskeyttää.)"),
                         forms::vbYesNo + forms::vbDefaultButton2 + forms::vbQuestion,
                         QStringLiteral("VANHA VARMUUSKOPIO VIE TILAN"))
           == forms::vbYes;
}

// The backup run: its company folder and piece size, the medium it writes now, and the media
// whose part of the backup it has put in place.
struct Ajo {
    QString yritys;
    qint64 palakoko = kOletusPalakoko;
    bool tarkista = false;
    std::unique_ptr<Levyke> levyke;
    struct Tallennettu {
        QString kansio;
        int numero = 0;
        dev_t laite = 0;
        ino_t inode = 0;
        QList<Sisalto> tiedostot;
    };
    QList<Tallennettu> tallennetut;
    QStringList uudelleen; // files to copy again, onto the next medium

    // The medium folder `kansio` when it is one this run already put its part on (the same
    // stick still there), else -1.
    int sama(const QString& kansio) const
    {
        struct stat st {};
        if (::stat(QFile::encodeName(kansio).constData(), &st) != 0) return -1;
        for (int i = 0; i < tallennetut.size(); ++i) {
            if (tallennetut[i].laite != st.st_dev || tallennetut[i].inode != st.st_ino) continue;
            try {
                if (rt::readLines(kansio + QLatin1Char('/') + kTietoja)
                        .contains(QStringLiteral("TUNNISTE = ") + gVarmuusTunniste))
                    return i;
            } catch (const korvio::RuntimeError&) {
            }
        }
        return -1;
    }
    int seuraavaNumero() const
    {
        int n = 0;
        for (const Tallennettu& t : tallennetut)
            n = std::max(n, t.numero);
        return n + 1;
    }
    // Every file of the current medium read back from its pieces: "" when each comes out as it
    // went in, else the first that does not.
    QString tarkistaLevyke() const
    {
        for (const Sisalto& k : levyke->valmiit()) {
            QStringList polut;
            for (const QString& p : k.palat)
                polut << levyke->tyo().polku(p);
            try {
                if (!pura(k, polut, {}).isEmpty()) return k.nimi;
            } catch (const korvio::RuntimeError&) {
                return k.nimi;
            }
        }
        return {};
    }
    // Puts the current medium's part in place (raises as Levyke::sijoita).
    void sijoita(bool viimeinen)
    {
        const bool uutta = !levyke->valmiit().isEmpty();
        levyke->sijoita(viimeinen);
        if (!uutta) return;
        Tallennettu t{levyke->kansio(), levyke->numero(), levyke->laite(), levyke->inode(), levyke->sijoitetut()};
        for (Tallennettu& vanha : tallennetut) {
            if (vanha.laite == t.laite && vanha.inode == t.inode) {
                vanha = t;
                return;
            }
        }
        tallennetut << t;
    }
    QStringList levykkeet() const
    {
        QStringList out;
        for (const Tallennettu& t : tallennetut)
            out << t.kansio;
        return out;
    }
};

// What stays where after a run that stopped: the older backup on the current medium, and
// the media this run finished before.
QString tilanne(const Ajo& ajo)
{
    QString t;
    if (ajo.levyke && ajo.levyke->vanhaVarmuus())
        t += nl() + QStringLiteral("Kansiossa ") + ajo.levyke->kansio() + QStringLiteral(" oleva aiempi varmuuskopio on ennallaan.");
    else if (ajo.levyke && ajo.levyke->sijoitetut().isEmpty())
        t += nl() + QStringLiteral("Kansioon ") + ajo.levyke->kansio() + QStringLiteral(" ei tallennettu varmuuskopiota.");
    QStringList valmiit;
    for (const Ajo::Tallennettu& v : ajo.tallennetut)
        valmiit << v.kansio + QStringLiteral(" (levyke ") + QString::number(v.numero) + QLatin1Char(')');
    if (!valmiit.isEmpty())
        t += nl() + QStringLiteral("Valmiiksi tallennetut levykkeet: ") + valmiit.join(QStringLiteral(", ")) + QLatin1Char('.');
    return t;
}

// The run stops: its work on the current medium goes, and the user is told what stays.
void keskeyta(Ajo& ajo)
{
    if (ajo.levyke) ajo.levyke->hylkaa();
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(QStringLiteral("Varmuuskopiointi keskeytetty.") + nl()
                      + QStringLiteral("Kaikkia tiedostoja ei ole varmuuskopioitu.") + tilanne(ajo),
                  forms::vbOKOnly, QStringLiteral("Huomautus"));
}

// Takes the medium in `kohde` for the run: phase 1 at the start, −1 after the user changed
// the medium. When the folder holds a backup of another run and files may not be replaced
// without asking, asks whether to replace it or to change the medium (another folder, which
// changes `kohde`); nothing of it changes here. When the folder cannot be written, says why
// and offers to change it. False when the user stopped the run (told).
bool TallennaVarmuuskopionTiedot(Ajo& ajo, QString& kohde, int vaihe)
{
    if (vaihe == 1 || gVarmuusTunniste.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        gVarmuusTunniste = now.date().toString(QStringLiteral("d.M.yyyy")) + QLatin1Char(' ')
                           + now.time().toString(QStringLiteral("H:mm:ss"));
    }
    const auto vaihda = [&](const QString& otsikko) {
        return forms::BrowseForFolder(otsikko, kohde);
    };
    for (;;) {
        kohde = withoutTrailingSlash(kohde);
        const int sama = ajo.sama(kohde);
        if (sama < 0 && !g_korvaa && QFileInfo::exists(kohde + QLatin1Char('/') + kTietoja)) {
            // Enter keeps the old backup.
            const int vastaus = forms::MsgBox(QStringLiteral("Levykkeelle on jo tallennettu varmuuskopio.") +
                                                  nl() + QStringLiteral("Korvataanko vanha varmuuskopio?"),
                                              forms::vbYesNo + forms::vbDefaultButton2,
                                              QStringLiteral("LEVYKKEELLÄ ON JO VARMUUSKOPIO"));
            if (vastaus == forms::vbYes) {
                g_korvaa = true;
            } else {
                QString uusi;
                if (forms::MsgBox(QStringLiteral("Vaihda asemaan uusi levyke"), forms::vbOKCancel,
                                  QStringLiteral("VAIHDA UUSI LEVYKE"))
                    == forms::vbOK)
                    uusi = vaihda(QStringLiteral("Valitse kansio, johon varmuuskopio tallennetaan"));
                if (uusi.isEmpty()) {
                    forms::setMousePointer(forms::vbDefault);
                    forms::MsgBox(QStringLiteral("Varmuuskopiointi keskeytetty") + nl() + QStringLiteral("Kansiossa ")
                                      + kohde + QStringLiteral(" oleva aiempi varmuuskopio on ennallaan.")
                                      + tilanne(ajo),
                                  forms::vbOKOnly, QStringLiteral("Varmuuskopiointi keskeytetty"));
                    return false;
                }
                kohde = uusi;
                continue;
            }
        }
        try {
            auto levyke = std::make_unique<Levyke>(kohde, sama >= 0 ? ajo.tallennetut[sama].numero : ajo.seuraavaNumero());
            levyke->avaa(sama >= 0 ? ajo.tallennetut[sama].tiedostot : QList<Sisalto>{});
            for (;;) {
                try {
                    levyke->aloitaTyo();
                    break;
                } catch (const korvio::RuntimeError& e) {
                    // Not even the run's list fits beside the older backup.
                    if (e.number != korvio::err::DiskFull || !levyke->vanhaVarmuus()
                        || !saakoVanhanPoistaa(*levyke, QString(), 0))
                        throw;
                    levyke->poistaVanha();
                }
            }
            ajo.levyke = std::move(levyke);
            return true;
        } catch (const korvio::RuntimeError& e) {
            const bool vanha = QFileInfo::exists(kohde + QLatin1Char('/') + kSisalto);
            const QString syy = e.number == korvio::err::DiskFull
                                    ? QStringLiteral("Kansiossa ") + kohde + QStringLiteral(" ei ole tilaa.")
                                    : e.description;
            const int vastaus = forms::MsgBox(
                QStringLiteral("Levykkeelle ei voi kirjoittaa.") + nl() + nl() + syy + nl() + nl()
                    + QStringLiteral("Tarkista että asemassa on tyhjä, formatoitu levy ja kokeile sitten uudestaan.")
                    + (vanha ? nl() + QStringLiteral("Kansiossa ") + kohde
                                   + QStringLiteral(" oleva aiempi varmuuskopio on ennallaan.")
                             : QString()),
                forms::vbOKCancel + forms::vbExclamation, QStringLiteral("Levylle ei voi kirjoittaa"));
            QString uusi;
            if (vastaus == forms::vbOK)
                uusi = vaihda(QStringLiteral("Valitse kansio, johon varmuuskopio tallennetaan"));
            if (uusi.isEmpty()) {
                forms::setMousePointer(forms::vbDefault);
                forms::MsgBox(QStringLiteral("Varmuuskopiointi keskeytetty.") + nl()
                                  + QStringLiteral("Kaikkia tiedostoja ei ole varmuuskopioitu.")
                                  + (vanha ? nl() + QStringLiteral("Kansiossa ") + kohde
                                                 + QStringLiteral(" oleva aiempi varmuuskopio on ennallaan.")
                                           : QString())
                                  + tilanne(ajo),
                              forms::vbOKOnly, QStringLiteral("Huomautus"));
                return false;
            }
            kohde = uusi;
        }
    }
}

// The user changes the medium: the current one's part is put in place first (the stick may
// then be taken away), unless it still holds an older backup the user kept, which stays as it
// was; its files are then copied again onto the next medium, as are those of a part that could
// not be put in place. False when the user stopped the run (told).
bool vaihdaLevyke(Ajo& ajo)
{
    Levyke& nyt = *ajo.levyke;
    QStringList uudelleen;
    for (const Sisalto& k : nyt.valmiit())
        uudelleen << k.nimi;
    if (!nyt.vanhaVarmuus() && (!ajo.tarkista || ajo.tarkistaLevyke().isEmpty())) {
        try {
            ajo.sijoita(false);
            uudelleen.clear();
        } catch (const korvio::RuntimeError&) {
        }
    }
    nyt.hylkaa();
    QString uusi = forms::BrowseForFolder(QStringLiteral("Vaihda levyke ja valitse kansio, johon varmuuskopio jatkuu"),
                                          nyt.kansio());
    if (uusi.isEmpty()) {
        keskeyta(ajo);
        return false;
    }
    if (!TallennaVarmuuskopionTiedot(ajo, uusi, -1)) return false;
    ajo.uudelleen = uudelleen;
    return true;
}

enum class KopioinninTulos { Kopioitu, Ohitettu, Keskeytetty, UusiLevyke };

// Compresses one file of the company into pieces on the run's medium, with the classic
// questions when its pieces are there already or the writing fails.
KopioinninTulos KopioiLevykkeelle(Ajo& ajo, const QString& nimi)
{
    const QString tiedosto = ajo.yritys + QLatin1Char('/') + nimi;
    const auto eiKopioitu = [&] {
        forms::MsgBox(QStringLiteral("Tiedostoa ") + nimi + QStringLiteral(" ei varmuuskopioitu."), forms::vbOKOnly,
                      QStringLiteral("Huomautus"));
        return KopioinninTulos::Ohitettu;
    };
    if (!g_korvaa && QFileInfo::exists(ajo.levyke->kansio() + QLatin1Char('/') + nimi + QStringLiteral(".001"))) {
        const QString kysymys = QStringLiteral("Tiedosto ") + nimi + QStringLiteral(" on jo levyllä.") + nl()
                                + QStringLiteral("Uusi kopioituu vanhan päälle.") + nl()
                                + QStringLiteral("Vaihda tarvittaessa tyhjä levyke asemaan.") + nl()
                                + QStringLiteral("Kopioidaanko tiedosto ") + nimi + QStringLiteral("?");
        // Enter keeps the old copy.
        if (forms::MsgBox(kysymys, forms::vbYesNo + forms::vbDefaultButton2,
                          QStringLiteral("TIEDOSTO ON JO LEVYLLÄ")) != forms::vbYes)
            return eiKopioitu();
    }
    const QString tilapainen = EuroBasYhteinen::fe_TempHakemisto() + QStringLiteral("~levyvarm.tmp");
    for (;;) {
        try {
            // A database is compressed from a consistent copy taken with the online backup.
            QString lahde = tiedosto;
            if (EuroBasYht2::fe_OnkoSQLiteTiedosto(tiedosto)) {
                QFile::remove(tilapainen);
                db::backupDatabase(tiedosto, tilapainen);
                lahde = tilapainen;
            }
            pakkaa(lahde, *ajo.levyke, nimi, ajo.palakoko);
            QFile::remove(tilapainen);
            return KopioinninTulos::Kopioitu;
        } catch (const korvio::RuntimeError& e) {
            // The file's pieces written so far are gone already.
            QFile::remove(tilapainen);
            const qint64 koko = QFileInfo(tiedosto).size();
            const QString kokoTeksti = QString::number(koko);
            Levyke& levyke = *ajo.levyke;
            if (e.number == korvio::err::DiskFull && levyke.vanhaVarmuus() && saakoVanhanPoistaa(levyke, nimi, koko)) {
                levyke.poistaVanha();
                continue;
            }
            const bool taysi = e.number == korvio::err::DiskFull;
            const bool eiValmis = e.number == korvio::err::DiskNotReady;
            QString otsikko = QStringLiteral("Pulma");
            QString teksti;
            if (taysi && koko > kLevykkeenKoko) {
                otsikko = QStringLiteral("TIEDOSTO LIIAN SUURI KOPIOITAVAKSI LEVYKKEELLE");
                teksti = QStringLiteral("Tiedosto: ") + nimi + QStringLiteral(", koko ") + kokoTeksti
                         + QStringLiteral(" tavua") + nl() + QStringLiteral("on (ehkä) liian suuri kopioitavaksi.") + nl()
                         + QStringLiteral("Vaihda asemaan isompi levy tai kopioi tämä tiedosto muuten.") + nl() + nl()
                         + QStringLiteral("Kopioidaanko tiedosto ") + nimi + QStringLiteral(" uudelle levylle?");
            } else if (taysi) {
                otsikko = QStringLiteral("LEVYKE TÄYNNÄ");
                teksti = QStringLiteral("Levyke on täynnä. Vaihda levyke.") + nl() + QStringLiteral("(tiedosto: ") + nimi
                         + QStringLiteral(", koko ") + kokoTeksti + QStringLiteral(" tavua)") + nl() + nl()
                         + QStringLiteral("Kopioidaanko tiedosto ") + nimi + QStringLiteral(" uudelle levylle ?");
            } else if (eiValmis) {
                otsikko = QStringLiteral("Levy ei ole käytettävissä");
                teksti = QStringLiteral("Levykkeelle ei voi kirjoittaa.") + nl() + nl()
                         + QStringLiteral("Tarkista että asemassa on tyhjä, formatoitu levy ja kokeile sitten uudestaan.")
                         + nl() + QStringLiteral("Kopioidaanko tiedosto ") + nimi + QStringLiteral(" uudestaan?");
            } else {
                teksti = QStringLiteral("Tiedoston kopiointi ei onnistu.") + nl() + tiedosto + QStringLiteral(" -> ")
                         + levyke.kansio() + QLatin1Char('/') + nimi + nl() + QStringLiteral("Tiedoston koko: ")
                         + kokoTeksti + QStringLiteral(" tavua.") + nl() + QStringLiteral("Virhenumero: ")
                         + QString::number(e.number) + nl() + QStringLiteral("Virheteksti: ") + e.description + nl()
                         + nl() + QStringLiteral("Kokeillaanko uudestaan?");
            }
            const int vastaus = forms::MsgBox(teksti, forms::vbYesNoCancel, otsikko);
            if (vastaus == forms::vbYes) {
                if (taysi || eiValmis)
                    return vaihdaLevyke(ajo) ? KopioinninTulos::UusiLevyke : KopioinninTulos::Keskeytetty;
                continue;
            }
            if (vastaus == forms::vbNo)
                return eiKopioitu();
            keskeyta(ajo);
            return KopioinninTulos::Keskeytetty;
        }
    }
}

} // namespace

bool fe_KelpaaTiedostonimeksi(const QString& nimi)
{
    if (nimi.trimmed().isEmpty() || nimi == QLatin1String(".") || nimi.contains(QLatin1String("..")))
        return false;
    return !nimi.contains(QLatin1Char('/')) && !nimi.contains(QLatin1Char('\\')) && !nimi.contains(QChar(0));
}

QStringList fe_VarmuuskopioitavatTiedostot(const QString& yrityskansio)
{
    QStringList out;
    const QDir dir(yrityskansio);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString lower = name.toLower();
        if (lower.startsWith(QLatin1Char('~')) || lower.endsWith(QLatin1String(".tmp")) || lower.endsWith(QLatin1String(".ldb"))
            || lower.endsWith(QLatin1String("-journal")) || lower.endsWith(QLatin1String("-wal"))
            || lower.endsWith(QLatin1String("-shm")))
            continue;
        out << name;
    }
    return out;
}

Varmuuskopiointi fe_VarmuuskopioiTiedostot(QString& kohde, const QString& yrityskansio, const QStringList& tiedostot,
                                           qint64 palakoko, const QString& tila, bool tarkista)
{
    Varmuuskopiointi tulos;
    kohde = withoutTrailingSlash(kohde);
    gVarmuusTunniste.clear();
    g_korvaa = tila == QStringLiteral("ainapäälle");
    Ajo ajo;
    ajo.yritys = withoutTrailingSlash(yrityskansio);
    ajo.palakoko = std::max<qint64>(palakoko, 1024);
    ajo.tarkista = tarkista;
    if (!TallennaVarmuuskopionTiedot(ajo, kohde, 1)) {
        tulos.tila = Varmuuskopiointi::Keskeytetty;
        return tulos;
    }
    forms::setMousePointer(forms::vbHourglass);
    const auto lopeta = [&](Varmuuskopiointi::Tila tila) {
        forms::setMousePointer(forms::vbDefault);
        tulos.tila = tila;
        tulos.levykkeet = ajo.levykkeet();
        if (ajo.levyke) kohde = ajo.levyke->kansio();
        return tulos;
    };

    QStringList jono = tiedostot;
    for (int i = 0; i < jono.size();) {
        switch (KopioiLevykkeelle(ajo, jono[i])) {
        case KopioinninTulos::Kopioitu:
            ++i;
            break;
        case KopioinninTulos::Ohitettu:
            tulos.ohitetut << jono[i];
            ++i;
            break;
        case KopioinninTulos::UusiLevyke:
            // The files of a medium that got nothing go again onto the next, before this one.
            for (int j = 0; j < ajo.uudelleen.size(); ++j)
                jono.insert(i + j, ajo.uudelleen[j]);
            ajo.uudelleen.clear();
            break;
        case KopioinninTulos::Keskeytetty:
            return lopeta(Varmuuskopiointi::Keskeytetty);
        }
    }
    if (tarkista) {
        if (const QString vika = ajo.tarkistaLevyke(); !vika.isEmpty()) {
            ajo.levyke->hylkaa();
            tulos.epaonnistunut = vika;
            return lopeta(Varmuuskopiointi::Epaonnistui);
        }
    }
    try {
        ajo.sijoita(true);
    } catch (const korvio::RuntimeError& e) {
        ajo.levyke->hylkaa();
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(QStringLiteral("Varmuuskopiota ei voitu tallentaa kansioon ") + ajo.levyke->kansio()
                          + QStringLiteral(": ") + korvio::userMessage(e.number, e.description) + tilanne(ajo),
                      forms::vbOKOnly + forms::vbExclamation, QStringLiteral("Varmuuskopiointi keskeytetty"));
        return lopeta(Varmuuskopiointi::Keskeytetty);
    }
    for (const Ajo::Tallennettu& t : ajo.tallennetut)
        tulos.tiedostoja += int(t.tiedostot.size());
    return lopeta(Varmuuskopiointi::Valmis);
}

bool fe_TeeLevykevarmuus(QString kohde, qint64 palakoko, const QString& tila)
{
    const QString yritys = withoutTrailingSlash(gFirmanPolku);
    const Varmuuskopiointi tulos =
        fe_VarmuuskopioiTiedostot(kohde, yritys, fe_VarmuuskopioitavatTiedostot(yritys), palakoko, tila, false);
    if (tulos.tila != Varmuuskopiointi::Valmis)
        return false;

    // The message says plainly what the backup holds and what it does not; a run that
    // saved nothing does not say it saved.
    QString viesti;
    if (tulos.tiedostoja == 0) {
        viesti = QStringLiteral("Varmuuskopiota ei tallennettu: jokainen tiedosto jätettiin pois.");
        if (QFileInfo::exists(kohde + QLatin1Char('/') + kSisalto))
            viesti += nl() + QStringLiteral("Kansiossa ") + kohde + QStringLiteral(" oleva aiempi varmuuskopio on ennallaan.");
    } else {
        viesti = QStringLiteral("Varmuuskopiointi suoritettu.") + nl()
                 + QStringLiteral("Kirjoita levykkeen päälle päivämäärä ja järjestysnumero");
        if (tulos.levykkeet.size() > 1) {
            QStringList levykkeet;
            for (int i = 0; i < tulos.levykkeet.size(); ++i)
                levykkeet << tulos.levykkeet[i] + QStringLiteral(" (levyke ") + QString::number(i + 1) + QLatin1Char(')');
            viesti += nl() + nl() + QStringLiteral("Varmuuskopio on ") + QString::number(tulos.levykkeet.size())
                      + QStringLiteral(" levykkeellä: ") + levykkeet.join(QStringLiteral(", "))
                      + QStringLiteral(". Palauta ne kaikki.");
        }
    }
    const QStringList alikansiot = QDir(yritys).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    if (!tulos.ohitetut.isEmpty())
        viesti += nl() + nl() + QStringLiteral("Varmuuskopioimatta jäivät: ") + tulos.ohitetut.join(QStringLiteral(", "));
    if (!alikansiot.isEmpty())
        viesti += nl() + nl() + QStringLiteral("Alikansioita ei varmuuskopioitu: ") + alikansiot.join(QStringLiteral(", "));
    forms::MsgBox(viesti, forms::vbInformation);
    return true;
}

bool TeeVarmuuskopioUusi(const QString& tila)
{
    return EuroBasYht2::suojattu(14, QStringLiteral("VovAloitus"), QStringLiteral("TeeVarmuuskopioUusi"), [&] {
        const QString kohde = forms::BrowseForFolder(QStringLiteral("Valitse kansio, johon varmuuskopio tallennetaan"));
        if (kohde.isEmpty())
            return false;
        const QString koko = forms::InputBox(QStringLiteral("Palan enimmäiskoko megatavuina (esim. 1,44 tai 700):"),
                                             QStringLiteral("Varmuuskopiointi"), QStringLiteral("1,44"));
        if (koko.trimmed().isEmpty())
            return false;
        const double mt = EuroBasYht2::fe_yleisvalEiRaha(koko);
        const qint64 palakoko = mt > 0 ? qint64(mt * 1000000.0) : kOletusPalakoko;
        const bool ok = fe_TeeLevykevarmuus(kohde, palakoko, tila);
        forms::setMousePointer(forms::vbDefault);
        return ok;
    }, false);
}

namespace {

// Renames each restored file still in the work folder over its target in the company folder
// (the target's SQLite side files removed first: a journal left beside the old file would be
// applied to the restored one), then removes the journal and the work folder. "" when every
// file is in place, else why the first one that failed is not (the others are tried; the
// journal stays, so that the rest can be finished later).
QString siirraPaikoilleen(int yritysFd, int tyoFd, const QByteArray& tyoNimi, const QStringList& tiedostot)
{
    QString vika;
    for (const QString& t : tiedostot) {
        const QByteArray nimi = QFile::encodeName(t);
        struct stat st {};
        // A file no longer there is in place already.
        if (::fstatat(tyoFd, nimi.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        for (const char* sivu : {"-journal", "-wal", "-shm"})
            ::unlinkat(yritysFd, (nimi + sivu).constData(), 0);
        if (::renameat(tyoFd, nimi.constData(), yritysFd, nimi.constData()) != 0 && vika.isEmpty())
            vika = t + QStringLiteral(": ") + jarjestelmanSyy(errno);
    }
    (void)::fsync(yritysFd);
    if (!vika.isEmpty()) return vika;
    ::unlinkat(yritysFd, QFile::encodeName(kPalautusLoki).constData(), 0);
    (void)::fsync(yritysFd);
    tyhjennaJaPoista(yritysFd, tyoNimi, tyoFd);
    return {};
}

// Why the restore could not write the company folder, for the user.
QString palautuksenEste(const korvio::RuntimeError& e, const QString& yritys)
{
    if (e.number == korvio::err::DiskFull)
        return QStringLiteral("levy, jolla yrityksen kansio on, on täynnä. Vapauta levytilaa ja palauta varmuuskopio "
                              "sitten uudestaan.");
    if (e.number == korvio::err::PermissionDenied) return korvio::noWriteAccessMessage(QDir::toNativeSeparators(yritys));
    return e.description;
}

} // namespace

QString fe_ViimeistelePalautus(const QString& yrityskansio)
{
    const QString yritys = withoutTrailingSlash(yrityskansio);
    const int yritysFd = rt::openShared(yritys, O_RDONLY | O_DIRECTORY);
    if (yritysFd < 0) return {};
    const std::unique_ptr<int, void (*)(int*)> sulje(new int(yritysFd), [](int* fd) {
        ::close(*fd);
        delete fd;
    });
    const QByteArray loki = QFile::encodeName(kPalautusLoki);
    struct stat st {};
    if (::fstatat(yritysFd, loki.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    const QString kesken = QStringLiteral("Varmuuskopion palautus yritykseen ") + yritys + QStringLiteral(" jäi kesken");
    const QString eiAvata = QStringLiteral(" Yritystä ei avata, jottei sen tiedostoja käytetä osin vanhoina ja osin "
                                           "palautettuina.");
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return kesken + QStringLiteral(" toisen käyttäjän ohjelmassa (tiedosto ") + kPalautusLoki
               + QStringLiteral(" ei ole sinun).") + eiAvata
               + QStringLiteral(" Palauttaneen käyttäjän pitää avata yritys, jolloin palautus viimeistellään, tai "
                                "palauttaa varmuuskopio uudestaan.");
    QByteArray sisalto;
    {
        const int fd = ::openat(yritysFd, loki.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return {};
        char puskuri[4096];
        ssize_t n = 0;
        while (sisalto.size() < (1 << 20) && (n = ::read(fd, puskuri, sizeof puskuri)) > 0)
            sisalto.append(puskuri, n);
        ::close(fd);
    }
    QByteArray tyoNimi;
    QStringList tiedostot;
    bool kelpaa = true;
    for (const QString& rivi : QString::fromUtf8(sisalto).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (rivi.startsWith(QStringLiteral("KANSIO = ")))
            tyoNimi = QFile::encodeName(rivi.mid(9));
        else if (rivi.startsWith(QStringLiteral("TIEDOSTO = ")))
            tiedostot << rivi.mid(11);
    }
    kelpaa = tyoNimi.startsWith(kPalautusTyo) && fe_KelpaaTiedostonimeksi(QFile::decodeName(tyoNimi));
    for (const QString& t : tiedostot)
        kelpaa = kelpaa && fe_KelpaaTiedostonimeksi(t) && !onSivutiedosto(t);
    const int tyoFd =
        kelpaa ? ::openat(yritysFd, tyoNimi.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (tyoFd < 0) {
        // A journal whose work folder is gone (every file was in place) or that names none.
        ::unlinkat(yritysFd, loki.constData(), 0);
        return {};
    }
    QString vika;
    if (!omaKansio(tyoFd))
        vika = kesken + QStringLiteral(" toisen käyttäjän ohjelmassa (sen työkansio ") + QFile::decodeName(tyoNimi)
               + QStringLiteral(" ei ole sinun).") + eiAvata;
    else if (::flock(tyoFd, LOCK_EX | LOCK_NB) != 0)
        vika = QStringLiteral("Varmuuskopion palautus yritykseen ") + yritys
               + QStringLiteral(" on juuri käynnissä toisessa ohjelmassa tai työasemassa. Odota, että se päättyy, ja "
                                "yritä sitten uudelleen.");
    else if (const QString syy = siirraPaikoilleen(yritysFd, tyoFd, tyoNimi, tiedostot); !syy.isEmpty())
        vika = kesken + QStringLiteral(", eikä sitä saatu viimeisteltyä (") + syy + QStringLiteral(").") + eiAvata
               + QStringLiteral(" Tarkista, että kansioon voi kirjoittaa, ja yritä sitten uudelleen.");
    ::close(tyoFd);
    return vika;
}

QString fe_PalautaKansiosta(const QString& media, const QString& yrityskansio)
{
    const QString kansio = withoutTrailingSlash(media);
    const QString yritys = withoutTrailingSlash(yrityskansio);
    // A restore that was stopped in its last step is finished first: the company holds its
    // restored set whole before anything else is compared or written.
    if (const QString kesken = fe_ViimeistelePalautus(yritys); !kesken.isEmpty())
        return kesken + QStringLiteral(" Mitään ei palautettu.");
    const QString luettelo = kansio + QLatin1Char('/') + kSisalto;
    if (!QFileInfo::exists(luettelo))
        return QStringLiteral("Kansiossa ") + kansio + QStringLiteral(" ei ole varmuuskopiota.");
    const Luettelo sisalto = lueSisalto(luettelo);
    // SQLite's side files are never restored: a journal beside the restored database would be
    // rolled into it at its first opening, past the integrity check below.
    QList<Sisalto> tiedostot = sisalto.tiedostot;
    tiedostot.removeIf([](const Sisalto& s) { return onSivutiedosto(s.nimi); });
    if (tiedostot.isEmpty())
        return QStringLiteral("Kansiossa ") + kansio + QStringLiteral(" ei ole varmuuskopiota.");

    // Names come from the medium: only plain names, so nothing outside the two folders
    // can be read or written.
    for (const Sisalto& s : tiedostot) {
        for (const QString& nimi : QStringList{s.nimi} + s.palat) {
            if (!fe_KelpaaTiedostonimeksi(nimi))
                return QStringLiteral("Varmuuskopiossa on kelvoton tiedostonimi \"") + nimi
                       + QStringLiteral("\". Mitään ei palautettu.");
        }
        if (s.palat.isEmpty())
            return QStringLiteral("Varmuuskopiosta puuttuu tiedoston ") + s.nimi + QStringLiteral(" sisältö. Mitään ei palautettu.");
        if (s.kokoKelvoton)
            return QStringLiteral("Varmuuskopion tiedosto %1 on vioittunut: sen kokoa ei voi lukea tiedostosta %2. "
                                  "Mitään ei palautettu.")
                .arg(s.nimi, kSisalto);
        if (s.tarkisteKelvoton)
            return QStringLiteral(
                       "Varmuuskopion tiedosto %1 on vioittunut: sen tarkisteita ei voi lukea tiedostosta "
                       "%2. Mitään ei palautettu.")
                .arg(s.nimi, kSisalto);
        for (const QString& p : s.palat) {
            if (!QFileInfo(kansio + QLatin1Char('/') + p).isFile())
                return QStringLiteral("Varmuuskopiosta puuttuu tiedosto ") + p + QStringLiteral(". Mitään ei palautettu.");
        }
    }
    // A file renamed over a folder fails only after the files before it are in place: such a
    // name is refused before anything is written.
    for (const Sisalto& s : tiedostot) {
        const QFileInfo kohde(yritys + QLatin1Char('/') + s.nimi);
        if (kohde.exists() && !kohde.isSymLink() && !kohde.isFile())
            return QStringLiteral("Yrityksen kansiossa on kansio ") + s.nimi
                   + QStringLiteral(", jonka paikalle varmuuskopio palauttaisi tiedoston. Mitään ei palautettu.");
    }

    // A database that another program or workstation has open is never written under it.
    QStringList tarkistettavat{yrityksenTietokanta(yritys)};
    for (const Sisalto& s : tiedostot)
        tarkistettavat << yritys + QLatin1Char('/') + s.nimi;
    for (const QString& t : tarkistettavat) {
        if (QFileInfo::exists(t) && EuroBasYht2::fe_OnkoSQLiteTiedosto(t) && db::isInUse(t))
            return QStringLiteral("Tietokanta ") + t
                   + QStringLiteral(" on käytössä toisessa ohjelmassa tai työasemassa. Sulje se siellä ja palauta "
                                    "varmuuskopio sitten uudestaan. Mitään ei palautettu.");
    }

    if (!QFileInfo(yritys).isDir() && !QDir().mkpath(yritys))
        fail(korvio::err::PathNotFound, korvio::errorText(korvio::err::PathNotFound) + QLatin1Char(' ') + yritys);
    const int yritysFd = rt::openShared(yritys, O_RDONLY | O_DIRECTORY);
    if (yritysFd < 0) kirjoitusvirhe(errno, yritys);
    const std::unique_ptr<int, void (*)(int*)> sulje(new int(yritysFd), [](int* fd) {
        ::close(*fd);
        delete fd;
    });
    const QString eiPalautettu = QStringLiteral(" Yrityksen tiedostot ovat ennallaan; mitään ei palautettu.");
    // Every file is decompressed into the restore's own work folder in the company folder
    // (which is shared: no name there that anyone could plant is written), and each must be
    // whole, a database passing SQLite's integrity check, before any company file changes.
    // Until the journal is in place, the work folder goes with everything in it whenever the
    // restore stops, and the company stays as it was.
    std::unique_ptr<Tyokansio> tyo;
    try {
        poistaJaanteet(yritysFd, kPalautusTyo);
        tyo = std::make_unique<Tyokansio>(yritysFd, yritys, kPalautusTyo);
        for (const Sisalto& s : tiedostot) {
            QStringList polut;
            for (const QString& p : s.palat)
                polut << kansio + QLatin1Char('/') + p;
            const QString polku = tyo->polku(s.nimi);
            const int fd = ::openat(tyo->fd(), QFile::encodeName(s.nimi).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) kirjoitusvirhe(errno, yritys);
            const std::unique_ptr<int, void (*)(int*)> suljeTiedosto(new int(fd), [](int* f) {
                ::close(*f);
                delete f;
            });
            const QString vika = pura(
                s, polut, [&](const QByteArray& tavut) { kirjoitaKaikki(fd, tavut.constData(), tavut.size(), polku); },
                nullptr, sisalto.tunniste);
            if (!vika.isEmpty())
                return vika + QStringLiteral(" Mitään ei palautettu.");
            synkronoi(fd, polku);
            // A database is checked whole; so is a file put in the place of one.
            if ((EuroBasYht2::fe_OnkoSQLiteTiedosto(polku)
                 || EuroBasYht2::fe_OnkoSQLiteTiedosto(yritys + QLatin1Char('/') + s.nimi))
                && !db::passesIntegrityCheck(polku))
                return QStringLiteral("Varmuuskopion tiedosto %1 on vioittunut: tietokannan eheystarkistus ei hyväksy sitä. "
                                      "Mitään ei palautettu.")
                    .arg(s.nimi);
        }
        // The journal names the work folder and its files: from the moment it is in place the
        // restore is finished, by this run or, after a killed one, by the next opening of the
        // company or the next restore.
        QStringList rivit{QStringLiteral("KANSIO = ") + QFile::decodeName(tyo->nimi())};
        for (const Sisalto& s : tiedostot)
            rivit << QStringLiteral("TIEDOSTO = ") + s.nimi;
        kirjoitaTuoreena(yritys + QLatin1Char('/') + kPalautusLoki, rivitTavuina(rivit, rt::CodePage::Utf8));
    } catch (const korvio::RuntimeError& e) {
        if (e.number != korvio::err::DiskFull && e.number != korvio::err::PermissionDenied
            && e.number != korvio::err::DiskNotReady)
            throw;
        return QStringLiteral("Varmuuskopiota ei voitu palauttaa yritykseen ") + yritys + QStringLiteral(": ")
               + palautuksenEste(e, yritys) + eiPalautettu;
    }
    QStringList nimet;
    for (const Sisalto& s : tiedostot)
        nimet << s.nimi;
    const QString vika = siirraPaikoilleen(yritysFd, tyo->fd(), tyo->nimi(), nimet);
    tyo->jata();
    if (!vika.isEmpty())
        return QStringLiteral("Varmuuskopion palautus yritykseen ") + yritys + QStringLiteral(" jäi kesken (") + vika
               + QStringLiteral("). Palautus viimeistellään, kun yritys seuraavan kerran avataan tai varmuuskopio "
                                "palautetaan uudestaan.");
    return {};
}

void PalautaVarmuuskopio(const QString& yrityskansio)
{
    EuroBasYht2::suojattu(12, QStringLiteral("VovAloitus"), QStringLiteral("PalautaVarmuuskopio"), [&] {
        const QString kysymys = QStringLiteral("Varmuuskopion palauttaminen onnistuu parhaiten seuraavasti:") + nl()
                                + QStringLiteral("(1) poistutaan ohjelmasta") + nl()
                                + QStringLiteral("(2) käynnistetään ohjelma") + nl() + QStringLiteral("(3) valitaan yritys")
                                + nl() + QStringLiteral("(4) valitaan Tiedosto|Palauta varmuuskopio") + nl() + nl()
                                + QStringLiteral("Aloitetaanko varmuuskopion palauttaminen?");
        if (forms::MsgBox(kysymys, forms::vbYesNo, QStringLiteral("Palautetaan varmuuskopio")) != forms::vbYes)
            return;
        const QString media = forms::BrowseForFolder(QStringLiteral("Palautetaan varmuuskopio yritykseen ") + yrityskansio
                                                     + QStringLiteral(". Valitse kansio, jossa varmuuskopio on."));
        if (media.isEmpty())
            return;
        forms::setMousePointer(forms::vbHourglass);
        const QString syy = fe_PalautaKansiosta(media, yrityskansio);
        forms::setMousePointer(forms::vbDefault);
        if (!syy.isEmpty())
            forms::MsgBox(syy, forms::vbExclamation, QStringLiteral("Varmuuskopion palautus"));
    });
}

} // namespace Aloitus
