// A folder backup built beside its place and swapped in: the private work folder of the new
// backup, the swap with the earlier backup in one step, and the sweep of what killed runs left
// beside the place.
#include "shell/Varmuuskopio.h"

#include "platform/runtime/TextFile.h"
#include "shell/VarmuuskopioAjo.h"
#include "shell/VarmuuskopioPuu.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYht2 {

namespace varmuusajo {

namespace {

// Whether a file can be made in the folder (a read-only disk or a folder without the
// right to write refuses); an unnamed file is tried, so that nothing is left behind.
bool kirjoitettava(int kansioFd)
{
    int fd = ::openat(kansioFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a named one, removed at once.
        const QByteArray nimi = ".~kokeilu." + QByteArray::number(qint64(::getpid()));
        fd = ::openat(kansioFd, nimi.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::unlinkat(kansioFd, nimi.constData(), 0);
    }
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return !kirjoitusEstetty(errno);
}

// The names of a backup's work beside its folder `nimi`: the new backup being made (and, once
// it is in place, the earlier one being removed) ".~<nimi>.<random>.varmuus"; the earlier one
// set aside where the file system cannot swap two folders in one step,
// ".~<nimi>.<random>.edellinen".
QByteArray tyonNimi(const QString& nimi, const char* loppu)
{
    return ".~" + nimi8(nimi) + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + loppu;
}

bool onTyonNimi(const QByteArray& n, const QString& nimi, const char* loppu)
{
    const QByteArray alku = ".~" + nimi8(nimi) + '.';
    return n.startsWith(alku) && n.endsWith(loppu) && n.size() > alku.size() + qsizetype(std::strlen(loppu));
}

} // namespace

// Removes what killed backups left beside the backup folder `nimi`: work that nobody holds
// and that has been left alone for a while, and an earlier backup set aside, which goes back
// under its name when the new one never got there.
void siivoaJaanteet(int ylempiFd, const QString& nimi)
{
    const time_t nyt = ::time(nullptr);
    const QByteArray oma = nimi8(nimi);
    for (const QByteArray& n : rt::folderEntries(ylempiFd)) {
        const bool tyo = onTyonNimi(n, nimi, ".varmuus");
        const bool edellinen = onTyonNimi(n, nimi, ".edellinen");
        if (!tyo && !edellinen)
            continue;
        struct stat st {};
        if (::fstatat(ylempiFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (edellinen) {
            struct stat nimella {};
            if (::fstatat(ylempiFd, oma.constData(), &nimella, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
                (void)::renameat(ylempiFd, n.constData(), ylempiFd, oma.constData());
            else
                rt::removeTree(ylempiFd, n);
            continue;
        }
        const int fd = ::openat(ylempiFd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A run that is making its backup holds a lock on its work folder.
        const bool vapaa = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        ::close(fd);
        if (vapaa && nyt - st.st_mtime >= rt::staleWorkFileSeconds)
            rt::removeTree(ylempiFd, n);
    }
}

Tyo::Tyo(const Paikka& p) : m_paikka(p), m_perinta(perinta(p.ylempi)) {
    for (int kerta = 0; m_fd < 0; ++kerta) {
        if (kerta >= 100)
            kohdeEiKelpaa(p.ylempi.polku(), EEXIST);
        m_nimi = tyonNimi(p.nimi, ".varmuus");
        if (::mkdirat(p.ylempi.fd(), m_nimi.constData(), 0700) != 0) {
            const int e = levynVirhe(p.ylempi.fd(), errno);
            if (e == EEXIST)
                continue;
            if (levyTaynna(e) && teeTilaa()) continue;
            // A folder that takes nothing: the one the user knows is named, the backup
            // folder itself when it is there and cannot be written either.
            QString kansio = p.ylempi.polku();
            if (kirjoitusEstetty(e) && p.aiempi) {
                const Kansio vanha(::openat(p.ylempi.fd(), nimi8(p.nimi).constData(), kKansionLippu | O_NOFOLLOW),
                                   p.polku);
                if (vanha.auki() && !kirjoitettava(vanha.fd()))
                    kansio = p.polku;
            }
            kohdeEiKelpaa(kansio, e);
        }
        // Only another account could have put a folder of its own under the fresh name
        // meanwhile. A folder made here is made private; one on a file system that keeps no
        // rights (a FAT or exFAT stick shows every folder 0755 or 0777 as it was mounted)
        // stays as the mount shows it, where nobody could be kept out anyway.
        const int fd = ::openat(p.ylempi.fd(), m_nimi.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            m_fd = fd;
        } else {
            if (fd >= 0) ::close(fd);
            // Removed when it is empty: a run leaves no folders it could not use.
            (void)::unlinkat(p.ylempi.fd(), m_nimi.constData(), AT_REMOVEDIR);
        }
    }
    // The lock tells a later run that this work is not left over.
    (void)::flock(m_fd, LOCK_EX | LOCK_NB);
    // Private while it is made. Its group and group bit are those it will have, so that
    // the files and folders made inside take the group as they are made.
    annaPerinta(m_fd, m_perinta, 0700 | (m_perinta.oikeudet & S_ISGID));
}

Tyo::~Tyo()
{
    if (!m_paikalla && omaNimella())
        rt::removeTree(m_paikka.ylempi.fd(), m_nimi);
    ::close(m_fd);
}

Kansio Tyo::kansio() const {
    return Kansio(::fcntl(m_fd, F_DUPFD_CLOEXEC, 0), m_paikka.polku);
}

void Tyo::paikalleen()
{
    const int ylempi = m_paikka.ylempi.fd();
    const QByteArray nimi = nimi8(m_paikka.nimi);
    (void)::fsync(m_fd);
    (void)::fchmod(m_fd, m_perinta.oikeudet);
    if (!omaNimella())
        keskeyta(korvio::err::PathFileAccessError,
                 QStringLiteral("Varmuuskopion työkansio kansiossa %1 vaihtui kesken varmuuskopioinnin. Tee "
                                "varmuuskopio uudelleen.")
                     .arg(m_paikka.ylempi.polku()));
    if (!m_paikka.aiempi) {
        // (also when the user let the earlier backup go to make room)
        if (::renameat2(ylempi, m_nimi.constData(), ylempi, nimi.constData(), RENAME_NOREPLACE) != 0) {
            int e = errno;
            struct stat st {};
            if ((e == EINVAL || e == ENOSYS) && ::fstatat(ylempi, nimi.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
                && errno == ENOENT)
                e = ::renameat(ylempi, m_nimi.constData(), ylempi, nimi.constData()) == 0 ? 0 : errno;
            if (e == EEXIST || e == ENOTEMPTY)
                keskeyta(korvio::err::PathFileAccessError,
                         QStringLiteral("Varmuuskopiota ei otettu käyttöön: kansio %1 tehtiin kesken "
                                        "varmuuskopioinnin toisaalta. Tee varmuuskopio uudelleen.")
                             .arg(m_paikka.polku));
            if (e != 0)
                kohdeEiKelpaa(m_paikka.ylempi.polku(), e);
        }
        m_paikalla = true;
        (void)::fsync(ylempi);
        return;
    }
    // The earlier backup must still be the folder found under the name.
    struct stat st {};
    if (::fstatat(ylempi, nimi.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != m_paikka.laite
        || st.st_ino != m_paikka.solmu)
        keskeyta(korvio::err::PathFileAccessError,
                 QStringLiteral("Varmuuskopiota ei otettu käyttöön: kansio %1 vaihtui kesken varmuuskopioinnin. "
                                "Tee varmuuskopio uudelleen.")
                     .arg(m_paikka.polku));
    QByteArray vanha = m_nimi;
    if (::renameat2(ylempi, m_nimi.constData(), ylempi, nimi.constData(), RENAME_EXCHANGE) != 0) {
        const int e = errno;
        if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP)
            kohdeEiKelpaa(m_paikka.ylempi.polku(), e);
        // A file system that cannot swap two folders: the earlier backup is set aside under
        // a name that a later run puts back should this one end before the new is in place.
        vanha = tyonNimi(m_paikka.nimi, ".edellinen");
        if (::renameat(ylempi, nimi.constData(), ylempi, vanha.constData()) != 0)
            kohdeEiKelpaa(m_paikka.ylempi.polku(), errno);
        if (::renameat(ylempi, m_nimi.constData(), ylempi, nimi.constData()) != 0) {
            const int e2 = errno;
            (void)::renameat(ylempi, vanha.constData(), ylempi, nimi.constData());
            kohdeEiKelpaa(m_paikka.ylempi.polku(), e2);
        }
    }
    m_paikalla = true;
    (void)::fsync(ylempi);
    if (::fstatat(ylempi, vanha.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == m_paikka.laite
        && st.st_ino == m_paikka.solmu)
        rt::removeTree(ylempi, vanha);
}

bool Tyo::omaNimella() const
{
    struct stat oma {};
    struct stat nimella {};
    return ::fstat(m_fd, &oma) == 0
           && ::fstatat(m_paikka.ylempi.fd(), m_nimi.constData(), &nimella, AT_SYMLINK_NOFOLLOW) == 0
           && oma.st_dev == nimella.st_dev && oma.st_ino == nimella.st_ino;
}

} // namespace varmuusajo

namespace varmuuspuu {

// Whatever stands in the way is told by the run itself.
void siivoaPaikka(const QString& kohde) {
    using namespace varmuusajo;
    try {
        const QFileInfo fi(kohde);
        const Kansio ylempi = avaaKohde(fi.path(), false);
        if (ylempi.auki() && !fi.fileName().isEmpty()) siivoaJaanteet(ylempi.fd(), fi.fileName());
    } catch (...) {
    }
}

} // namespace varmuuspuu

} // namespace EuroBasYht2
