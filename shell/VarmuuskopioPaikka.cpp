// Where a folder backup goes: the folders on the way to it, each entered through the one above
// it and made when missing, with what a folder made there inherits; the place of the backup
// and the earlier backup under its name.
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "platform/os/Environment.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/VarmuuskopioAjo.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYht2 {

namespace varmuusajo {

namespace {

bool procKaytossa()
{
    static const bool on = ::access("/proc/self/fd", X_OK) == 0;
    return on;
}

// The mark a backup leaves in the folder it is made in, when that lies in the data root.
constexpr char kMerkki[] = ".korvio-varmuuskopiot";

bool sisalla(const QString& polku, const QString& kansio) {
    return polku == kansio ||
           polku.startsWith(kansio == QLatin1String("/") ? kansio : kansio + QLatin1Char('/'));
}

// The real path of the open folder (its links resolved), "" when it cannot be told.
QString todellinenPolku(const Kansio& k) {
    if (procKaytossa()) {
        char polku[PATH_MAX + 1] = {};
        const QByteArray kautta = QByteArray("/proc/self/fd/") + QByteArray::number(k.fd());
        const ssize_t n = ::readlink(kautta.constData(), polku, PATH_MAX);
        return n > 0 ? QFile::decodeName(QByteArray(polku, n)) : QString();
    }
    return QFileInfo(k.polku()).canonicalFilePath();
}

mode_t nykyinenUmask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

} // namespace

QString Kansio::kautta(const QString& nimi) const
{
    return procKaytossa() ? QStringLiteral("/proc/self/fd/%1/").arg(m_fd) + nimi : polku(nimi);
}

struct stat Kansio::tila() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        korvio::raise(korvio::err::PathNotFound, korvio::fileErrorMessage(m_polku, errno));
    return st;
}

// A folder the program was given (a company folder, the data root), opened as it is named;
// below the data root a link of another account on the way is refused, naming it.
Kansio avaaKansio(const QString& polku)
{
    const int fd = rt::openShared(polku, kKansionLippu);
    if (fd < 0) eiKansiota(polku, errno);
    return Kansio(fd, polku);
}

// What a folder the backup makes in `ylempi` takes: what any folder made there inherits. The
// automatic backup of a data root shared through a group makes its folders in a folder that
// everyone may write, with the sticky bit (the top of a disk of its own, 1777), for that group:
// there nothing would be inherited, and every account of the group makes its backup beside.
KansionPerinta perinta(const Kansio& ylempi) {
    KansionPerinta p = fe_KansionPerinta(ylempi.fd());
    struct stat st {};
    if (g_ajo.ryhma.kaytossa && ::fstat(ylempi.fd(), &st) == 0 && (st.st_mode & S_ISVTX) &&
        (st.st_mode & S_IWOTH)) {
        p.ryhma = g_ajo.ryhma.gid;
        p.oikeudet = S_ISGID | 0700 | g_ajo.ryhma.ryhmanOikeudet;
    }
    return p;
}

// Gives a folder the backup made its group and rights (`oikeudet`); a file system without
// owners or rights (FAT, exFAT) keeps neither, and that is no failure.
void annaPerinta(int fd, const KansionPerinta& p, mode_t oikeudet) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_gid != p.ryhma) (void)::fchown(fd, uid_t(-1), p.ryhma);
    (void)::fchmod(fd, oikeudet);
}

