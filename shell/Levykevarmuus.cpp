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
#include <QRegularExpression>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace Aloitus {

QString gVarmuusTunniste;

namespace {

const bool g_levykevarmuusNollaus = (Globaalit::addSharedStateReset([] { gVarmuusTunniste.clear(); }), true);

// Run state: the medium's number (one folder per run here) and whether files there may
// be replaced without asking.
int g_levyke = 0;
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

// A small text file of the medium (tietoja.txt, sisalto.txt), written as a fresh file.
void kirjoitaRivit(const QString& polku, const QStringList& rivit, rt::CodePage cp = rt::CodePage::Windows1252)
{
    QString teksti;
    for (const QString& r : rivit)
        teksti += r + QStringLiteral("\r\n");
    kirjoitaTuoreena(polku, rt::encode(teksti, cp));
}

// Writes a byte stream into numbered pieces name.001, name.002, ... of at most `size`
// bytes each.
class PalaKirjoittaja {
  public:
    PalaKirjoittaja(QString kansio, QString nimi, qint64 koko) : m_kansio(std::move(kansio)), m_nimi(std::move(nimi)), m_koko(koko) {}

    void write(const QByteArray& bytes)
    {
        qint64 done = 0;
        while (done < bytes.size()) {
            if (!m_file.isOpen() || m_used >= m_koko)
                next();
            const qint64 n = std::min<qint64>(bytes.size() - done, m_koko - m_used);
            if (m_file.write(bytes.constData() + done, n) != n)
                fail(m_file.error() == QFileDevice::ResourceError ? korvio::err::DiskFull : korvio::err::PathFileAccessError,
                     m_file.errorString() + QLatin1Char(' ') + m_file.fileName());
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
        if (m_file.isOpen())
            m_file.close();
        for (const QString& p : m_palat)
            QFile::remove(m_kansio + QLatin1Char('/') + p);
        m_palat.clear();
        m_tarkisteet.clear();
    }

    const QStringList& palat() const { return m_palat; }
    // The checksum of each piece, in the order of palat(), once finish() has run.
    const QList<QByteArray>& tarkisteet() const { return m_tarkisteet; }

  private:
    void close()
    {
        if (!m_file.isOpen())
            return;
        if (!m_file.flush())
            fail(korvio::err::DiskFull, m_file.errorString() + QLatin1Char(' ') + m_file.fileName());
        m_file.close();
        m_tarkisteet << m_hash.result();
        m_hash.reset();
    }

    void next()
    {
        close();
        const QString nimi = m_nimi + QStringLiteral(".%1").arg(m_palat.size() + 1, 3, 10, QLatin1Char('0'));
        const QString polku = m_kansio + QLatin1Char('/') + nimi;
        // The medium may be shared: a piece is always a new file, never one (or a link)
        // that was left under its name.
        const int fd = avaaUutena(polku);
        if (fd < 0)
            fail(errno == ENOSPC ? korvio::err::DiskFull : korvio::err::PathFileAccessError,
                 QString::fromLocal8Bit(std::strerror(errno)) + QLatin1Char(' ') + polku);
        m_file.setFileName(polku);
        if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            fail(korvio::err::PathFileAccessError, m_file.errorString() + QLatin1Char(' ') + polku);
        }
        m_palat << nimi;
        m_used = 0;
    }

