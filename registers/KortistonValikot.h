// The menus that the register's row view and card view share: Työvaihe, Yritys, Ikkuna
// and Ohje, with the stage switch and the change of company they run, and the hidden
// pop-up menu of the product's replenishment methods.
#pragma once
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

#include <functional>

class KortistonValikot {
  public:
    // Creates the menus on the window (after its own menus, so they come last on the bar);
    // moduuli is the window's name, the module text of its error reports.
    KortistonValikot(forms::Form* ikkuna, const QString& moduuli);

    forms::Menu mnuTyovaihe;
    forms::Menu mnuTyovaiheAsiakaskortisto;
    forms::Menu mnuTyovaiheTuotekortisto;
    forms::Menu mnuTyovaiheToimittajakortisto;
    forms::Menu mnuTyovaiheMyynti;
    forms::Menu mnuTyovaiheOsto;
    forms::Menu mnuTyovaihePikakortisto;
    forms::Menu mnuPikakortistoTasta;
    forms::Menu mnuPikakortistoValitusta;
    forms::Menu mnuYritys;
    forms::Menu mnuYritysVaihdaYritys;
    forms::Menu mnuIkkuna;
    forms::Menu mnuIkkunaLimittain;
    forms::Menu mnuIkkunaVierekkain;
    forms::Menu mnuIkkunaJarjesta;
    forms::Menu mnuOhje;
    forms::Menu mnuOhjeEtatuki;
    forms::Menu mnuOhjeOhjekirja;
    forms::Menu mnuTukisivut;
    forms::Menu mnuOhjePaivita;
    forms::Menu mnuOhjeSeparator;
    forms::Menu mnuOhjeTietoja;
    // Never on the menu bar; opened by a right click on a replenishment-method cell.
    forms::Menu mnuTaydennysmenetelma;
    forms::Menu mnuTaydennysTilauspiste;
    forms::Menu mnuTaydennysTilausvali;
    forms::Menu mnuTaydennysEnnuste;

    // Called with "tilauspiste", "tilausväli" or "ennuste" when a method is picked.
    std::function<void(const QString& menetelma)> taydennysmenetelmaValittu;

    // Hides the stage items that have no launcher in this program (as the main window does).
    void piilotaPuuttuvatTyovaiheet();

  private:
    void vaihdaTyovaihe(const QString& koodi, int virhekoodi, const QString& rutiini);
    void vaihdaYritys();
    forms::Form* m_ikkuna;
    QString m_moduuli;
};
