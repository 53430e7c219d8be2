// The restore of a backup in pieces into a company folder, and the finishing of a restore
// that was killed in its last step.
#include "shell/Levykevarmuus.h"

#include "foundation/EuroBasYht2.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/LevykevarmuusApu.h"
#include "shell/TuoreTiedosto.h"
#include "shell/Varmuuskopio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Aloitus {

namespace levykeapu {
namespace {

QString yrityksenTietokanta(const QString& yrityskansio)
{
    const QString kansio = withoutTrailingSlash(yrityskansio);
    return kansio + QLatin1Char('/') + QFileInfo(kansio).fileName() + QStringLiteral(".kvx");
}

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

// The bytes free for this account on the disk of `kansio` (or of the nearest folder above it
// that exists); -1 when the file system does not tell.
qint64 vapaaTila(QString kansio) {
    struct statvfs fs {};
    while (::statvfs(QFile::encodeName(kansio).constData(), &fs) != 0) {
        const QString ylempi = QFileInfo(kansio).path();
        if (errno != ENOENT || ylempi == kansio) return -1;
        kansio = ylempi;
    }
    if (fs.f_blocks == 0) return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

// A name from the medium as the user reads it: a control character in it is shown by its code
// ("\x1B"), so that a message never carries an escape sequence or a line break of the medium's.
QString naytettavaNimi(const QString& nimi)
{
    QString out;
    for (const QChar c : nimi) {
        if (c.category() == QChar::Other_Control)
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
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
} // namespace levykeapu

QString fe_ViimeistelePalautus(const QString& yrityskansio)
{
    using namespace levykeapu;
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
    using namespace levykeapu;
    const QString kansio = withoutTrailingSlash(media);
    const QString yritys = withoutTrailingSlash(yrityskansio);
    // A restore that was stopped in its last step is finished first: the company holds its
    // restored set whole before anything else is compared or written.
    if (const QString kesken = fe_ViimeistelePalautus(yritys); !kesken.isEmpty())
        return kesken + QStringLiteral(" Mitään ei palautettu.");
    // The medium folder is a name the user picked: it is reached only through links of the
    // user's own or the system's, each looked at as it is walked, and everything of the backup
    // is then read through the folder that walk opened, so that no part of the way can be
    // swapped for another account's link meanwhile. Through another account's link nothing is
    // read, and the user is told which link it was.
    int mediaFd = -1;
    try {
        mediaFd = rt::openChosen(kansio, O_RDONLY | O_DIRECTORY);
    } catch (const rt::ForeignLink& e) {
        return e.description;
    }
    const auto eiVarmuutta = [&] { return QStringLiteral("Kansiossa ") + kansio + QStringLiteral(" ei ole varmuuskopiota."); };
    if (mediaFd < 0) return eiVarmuutta();
    const std::unique_ptr<int, void (*)(int*)> suljeMedia(new int(mediaFd), [](int* fd) {
        ::close(*fd);
        delete fd;
    });
    // A file of the medium, a link that may be followed leading to one (a missing name, or one
    // that leads nowhere, is none).
    const auto onTiedosto = [&](const QString& nimi) {
        const int fd = rt::openAt(mediaFd, kansio, nimi, O_PATH);
        struct stat st {};
        const bool on = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (fd >= 0) ::close(fd);
        return on;
    };
    if (!onTiedosto(kSisalto)) return eiVarmuutta();
    const Luettelo sisalto = lueSisalto(mediaFd, kansio);
    // SQLite's side files are never restored: a journal beside the restored database would be
    // rolled into it at its first opening, past the integrity check below.
    QList<Sisalto> tiedostot = sisalto.tiedostot;
    tiedostot.removeIf([](const Sisalto& s) { return onSivutiedosto(s.nimi); });
    if (tiedostot.isEmpty()) return eiVarmuutta();

    // Names come from the medium: only plain names, so nothing outside the two folders
    // can be read or written. A backup names each file and each piece once: a piece named
    // again would be read again, a file restored at its size many times over.
    QSet<QString> nimetyt;
    QSet<QString> nimetytPalat;
    for (const Sisalto& s : tiedostot) {
        for (const QString& nimi : QStringList{s.nimi} + s.palat) {
            if (!fe_KelpaaTiedostonimeksi(nimi))
                return QStringLiteral("Varmuuskopiossa on kelvoton tiedostonimi \"") + naytettavaNimi(nimi)
                       + QStringLiteral("\". Mitään ei palautettu.");
        }
        if (nimetyt.contains(s.nimi))
            return QStringLiteral(
                       "Varmuuskopio on vioittunut: tiedosto %1 nimeää tiedoston %2 kahdesti. Mitään ei "
                       "palautettu.")
                .arg(kSisalto, s.nimi);
        nimetyt.insert(s.nimi);
        for (const QString& p : s.palat) {
            if (nimetytPalat.contains(p))
                return QStringLiteral(
                           "Varmuuskopio on vioittunut: tiedosto %1 nimeää palan %2 useammin kuin kerran. "
                           "Mitään ei palautettu.")
                    .arg(kSisalto, p);
            nimetytPalat.insert(p);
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
            if (!onTiedosto(p))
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

    // What the pieces declare they hold is read from their blocks' headers first: a medium
    // whose pieces cannot hold what it lists, or that needs more room than the company's disk
    // has, is refused before anything is written, and no file is later let grow past it.
    QHash<QString, qint64> koot;
    qint64 tarvitaan = 0;
    for (const Sisalto& s : tiedostot) {
        qint64 tavut = 0;
        if (const QString vika = mittaa(s, mediaFd, kansio, tavut, sisalto.tunniste); !vika.isEmpty())
            return vika + QStringLiteral(" Mitään ei palautettu.");
        koot[s.nimi] = tavut;
        tarvitaan += tavut;
    }
    if (const qint64 vapaana = vapaaTila(yritys); vapaana >= 0 && tarvitaan > vapaana)
        return QStringLiteral(
                   "Varmuuskopiota ei voitu palauttaa yritykseen %1: levyllä, jolla yrityksen kansio on, ei "
                   "ole tilaa (palautettavat tiedostot vievät %2 tavua, vapaana on %3 tavua). Vapauta "
                   "levytilaa ja palauta varmuuskopio sitten uudestaan. Yrityksen tiedostot ovat ennallaan; "
                   "mitään ei palautettu.")
            .arg(yritys)
            .arg(tarvitaan)
            .arg(vapaana);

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

    errno = 0;
    if (!QFileInfo(yritys).isDir() && !QDir().mkpath(yritys))
        fail(korvio::err::PathNotFound,
             korvio::fileErrorMessage(QDir::toNativeSeparators(yritys), errno ? errno : ENOENT));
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
            const QString polku = tyo->polku(s.nimi);
            const int fd = ::openat(tyo->fd(), QFile::encodeName(s.nimi).constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) kirjoitusvirhe(errno, yritys);
            const std::unique_ptr<int, void (*)(int*)> suljeTiedosto(new int(fd), [](int* f) {
                ::close(*f);
                delete f;
            });
            const QString vika = pura(
                s, mediaFd, kansio,
                [&](const QByteArray& tavut) { kirjoitaKaikki(fd, tavut.constData(), tavut.size(), polku); },
                nullptr, sisalto.tunniste, koot.value(s.nimi));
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
    using namespace levykeapu;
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
