// A folder backup built beside its place and swapped in: the private work folder of the new
// backup, the swap with the earlier backup in one step, and the sweep of what killed runs left
// beside the place.
#include "shell/Varmuuskopio.h"

#include "platform/runtime/TextFile.h"
#include "platform/runtime/WorkFolder.h"
#include "shell/VarmuuskopioAjo.h"
#include "shell/VarmuuskopioPuu.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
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

// The names of a backup's work beside its folder `nimi` ("<alku><random><loppu>"): the work
// folder of a run, marked as its own (".~<nimi>.<random>.varmuus"), and an earlier backup that
// such a run set aside where the file system cannot swap two folders in one step
// (".~<nimi>.<random>.edellinen", with the random part of its run's work folder).
QByteArray alku(const QByteArray& nimi) {
    return ".~" + nimi + '.';
}
constexpr char kTyo[] = ".varmuus";
constexpr char kEdellinen[] = ".edellinen";

// The random part of a name of the shape, "" when it is none.
QByteArray satunnainen(const QByteArray& n, const QByteArray& nimi, const char* loppu) {
    const QByteArray a = alku(nimi);
    const qsizetype l = qsizetype(std::strlen(loppu));
    if (!n.startsWith(a) || !n.endsWith(loppu) || n.size() <= a.size() + l) return {};
    return n.mid(a.size(), n.size() - a.size() - l);
}

bool onKansio(int ylempiFd, const QByteArray& n, struct stat* st = nullptr) {
    struct stat oma {};
    const bool on = ::fstatat(ylempiFd, n.constData(), &oma, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(oma.st_mode);
    if (st) *st = oma;
    return on;
}

} // namespace

// What killed backups left beside the backup folder `nimi`. Their work folders go by the one
// rule of the runtime: only what this account marked as its own work, and at once when the run
// that made it is gone from this machine (rt::sweepWork). An earlier backup that such a run set
// aside goes back under its name when the new one never got there; when the new one did, and
// the folder under the name is this account's, the set-aside one is obsolete and goes. A folder
// of the shape that no swept run of this account made stays, whatever its name.
void siivoaJaanteet(int ylempiFd, const QString& nimi)
{
    const QByteArray n = nimi8(nimi);
    QList<QByteArray> ennen;
    for (const QByteArray& e : rt::folderEntries(ylempiFd))
        if (const QByteArray r = satunnainen(e, n, kTyo); !r.isEmpty() && onKansio(ylempiFd, e)) ennen << r;
    rt::sweepWork(ylempiFd, {{alku(n), QByteArray(kTyo)}});
    for (const QByteArray& r : ennen) {
        if (onKansio(ylempiFd, alku(n) + r + kTyo)) continue; // its run lives, or is not ours
        const QByteArray sivussa = alku(n) + r + kEdellinen;
        if (!onKansio(ylempiFd, sivussa)) continue;
        struct stat nimella {};
        if (::fstatat(ylempiFd, n.constData(), &nimella, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) (void)::renameat(ylempiFd, sivussa.constData(), ylempiFd, n.constData());
        } else if (S_ISDIR(nimella.st_mode) && nimella.st_uid == ::geteuid()) {
            rt::removeTree(ylempiFd, sivussa);
        }
    }
}

Tyo::Tyo(const Paikka& p) : m_paikka(p), m_perinta(perinta(p.ylempi)), m_nimi(nimi8(p.nimi)) {
    // The work folder, marked as this run's own and locked while it lives (rt::WorkFolder),
    // holds the new backup under its own name until it is whole. A folder made there is private;
    // on a file system that keeps no rights (a FAT or exFAT stick shows every folder 0755 or 0777
    // as it was mounted) it stays as the mount shows it, where nobody could be kept out anyway.
    for (;;) {
        int e = m_tyo.create(p.ylempi.fd(), alku(m_nimi), kTyo);
        if (e == 0) {
            if (::mkdirat(m_tyo.fd(), m_nimi.constData(), 0700) == 0) break;
            e = errno;
            m_tyo.remove();
        }
        e = levynVirhe(p.ylempi.fd(), e);
        if (levyTaynna(e) && teeTilaa()) continue;
        // A folder that takes nothing: the one the user knows is named, the backup
        // folder itself when it is there and cannot be written either.
        QString kansio = p.ylempi.polku();
        if (kirjoitusEstetty(e) && p.aiempi) {
            const Kansio vanha(::openat(p.ylempi.fd(), m_nimi.constData(), kKansionLippu | O_NOFOLLOW), p.polku);
            if (vanha.auki() && !kirjoitettava(vanha.fd())) kansio = p.polku;
        }
        kohdeEiKelpaa(kansio, e);
    }
    m_fd = ::openat(m_tyo.fd(), m_nimi.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) kohdeEiKelpaa(p.ylempi.polku(), errno);
    g_ajo.tyo = &m_tyo; // where a backup the user lets go for room is removed
    // Private while it is made. Its group and group bit are those it will have, so that
    // the files and folders made inside take the group as they are made.
    annaPerinta(m_fd, m_perinta, 0700 | (m_perinta.oikeudet & S_ISGID));
}

