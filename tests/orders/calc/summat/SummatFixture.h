// The order arithmetic tests' company (see YritysFixture.h) with its database and default
// basic settings, the working row tables of both sides in the temporary folder, and
// stand-in order windows that fill the order-window interface.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/forms/UnboundGrid.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "shell/KoAstuote.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

#include <memory>

namespace summattesti {

using testsupport::Raportti;

// The controls both stand-in windows carry.
class Testi_ikkuna : public forms::Form {
  public:
    // The Form base is complete before the members below are built, so each control can be handed
    // this window as its owner while the window itself is still under construction.
    explicit Testi_ikkuna(const QString& nimi) : forms::Form(nimi) {}
    forms::DataControl datTuoterivit{this, "datTuoterivit"};
    forms::DataControl datApuRivit{this, "datApuRivit"};
    forms::DataControl datLaskenta{this, "datLaskenta"};
    forms::Panel3D pnlMaaraYht{this, "pnlMaaraYht"};
    forms::Panel3D pnlYhtMkYht{this, "pnlYhtMkYht"};
    forms::Panel3D pnlAleMkYht{this, "pnlAleMkYht"};
    forms::Panel3D pnlNtoMkYht{this, "pnlNtoMkYht"};
    forms::Panel3D pnlAlvMkYht{this, "pnlAlvMkYht"};
    forms::Panel3D pnlLoppusumma{this, "pnlLoppusumma"};
    forms::UnboundGrid grdSummat{this, "grdSummat"};
    forms::TDBGrid grdTuoterivit{this, "grdTuoterivit"};
    forms::TextBox txtAsiakkaanMuistio1{this, "txtAsiakkaanMuistio1"};

    // Hands out the addresses of the window's own members, so w may be used only while this window
    // lives. It covers the fields common to both sides; the derived constructors add their own
    // after calling it.
    void tayta(Tilausikkunat::Tilausikkuna& w) {
        w.ikkuna = this;
        w.datTuoterivit = &datTuoterivit;
        w.datApuRivit = &datApuRivit;
        w.datLaskenta = &datLaskenta;
        w.pnlMaaraYht = &pnlMaaraYht;
        w.pnlYhtMkYht = &pnlYhtMkYht;
        w.pnlAleMkYht = &pnlAleMkYht;
        w.pnlNtoMkYht = &pnlNtoMkYht;
        w.pnlAlvMkYht = &pnlAlvMkYht;
        w.pnlLoppusumma = &pnlLoppusumma;
        w.grdSummat = &grdSummat;
        w.grdTuoterivit = &grdTuoterivit;
        w.txtAsiakkaanMuistio1 = &txtAsiakkaanMuistio1;
    }
};

// Stands in for the sales order window: it enters itself in the interface when built and takes
// itself out when destroyed, so the routines under test find it for as long as it lives.
class TestiMyyntiikkuna : public Testi_ikkuna {
  public:
    // The body runs once the members are built, liitos included although it is declared last, so
    // the stored addresses are those of finished controls. The hand-over to Tilausikkunat comes
    // after the last field is set, so the interface is not seen half filled.
    TestiMyyntiikkuna() : Testi_ikkuna(QStringLiteral("frmTestiMyynti")) {
        tayta(liitos);
        liitos.txtAsno = &txtAsno;
        liitos.grdMyOts1 = &grdMyOts1;
        liitos.pnlMyytavissa = &pnlMyytavissa;
        liitos.pnlLoppuuKesken = &pnlLoppuuKesken;
        Tilausikkunat::asetaMyyntitilaus(&liitos);
    }
    // A destructor body runs before the members are destroyed, so the global pointer is cleared
    // while liitos and the controls it points to still exist.
    ~TestiMyyntiikkuna() override { Tilausikkunat::asetaMyyntitilaus(nullptr); }
    forms::TextBox txtAsno{this, "txtAsno"};
    forms::UnboundGrid grdMyOts1{this, "grdMyOts1"};
    forms::Panel3D pnlMyytavissa{this, "pnlMyytavissa"};
    forms::Panel3D pnlLoppuuKesken{this, "pnlLoppuuKesken"};
    Tilausikkunat::Myyntitilausikkuna liitos;
};

// The purchase counterpart with the same life cycle. It brings the exchange rate box and the
// freight grid, which the sales side lacks, and has no customer number box.
class TestiOstoikkuna : public Testi_ikkuna {
  public:
    TestiOstoikkuna() : Testi_ikkuna(QStringLiteral("frmTestiOsto")) {
        tayta(liitos);
        liitos.txtValuuttakurssi = &txtValuuttakurssi;
        liitos.grdRahti = &grdRahti;
        liitos.grdOsOts1 = &grdOsOts1;
        Tilausikkunat::asetaOstotilaus(&liitos);
    }
    ~TestiOstoikkuna() override { Tilausikkunat::asetaOstotilaus(nullptr); }
    forms::TextBox txtValuuttakurssi{this, "txtValuuttakurssi"};
    forms::UnboundGrid grdRahti{this, "grdRahti"};
    forms::UnboundGrid grdOsOts1{this, "grdOsOts1"};
    Tilausikkunat::Ostotilausikkuna liitos;
};

class SummatTest : public testsupport::YritysTesti {
  protected:
    // Gives each test the same start: the sales stage, default settings, a row table for either
    // side and fresh totals blocks. Purchase tests change the stage through ostoikkuna().
    void SetUp() override {
        YritysTesti::SetUp();
        Globaalit::gTyovaihe = "my";
        luoYritystietokanta();
        LsPerustiedot::LuoOletusPerustiedot();
        luoTyotaulu(Globaalit::gTempKansio + "myrividb.tmp", "Myyntitilausrivit");
        luoTyotaulu(Globaalit::gTempKansio + "osrividb.tmp", "Ostotilausrivit");
        // Column 0 holds the titles and column 1 the values. The cost block gRahti has four
        // columns: title, percent, amount in the currency and amount in euros.
        Tilausikkunat::alustaLohko(gMySummat, Tilausikkunat::summaOtsikotMyTi(), 2);
        Tilausikkunat::alustaLohko(gOsSummat, Tilausikkunat::summaOtsikotOsTi(), 2);
        Tilausikkunat::alustaLohko(gRahti, Tilausikkunat::rahtiOtsikot(), 4);
        gMyOts1.uudelleen(2, 15);
        gOsOts1.uudelleen(2, 14);
        // Done last, so that a report made during the set-up is not counted by tests that expect
        // an empty list or a single report.
        reports.clear();
    }

