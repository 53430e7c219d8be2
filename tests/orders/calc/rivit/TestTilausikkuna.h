// Stand-in order windows for tests: the controls that the registers and the order
// calculation reach through registers/Tilausikkunat.h, with the header grids bound to the
// header arrays. Loading a window registers it, unloading deregisters it.
//
//   auto& w = forms::instance<testikkunat::TestMyyntitilaus>();   // loaded and registered
//   ASSERT_EQ(Tilausikkunat::myyntitilaus(), &w.liitos);
//   w.grdTuoterivit ...                                           // the same controls
//
// Header-only so that every test folder can include it.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/UnboundGrid.h"
#include "registers/Tilausikkunat.h"

namespace testikkunat {

// The controls of both windows, registered into the common part of the interface.
class TestTilausikkunaPohja : public forms::Form {
  public:
    // The body runs after the base form and the member initialisers below, so pnlLoppusumma
    // already exists when its caption is set.
    explicit TestTilausikkunaPohja(const QString& name) : Form(name) {
        Move(0, 0, 12000, 8000);
        pnlLoppusumma.setCaption("");
    }

    // Each control is built in place with its parent, its name and a rectangle of left, top, width
    // and height. Members are constructed in the order written and destroyed in reverse, so a
    // control used as a parent has to stand above its children.
    forms::TextBox txtAsiakkaanMuistio1{this, "txtAsiakkaanMuistio1", {120, 2400, 3000, 315}};
    forms::UnboundGrid grdSummat{this, "grdSummat", {8000, 6000, 3500, 1500}};
    forms::Panel3D pnlTuoterivit{this, "pnlTuoterivit", {0, 2800, 11800, 3000}};
    // The row grid's parent is the panel, not the form, so its rectangle starts at 0, 0 inside
    // pnlTuoterivit and has the same width and height, 11800 by 3000. Moving this member above the
    // panel would hand the constructor the address of an object not yet built.
    forms::TDBGrid grdTuoterivit{&pnlTuoterivit, "grdTuoterivit", {0, 0, 11800, 3000}};
    forms::DataControl datTuoterivit{this, "datTuoterivit", {0, 0, 1200, 300}};
    forms::DataControl datApuRivit{this, "datApuRivit", {0, 0, 1200, 300}};
    forms::DataControl datLaskenta{this, "datLaskenta", {0, 0, 1200, 300}};
    forms::Panel3D pnlMaaraYht{this, "pnlMaaraYht", {0, 6000, 1000, 300}};
    forms::Panel3D pnlYhtMkYht{this, "pnlYhtMkYht", {1000, 6000, 1000, 300}};
    forms::Panel3D pnlAleMkYht{this, "pnlAleMkYht", {2000, 6000, 1000, 300}};
    forms::Panel3D pnlNtoMkYht{this, "pnlNtoMkYht", {3000, 6000, 1000, 300}};
    forms::Panel3D pnlAlvMkYht{this, "pnlAlvMkYht", {4000, 6000, 1000, 300}};
    forms::Panel3D pnlLoppusumma{this, "pnlLoppusumma", {5000, 6000, 1000, 300}};
    forms::Panel3D pnlVaihe{this, "pnlVaihe", {6000, 6000, 1500, 300}};
    forms::CommandButton cmdTagiTuoteriviksi{this, "cmdTagiTuoteriviksi", {0, 0, 100, 100}};

  protected:
    // Points the part of the interface that both windows share at this form's own controls. It
    // takes the base type by reference, so the sales and the purchase interface can both be
    // passed. Only addresses are stored, so the interface is usable no longer than the form lives.
    // A control added to the shared part needs both a member above and a line here.
    void tayta(Tilausikkunat::Tilausikkuna& l) {
        l.ikkuna = this;
        l.txtAsiakkaanMuistio1 = &txtAsiakkaanMuistio1;
        l.grdSummat = &grdSummat;
        l.grdTuoterivit = &grdTuoterivit;
        l.datTuoterivit = &datTuoterivit;
        l.datApuRivit = &datApuRivit;
        l.datLaskenta = &datLaskenta;
        l.pnlMaaraYht = &pnlMaaraYht;
        l.pnlYhtMkYht = &pnlYhtMkYht;
        l.pnlAleMkYht = &pnlAleMkYht;
        l.pnlNtoMkYht = &pnlNtoMkYht;
        l.pnlAlvMkYht = &pnlAlvMkYht;
        l.pnlLoppusumma = &pnlLoppusumma;
        l.pnlVaihe = &pnlVaihe;
        l.pnlTuoterivit = &pnlTuoterivit;
        l.cmdTagiTuoteriviksi = &cmdTagiTuoteriviksi;
    }
};

// The sales window: the shared controls, the sales-only ones and the interface object that the
// registers see. Form_Load fills that object and publishes its address; Form_Unload or, failing
// that, the destructor withdraws it, so the registered pointer does not outlive the form that
// holds it.
class TestMyyntitilaus : public TestTilausikkunaPohja {
  public:
    TestMyyntitilaus() : TestTilausikkunaPohja("frmMyyntitilaus") { setCaption("Myyntitilaus"); }
    ~TestMyyntitilaus() override {
        // Covers a window destroyed while still registered. The comparison leaves the registration
        // alone if it is already null or belongs to another window. The destructor body runs
        // before the members are destroyed, so liitos still exists while its address is compared.
        if (Tilausikkunat::myyntitilaus() == &liitos) Tilausikkunat::asetaMyyntitilaus(nullptr);
    }

