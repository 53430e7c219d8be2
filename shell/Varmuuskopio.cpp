// Folder backups: the tree copy, the automatic backup and the exit offer.
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/LayoutFiles.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/os/Desktop.h"
#include "platform/os/Environment.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/TuoreTiedosto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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
enum class Syy { KovaLinkki, EiTiedosto, Lukematon, Vaihtui, Virhe };
// A file of the copied folders that the run could not copy, for the run's last message.
struct Puuttuva {
    QString polku;
    Syy syy;
    bool tietokanta = false;
    QString vanhaKopio; // an older copy that stayed in the backup folder, "" when none
};
QList<Puuttuva> g_puuttuvat;

const bool g_reset = (Globaalit::addSharedStateReset([] {
                          gKopioimattaLkm = 0;
                          g_kopioimattomat.clear();
                          g_ohitetut.clear();
                          g_puuttuvat.clear();
                      }),
                      true);

QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// SQLite's side files: a copy of a rollback journal beside a consistent copy of its
// database would undo that copy when it is next opened.
bool isJournal(const QString& name)
{
    const QString n = name.toLower();
    return n.endsWith(QLatin1String("-journal")) || n.endsWith(QLatin1String("-wal"))
        || n.endsWith(QLatin1String("-shm"));
}

// Copies the bytes of `in` into the open work file (errors as se_KopioiEhjana's).
void kopioiTavut(QFile& in, Aloitus::TuoreTiedosto& side, const QString& source)
{
    QFile& out = side.tiedosto();
    QByteArray buffer;
    while (!(buffer = in.read(1 << 20)).isEmpty()) {
        if (out.write(buffer) != buffer.size())
            korvio::raise(out.error() == QFileDevice::ResourceError ? korvio::err::DiskFull : korvio::err::PathFileAccessError,
                          out.errorString() + QLatin1Char(' ') + side.polku());
    }
    if (in.error() != QFileDevice::NoError)
        korvio::raise(korvio::err::PathFileAccessError, in.errorString() + QLatin1Char(' ') + source);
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
            korvio::raise(korvio::err::PathNotFound, korvio::errorText(korvio::err::PathNotFound) + QLatin1Char(' ') + m_polku);
        return st;
    }

  private:
    int m_fd = -1;
    QString m_polku;
};

// Ends the whole run: the backup cannot be written where it should go. The run tells it
// once and stops, instead of failing once for every file.
struct Keskeytys {
    korvio::RuntimeError virhe;
};

[[noreturn]] void keskeyta(int number, const QString& text)
{
    throw Keskeytys{korvio::RuntimeError(number, text)};
}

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

[[noreturn]] void eiKansiota(const QString& polku)
{
    korvio::raise(korvio::err::PathNotFound, korvio::errorText(korvio::err::PathNotFound) + QLatin1Char(' ') + polku);
}

// Folders are held open only as places (O_PATH): a folder that the user may pass through
// but not list is no obstacle on the way to a backup.
constexpr int kKansionLippu = O_PATH | O_DIRECTORY | O_CLOEXEC;

// A folder the program was given (a company folder, the data root), opened as it is named;
// below the data root a link of another account on the way is refused, naming it.
Kansio avaaKansio(const QString& polku)
{
    const int fd = rt::openShared(polku, kKansionLippu);
    if (fd < 0)
        eiKansiota(polku);
    return Kansio(fd, polku);
}

// How a link met on the way to a backup folder is taken.
enum class Linkit {
    Seurataan,  // followed: the home folder and the folders that hold it are the system's
    Omat,       // followed when it is the user's own or the system's, else refused
    Ei,         // refused: inside the backup every folder is one the backup made
};

