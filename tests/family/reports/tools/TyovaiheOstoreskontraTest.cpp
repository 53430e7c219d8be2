// The purchase ledger's stages: the purchase-invoice stage and the seller register.
#include "family/reports/tools/TyovaiheOstoreskontra.h"
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "platform/runtime/TextFile.h"
#include "registers/KoGlobaalit.h"
#include "registers/frmRivitila.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "tests/support/YritysFixture.h"

namespace {

// Starts the purchase ledger's two stages, the invoice stage and the seller register, on a company
// folder written by the test, and checks the globals and windows they leave behind. A stage sets
// its code in gTyovaihe and opens its window together with the main window, whose caption takes
// the company name from perus.oma.
class TyovaiheOstoreskontraTest : public testsupport::YritysTesti {
  protected:
    // The forms go before the shared recordset that the register view uses; the recordset and the
    // starters are global and would otherwise last into the next test.
    void TearDown() override {
        forms::resetAll();
        KoGlobaalit::gKortistoRs = db::Recordset();
        Tyovaihe::kaynnistimet() = {};
        YritysTesti::TearDown();
    }
};

TEST_F(TyovaiheOstoreskontraTest, TheInvoiceStageTakesItsCurrencyAndCaption) {
    // The key is written in mixed case and asked for in capitals, and the spaces around EURO must
    // not come along.
    rt::writeLines(company + "perus.oma", {"NIMI = Testi Oy", "lstRahayksikko =   EURO  "});
    EXPECT_EQ(Aloitus::gPT("LSTRAHAYKSIKKO"), "EURO");
    Tyovaihe::asennaOstoreskontra();
    ASSERT_TRUE(Tyovaihe::onkoKaynnistin("ol"));
    // Goes through the installed starter; the second half calls the stage's routine directly.
    Tyovaihe::kaynnistimet().ostolaskutila();
    EXPECT_EQ(Globaalit::gTyovaihe, "ol");
    EXPECT_EQ(Globaalit::gRahayksikko, "EURO");
    frmMDI* mdi = forms::loadedInstance<frmMDI>();
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(mdi->Visible());
    EXPECT_EQ(mdi->Caption(), "KORVIO OSTORESKONTRA - Testi Oy");
    frmOstolaskut* laskut = forms::loadedInstance<frmOstolaskut>();
    ASSERT_NE(laskut, nullptr);
    EXPECT_TRUE(laskut->Visible());
    EXPECT_TRUE(laskut->MDIChild());

    // Without the line in perus.oma the currency word is empty.
    forms::resetAll();
    rt::writeLines(company + "perus.oma", {"NIMI = Testi Oy"});
    Tyovaihe::KaynnistaOstolaskutila();
    // The global still held "EURO" from the first start, so the empty text shows that the stage
    // overwrites it.
    EXPECT_EQ(Globaalit::gRahayksikko, "");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(TyovaiheOstoreskontraTest, TheSellerRegisterOpensOnTheLedgersOwnFile) {
    const QString myyjat = company + "myyja.kvm";
    KoAstuote::LuoUusiTietokanta(myyjat);
    // The third argument sends the row to the seller file instead of the company database.
    lisaa("Myyjät", {{"Numero", "1001"}, {"Nimi", "Alfa Oy"}}, myyjat);
    Tyovaihe::KaynnistaMyyjakortisto(myyjat, false);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(Globaalit::gTyovaihe, "mk");
    EXPECT_EQ(KoGlobaalit::gdbKortisto, myyjat);
    EXPECT_EQ(KoGlobaalit::gKortistoTaulu, "Myyjät");
    frmMDI& mdi = forms::instance<frmMDI>();
    EXPECT_FALSE(mdi.pnlJatka.Visible());
    EXPECT_EQ(mdi.WindowState(), forms::vbMaximized);
    EXPECT_EQ(mdi.Caption(), "KORVIO OSTORESKONTRA - Testi Oy");
    // The register is open in its row view.
    frmRivitila* rivit = forms::loadedInstance<frmRivitila>();
    ASSERT_NE(rivit, nullptr);
    EXPECT_EQ(rivit->datKortisto.Recordset().RecordCount(), 1);
    // The shared recordset must stand on the register's one record, the seller added above.
    EXPECT_EQ(KoGlobaalit::gKortistoRs["Nimi"].text(), "Alfa Oy");
}

} // namespace
