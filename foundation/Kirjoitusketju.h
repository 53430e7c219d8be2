// A chain of writes that one act of the user starts: opening a company, leaving it. A full disk
// met on the way is one event. The first write that meets it tells it, once, in a box that names
// the file and its disk; the routines of the chain show no window of their own for it, and the
// chain does not go on writing and failing the same way. The user is left where they can act.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QString>
#include <QStringList>

namespace EuroBasYht2 {

class Kirjoitusketju {
  public:
    enum class Tapa {
        // Opening a company: the chain stops at the first full disk. Its driver asks pysahtyi()
        // after each step, undoes what was done and tells the disk with kerroPysahdys(). Until
        // the chain ends, no settings file is written (fe_KirjoitusSeis).
        Pysahtyy,
        // Leaving a company: the chain goes on to its end, as leaving must. Each file that could
        // not be saved for a full disk is collected and told once, in one box
        // (kerroTallentamattomat).
        Keraa,
    };
    // Only one chain runs at a time: one made while another runs joins it (and does nothing).
    explicit Kirjoitusketju(Tapa tapa);
    ~Kirjoitusketju();
    Kirjoitusketju(const Kirjoitusketju&) = delete;
    Kirjoitusketju& operator=(const Kirjoitusketju&) = delete;

    // The file that the next step writes: named when a full disk comes without the file.
    void vaihe(const QString& tiedosto);
    // Whether a full disk stopped the chain.
    bool pysahtyi() const;
    // The box of a stopped chain: `alku` (what was not done, "Yritystä … ei avattu.") and the
    // file that met the full disk, with its disk. Shown once; nothing when the chain did not stop.
    void kerroPysahdys(const QString& alku);
    // The box of the files that the running chain could not save, once, naming them; nothing
    // when all were saved or no chain runs.
    static void kerroTallentamattomat();

    // What a routine of the chain does with a failure: a full disk is taken by the chain (true),
    // and the routine shows nothing. Without a running chain, or for another failure, false.
    // `tiedosto` is the file the routine wrote, when the failure does not name it.
    static bool ota(const korvio::RuntimeError& virhe, const QString& tiedosto = QString());

  private:
    bool m_oma = false; // this object runs the chain (not one that joined another)
};

// True while a stopped chain unwinds: settings files (window places, column widths, key states)
// are not written then, as nothing of the user's was changed and the disk is known to be full.
bool fe_KirjoitusSeis();

} // namespace EuroBasYht2
