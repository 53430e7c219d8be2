// Small stand-ins for the sales and purchase windows: they own the controls that the
// stock postings and the loaders of stored documents reach and register them as the
// open order windows while loaded. The row grid's data control is bound to the working
// rows of the temporary folder.
#pragma once
#include "foundation/Globaalit.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/UnboundGrid.h"
#include "registers/Tilausikkunat.h"

// Wires sets of form controls into the window records of Tilausikkunat, so that code working on
// the open order window runs against plain controls. Each constructor binds grids to program-wide
// blocks and data, then fills the record w with the addresses of the form's own controls. avaa()
// sizes the blocks, opens the working rows and registers w last; the destructor withdraws it. The
// row file must exist before avaa(), so tests call luoTyorivit first. Cell values go into the
// shared blocks after avaa(), and the options are set on the controls.
class frmTestiMyynti : public forms::Form {
  public:
    // The form is named "frmMyyntitilaus", not after its class, so anything that goes by form name
    // meets the sales window. The body can take the address of every control because members are
    // constructed before it runs.
    frmTestiMyynti() : Form("frmMyyntitilaus") {
        // Only the table name is fixed here. The database path depends on the temporary folder,
        // which avaa() reads when the window is opened.
        datTuoterivit.setRecordSource("Myyntitilausrivit");
        grdTuoterivit.setDataSource(&datTuoterivit);
        // These grids hold no cells of their own: each shows a program-wide block. A test
        // therefore fills in the order number with gMyOts1(0, 1) = "1235" rather than through the
        // grid.
        grdTilOs.setRowProvider(&Tilausikkunat::gTilOs);
        grdLaskOs.setRowProvider(&Tilausikkunat::gLaskOs);
        grdToimOs.setRowProvider(&Tilausikkunat::gToimOs);
        grdMyOts1.setRowProvider(&Tilausikkunat::gMyOts1);
        grdSummat.setRowProvider(&Tilausikkunat::gMySummat);
        cmdKirjaaLahetetyksi.setCaption("&Kirjaa lähetetyksi varastosta");
        // The button pointer o is captured by value, since the loop variable is gone when a click
        // comes. With no guard up, a click on optLahete adds "optLahete-".
        for (forms::OptionButton* o : {&optTarjous, &optMyyntitilaus, &optLahetettyMyyntitilaus, &optLahete})
            o->Click = [this, o] { klikit.append(o->Name() + (vahtiYlhaalla() ? "+" : "-")); };
        // From here w receives bare addresses into this object. The form must stay where it was
        // built: a copy's record would still point at the first form's controls.
        w.ikkuna = this;
        w.txtAsiakkaanMuistio1 = &txtAsiakkaanMuistio1;
        w.grdSummat = &grdSummat;
        w.grdTuoterivit = &grdTuoterivit;
        w.datTuoterivit = &datTuoterivit;
        w.datLaskenta = &datLaskenta;
        w.datApuRivit = &datApuRivit;
        w.pnlMaaraYht = &pnlMaaraYht;
        w.pnlYhtMkYht = &pnlYhtMkYht;
        w.pnlAleMkYht = &pnlAleMkYht;
        w.pnlNtoMkYht = &pnlNtoMkYht;
        w.pnlAlvMkYht = &pnlAlvMkYht;
        w.pnlLoppusumma = &pnlLoppusumma;
        w.pnlVaihe = &pnlVaihe;
        w.txtAsno = &txtAsno;
        w.txtToimAsno = &txtToimAsno;
        w.txtTilAsno = &txtTilAsno;
        w.grdTilOs = &grdTilOs;
        w.grdLaskOs = &grdLaskOs;
        w.grdToimOs = &grdToimOs;
        w.grdMyOts1 = &grdMyOts1;
        w.optTarjous = &optTarjous;
        w.optMyyntitilaus = &optMyyntitilaus;
        w.optLahetettyMyyntitilaus = &optLahetettyMyyntitilaus;
        w.optLahete = &optLahete;
        w.cmdKirjaaLahetetyksi = &cmdKirjaaLahetetyksi;
    }
    // Runs before the controls are destroyed, so the registration never outlives them. It clears
    // the registration whichever sales window holds it, so two of these forms should not overlap.
    ~frmTestiMyynti() override { Tilausikkunat::asetaMyyntitilaus(nullptr); }

