// The restore of a backup from a medium folder, as the File menu's restore runs it: the
// question answered yes, the medium folder picked, then everything the restore does with
// the folder's table of contents (sisalto.txt) and its compressed pieces. The input is the
// medium: its parts (fuzz::osat) are sisalto.txt and then the pieces, in the order the
// table names them (a piece whose name is no plain file name is not made; an empty first
// part leaves the folder without a backup; nor is one whose name is too long for the file system).
// The company folder holds two files and a subfolder before the restore.
// Promises checked: nothing outside the company folder changes (the medium, the data root,
// the other companies); a refused or failed restore tells the user why and leaves the
// company folder as it was; a restore that reports nothing leaves each named file holding
// exactly what its pieces decompress to (a stream that ends where its format says, of the
// recorded size and checksum when the table gives them, from pieces that each have the
// checksum the table gives them; a table with the run's identifier gives every checksum),
// each restored database passing SQLite's integrity check, no SQLite side file (-journal,
// -wal, -shm) restored, and no work file behind. Each block gives exactly the bytes its header
// declares, never more: no restore reports nothing for a block that inflates past them, and
// (outside AddressSanitizer, whose own memory would hide it) no restore raises the process's
// peak memory by more than a few blocks, however far its blocks would inflate. A restore that
// reports nothing named each file and each piece once, and by names without a control character
// (an escape sequence, a line break).
#include "tests/fuzz/FuzzYritys.h"

#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/runtime/TextFile.h"
#include "shell/Levykevarmuus.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QtEndian>

#include <optional>
#include <sys/resource.h>
#include <zlib.h>

#if defined(__SANITIZE_ADDRESS__)
#define PALAUTUS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PALAUTUS_ASAN 1
#endif
#endif

namespace {

// A file's state: its bytes' hash, or "<dir>" for a folder.
using Tila = QMap<QString, QByteArray>;

QByteArray tiiviste(const QString& polku) {
    QFile f(polku);
    if (!f.open(QIODevice::ReadOnly)) return QByteArrayLiteral("<lukematon>");
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(&f);
    return h.result();
}

// Every file and folder below `juuri` (links not followed), leaving out `paitsi` and what is
// below it.
Tila tila(const QString& juuri, const QString& paitsi = {}) {
    Tila t;
    QDirIterator it(juuri, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (!paitsi.isEmpty() && (p == paitsi || p.startsWith(paitsi + '/'))) continue;
        const QFileInfo i = it.fileInfo();
        t[p.mid(juuri.size())] = i.isSymLink() ? QByteArrayLiteral("<link>")
                                 : i.isDir()   ? QByteArrayLiteral("<dir>")
                                               : tiiviste(p);
    }
    return t;
}

QString erot(const Tila& a, const Tila& b) {
    QStringList e;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value()) e << it.key();
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key())) e << it.key();
    return e.join(QStringLiteral(", "));
}

struct Merkinta {
    QString nimi;
    QStringList palat;
    qint64 koko = -1;          // "KOKO = bytes", -1 when the table gives none
    bool kokoKelvoton = false; // a "KOKO" line that is no size
    QStringList tarkisteet;    // its "TARKISTE" lines
    QMap<int, QStringList> palaTarkisteet; // per piece (its index) the "PALATARKISTE" lines after it
    QStringList irralliset;                // "PALATARKISTE" lines before its first piece
};

struct Taulukko {
    QString tunniste; // the last "TUNNISTE" line before the first file, trimmed
    QList<Merkinta> tiedostot;
};

// The table read as the program reads a UTF-8 text file: "TUNNISTE = run" first, then per
// file "TIEDOSTO = name", its "KOKO = bytes" and "TARKISTE = checksum" lines and its
// "PALA = piece" lines, each followed by its "PALATARKISTE = checksum".
Taulukko taulukko(const QString& polku) {
    Taulukko taulu;
    QList<Merkinta>& t = taulu.tiedostot;
    for (const QString& rivi : rt::readLines(polku, rt::CodePage::Utf8)) {
        const qsizetype at = rivi.indexOf(QStringLiteral(" = "));
        if (at < 0) continue;
        const QString avain = rivi.left(at).trimmed().toUpper();
        if (avain == QLatin1String("TUNNISTE") && t.isEmpty())
            taulu.tunniste = rivi.mid(at + 3).trimmed();
        else if (avain == QLatin1String("TIEDOSTO"))
            t.append({rivi.mid(at + 3), {}});
        else if (avain == QLatin1String("PALA") && !t.isEmpty())
            t.last().palat << rivi.mid(at + 3);
        else if (avain == QLatin1String("TARKISTE") && !t.isEmpty())
            t.last().tarkisteet << rivi.mid(at + 3);
        else if (avain == QLatin1String("PALATARKISTE") && !t.isEmpty()) {
            if (t.last().palat.isEmpty())
                t.last().irralliset << rivi.mid(at + 3);
            else
                t.last().palaTarkisteet[int(t.last().palat.size()) - 1] << rivi.mid(at + 3);
        } else if (avain == QLatin1String("KOKO") && !t.isEmpty()) {
            bool ok = false;
            const qint64 koko = rivi.mid(at + 3).toLongLong(&ok);
            t.last().koko = ok && koko >= 0 ? koko : -1;
            t.last().kokoKelvoton = !ok || koko < 0;
        }
    }
    return taulu;
}

