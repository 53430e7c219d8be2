// The order windows' Määritä menu opens the print settings once printing is installed.
#include "orders/windows/TilausikkunaYhteiset.h"
#include "printing/Tulostus.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/frmTulostin.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

// Shares the company fixture of the order windows. Both tests depend on the global print-settings
// hook: filled by Tulostus::asenna in the first, left empty in the second.
class Tulostusvalikot : public tilausikkunatesti::Yritys {
  protected:
    // The hook is global and outlives the fixture, so it is emptied here; otherwise the test that
    // expects greyed items could inherit an installed one.
    void TearDown() override {
        Tilausikkunayhteiset::tulostusasetukset() = {};
        Yritys::TearDown();
    }

    // Picks the three items of a window and checks each opens its dialog.
    template <class W> void valikotAvaavat(W& ikkuna) {
        for (forms::Menu* m : {&ikkuna.mnuFontit, &ikkuna.mnuLogo, &ikkuna.mnuVasenMarginaali})
            EXPECT_TRUE(m->Enabled()) << m->Name().toStdString();
        // The flags prove that the handlers ran, since a menu item that opened nothing would never
        // reach the code inside them.
        bool fontit = false, logot = false;
        h->onModal<frmFontit>([&](frmFontit& f) {
            fontit = true;
            h->click(f.cmdPeruuta);
        });
        h->pick(ikkuna.mnuFontit);
        h->onModal<frmLogo>([&](frmLogo& f) {
            logot = true;
            h->click(f.cmdPeruuta);
        });
        h->pick(ikkuna.mnuLogo);
        // The answer must be queued before the pick that asks for it. It is typed with a decimal
        // comma and read back as 1.5.
        h->expectInputBox("vasen marginaali", "1,5");
        h->pick(ikkuna.mnuVasenMarginaali);
        EXPECT_TRUE(fontit);
        EXPECT_TRUE(logot);
        EXPECT_EQ(LsTulosta::VasenMarginaali(), 1.5);
    }
};

TEST_F(Tulostusvalikot, SalesAndPurchaseMenusOpenFontsLogosAndMargin) {
    Tulostus::asenna();
    valikotAvaavat(myynti());
    forms::resetAll();
    valikotAvaavat(osto());
}

TEST_F(Tulostusvalikot, WithoutPrintingTheItemsStayGreyed) {
    frmMyyntitilaus& w = myynti();
    for (forms::Menu* m : {&w.mnuFontit, &w.mnuLogo, &w.mnuVasenMarginaali})
        EXPECT_FALSE(m->Enabled()) << m->Name().toStdString();
}

} // namespace