    forms::TextBox txtAsno{this, "txtAsno", {120, 120, 1200, 315}};
    forms::TextBox txtToimAsno{this, "txtToimAsno", {1400, 120, 1200, 315}};
    forms::TextBox txtTilAsno{this, "txtTilAsno", {2700, 120, 1200, 315}};
    forms::UnboundGrid grdTilOs{this, "grdTilOs", {120, 500, 3500, 1500}};
    forms::UnboundGrid grdLaskOs{this, "grdLaskOs", {3700, 500, 3500, 1500}};
    forms::UnboundGrid grdToimOs{this, "grdToimOs", {7300, 500, 3500, 1300}};
    forms::UnboundGrid grdMyOts1{this, "grdMyOts1", {120, 2000, 3000, 2500}};
    forms::Panel3D pnlMyytavissa{this, "pnlMyytavissa", {7000, 6400, 2000, 300}};
    forms::Panel3D pnlLoppuuKesken{this, "pnlLoppuuKesken", {7000, 6700, 4000, 300}};
    forms::OptionButton optTarjous{this, "optTarjous", {0, 7000, 1200, 255}};
    forms::OptionButton optMyyntitilaus{this, "optMyyntitilaus", {1200, 7000, 1400, 255}};
    forms::OptionButton optLahetettyMyyntitilaus{this, "optLahetettyMyyntitilaus", {2600, 7000, 2000, 255}};
    forms::OptionButton optLahete{this, "optLahete", {4600, 7000, 1000, 255}};
    forms::CommandButton cmdKirjaaLahetetyksi{this, "cmdKirjaaLahetetyksi", {5600, 7000, 2500, 375}};

    // Held by value and registered by address, so its lifetime is that of the form. Its control
    // pointers are set in Form_Load.
    Tilausikkunat::Myyntitilausikkuna liitos;

  protected:
    // Works in three steps: captions, then grids bound to the shared header arrays, then the
    // interface filled and registered. Registration comes last so that code calling
    // Tilausikkunat::myyntitilaus() does not get an interface with control pointers still to be
    // set.
    void Form_Load() override {
        pnlLoppuuKesken.setCaption("Tuote tulee loppumaan kesken. Siitä on tehtävä ostotilaus.");
        optTarjous.setCaption("Tarjous");
        optMyyntitilaus.setCaption("Myyntitilaus");
        optLahetettyMyyntitilaus.setCaption("Lähetetty myyntitilaus");
        optLahete.setCaption("Lähete");
        cmdKirjaaLahetetyksi.setCaption("&Kirjaa lähetetyksi varastosta");
        // The row providers are namespace-level arrays that the form does not own. A grid shows
        // whatever its array holds, so the arrays can be filled without going through the window,
        // and their contents do not go away with it.
        grdTilOs.setRowProvider(&Tilausikkunat::gTilOs);
        grdLaskOs.setRowProvider(&Tilausikkunat::gLaskOs);
        grdToimOs.setRowProvider(&Tilausikkunat::gToimOs);
        grdMyOts1.setRowProvider(&Tilausikkunat::gMyOts1);
        // grdSummat is a shared control but is bound here and not in the base class, because the
        // sales window shows gMySummat while the purchase window shows gOsSummat.
        grdSummat.setRowProvider(&Tilausikkunat::gMySummat);
        // Fills the shared fields; the assignments that follow add those found only in the sales
        // interface.
        tayta(liitos);
        liitos.txtAsno = &txtAsno;
        liitos.txtToimAsno = &txtToimAsno;
        liitos.txtTilAsno = &txtTilAsno;
        liitos.grdTilOs = &grdTilOs;
        liitos.grdLaskOs = &grdLaskOs;
        liitos.grdToimOs = &grdToimOs;
        liitos.grdMyOts1 = &grdMyOts1;
        liitos.pnlMyytavissa = &pnlMyytavissa;
        liitos.pnlLoppuuKesken = &pnlLoppuuKesken;
        liitos.optTarjous = &optTarjous;
        liitos.optMyyntitilaus = &optMyyntitilaus;
        liitos.optLahetettyMyyntitilaus = &optLahetettyMyyntitilaus;
        liitos.optLahete = &optLahete;
        liitos.cmdKirjaaLahetetyksi = &cmdKirjaaLahetetyksi;
        Tilausikkunat::asetaMyyntitilaus(&liitos);
    }
    // Clears the sales registration without comparing addresses, which presumes one loaded sales
    // window at a time. Once it has run, the destructor finds no match and does nothing more.
    void Form_Unload(int&) override { Tilausikkunat::asetaMyyntitilaus(nullptr); }
};

// The purchase window follows the same life cycle as the sales window but registers in a slot of
// its own. Both can therefore be loaded together, and unloading one leaves the other registered.
class TestOstotilaus : public TestTilausikkunaPohja {
  public:
    TestOstotilaus() : TestTilausikkunaPohja("frmOstotilaus") { setCaption("Ostotilaus"); }
    ~TestOstotilaus() override {
        // As in the sales window, only this form's own registration is withdrawn.
        if (Tilausikkunat::ostotilaus() == &liitos) Tilausikkunat::asetaOstotilaus(nullptr);
    }