// The folder `nimi` in `ylempi` for a backup, made when it is missing.
Kansio kohdekansio(const Kansio& ylempi, const QString& nimi, Linkit linkit)
{
    const QByteArray n = nimi8(nimi);
    const QString polku = ylempi.polku(nimi);
    int seuraa = O_NOFOLLOW;
    struct stat st {};
    if (::fstatat(ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) {
            const bool luotettu = st.st_uid == ::geteuid() || st.st_uid == 0;
            if (linkit == Linkit::Ei || (linkit == Linkit::Omat && !luotettu))
                keskeyta(korvio::err::PathFileAccessError, linkkiViesti(polku));
            seuraa = 0;
        }
    } else if (errno != ENOENT) {
        eiKansiota(polku);
    } else if (::mkdirat(ylempi.fd(), n.constData(), 0777) != 0 && errno != EEXIST) {
        if (kirjoitusEstetty(errno))
            keskeyta(korvio::err::PermissionDenied, korvio::noWriteAccessMessage(ylempi.polku()));
        eiKansiota(polku);
    }
    const int fd = ::openat(ylempi.fd(), n.constData(), kKansionLippu | seuraa);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP || (e == ENOTDIR && ::fstatat(ylempi.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
                           && S_ISLNK(st.st_mode)))  // a link put there meanwhile
            keskeyta(korvio::err::PathFileAccessError, linkkiViesti(polku));
        errno = e;
        if (kirjoitusEstetty(errno))
            keskeyta(korvio::err::PermissionDenied, korvio::noWriteAccessMessage(polku));
        eiKansiota(polku);
    }
    return Kansio(fd, polku);
}

// The target folder of a backup, with every missing level made. Each part is entered
// through the one above it, so no part can be swapped for a link behind the check; a link
// of another account is refused, except in the home folder and the folders that hold it.
Kansio avaaKohde(const QString& target)
{
    const QString polku = QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    const QString koti = QDir::cleanPath(QFileInfo(os::homeFolder()).absoluteFilePath());
    Kansio kansio(::open("/", kKansionLippu), QStringLiteral("/"));
    if (!kansio.auki())
        eiKansiota(polku);
    QString matka;
    for (const QString& osa : polku.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        matka += QLatin1Char('/') + osa;
        const bool kodinYlla = koti == matka || koti.startsWith(matka + QLatin1Char('/'));
        kansio = kohdekansio(kansio, osa, kodinYlla ? Linkit::Seurataan : Linkit::Omat);
    }
    return kansio;
}

// Whether a file can be made in the folder (a read-only disk or a folder without the
// right to write refuses); an unnamed file is tried, so that nothing is left behind.
bool kirjoitettava(const Kansio& k)
{
    int fd = ::openat(k.fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a named one, removed at once.
        const QByteArray nimi = ".~kokeilu." + QByteArray::number(qint64(::getpid()));
        fd = ::openat(k.fd(), nimi.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::unlinkat(k.fd(), nimi.constData(), 0);
    }
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return !kirjoitusEstetty(errno);
}

// Copies the file `name` of `src` as `targetName` into `dst` (errors as se_KopioiEhjana's).
// Only a plain file with one name is copied: a link, or a file that is also elsewhere (a
// hard link), is not the folder's own and is left out (false).
bool kopioi(const Kansio& src, const QString& name, const Kansio& dst, const QString& targetName) {
    const QString source = src.polku(name);
    const QByteArray n = nimi8(name);
    const int fd = ::openat(src.fd(), n.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        if (e == ELOOP) return false; // a link put there since the listing
        if (e == ENOENT)
            korvio::raise(korvio::err::FileNotFound, korvio::errorText(korvio::err::FileNotFound) + QLatin1Char(' ') + source);
        if (e == EACCES || e == EPERM)
            korvio::raise(korvio::err::PermissionDenied, korvio::errorText(korvio::err::PermissionDenied) + QLatin1Char(' ') + source);
        korvio::raise(korvio::err::PathFileAccessError, QString::fromLocal8Bit(std::strerror(e)) + QLatin1Char(' ') + source);
    }
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        korvio::raise(korvio::err::PathFileAccessError, in.errorString() + QLatin1Char(' ') + source);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
    // A backup never goes over a company's database: a target that is one (the backup
    // folder reached the company folder itself) stops the whole run with that one report.
    if (const QString kielto = rt::protectedFileRefusal(dst.polku(targetName)); !kielto.isEmpty())
        keskeyta(korvio::err::PathFileAccessError, kielto);
    // The backup folder may be shared: the copy goes into a fresh work file beside the
    // target (never a file or link already there), renamed over the target when whole.
    Aloitus::TuoreTiedosto side(dst.kautta(targetName), QStringLiteral(".~kopio"));
    // The copy has the source's rights, never more, not even while it is written; others
    // get none.
    side.asetaTila(st.st_mode & 0770);
    if (in.peek(16) == QByteArray("SQLite format 3\0", 16)) {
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
            QFile t(tmp);
            if (!t.open(QIODevice::ReadOnly))
                korvio::raise(korvio::err::PathFileAccessError, t.errorString() + QLatin1Char(' ') + tmp);
            kopioiTavut(t, side, source);
        } catch (...) {
            QFile::remove(tmp);
            throw;
        }
        QFile::remove(tmp);
    } else {
        kopioiTavut(in, side, source);
    }
    // rename() replaces the target in one step: a reader sees the old file or the new.
    side.siirra();
    return true;
}

