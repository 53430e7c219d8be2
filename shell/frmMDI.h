// The main window: holds the child windows of one work stage, its menus (Tiedosto,
// Työvaihe, Yritys, Ikkuna, Ohje), the bar of the start-up guide and the VAT accounts
// data control; refuses every close that does not come from Tiedosto|Lopeta.
#pragma once
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

// The members are built in the order they are declared. A parent menu or panel must therefore
// stand above the items that take its address, or they would be given a parent that does not exist
// yet. The names in quotes are used at run time as well: Form_Load turns a menu's name into its
// stage code, and frmPerustiedot finds "datALV" by name.
class frmMDI : public forms::MDIForm {
  public:
    frmMDI();

    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    forms::Menu mnuTyovaihe{this, "mnuTyovaihe", "Työ&vaihe"};
    forms::Menu mnuTyovaiheAsiakaskortisto{&mnuTyovaihe, "mnuTyovaiheAsiakaskortisto", "&Asiakaskortisto"};
    forms::Menu mnuTyovaiheTuotekortisto{&mnuTyovaihe, "mnuTyovaiheTuotekortisto", "&Tuotekortisto"};
    forms::Menu mnuTyovaiheToimittajakortisto{&mnuTyovaihe, "mnuTyovaiheToimittajakortisto",
                                              "To&imittajakortisto"};
    forms::Menu mnuTyovaiheMyynti{&mnuTyovaihe, "mnuTyovaiheMyynti", "&Myynti"};
    forms::Menu mnuTyovaiheOsto{&mnuTyovaihe, "mnuTyovaiheOsto", "&Osto"};
    // Has no Click of its own. It only holds the two items below, and Form_Load shows each of
    // those only when its starter is set.
    forms::Menu mnuTyovaihePikakortisto{&mnuTyovaihe, "mnuTyovaihePikakortisto", "&Pikakortisto"};
    forms::Menu mnuPikakortistoTasta{&mnuTyovaihePikakortisto, "mnuPikakortistoTasta",
                                     "&Tästä tietokannasta..."};
    forms::Menu mnuPikakortistoValitusta{&mnuTyovaihePikakortisto, "mnuPikakortistoValitusta",
                                         "&Valitusta tietokannasta..."};
    forms::Menu mnuYritys{this, "mnuYritys", "&Yritys"};
    forms::Menu mnuYritysVaihdaYritys{&mnuYritys, "mnuYritysVaihdaYritys", "&Vaihda yritys"};
    forms::Menu mnuIkkuna{this, "mnuIkkuna", "&Ikkuna"};
    forms::Menu mnuIkkunaLimittain{&mnuIkkuna, "mnuIkkunaLimittain", "&Limittäin"};
    forms::Menu mnuIkkunaVierekkain{&mnuIkkuna, "mnuIkkunaVierekkain", "&Vierekkäin"};
    forms::Menu mnuIkkunaJarjesta{&mnuIkkuna, "mnuIkkunaJarjesta", "&Järjestä kuvakkeet"};
    forms::Menu mnuOhje{this, "mnuOhje", "&Ohje"};
    forms::Menu mnuOhjeEtatuki{&mnuOhje, "mnuOhjeEtatuki", "&Etätuki"};
    forms::Menu mnuOhjeOhjekirja{&mnuOhje, "mnuOhjeOhjekirja", "Avaa &ohjekirja"};
    forms::Menu mnuTukisivut{&mnuOhje, "mnuTukisivut", "Tukisivut &netissä"};
    forms::Menu mnuOhjePaivita{&mnuOhje, "mnuOhjePaivita", "&Päivitä ohjelma netistä"};
    forms::Menu mnuOhjeSeparator{&mnuOhje, "mnuOhjeSeparator", "-"};
    forms::Menu mnuOhjeTietoja{&mnuOhje, "mnuOhjeTietoja", "&Tietoja Korvio Tilaustenkäsittelystä..."};

    // The size is only a starting value, as Form_Resize lays the bar out again. The height 495 is
    // repeated there and must be changed in both places.
    forms::Panel3D pnlJatka{this, "pnlJatka", {0, 0, 12000, 495}};
    forms::CommandButton cmdJatka{&pnlJatka, "cmdJatka", {120, 60, 2600, 375}};
    // Form_Resize keeps it at the bottom: a height of 8000 puts its top at 8000 - 405 = 7595, and
    // a window lower than 405 gives 0.
    forms::Panel3D SSPanel1{this, "SSPanel1", {0, 6000, 12000, 405}};
    forms::DataControl datALV{&SSPanel1, "datALV", {60, 30, 2400, 345}};
    forms::CommandButton cmdTauko{&SSPanel1, "cmdTauko", {2580, 30, 1200, 345}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};

    // The four keyboard-lock lines of "numlock.oma" for the given states.
    static QString numlockTeksti(bool caps, bool num, bool ins, bool scroll);

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    // Cannot stop the closing, since the definition ignores Cancel; a refusal has to come from
    // Form_QueryUnload.
    void Form_Unload(int& Cancel) override;

  private:
    // Common path of the stage menu items. The number and the routine name go to suojattu with the
    // stage change, and the mouse pointer is set back to default afterwards.
    void tyovaiheValikosta(const QString& koodi, int koodiNumero, const QString& rutiini);
};
