// Totals of the open order: the discount by percent or amount, the final-sum rounding rule,
// the sum panels and totals block of the windows, and the purchase costs.
#include "orders/calc/SyottoSummat.h"

#include "shell/Kaynnistys.h"
#include "tests/orders/calc/summat/SummatFixture.h"

using namespace summattesti;

namespace {

// Checks the arithmetic alone, without a window or database. The order of the steps matters: the
// discount is taken from the sum first, and the final-sum rule then rounds the discounted amount.
TEST(Loppusummat, AlennusJaPyoristysTaulukko) {
    struct Tapaus {
        const char* nimi;
        double summa;
        bool prosentein;
        double prosentti;
        double alennus;
        const char* saanto;
        // The expected values stand in the order sum, percent, discount, discounted sum, rounding
        // difference and final sum.
        Syotto::Loppusummat odotus;
    };
    // In the first case 10 % of 123.45 is 12.345, which rounds to 12.35 and leaves 111.10. With an
    // amount the percent is derived, 10 / 300 giving 3.33..., and a zero sum gives percent 0
    // instead of a division by zero. Under the rule "5", 100.03 goes to the nearest five cents,
    // 100.05, with a difference of 0.02; -45 is already a multiple of five cents and stays.
    const Tapaus tapaukset[] = {
        {"percent rounded half away from zero",
         123.45,
         true,
         10,
         0,
         "e",
         {123.45, 10, 12.35, 111.10, 0, 111.10}},
        {"amount gives an unrounded percent", 300, false, 0, 10, "e", {300, 10.0 / 3, 10, 290, 0, 290}},
        {"amount on a zero sum: percent 0", 0, false, 0, 10, "e", {0, 0, 10, -10, 0, -10}},
        {"five cents up", 100.03, true, 0, 0, "5", {100.03, 0, 0, 100.03, 0.02, 100.05}},
        {"five cents down", 100.02, true, 0, 0, "5", {100.02, 0, 0, 100.02, -0.02, 100}},
        {"ten cents for any other rule", 100.05, true, 0, 0, "10", {100.05, 0, 0, 100.05, 0.05, 100.1}},
        {"an empty rule rounds to ten cents too", 100.04, true, 0, 0, "", {100.04, 0, 0, 100.04, -0.04, 100}},
        {"rule beginning with e: no rounding", 99.99, true, 0, 0, "euro", {99.99, 0, 0, 99.99, 0, 99.99}},
        {"negative sum, percent", -50, true, 10, 0, "5", {-50, 10, -5, -45, 0, -45}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const Syotto::Loppusummat l =
            Syotto::laskeLoppusummat(t.summa, t.prosentein, t.prosentti, t.alennus, t.saanto);
        // EXPECT_DOUBLE_EQ allows a difference of just a few units in the last place, so a
        // discount left at 12.345 would fail against 12.35.
        EXPECT_DOUBLE_EQ(l.summa, t.odotus.summa);
        EXPECT_DOUBLE_EQ(l.prosentti, t.odotus.prosentti);
        EXPECT_DOUBLE_EQ(l.alennus, t.odotus.alennus);
        EXPECT_DOUBLE_EQ(l.alennettu, t.odotus.alennettu);
        EXPECT_DOUBLE_EQ(l.pyoristys, t.odotus.pyoristys);
        EXPECT_DOUBLE_EQ(l.loppusumma, t.odotus.loppusumma);
    }
}

class IkkunanSummat : public SummatTest {};

// An order without rows is no error: zeros are written, each in its own format. The quantity has
// no decimals, the percent has one and the money amounts have two.
TEST_F(IkkunanSummat, TyhjatRivitAntavatNollat) {
    TestiMyyntiikkuna& w = myyntiikkuna();
    Syotto::LaskeSummat();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(w.pnlMaaraYht.Caption(), "0");
    for (forms::Panel3D* p :
         {&w.pnlYhtMkYht, &w.pnlAleMkYht, &w.pnlNtoMkYht, &w.pnlAlvMkYht, &w.pnlLoppusumma})
        EXPECT_EQ(p->Caption(), "0,00") << p->Name().toStdString();
    // Column 1 of the block holds, from row 0 to 5, the row total, discount percent, discount
    // amount, discounted sum, rounding and final sum; column 0 holds the titles.
    EXPECT_EQ(gMySummat(1, 1).toString(), "0,0");
    EXPECT_EQ(gMySummat(5, 1).toString(), "0,00");
    EXPECT_EQ(gMySummat(0, 0).toString(), "Tuoterivit yht");
}

// The discount stays as it was given, at full precision: an amount stays that amount
// through every recalculation (the percent follows it), a percent stays that percent (the
// amount follows it); the one-decimal percent shown is never read back.
TEST_F(IkkunanSummat, AlennusPysyyAnnetunlaisenaLaskennastaToiseen) {
    TestiMyyntiikkuna& w = myyntiikkuna();
    lisaaRivi(
        w.datTuoterivit,
        {{"Määrä", 3.0}, {"yhteensä e", 300.0}, {"netto e", 300.0}, {"alv e", 0.0}, {"brutto e", 300.0}});
    // The first run totals the row, so that the discount typed next has a sum of 300,00 to act on.
    Syotto::LaskeSummat();
    gMySummat(2, 1) = "10,00";
    // The argument false says that the amount was typed and the percent follows from it: 10 / 300
    // is 3,33... %, shown as 3,3.
    Syotto::LaskeLoppusummat(false);
    EXPECT_EQ(gMySummat(1, 1).toString(), "3,3");
    EXPECT_EQ(gMySummat(2, 1).toString(), "10,00");
    EXPECT_EQ(gMySummat(5, 1).toString(), "290,00");
    // The full percent is kept in gAlennusPros. Working back from the 3,3 on show would turn the
    // discount into 9,90.
    EXPECT_NEAR(gAlennusPros, 10.0 / 3, 1e-12);
    struct Tapaus {
        double rivi; // gross of a row added before the run
        const char *prosentti, *alennus, *loppusumma;
    } const summana[] = {{0, "3,3", "10,00", "290,00"}, {100, "2,5", "10,00", "390,00"}};
    // The first run changes no rows and must give the same figures again. The second adds 100, so
    // the sum is 400, the amount stays 10,00, the percent falls to 2,5 and the final sum is
    // 390,00.
    for (const Tapaus& t : summana) {
        SCOPED_TRACE(t.rivi);
        if (t.rivi != 0) lisaaRivi(w.datTuoterivit, {{"Määrä", 1.0}, {"brutto e", t.rivi}});
        Syotto::LaskeSummat();
        EXPECT_EQ(gMySummat(1, 1).toString(), t.prosentti);
        EXPECT_EQ(gMySummat(2, 1).toString(), t.alennus);
        EXPECT_EQ(gMySummat(5, 1).toString(), t.loppusumma);
    }
    // A percent given with more decimals than shown is kept as given.
    gMySummat(1, 1) = "2,54";
    // The argument true says that the percent was typed: 2,54 % of 400,00 is 10,16, whereas the
    // 2,5 on show would give 10,00.
    Syotto::LaskeLoppusummat(true);
    EXPECT_EQ(gMySummat(1, 1).toString(), "2,5");
    EXPECT_EQ(gMySummat(2, 1).toString(), "10,16");
    lisaaRivi(w.datTuoterivit, {{"Määrä", 1.0}, {"brutto e", 100.0}});
    Syotto::LaskeSummat();
    EXPECT_EQ(gMySummat(2, 1).toString(), "12,70"); // 2,54 % of 500,00
    EXPECT_DOUBLE_EQ(gAlennusPros, 2.54);
}

// The rows add up to 60 + 40.03 = 100.03, which the rule "5" raises to 100.05. The panel
// pnlLoppusumma shows the sum before rounding, while row 5 of the block shows it after.
TEST_F(IkkunanSummat, PenninpyoristysPerustiedoista) {
    perustieto("PENNINPYÖRISTYS", "5");
    TestiMyyntiikkuna& w = myyntiikkuna();
    lisaaRivi(w.datTuoterivit, {{"Määrä", 1.0}, {"brutto e", 60.0}});
    lisaaRivi(w.datTuoterivit, {{"Määrä", 1.0}, {"brutto e", 40.03}});
    Syotto::LaskeSummat();
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "100,03");
    EXPECT_EQ(gMySummat(3, 1).toString(), "100,03");
    EXPECT_EQ(gMySummat(4, 1).toString(), "0,02");
    EXPECT_EQ(gMySummat(5, 1).toString(), "100,05");
}

TEST_F(IkkunanSummat, EraajoSummaaRivitKayden) {
    TestiMyyntiikkuna& w = myyntiikkuna();
    lisaaRivi(w.datTuoterivit, {{"Määrä", 2.0}, {"brutto e", 12.5}});
    lisaaRivi(w.datTuoterivit, {{"Määrä", 1.5}, {"brutto e", 7.5}});
    // The flag is global, so it is set for this one call and put back before the checks; left on,
    // it would also steer the tests that run later in the same process.
    Aloitus::gSilmukassa = true;
    Syotto::LaskeSummat();
    Aloitus::gSilmukassa = false;
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(w.pnlMaaraYht.Caption(), "3,5");
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "20,00");
    // In a batch run the rows are walked on the control's own recordset, which is therefore left
    // past its last row.
    EXPECT_TRUE(w.datTuoterivit.Recordset().Eof());
}

