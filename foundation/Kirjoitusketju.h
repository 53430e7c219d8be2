// The chain of writes of one act of the user: a key, a click, a menu choice, a closed window,
// opening a company, leaving it. A full disk met on the way is one event: the routines of the
// chain show no window of their own for it, what follows from it (a file that could not be
// written, then not read) is logged only, and the user is told once, at the end of the act, in
// one box that names the file as the user knows it and its disk (a work file of the program's
// temporary folder as that folder). Every act of the window system begins a chain of its own
// (forms::UserAct); opening and leaving a company make it one of their kinds, and a routine run
// outside any act (the program's start, a test) begins one of its own.
#pragma once
#include "platform/runtime/RuntimeError.h"

#include <QString>
#include <QStringList>

namespace EuroBasYht2 {

class Kirjoitusketju {
  public:
    enum class Tapa {
        // An act of the user: every full disk is collected; the first stops the act as one event
        // (later failures are logged only), and the act's end tells the files once.
        Teko,
        // Opening a company: the chain stops at the first full disk. Its driver asks pysahtyi()
        // after each step, undoes what was done and tells the disk with kerroPysahdys(). Until
        // the chain ends, no settings file is written (fe_KirjoitusSeis).
        Pysahtyy,
        // Leaving a company: the chain goes on to its end, as leaving must. Each file that could
        // not be saved for a full disk is collected and told once, in one box
        // (kerroTallentamattomat).
        Keraa,
    };
    // Inside an act, the act's chain becomes of this kind until the object goes (what it met
    // stays the act's); inside another chain of the kind, it joins that one (and does nothing);
    // outside any, it begins a chain of its own, which tells what is left untold when it ends.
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
    // What the running act did not do for its full disk, said first in its box ("Myyntitilausta
    // ei tallennettu."). Nothing without a running chain.
    static void eiTehty(const QString& mita);
    // Whether a full disk has met the running act (or chain): what fails after it is that event.
    static bool taysiLevy();

    // The beginning and the end of an act of the user (installed as the window runtime's act
    // hooks): the act's chain, and its box when a full disk met it.
    static void aloitaTeko();
    static void lopetaTeko();

  private:
    bool m_oma = false;       // this object began the chain (outside any)
    bool m_kerrottava = false; // this object tells for the chain (began it, or gave the act its kind)
    bool m_vaihtoi = false;   // this object gave the act's chain its kind
    Tapa m_aiempi = Tapa::Teko;
};

// True while a stopped chain unwinds: settings files (window places, column widths, key states)
// are not written then, as nothing of the user's was changed and the disk is known to be full.
bool fe_KirjoitusSeis();

// "File … could not be saved, as its disk (…) is full.", naming the file as the user knows it: a
// work file of the program's temporary folder is told as that folder and its disk.
QString fe_TaysiLevyTeksti(const QString& polku);

} // namespace EuroBasYht2
