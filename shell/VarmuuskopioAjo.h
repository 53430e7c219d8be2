// What the files of one folder-backup run share: the open folders it holds, the run's state,
// its messages and the steps each file supplies (the place in VarmuuskopioPaikka.cpp, the work
// folder beside it in VarmuuskopioTyo.cpp, the question for room in VarmuuskopioTila.cpp, the
// copy of the folder in VarmuuskopioKopiointi.cpp, the run itself in Varmuuskopio.cpp); not for
// other callers.
#pragma once
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/WorkFolder.h"
#include "shell/Varmuuskopio.h"
#include "shell/VarmuuskopioPuu.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace EuroBasYht2::varmuusajo {

inline QByteArray nimi8(const QString& name) {
    return QFile::encodeName(name);
}

// An open folder. A backup holds every folder it reads or writes by its descriptor and
// reaches what is in it through that descriptor: a folder that someone renames away and
// replaces with a link meanwhile is never entered.
class Kansio {
  public:
    Kansio() = default;
    Kansio(int fd, QString polku) : m_fd(fd), m_polku(std::move(polku)) {}
    ~Kansio() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Kansio(Kansio&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)), m_polku(std::move(o.m_polku)) {}
    Kansio& operator=(Kansio&& o) noexcept {
        if (this != &o) {
            if (m_fd >= 0) ::close(m_fd);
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
    QString polku(const QString& nimi) const {
        return (m_polku == QLatin1String("/") ? QString() : m_polku) + QLatin1Char('/') + nimi;
    }
    // A path to `nimi` in this very folder that the kernel resolves through the open
    // descriptor, whatever has become of the folder's own path since it was opened.
    QString kautta(const QString& nimi) const;
    struct stat tila() const;

  private:
    int m_fd = -1;
    QString m_polku;
};

// Folders are held open only as places (O_PATH): a folder that the user may pass through
// but not list is no obstacle on the way to a backup.
constexpr int kKansionLippu = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Ends the whole run: the backup cannot be written where it should go. The run tells it
// once and stops, instead of failing once for every file. `kerroAiempi`: the report also
// says what became of the earlier backup (nothing).
struct Keskeytys {
    korvio::RuntimeError virhe;
    bool kerroAiempi = true;
    QString lopuksi; // what to do, after what became of the earlier backup
    bool valinta = false; // the user chose to keep the earlier backup: told, not reported as a failure
};
[[noreturn]] void keskeyta(int number, const QString& text, bool kerroAiempi = true, const QString& lopuksi = {});

// A failure on the backup's side (its folder or disk), raised by the copy of one file; the
// walk ends the run with it.
struct Kohdevirhe {
    int errnoArvo = 0;
    korvio::RuntimeError virhe;
};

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

// What the run is doing: where the backup goes, and whether an earlier one was there.
struct Ajo {
    QString kohde;
    bool aiempi = false;
    bool aiempiPoistettu = false; // the user let it go to make room
    bool valmis = false;
    varmuuspuu::Ryhma ryhma;    // the automatic backup's, for its messages and folders
    varmuuspuu::Ryhma juuri;    // the data root's group, whichever backup runs
    QStringList tilalle;        // other backups that may go to make room, still to offer
    QStringList poistetut;      // those the user let go
    Paikka* paikka = nullptr;
    const rt::WorkFolder* tyo = nullptr; // the run's marked work folder, once the new backup is in it
};
extern Ajo g_ajo;

// Why a file the backup exists to keep was not copied.
enum class Syy { KovaLinkki, EiTiedosto, Lukematon, Vaihtui, Virhe, Kansio };
// A file of the copied folders that the run could not copy, for the run's last message.
struct Puuttuva {
    QString polku;
    Syy syy;
    bool tietokanta = false;
    QString selitys; // the error's own text, when there is one
};
extern QList<Puuttuva> g_puuttuvat;

// The run's messages (Varmuuskopio.cpp).
QString ryhmanNimi(gid_t gid);
QString linkkiViesti(const QString& polku);
bool kirjoitusEstetty(int e);
bool levyTaynna(int e);
// The error of a write onto the disk that holds `fd`, as the backup tells it: a file system
// that says "not permitted" or "input/output error" when it has run out of room (FAT through
// FUSE does) is full all the same.
int levynVirhe(int fd, int e);
QString oikeusViesti(const QString& kansio, int e, bool puuttuu = false, const QString& ylempi = {});
QString taysiViesti(const QString& kansio);
QString aiempiPoistettu();
QString aiempiEnnallaan();
QString vapautaTilaa();
// The run ends for a failure of the backup's folder `kansio`.
[[noreturn]] void kohdeEiKelpaa(const QString& kansio, int e);
// A folder on the way that could not be opened or made (`e`: why, an errno value).
[[noreturn]] void eiKansiota(const QString& polku, int e = ENOENT);
// Whether the run must keep the earlier backup: it left out a database, or a file it could
// not read or copy.
bool estyy();

// The place (VarmuuskopioPaikka.cpp).

// How a link met on the way to a backup folder is taken.
enum class Linkit {
    Seurataan,  // followed: the home folder and the folders that hold it are the system's
    Omat,       // followed when it is the user's own or the system's, else refused
    Ei,         // refused: inside the backup every folder is one the backup made
};
// A folder the program was given (a company folder, the data root), opened as it is named;
// below the data root a link of another account on the way is refused, naming it.
Kansio avaaKansio(const QString& polku);
// What a folder the backup makes in `ylempi` takes there.
KansionPerinta perinta(const Kansio& ylempi);
// Gives a folder the backup made its group and rights (`oikeudet`).
void annaPerinta(int fd, const KansionPerinta& p, mode_t oikeudet);
// The folder `nimi` in `ylempi` for a backup, made when it is missing (`tee`; otherwise a
// missing folder gives one that is not open).
Kansio kohdekansio(const Kansio& ylempi, const QString& nimi, Linkit linkit, bool tee = true);
// The folder `polku` for a backup, with every missing level made (`tee`; otherwise a missing
// level gives a folder that is not open).
Kansio avaaKohde(const QString& polku, bool tee = true);
// The place of a backup, its folder made when missing, what killed backups left beside the
// name swept first.
Paikka avaaPaikka(const QString& kohde);
// Whether the folder `polku` is the folder (laite, solmu) or lies inside it.
bool onSisalla(const QString& polku, dev_t laite, ino_t solmu);
// Whether the folder `nimi` of `ylempiFd` holds an order database named after it: a company.
// A folder that cannot be listed may be one.
bool onYritys(int ylempiFd, const QString& nimi);
// Whether the folder `nimi` of `ylempiFd` is a folder of backups (fe_OnVarmuuskansio).
bool onVarmuuskansio(int ylempiFd, const QString& nimi);
// Marks the folder that backups are made in as one (fe_OnVarmuuskansio) when the backup at
// `p` lies in the data root: the folder the user named for backups (`pohja`) when it lies
// inside the data root, else the data root's folder on the way. Nothing is said when it cannot
// be marked: the run tells what stops it.
void merkitseVarmuuskansio(const Paikka& p, const QString& pohja);

// The work beside the place (VarmuuskopioTyo.cpp).

// Removes what killed backups of this account left beside the backup folder `nimi` (their marked
// work, at once when their run is gone from this machine), and puts back an earlier backup such
// a run set aside.
void siivoaJaanteet(int ylempiFd, const QString& nimi);

// The new backup, made in a private work folder beside its place that is marked as this run's
// work (".~<name>.<random>.varmuus", rt::WorkFolder), and moved out of it into place only when
// it is whole: swapped with the earlier backup in one step (so that a kill at any moment leaves
// one of them whole under the name), the earlier one then going with the work folder.
class Tyo {
  public:
    explicit Tyo(const Paikka& p);
    ~Tyo();
    Tyo(const Tyo&) = delete;
    Tyo& operator=(const Tyo&) = delete;

    // The work folder, named in messages as the backup folder it becomes.
    Kansio kansio() const;
    void paikalleen();

  private:
    bool omaNimella() const;
    const Paikka& m_paikka;
    const KansionPerinta m_perinta;
    const QByteArray m_nimi; // the backup's name in its folder
    rt::WorkFolder m_tyo;    // the run's marked work folder beside it
    int m_fd = -1;           // the new backup, in the work folder until it is put in place
    bool m_paikalla = false;
};

// The question for room (VarmuuskopioTila.cpp).

// The disk is full and an earlier backup takes the room: the user is asked whether it may go
// (the one under the backup's own name first, then the others the run was given). True when it
// went and the run goes on; false when there is none to offer. No ends the run (Keskeytys with
// `valinta`).
bool teeTilaa();

// The copy of the folder (VarmuuskopioKopiointi.cpp).

struct Walk {
    dev_t kohdeLaite = 0;  // the earlier backup: never copied into the new one
    ino_t kohdeSolmu = 0;
    bool suodatus = false;  // the filter folder, when there is one
    dev_t suodatinLaite = 0;
    ino_t suodatinSolmu = 0;
    QString keptName;
    QString dbExtension;
    bool ohitaVarmuuskansiot = false; // the data root is copied: folders of backups stay out
};
// Copies the folder `src` into `dst`, sub-folders included.
void walk(const Kansio& src, const Kansio& dst, const Walk& w);
// Copies the file `name` of `src` as `targetName` into `dst`; false when it was left out as
// not the folder's own. `tyokansioon`: `dst` is a folder of the run's own work.
bool kopioi(const Kansio& src, const QString& name, const Kansio& dst, const QString& targetName,
            bool tyokansioon);

} // namespace EuroBasYht2::varmuusajo
