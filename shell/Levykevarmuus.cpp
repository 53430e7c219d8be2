// The "diskette" backup into a folder in compressed pieces (the restore is in
// LevykevarmuusPalautus.cpp).
#include "shell/Levykevarmuus.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/LevykevarmuusApu.h"
#include "shell/Varmuuskopio.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Aloitus {

QString gVarmuusTunniste;

// The run's makings live in the module's own namespace, so that in a unity build their names
// meet no other file's.
namespace levykeapu {
namespace {

const bool g_levykevarmuusNollaus = (Globaalit::addSharedStateReset([] { gVarmuusTunniste.clear(); }), true);

// Whether the files of the medium may be replaced without asking: the mode "ainapäälle", or
// Yes to replacing an older backup; for the whole run.
bool g_korvaa = false;

// A file larger than this did not fit on a diskette at all: the full-disk question says so.
constexpr qint64 kLevykkeenKoko = 1455616;

// The makings of the backup run on one medium: its folder, the run's work folder there with
// the list (sisalto.txt) and information file (tietoja.txt) the medium will get, the files
// whose pieces are whole in the work folder, those this run already put in place there, and
// the older backup found there. Nothing of the older backup changes until sijoita().
class Levyke {
  public:
    // `kansioFd`: the medium folder as the run opened it (avaaKansio), which this takes.
    Levyke(QString kansio, int kansioFd, int numero)
        : m_kansio(std::move(kansio)), m_numero(numero), m_kansioFd(kansioFd) {}
    ~Levyke() { hylkaa(); if (m_kansioFd >= 0) ::close(m_kansioFd); }
    Levyke(const Levyke&) = delete;
    Levyke& operator=(const Levyke&) = delete;

