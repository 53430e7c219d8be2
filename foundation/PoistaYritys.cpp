// EuroBasYhteinen::se_PoistaYritys: deleting a company's folder. Only a direct subfolder
// of the data root that holds the company's own database is ever touched, and never
// while another process has that database open: after the last question the deletion takes the
// database's in-use lock for itself and keeps it until the end, so that no program opens the
// company while it goes (db::holdExclusively). No lock, no deletion: when the lock cannot be
// taken (this account may not write the database, a read-only disk) nothing is removed. The
// folder is held open from its check on, and only that very folder is moved and removed:
// whatever another account puts at its name meanwhile is put back and stays. The folder goes
// whole or not at all: it leaves the list in one step before anything of it is removed, on a
// full disk too (deleting a company is how the user makes room).
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Rakennuskansio.h"

#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYhteinen {
namespace {

// The company folder as it was checked, held open, so that what is moved and removed later is
// known to be that very folder, whatever is renamed in the data root meanwhile.
struct Tarkistettu {
    Tarkistettu() = default;
    ~Tarkistettu() {
        if (fd >= 0) ::close(fd);
        if (juuriFd >= 0) ::close(juuriFd);
    }
    Tarkistettu(const Tarkistettu&) = delete;
    Tarkistettu& operator=(const Tarkistettu&) = delete;

