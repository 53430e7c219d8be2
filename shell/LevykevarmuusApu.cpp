// What the backup in pieces and its restore share: the medium's files, the reader of the
// pieces, and the private work folders.
#include "shell/LevykevarmuusApu.h"

#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <zlib.h>

namespace Aloitus::levykeapu {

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
    return korvio::systemErrorText(virhe);
}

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
        fail(korvio::err::DiskNotReady, korvio::fileErrorMessage(QDir::toNativeSeparators(polku), virhe));
    default:
        fail(korvio::err::PathFileAccessError,
             korvio::fileErrorMessage(QDir::toNativeSeparators(polku), virhe));
    }
}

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

void synkronoi(int fd, const QString& polku)
{
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) kirjoitusvirhe(errno, polku);
}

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

void tyhjennaJaPoista(int kansioFd, const QByteArray& nimi, int fd)
{
    (void)rt::removeContents(fd);
    struct stat oma {}, nimetty {};
    if (::fstat(fd, &oma) == 0 && ::fstatat(kansioFd, nimi.constData(), &nimetty, AT_SYMLINK_NOFOLLOW) == 0
        && oma.st_dev == nimetty.st_dev && oma.st_ino == nimetty.st_ino)
        ::unlinkat(kansioFd, nimi.constData(), AT_REMOVEDIR);
}

void poistaJaanteet(int kansioFd, const QByteArray& etuliite)
{
    rt::sweepWork(kansioFd, {{etuliite, QByteArray()}});
}

Tyokansio::Tyokansio(int kansioFd, const QString& kansio, const QByteArray& etuliite) : m_kansio(kansio)
{
    if (const int virhe = m_tyo.create(kansioFd, etuliite)) kirjoitusvirhe(virhe, kansio);
    // A file system that keeps no rights cannot keep other accounts out of the folder.
    if (!omaKansio(m_tyo.fd())) {
        m_tyo.remove();
        fail(korvio::err::PathFileAccessError,
             QStringLiteral("Kansioon %1 ei voi tehdä työkansiota, jota muut käyttäjät eivät voi muuttaa.")
                 .arg(QDir::toNativeSeparators(kansio)));
    }
}

Tyokansio::~Tyokansio()
{
    m_tyo.remove();
}

QString Tyokansio::polku() const
{
    return m_kansio + QLatin1Char('/') + QFile::decodeName(m_tyo.name());
}

QString Tyokansio::polku(const QString& tiedosto) const
{
    return polku() + QLatin1Char('/') + tiedosto;
}

void Tyokansio::jata()
{
    m_tyo.release();
}

namespace {

// Reads the pieces of one file, in the folder open as `kansioFd`, as one stream. Each piece gives
// the bytes it had when the reader was made; a piece whose checksum the backup recorded is
// checked once read whole.
class PalaLukija {
  public:
    // `tarkisteet`: the checksum the backup recorded for each piece (empty: none). The folder may
    // be shared: a piece that is another account's link raises here, and only a plain file is read.
    PalaLukija(int kansioFd, QString kansio, QStringList palat, QList<QByteArray> tarkisteet)
        : m_kansioFd(kansioFd), m_kansio(std::move(kansio)), m_palat(std::move(palat)),
          m_tarkisteet(std::move(tarkisteet)) {
        for (const QString& p : m_palat) {
            m_alut << m_koko;
            const int fd = rt::openForReading(m_kansioFd, m_kansio, p);
            struct stat st {};
            if (::fstat(fd, &st) == 0) m_koko += st.st_size;
            ::close(fd);
        }
        m_tarkisteet.resize(m_palat.size());
    }
    ~PalaLukija() { sulje(); }
    PalaLukija(const PalaLukija&) = delete;
    PalaLukija& operator=(const PalaLukija&) = delete;

    // The bytes of the pieces not read yet, and those read.
    qint64 jaljella() const { return m_koko - m_kohta; }
    qint64 kohta() const { return m_kohta; }

