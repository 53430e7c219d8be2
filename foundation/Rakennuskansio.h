// A company folder built aside and put in the company list in one step. The list shows every
// folder of the data root, so a folder made under its name and filled after would be listed
// half made if the run stopped midway (a kill, a power cut, a full disk). The company is built
// inside a private hidden work folder of the data root instead (".~<name>.<random><suffix>/<name>",
// which the list does not show), marked as this run's work (rt::WorkFolder), and moved out of it
// to its name only when whole.
#pragma once
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/WorkFolder.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace EuroBasYhteinen {

// The work folders' suffixes: a new company, the euro copy of a company, and a company being
// deleted (moved into its work folder first, then removed there).
inline constexpr char kUusiYritysTyo[] = ".uusi";
inline constexpr char kEurokopioTyo[] = ".euro";
inline constexpr char kPoistoTyo[] = ".poisto";

// Removes what runs of this account that were killed midway left in the data root (`juuri`, or
// open as `juuriFd`): a new company, a euro copy or a company deletion, each only when its
// work folder carries this account's mark and its run is gone (rt::sweepWork). Nothing else
// goes, whatever its name.
void poistaJaanteet(const QString& juuri);
void poistaJaanteet(int juuriFd);

class Rakennuskansio {
  public:
    // Removes first what killed runs left in the data root `juuri` (poistaJaanteet), then makes
    // the marked work folder (mode 0700) with the company folder `nimi` in it, and holds the
    // work's lock while this object lives. Raises 70 (no right to write the data root, a
    // read-only disk), 61 (a full disk) or 75.
    Rakennuskansio(const QString& juuri, const QString& nimi, const char* loppu);
    // The work folder goes with all it holds, unless it was put in place.
    ~Rakennuskansio();
    Rakennuskansio(const Rakennuskansio&) = delete;
    Rakennuskansio& operator=(const Rakennuskansio&) = delete;

    // The company folder being built, in the work folder, without a trailing "/".
    QString polku() const;
    // The company folder it becomes, without a trailing "/".
    QString kohde() const;
    // A failure met while the work folder was filled, told of the company folder it was to
    // become: a full disk names that folder, and any other text names it in place of the
    // work folder, which the user never asked for.
    korvio::RuntimeError kohteenVirhe(const korvio::RuntimeError& virhe) const;

    // Moves the company folder out of the work folder to its name in one step, with the rights
    // of a company folder (0777 less the umask; the group bit of the data root kept), and
    // removes the work folder. False when a folder or file of that name appeared meanwhile
    // (another workstation made it): nothing is moved. Other failures raise 75.
    bool paikalleen();

  private:
    bool omaNimella() const;
    QString m_juuri;
    QByteArray m_nimi;
    int m_juuriFd = -1;
    rt::WorkFolder m_tyo;
    int m_fd = -1; // the company folder in the work folder
    bool m_paikalla = false;
};

} // namespace EuroBasYhteinen