TEST_F(IkkunanSummat, IlmanIkkunaaRaportoidaan) {
    Syotto::LaskeSummat();
    // An ASSERT, because reading reports[0] from an empty list would be out of range.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5015);
    EXPECT_EQ(reports[0].rutiini, "LaskeSummat");
}

// A row's own costs follow its gross amount by their percentages, in the currency and in
// euros alike; an amount typed without a percent stays.
TEST_F(IkkunanSummat, OstonKulutJaettuna) {
    TestiOstoikkuna& w = ostoikkuna();
    // Freight has both a percent and an amount: 5 % of 100 gives 5, which replaces the typed 4.
    // Duty becomes 2.5, and the other costs, having no percent, keep 1.25. The row total is 100 +
    // 5 + 2.5 + 1.25 = 108.75.
    lisaaRivi(w.datTuoterivit, {{"Määrä", 1.0},
                                {"brutto valuutassa", 100.0},
                                {"RahtiPros", 5.0},
                                {"RahtiVal", 4.0},
                                {"TulliPros", 2.5},
                                {"MuutKulutVal", 1.25}});
    lisaaRivi(w.datTuoterivit, {{"Määrä", 2.0}, {"brutto valuutassa", 50.0}});
    // The percentages for the whole order are typed as text with a decimal comma and apply to the
    // gross sum of 150: 15,00, 3,75 and 1,50, which with the gross make 170,25.
    gRahti(0, 1) = "10";
    gRahti(1, 1) = "2,5";
    gRahti(2, 1) = "1";
    struct Tapaus {
        const char* kurssi;
        QStringList valuutassa; // column 2 of rows 0..3
        QStringList euroissa;   // column 3 of rows 0..3
        double rahtiEur, tulliEur, yhteensaVal, yhteensaEur;
    };
    // At the rate 0,5 the total 170,25 becomes 85,125 and is shown as 85,13; the row total 108.75
    // becomes 54.38. An empty rate counts as 1, so the euro figures equal those in the currency.
    const Tapaus tapaukset[] = {
        {"0,5",
         {"15,00", "3,75", "1,50", "170,25"},
         {"7,50", "1,88", "0,75", "85,13"},
         2.5,
         1.25,
         108.75,
         54.38},
        {"",
         {"15,00", "3,75", "1,50", "170,25"},
         {"15,00", "3,75", "1,50", "170,25"},
         5,
         2.5,
         108.75,
         108.75},
    };
    // Both rates run over the same rows, so the second run must also overwrite the euro amounts
    // the first one stored.
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kurssi);
        w.txtValuuttakurssi.setText(t.kurssi);
        Syotto::LaskeSummat();
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_EQ(gOsSummat(5, 1).toString(), "150,00");
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(gRahti(r, 2).toString(), t.valuutassa[r]) << r;
            EXPECT_EQ(gRahti(r, 3).toString(), t.euroissa[r]) << r;
        }
        // Row 3 is the total, which has no percent of its own, so its cell stays unset.
        EXPECT_FALSE(gRahti(3, 1).isValid());
        // A clone has its own position, so reading the rows does not move the current row of the
        // control.
        db::Recordset rs = w.datTuoterivit.Recordset().Clone();
        rs.MoveFirst();
        EXPECT_DOUBLE_EQ(rs["RahtiEur"].asDouble(), t.rahtiEur);
        EXPECT_DOUBLE_EQ(rs["TulliEur"].asDouble(), t.tulliEur);
        // The amount typed in the currency gets no euro counterpart of its own, yet it is part of
        // the euro total, which is the currency total times the rate.
        EXPECT_DOUBLE_EQ(rs["MuutKulutEur"].asDouble(), 0);
        EXPECT_DOUBLE_EQ(rs["RahtiVal"].asDouble(), 5);
        EXPECT_DOUBLE_EQ(rs["TulliVal"].asDouble(), 2.5);
        EXPECT_DOUBLE_EQ(rs["MuutKulutVal"].asDouble(), 1.25);
        EXPECT_DOUBLE_EQ(rs["YhteensäVal"].asDouble(), t.yhteensaVal);
        EXPECT_DOUBLE_EQ(rs["YhteensäEur"].asDouble(), t.yhteensaEur);
        rs.MoveNext();
        EXPECT_DOUBLE_EQ(rs["YhteensäVal"].asDouble(), 50);
        EXPECT_DOUBLE_EQ(rs["RahtiEur"].asDouble(), 0);
    }
}


