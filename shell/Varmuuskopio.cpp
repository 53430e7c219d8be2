// Folder backups: the tree copy every folder backup uses (the automatic backup and the exit
// offer are in Automaattivarmuus.cpp).
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/os/Environment.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/TuoreTiedosto.h"
#include "shell/VarmuuskopioPuu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace EuroBasYht2 {

int gKopioimattaLkm = 0;

namespace {

// The run's list of what was not copied, kept so the list is written whole each time:
// files in use ("source -> target") and entries left out as not the folder's own.
QStringList g_kopioimattomat;
QStringList g_ohitetut;

// Why a file the backup exists to keep was not copied.
enum class Syy { KovaLinkki, EiTiedosto, Lukematon, Vaihtui, Virhe, Kansio };
// A file of the copied folders that the run could not copy, for the run's last message.
struct Puuttuva {
    QString polku;
    Syy syy;
    bool tietokanta = false;
    QString selitys; // the error's own text, when there is one
};
QList<Puuttuva> g_puuttuvat;

const bool g_reset = (Globaalit::addSharedStateReset([] {
                          gKopioimattaLkm = 0;
                          g_kopioimattomat.clear();
                          g_ohitetut.clear();
                          g_puuttuvat.clear();
                      }),
                      true);

using varmuuspuu::withoutTrailingSlash;

// SQLite's side files: a copy of a rollback journal beside a consistent copy of its
// database would undo that copy when it is next opened.
bool isJournal(const QString& name)
{
    const QString n = name.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal"))
        || n.endsWith(QLatin1String("-shm"));
}

// Writes the run's list of what was not copied, in two parts.
void kirjoitaKopioimattomat()
{
    QStringList lines;
    if (!g_kopioimattomat.isEmpty()) {
        lines << QStringLiteral("Varmuuskopiointi ei voinut kopioida seuraavia tiedostoja, koska")
              << QStringLiteral("ne olivat käytössä. Voit kopioida ko. tiedostot Korvio-ohjelman")
              << QStringLiteral("sammuttamisen jälkeen; kullakin rivillä on tiedosto ja sen kohde.") << QString()
              << g_kopioimattomat;
    }
    if (!g_ohitetut.isEmpty()) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("Varmuuskopiointi ohitti seuraavat, koska ne ovat linkkejä tai muita")
              << QStringLiteral("kuin yrityskansion omia tiedostoja (linkki voi osoittaa toisen käyttäjän")
              << QStringLiteral("tiedostoon). Jos tarvitset niiden sisällön, kopioi se itse.") << QString()
              << g_ohitetut;
    }
    // The data root is shared: the list is written as a fresh file each time, never
    // appended to whatever is under its name.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    Aloitus::kirjoitaTuoreena(fe_KopioimattomatLista(), rt::encode(text));
}

// A run starts its list anew at the first entry (the callers set gKopioimattaLkm to 0).
void aloitaLista()
{
    if (gKopioimattaLkm == 0) {
        g_kopioimattomat.clear();
        g_ohitetut.clear();
    }
    ++gKopioimattaLkm;
}

void listUncopied(const QString& source, const QString& target)
{
    aloitaLista();
    g_kopioimattomat << source + QStringLiteral(" -> ") + target;
    kirjoitaKopioimattomat();
}

// An entry of a company folder that the backup leaves out: a link, a file that has other
// names too, a device or a pipe.
void listLeftOut(const QString& path)
{
    aloitaLista();
    g_ohitetut << path;
    kirjoitaKopioimattomat();
}

QByteArray nimi8(const QString& name)
{
    return QFile::encodeName(name);
}

bool procKaytossa()
{
    static const bool on = ::access("/proc/self/fd", X_OK) == 0;
    return on;
}

// An open folder. A backup holds every folder it reads or writes by its descriptor and
// reaches what is in it through that descriptor: a folder that someone renames away and
// replaces with a link meanwhile is never entered.
class Kansio {
  public:
    Kansio() = default;
    Kansio(int fd, QString polku) : m_fd(fd), m_polku(std::move(polku)) {}
    ~Kansio()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Kansio(Kansio&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)), m_polku(std::move(o.m_polku)) {}
    Kansio& operator=(Kansio&& o) noexcept
    {
        if (this != &o) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(o.m_fd, -1);
            m_polku = std::move(o.m_polku);
        }
        return *this;
    }
    Kansio(const Kansio&) = delete;
    Kansio& operator=(const Kansio&) = delete;

    int fd() const { return m_fd; }
    bool auki() const { return m_fd >= 0; }
    // The path as the user knows it: for messages and the list of uncopied files.
    const QString& polku() const { return m_polku; }
    QString polku(const QString& nimi) const
    {
        return (m_polku == QLatin1String("/") ? QString() : m_polku) + QLatin1Char('/') + nimi;
    }
    // A path to `nimi` in this very folder that the kernel resolves through the open
    // descriptor, whatever has become of the folder's own path since it was opened.
    QString kautta(const QString& nimi) const
    {
        return procKaytossa() ? QStringLiteral("/proc/self/fd/%1/").arg(m_fd) + nimi : polku(nimi);
    }
    struct stat tila() const
    {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0)
            korvio::raise(korvio::err::PathNotFound, korvio::fileErrorMessage(m_polku, errno));
        return st;
    }

  private:
    int m_fd = -1;
    QString m_polku;
};

// Ends the whole run: the backup cannot be written where it should go. The run tells it
// once and stops, instead of failing once for every file. `kerroAiempi`: the report also
// says what became of the earlier backup (nothing).
struct Keskeytys {
    korvio::RuntimeError virhe;
    bool kerroAiempi = true;
    QString lopuksi; // what to do, after what became of the earlier backup
};