    // The windows go first, as their destructors still write to Tilausikkunat. Resetting an empty
    // pointer does nothing, so a test that made one window or none ends the same way.
    void TearDown() override {
        osto.reset();
        myynti.reset();
        // The windows the routines loaded (register windows, main window, the drive dialog
        // behind the worker folder) go before the application does.
        YritysTesti::TearDown();
    }

    // The sales (purchase) stand-in window, its row grid bound to the working table.
    TestiMyyntiikkuna& myyntiikkuna() {
        // The fixture owns the window, so the returned reference stays good until TearDown.
        myynti = std::make_unique<TestiMyyntiikkuna>();
        myynti->Load();
        sido(*myynti, "myrividb.tmp", "Myyntitilausrivit");
        return *myynti;
    }
    TestiOstoikkuna& ostoikkuna() {
        // SetUp leaves the stage at "my", so it is switched before the purchase window is built
        // and loaded.
        Globaalit::gTyovaihe = "os";
        osto = std::make_unique<TestiOstoikkuna>();
        osto->Load();
        sido(*osto, "osrividb.tmp", "Ostotilausrivit");
        return *osto;
    }

    // Adds a working row with the given values by column name and leaves it current.
    static void lisaaRivi(forms::DataControl& data, const QVector<QPair<QString, QVariant>>& arvot) {
        // In DAO the record that was current before AddNew is current again after Update, so the
        // closing MoveLast is what makes the new row the current one. Columns not named in arvot
        // are not written here.
        forms::DataRecordset rs = data.Recordset();
        rs.AddNew();
        for (const auto& [kentta, arvo] : arvot)
            rs[kentta] = arvo;
        rs.Update();
        rs.MoveLast();
    }

    // Writes a settings file of the company folder (CR LF lines).
    void kirjoita(const QString& nimi, const QStringList& rivit) { rt::writeLines(company + nimi, rivit); }
    // Replaces a basic setting of perus.oma.
    void perustieto(const QString& avain, const QString& arvo) {
        EuroBasYht2::se_IniKirjoita(company + "perus.oma", {}, avain, arvo);
    }

    // Both are empty until a test asks for a window; a test that asks for neither runs with none
    // registered.
    std::unique_ptr<TestiMyyntiikkuna> myynti;
    std::unique_ptr<TestiOstoikkuna> osto;

  private:
    // The file and table must be one of the pairs made in SetUp. Both names are set before Refresh
    // opens the rows by them, and the grid is tied to the control after that.
    static void sido(Testi_ikkuna& w, const char* tiedosto, const char* taulu) {
        w.datTuoterivit.setDatabaseName(Globaalit::gTempKansio + tiedosto);
        w.datTuoterivit.setRecordSource(taulu);
        w.datTuoterivit.Refresh();
        w.grdTuoterivit.setDataSource(&w.datTuoterivit);
    }
};

} // namespace summattesti