    QString m_kansio;
    QString m_nimi;
    qint64 m_koko;
    QFile m_file;
    qint64 m_used = 0;
    QStringList m_palat;
    QCryptographicHash m_hash{kTarkiste};
    QList<QByteArray> m_tarkisteet;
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

// The compressed stream: "KVZ1", then blocks of a 4-byte big-endian length and that many
// bytes of qCompress output, ended by a length of 0, the last bytes of the last piece.
// tiiviste and koko, when given, receive the checksum and the number of the bytes that were
// compressed, palaTarkisteet the checksum of each piece.
QStringList pakkaa(const QString& lahde, const QString& kansio, const QString& nimi, qint64 palakoko,
                   QByteArray* tiiviste = nullptr, qint64* koko = nullptr,
                   QList<QByteArray>* palaTarkisteet = nullptr) {
    qint64 luettu = 0;
    QCryptographicHash hash(kTarkiste);
    // Below the data root a link of another account is refused; only a plain file is read.
    const int fd = rt::openForReading(lahde);
    QFile in(lahde);
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        fail(korvio::err::PermissionDenied, in.errorString() + QLatin1Char(' ') + lahde);
    }
    PalaKirjoittaja out(kansio, nimi, palakoko);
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
    } catch (...) {
        out.discard();
        throw;
    }
    if (tiiviste)
        *tiiviste = hash.result();
    if (koko)
        *koko = luettu;
    if (palaTarkisteet) *palaTarkisteet = out.tarkisteet();
    return out.palat();
}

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
QString pura(const Sisalto& s, const QStringList& palaPolut, QFileDevice* out, QByteArray* tiiviste = nullptr,
             const QString& tunniste = {}) {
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
        if (out && out->write(block) != block.size())
            fail(out->error() == QFileDevice::ResourceError ? korvio::err::DiskFull : korvio::err::PathFileAccessError,
                 out->errorString() + QLatin1Char(' ') + out->fileName());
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

// When an old backup in the folder is replaced, its pieces go first, so that no piece of
// it can be taken for part of the new one. Only plain names are removed.
void poistaVanhat(const QString& kohde)
{
    const QString polku = kohde + QLatin1Char('/') + kSisalto;
    if (!QFileInfo::exists(polku))
        return;
    for (const Sisalto& s : lueSisalto(polku).tiedostot) {
        for (const QString& p : s.palat) {
            if (fe_KelpaaTiedostonimeksi(p))
                QFile::remove(kohde + QLatin1Char('/') + p);
        }
    }
    QFile::remove(polku);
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

bool TallennaVarmuuskopionTiedot(QString& kohde, int vaihe, const QString& tila)
{
    if (vaihe == 1 || gVarmuusTunniste.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        gVarmuusTunniste = now.date().toString(QStringLiteral("d.M.yyyy")) + QLatin1Char(' ')
                           + now.time().toString(QStringLiteral("H:mm:ss"));
        g_levyke = 1;
    }
    if (vaihe == 1 && tila != QStringLiteral("ainapäälle")) {
        while (QFileInfo::exists(kohde + QLatin1Char('/') + kTietoja)) {
            // Enter keeps the old backup.
            const int vastaus = forms::MsgBox(QStringLiteral("Levykkeelle on jo tallennettu varmuuskopio.") +
                                                  nl() + QStringLiteral("Korvataanko vanha varmuuskopio?"),
                                              forms::vbYesNo + forms::vbDefaultButton2,
                                              QStringLiteral("LEVYKKEELLÄ ON JO VARMUUSKOPIO"));
            if (vastaus == forms::vbYes) {
                g_korvaa = true;
                break;
            }
            QString uusi;
            if (forms::MsgBox(QStringLiteral("Vaihda asemaan uusi levyke"), forms::vbOKCancel,
                              QStringLiteral("VAIHDA UUSI LEVYKE"))
                == forms::vbOK)
                uusi = forms::BrowseForFolder(QStringLiteral("Valitse kansio, johon varmuuskopio tallennetaan"), kohde);
            if (uusi.isEmpty()) {
                forms::MsgBox(QStringLiteral("Varmuuskopiointi keskeytetty"), forms::vbOKOnly,
                              QStringLiteral("Varmuuskopiointi keskeytetty"));
                return false;
            }
            kohde = withoutTrailingSlash(uusi);
        }
    }
    const QString polku = kohde + QLatin1Char('/') + kTietoja;
    try {
        const QDateTime now = QDateTime::currentDateTime();
        QStringList lines{
            QStringLiteral("HAKEMISTO = ") + gFirmanPolku,
            QStringLiteral("TUNNISTE = ") + gVarmuusTunniste,
            QStringLiteral("PÄIVÄMÄÄRÄ = ") + now.date().toString(QStringLiteral("d.M.yyyy")),
            QStringLiteral("KELLONAIKA = ") + now.time().toString(QStringLiteral("H:mm:ss")),
            QStringLiteral("LEVYKE = ") + QString::number(g_levyke),
        };
        if (vaihe == 0)
            lines << QStringLiteral("VIIMEINENLEVYKE = TRUE");
        kirjoitaRivit(polku, lines);
    } catch (...) {
        EuroBasYht2::se_Pulma(4010, QStringLiteral("VovAloitus:TallennaVarmuuskopionTiedot"), polku);
    }
    return true;
}

KopioinninTulos KopioiLevykkeelle(const QString& tiedosto, const QString& kohde, qint64 palakoko,
                                  QStringList& palat, QByteArray* tiiviste, qint64* koko,
                                  QList<QByteArray>* palaTarkisteet) {
    const QString nimi = QFileInfo(tiedosto).fileName();
    const auto eiKopioitu = [&] {
        forms::MsgBox(QStringLiteral("Tiedostoa ") + nimi + QStringLiteral(" ei varmuuskopioitu."), forms::vbOKOnly,
                      QStringLiteral("Huomautus"));
        return KopioinninTulos::Ohitettu;
    };
    if (!g_korvaa && QFileInfo::exists(kohde + QLatin1Char('/') + nimi + QStringLiteral(".001"))) {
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
            const QStringList uudet = pakkaa(lahde, kohde, nimi, palakoko, tiiviste, koko, palaTarkisteet);
            QFile::remove(tilapainen);
            palat << uudet;
            return KopioinninTulos::Kopioitu;
        } catch (const korvio::RuntimeError& e) {
            QFile::remove(tilapainen);
            const QString koko = QString::number(QFileInfo(tiedosto).size());
            QString otsikko = QStringLiteral("Pulma");
            QString teksti;
            if (e.number == korvio::err::DiskFull) {
                otsikko = QStringLiteral("LEVYKE TÄYNNÄ");
                teksti = QStringLiteral("Levyke on täynnä. Vaihda levyke.") + nl() + QStringLiteral("(tiedosto: ") + nimi
                         + QStringLiteral(", koko ") + koko + QStringLiteral(" tavua)") + nl() + nl()
                         + QStringLiteral("Kopioidaanko tiedosto ") + nimi + QStringLiteral(" uudelle levylle ?");
            } else {
                teksti = QStringLiteral("Tiedoston kopiointi ei onnistu.") + nl() + tiedosto + QStringLiteral(" -> ") + kohde
                         + QLatin1Char('/') + nimi + nl() + QStringLiteral("Tiedoston koko: ") + koko
                         + QStringLiteral(" tavua.") + nl() + QStringLiteral("Virhenumero: ") + QString::number(e.number)
                         + nl() + QStringLiteral("Virheteksti: ") + e.description + nl() + nl()
                         + QStringLiteral("Kokeillaanko uudestaan?");
            }
            const int vastaus = forms::MsgBox(teksti, forms::vbYesNoCancel, otsikko);
            if (vastaus == forms::vbYes)
                continue;
            if (vastaus == forms::vbNo)
                return eiKopioitu();
            forms::setMousePointer(forms::vbDefault);
            forms::MsgBox(QStringLiteral("Varmuuskopiointi keskeytetty.") + nl()
                              + QStringLiteral("Kaikkia tiedostoja ei ole varmuuskopioitu."),
                          forms::vbOKOnly, QStringLiteral("Huomautus"));
            return KopioinninTulos::Keskeytetty;
        }
    }
}

Varmuuskopiointi fe_VarmuuskopioiTiedostot(QString& kohde, const QString& yrityskansio, const QStringList& tiedostot,
                                           qint64 palakoko, const QString& tila, bool tarkista)
{
    Varmuuskopiointi tulos;
    kohde = withoutTrailingSlash(kohde);
    const QString yritys = withoutTrailingSlash(yrityskansio);
    palakoko = std::max<qint64>(palakoko, 1024);
    gVarmuusTunniste.clear();
    g_korvaa = tila == QStringLiteral("ainapäälle");
    if (!QFileInfo(kohde).isDir() && !QDir().mkpath(kohde))
        fail(korvio::err::PathNotFound, korvio::errorText(korvio::err::PathNotFound) + QLatin1Char(' ') + kohde);
    if (!TallennaVarmuuskopionTiedot(kohde, 1, tila)) {
        tulos.tila = Varmuuskopiointi::Keskeytetty;
        return tulos;
    }
    forms::setMousePointer(forms::vbHourglass);
    if (g_korvaa)
        poistaVanhat(kohde);

    // The list names the run, and records each file's checksum and each piece's, so that a
    // restore takes no piece of another run for one of this.
    QList<Sisalto> kopioidut;
    QStringList sisalto{QStringLiteral("TUNNISTE = ") + gVarmuusTunniste};
    for (const QString& nimi : tiedostot) {
        Sisalto k{nimi, {}};
        switch (KopioiLevykkeelle(yritys + QLatin1Char('/') + nimi, kohde, palakoko, k.palat, &k.tarkiste,
                                  &k.koko, &k.palaTarkisteet)) {
        case KopioinninTulos::Kopioitu:
            sisalto << QStringLiteral("TIEDOSTO = ") + nimi
                    << QStringLiteral("KOKO = ") + QString::number(k.koko)
                    << QStringLiteral("TARKISTE = ") + heksana(k.tarkiste);
            for (int i = 0; i < k.palat.size(); ++i)
                sisalto << QStringLiteral("PALA = ") + k.palat[i]
                        << QStringLiteral("PALATARKISTE = ") + heksana(k.palaTarkisteet.value(i));
            kopioidut << k;
            break;
        case KopioinninTulos::Ohitettu:
            tulos.ohitetut << nimi;
            break;
        case KopioinninTulos::Keskeytetty:
            tulos.tila = Varmuuskopiointi::Keskeytetty;
            return tulos;
        }
    }
    // A run that copied nothing (every file left out, as when the user kept each old copy)
    // leaves the folder's list as it was: an empty one would make the older backup there one
    // that cannot be restored.
    if (!kopioidut.isEmpty()) kirjoitaRivit(kohde + QLatin1Char('/') + kSisalto, sisalto, rt::CodePage::Utf8);
    if (tarkista) {
        // Every file is read back from its pieces: what comes out must be what went in.
        for (const Sisalto& k : kopioidut) {
            QStringList polut;
            for (const QString& p : k.palat)
                polut << kohde + QLatin1Char('/') + p;
            bool ehja = true;
            try {
                ehja = pura(k, polut, nullptr).isEmpty();
            } catch (const korvio::RuntimeError&) {
                ehja = false;
            }
            if (!ehja) {
                tulos.tila = Varmuuskopiointi::Epaonnistui;
                tulos.epaonnistunut = k.nimi;
                forms::setMousePointer(forms::vbDefault);
                return tulos;
            }
        }
    }
    TallennaVarmuuskopionTiedot(kohde, 0, tila);
    forms::setMousePointer(forms::vbDefault);
    tulos.tila = Varmuuskopiointi::Valmis;
    return tulos;
}

bool fe_TeeLevykevarmuus(QString kohde, qint64 palakoko, const QString& tila)
{
    const QString yritys = withoutTrailingSlash(gFirmanPolku);
    const Varmuuskopiointi tulos =
        fe_VarmuuskopioiTiedostot(kohde, yritys, fe_VarmuuskopioitavatTiedostot(yritys), palakoko, tila, false);
    if (tulos.tila != Varmuuskopiointi::Valmis)
        return false;

    // The message says plainly what the backup does not hold.
    QString viesti = QStringLiteral("Varmuuskopiointi suoritettu.") + nl()
                     + QStringLiteral("Kirjoita levykkeen päälle päivämäärä ja järjestysnumero");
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

QString fe_PalautaKansiosta(const QString& media, const QString& yrityskansio)
{
    const QString kansio = withoutTrailingSlash(media);
    const QString yritys = withoutTrailingSlash(yrityskansio);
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
    // Each file is decompressed into a fresh work file of its own beside the target (the
    // company folder is shared: a name anyone can guess could hold a planted link); the
    // work files that are left when anything fails are removed with their objects. A file
    // whose pieces are damaged, or a database that SQLite's integrity check does not pass,
    // leaves every file of the company as it was.
    std::vector<std::unique_ptr<TuoreTiedosto>> valmiit;
    for (const Sisalto& s : tiedostot) {
        QStringList polut;
        for (const QString& p : s.palat)
            polut << kansio + QLatin1Char('/') + p;
        valmiit.push_back(std::make_unique<TuoreTiedosto>(yritys + QLatin1Char('/') + s.nimi, QStringLiteral(".~palautus")));
        TuoreTiedosto& tyo = *valmiit.back();
        const QString vika = pura(s, polut, &tyo.tiedosto(), nullptr, sisalto.tunniste);
        if (!vika.isEmpty())
            return vika + QStringLiteral(" Mitään ei palautettu.");
        tyo.kirjoitettu();
        // A database is checked whole; so is a file put in the place of one.
        if ((EuroBasYht2::fe_OnkoSQLiteTiedosto(tyo.polku()) || EuroBasYht2::fe_OnkoSQLiteTiedosto(tyo.kohde()))
            && !db::passesIntegrityCheck(tyo.polku()))
            return QStringLiteral("Varmuuskopion tiedosto %1 on vioittunut: tietokannan eheystarkistus ei hyväksy sitä. "
                                  "Mitään ei palautettu.")
                .arg(s.nimi);
    }
    for (const auto& v : valmiit) {
        // A journal left beside the old file would be applied to the restored one.
        for (const char* sivu : {"-journal", "-wal", "-shm"})
            QFile::remove(v->kohde() + QLatin1String(sivu));
        v->siirra();
    }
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