Tyo::~Tyo()
{
    if (g_ajo.tyo == &m_tyo) g_ajo.tyo = nullptr;
    if (m_fd >= 0) ::close(m_fd);
    // The work folder goes with what it holds: the new backup unless it was moved out, the
    // earlier one once it was swapped in.
    m_tyo.remove();
}

Kansio Tyo::kansio() const {
    return Kansio(::fcntl(m_fd, F_DUPFD_CLOEXEC, 0), m_paikka.polku);
}

void Tyo::paikalleen()
{
    const int ylempi = m_paikka.ylempi.fd();
    const QByteArray& nimi = m_nimi;
    (void)::fsync(m_fd);
    (void)::fchmod(m_fd, m_perinta.oikeudet);
    if (!omaNimella())
        keskeyta(korvio::err::PathFileAccessError,
                 QStringLiteral("Varmuuskopion työkansio kansiossa %1 vaihtui kesken varmuuskopioinnin. Tee "
                                "varmuuskopio uudelleen.")
                     .arg(m_paikka.ylempi.polku()));
    if (!m_paikka.aiempi) {
        // (also when the user let the earlier backup go to make room)
        if (const int e = rt::renameNoReplace(m_tyo.fd(), nimi, ylempi, nimi)) {
            if (e == EEXIST)
                keskeyta(korvio::err::PathFileAccessError,
                         QStringLiteral("Varmuuskopiota ei otettu käyttöön: kansio %1 tehtiin kesken "
                                        "varmuuskopioinnin toisaalta. Tee varmuuskopio uudelleen.")
                             .arg(m_paikka.polku));
            kohdeEiKelpaa(m_paikka.ylempi.polku(), e);
        }
        m_paikalla = true;
        (void)::fsync(ylempi);
        m_tyo.remove();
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
    // Swapped in one step: the earlier backup is then in the work folder, which goes with it.
    if (::renameat2(m_tyo.fd(), nimi.constData(), ylempi, nimi.constData(), RENAME_EXCHANGE) != 0) {
        const int e = errno;
        if (e != EINVAL && e != ENOSYS && e != EOPNOTSUPP)
            kohdeEiKelpaa(m_paikka.ylempi.polku(), e);
        // A file system that cannot swap two folders: the earlier backup is set aside beside the
        // name, never into the work folder (a sweep would take it with the new one should this run
        // end in between), under a name that ties it to this run's work: a later run puts it back
        // should this one end before the new is in place. Once the new one is, the earlier one is
        // moved into the work folder and goes with it.
        const QByteArray vanha = alku(nimi) + satunnainen(m_tyo.name(), nimi, kTyo) + kEdellinen;
        if (::renameat(ylempi, nimi.constData(), ylempi, vanha.constData()) != 0)
            kohdeEiKelpaa(m_paikka.ylempi.polku(), errno);
        if (::renameat(m_tyo.fd(), nimi.constData(), ylempi, nimi.constData()) != 0) {
            const int e2 = errno;
            (void)::renameat(ylempi, vanha.constData(), ylempi, nimi.constData());
            kohdeEiKelpaa(m_paikka.ylempi.polku(), e2);
        }
        if (::renameat(ylempi, vanha.constData(), m_tyo.fd(), nimi.constData()) != 0) rt::removeTree(ylempi, vanha);
    }
    m_paikalla = true;
    (void)::fsync(ylempi);
    m_tyo.remove();
}

bool Tyo::omaNimella() const
{
    struct stat oma {};
    struct stat nimella {};
    return m_tyo.isMade() && ::fstat(m_fd, &oma) == 0 &&
           ::fstatat(m_tyo.fd(), m_nimi.constData(), &nimella, AT_SYMLINK_NOFOLLOW) == 0 &&
           oma.st_dev == nimella.st_dev && oma.st_ino == nimella.st_ino;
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