namespace {

bool ryhmassa(gid_t gid) {
    if (gid == ::getegid()) return true;
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> ryhmat(size_t(std::max(n, 0)));
    if (n > 0 && ::getgroups(n, ryhmat.data()) == n)
        return std::find(ryhmat.begin(), ryhmat.end(), gid) != ryhmat.end();
    return false;
}

// Whether this account may make entries in the folder and reach them (a folder it may not is
// told as a matter of rights where the run meets it).
bool saaKirjoittaa(const struct stat& st) {
    if (::geteuid() == 0) return true;
    if (st.st_uid == ::geteuid()) return (st.st_mode & 0300) == 0300;
    if (ryhmassa(st.st_gid)) return (st.st_mode & 0030) == 0030;
    return (st.st_mode & 0003) == 0003;
}

QString kayttajanNimi(uid_t uid) {
    if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

// A folder on the way to a backup (`fd`, named `polku`) that another account made in a folder
// where everyone may make folders, with the sticky bit (a shared 1777 folder, the top of a disk
// of its own): its owner could rename the backup away and put a crafted one in its place. The
// run is refused naming it and its owner, unless it is root's, one this account may not write
// anyway (the run tells that as a matter of rights), or what the automatic backup makes there
// for a data root shared through a group.
void eiVieraanKansiota(const Kansio& ylempi, int fd, const QString& polku) {
    struct stat ylla {};
    struct stat st {};
    if (::fstat(ylempi.fd(), &ylla) != 0 || ::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return;
    if (!varmuuspuu::vierasKansio(ylla, st, g_ajo.juuri)) return;
    const QString omistaja = kayttajanNimi(st.st_uid);
    QString teksti =
        QStringLiteral("Varmuuskopiota ei tehty: kansio %1 on käyttäjän %2 kansio kansiossa %3, johon kuka tahansa "
                       "voi tehdä kansioita. Käyttäjä %2 voisi siirtää varmuuskopion siitä pois ja panna toisen sen "
                       "tilalle. Valitse varmuuskopiolle oma kansiosi, tai poista kansio %1 (tai pyydä käyttäjää %2 "
                       "poistamaan se), jolloin varmuuskopio tekee sen itse.")
            .arg(polku, omistaja, ylempi.polku());
    if (g_ajo.ryhma.kaytossa) {
        const QString ryhma = ryhmanNimi(g_ajo.ryhma.gid);
        teksti += QStringLiteral(" Jos kansio on tehty yhteiselle ryhmälle %1, pyydä ylläpitäjää antamaan se ryhmälle "
                                 "komennoilla\n  sudo chgrp -R %1 %2\n  sudo chmod -R g+rwX,o-rwx %2\n"
                                 "  sudo find %2 -type d -exec chmod g+s {} +")
                      .arg(ryhma, polku);
    }
    keskeyta(korvio::err::PathFileAccessError, teksti, false);
}

} // namespace

// The folder `nimi` in `ylempi` for a backup, made when it is missing (`tee`; otherwise a
// missing folder gives one that is not open).
Kansio kohdekansio(const Kansio& ylempi, const QString& nimi, Linkit linkit, bool tee) {
    const QByteArray n = nimi8(nimi);
    const QString polku = ylempi.polku(nimi);
    int seuraa = O_NOFOLLOW;
    bool tehty = false;
    struct stat st {};
    if (::fstatat(ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            const bool luotettu = st.st_uid == ::geteuid() || st.st_uid == 0;
            if (linkit == Linkit::Ei || (linkit == Linkit::Omat && !luotettu))
                keskeyta(korvio::err::PathFileAccessError, linkkiViesti(polku));
            seuraa = 0;
        }
    } else if (errno == EACCES) {
        // The folder above may not be searched: a matter of rights, not a missing folder.
        keskeyta(korvio::err::PermissionDenied, oikeusViesti(ylempi.polku(), EACCES));
    } else if (errno != ENOENT) {
        eiKansiota(polku, errno);
    } else if (!tee) {
        return {};
    } else {
        for (;;) {
            if (::mkdirat(ylempi.fd(), n.constData(), 0777) == 0) {
                tehty = true;
                break;
            }
            const int e = levynVirhe(ylempi.fd(), errno);
            if (e == EEXIST) break;
            if (levyTaynna(e)) {
                if (teeTilaa()) continue;
                keskeyta(korvio::err::DiskFull, taysiViesti(g_ajo.kohde), true, vapautaTilaa());
            }
            if (kirjoitusEstetty(e))
                keskeyta(korvio::err::PermissionDenied, oikeusViesti(polku, e, true, ylempi.polku()));
            eiKansiota(polku, e);
        }
    }
    // A folder made here is opened for reading, so that its group and rights are set on the
    // very folder made (never through a link put in its place).
    const int fd = ::openat(ylempi.fd(), n.constData(),
                            (tehty ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : kKansionLippu) | seuraa);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP || (e == ENOTDIR && ::fstatat(ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                           && S_ISLNK(st.st_mode)))  // a link put there meanwhile
            keskeyta(korvio::err::PathFileAccessError, linkkiViesti(polku));
        if (kirjoitusEstetty(e))
            keskeyta(korvio::err::PermissionDenied, oikeusViesti(polku, e));
        eiKansiota(polku, e);
    }
    Kansio kansio(fd, polku);
    if (tehty) {
        const KansionPerinta p = perinta(ylempi);
        annaPerinta(fd, p, p.oikeudet);
    } else if (seuraa != 0) {
        eiVieraanKansiota(ylempi, fd, polku);
    }
    return kansio;
}

// The folder `polku` for a backup, with every missing level made (`tee`; otherwise a missing
// level gives a folder that is not open). Each part is entered through the one above it, so no
// part can be swapped for a link behind the check; a link of another account is refused, except
// in the home folder and the folders that hold it.
Kansio avaaKohde(const QString& polku, bool tee) {
    const QString koti = QDir::cleanPath(QFileInfo(os::homeFolder()).absoluteFilePath());
    Kansio kansio(::open("/", kKansionLippu), QStringLiteral("/"));
    if (!kansio.auki()) eiKansiota(polku, errno);
    QString matka;
    for (const QString& osa : polku.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        matka += QLatin1Char('/') + osa;
        const bool kodinYlla = koti == matka || koti.startsWith(matka + QLatin1Char('/'));
        kansio = kohdekansio(kansio, osa, kodinYlla ? Linkit::Seurataan : Linkit::Omat, tee);
        if (!kansio.auki()) return kansio;
    }
    return kansio;
}

// The place of a backup, its folder made when missing. What killed backups left beside the
// name is swept first, so that an earlier backup the sweep puts back under the name is found
// there as the earlier backup.
Paikka avaaPaikka(const QString& kohde)
{
    Paikka p;
    p.polku = kohde;
    const QFileInfo fi(kohde);
    p.nimi = fi.fileName();
    if (p.nimi.isEmpty())
        eiKansiota(kohde);
    p.ylempi = avaaKohde(fi.path());
    siivoaJaanteet(p.ylempi.fd(), p.nimi);
    const QByteArray n = nimi8(p.nimi);
    struct stat st {};
    if (::fstatat(p.ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == EACCES)
            keskeyta(korvio::err::PermissionDenied, oikeusViesti(p.ylempi.polku(), EACCES));
        if (errno != ENOENT) eiKansiota(kohde, errno);
        return p;
    }
    if (S_ISLNK(st.st_mode)) {
        // The user's own link (a folder on another disk) is followed, and the backup is put
        // in place where it leads; another account's is refused.
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            keskeyta(korvio::err::PathFileAccessError, linkkiViesti(kohde));
        const int fd = ::openat(p.ylempi.fd(), n.constData(), kKansionLippu);
        if (fd < 0) eiKansiota(kohde, errno);
        const Kansio loppu(fd, kohde);
        char todellinen[PATH_MAX + 1] = {};
        const QByteArray kautta = QFile::encodeName(QStringLiteral("/proc/self/fd/%1").arg(fd));
        const ssize_t pituus = ::readlink(kautta.constData(), todellinen, PATH_MAX);
        if (pituus <= 0)
            keskeyta(korvio::err::PathFileAccessError, linkkiViesti(kohde));
        const QFileInfo tfi(QFile::decodeName(QByteArray(todellinen, pituus)));
        Kansio ylempi(::open(nimi8(tfi.path()).constData(), kKansionLippu), tfi.path());
        struct stat a {};
        struct stat b {};
        if (!ylempi.auki() || ::fstat(loppu.fd(), &a) != 0 ||
            ::fstatat(ylempi.fd(), nimi8(tfi.fileName()).constData(), &b, AT_SYMLINK_NOFOLLOW) != 0 ||
            a.st_dev != b.st_dev || a.st_ino != b.st_ino)
            keskeyta(korvio::err::PathFileAccessError, linkkiViesti(kohde));
        p.ylempi = std::move(ylempi);
        p.nimi = tfi.fileName();
        siivoaJaanteet(p.ylempi.fd(), p.nimi);
        st = b;
    }
    if (!S_ISDIR(st.st_mode))
        keskeyta(korvio::err::PathFileAccessError,
                 QStringLiteral("Varmuuskopiota ei tehty: varmuuskopion kansion %1 paikalla on tiedosto. Siirrä "
                                "tiedosto pois tai valitse varmuuskopiolle toinen kansio.")
                     .arg(kohde),
                 false);
    {
        const Kansio aiempi(::openat(p.ylempi.fd(), nimi8(p.nimi).constData(), kKansionLippu | O_NOFOLLOW), kohde);
        if (aiempi.auki()) eiVieraanKansiota(p.ylempi, aiempi.fd(), kohde);
    }
    p.aiempi = true;
    p.laite = st.st_dev;
    p.solmu = st.st_ino;
    return p;
}

// Whether the folder `polku` is the folder (laite, solmu) or lies inside it.
bool onSisalla(const QString& polku, dev_t laite, ino_t solmu)
{
    int fd = ::open(nimi8(polku).constData(), kKansionLippu);
    for (int taso = 0; fd >= 0 && taso < 256; ++taso) {
        struct stat st {};
        struct stat ylempi {};
        const int seuraava = ::openat(fd, "..", kKansionLippu);
        const bool loytyi = ::fstat(fd, &st) == 0 && st.st_dev == laite && st.st_ino == solmu;
        const bool juuri = seuraava < 0 || (::fstat(seuraava, &ylempi) == 0 && ylempi.st_dev == st.st_dev &&
                                             ylempi.st_ino == st.st_ino);
        ::close(fd);
        fd = seuraava;
        if (loytyi || juuri) {
            if (fd >= 0)
                ::close(fd);
            return loytyi;
        }
    }
    if (fd >= 0)
        ::close(fd);
    return false;
}

bool onYritys(int ylempiFd, const QString& nimi) {
    const QByteArray kanta = nimi8(nimi + QStringLiteral(".kvx"));
    const int fd = ::openat(ylempiFd, nimi8(nimi).constData(), kKansionLippu | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    bool on = ::fstatat(fd, kanta.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!on) {
        // The program finds the database also under another letter case.
        const int luku = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        on = luku < 0;
        if (luku >= 0) {
            ::close(luku);
            const QString haettu = nimi + QStringLiteral(".kvx");
            for (const QByteArray& n : rt::folderEntries(fd))
                if (QFile::decodeName(n).compare(haettu, Qt::CaseInsensitive) == 0) on = true;
        }
    }
    ::close(fd);
    return on;
}

bool onVarmuuskansio(int ylempiFd, const QString& nimi) {
    const int fd = ::openat(ylempiFd, nimi8(nimi).constData(), kKansionLippu | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    const bool merkitty = ::fstatat(fd, kMerkki, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    // A company is never taken for one, whatever it holds.
    return merkitty && !onYritys(ylempiFd, nimi);
}

void merkitseVarmuuskansio(const Paikka& p, const QString& pohja) {
    try {
        const QString juuri = rt::realFolderPath(fe_apppath());
        const QString ylempi = todellinenPolku(p.ylempi);
        if (juuri.isEmpty() || ylempi.isEmpty() || !sisalla(ylempi, juuri)) return;
        const QString varmuus = (ylempi == QLatin1String("/") ? QString() : ylempi) + QLatin1Char('/') + p.nimi;
        QString kansio = rt::realFolderPath(pohja);
        if (kansio.isEmpty() || kansio == juuri || !sisalla(kansio, juuri) || !sisalla(varmuus, kansio)) {
            const QString alku = juuri == QLatin1String("/") ? juuri : juuri + QLatin1Char('/');
            kansio = alku + varmuus.mid(alku.size()).section(QLatin1Char('/'), 0, 0);
        }
        if (kansio == varmuus) return;
        const Kansio k = avaaKohde(kansio, false);
        if (!k.auki()) return;
        const int fd = ::openat(k.fd(), kMerkki, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return; // marked already, or not to be written: the run tells what stops it
        const QByteArray teksti = rt::encode(QStringLiteral("Korvio Tilaustenkäsittelyn varmuuskopioiden kansio: "
                                                            "yritysluettelo ja kaikkien yritysten varmuuskopio "
                                                            "ohittavat sen.\r\n"));
        (void)!::write(fd, teksti.constData(), size_t(teksti.size()));
        ::close(fd);
    } catch (...) {
    }
}

} // namespace varmuusajo

namespace varmuuspuu {

bool vierasKansio(const struct stat& ylla, const struct stat& st, const Ryhma& juuri) {
    // Only in a folder where everyone may make entries, but only an entry's owner may rename it.
    if (!(ylla.st_mode & S_ISVTX) || !(ylla.st_mode & S_IWOTH)) return false;
    if (st.st_uid == ::geteuid() || st.st_uid == 0 || !varmuusajo::saaKirjoittaa(st)) return false;
    // What the automatic backup makes there for a data root shared through a group: only a member
    // of the group can give it that group.
    return !(juuri.kaytossa && st.st_gid == juuri.gid && (st.st_mode & S_ISGID) && !(st.st_mode & S_IWOTH));
}

} // namespace varmuuspuu

bool fe_OnVarmuuskansio(const QString& kansio) {
    const QFileInfo fi(QDir::cleanPath(kansio));
    try {
        const varmuusajo::Kansio ylempi(rt::openShared(fi.path(), varmuusajo::kKansionLippu), fi.path());
        return ylempi.auki() && varmuusajo::onVarmuuskansio(ylempi.fd(), fi.fileName());
    } catch (const korvio::RuntimeError&) {
        return false; // another account's link on the way: no folder of backups of this account
    }
}

KansionPerinta fe_KansionPerinta(int kansioFd) {
    KansionPerinta p;
    p.ryhma = ::getegid();
    p.oikeudet = 0777 & ~varmuusajo::nykyinenUmask();
    struct stat st {};
    if (::fstat(kansioFd, &st) == 0 && (st.st_mode & S_ISGID)) {
        p.ryhma = st.st_gid;
        p.oikeudet |= S_ISGID;
    }
    return p;
}

} // namespace EuroBasYht2