    // The working rows bound as the stage start leaves them, and the window registered.
    void avaa() {
        // Ordering and invoicing addresses share one set of headings; the delivery address takes
        // the other.
        Tilausikkunat::alustaLohko(Tilausikkunat::gTilOs, Tilausikkunat::osoiteOtsikot(true), 2);
        Tilausikkunat::alustaLohko(Tilausikkunat::gLaskOs, Tilausikkunat::osoiteOtsikot(true), 2);
        Tilausikkunat::alustaLohko(Tilausikkunat::gToimOs, Tilausikkunat::osoiteOtsikot(false), 2);
        Tilausikkunat::alustaLohko(Tilausikkunat::gMySummat, Tilausikkunat::summaOtsikotMyTi(), 2);
        // The two numbers after this call repeat the block's size, 2 by 15, and have to change
        // along with it.
        Tilausikkunat::gMyOts1.uudelleen(2, 15);
        Tilausikkunat::MyOts1MC = 2;
        Tilausikkunat::MyOts1MR = 15;
        // The path has to be set before Refresh(), which opens the rows from the database and
        // table named by then.
        datTuoterivit.setDatabaseName(Globaalit::gTempKansio + "myrividb.tmp");
        Load();
        datTuoterivit.Refresh();
        Tilausikkunat::asetaMyyntitilaus(&w);
    }

    // One flag is enough, and it need not belong to the button clicked: optLahete clicked while
    // gAsetetaanTarjous is up is still logged with "+".
    static bool vahtiYlhaalla() {
        return Tilausikkunat::gAsetetaanTarjous || Tilausikkunat::gAsetetaanMyyntitilaus ||
               Tilausikkunat::gAsetetaanLahetetty || Tilausikkunat::gAsetetaanLahete;
    }

    forms::TextBox txtAsno{this, "txtAsno"};
    forms::TextBox txtToimAsno{this, "txtToimAsno"};
    forms::TextBox txtTilAsno{this, "txtTilAsno"};
    forms::TextBox txtAsiakkaanMuistio1{this, "txtAsiakkaanMuistio1"};
    forms::UnboundGrid grdTilOs{this, "grdTilOs"};
    forms::UnboundGrid grdLaskOs{this, "grdLaskOs"};
    forms::UnboundGrid grdToimOs{this, "grdToimOs"};
    forms::UnboundGrid grdMyOts1{this, "grdMyOts1"};
    forms::UnboundGrid grdSummat{this, "grdSummat"};
    forms::DataControl datTuoterivit{this, "datTuoterivit"};
    forms::TDBGrid grdTuoterivit{this, "grdTuoterivit"};
    // This data control and the next get no database or table here; they exist so that w has
    // controls to point to.
    forms::DataControl datLaskenta{this, "datLaskenta"};
    forms::DataControl datApuRivit{this, "datApuRivit"};
    forms::Panel3D pnlMaaraYht{this, "pnlMaaraYht"};
    forms::Panel3D pnlYhtMkYht{this, "pnlYhtMkYht"};
    forms::Panel3D pnlAleMkYht{this, "pnlAleMkYht"};
    forms::Panel3D pnlNtoMkYht{this, "pnlNtoMkYht"};
    forms::Panel3D pnlAlvMkYht{this, "pnlAlvMkYht"};
    forms::Panel3D pnlLoppusumma{this, "pnlLoppusumma"};
    forms::Panel3D pnlVaihe{this, "pnlVaihe"};
    forms::OptionButton optTarjous{this, "optTarjous"};
    forms::OptionButton optMyyntitilaus{this, "optMyyntitilaus"};
    forms::OptionButton optLahetettyMyyntitilaus{this, "optLahetettyMyyntitilaus"};
    forms::OptionButton optLahete{this, "optLahete"};
    forms::CommandButton cmdKirjaaLahetetyksi{this, "cmdKirjaaLahetetyksi"};
    // Registered by address, so it has to live as long as the registration does.
    Tilausikkunat::Myyntitilausikkuna w;
    // Option clicks with the guard state: "optTarjous+" was set by the program.
    QStringList klikit;
};

// The purchase side has its own blocks, row file and registration. Unlike the sales form, it keeps
// no log of option clicks.
class frmTestiOsto : public forms::Form {
  public:
    frmTestiOsto() : Form("frmOstotilaus") {
        datTuoterivit.setRecordSource("Ostotilausrivit");
        grdTuoterivit.setDataSource(&datTuoterivit);
        grdTavToim.setRowProvider(&Tilausikkunat::gTavToim);
        grdNouto.setRowProvider(&Tilausikkunat::gNouto);
        grdOsOts1.setRowProvider(&Tilausikkunat::gOsOts1);
        grdSummat.setRowProvider(&Tilausikkunat::gOsSummat);
        grdRahti.setRowProvider(&Tilausikkunat::gRahti);
        w.ikkuna = this;
        w.txtAsiakkaanMuistio1 = &txtAsiakkaanMuistio1;
        w.grdSummat = &grdSummat;
        w.grdTuoterivit = &grdTuoterivit;
        w.datTuoterivit = &datTuoterivit;
        w.datLaskenta = &datLaskenta;
        w.datApuRivit = &datApuRivit;
        w.pnlMaaraYht = &pnlMaaraYht;
        w.pnlYhtMkYht = &pnlYhtMkYht;
        w.pnlAleMkYht = &pnlAleMkYht;
        w.pnlNtoMkYht = &pnlNtoMkYht;
        w.pnlAlvMkYht = &pnlAlvMkYht;
        w.pnlLoppusumma = &pnlLoppusumma;
        w.pnlVaihe = &pnlVaihe;
        w.txtTavToimNo = &txtTavToimNo;
        w.txtNoutoNo = &txtNoutoNo;
        w.grdTavToim = &grdTavToim;
        w.grdNouto = &grdNouto;
        w.grdOsOts1 = &grdOsOts1;
        w.grdRahti = &grdRahti;
        w.txtValuuttakurssi = &txtValuuttakurssi;
        w.optOstoslista = &optOstoslista;
        w.optTarjouspyynto = &optTarjouspyynto;
        w.optOstotilaus = &optOstotilaus;
        w.optSaapunutOstotilaus = &optSaapunutOstotilaus;
        w.cmdKirjaaSaapuneeksi = &cmdKirjaaSaapuneeksi;
    }
    // Withdraws the purchase registration while the controls still exist; the sales registration
    // is left alone.
    ~frmTestiOsto() override { Tilausikkunat::asetaOstotilaus(nullptr); }