    const QString& kansio() const { return m_kansio; }
    int numero() const { return m_numero; }
    // Whether the medium folder holds an entry of that name (a link counts, as it is).
    bool onko(const QString& nimi) const
    {
        struct stat st {};
        return ::fstatat(m_kansioFd, QFile::encodeName(nimi).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    dev_t laite() const { return m_laite; }
    ino_t inode() const { return m_inode; }
    // An older backup (of another run) is on the medium as it was.
    bool vanhaVarmuus() const { return m_vanhaVarmuus; }
    const QList<Sisalto>& valmiit() const { return m_valmiit; }
    const QList<Sisalto>& sijoitetut() const { return m_sijoitetut; }
    const Tyokansio& tyo() const { return *m_tyo; }

    // Reads the older backup in the folder (none when the medium holds files this run put in
    // place before: `sijoitetut`) and removes what killed runs left. Raises 61, 70, 71 or 75
    // when the medium cannot be written.
    void avaa(const QList<Sisalto>& sijoitetut)
    {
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
            m_vanhaVarmuus = onko(kSisalto) || onko(kTietoja);
            try {
                // Read through the medium folder as the run opened it; another account's link at
                // the list's name is not read.
                if (onko(kSisalto)) m_vanha = lueSisalto(m_kansioFd, m_kansio).tiedostot;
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
    const std::unique_ptr<int, void (*)(int*)> sulje(new int(fd), [](int* f) {
        ::close(*f);
        delete f;
    });
    PalaKirjoittaja out(levyke, nimi, palakoko);
    QByteArray block(kLohko, Qt::Uninitialized);
    try {
        out.write(kMagic);
        for (;;) {
            // Whole blocks, as long as the file gives them.
            qint64 n = 0;
            while (n < kLohko) {
                const ssize_t k = ::read(fd, block.data() + n, size_t(kLohko - n));
                if (k < 0 && errno == EINTR) continue;
                if (k < 0) fail(korvio::err::PathFileAccessError, korvio::fileErrorMessage(lahde, errno));
                if (k == 0) break;
                n += k;
            }
            if (n == 0) break;
            block.resize(n);
            hash.addData(block);
            luettu += block.size();
            const QByteArray packed = qCompress(block, 6);
            QByteArray length(4, '\0');
            qToBigEndian<quint32>(quint32(packed.size()), length.data());
            out.write(length);
            out.write(packed);
            block.resize(kLohko);
        }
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

    // The medium folder `kansio` (open as `kansioFd`) when it is one this run already put its
    // part on (the same stick still there), else -1.
    int sama(int kansioFd, const QString& kansio) const
    {
        struct stat st {};
        if (::fstat(kansioFd, &st) != 0) return -1;
        for (int i = 0; i < tallennetut.size(); ++i) {
            if (tallennetut[i].laite != st.st_dev || tallennetut[i].inode != st.st_ino) continue;
            try {
                if (lueRivit(kansioFd, kansio, kTietoja).contains(QStringLiteral("TUNNISTE = ") + gVarmuusTunniste))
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
            try {
                if (!pura(k, levyke->tyo().fd(), levyke->tyo().polku(), {}).isEmpty()) return k.nimi;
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

// The medium folder `kansio`, a name the user picked, opened under the rule of a picked name:
// every link on the way is looked at as it is walked, another account's raising ForeignLink
// (naming it) before anything is done through it. A missing folder is made in the one above it
// as that walk opened it, and the walk then goes again. Raises as kirjoitusvirhe, naming the
// folder that could not be made or used.
int avaaKansio(const QString& kansio)
{
    int fd = rt::openChosen(kansio, O_RDONLY | O_DIRECTORY);
    if (fd >= 0) return fd;
    if (errno != ENOENT && errno != ENOTDIR) kirjoitusvirhe(errno, kansio);
    const QString puhdas = QDir::cleanPath(QFileInfo(kansio).absoluteFilePath());
    const QString ylempi = QFileInfo(puhdas).path();
    if (ylempi == puhdas) kirjoitusvirhe(ENOENT, kansio);
    const int ylempiFd = avaaKansio(ylempi);
    const QByteArray nimi = QFile::encodeName(QFileInfo(puhdas).fileName());
    const int virhe = ::mkdirat(ylempiFd, nimi.constData(), 0777) == 0 ? 0 : errno;
    ::close(ylempiFd);
    if (virhe != 0 && virhe != EEXIST) kirjoitusvirhe(virhe, ylempi);
    fd = rt::openChosen(kansio, O_RDONLY | O_DIRECTORY);
    if (fd < 0) kirjoitusvirhe(errno, kansio);
    return fd;
}

// Takes the medium in `kohde` for the run: phase 1 at the start, −1 after the user changed
// the medium. The folder is reached once, under the rule of a picked name (avaaKansio), and
// the run works in it through that folder. When the folder holds a backup of another run and
// files may not be replaced without asking, asks whether to replace it or to change the medium
// (another folder, which changes `kohde`); nothing of it changes here. When the folder cannot
// be written, says why and offers to change it. A folder reached through another account's link
// stops the run with one message naming the link. False when the user stopped the run (told).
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
    // The refusal of another account's link: nothing was written through it.
    const auto linkki = [&](const rt::ForeignLink& e) {
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(e.description + tilanne(ajo), forms::vbOKOnly + forms::vbExclamation,
                      QStringLiteral("Varmuuskopiointi keskeytetty"));
        return false;
    };
    // A medium that cannot be written: the user may pick another folder (true, `kohde` changed)
    // or stop (false, told).
    const auto eiVoiKirjoittaa = [&](const korvio::RuntimeError& e, bool vanha) {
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
        return true;
    };
    for (;;) {
        kohde = withoutTrailingSlash(kohde);
        int kansioFd = -1;
        try {
            kansioFd = avaaKansio(kohde);
        } catch (const rt::ForeignLink& e) {
            return linkki(e);
        } catch (const korvio::RuntimeError& e) {
            if (!eiVoiKirjoittaa(e, false)) return false;
            continue;
        }
        const std::unique_ptr<int, void (*)(int*)> sulje(new int(kansioFd), [](int* fd) {
            ::close(*fd);
            delete fd;
        });
        const auto onko = [&](const QString& nimi) {
            struct stat st {};
            return ::fstatat(kansioFd, QFile::encodeName(nimi).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        };
        const int sama = ajo.sama(kansioFd, kohde);
        if (sama < 0 && !g_korvaa && onko(kTietoja)) {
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
            const int oma = ::fcntl(kansioFd, F_DUPFD_CLOEXEC, 0);
            if (oma < 0) kirjoitusvirhe(errno, kohde);
            auto levyke = std::make_unique<Levyke>(kohde, oma,
                                                   sama >= 0 ? ajo.tallennetut[sama].numero : ajo.seuraavaNumero());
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
            if (!eiVoiKirjoittaa(e, onko(kSisalto))) return false;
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
    if (!g_korvaa && ajo.levyke->onko(nimi + QStringLiteral(".001"))) {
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
} // namespace levykeapu

bool fe_KelpaaTiedostonimeksi(const QString& nimi)
{
    if (nimi.trimmed().isEmpty() || nimi == QLatin1String(".") || nimi.contains(QLatin1String("..")))
        return false;
    // A control character (an escape sequence that a terminal would run, a line break, NUL) is
    // no part of a name the program gives a file.
    for (const QChar c : nimi)
        if (c.category() == QChar::Other_Control) return false;
    return !nimi.contains(QLatin1Char('/')) && !nimi.contains(QLatin1Char('\\'));
}

QStringList fe_VarmuuskopioitavatTiedostot(const QString& yrityskansio)
{
    QStringList out;
    const QDir dir(yrityskansio);
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString lower = name.toLower();
        // A name the restore would refuse (a control character in it) would make the whole
        // backup one that cannot be restored: such a file is not the company's own.
        if (!fe_KelpaaTiedostonimeksi(name)) continue;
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
    using namespace levykeapu;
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
        tulos.vanhaEnnallaan = ajo.levyke && ajo.levyke->onko(kSisalto);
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
    using namespace levykeapu;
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
        if (tulos.vanhaEnnallaan)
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

} // namespace Aloitus
