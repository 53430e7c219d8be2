// The search-result window: every record of the searched recordset that met the filter,
// in a grid of its own; "Valitse" makes the chosen row the current record of the register.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"

// The controls are public so that code outside the class can reach them, such as the print hook
// that gets the form itself. The rows live in datHakutulos, and the form keeps no copy of them.
class frmKoHakutulos : public forms::Form {
  public:
    frmKoHakutulos();

    // Declaration order matters here: a parent menu stands before its entries, because their
    // initializers take its address and members are constructed in the order they are declared.
    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoValitse{&mnuTiedosto, "mnuTiedostoValitse", "&Valitse"};
    forms::Menu mnuTiedostoSulje{&mnuTiedosto, "mnuTiedostoSulje", "&Sulje"};
    // Register commands of the product family, never shown here.
    forms::Menu mnuTiedostoUusi{&mnuTiedosto, "mnuTiedostoUusi", "&Uusi kortisto..."};
    forms::Menu mnuTiedostoAvaa{&mnuTiedosto, "mnuTiedostoAvaa", "&Avaa kortisto..."};
    forms::Menu mnuTallennaToiseksiKortistoksi{&mnuTiedosto, "mnuTallennaToiseksiKortistoksi",
                                               "&Toiseksi kortistoksi..."};
    forms::Menu mnuTallennaDOSmuotoon{&mnuTiedosto, "mnuTallennaDOSmuotoon", "&DOS-muotoon..."};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    forms::Menu mnuMuokkaa{this, "mnuMuokkaa", "&Muokkaa"};
    forms::Menu mnuEtsi{&mnuMuokkaa, "mnuEtsi", "&Etsi ..."};
    forms::Menu mnuAakkosta{&mnuMuokkaa, "mnuAakkosta", "&Järjestä ..."};
    forms::Menu mnuTulosta{this, "mnuTulosta", "&Tulosta"};
    // These four print entries share one hook and are told apart by an index set in the
    // constructor.
    forms::Menu mnuPaperilleLista{&mnuTulosta, "mnuPaperilleLista", "&Paperille (listamuodossa)"};
    forms::Menu mnuRivitVierekkain{&mnuTulosta, "mnuRivitVierekkain",
                                   "Rivit &vierekkäin, Kentät allekkain (N)"};
    forms::Menu mnuYksiRivi{&mnuTulosta, "mnuYksiRivi", "&Yksi rivi paperille (Kentät allekkain, A4)"};
    forms::Menu mnuKaikkiRivit{&mnuTulosta, "mnuKaikkiRivit", "&Kaikki rivit paperille (A4 per rivi)"};
    // Each clipboard entry has a hook of its own and is shown only when that hook is set.
    forms::Menu mnuLeikepoydalleLista{&mnuTulosta, "mnuLeikepoydalleLista", "&Leikepöydälle listamuodossa"};
    forms::Menu mnuLeikepoydalleKortti{&mnuTulosta, "mnuLeikepoydalleKortti", "Leikepöydälle korttimuodossa"};

    // The panel must stay ahead of the controls placed on it. Form_Resize replaces its size and
    // the grid's, while the buttons keep the left positions given here.
    forms::Panel3D SSPanel1{this, "SSPanel1", {0, 0, 9000, 4800}};
    forms::DataControl datHakutulos{&SSPanel1, "datHakutulos", {120, 4320, 3000, 345}};
    forms::TDBGrid grdHakutulos{&SSPanel1, "grdHakutulos", {60, 60, 8880, 4140}};
    forms::CommandButton cmdValitse{&SSPanel1, "cmdValitse", {3300, 4320, 1400, 375}};
    forms::CommandButton cmdPeruuta{&SSPanel1, "cmdPeruuta", {4820, 4320, 1400, 375}};

    // Takes the chosen row over into the register (KoGlobaalit::SiirryHakutuloksenRiviin).
    void valittu();

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    // Setting Cancel to nonzero keeps the window loaded.
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
};
