// Where a folder backup goes: the folders on the way to it, each entered through the one above
// it and made when missing, with what a folder made there inherits; the place of the backup
// and the earlier backup under its name.
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "platform/os/Environment.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/VarmuuskopioAjo.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits.h>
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
                keskeyta(korvio::err::PathFileAccessError, taysiViesti(g_ajo.kohde), true, vapautaTilaa());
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
    if (tehty) {
        const KansionPerinta p = perinta(ylempi);
        annaPerinta(fd, p, p.oikeudet);
    }
    return Kansio(fd, polku);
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

} // namespace varmuusajo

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