struct Walk {
    dev_t kohdeLaite = 0;  // the target folder: never copied into itself
    ino_t kohdeSolmu = 0;
    bool suodatus = false;  // the filter folder, when there is one
    dev_t suodatinLaite = 0;
    ino_t suodatinSolmu = 0;
    QString keptName;
    QString dbExtension;
};

// Removes the copy an earlier run left in `dst` of the entry `nimi` of `src` that this run
// does not copy, so that the backup never holds one day's file beside another day's. Never
// a folder, never through a link (a link itself goes), and never when the two folders are
// one. True when no older copy is there now.
bool poistaVanha(const Kansio& src, const Kansio& dst, const QString& nimi) {
    const struct stat a = src.tila();
    const struct stat b = dst.tila();
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) return true;
    const QByteArray n = nimi8(nimi);
    struct stat st {};
    if (::fstatat(dst.fd(), n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) return false;
    return ::unlinkat(dst.fd(), n.constData(), 0) == 0 || errno == ENOENT;
}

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

// An entry of `src` that this run did not copy: its older copy in `dst` goes, and when it is
// a file the backup exists to keep (a plain file of the folder, or whatever stands at the
// name of the company's database, which is named after its folder) the run's last message
// names it.
void jaiPois(const Kansio& src, const Kansio& dst, const QString& nimi, Syy syy, bool tiedosto) {
    const bool vanhaPoissa = poistaVanha(src, dst, nimi);
    const bool yrityksen =
        nimi.compare(QFileInfo(src.polku()).fileName() + QStringLiteral(".kvx"), Qt::CaseInsensitive) == 0;
    if (tiedosto || yrityksen)
        g_puuttuvat.append({src.polku(nimi), syy, yrityksen || onTietokanta(src, nimi),
                            vanhaPoissa ? QString() : dst.polku(nimi)});
}

void copyFile(const Kansio& src, const QString& name, const Kansio& dst)
{
    const QString source = src.polku(name);
    const QString target = dst.polku(name);
    try {
        if (!kopioi(src, name, dst, name)) {
            listLeftOut(source); // made a link or given a second name since the listing
            jaiPois(src, dst, name, Syy::Vaihtui, true);
        }
    } catch (const korvio::RuntimeError& e) {
        if (e.number == korvio::err::PermissionDenied) {
            const QString lower = name.toLower();
            const bool tyotiedosto =
                lower.endsWith(QLatin1String(".ldb")) || lower.endsWith(QLatin1String(".tmp"));
            if (!tyotiedosto) listUncopied(source, target);
            jaiPois(src, dst, name, Syy::Lukematon, !tyotiedosto);
            return;
        }
        // A folder that takes no files ends the run: the user is told once, not per file.
        if (!kirjoitettava(dst))
            keskeyta(korvio::err::PermissionDenied, korvio::noWriteAccessMessage(dst.polku()));
        const korvio::RuntimeError shown(e.number, QString(e.description).replace(dst.kautta(QString()), dst.polku(QString())));
        se_Pulma(shown, 2346, QStringLiteral("euro:se_KopioiTiedosto2"), source + QStringLiteral("->") + target);
        jaiPois(src, dst, name, Syy::Virhe, true);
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
        if (e == EACCES)
            korvio::raise(korvio::err::PermissionDenied,
                          korvio::errorText(korvio::err::PermissionDenied) + QLatin1Char(' ') + k.polku());
        eiKansiota(k.polku());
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
        eiKansiota(ylempi.polku(nimi));
    }
    return Kansio(fd, ylempi.polku(nimi));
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
            if (isJournal(m.nimi))
                poistaVanha(src, dst, m.nimi); // never copied, whatever it is
            else if (!suodatettu(m.nimi))
                jaiPois(src, dst, m.nimi, m.kovaLinkki ? Syy::KovaLinkki : Syy::EiTiedosto, m.kovaLinkki);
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
            // No journal is copied, and none of an earlier run stays to be rolled into the
            // database copied now.
            if (isJournal(e.nimi)) {
                poistaVanha(src, dst, e.nimi);
                continue;
            }
            if (suodatettu(e.nimi)) continue;
            copyFile(src, e.nimi, dst);
        }
    } catch (const Keskeytys&) {
        throw;
    } catch (...) {
        se_Pulma(4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
        return;
    }
    for (const QString& sub : subFolders) {
        try {
            const Kansio s = lahdeAlikansio(src, sub);
            if (!s.auki()) {
                listLeftOut(src.polku(sub));  // a link put there since the listing
                continue;
            }
            walk(s, kohdekansio(dst, sub, Linkit::Ei), w);
        } catch (const Keskeytys&) {
            throw;
        } catch (...) {
            se_Pulma(4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
        }
    }
}

} // namespace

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
        (void)kopioi(from, s.fileName(), to, t.fileName());
    } catch (const Keskeytys& k) {
        throw k.virhe;
    }
}