// BLAKE2b-256 in hexadecimal, as `b2sum -l 256` prints it.
QString b2(const QByteArray& tavut) {
    return QString::fromLatin1(QCryptographicHash::hash(tavut, QCryptographicHash::Blake2b_256).toHex());
}

// Whether a name holds a control character (C0, DEL or C1), which no file name of a backup has.
bool ohjausmerkki(const QString& nimi) {
    for (const QChar c : nimi)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// SQLite's side files of a database, which a restore leaves out.
bool sivutiedosto(const QString& nimi) {
    const QString n = nimi.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal")) ||
           n.endsWith(QLatin1String("-shm"));
}

// One block (a qCompress block: the 4-byte big-endian size, then a zlib stream) inflated into
// a buffer of the size it declares, at least one byte and at most the 1 MiB a backup block
// holds; empty optional when its stream does not end exactly there, using every byte.
std::optional<QByteArray> lohko(const QByteArray& pakattu) {
    if (pakattu.size() < 4) return std::nullopt;
    const quint32 koko = qFromBigEndian<quint32>(pakattu.constData());
    if (koko == 0 || koko > (1u << 20)) return std::nullopt;
    QByteArray tulos(qsizetype(koko), '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pakattu.constData())) + 4;
    z.avail_in = uInt(pakattu.size() - 4);
    z.next_out = reinterpret_cast<Bytef*>(tulos.data());
    z.avail_out = uInt(koko);
    const bool ehja = inflate(&z, Z_FINISH) == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
    inflateEnd(&z);
    return ehja ? std::optional<QByteArray>(tulos) : std::nullopt;
}

// What the pieces hold once decompressed: "KVZ1", then blocks of a 4-byte big-endian length
// and a block that gives what it declares, up to a length of 0 that is the stream's last
// bytes. Empty optional when the stream is broken.
std::optional<QByteArray> purettu(const QByteArray& virta) {
    if (!virta.startsWith("KVZ1")) return std::nullopt;
    QByteArray tulos;
    qsizetype kohta = 4;
    for (;;) {
        if (virta.size() - kohta < 4) return std::nullopt;
        const quint32 n = qFromBigEndian<quint32>(virta.constData() + kohta);
        kohta += 4;
        if (n == 0) return kohta == virta.size() ? std::optional<QByteArray>(tulos) : std::nullopt;
        if (virta.size() - kohta < qint64(n)) return std::nullopt;
        const std::optional<QByteArray> osa = lohko(virta.mid(kohta, n));
        if (!osa) return std::nullopt;
        tulos += *osa;
        kohta += n;
    }
}

// The peak of the process's resident memory so far, in KiB.
long huippumuisti() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::uusiYritys();
    const fuzz::Siivous siivous;
    const QList<QByteArray> osat = fuzz::osat(fuzz::tavut(data, size));

    // The medium, and a company folder with files of its own that the backup may replace.
    const QString media = fuzz::kansio() + QStringLiteral("/media");
    const QString yritys = Globaalit::gDataKansio + QStringLiteral("palautettava");
    QDir(media).removeRecursively();
    QDir(yritys).removeRecursively();
    QDir().mkpath(media);
    fuzz::kirjoita(yritys + QStringLiteral("/muistio.txt"), "vanha muistio\r\n");
    fuzz::kirjoita(yritys + QStringLiteral("/asetus.oma"), "TULOSTIN = 1\r\n");
    fuzz::kirjoita(yritys + QStringLiteral("/liitteet/kuva.txt"), "liite\r\n");
    fuzz::kirjoita(fuzz::kansio() + QStringLiteral("/muu/salainen.txt"), "ei saa muuttua\r\n");

    Taulukko taulu;
    // A piece may be named as the table itself.
    QMap<QString, QByteArray> palat{{QStringLiteral("sisalto.txt"), osat[0]}};
    if (!osat[0].isEmpty()) {
        fuzz::kirjoita(media + QStringLiteral("/sisalto.txt"), osat[0]);
        taulu = taulukko(media + QStringLiteral("/sisalto.txt"));
        int seuraava = 1;
        for (const Merkinta& m : taulu.tiedostot)
            for (const QString& p : m.palat) {
                if (seuraava >= osat.size()) break;
                const QByteArray& osa = osat[seuraava++];
                // A name the file system cannot hold is left for the restore to find missing.
                if (!Aloitus::fe_KelpaaTiedostonimeksi(p) || palat.contains(p) || QFile::encodeName(p).size() > 255)
                    continue;
                fuzz::kirjoita(media + '/' + p, osa);
                palat[p] = osa;
            }
    }

    const QString virheloki = Globaalit::gDataKansio + QStringLiteral("virhelog.txt");
    const Tila muuEnnen = tila(fuzz::kansio(), yritys);
    const Tila yritysEnnen = tila(yritys);

    fuzz::taustaosa().annaKansio(media);
    const long muistiEnnen = huippumuisti();
    Aloitus::PalautaVarmuuskopio(yritys);
#if !defined(PALAUTUS_ASAN)
    // A block is inflated within the 1 MiB it may declare, and a file is written as it comes:
    // whatever the medium holds, the restore needs a few MiB beside what the process had.
    VAATII(huippumuisti() - muistiEnnen < 32 * 1024,
           QStringLiteral("the restore raised the peak memory by %1 KiB").arg(huippumuisti() - muistiEnnen));
#endif

    // The first box is the question; anything after it, or a report, is a refusal.
    const QStringList laatikot = fuzz::taustaosa().laatikot();
    const QStringList viestit = laatikot.mid(1) + fuzz::raportit();
    Tila muuJalkeen = tila(fuzz::kansio(), yritys);
    muuJalkeen.remove(virheloki.mid(fuzz::kansio().size()));
    VAATII(muuJalkeen == muuEnnen, "the restore changed files outside the company folder: " + erot(muuEnnen, muuJalkeen));
    for (const QString& v : viestit)
        VAATII(!v.contains(korvio::errorText(korvio::err::OutOfMemory)), "the user was told: " + v);

    const Tila yritysJalkeen = tila(yritys);
    if (!viestit.isEmpty()) {
        VAATII(yritysJalkeen == yritysEnnen,
               "a refused restore changed the company folder: " + erot(yritysEnnen, yritysJalkeen));
        return 0;
    }
    // Reported as done: the table named files, each holds what its pieces decompress to.
    QMap<QString, QByteArray> odotetut;
    QSet<QString> nimetytPalat;
    const bool tarkisteet = !taulu.tunniste.isEmpty();
    for (const Merkinta& m : taulu.tiedostot) {
        // A side file is not restored: whatever its pieces hold, it is not there.
        if (sivutiedosto(m.nimi)) {
            VAATII(!QFileInfo::exists(yritys + '/' + m.nimi) || yritysEnnen.contains('/' + m.nimi),
                   "the side file " + m.nimi + " was restored");
            continue;
        }
        VAATII(!odotetut.contains(m.nimi), "the file " + m.nimi + ", named twice, was restored");
        VAATII(!ohjausmerkki(m.nimi), "a file whose name holds a control character was restored");
        for (const QString& p : m.palat) {
            VAATII(!ohjausmerkki(p), "a piece whose name holds a control character was read");
            VAATII(!nimetytPalat.contains(p), "the piece " + p + ", named twice, was restored");
            nimetytPalat.insert(p);
        }
        VAATII(m.irralliset.isEmpty(), "a piece checksum before any piece was taken for " + m.nimi);
        VAATII(m.tarkisteet.size() <= 1, "two checksums were taken for " + m.nimi);
        VAATII(!tarkisteet || m.tarkisteet.size() == 1,
               "a table with the run's identifier restored " + m.nimi + " without its checksum");
        QByteArray virta;
        for (int i = 0; i < m.palat.size(); ++i) {
            const QString& p = m.palat[i];
            VAATII(palat.contains(p), "a restore without the piece " + p + " reported nothing");
            virta += palat[p];
            const QStringList pt = m.palaTarkisteet.value(i);
            VAATII(pt.size() <= 1, "two checksums were taken for the piece " + p);
            VAATII(!tarkisteet || pt.size() == 1,
                   "a table with the run's identifier restored the piece " + p + " without its checksum");
            VAATII(pt.isEmpty() || pt[0].trimmed().compare(b2(palat[p]), Qt::CaseInsensitive) == 0,
                   "the piece " + p + " was taken with another checksum than the table gives");
        }
        const std::optional<QByteArray> sisalto = purettu(virta);
        VAATII(sisalto.has_value(), "the broken pieces of " + m.nimi + " were restored without a word");
        VAATII(!m.kokoKelvoton, "a size that is no number was taken for " + m.nimi);
        VAATII(m.koko < 0 || m.koko == sisalto->size(),
               m.nimi + " was restored with another size than the table records");
        VAATII(m.tarkisteet.isEmpty() ||
                   m.tarkisteet[0].trimmed().compare(b2(*sisalto), Qt::CaseInsensitive) == 0,
               m.nimi + " was restored with another checksum than the table records");
        odotetut[m.nimi] = *sisalto;
    }
    VAATII(!odotetut.isEmpty(), "a restore of no files reported nothing");
    for (auto it = odotetut.begin(); it != odotetut.end(); ++it) {
        VAATII(fuzz::lueTiedosto(yritys + '/' + it.key()) == it.value(), it.key() + " does not hold what was backed up");
        VAATII(!it.value().startsWith(QByteArray("SQLite format 3\0", 16)) || db::passesIntegrityCheck(yritys + '/' + it.key()),
               "the damaged database " + it.key() + " was restored");
    }
    for (const QString& nimi : QDir(yritys).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        VAATII(odotetut.contains(nimi) || yritysEnnen.contains('/' + nimi), "a work file was left: " + nimi);
    return 0;
}
