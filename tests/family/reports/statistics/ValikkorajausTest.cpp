// The statistics and ledger menus of both order windows limited by role.
#include "family/reports/statistics/Valikkorajaus.h"

#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

using ValikkorajausTest = tilausikkunatesti::Yritys;
using Aloitus::Rooli;

TEST_F(ValikkorajausTest, BothOrderWindowsByRole) {
    const struct {
        Rooli rooli;
        bool nakyy; // the statistics and quick-register menus stay
    } tapaukset[] = {
        {Rooli::Paakayttaja, true},
        {Rooli::Katsoja, true},
        {Rooli::Myyja, false},
        {Rooli::Varastotyontekija, false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(int(t.rooli));
        Aloitus::asetaRooli(t.rooli);
        for (bool myynnissa : {true, false}) {
            // A seller's password opens the sales stage only.
            if (!myynnissa && t.rooli == Rooli::Myyja) continue;
            forms::Form& w = myynnissa ? static_cast<forms::Form&>(myynti()) : osto();
            // The window as a sibling program shows it: every one of these menus visible.
            auto& tilasto = *static_cast<forms::Menu*>(w.findControl("mnuTilasto"));
            auto& pika = *static_cast<forms::Menu*>(w.findControl("mnuTyovaihePikakortisto"));
            auto& myyntiTilasto = *static_cast<forms::Menu*>(w.findControl("mnuTilastoMyynti"));
            for (forms::Menu* m : {&tilasto, &pika, &myyntiTilasto})
                m->setVisible(true);
            Aloitus::PaaseekoTilastoihinJaReskontraan(w);
            EXPECT_EQ(tilasto.Visible(), t.nakyy);
            EXPECT_EQ(pika.Visible(), t.nakyy);
            EXPECT_TRUE(myyntiTilasto.Visible()); // an item that only begins with the name
            w.Unload();
        }
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(ValikkorajausTest, NothingIsEverShown) {
    Aloitus::asetaRooli(Rooli::Paakayttaja);
    frmMyyntitilaus& w = myynti();
    w.mnuTilasto.setVisible(false);
    Aloitus::PaaseekoTilastoihinJaReskontraan(w);
    EXPECT_FALSE(w.mnuTilasto.Visible());
    Aloitus::asetaRooli(Rooli::Myyja);
    Aloitus::PaaseekoTilastoihinJaReskontraan(w);
    EXPECT_FALSE(w.mnuTilasto.Visible());
    EXPECT_FALSE(w.mnuTyovaihePikakortisto.Visible());
}

} // namespace