    int juuriFd = -1;   // the data root
    int fd = -1;        // the company folder (O_PATH: a folder the account may not read is held too)
    QString juuri;      // the data root's real path
    QByteArray nimi;    // the company folder's name in it
    struct stat oma {}; // the company folder's device and inode
};

// A descriptor closed at the end of its scope.
struct Kuvaaja {
    explicit Kuvaaja(int f = -1) : fd(f) {}
    ~Kuvaaja() {
        if (fd >= 0) ::close(fd);
    }
    Kuvaaja(const Kuvaaja&) = delete;
    Kuvaaja& operator=(const Kuvaaja&) = delete;
    int fd;
};

QString nimiTekstina(const QByteArray& nimi) {
    return QFile::decodeName(nimi);
}

// True when `nimi` in the folder open as `kansioFd` is the checked company folder itself.
bool onTarkistettu(int kansioFd, const QByteArray& nimi, const Tarkistettu& t) {
    struct stat st {};
    return ::fstatat(kansioFd, nimi.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_dev == t.oma.st_dev && st.st_ino == t.oma.st_ino;
}

// The company's database in the folder open as `fd`: "<folder>.kvx", or the entry whose name
// differs from it only in letter case. "" when there is no such plain file.
QByteArray tietokannanNimi(int fd, const QByteArray& kansionNimi) {
    const QByteArray tarkka = kansionNimi + ".kvx";
    struct stat st {};
    if (::fstatat(fd, tarkka.constData(), &st, 0) == 0) return S_ISREG(st.st_mode) ? tarkka : QByteArray();
    const QString haettu = nimiTekstina(tarkka);
    for (const QByteArray& n : rt::folderEntries(fd))
        if (nimiTekstina(n).compare(haettu, Qt::CaseInsensitive) == 0 &&
            ::fstatat(fd, n.constData(), &st, 0) == 0 && S_ISREG(st.st_mode))
            return n;
    return {};
}

QString eiYrityksen(const QString& folder) {
    return QStringLiteral("Hakemisto '") + folder +
           QStringLiteral("' ei ole yrityksen hakemisto, ei poisteta");
}

QString eiPoistettu(const QString& name, const QString& folder) {
    return QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemistoa ") + folder +
           QStringLiteral(" ei poistettu: ");
}

// What a deletion says when the company's folder is no longer at its name: another workstation
// deleted it (or another program moved it) after it was listed here.
QString joPoissa(const QString& name, const QString& folder) {
    return eiPoistettu(name, folder) +
           QStringLiteral("toinen ohjelma on sillä välin poistanut kansion tai siirtänyt sen muualle. "
                          "Tässä ohjelmassa ei poistettu mitään.");
}

// True when nothing at all stands at the company's name in the data root any more.
bool nimiPoissa(const Tarkistettu& t) {
    struct stat st {};
    return ::fstatat(t.juuriFd, t.nimi.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

// What stands at `nimi` in the folder open as `kansioFd`, in a few words for the user.
QString mikaNimella(int kansioFd, const QByteArray& nimi) {
    struct stat st {};
    if (::fstatat(kansioFd, nimi.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return QStringLiteral("jokin muu");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("toinen kansio");
    if (S_ISREG(st.st_mode)) return QStringLiteral("tiedosto");
    if (S_ISLNK(st.st_mode)) return QStringLiteral("linkki");
    return QStringLiteral("jokin muu kuin kansio");
}

// The name in the data root that holds the folder with the device and inode of `st`; "" when
// none does.
QByteArray nimiJuuressa(const Tarkistettu& t, const struct stat& st) {
    for (const QByteArray& n : rt::folderEntries(t.juuriFd)) {
        struct stat nyt {};
        if (::fstatat(t.juuriFd, n.constData(), &nyt, AT_SYMLINK_NOFOLLOW) == 0 && nyt.st_dev == st.st_dev &&
            nyt.st_ino == st.st_ino)
            return n;
    }
    return {};
}

// Where the checked company folder is now, told to the user.
QString missaYritysOn(const Tarkistettu& t) {
    const QByteArray n = nimiJuuressa(t, t.oma);
    if (n.isEmpty()) return QStringLiteral("Yrityksen kansio ei ole enää tietokantahakemistossa.");
    return QStringLiteral("Yrityksen kansio on nyt nimellä ") + t.juuri + QLatin1Char('/') + nimiTekstina(n) +
           QLatin1Char('.');
}

// What a deletion says when something else than the checked company folder stands at its name:
// another account swapped it in after the check.
QString vaihtui(const QString& name, const QString& folder, const Tarkistettu& t) {
    return eiPoistettu(name, folder) + QStringLiteral("kansion ") + t.juuri + QLatin1Char('/') +
           nimiTekstina(t.nimi) + QStringLiteral(" tilalle vaihtui ") + mikaNimella(t.juuriFd, t.nimi) +
           QStringLiteral(" sen tarkistamisen jälkeen. ") + missaYritysOn(t) +
           QStringLiteral(" Mitään ei poistettu.");
}

// The company's database cannot be held, for the system's reason `e` (an errno value of
// db::holdExclusively, or of the look whether this account may write the file): what the
// deletion says instead of going on; "" when `e` tells that no plain file stands at the
// database's name (the folder is then no company's). Without the lock the deletion could not
// keep other programs out of the company while it goes, so it never goes on without it.
QString eiLukkoa(const QString& name, const QString& folder, const QString& kanta, int e) {
    if (e == ENOENT || e == ELOOP || e == EINVAL || e == ENXIO || e == ENOTDIR || e == EISDIR) return {};
    const QString syy =
        e == EACCES || e == EPERM
            ? QStringLiteral("käyttäjätunnuksellasi ei ole oikeutta kirjoittaa yrityksen tietokantaan ") + kanta +
                  QStringLiteral(", joten poisto ei voisi estää muita ohjelmia avaamasta yritystä poiston aikana. ")
            : QStringLiteral("yrityksen tietokannan ") + kanta + QStringLiteral(" käyttölukkoa ei voitu ottaa (") +
                  korvio::systemErrorText(e) +
                  QStringLiteral("), joten poisto ei voisi estää muita ohjelmia avaamasta yritystä poiston aikana. ");
    QString viesti = eiPoistettu(name, folder) + syy + QStringLiteral("Mitään ei poistettu; yritys on ennallaan.");
    if (e == EACCES || e == EPERM)
        viesti += QStringLiteral(" Pyydä tietokannan omistajaa tai ylläpitäjää antamaan tiedostolle yhteisen ryhmän "
                                 "kirjoitusoikeus ja yritä sitten uudelleen.");
    return viesti;
}

// The checks that hold for the held folder: its database is there, the folder's name in the
// data root still names this very folder, this account may write the database (only then can
// it take the database's in-use lock), and no other process has the database open. With
// `lukko`, that lock is taken for this run and its descriptor put there, so that no process
// opens the database from now on (the lock goes when the descriptor closes); a lock that cannot
// be taken refuses the deletion. Without `lukko`, the lock is only looked at. "" when all hold.
QString tarkistaPidetty(const QString& name, const QString& folder, const Tarkistettu& t, int* lukko = nullptr) {
    if (nimiPoissa(t)) {
        const QByteArray muualla = nimiJuuressa(t, t.oma);
        return muualla.isEmpty() ? joPoissa(name, folder)
                                 : eiPoistettu(name, folder) +
                                       QStringLiteral("toinen ohjelma on sillä välin siirtänyt kansion nimelle ") +
                                       t.juuri + QLatin1Char('/') + nimiTekstina(muualla) +
                                       QStringLiteral(". Tässä ohjelmassa ei poistettu mitään.");
    }
    // The database looked at below is this folder's only when the name still holds the folder.
    if (!onTarkistettu(t.juuriFd, t.nimi, t)) return vaihtui(name, folder, t);
    const QByteArray kanta = tietokannanNimi(t.fd, t.nimi);
    if (kanta.isEmpty()) return eiYrityksen(folder);
    const QString polku =
        t.juuri + QLatin1Char('/') + nimiTekstina(t.nimi) + QLatin1Char('/') + nimiTekstina(kanta);
    const QString kaytossa = eiPoistettu(name, folder) +
                             QStringLiteral("yrityksen tietokanta on käytössä toisessa ohjelmassa. Sulje yritys "
                                            "toisella työasemalla ja yritä sitten uudelleen.");
    if (lukko) {
        *lukko = db::holdExclusively(t.fd, kanta);
        const int e = errno;
        if (*lukko >= 0) return {};
        if (e == EBUSY) return kaytossa;
        const QString syy = eiLukkoa(name, folder, polku, e);
        return syy.isEmpty() ? eiYrityksen(folder) : syy;
    }
    // A database this account may not write, or a read-only disk, would refuse the lock after
    // the questions: told now, before the user answers them for nothing. The lock taken after
    // them still decides.
    if (::faccessat(t.fd, kanta.constData(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM || e == EROFS) return eiLukkoa(name, folder, polku, e);
    }
    if (db::isInUse(polku)) return kaytossa;
    return {};
}

// Why the folder must not be deleted; "" when it may, and then `t` holds it open.
QString tarkista(const QString& name, const QString& folder, Tarkistettu& t) {
    const QString f = rt::fixPath(folder);
    if (f.trimmed().isEmpty())
        return QStringLiteral("hakemisto '") + folder + QStringLiteral("' tyhjä, ei poisteta");
    const QFileInfo fi(rt::findPath(f.endsWith(QLatin1Char('/')) && f.size() > 1 ? f.chopped(1) : f));
    const QString root = QFileInfo(EuroBasYht2::fe_apppath()).canonicalFilePath();
    const QString own = fi.canonicalFilePath();
    if (!fi.isDir() || fi.isSymLink() || own.isEmpty() || root.isEmpty() || QFileInfo(own).path() != root)
        return eiYrityksen(folder);
    t.juuri = root;
    t.nimi = QFile::encodeName(QFileInfo(own).fileName());
    t.juuriFd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (t.juuriFd >= 0)
        t.fd = ::openat(t.juuriFd, t.nimi.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (t.fd < 0 || ::fstat(t.fd, &t.oma) != 0 || !S_ISDIR(t.oma.st_mode)) return eiYrityksen(folder);
    return tarkistaPidetty(name, folder, t);
}

// The first folder from the one open as `fd` down (itself included) that this account cannot
// empty: no right to read, write or pass, a read-only disk, another disk mounted there (its
// device is not `ylempiLaite`, that of the folder above). "" when there is none. Links are not
// followed.
QString estavaKansio(int fd, dev_t ylempiLaite, const QString& polku) {
    struct stat oma {};
    if (::fstat(fd, &oma) != 0 || oma.st_dev != ylempiLaite ||
        ::faccessat(fd, ".", R_OK | W_OK | X_OK, AT_EACCESS) != 0)
        return polku;
    for (const QByteArray& n : rt::folderEntries(fd)) {
        struct stat st {};
        if (::fstatat(fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
        const QString alla = polku + QLatin1Char('/') + nimiTekstina(n);
        const int allaFd = ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (allaFd < 0) return alla;
        const QString estava = estavaKansio(allaFd, oma.st_dev, alla);
        ::close(allaFd);
        if (!estava.isEmpty()) return estava;
    }
    return {};
}

QByteArray satunnainen() {
    return QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

// Moves what a move took in place of the company (something another account put at the name it
// was taken from) back to `paluu` in the data root, never over anything: when that name is
// taken meanwhile, to a fresh name beside the company's that the list shows. Its path now; ""
// when it could not be moved, and then it is where the move put it.
QString palauta(const Tarkistettu& t, int mistaFd, const QByteArray& nimi, const QByteArray& paluu) {
    QByteArray minne = paluu;
    for (int yritys = 0; yritys < 100; ++yritys) {
        const int e = rt::renameNoReplace(mistaFd, nimi, t.juuriFd, minne);
        if (e == 0) return t.juuri + QLatin1Char('/') + nimiTekstina(minne);
        if (e != EEXIST) break;
        minne = t.nimi + ".palautettu-" + satunnainen();
    }
    return {};
}

// What a move took in place of the company (`mika`: "toinen kansio", "tiedosto", ...), told to
// the user: where it is now, where the company is, and that nothing was removed.
QString vaihdettu(const Tarkistettu& t, const QString& mika, const QString& missa) {
    return QStringLiteral("sen tilalle oli vaihdettu ") + mika +
           QStringLiteral(" kesken poiston. Se jätettiin ennalleen nimelle ") + missa + QStringLiteral(". ") +
           missaYritysOn(t) + QStringLiteral(" Mitään ei poistettu; tarkista kansio ja yritä uudelleen.");
}

// The files (anything but a folder) below the folder open as `fd`, the work mark at its top
// left out; links are not followed. A folder that is removed already holds none.
qint64 tiedostojaAlla(int fd, bool ylin = true) {
    qint64 n = 0;
    for (const QByteArray& e : rt::folderEntries(fd)) {
        if (ylin && e == rt::workMarkName) continue;
        struct stat st {};
        if (::fstatat(fd, e.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISDIR(st.st_mode)) {
            ++n;
            continue;
        }
        const int alla = ::openat(fd, e.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (alla < 0) {
            ++n; // a folder that cannot be looked into is left with whatever it holds
            continue;
        }
        n += tiedostojaAlla(alla, false);
        ::close(alla);
    }
    return n;
}

// How a removal ended: all gone, or what is left: the folder that holds it, by its name in the
// data root ("" when no name there holds it any more: another account renamed it while it was
// being emptied), and how many files are left in it (0: only emptied folders are left).
struct Poisto {
    bool kaikki = false;
    QString jaljella;
    qint64 tiedostoja = 0;
};

// What is left after a removal of the folder open as `fd` (the work folder, or the company's
// folder set aside) that did not go whole.
Poisto jaljelle(const Tarkistettu& t, int fd) {
    Poisto p;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        const QByteArray n = nimiJuuressa(t, st);
        if (!n.isEmpty()) p.jaljella = t.juuri + QLatin1Char('/') + nimiTekstina(n);
    }
    p.tiedostoja = tiedostojaAlla(fd);
    return p;
}

// What the deletion's work folder is made to hold: the company folder checked, by the name it
// has there.
rt::WorkContents sisalto(const Tarkistettu& t) {
    return {t.nimi, quint64(t.oma.st_dev), quint64(t.oma.st_ino)};
}

// Removes the work folder with the company in it; what is left when not all of it went.
Poisto poistaTyo(const Tarkistettu& t, rt::WorkFolder& tyo) {
    Kuvaaja kansio(::fcntl(tyo.fd(), F_DUPFD_CLOEXEC, 0));
    if (tyo.remove()) return {true};
    return kansio.fd >= 0 ? jaljelle(t, kansio.fd) : Poisto{};
}

// The company folder, set aside unmarked as `syrja` in the data root because the disk had no
// room for the marked work folder, is removed here through the descriptor held. As soon as the
// removal has freed room, the marked work folder is made and the rest moved into it, so that
// from then on a run cut short is finished by the next sweep; until then a run cut short leaves
// the folder aside, which no sweep takes (it carries no mark).
Poisto poistaSyrjasta(const Tarkistettu& t, const QByteArray& syrja) {
    rt::WorkFolder tyo;
    bool merkitty = false;
    bool vieras = false;
    // Plain files first: the database frees the most room soonest.
    QList<QByteArray> tiedostot, kansiot;
    for (const QByteArray& n : rt::folderEntries(t.fd)) {
        struct stat st {};
        if (::fstatat(t.fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            kansiot << n;
        else
            tiedostot << n;
    }
    for (const QByteArray& n : tiedostot + kansiot) {
        struct stat st {};
        if (::fstatat(t.fd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode))
            rt::removeTree(t.fd, n);
        else
            ::unlinkat(t.fd, n.constData(), 0);
        const bool vapautti = S_ISDIR(st.st_mode) || (st.st_blocks > 0 && st.st_nlink == 1);
        if (vieras || !vapautti || tyo.create(t.juuriFd, ".~" + t.nimi + '.', kPoistoTyo, sisalto(t)) != 0) continue;
        if (::renameat(t.juuriFd, syrja.constData(), tyo.fd(), t.nimi.constData()) != 0) {
            tyo.remove();
            continue;
        }
        if (onTarkistettu(tyo.fd(), t.nimi, t)) {
            merkitty = true;
            break;
        }
        // Another account put something else at the aside name: it goes back out, never to be
        // removed with the work folder, and the company is emptied wherever it is now.
        vieras = true;
        if (palauta(t, tyo.fd(), t.nimi, syrja).isEmpty())
            tyo.release();
        else
            tyo.remove();
    }
    if (merkitty) return poistaTyo(t, tyo);
    bool kaikki = rt::removeContents(t.fd);
    const bool nimella = onTarkistettu(t.juuriFd, syrja, t);
    kaikki =
        kaikki && nimella && (::unlinkat(t.juuriFd, syrja.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT);
    if (kaikki) return {true};
    return jaljelle(t, t.fd);
}

} // namespace

void se_PoistaYritys(const QString& name, const QString& folder) {
    Tarkistettu t;
    const QString why = tarkista(name, folder, t);
    if (!why.isEmpty()) {
        forms::MsgBox(why);
        return;
    }
    const QString title = QStringLiteral("POISTETAAN YRITYKSEN AINEISTO");
    const int buttons = forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton2;
    const QString lf = QStringLiteral("\n");
    const QString tail = name + lf + QStringLiteral("aineisto hakemistosta ") + folder + lf;
    const auto notDeleted = [] {
        forms::MsgBox(QStringLiteral("Ei poistettu"), forms::vbOKOnly, QStringLiteral("EI POISTETTU"));
    };
    if (forms::MsgBox(QStringLiteral("Poistetaan yrityksen ") + lf + tail, buttons, title) != forms::vbYes)
        return notDeleted();
    if (forms::MsgBox(QStringLiteral("VAROITUS:") + lf + QStringLiteral("POISTAMINEN ON LOPULLINEN") + lf +
                          QStringLiteral("POISTETTUA AINEISTOA EI VOI PALAUTTAA") + lf + lf +
                          QStringLiteral("Poistetaanko yrityksen") + lf + tail,
                      buttons, title) != forms::vbYes)
        return notDeleted();

    // Checked again: the other process may have opened it while the questions were up. From
    // here on the database's in-use lock is this run's: no program opens the company while it
    // goes, and none has it open now.
    Kuvaaja lukko;
    const QString again = tarkistaPidetty(name, folder, t, &lukko.fd);
    if (!again.isEmpty()) {
        forms::MsgBox(again);
        return;
    }
    const auto eiPoistettuKoska = [&](const QString& syy) {
        forms::MsgBox(eiPoistettu(name, folder) + syy, forms::vbExclamation, QStringLiteral("EI POISTETTU"));
    };
    // The company's folder could not be taken off the list: gone from its name already (another
    // workstation deleted it meanwhile), something else put at its name (whose move this
    // account may not make), or the system's reason.
    const auto eiSiirretty = [&](int e) {
        if (e == ENOENT || !onTarkistettu(t.juuriFd, t.nimi, t)) {
            const QString syy = tarkistaPidetty(name, folder, t);
            if (!syy.isEmpty()) return (void)forms::MsgBox(syy, forms::vbExclamation, QStringLiteral("EI POISTETTU"));
        }
        if (e == ENOENT)
            forms::MsgBox(joPoissa(name, folder), forms::vbExclamation, QStringLiteral("EI POISTETTU"));
        else
            eiPoistettuKoska(korvio::systemErrorText(e) + QStringLiteral(". Yritys on ennallaan."));
    };
    poistaJaanteet(t.juuriFd);
    // Nothing goes unless all of it can: every folder of the company must be one this account
    // may empty, on this same disk.
    struct stat juuri {};
    const QString estava =
        ::fstat(t.juuriFd, &juuri) == 0
            ? estavaKansio(t.fd, juuri.st_dev, t.juuri + QLatin1Char('/') + nimiTekstina(t.nimi))
            : t.juuri;
    if (!estava.isEmpty())
        return eiPoistettuKoska(
            QStringLiteral("kansiosta ") + estava +
            QStringLiteral(
                " ei voi poistaa tiedostoja (levy on kirjoitussuojattu, kansio on toisen levyn liitoskohta "
                "tai sinulla ei ole kansioon kirjoitusoikeutta). Mitään ei poistettu; yritys on ennallaan. "
                "Pyydä kansion omistajaa tai ylläpitäjää antamaan kansiolle yhteisen ryhmän oikeudet ja "
                "yritä sitten uudelleen."));

    // The company leaves the list in one step: its folder is moved into a private work folder
    // of this run, marked as its work (".~<folder>.<random>.poisto"), so that a deletion cut
    // short (a kill, a power cut) never leaves half a company listed, and what was not removed
    // yet is removed by a later run (poistaJaanteet). Nothing but the company goes in there.
    // What the move took is compared with the folder checked: anything else (another account
    // put it at the name) is put back and nothing is removed.
    Poisto tulos;
    rt::WorkFolder tyo;
    const int virhe = tyo.create(t.juuriFd, ".~" + t.nimi + '.', kPoistoTyo, sisalto(t));
    if (virhe == 0) {
        if (::renameat(t.juuriFd, t.nimi.constData(), tyo.fd(), t.nimi.constData()) != 0) {
            const int e = errno;
            tyo.remove();
            return eiSiirretty(e);
        }
        if (!onTarkistettu(tyo.fd(), t.nimi, t)) {
            const QString mika = mikaNimella(tyo.fd(), t.nimi);
            QString missa = palauta(t, tyo.fd(), t.nimi, t.nimi);
            if (!missa.isEmpty()) {
                tyo.remove();
            } else {
                // It could not be moved out: the work folder stays, unmarked, so that no sweep
                // takes it.
                missa = t.juuri + QLatin1Char('/') + nimiTekstina(tyo.name()) + QLatin1Char('/') +
                        nimiTekstina(t.nimi);
                tyo.release();
            }
            return eiPoistettuKoska(vaihdettu(t, mika, missa));
        }
        (void)::fsync(t.juuriFd);
        tulos = poistaTyo(t, tyo);
    } else if (virhe == ENOSPC || virhe == EDQUOT) {
        // No room for the work folder and its mark: the company is renamed aside in the data
        // root instead (".~<folder>.<random>.poisto", unmarked; a rename needs no room), which
        // takes it off the list just as well, and this run removes it itself.
        QByteArray syrja;
        int e = EEXIST;
        for (int yritys = 0; yritys < 100 && e == EEXIST; ++yritys) {
            syrja = ".~" + t.nimi + '.' + satunnainen() + kPoistoTyo;
            e = rt::renameNoReplace(t.juuriFd, t.nimi, t.juuriFd, syrja);
        }
        if (e != 0) return eiSiirretty(e);
        if (!onTarkistettu(t.juuriFd, syrja, t)) {
            const QString mika = mikaNimella(t.juuriFd, syrja);
            QString missa = palauta(t, t.juuriFd, syrja, t.nimi);
            if (missa.isEmpty()) missa = t.juuri + QLatin1Char('/') + nimiTekstina(syrja);
            return eiPoistettuKoska(vaihdettu(t, mika, missa));
        }
        (void)::fsync(t.juuriFd);
        tulos = poistaSyrjasta(t, syrja);
    } else {
        return eiPoistettuKoska(korvio::systemErrorText(virhe) + QStringLiteral(". Yritys on ennallaan."));
    }

    if (tulos.kaikki)
        return (void)forms::MsgBox(QStringLiteral("Yrityksen ") + name + QStringLiteral(" hakemisto ") + folder +
                                       QStringLiteral(" poistettu !"),
                                   forms::vbOKOnly, QStringLiteral("HAKEMISTO POISTETTU"));
    // Off the list in any case; what is left is told as it is: files, or only emptied folders.
    const QString paikka = tulos.jaljella.isEmpty()
                               ? QStringLiteral(", jonka toinen käyttäjä siirsi poiston aikana nimelle, jota ei "
                                                "löydy tietokantahakemistosta.")
                               : QStringLiteral(" ") + tulos.jaljella +
                                     QStringLiteral(". Poista kansio resurssienhallinnalla.");
    QString viesti = QStringLiteral("Yritys ") + name + QStringLiteral(" poistettiin yritysluettelosta");
    if (tulos.tiedostoja == 0)
        viesti += QStringLiteral(" ja sen kaikki tiedostot poistettiin, mutta tyhjäksi jäänyt kansio jäi jäljelle: kansio") +
                  paikka;
    else
        viesti += QStringLiteral(", mutta kaikkia sen tiedostoja ei voitu poistaa: ") +
                  QString::number(tulos.tiedostoja) +
                  (tulos.tiedostoja == 1 ? QStringLiteral(" tiedosto jäi kansioon") : QStringLiteral(" tiedostoa jäi kansioon")) +
                  paikka;
    forms::MsgBox(viesti, forms::vbOKOnly, QStringLiteral("Poista hakemisto Resurssienhallinnalla"));
}

} // namespace EuroBasYhteinen