    // The pieces that hold the bytes [alku, loppu) of the stream (the last one when none does).
    QStringList palat(qint64 alku, qint64 loppu) const {
        QStringList out;
        for (int i = 0; i < m_palat.size(); ++i) {
            if (m_alut[i] < loppu && m_alut[i] + koko(i) > alku) out << m_palat[i];
        }
        if (out.isEmpty() && !m_palat.isEmpty()) out << m_palat.last();
        return out;
    }

    // The piece that lacks bytes when the stream ends before its format says. The writer fills
    // every piece but the last to the same size, so a piece before the last that is shorter
    // than the others is the one; else the last piece was cut.
    QString vajaa() const {
        qint64 taysi = 0;
        for (int i = 0; i + 1 < m_palat.size(); ++i)
            taysi = std::max(taysi, koko(i));
        for (int i = 0; i + 1 < m_palat.size(); ++i) {
            if (koko(i) != taysi) return m_palat[i];
        }
        return m_palat.isEmpty() ? QString() : m_palat.last();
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
            if (m_fd < 0 && !avaaSeuraava()) break;
            const int i = m_next - 1;
            const qint64 loppu = m_alut[i] + koko(i);
            const QByteArray part = lue(std::min(count - out.size(), loppu - m_kohta), i);
            m_hash.addData(part);
            out += part;
            m_kohta += part.size();
            if (m_kohta == loppu) {
                sulje();
                if (m_vieras.isEmpty() && !m_ohitettu && !m_tarkisteet[i].isEmpty() &&
                    m_hash.result() != m_tarkisteet[i])
                    m_vieras = m_palat[i];
            }
        }
        return out;
    }

    // Passes over `count` bytes without reading them (at most to the end of the pieces). The
    // pieces' checksums are then not checked: vieras() belongs to a reader that reads every byte.
    void ohita(qint64 count) {
        m_ohitettu = true;
        while (count > 0) {
            if (m_fd < 0 && !avaaSeuraava()) break;
            const int i = m_next - 1;
            const qint64 loppu = m_alut[i] + koko(i);
            const qint64 n = std::min(count, loppu - m_kohta);
            if (::lseek(m_fd, n, SEEK_CUR) < 0) eiLuettu(i, errno);
            m_kohta += n;
            count -= n;
            if (m_kohta == loppu) sulje();
        }
    }

  private:
    // Opens the next piece; false when there is none.
    bool avaaSeuraava() {
        if (m_next >= m_palat.size()) return false;
        // The medium may be shared: a piece that is another account's link is refused, and
        // only a plain file is read.
        m_fd = rt::openForReading(m_kansioFd, m_kansio, m_palat[m_next++]);
        m_hash.reset();
        return true;
    }

    // Up to `n` bytes of the open piece `i`: fewer only at its end.
    QByteArray lue(qint64 n, int i) {
        QByteArray out(n, Qt::Uninitialized);
        qint64 saatu = 0;
        while (saatu < n) {
            const ssize_t k = ::read(m_fd, out.data() + saatu, size_t(n - saatu));
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) eiLuettu(i, errno);
            if (k == 0) break;
            saatu += k;
        }
        if (saatu == 0 && n > 0) eiLuettu(i, 0);
        out.truncate(saatu);
        return out;
    }

    // A piece that could not be read to its end (`virhe`: the system's reason, 0 when the piece
    // ended before its size).
    [[noreturn]] void eiLuettu(int i, int virhe) const {
        const QString pala = QDir::toNativeSeparators(m_kansio + QLatin1Char('/') + m_palat[i]);
        if (virhe == 0)
            fail(korvio::err::PathFileAccessError,
                 QStringLiteral("Varmuuskopion palaa %1 ei voitu lukea loppuun: se on lyhyempi kuin "
                                "varmuuskopioitaessa. Tarkista muistitikku tai levy ja yritä uudelleen.")
                     .arg(pala));
        fail(korvio::err::PathFileAccessError,
             QStringLiteral("Varmuuskopion palaa %1 ei voitu lukea loppuun: %2. %3")
                 .arg(pala, korvio::systemErrorText(virhe), korvio::fileErrorAdvice(virhe)));
    }

    void sulje() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    qint64 koko(int i) const { return (i + 1 < m_palat.size() ? m_alut[i + 1] : m_koko) - m_alut[i]; }

    int m_kansioFd = -1;
    QString m_kansio;
    QStringList m_palat;
    QList<QByteArray> m_tarkisteet;
    QList<qint64> m_alut; // where each piece begins in the stream
    qint64 m_koko = 0;
    qint64 m_kohta = 0;
    int m_next = 0;
    int m_fd = -1;
    QCryptographicHash m_hash{kTarkiste};
    QString m_vieras;
    bool m_ohitettu = false;
};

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

} // namespace