// Rows that share their percentages each get the costs of their own gross amount; a row
// whose stored amounts are out of date is written anew, and a second pass changes nothing.
TEST_F(IkkunanSummat, OstonKulutRiveittainYhteisillaProsenteilla) {
    // Four rows at the rate 2, three of them with the same pair of percentages. The gross amounts
    // differ, so a cost worked out for one row and reused for another would show.
    TestiOstoikkuna& w = ostoikkuna();
    lisaaRivi(w.datTuoterivit, {{"brutto valuutassa", 100.0}, {"RahtiPros", 5.0}, {"TulliPros", 1.5}});
    lisaaRivi(w.datTuoterivit,
              {{"brutto valuutassa", 40.0}, {"RahtiPros", 5.0}, {"TulliPros", 1.5}, {"RahtiEur", 99.0}});
    lisaaRivi(w.datTuoterivit, {{"brutto valuutassa", 40.0}, {"RahtiPros", 2.5}, {"MuutKulutVal", 3.0}});
    lisaaRivi(w.datTuoterivit, {{"brutto valuutassa", 33.4}, {"RahtiPros", 5.0}, {"TulliPros", 1.5}});
    struct Rivi {
        double rahtiVal, tulliVal, muutVal, rahtiEur, tulliEur, muutEur, yhteensaVal, yhteensaEur;
    };
    // For the last row 5 % of 33.4 is 1.67 and 1.5 % is 0.501, rounded to 0.50; the total is
    // 35.57, or 71.14 in euros. The second row starts with a freight of 99 euros in store and must
    // end at 4.
    const Rivi odotetut[] = {
        {5, 1.5, 0, 10, 3, 0, 106.5, 213},
        {2, 0.6, 0, 4, 1.2, 0, 42.6, 85.2},
        {1, 0, 3, 2, 0, 0, 44, 88},
        {1.67, 0.5, 0, 3.34, 1, 0, 35.57, 71.14},
    };
    w.txtValuuttakurssi.setText("2");
    for (int kierros = 0; kierros < 2; ++kierros) {
        SCOPED_TRACE(kierros);
        Syotto::LaskeSummat();
        EXPECT_TRUE(reports.isEmpty());
        db::Recordset rs = w.datTuoterivit.Recordset().Clone();
        rs.MoveFirst();
        // The rows are matched by position, so the expected values must stand in the order in
        // which the rows were added.
        for (const Rivi& r : odotetut) {
            EXPECT_DOUBLE_EQ(rs["RahtiVal"].asDouble(), r.rahtiVal);
            EXPECT_DOUBLE_EQ(rs["TulliVal"].asDouble(), r.tulliVal);
            EXPECT_DOUBLE_EQ(rs["MuutKulutVal"].asDouble(), r.muutVal);
            EXPECT_DOUBLE_EQ(rs["RahtiEur"].asDouble(), r.rahtiEur);
            EXPECT_DOUBLE_EQ(rs["TulliEur"].asDouble(), r.tulliEur);
            EXPECT_DOUBLE_EQ(rs["MuutKulutEur"].asDouble(), r.muutEur);
            EXPECT_DOUBLE_EQ(rs["YhteensäVal"].asDouble(), r.yhteensaVal);
            EXPECT_DOUBLE_EQ(rs["YhteensäEur"].asDouble(), r.yhteensaEur);
            rs.MoveNext();
        }
        // Reaching the end exactly here shows that the recalculation neither added nor lost a row.
        EXPECT_TRUE(rs.Eof());
    }
}

} // namespace
