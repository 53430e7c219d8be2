// Margin calculations by product and by seller, over the shared invoice fixture.
#include "family/reports/statistics/Tilastot.h"
#include "foundation/Pyoristys.h"
#include "output/RsPaperille.h"
#include "platform/runtime/Conversions.h"
#include "output/frmRuudulle.h"
#include "tests/family/reports/statistics/TilastoFixture.h"

using namespace tilastotesti;

namespace {

class Katelaskelmat : public TilastoTest {};

QList<QStringList> jarjestetty(QList<QStringList> rivit) {
    std::sort(rivit.begin(), rivit.end());
    return rivit;
}

TEST_F(Katelaskelmat, ByProductOnTheScreenCountsGrossCostsAndKeepsItsTablesForTheWindow) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) { h->click(w.optRuudulle); });
    h->expectMsgBox("Joitakin ostohintoja ei ole määritelty", forms::vbYes);
    Tilasto::KatelaskelmaTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    ASSERT_NE(forms::loadedInstance<frmRuudulle>(), nullptr);
    // Koodi, Ryhmä, Nimike, Ostohinta, alv %, m kpl, veroton yht, katePerKpl, kate yht, kate%
    const QList<QStringList> odotettu = {
        {"-", "-", "-", "0", "-", "1", "4", "4", "4", "100"},            // rows without a product number
        {"A1", "10A", "Kynä", "8", "25", "8", "110", "5,75", "46", "41,8"}, // 10 with 25 % VAT costs 8
        {"B2", "10b", "Vihko", "100", "24", "1", "90", "-10", "-10", "-11,1"}, // 124 with 24 % costs 100
        {"C3", "20", "Kansio", "0", "24", "1", "8", "8", "8", "100"},    // no purchase price: cost 0
        {"D4", "-", "-", "0", "-", "2", "40", "20", "40", "100"},        // no card: listed all the same
    };
    EXPECT_EQ(jarjestetty(tulos("zzTilasto2")), odotettu);
    EXPECT_EQ(Tilasto::fe_Keskikate("zzTilasto2", "veroton yht", "kate yht"), "Keskikate: 34,92 %");

    // The next run closes the window before it rebuilds the tables; No to the question ends
    // it without output.
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) { h->click(w.optRuudulle); });
    h->expectMsgBox("Joitakin ostohintoja ei ole määritelty", forms::vbNo);
    Tilasto::KatelaskelmaTuotteittain();
    EXPECT_EQ(forms::loadedInstance<frmRuudulle>(), nullptr);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Katelaskelmat, ByProductWithNetPricesAGroupPatternAndAnEmptyPeriod) {
    // Net pricing through the settings window.
    h->onModal<frmHinnoittelutapa>([this](frmHinnoittelutapa& w) {
        h->click(w.optNetto);
        h->click(w.cmdOK);
    });
    forms::instance<frmHinnoittelutapa>().Show(forms::vbModal);
    EXPECT_FALSE(Tilasto::fe_OstohinnatBrutto());

    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optTuoteryhma);
        h->type(w.txtTuoteryhma, "10*");
        h->click(w.optRuudulle);
    });
    Tilasto::KatelaskelmaTuotteittain();
    const QList<QStringList> odotettu = {
        {"A1", "10A", "Kynä", "10", "25", "8", "110", "3,75", "30", "27,3"},
        {"B2", "10b", "Vihko", "124", "24", "1", "90", "-34", "-34", "-37,8"},
    };
    EXPECT_EQ(jarjestetty(tulos("zzTilasto2")), odotettu);

    // A first day after the last selects nothing: "Ei tulostettavaa." and no output.
    kysy("31.1.2024", "1.1.2024", [this](frmTilastokysely& w) { h->click(w.optKirjoittimelle); });
    h->expectMsgBox("Ei tulostettavaa.");
    Tilasto::KatelaskelmaTuotteittain();
    EXPECT_EQ(int(laser->jobs().size()), 0);
}