    // Needs osrividb.tmp, which luoTyorivit(true) creates; luoTyorivit(false) makes only the sales
    // file.
    void avaa() {
        Tilausikkunat::alustaLohko(Tilausikkunat::gTavToim, Tilausikkunat::osoiteOtsikot(true), 2);
        Tilausikkunat::alustaLohko(Tilausikkunat::gNouto, Tilausikkunat::osoiteOtsikot(false), 2);
        Tilausikkunat::alustaLohko(Tilausikkunat::gOsSummat, Tilausikkunat::summaOtsikotOsTi(), 2);
        // Set up with 4 where the other blocks get 2: the tests put the final total in gRahti(3,
        // 2), so the first index must reach 3.
        Tilausikkunat::alustaLohko(Tilausikkunat::gRahti, Tilausikkunat::rahtiOtsikot(), 4);
        // One less than on the sales side, 14 against 15, and again repeated in the two numbers
        // that follow.
        Tilausikkunat::gOsOts1.uudelleen(2, 14);
        Tilausikkunat::OsOts1MC = 2;
        Tilausikkunat::OsOts1MR = 14;
        datTuoterivit.setDatabaseName(Globaalit::gTempKansio + "osrividb.tmp");
        Load();
        datTuoterivit.Refresh();
        Tilausikkunat::asetaOstotilaus(&w);
    }

    forms::TextBox txtTavToimNo{this, "txtTavToimNo"};
    forms::TextBox txtNoutoNo{this, "txtNoutoNo"};
    forms::TextBox txtAsiakkaanMuistio1{this, "txtAsiakkaanMuistio1"};
    // Holds the rate as text with a decimal comma. With "0,5", a row of 800 for 10 units comes to
    // 40 each, and to 44 when the final total is 1100 against a rows total of 1000.
    forms::TextBox txtValuuttakurssi{this, "txtValuuttakurssi"};
    forms::UnboundGrid grdTavToim{this, "grdTavToim"};
    forms::UnboundGrid grdNouto{this, "grdNouto"};
    forms::UnboundGrid grdOsOts1{this, "grdOsOts1"};
    forms::UnboundGrid grdSummat{this, "grdSummat"};
    forms::UnboundGrid grdRahti{this, "grdRahti"};
    forms::DataControl datTuoterivit{this, "datTuoterivit"};
    forms::TDBGrid grdTuoterivit{this, "grdTuoterivit"};
    forms::DataControl datLaskenta{this, "datLaskenta"};
    forms::DataControl datApuRivit{this, "datApuRivit"};
    forms::Panel3D pnlMaaraYht{this, "pnlMaaraYht"};
    forms::Panel3D pnlYhtMkYht{this, "pnlYhtMkYht"};
    forms::Panel3D pnlAleMkYht{this, "pnlAleMkYht"};
    forms::Panel3D pnlNtoMkYht{this, "pnlNtoMkYht"};
    forms::Panel3D pnlAlvMkYht{this, "pnlAlvMkYht"};
    forms::Panel3D pnlLoppusumma{this, "pnlLoppusumma"};
    forms::Panel3D pnlVaihe{this, "pnlVaihe"};
    forms::OptionButton optOstoslista{this, "optOstoslista"};
    forms::OptionButton optTarjouspyynto{this, "optTarjouspyynto"};
    forms::OptionButton optOstotilaus{this, "optOstotilaus"};
    // Arrival postings depend on this option: with optOstotilaus chosen instead,
    // KeskihintaanLisaaUudetRivit leaves the stock of 10 as it is.
    forms::OptionButton optSaapunutOstotilaus{this, "optSaapunutOstotilaus"};
    forms::CommandButton cmdKirjaaSaapuneeksi{this, "cmdKirjaaSaapuneeksi"};
    Tilausikkunat::Ostotilausikkuna w;
};