QString heksana(const QByteArray& tarkiste)
{
    return QString::fromLatin1(tarkiste.toHex());
}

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

namespace {

// One block of the stream inflated into a buffer of the size it declares: the block is whole
// when its stream ends exactly there and uses every byte of the block. Empty when it does not
// (it would give more or less than it declares, or it is no zlib stream). Memory never grows
// past what the block declares, however far its stream would inflate.
QByteArray puraLohko(const QByteArray& packed, quint32 koko) {
    QByteArray block(qsizetype(koko), Qt::Uninitialized);
    z_stream z{};
    if (::inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData())) + 4;
    z.avail_in = uInt(packed.size() - 4);
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = uInt(koko);
    const int tulos = ::inflate(&z, Z_FINISH);
    const bool ehja = tulos == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
    ::inflateEnd(&z);
    return ehja ? block : QByteArray();
}

// The walk over the stream of a file's pieces that mittaa and pura share: with `purkaen` each
// block is inflated and handed to `out`, else only its header is read and the rest passed over.
QString kayLapi(const Sisalto& s, int kansioFd, const QString& kansio, bool purkaen,
                const std::function<void(const QByteArray&)>& out, QByteArray* tiiviste,
                const QString& tunniste, qint64 enintaan, qint64* tavut) {
    QCryptographicHash hash(kTarkiste);
    PalaLukija in(kansioFd, kansio, s.palat, s.palaTarkisteet);
    // A piece of another backup, or one damaged, is named by its checksum when the backup
    // recorded one; else by where the stream breaks. Passing over bytes leaves the pieces'
    // checksums to a reader of their own.
    const auto vieras = [&]() {
        if (purkaen) return in.vieras();
        PalaLukija koko(kansioFd, kansio, s.palat, s.palaTarkisteet);
        return koko.vieras();
    };
    const auto vierasViesti = [&](const QString& pala) {
        return QStringLiteral(
                   "Varmuuskopion tiedoston %1 pala %2 ei kuulu tähän varmuuskopioon%3: se on toisesta "
                   "varmuuskopiosta tai vioittunut.")
            .arg(s.nimi, pala, tunniste.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tunniste));
    };
    const auto broken = [&](const QStringList& palat) {
        if (const QString v = vieras(); !v.isEmpty()) return vierasViesti(v);
        return QStringLiteral("Varmuuskopion tiedosto %1 on vioittunut (%2).").arg(s.nimi, palaTeksti(palat));
    };
    // No more than the pieces were found to declare before, or than the backup recorded.
    const qint64 raja = s.koko >= 0 ? s.koko : enintaan;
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
        if (n <= 4 || qint64(n) > kSuurinPakattu) return broken(in.palat(alku, alku + 4));
        if (qint64(n) > in.jaljella()) return broken({in.vajaa()});
        // qCompress puts the uncompressed size first: a block of the backup holds at least a
        // byte, at most kLohko, and no more than its compressed bytes can give.
        const QByteArray alkuosa = in.read(4);
        if (alkuosa.size() != 4) return broken({in.vajaa()});
        const quint32 koko = qFromBigEndian<quint32>(alkuosa.constData());
        if (koko == 0 || koko > quint32(kLohko) || qint64(koko) > kSuurinSuhde * (qint64(n) - 4) ||
            (raja >= 0 && purettu + koko > raja))
            return broken(in.palat(alku, alku + 4 + n));
        if (!purkaen) {
            in.ohita(n - 4);
            purettu += koko;
            continue;
        }
        const QByteArray packed = alkuosa + in.read(n - 4);
        if (packed.size() != qint64(n)) return broken({in.vajaa()});
        const QByteArray block = puraLohko(packed, koko);
        if (block.isEmpty()) return broken(in.palat(alku, in.kohta()));
        hash.addData(block);
        purettu += block.size();
        if (out) out(block);
    }
    // A length that reads back as zeros ends the stream early: bytes are left after it.
    if (in.jaljella() != 0) return broken(in.palat(loppumerkki, loppumerkki + 4));
    // The pass over the headers reads the pieces whole for their checksums only to name what
    // is wrong: a restore reads each piece once more, not twice.
    const bool kokoEri = s.koko >= 0 && purettu != s.koko;
    if (purkaen || kokoEri) {
        if (const QString v = vieras(); !v.isEmpty()) return vierasViesti(v);
    }
    if (kokoEri)
        return QStringLiteral(
                   "Varmuuskopion tiedosto %1 on vioittunut: siitä saadaan %2 tavua, varmuuskopioitaessa "
                   "se oli %3 tavua.")
            .arg(s.nimi)
            .arg(purettu)
            .arg(s.koko);
    if (tavut) *tavut = purettu;
    if (!purkaen) return {};
    const QByteArray saatu = hash.result();
    if (!s.tarkiste.isEmpty() && saatu != s.tarkiste)
        return QStringLiteral(
                   "Varmuuskopion tiedosto %1 ei ole se, joka varmuuskopioitiin: sen tarkiste ei täsmää "
                   "(%2).")
            .arg(s.nimi, palaTeksti(in.palat(0, in.kohta())));
    if (tiiviste) *tiiviste = saatu;
    return {};
}

} // namespace

