// A company folder built aside and put in the company list in one step. The list shows every
// folder of the data root, so a folder made under its name and filled after would be listed
// half made if the run stopped midway (a kill, a power cut, a full disk). The company is built
// in a private hidden work folder of the data root instead (".~<name>.<random><suffix>", which
// the list does not show) and renamed to its name only when whole.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace EuroBasYhteinen {

// The work folders' suffixes: a new company, and the euro copy of a company.
inline constexpr char kUusiYritysTyo[] = ".uusi";
inline constexpr char kEurokopioTyo[] = ".euro";

class Rakennuskansio {
  public:
    // Removes first what killed runs left in the data root `juuri` (a work folder that no run
    // holds and that has been left alone for rt::staleWorkFileSeconds), then makes the work
    // folder for the company folder `nimi` (mode 0700) and holds a lock on it while this
    // object lives. Raises 70 (no right to write the data root, a read-only disk), 61 (a full
    // disk) or 75.
    Rakennuskansio(const QString& juuri, const QString& nimi, const char* loppu);
    // The work folder goes with all it holds, unless it was put in place.
    ~Rakennuskansio();
    Rakennuskansio(const Rakennuskansio&) = delete;
    Rakennuskansio& operator=(const Rakennuskansio&) = delete;

    // The work folder, without a trailing "/".
    QString polku() const;
    // The company folder it becomes, without a trailing "/".
    QString kohde() const;
    // A failure met while the work folder was filled, told of the company folder it was to
    // become: a full disk names that folder, and any other text names it in place of the
    // work folder, which the user never asked for.
    korvio::RuntimeError kohteenVirhe(const korvio::RuntimeError& virhe) const;

    // Renames the work folder to its name in one step, with the rights of a company folder
    // (0777 less the umask; the group bit of the data root kept). False when a folder or file
    // of that name appeared meanwhile (another workstation made it): nothing is moved. Other
    // failures raise 75.
    bool paikalleen();

  private:
    bool omaNimella() const;
    QString m_juuri;
    QByteArray m_nimi;
    QByteArray m_tyo;
    int m_juuriFd = -1;
    int m_fd = -1;
    bool m_paikalla = false;
};

} // namespace EuroBasYhteinen