TEST_F(Katelaskelmat, CancelInTheQuestionWindowChangesNothing) {
    h->onModal<frmTilastokysely>([this](frmTilastokysely& w) { h->click(w.cmdPeruuta); });
    Tilasto::KatelaskelmaTuotteittain();
    EXPECT_FALSE(Tilasto::tilastokanta().hasTable("zzTilasto"));
    EXPECT_EQ(viestit(), QStringList());
}

TEST_F(Katelaskelmat, ByProductOnPaperPrintsTheAverageMarginUnderTheSums) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) {
        h->click(w.optTuoteryhma);
        h->type(w.txtTuoteryhma, "10A");
        h->click(w.optKirjoittimelle);
    });
    Tilasto::KatelaskelmaTuotteittain();
    ASSERT_TRUE(reports.isEmpty());
    ASSERT_EQ(int(laser->jobs().size()), 1);
    EXPECT_NE(etsi("Katelaskelma tuotteittain"), nullptr);
    EXPECT_NE(etsi("Jakso: 1.1.2024 - 31.1.2024"), nullptr);
    EXPECT_NE(etsi("Tuoteryhmä: 10A"), nullptr);
    const print::Item* keskikate = etsi("Keskikate: 41,82 %");
    ASSERT_NE(keskikate, nullptr);
    const print::Item* summa = viimeinen("46,00");
    ASSERT_NE(summa, nullptr);
    EXPECT_GT(keskikate->at.y(), summa->at.y());
    // The scratch tables are gone after a printed run.
    EXPECT_FALSE(Tilasto::tilastokanta().hasTable("zzTilasto2"));
}

TEST_F(Katelaskelmat, BySellerScalesEveryRowToItsInvoiceTotal) {
    kysy("1.1.2024", "31.1.2024", [this](frmTilastokysely& w) { h->click(w.optRuudulle); });
    Tilasto::KatelaskelmaMyyjittain();
    ASSERT_TRUE(reports.isEmpty());
    // Myyjä, Verollinen myynti, Veroton myynti, Kate, Kate%
    const QList<QStringList> odotettu = {
        {"-", "12,5", "10", "2", "20"},       // an invoice without a seller makes a line of its own
        {"Liisa", "25", "20", "4", "20"},
        // Matti in three spellings: L1 as stored, L2 scaled by 0.9 (its D4 row has no card, so
        // it counts unscaled and adds no margin), the credit L4.
        {"matti", "251,6", "202", "22", "10,89"},
        // The zero final total: gross and net 0, margin minus the cost; no card, no margin.
        {"O'Brien", "5", "4", "0", "0"},
    };
    QList<QStringList> rivit = tulos("zzKateMyyjittain");
    QList<QStringList> odotetut = odotettu;
    for (QList<QStringList>* l : {&rivit, &odotetut})
        for (QStringList& r : *l) r[0] = r[0].toLower(); // a group shows one of its spellings
    EXPECT_EQ(jarjestetty(rivit), jarjestetty(odotetut));
}

// The rounding of SQL money figures (a half towards plus infinity) against the rounding
// in code (a half away from zero).
TEST_F(Katelaskelmat, SqlRoundingAndCodeRoundingDifferOnNegativeHalves) {
    struct Tapaus {
        double x;
        double sql;
        double koodi;
    };
    const Tapaus tapaukset[] = {{0.125, 0.13, 0.13}, {-0.125, -0.12, -0.13}, {0.375, 0.38, 0.38},
                                {-0.375, -0.37, -0.38}, {-1.234, -1.23, -1.23}, {2.5, 2.5, 2.5}};
    db::Database& k = Tilasto::tilastokanta();
    for (const Tapaus& t : tapaukset) {
        db::Recordset r = k.OpenRecordset(QStringLiteral("SELECT Int(%1*100+0.5)/100 AS x").arg(t.x, 0, 'g', 17),
                                          db::dbOpenSnapshot);
        EXPECT_DOUBLE_EQ(r.Fields(0).asDouble(), t.sql) << t.x;
        EXPECT_DOUBLE_EQ(Syotto::KaksDes(t.x), t.koodi) << t.x;
    }
}

} // namespace
