// The copy of a folder into a backup: the walk over the folder's own entries, each file copied
// whole (a database through SQLite's online backup), and the list of what was not copied.
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/runtime/CodePages.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/TextFile.h"
#include "shell/TuoreTiedosto.h"
#include "shell/VarmuuskopioAjo.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace EuroBasYht2 {

namespace varmuusajo {

namespace {

// The run's list of what was not copied, kept so the list is written whole each time:
// files in use ("source -> target") and entries left out as not the folder's own.
QStringList g_kopioimattomat;
QStringList g_ohitetut;

const bool g_listanNollaus = (Globaalit::addSharedStateReset([] {
                                  g_kopioimattomat.clear();
                                  g_ohitetut.clear();
                              }),
                              true);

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
    // The list lies in the data root. A full disk there is told as a failure of the list (75,
    // in words that name it and the full disk): a full disk met while a file is copied stands
    // for the temporary folder's, and this is not that.
    try {
        Aloitus::kirjoitaTuoreena(fe_KopioimattomatLista(), rt::encode(text));
    } catch (const korvio::RuntimeError& e) {
        if (e.number != korvio::err::DiskFull) throw;
        korvio::raise(korvio::err::PathFileAccessError, e.description, e.detail);
    }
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

} // namespace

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

namespace {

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

} // namespace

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
            // Nor the folders of backups in the data root: each backup would carry the others.
            if (w.ohitaVarmuuskansiot && onVarmuuskansio(src.fd(), e.nimi))
                continue;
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
            // Inside a company every folder is the company's own.
            Walk alempi = w;
            if (alempi.ohitaVarmuuskansiot && onYritys(src.fd(), sub))
                alempi.ohitaVarmuuskansiot = false;
            walk(s, d, alempi);
            (void)::fsync(d.fd());
        } catch (const Keskeytys&) {
            throw;
        } catch (...) {
            kansioJaiPois(src.polku(sub));
        }
    }
}

} // namespace varmuusajo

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
    using namespace varmuusajo;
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

} // namespace EuroBasYht2