    forms::TextBox txtTavToimNo{this, "txtTavToimNo", {120, 120, 1200, 315}};
    forms::TextBox txtNoutoNo{this, "txtNoutoNo", {1400, 120, 1200, 315}};
    forms::UnboundGrid grdTavToim{this, "grdTavToim", {120, 500, 3500, 1500}};
    forms::UnboundGrid grdNouto{this, "grdNouto", {3700, 500, 3500, 1300}};
    forms::UnboundGrid grdOsOts1{this, "grdOsOts1", {120, 2000, 3000, 2500}};
    forms::UnboundGrid grdRahti{this, "grdRahti", {3300, 6000, 4500, 1300}};
    forms::TextBox txtValuuttakurssi{this, "txtValuuttakurssi", {7300, 1900, 1200, 315}};
    forms::TextBox txtEurokurssi{this, "txtEurokurssi", {8600, 1900, 1200, 315}};
    forms::CommandButton cmdHinnoitaRiveittain{this, "cmdHinnoitaRiveittain", {7300, 2300, 2000, 375}};
    forms::OptionButton optOstoslista{this, "optOstoslista", {0, 7000, 1200, 255}};
    forms::OptionButton optTarjouspyynto{this, "optTarjouspyynto", {1200, 7000, 1400, 255}};
    forms::OptionButton optOstotilaus{this, "optOstotilaus", {2600, 7000, 1400, 255}};
    forms::OptionButton optSaapunutOstotilaus{this, "optSaapunutOstotilaus", {4000, 7000, 2000, 255}};
    forms::CommandButton cmdKirjaaSaapuneeksi{this, "cmdKirjaaSaapuneeksi", {6000, 7000, 2500, 375}};

    // The osto flag, which tells the two kinds of interface apart, is not assigned in Form_Load.
    // It has to come from the interface type itself.
    Tilausikkunat::Ostotilausikkuna liitos;

  protected:
    // Keeps the same order as the sales window: captions, row providers, shared fields, purchase
    // fields, and registration as the last step.
    void Form_Load() override {
        cmdHinnoitaRiveittain.setCaption("Hinnoita riveittäin");
        optOstoslista.setCaption("Ostoslista");
        optTarjouspyynto.setCaption("Tarjouspyyntö");
        optOstotilaus.setCaption("Ostotilaus");
        optSaapunutOstotilaus.setCaption("Saapunut ostotilaus");
        cmdKirjaaSaapuneeksi.setCaption("Kirjaa saapuneeksi varastoon");
        grdTavToim.setRowProvider(&Tilausikkunat::gTavToim);
        grdNouto.setRowProvider(&Tilausikkunat::gNouto);
        grdOsOts1.setRowProvider(&Tilausikkunat::gOsOts1);
        grdRahti.setRowProvider(&Tilausikkunat::gRahti);
        // The shared totals grid gets the purchase totals here, so the two windows do not write
        // over each other's sums when both are open.
        grdSummat.setRowProvider(&Tilausikkunat::gOsSummat);
        tayta(liitos);
        liitos.txtTavToimNo = &txtTavToimNo;
        liitos.txtNoutoNo = &txtNoutoNo;
        liitos.grdTavToim = &grdTavToim;
        liitos.grdNouto = &grdNouto;
        liitos.grdOsOts1 = &grdOsOts1;
        liitos.grdRahti = &grdRahti;
        liitos.txtValuuttakurssi = &txtValuuttakurssi;
        liitos.txtEurokurssi = &txtEurokurssi;
        liitos.cmdHinnoitaRiveittain = &cmdHinnoitaRiveittain;
        liitos.optOstoslista = &optOstoslista;
        liitos.optTarjouspyynto = &optTarjouspyynto;
        liitos.optOstotilaus = &optOstotilaus;
        liitos.optSaapunutOstotilaus = &optSaapunutOstotilaus;
        liitos.cmdKirjaaSaapuneeksi = &cmdKirjaaSaapuneeksi;
        Tilausikkunat::asetaOstotilaus(&liitos);
    }
    void Form_Unload(int&) override { Tilausikkunat::asetaOstotilaus(nullptr); }
};

} // namespace testikkunat