void se_LuoHaketKopTstot(const QString& source, const QString& target, const QString& filterFolder,
                         const QString& keptName, const QString& dbExtension)
{
    g_puuttuvat.clear();
    try {
        const Kansio lahde = avaaKansio(withoutTrailingSlash(source));
        const Kansio kohde = avaaKohde(withoutTrailingSlash(target));
        Walk w;
        const struct stat k = kohde.tila();
        w.kohdeLaite = k.st_dev;
        w.kohdeSolmu = k.st_ino;
        struct stat f {};
        if (!filterFolder.isEmpty() && ::stat(nimi8(withoutTrailingSlash(filterFolder)).constData(), &f) == 0) {
            w.suodatus = true;
            w.suodatinLaite = f.st_dev;
            w.suodatinSolmu = f.st_ino;
        }
        w.keptName = keptName;
        w.dbExtension = dbExtension;
        walk(lahde, kohde, w);
    } catch (const Keskeytys& k) {
        // The report says the run stopped: what it had not copied by then is no news.
        g_puuttuvat.clear();
        se_Pulma(k.virhe, 4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
    } catch (...) {
        se_Pulma(4987, QStringLiteral("euroyht2"), QStringLiteral("se_LuoHaketKopTstot"));
    }
}

bool se_KerroPuuttuvat() {
    if (g_puuttuvat.isEmpty()) return false;
    const QString nl = QStringLiteral("\n");
    QStringList tietokannat;
    QStringList rivit;
    QStringList vanhat;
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
        }
        rivit << p.polku + QStringLiteral(": ") + syy;
        if (!p.vanhaKopio.isEmpty()) vanhat << p.vanhaKopio;
    }
    QString teksti =
        tietokannat.isEmpty()
            ? QStringLiteral("Varmuuskopio jäi vajaaksi: kaikkia yrityksen tiedostoja ei kopioitu.")
        : tietokannat.size() == 1
            ? QStringLiteral("Varmuuskopio jäi vajaaksi: tietokantaa %1 ei kopioitu.").arg(tietokannat[0])
            : QStringLiteral("Varmuuskopio jäi vajaaksi: tietokantoja %1 ei kopioitu.")
                  .arg(tietokannat.join(QStringLiteral(", ")));
    teksti += nl + nl + QStringLiteral("Kopioimatta jäivät:") + nl + rivit.join(nl) + nl + nl;
    if (vanhat.isEmpty())
        teksti += QStringLiteral("Varmuuskopiokansiossa ei ole niistä vanhempaakaan kopiota.");
    else
        teksti += QStringLiteral("Varmuuskopiokansioon jäi niistä vanha kopio, jota ei voitu poistaa: ") +
                  vanhat.join(QStringLiteral(", ")) +
                  QStringLiteral(". Poista se, ettei varmuuskopio sekoita eri "
                                 "päivien tietoja.");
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
            QStringLiteral("Tiedostot, joita ei voitu lukea, ovat luettelossa %1; kopioi ne, kun ohjelma on "
                           "suljettu kaikissa työasemissa.")
                .arg(fe_KopioimattomatLista());
    teksti += nl + nl + QStringLiteral("Tee varmuuskopio sitten uudelleen.");
    forms::setMousePointer(forms::vbDefault);
    forms::MsgBox(teksti, forms::vbExclamation, QStringLiteral("Varmuuskopiointi"));
    return true;
}

