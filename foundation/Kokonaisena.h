// A database file (a transfer file for a stick, say) built in this program's own temporary
// folder and copied over its name only once it is whole: rt::FileCopy moves a finished copy
// over the name, so a full stick, a folder that cannot be written or a program killed midway
// leaves an earlier file as it was, and nothing half made beside it.
#pragma once
#include <QString>

namespace EuroBasYhteinen {

class Kokonaisena {
  public:
    // `polku` is the file the work becomes; `tyonimi` names the work file in this running
    // program's own temporary folder (os::instanceTempFolder), where nobody else writes. A work
    // file left there by an earlier run goes first; nothing is made yet.
    Kokonaisena(const QString& polku, const QString& tyonimi);
    // The work file goes, with its journal, whether or not it was put in place.
    ~Kokonaisena();
    Kokonaisena(const Kokonaisena&) = delete;
    Kokonaisena& operator=(const Kokonaisena&) = delete;

    // The work file to build the database in.
    const QString& tyo() const { return m_tyo; }
    // The finished work file over its name. A failure names the file, says that it was not
    // saved and, when there was one, that the earlier file is as it was, and why
    // (rt::raiseNotSaved).
    void paikalleen();

  private:
    void siivoa();
    QString m_polku;
    QString m_tyo;
    bool m_oli; // something stood at the name when the work began
};

} // namespace EuroBasYhteinen