QString mittaa(const Sisalto& s, int kansioFd, const QString& kansio, qint64& tavut, const QString& tunniste) {
    tavut = 0;
    return kayLapi(s, kansioFd, kansio, false, {}, nullptr, tunniste, -1, &tavut);
}

QString pura(const Sisalto& s, int kansioFd, const QString& kansio,
             const std::function<void(const QByteArray&)>& out, QByteArray* tiiviste, const QString& tunniste,
             qint64 enintaan) {
    return kayLapi(s, kansioFd, kansio, true, out, tiiviste, tunniste, enintaan, nullptr);
}

QStringList lueRivit(int kansioFd, const QString& kansio, const QString& nimi) {
    const int fd = rt::openForReading(kansioFd, kansio, nimi);
    QByteArray tavut;
    char puskuri[65536];
    for (;;) {
        const ssize_t n = ::read(fd, puskuri, sizeof puskuri);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int virhe = errno;
            ::close(fd);
            fail(korvio::err::PathFileAccessError,
                 korvio::fileErrorMessage(QDir::toNativeSeparators(kansio + QLatin1Char('/') + nimi), virhe));
        }
        if (n == 0) break;
        tavut.append(puskuri, n);
    }
    ::close(fd);
    // As the runtime reads a UTF-8 text file: a DOS end-of-file mark at the very end and the
    // UTF-8 mark at the start are not part of it.
    if (tavut.endsWith('\x1A')) tavut.chop(1);
    if (tavut.startsWith("\xEF\xBB\xBF")) tavut.remove(0, 3);
    return rt::splitLines(QString::fromUtf8(tavut));
}

Luettelo lueSisalto(int kansioFd, const QString& kansio) {
    Luettelo luettelo;
    QList<Sisalto>& out = luettelo.tiedostot;
    for (const QString& line : lueRivit(kansioFd, kansio, kSisalto)) {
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

bool onSivutiedosto(const QString& nimi) {
    const QString n = nimi.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal")) ||
           n.endsWith(QLatin1String("-shm"));
}

} // namespace Aloitus::levykeapu