QString fe_OletusAutoVarmuusKansio()
{
    const QString root = QStorageInfo(fe_apppath()).rootPath();
    const QString base = (root.isEmpty() || root == QLatin1String("/")) ? os::homeFolder() : withoutTrailingSlash(root);
    return base + QStringLiteral("/korviovarmuus");
}

AutoVarmuus fe_LueAutoVarmuus()
{
    AutoVarmuus a;
    try {
        for (const auto& e : foundation::readFormState(fe_apppath() + QStringLiteral("/varmauto.oma"))) {
            if (e.name.compare(QLatin1String("chkTeeAutomaattinenVarmuuskopio"), Qt::CaseInsensitive) == 0)
                a.paalla = e.value.trimmed() == QLatin1String("1");
            else if (e.name.compare(QLatin1String("txtHakemistoon"), Qt::CaseInsensitive) == 0)
                a.kansio = rt::fixPath(e.value.trimmed());
        }
    } catch (...) {
        // An unreadable settings file leaves the defaults.
    }
    if (a.kansio.isEmpty())
        a.kansio = fe_OletusAutoVarmuusKansio();
    return a;
}

QString fe_AutoVarmuusKohde(const QString& backupFolder, const QString& dataRoot, const QString& companyFolder,
                            const QDate& day)
{
    const QString h = withoutTrailingSlash(backupFolder);
    const QString root = withoutTrailingSlash(dataRoot);
    const QString r = QLatin1Char('/') + (root.size() < 4 ? gTuotekoodi : QFileInfo(root).fileName());
    const QString f = QLatin1Char('/') + QFileInfo(withoutTrailingSlash(companyFolder)).fileName();
    const QString month = h + QLatin1Char('/') + day.toString(QStringLiteral("yyyyMM")) + r + f;
    if (!QFileInfo(month).isDir())
        return month;
    return h + QLatin1Char('/') + day.toString(QStringLiteral("dd")) + r + f;
}

void VarmuuskopiointiAutomaattisesti()
{
    auto& windows = Aloitus::varmuusIkkunat();
    bool waiting = false;
    try {
        const AutoVarmuus a = fe_LueAutoVarmuus();
        if (!a.paalla)
            return;
        if (windows.odotus) {
            windows.odotus(true);
            waiting = true;
        }
        forms::DoEvents();
        // Nothing is closed first: the databases of the folder are copied with the online
        // backup, which gives a consistent copy while they are open.
        const QString company = withoutTrailingSlash(gFirmanPolku);
        const QString target = fe_AutoVarmuusKohde(a.kansio, fe_apppath(), company, QDate::currentDate());
        gKopioimattaLkm = 0;
        se_LuoHaketKopTstot(company, target);
        if (waiting) {
            waiting = false;
            windows.odotus(false);
        }
        if (gKopioimattaLkm >= 1) {
            forms::setMousePointer(forms::vbDefault);
            os::openInTextEditor(fe_KopioimattomatLista());
        }
        se_KerroPuuttuvat();
    } catch (...) {
        if (waiting)
            windows.odotus(false);
        se_Pulma(7489, QStringLiteral("EuroBasYht2"), QStringLiteral("VarmuuskopiointiAutomaattisesti"));
    }
}

} // namespace EuroBasYht2

namespace Aloitus {

VarmuusIkkunat& varmuusIkkunat()
{
    static VarmuusIkkunat windows;
    return windows;
}

void TarjoaVarmuus()
{
    EuroBasYht2::suojattu(13, QStringLiteral("VovAloitus"), QStringLiteral("TarjoaVarmuus"), [] {
        EuroBasYht2::VarmuuskopiointiAutomaattisesti();
        const QString answer =
            EuroBasYht2::fe_LueEnsimmainenRivi(EuroBasYht2::fe_apppath() + QStringLiteral("/varmuus.oma"));
        if (answer.trimmed() == QLatin1String("ei"))
            return;
        const QString question = EuroBasYht2::fe_LueAutoVarmuus().paalla
                                     ? QStringLiteral("Tallennetaanko lisäksi toinen varmuuskopio ?")
                                     : QStringLiteral("Tallennetaanko varmuuskopio ?");
        if (forms::MsgBox(question, forms::vbYesNo + forms::vbDefaultButton2) != forms::vbYes)
            return;
        forms::setMousePointer(forms::vbDefault);
        if (varmuusIkkunat().varmuusikkuna)
            varmuusIkkunat().varmuusikkuna(gdbkvx);
    });
}

} // namespace Aloitus