[[noreturn]] void keskeyta(int number, const QString& text, bool kerroAiempi = true, const QString& lopuksi = {})
{
    throw Keskeytys{korvio::RuntimeError(number, text), kerroAiempi, lopuksi};
}

// A failure on the backup's side (its folder or disk), raised by the copy of one file; the
// walk ends the run with it.
struct Kohdevirhe {
    int errnoArvo = 0;
    korvio::RuntimeError virhe;
};

using varmuuspuu::Ryhma;

struct Paikka;

// What the run is doing: where the backup goes, and whether an earlier one was there.
struct Ajo {
    QString kohde;
    bool aiempi = false;
    bool aiempiPoistettu = false; // the user let it go to make room
    bool valmis = false;
    Ryhma ryhma;
    Paikka* paikka = nullptr;
};
Ajo g_ajo;

QString linkkiViesti(const QString& polku)
{
    return QStringLiteral("Varmuuskopiointi keskeytyi, koska kansio %1 on linkki, jonka kautta varmuuskopio ei "
                          "kirjoita. Poista linkki tai valitse varmuuskopiolle toinen kansio.")
        .arg(polku);
}

bool kirjoitusEstetty(int e)
{
    return e == EACCES || e == EPERM || e == EROFS;
}

bool levyTaynna(int e)
{
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

// The error of a write onto the disk that holds `fd`, as the backup tells it: a file system
// that says "not permitted" or "input/output error" when it has run out of room (FAT through
// FUSE does) is full all the same.
int levynVirhe(int fd, int e) {
    if (levyTaynna(e) || e == EROFS) return e;
    struct statvfs vs {};
    if (::fstatvfs(fd, &vs) == 0 && vs.f_blocks > 0 && vs.f_bavail == 0) return ENOSPC;
    return e;
}

QString ryhmanNimi(gid_t gid)
{
    if (const group* g = ::getgrgid(gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

// A folder of the backup that this account may not make or write. On a shared data root the
// automatic backup's message says it is a matter of rights and what the administrator runs;
// elsewhere (and on a read-only disk) the runtime's message that names the folder.
QString oikeusViesti(const QString& kansio, int e, bool puuttuu = false, const QString& ylempi = {})
{
    if (e == EROFS || !g_ajo.ryhma.kaytossa)
        return korvio::noWriteAccessMessage(puuttuu ? ylempi : kansio);
    const QString ryhma = ryhmanNimi(g_ajo.ryhma.gid);
    if (puuttuu)
        return QStringLiteral("Automaattisen varmuuskopion kansiota %1 ei voitu tehdä: sinulla ei ole oikeutta "
                              "kirjoittaa kansioon %2. Kyse on oikeuksista, ei puuttuvasta kansiosta. Pyydä "
                              "ylläpitäjää tekemään kansio yhteiselle ryhmälle %3 komennoilla\n"
                              "  sudo mkdir -p %1\n  sudo chgrp %3 %1\n  sudo chmod 2770 %1\n"
                              "tai valitse automaattiselle varmuuskopiolle toinen kansio (Tiedosto | Määritä "
                              "automaattinen varmuuskopiointi...).")
            .arg(kansio, ylempi, ryhma);
    return QStringLiteral("Automaattisen varmuuskopion kansioon %1 ei voitu kirjoittaa: sinulla ei ole siihen "
                          "oikeuksia. Kyse on oikeuksista, ei puuttuvasta kansiosta: kansion on kuuluttava "
                          "yhteiselle ryhmälle %2, jolla on siihen kirjoitusoikeus. Pyydä ylläpitäjää antamaan "
                          "komennot\n  sudo chgrp -R %2 %1\n  sudo chmod -R g+rwX %1\n"
                          "  sudo find %1 -type d -exec chmod g+s {} +\n"
                          "tai valitse automaattiselle varmuuskopiolle toinen kansio (Tiedosto | Määritä "
                          "automaattinen varmuuskopiointi...).")
        .arg(kansio, ryhma);
}

QString taysiViesti(const QString& kansio)
{
    return g_ajo.aiempi
               ? QStringLiteral("Varmuuskopiota ei voitu tehdä kansioon %1: levy on täynnä. Uusi varmuuskopio tehdään "
                                "ensin aiemman viereen, ja aiempi poistetaan vasta, kun uusi on valmis; levyllä ei "
                                "ole tilaa molemmille.")
                     .arg(kansio)
               : QStringLiteral("Varmuuskopiota ei voitu tehdä kansioon %1: levy on täynnä.").arg(kansio);
}

QString aiempiPoistettu() {
    return QStringLiteral("Vanha varmuuskopio %1 poistettiin tilan tekemiseksi, joten kansiossa ei nyt ole "
                          "varmuuskopiota.")
        .arg(g_ajo.kohde);
}

// What the report of a run that could not finish says of the earlier backup.
QString aiempiEnnallaan()
{
    if (g_ajo.aiempiPoistettu) return QStringLiteral("Varmuuskopiota ei tehty. ") + aiempiPoistettu();
    return g_ajo.aiempi ? QStringLiteral("Aiempi varmuuskopio %1 on ennallaan.").arg(g_ajo.kohde)
                        : QStringLiteral("Varmuuskopiota ei tehty; aiemmat varmuuskopiot ovat ennallaan.");
}

QString vapautaTilaa()
{
    return QStringLiteral("Vapauta levytilaa tai valitse varmuuskopiolle toinen kansio ja yritä sitten uudelleen.");
}

// The run ends for a failure of the backup's folder `kansio`.
[[noreturn]] void kohdeEiKelpaa(const QString& kansio, int e)
{
    if (levyTaynna(e))
        keskeyta(korvio::err::PathFileAccessError, taysiViesti(kansio), true, vapautaTilaa());
    if (kirjoitusEstetty(e))
        keskeyta(korvio::err::PermissionDenied, oikeusViesti(kansio, e));
    keskeyta(korvio::err::PathFileAccessError,
             QStringLiteral("Varmuuskopion kansioon %1 ei voitu kirjoittaa: %2.")
                 .arg(kansio, korvio::systemErrorText(e)),
             true, korvio::fileErrorAdvice(e));
}

// A folder on the way that could not be opened or made (`e`: why, an errno value).
[[noreturn]] void eiKansiota(const QString& polku, int e = ENOENT) {
    korvio::raise(korvio::err::PathNotFound, korvio::fileErrorMessage(polku, e));
}

// Folders are held open only as places (O_PATH): a folder that the user may pass through
// but not list is no obstacle on the way to a backup.
constexpr int kKansionLippu = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A folder the program was given (a company folder, the data root), opened as it is named;
// below the data root a link of another account on the way is refused, naming it.
Kansio avaaKansio(const QString& polku)
{
    const int fd = rt::openShared(polku, kKansionLippu);
    if (fd < 0) eiKansiota(polku, errno);
    return Kansio(fd, polku);
}

// How a link met on the way to a backup folder is taken.
enum class Linkit {
    Seurataan,  // followed: the home folder and the folders that hold it are the system's
    Omat,       // followed when it is the user's own or the system's, else refused
    Ei,         // refused: inside the backup every folder is one the backup made
};

mode_t nykyinenUmask()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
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

bool teeTilaa();

// The folder `nimi` in `ylempi` for a backup, made when it is missing (`tee`; otherwise a
// missing folder gives one that is not open).
Kansio kohdekansio(const Kansio& ylempi, const QString& nimi, Linkit linkit, bool tee = true) {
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
Kansio avaaKohde(const QString& polku, bool tee = true) {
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

// Where a backup goes: the folder that holds it and its name there, and the earlier backup
// under that name, if any.
struct Paikka {
    Kansio ylempi;
    QString nimi;
    QString polku;        // as the user named it
    bool aiempi = false;
    dev_t laite = 0;      // the earlier backup
    ino_t solmu = 0;
};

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

// The disk is full and the earlier backup still takes its room: as the backup in pieces does,
// the user is asked whether it may go (Enter keeps it). True when it went; the run then goes
// on, and until it ends the folder holds no backup.
bool teeTilaa() {
    Paikka* p = g_ajo.paikka;
    if (!p || !g_ajo.aiempi || g_ajo.aiempiPoistettu) return false;
    const QString nl = QStringLiteral("\n");
    const int osoitin = forms::MousePointer();
    forms::setMousePointer(forms::vbDefault);
    const int vastaus = forms::MsgBox(
        QStringLiteral("Levylle ei mahdu uusi varmuuskopio vanhan varmuuskopion rinnalle: levy on täynnä.") +
            nl + QStringLiteral("Vanha varmuuskopio %1 on ennallaan.").arg(g_ajo.kohde) + nl + nl +
            QStringLiteral("Poistetaanko vanha varmuuskopio, jotta uusi mahtuu sen tilalle? Kunnes uusi "
                           "varmuuskopio on valmis, levyllä ei silloin ole varmuuskopiota.") +
            nl + QStringLiteral("(Ei: vanha varmuuskopio säilyy, eikä uutta varmuuskopiota tehdä.)"),
        forms::vbYesNo + forms::vbDefaultButton2 + forms::vbQuestion,
        QStringLiteral("VANHA VARMUUSKOPIO VIE TILAN"));
    forms::setMousePointer(osoitin);
    if (vastaus != forms::vbYes) return false;
    // Only the very folder found under the name goes.
    const QByteArray n = nimi8(p->nimi);
    struct stat st {};
    if (::fstatat(p->ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != p->laite ||
        st.st_ino != p->solmu)
        keskeyta(korvio::err::PathFileAccessError,
                 QStringLiteral("Varmuuskopiota ei tehty: kansio %1 vaihtui kesken varmuuskopioinnin. Tee "
                                "varmuuskopio uudelleen.")
                     .arg(g_ajo.kohde),
                 false);
    g_ajo.aiempiPoistettu = true;
    g_ajo.aiempi = false;
    p->aiempi = false;
    rt::removeTree(p->ylempi.fd(), n);
    return true;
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

// The new backup, made in a private work folder beside its place, and put in place only when
// it is whole: swapped with the earlier backup in one step (so that a kill at any moment
// leaves one of them whole under the name), then the earlier one is removed.
class Tyo {
  public:
    explicit Tyo(const Paikka& p) : m_paikka(p), m_perinta(perinta(p.ylempi)) {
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
    ~Tyo()
    {
        if (!m_paikalla && omaNimella())
            rt::removeTree(m_paikka.ylempi.fd(), m_nimi);
        ::close(m_fd);
    }
    Tyo(const Tyo&) = delete;
    Tyo& operator=(const Tyo&) = delete;

    // The work folder, named in messages as the backup folder it becomes.
    Kansio kansio() const { return Kansio(::fcntl(m_fd, F_DUPFD_CLOEXEC, 0), m_paikka.polku); }

    void paikalleen()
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

  private:
    bool omaNimella() const
    {
        struct stat oma {};
        struct stat nimella {};
        return ::fstat(m_fd, &oma) == 0
               && ::fstatat(m_paikka.ylempi.fd(), m_nimi.constData(), &nimella, AT_SYMLINK_NOFOLLOW) == 0
               && oma.st_dev == nimella.st_dev && oma.st_ino == nimella.st_ino;
    }
    const Paikka& m_paikka;
    const KansionPerinta m_perinta;
    QByteArray m_nimi;
    int m_fd = -1;
    bool m_paikalla = false;
};

// Writes all of `data` to `fd`, a file on the backup's side: a failure is the backup folder's
// (Kohdevirhe). A write cut short is the disk filling up, whatever the next write then says.
void kirjoitaKaikki(int fd, const char* data, qint64 koko, const QString& kohde) {
    bool lyhyt = false;
    while (koko > 0) {
        const qint64 pyydetty = std::min<qint64>(koko, 1 << 30);
        const ssize_t n = ::write(fd, data, size_t(pyydetty));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = levynVirhe(fd, n == 0 || lyhyt ? ENOSPC : errno);
            throw Kohdevirhe{e, korvio::RuntimeError(levyTaynna(e) ? korvio::err::DiskFull
                                                                   : korvio::err::PathFileAccessError,
                                                     korvio::fileErrorMessage(kohde, e))};
        }
        lyhyt = n < pyydetty;
        data += n;
        koko -= n;
    }
}

// An open file, closed when it goes.
struct Avoin {
    int fd = -1;
    explicit Avoin(int f) : fd(f) {}
    ~Avoin() {
        if (fd >= 0) ::close(fd);
    }
    Avoin(const Avoin&) = delete;
    Avoin& operator=(const Avoin&) = delete;
};

// Copies the bytes of `lahdeFd` from where it stands into the open file `fd`: a read that
// fails raises (75) naming the source, a write that fails is the backup folder's failure.
void kopioiTavut(int lahdeFd, int fd, const QString& source, const QString& kohde) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(lahdeFd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) korvio::raise(korvio::err::PathFileAccessError, korvio::fileErrorMessage(source, errno));
        if (n == 0) break;
        kirjoitaKaikki(fd, buffer.constData(), n, kohde);
    }
}

// The number of the runtime's write errors as an errno, for the message of the backup folder.
int kirjoitusvirheenSyy(const korvio::RuntimeError& e)
{
    if (e.number == korvio::err::DiskFull)
        return ENOSPC;
    if (e.number == korvio::err::PermissionDenied)
        return EACCES;
    return EIO;
}

// Runs a step that writes into the backup folder: its failure is the folder's.
template <typename F>
void kohteeseen(F&& askel)
{
    try {
        askel();
    } catch (const korvio::RuntimeError& e) {
        throw Kohdevirhe{kirjoitusvirheenSyy(e), e};
    }
}

// Where one copied file is written, made new and put under its name only when whole.
class Kohdetiedosto {
  public:
    virtual ~Kohdetiedosto() = default;
    virtual int fd() const = 0;
    // Synced to the disk and renamed over the name; a failure is the backup folder's.
    virtual void paikalleen() = 0;
};

// A file of the run's own work folder, which only this run writes (private where the file
// system keeps rights): written under a hidden name in the folder and renamed to its name.
// No second private folder per file is needed there, and none is made, so that a stick that
// shows every folder open to all (FAT, exFAT) takes the backup as any folder does.
class Tyotiedosto : public Kohdetiedosto {
  public:
    Tyotiedosto(const Kansio& kansio, const QString& nimi, mode_t tila)
        : m_kansio(kansio.fd()), m_nimi(nimi8(nimi)), m_piilo(".~" + m_nimi + ".kopio"),
          m_polku(kansio.polku(nimi)) {
        for (int kerta = 0; m_fd < 0; ++kerta) {
            m_fd = ::openat(m_kansio, m_piilo.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, tila);
            if (m_fd >= 0) break;
            int e = errno;
            // What an earlier try of the same file left.
            if (e == EEXIST && kerta == 0 && ::unlinkat(m_kansio, m_piilo.constData(), 0) == 0) continue;
            e = levynVirhe(m_kansio, e);
            throw Kohdevirhe{e, korvio::RuntimeError(korvio::err::PathFileAccessError,
                                                     korvio::fileErrorMessage(m_polku, e))};
        }
        // The source's rights exactly, the mask notwithstanding; never more while it is written.
        (void)::fchmod(m_fd, tila);
    }
    ~Tyotiedosto() override {
        if (m_fd >= 0) ::close(m_fd);
        if (!m_paikalla) (void)::unlinkat(m_kansio, m_piilo.constData(), 0);
    }
    int fd() const override { return m_fd; }
    void paikalleen() override {
        int e = ::fsync(m_fd) == 0 ? 0 : errno;
        if (::close(m_fd) != 0 && e == 0) e = errno;
        m_fd = -1;
        if (e == 0 && ::renameat(m_kansio, m_piilo.constData(), m_kansio, m_nimi.constData()) != 0) e = errno;
        if (e != 0) {
            e = levynVirhe(m_kansio, e);
            throw Kohdevirhe{e, korvio::RuntimeError(korvio::err::PathFileAccessError,
                                                     korvio::fileErrorMessage(m_polku, e))};
        }
        m_paikalla = true;
    }

  private:
    int m_kansio;
    QByteArray m_nimi;
    QByteArray m_piilo;
    QString m_polku;
    int m_fd = -1;
    bool m_paikalla = false;
};

// A file copied into a folder that others may write: a fresh work file in a private work
// folder beside the target (never a file or link already there), renamed over the target.
class Tuore : public Kohdetiedosto {
  public:
    Tuore(const Kansio& kansio, const QString& nimi, mode_t tila) {
        kohteeseen([&] {
            m_tiedosto =
                std::make_unique<Aloitus::TuoreTiedosto>(kansio.kautta(nimi), QStringLiteral(".~kopio"));
            m_tiedosto->asetaTila(tila);
        });
    }
    int fd() const override { return m_tiedosto->tiedosto().handle(); }
    void paikalleen() override {
        kohteeseen([&] { m_tiedosto->siirra(); });
    }

  private:
    std::unique_ptr<Aloitus::TuoreTiedosto> m_tiedosto;
};

// Copies the file `name` of `src` as `targetName` into `dst`: source errors raise as
// se_KopioiEhjana's, a failure of the target folder as Kohdevirhe. Only a plain file with one
// name is copied: a link, or a file that is also elsewhere (a hard link), is not the folder's
// own and is left out (false). `tyokansioon`: `dst` is a folder of the run's own work.
bool kopioi(const Kansio& src, const QString& name, const Kansio& dst, const QString& targetName,
            bool tyokansioon) {
    const QString source = src.polku(name);
    const QByteArray n = nimi8(name);
    const int fd = ::openat(src.fd(), n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP) return false; // a link put there since the listing
        if (e == ENOENT) korvio::raise(korvio::err::FileNotFound, korvio::fileErrorMessage(source, e));
        if (e == EACCES || e == EPERM)
            korvio::raise(korvio::err::PermissionDenied, korvio::fileErrorMessage(source, e));
        korvio::raise(korvio::err::PathFileAccessError, korvio::fileErrorMessage(source, e));
    }
    const Avoin in(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
    // A backup never goes over a company's database: a target that is one (the backup
    // folder reached the company folder itself) stops the whole run with that one report.
    if (const QString kielto = rt::protectedFileRefusal(dst.polku(targetName)); !kielto.isEmpty())
        keskeyta(korvio::err::PathFileAccessError, kielto);
    // The copy has the source's rights for the owner and the group, never more, not even while
    // it is written; others get none.
    const mode_t tila = st.st_mode & 0770;
    std::unique_ptr<Kohdetiedosto> side;
    if (tyokansioon)
        side = std::make_unique<Tyotiedosto>(dst, targetName, tila);
    else
        side = std::make_unique<Tuore>(dst, targetName, tila);
    const QString kohde = dst.polku(targetName);
    char alku[16] = {};
    if (::pread(fd, alku, sizeof alku, 0) == ssize_t(sizeof alku) &&
        std::memcmp(alku, "SQLite format 3", 16) == 0) {
        // The online backup reads the database by its name: the name must hold the very
        // file checked above, before the copy and after it.
        const auto sama = [&] {
            struct stat nyt {};
            return ::lstat(nimi8(source).constData(), &nyt) == 0 && nyt.st_dev == st.st_dev && nyt.st_ino == st.st_ino;
        };
        const auto vaihtui = [&] {
            korvio::raise(korvio::err::PathFileAccessError,
                          QStringLiteral("Tiedosto %1 vaihtui kesken kopioinnin, eikä sitä kopioitu. Tee varmuuskopio "
                                         "uudelleen.")
                              .arg(source));
        };
        if (!sama())
            vaihtui();
        // The online backup writes a database of its own name: it is made in the private
        // temporary folder and then copied into the work file.
        const QString tmp = EuroBasYhteinen::fe_TempHakemisto() + QStringLiteral("~kopio.tmp");
        QFile::remove(tmp);
        try {
            db::backupDatabase(source, tmp);
            if (!sama())
                vaihtui();
            const Avoin t(::open(nimi8(tmp).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (t.fd < 0)
                korvio::raise(korvio::err::PathFileAccessError, korvio::fileErrorMessage(tmp, errno));
            kopioiTavut(t.fd, side->fd(), tmp, kohde);
        } catch (const korvio::RuntimeError& e) {
            QFile::remove(tmp);
            // The temporary folder refusing the copy is no reason the source could not be read.
            if (e.number == korvio::err::PermissionDenied)
                korvio::raise(korvio::err::PathFileAccessError, e.description);
            throw;
        } catch (...) {
            QFile::remove(tmp);
            throw;
        }
        QFile::remove(tmp);
    } else {
        kopioiTavut(in.fd, side->fd(), source, kohde);
    }
    // rename() replaces the target in one step: a reader sees the old file or the new.
    side->paikalleen();
    return true;
}

struct Walk {
    dev_t kohdeLaite = 0;  // the earlier backup: never copied into the new one
    ino_t kohdeSolmu = 0;
    bool suodatus = false;  // the filter folder, when there is one
    dev_t suodatinLaite = 0;
    ino_t suodatinSolmu = 0;
    QString keptName;
    QString dbExtension;
};

// Whether the entry is a database: named as a company's, or a plain file that begins as one
// (read without following a link or waiting on a pipe).
bool onTietokanta(const Kansio& k, const QString& nimi) {
    if (nimi.endsWith(QLatin1String(".kvx"), Qt::CaseInsensitive)) return true;
    const QByteArray n = nimi8(nimi);
    struct stat st {};
    if (::fstatat(k.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    const int fd = ::openat(k.fd(), n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    char alku[16] = {};
    const bool on = ::read(fd, alku, sizeof alku) == ssize_t(sizeof alku) &&
                    std::memcmp(alku, "SQLite format 3", 16) == 0;
    ::close(fd);
    return on;
}

// An entry of `src` that this run did not copy: when it is a file the backup exists to keep (a
// plain file of the folder, or whatever stands at the name of the company's database, which is
// named after its folder) the run's last message names it.
void jaiPois(const Kansio& src, const QString& nimi, Syy syy, bool tiedosto, const QString& selitys = {}) {
    const bool yrityksen =
        nimi.compare(QFileInfo(src.polku()).fileName() + QStringLiteral(".kvx"), Qt::CaseInsensitive) == 0;
    if (tiedosto || yrityksen)
        g_puuttuvat.append({src.polku(nimi), syy, yrityksen || onTietokanta(src, nimi), selitys});
}

void copyFile(const Kansio& src, const QString& name, const Kansio& dst)
{
    const QString source = src.polku(name);
    const QString target = dst.polku(name);
    try {
        for (;;) {
            try {
                if (!kopioi(src, name, dst, name, true)) {
                    listLeftOut(source); // made a link or given a second name since the listing
                    jaiPois(src, name, Syy::Vaihtui, true);
                }
                break;
            } catch (const Kohdevirhe& k) {
                // The earlier backup may go to make room, and the file is copied again.
                if (levyTaynna(k.errnoArvo) && teeTilaa()) continue;
                throw;
            }
        }
    } catch (const Kohdevirhe& k) {
        // The backup folder takes no more: the user is told once, not per file.
        kohdeEiKelpaa(levyTaynna(k.errnoArvo) ? g_ajo.kohde : dst.polku(), k.errnoArvo);
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::PermissionDenied) {
            const QString lower = name.toLower();
            const bool tyotiedosto =
                lower.endsWith(QLatin1String(".ldb")) || lower.endsWith(QLatin1String(".tmp"));
            if (!tyotiedosto) listUncopied(source, target);
            jaiPois(src, name, Syy::Lukematon, !tyotiedosto);
            return;
        }
        if (e.number == korvio::err::DiskFull)
            keskeyta(korvio::err::PathFileAccessError,
                     QStringLiteral("Tiedostoa %1 ei voitu kopioida, koska väliaikaiskansion %2 levy on täynnä.")
                         .arg(source, EuroBasYhteinen::fe_TempHakemisto()),
                     true, vapautaTilaa());
        jaiPois(src, name, Syy::Virhe, true, korvio::userMessage(e.number, e.description));
    }
}

struct Merkinta {
    QString nimi;
    bool kansio = false;
    dev_t laite = 0;
    ino_t solmu = 0;
    bool kovaLinkki = false; // a left-out plain file that has other names too
};

// The folder's own entries by name: its real folders and its plain files with one name.
// Links, files that are also elsewhere (hard links), devices and pipes are left out, and
// hidden entries too, as the classic listing left them out; the left-out ones that are not
// hidden go into `ohitetut`.
QVector<Merkinta> listaa(const Kansio& k, QVector<Merkinta>& ohitetut) {
    const int fd = ::openat(k.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!d) {
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        if (e == EACCES) korvio::raise(korvio::err::PermissionDenied, korvio::fileErrorMessage(k.polku(), e));
        eiKansiota(k.polku(), e);
    }
    QVector<Merkinta> entries;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st {};
        if (::fstatat(k.fd(), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool kansio = S_ISDIR(st.st_mode);
        if (kansio || (S_ISREG(st.st_mode) && st.st_nlink == 1))
            entries.append({QFile::decodeName(e->d_name), kansio, st.st_dev, st.st_ino});
        else
            ohitetut.append({QFile::decodeName(e->d_name), false, st.st_dev, st.st_ino, S_ISREG(st.st_mode)});
    }
    ::closedir(d);
    std::sort(entries.begin(), entries.end(), [](const Merkinta& a, const Merkinta& b) { return a.nimi < b.nimi; });
    return entries;
}

// A sub-folder of a folder being copied; not open when it is no longer a real folder.
Kansio lahdeAlikansio(const Kansio& ylempi, const QString& nimi)
{
    const int fd = ::openat(ylempi.fd(), nimi8(nimi).constData(), kKansionLippu | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return {};
        eiKansiota(ylempi.polku(nimi), errno);
    }
    return Kansio(fd, ylempi.polku(nimi));
}

// A folder of the source that could not be read through is one the backup exists to keep.
void kansioJaiPois(const QString& polku)
{
    QString syy;
    try {
        throw;
    } catch (const korvio::RuntimeError& e) {
        syy = korvio::userMessage(e.number, e.description);
    } catch (...) {
    }
    g_puuttuvat.append({polku, Syy::Kansio, false, syy});
}

void walk(const Kansio& src, const Kansio& dst, const Walk& w)
{
    QStringList subFolders;
    try {
        QVector<Merkinta> ohitetut;
        const QVector<Merkinta> entries = listaa(src, ohitetut);
        const struct stat oma = src.tila();
        const bool filtered = w.suodatus && oma.st_dev == w.suodatinLaite && oma.st_ino == w.suodatinSolmu;
        const auto suodatettu = [&](const QString& nimi) {
            return filtered && nimi.endsWith(w.dbExtension, Qt::CaseInsensitive) && nimi != w.keptName;
        };
        for (const Merkinta& m : ohitetut) {
            listLeftOut(src.polku(m.nimi));
            if (!isJournal(m.nimi) && !suodatettu(m.nimi))
                jaiPois(src, m.nimi, m.kovaLinkki ? Syy::KovaLinkki : Syy::EiTiedosto, m.kovaLinkki);
        }
        for (const Merkinta& e : entries) {
            if (!e.kansio)
                continue;
            if (e.laite == w.kohdeLaite && e.solmu == w.kohdeSolmu)
                continue;  // never copy the backup into itself
            kohdekansio(dst, e.nimi, Linkit::Ei);
            subFolders << e.nimi;
        }
        for (const Merkinta& e : entries) {
            if (e.kansio) continue;
            // No journal is copied: it would roll back the consistent copy of its database.
            if (isJournal(e.nimi)) continue;
            if (suodatettu(e.nimi)) continue;
            copyFile(src, e.nimi, dst);
        }
    } catch (const Keskeytys&) {
        throw;
    } catch (...) {
        kansioJaiPois(src.polku());
        return;
    }
    for (const QString& sub : subFolders) {
        try {
            const Kansio s = lahdeAlikansio(src, sub);
            if (!s.auki()) {
                listLeftOut(src.polku(sub));  // a link put there since the listing
                continue;
            }
            const Kansio d = kohdekansio(dst, sub, Linkit::Ei);
            walk(s, d, w);
            (void)::fsync(d.fd());
        } catch (const Keskeytys&) {
            throw;
        } catch (...) {
            kansioJaiPois(src.polku(sub));
        }
    }
}

// Whether the run must keep the earlier backup: it left out a database, or a file it could
// not read or copy. A plain file with a second name is told but does not stop the backup.
bool estyy()
{
    return std::any_of(g_puuttuvat.begin(), g_puuttuvat.end(),
                       [](const Puuttuva& p) { return p.tietokanta || p.syy != Syy::KovaLinkki; });
}

} // namespace

namespace varmuuspuu {

// Whatever stands in the way is told by the run itself.
void siivoaPaikka(const QString& kohde) {
    try {
        const QFileInfo fi(kohde);
        const Kansio ylempi = avaaKohde(fi.path(), false);
        if (ylempi.auki() && !fi.fileName().isEmpty()) siivoaJaanteet(ylempi.fd(), fi.fileName());
    } catch (...) {
    }
}

void kopioiPuu(const QString& source, const QString& target, const QString& filterFolder, const QString& keptName,
               const QString& dbExtension, const Ryhma& ryhma)
{
    g_puuttuvat.clear();
    g_ajo = {};
    g_ajo.ryhma = ryhma;
    g_ajo.kohde = QDir::cleanPath(QFileInfo(withoutTrailingSlash(target)).absoluteFilePath());
    try {
        const Kansio lahde = avaaKansio(withoutTrailingSlash(source));
        Paikka paikka = avaaPaikka(g_ajo.kohde);
        g_ajo.aiempi = paikka.aiempi;
        // The earlier backup is replaced whole: never when it is the folder being copied, the
        // data root or the open company, or holds one of them; nor is a backup made among the
        // companies of the data root.
        const QString juuri = withoutTrailingSlash(fe_apppath());
        if (paikka.aiempi) {
            for (const QString& suojattu : {withoutTrailingSlash(source), juuri, withoutTrailingSlash(gFirmanPolku)}) {
                if (!suojattu.isEmpty() && onSisalla(suojattu, paikka.laite, paikka.solmu))
                    keskeyta(korvio::err::PathFileAccessError,
                             QStringLiteral("Varmuuskopiota ei tehty: varmuuskopion kansio %1 on sama kuin kansio %2 "
                                            "tai sisältää sen, eikä ohjelma korvaa sitä varmuuskopiolla. Valitse "
                                            "varmuuskopiolle toinen kansio.")
                                 .arg(g_ajo.kohde, suojattu),
                             false);
            }
        }
        struct stat ylempi {};
        struct stat data {};
        if (::fstat(paikka.ylempi.fd(), &ylempi) == 0 && ::stat(nimi8(juuri).constData(), &data) == 0 &&
            ylempi.st_dev == data.st_dev && ylempi.st_ino == data.st_ino)
            keskeyta(korvio::err::PathFileAccessError,
                     QStringLiteral("Varmuuskopiota ei tehty: varmuuskopion kansio %1 olisi yrityskansioiden joukossa "
                                    "kansiossa %2. Valitse varmuuskopiolle toinen kansio.")
                         .arg(g_ajo.kohde, juuri),
                     false);
        Walk w;
        w.kohdeLaite = paikka.laite;
        w.kohdeSolmu = paikka.solmu;
        struct stat f {};
        if (!filterFolder.isEmpty() && ::stat(nimi8(withoutTrailingSlash(filterFolder)).constData(), &f) == 0) {
            w.suodatus = true;
            w.suodatinLaite = f.st_dev;
            w.suodatinSolmu = f.st_ino;
        }
        w.keptName = keptName;
        w.dbExtension = dbExtension;
        // From here on a full disk may ask to let the earlier backup go.
        g_ajo.paikka = &paikka;
        const std::unique_ptr<Ajo, void (*)(Ajo*)> ohi(&g_ajo, [](Ajo* a) { a->paikka = nullptr; });
        Tyo tyo(paikka);
        walk(lahde, tyo.kansio(), w);
        if (estyy())
            return; // the work goes with `tyo`; se_KerroPuuttuvat tells why
        tyo.paikalleen();
        g_ajo.valmis = true;
    } catch (const Keskeytys& k) {
        // The report says the run stopped: what it had not copied by then is no news.
        g_puuttuvat.clear();
        korvio::RuntimeError virhe = k.virhe;
        if (k.kerroAiempi)
            virhe.description += QLatin1Char(' ') + aiempiEnnallaan();
        if (!k.lopuksi.isEmpty())
            virhe.description += QLatin1Char(' ') + k.lopuksi;
        se_Pulma(virhe, 4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
    } catch (...) {
        g_puuttuvat.clear();
        se_Pulma(4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
    }
}

} // namespace varmuuspuu

KansionPerinta fe_KansionPerinta(int kansioFd) {
    KansionPerinta p;
    p.ryhma = ::getegid();
    p.oikeudet = 0777 & ~nykyinenUmask();
    struct stat st {};
    if (::fstat(kansioFd, &st) == 0 && (st.st_mode & S_ISGID)) {
        p.ryhma = st.st_gid;
        p.oikeudet |= S_ISGID;
    }
    return p;
}

QString fe_KopioimattomatLista()
{
    return fe_apppath() + QStringLiteral("/loput.txt");
}

bool fe_OnkoSQLiteTiedosto(const QString& path)
{
    // Only a plain file can be a database: a pipe at the name is never waited on, a device
    // never read (another account may put either there).
    const int fd = rt::openShared(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    QFile f;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

void se_KopioiEhjana(const QString& source, const QString& target)
{
    const QFileInfo s(source);
    const QFileInfo t(target);
    const Kansio from = avaaKansio(s.absolutePath());
    const Kansio to = avaaKansio(t.absolutePath());
    try {
        (void)kopioi(from, s.fileName(), to, t.fileName(), false);
    } catch (const Keskeytys& k) {
        throw k.virhe;
    } catch (const Kohdevirhe& k) {
        throw k.virhe;
    }
}

void se_LuoHaketKopTstot(const QString& source, const QString& target, const QString& filterFolder,
                         const QString& keptName, const QString& dbExtension)
{
    varmuuspuu::kopioiPuu(source, target, filterFolder, keptName, dbExtension, {});
}

bool se_KerroPuuttuvat() {
    if (g_puuttuvat.isEmpty()) return false;
    const QString nl = QStringLiteral("\n");
    QStringList tietokannat;
    QStringList rivit;
    QStringList kovat;
    bool lukemattomia = false;
    for (const Puuttuva& p : g_puuttuvat) {
        if (p.tietokanta) tietokannat << QFileInfo(p.polku).fileName();
        QString syy;
        switch (p.syy) {
        case Syy::KovaLinkki:
            syy = QStringLiteral("tiedostolla on toinenkin nimi (kova linkki)");
            kovat << p.polku;
            break;
        case Syy::EiTiedosto:
            syy = QStringLiteral("sen nimellä on linkki tai muu kuin tavallinen tiedosto");
            break;
        case Syy::Lukematon:
            syy = QStringLiteral("tiedostoa ei voitu lukea");
            lukemattomia = true;
            break;
        case Syy::Vaihtui:
            syy = QStringLiteral("tiedosto vaihtui kesken varmuuskopioinnin");
            break;
        case Syy::Virhe:
            syy = QStringLiteral("kopiointi epäonnistui");
            break;
        case Syy::Kansio:
            syy = QStringLiteral("kansiota ei voitu lukea");
            break;
        }
        if (!p.selitys.isEmpty()) syy += QStringLiteral(" (") + p.selitys + QLatin1Char(')');
        rivit << p.polku + QStringLiteral(": ") + syy;
    }
    QString teksti =
        tietokannat.isEmpty()
            ? QStringLiteral("Varmuuskopio jäi vajaaksi: kaikkia yrityksen tiedostoja ei kopioitu.")
        : tietokannat.size() == 1
            ? QStringLiteral("Varmuuskopio jäi vajaaksi: tietokantaa %1 ei kopioitu.").arg(tietokannat[0])
            : QStringLiteral("Varmuuskopio jäi vajaaksi: tietokantoja %1 ei kopioitu.")
                  .arg(tietokannat.join(QStringLiteral(", ")));
    teksti += nl + nl + QStringLiteral("Kopioimatta jäivät:") + nl + rivit.join(nl) + nl + nl;
    if (g_ajo.valmis)
        teksti += QStringLiteral("Varmuuskopiokansiossa ei ole niistä vanhempaakaan kopiota.");
    else if (g_ajo.aiempiPoistettu)
        teksti += QStringLiteral("Keskeneräistä varmuuskopiota ei tallennettu. ") + aiempiPoistettu();
    else if (g_ajo.aiempi)
        teksti += QStringLiteral("Keskeneräistä varmuuskopiota ei otettu käyttöön: aiempi varmuuskopio %1 on "
                                 "ennallaan.")
                      .arg(g_ajo.kohde);
    else
        teksti += QStringLiteral("Keskeneräistä varmuuskopiota ei tallennettu; aiemmat varmuuskopiot ovat "
                                 "ennallaan.");
    for (const QString& k : kovat)
        teksti +=
            nl + nl +
            QStringLiteral("Tee tiedostosta %1 oma kopio, jolla on vain tämä nimi: sulje ohjelma kaikissa "
                           "työasemissa ja anna komennot cp -p \"%1\" \"%1.uusi\" ja mv \"%1.uusi\" \"%1\" "
                           "(tai pyydä ylläpitäjää tekemään se).")
                .arg(k);
    if (lukemattomia)
        teksti +=
            nl + nl +
            QStringLiteral("Tiedostot, joita ei voitu lukea, ovat luettelossa %1; kun ohjelma on suljettu kaikissa "
                           "työasemissa (tai tiedostoihin on saatu lukuoikeus), ne voidaan kopioida.")
                .arg(fe_KopioimattomatLista());
    teksti += nl + nl + QStringLiteral("Tee varmuuskopio sitten uudelleen.");
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(teksti, forms::vbExclamation, QStringLiteral("Varmuuskopiointi"));
    return true;
}

} // namespace EuroBasYht2
