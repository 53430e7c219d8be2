// Row arithmetic: forward from quantity and price, backward from a typed net, rate or gross,
// with net and gross pricing, the three-factor option, free-text rows and the net unit
// price option; the window entry points with their totals and failure reports.
#include "orders/calc/SyottoRivilaskenta.h"

#include "tests/orders/calc/summat/SummatFixture.h"

#include <optional>

using namespace summattesti;

namespace {

using Rivikentat = QVector<QPair<QString, QVariant>>;

// The figures a row must hold after a calculation, filled by position: quantity, total, discount
// percent and amount, net, VAT percent and amount, gross.
struct Odotus {
    double maara, yhteensa, alePros, aleE, netto, alvPros, alvE, brutto;
};

// Compares the current row of the recordset, so the caller must still be on the row that was
// calculated. The case name goes to the trace because the checks sit outside the loop that runs
// the cases.
void tarkista(const db::Recordset& rs, const Odotus& o, const char* nimi) {
    SCOPED_TRACE(nimi);
    EXPECT_DOUBLE_EQ(rs["Määrä"].asDouble(), o.maara);
    EXPECT_DOUBLE_EQ(rs["yhteensä e"].asDouble(), o.yhteensa);
    EXPECT_DOUBLE_EQ(rs["ale %"].asDouble(), o.alePros);
    EXPECT_DOUBLE_EQ(rs["ale e"].asDouble(), o.aleE);
    EXPECT_DOUBLE_EQ(rs["netto e"].asDouble(), o.netto);
    EXPECT_DOUBLE_EQ(rs["alv %"].asDouble(), o.alvPros);
    EXPECT_DOUBLE_EQ(rs["alv e"].asDouble(), o.alvE);
    EXPECT_DOUBLE_EQ(rs["brutto e"].asDouble(), o.brutto);
}

// Settings built in memory, so the row arithmetic can be tested without the company's files. The
// default rate is text, as lueRiviAsetukset gives it. Fields not set here keep the defaults of the
// struct.
Syotto::RiviAsetukset asetukset(bool netto) {
    Syotto::RiviAsetukset a;
    a.netto = netto;
    a.oletusAlv = "24";
    a.oletusYksikko = "kpl";
    return a;
}

class RivilaskentaTest : public SummatTest {
  protected:
    // Leaves exactly one row in the work table and returns the recordset standing on it. Columns
    // that are not named stay unset, which is how the cases tell an empty quantity from a typed 0.
    db::Recordset rivi(const Rivikentat& arvot) {
        db::Database d = db::OpenDatabase(Globaalit::gTempKansio + "myrividb.tmp");
        d.Execute("DELETE * FROM Myyntitilausrivit");
        db::Recordset rs = d.OpenRecordset("Myyntitilausrivit", db::dbOpenDynaset);
        rs.AddNew();
        for (const auto& [k, v] : arvot)
            rs[k] = v;
        rs.Update();
        // Update does not make the new row the current one, so the recordset is moved to it before
        // it is returned.
        rs.MoveLast();
        return rs;
    }
};

TEST_F(RivilaskentaTest, EteenpainTaulukko) {
    // sarake is the number of the column that was changed. It matters because the same row gives
    // different results: on column 8 the discount amount decides, on the others the percent.
    struct Tapaus {
        const char* nimi;
        Rivikentat rivi;
        int sarake;
        bool netto;
        bool kolmenKertolasku;
        Odotus odotus;
        QVariant yksikko;
    };
    const QVariant tyhja;
    // In gross pricing 10.00 / 1.24 rounds to a net of 8.06, and the VAT is the remaining 1.94. A
    // typed discount of 1.50 on 12.00 makes 12.5 %. With three factors 4 x 2.5 x 3 is 30; without
    // them the unit is skipped and the total is 12. An empty quantity becomes 1, while a typed 0
    // stays and gives zeros. Text without a product number gets the default rate only once it has
    // a price and no rate of its own.
    const Tapaus tapaukset[] = {
        {"netto, empty quantity becomes 1",
         {{"Tuotenumero", "100"}, {"a-hinta", 10.0}, {"ale %", 0.0}, {"alv %", 24.0}},
         5,
         true,
         false,
         {1, 10, 0, 0, 10, 24, 2.40, 12.40},
         tyhja},
        {"gross pricing: VAT taken out of the price",
         {{"Tuotenumero", "100"}, {"a-hinta", 10.0}, {"ale %", 0.0}, {"alv %", 24.0}},
         5,
         false,
         false,
         {1, 10, 0, 0, 8.06, 24, 1.94, 10},
         tyhja},
        {"discount amount typed makes the percent",
         {{"Tuotenumero", "100"}, {"Määrä", 1.0}, {"a-hinta", 12.0}, {"ale e", 1.5}, {"alv %", 24.0}},
         8,
         true,
         false,
         {1, 12, 12.5, 1.5, 10.5, 24, 2.52, 13.02},
         tyhja},
        {"discount percent of another column makes the amount",
         {{"Tuotenumero", "100"}, {"Määrä", 3.0}, {"a-hinta", 100.0}, {"ale %", 3.33}, {"alv %", 24.0}},
         3,
         true,
         false,
         {3, 300, 3.33, 9.99, 290.01, 24, 69.60, 359.61},
         tyhja},
        {"three factors: the unit multiplies",
         {{"Tuotenumero", "100"}, {"Määrä", 4.0}, {"Yksikkö", "2,5"}, {"a-hinta", 3.0}, {"alv %", 0.0}},
         3,
         true,
         true,
         {4, 30, 0, 0, 30, 0, 0, 30},
         QVariant("2,5")},
        {"three factors off: the unit is a word",
         {{"Tuotenumero", "100"}, {"Määrä", 4.0}, {"Yksikkö", "2,5"}, {"a-hinta", 3.0}, {"alv %", 0.0}},
         3,
         true,
         false,
         {4, 12, 0, 0, 12, 0, 0, 12},
         QVariant("2,5")},
        {"explicit quantity 0 stays 0",
         {{"Tuotenumero", "100"}, {"Määrä", 0.0}, {"a-hinta", 10.0}, {"alv %", 24.0}},
         3,
         true,
         false,
         {0, 0, 0, 0, 0, 24, 0, 0},
         tyhja},
        {"free text: VAT 0 and no unit",
         {{"Nimike", "Kiitos tilauksesta"}},
         2,
         true,
         false,
         {0, 0, 0, 0, 0, 0, 0, 0},
         tyhja},
        {"free text gets a price: default rate",
         {{"Nimike", "Asennus"}, {"a-hinta", 10.0}},
         5,
         true,
         false,
         {1, 10, 0, 0, 10, 24, 2.4, 12.4},
         tyhja},
        {"free text with a rate of its own keeps it",
         {{"Nimike", "Kirja"}, {"Määrä", 1.0}, {"a-hinta", 10.0}, {"alv %", 14.0}},
         3,
         true,
         false,
         {1, 10, 0, 0, 10, 14, 1.4, 11.4},
         tyhja},
        {"product without a rate gets the default",
         {{"Tuotenumero", "100"}, {"Määrä", 2.0}, {"a-hinta", 5.0}},
         3,
         true,
         false,
         {2, 10, 0, 0, 10, 24, 2.4, 12.4},
         tyhja},
    };
    for (const Tapaus& t : tapaukset) {
        db::Recordset rs = rivi(t.rivi);
        // Built anew for each case, so the three-factor choice of one case does not carry over to
        // the next.
        Syotto::RiviAsetukset a = asetukset(t.netto);
        a.kolmenKertolasku = t.kolmenKertolasku;
        Syotto::laskeRiviEteenpain(rs, t.sarake, a);
        tarkista(rs, t.odotus, t.nimi);
        // Whether there is a unit is checked apart from its text, since a unit left empty and one
        // set to an empty text would read the same.
        EXPECT_EQ(rs["Yksikkö"].Value().isValid(), t.yksikko.isValid()) << t.nimi;
        if (t.yksikko.isValid()) EXPECT_EQ(rs["Yksikkö"].text(), t.yksikko.toString()) << t.nimi;
    }
}

TEST_F(RivilaskentaTest, TekstirivinUusiTuoteValinta) {
    // With the other option of alvkaytt.oma a free-text row is taken as a new product.
    db::Recordset rs = rivi({{"Nimike", "Uusi tavara"}});
    Syotto::RiviAsetukset a = asetukset(true);
    // The same kind of row as "free text" in the table above, but with this choice it gets the
    // default rate of 24 and the unit kpl instead of 0 and none.
    a.tekstiriviNolla = false;
    Syotto::laskeRiviEteenpain(rs, 2, a);
    EXPECT_DOUBLE_EQ(rs["alv %"].asDouble(), 24);
    EXPECT_EQ(rs["Yksikkö"].text(), "kpl");
}

TEST_F(RivilaskentaTest, AlennussummaPysyyVainOmallaSarakkeellaan) {
    // 10.00 typed on 300.00 is 3.33 %; the next change elsewhere recomputes from the percent.
    db::Recordset rs =
        rivi({{"Tuotenumero", "100"}, {"Määrä", 3.0}, {"a-hinta", 100.0}, {"ale e", 10.0}, {"alv %", 0.0}});
    // Column 8 is the discount amount, so the typed 10.00 is kept and only the percent is made
    // from it: 10 / 300 is rounded to 3.33.
    Syotto::laskeRiviEteenpain(rs, 8, asetukset(true));
    EXPECT_DOUBLE_EQ(rs["ale %"].asDouble(), 3.33);
    EXPECT_DOUBLE_EQ(rs["ale e"].asDouble(), 10);
    // With another column changed the stored percent rules: 3.33 % of 300.00 is 9.99, and the
    // typed 10.00 is lost. The cent comes from the rounding of the percent.
    Syotto::laskeRiviEteenpain(rs, 5, asetukset(true));
    EXPECT_DOUBLE_EQ(rs["ale e"].asDouble(), 9.99);
    EXPECT_DOUBLE_EQ(rs["netto e"].asDouble(), 290.01);
}

TEST_F(RivilaskentaTest, TaaksepainTaulukko) {
    // netto is the pricing mode here. ahinta is checked apart from the rest because the backward
    // calculation must not change the unit price.
    struct Tapaus {
        const char* nimi;
        Rivikentat rivi;
        int sarake;
        bool netto;
        Odotus odotus;
        double ahinta;
    };
    // Column 9 is the net, 10 the rate and 12 the gross. A net of 8 on a total of 10 becomes a
    // discount of 2, or 20 %, with VAT 1.92. A gross of 11.16 at 24 % gives a net of 9.00. A
    // changed rate keeps the amount the prices are set in: with gross pricing 24.80 / 1.10 rounds
    // to 22.55 and the VAT is the remaining 2.25. A row without a total gets no discount, since
    // there is nothing to compare with.
    const Tapaus tapaukset[] = {
        {"net typed, net pricing: the difference is a discount",
         {{"Tuotenumero", "1"},
          {"Määrä", 1.0},
          {"a-hinta", 10.0},
          {"yhteensä e", 10.0},
          {"netto e", 8.0},
          {"alv %", 24.0}},
         9,
         true,
         {1, 10, 20, 2, 8, 24, 1.92, 9.92},
         10},
        {"gross typed, gross pricing",
         {{"Tuotenumero", "1"},
          {"Määrä", 1.0},
          {"a-hinta", 12.4},
          {"yhteensä e", 12.4},
          {"brutto e", 11.16},
          {"alv %", 24.0}},
         12,
         false,
         {1, 12.4, 10, 1.24, 9, 24, 2.16, 11.16},
         12.4},
        {"gross typed on a row without total: no discount",
         {{"Tuotenumero", "1"}, {"brutto e", 12.4}, {"alv %", 24.0}},
         12,
         true,
         {1, 0, 0, 0, 10, 24, 2.4, 12.4},
         0},
        {"rate typed, net pricing: net kept, price kept",
         {{"Tuotenumero", "1"}, {"Määrä", 2.0}, {"a-hinta", 10.0}, {"netto e", 20.0}, {"alv %", 14.0}},
         10,
         true,
         {2, 20, 0, 0, 20, 14, 2.8, 22.8},
         10},
        {"rate typed, gross pricing: gross kept",
         {{"Tuotenumero", "1"}, {"Määrä", 2.0}, {"a-hinta", 12.4}, {"brutto e", 24.8}, {"alv %", 10.0}},
         10,
         false,
         {2, 24.8, 0, 0, 22.55, 10, 2.25, 24.8},
         12.4},
        {"rate typed on a row without price",
         {{"Nimike", "Teksti"}, {"netto e", 5.0}, {"alv %", 24.0}},
         10,
         true,
         {1, 0, 0, 0, 5, 24, 1.2, 6.2},
         0},
    };
    for (const Tapaus& t : tapaukset) {
        db::Recordset rs = rivi(t.rivi);
        // Takes only the pricing mode, not the whole settings: default rate, unit and the
        // three-factor choice play no part in this direction.
        Syotto::laskeRiviTaaksepain(rs, t.sarake, t.netto);
        tarkista(rs, t.odotus, t.nimi);
        EXPECT_DOUBLE_EQ(rs["a-hinta"].asDouble(), t.ahinta) << t.nimi;
    }
}

TEST_F(RivilaskentaTest, NollallaJakavaRiviJaaEnnalleen) {
    struct Tapaus {
        const char* nimi;
        Rivikentat rivi;
        int sarake;
        bool eteen;
    };
    // In the first case the percent would be 5 / 0, as a row without a price has a total of 0. In
    // the second the row has a price but a quantity of 0, which again leaves a zero to divide by.
    const Tapaus tapaukset[] = {
        {"discount amount on a zero total", {{"Tuotenumero", "1"}, {"ale e", 5.0}, {"alv %", 24.0}}, 8, true},
        {"rate on a priced row of quantity 0",
         {{"Tuotenumero", "1"}, {"Määrä", 0.0}, {"a-hinta", 10.0}, {"netto e", 0.0}, {"alv %", 14.0}},
         10,
         false},
    };
    for (const Tapaus& t : tapaukset) {
        db::Recordset rs = rivi(t.rivi);
        if (t.eteen)
            EXPECT_THROW(Syotto::laskeRiviEteenpain(rs, t.sarake, asetukset(true)), korvio::RuntimeError)
                << t.nimi;
        else
            EXPECT_THROW(Syotto::laskeRiviTaaksepain(rs, t.sarake, true), korvio::RuntimeError) << t.nimi;
        // The exception must not leave an edit open on the row, or a later move or edit would meet
        // the half-made change.
        EXPECT_EQ(rs.getEditMode(), db::dbEditNone) << t.nimi;
        // The total and the gross are still Null, so nothing was stored from the steps before the
        // division.
        EXPECT_TRUE(rs["yhteensä e"].isNull()) << t.nimi;
        EXPECT_TRUE(rs["brutto e"].isNull()) << t.nimi;
    }
}

TEST_F(RivilaskentaTest, AsetuksetLuetaanYrityksenTiedostoista) {
    // The pricing mode and the default rate come from the basic settings, the other choices from a
    // small file each.
    perustieto("HINNOITTELUTAPA", "brutto");
    perustieto("OLETUSALVKOODI", "14%");
    kirjoita("alvkaytt.oma", {"optTekstirivi = False", "optUusiTuote = True"});
    kirjoita("kolmkert.oma", {"chkKolmenKertolasku = 1"});
    kirjoita("ntoahin.oma", {"chkLaske = 1", "lstKentta = todellinen netto-a-hinta", "txtDesim = 3"});
    const Syotto::RiviAsetukset a = Syotto::lueRiviAsetukset();
    EXPECT_FALSE(a.netto);
    // The setting is written as 14%, and the percent sign has to be gone before the text is used
    // as a rate.
    EXPECT_EQ(a.oletusAlv, "14");
    EXPECT_EQ(a.oletusYksikko, "kpl");
    EXPECT_FALSE(a.tekstiriviNolla);
    EXPECT_TRUE(a.kolmenKertolasku);
    EXPECT_TRUE(a.nettoAHinta);
    EXPECT_EQ(a.nettoAHintaKentta, "todellinen netto-a-hinta");
    EXPECT_EQ(a.nettoAHintaDesimaalit, 3);

    // A fresh company: net pricing, VAT 0 for free text, no third factor, no net unit price.
    QFile::remove(company + "alvkaytt.oma");
    QFile::remove(company + "kolmkert.oma");
    QFile::remove(company + "ntoahin.oma");
    // The basic settings go as well, so the values below are the ones built into the code.
    QFile::remove(company + "perus.oma");
    const Syotto::RiviAsetukset oletus = Syotto::lueRiviAsetukset();
    EXPECT_TRUE(oletus.netto);
    // Still text with a decimal comma, so code that uses it as a number must parse it that way.
    EXPECT_EQ(oletus.oletusAlv, "25,5");
    EXPECT_TRUE(oletus.tekstiriviNolla);
    EXPECT_FALSE(oletus.kolmenKertolasku);
    EXPECT_FALSE(oletus.nettoAHinta);
}

TEST_F(RivilaskentaTest, NettoAHintaSarakkeeseen) {
    // desim is the number of decimals as written in the option file, odotettu the value stored in
    // the column.
    struct Tapaus {
        const char* desim;
        double hinta;
        double odotettu;
    };
    // Price 12.40 with VAT 24: net unit price 10, whatever the pricing.
    const Tapaus tapaukset[] = {
        {"3", 12.4, 10}, {"2", 12.4, 10}, {"-1", 10, 8.06451612903226}, {"1", 10, 8.1}};
    for (const Tapaus& t : tapaukset) {
        // The file is written before lueRiviAsetukset is called below, so each case gets its own
        // number of decimals through the same path as the program.
        kirjoita("ntoahin.oma", {"chkLaske = 1", "lstKentta = todellinen netto-a-hinta",
                                 QStringLiteral("txtDesim = ") + t.desim});
        db::Recordset rs =
            rivi({{"Tuotenumero", "1"}, {"Määrä", 1.0}, {"a-hinta", t.hinta}, {"alv %", 24.0}});
        Syotto::laskeRiviEteenpain(rs, 5, Syotto::lueRiviAsetukset());
        EXPECT_NEAR(rs["todellinen netto-a-hinta"].asDouble(), t.odotettu, 1e-9) << t.desim;
    }
}

// ---- Through the sales and purchase windows -----------------------------------------------

TEST_F(RivilaskentaTest, IkkunanRiviJaSummat) {
    // Turns the stock panels off, which is what the two last checks of this test look at.
    kirjoita("maarvana.oma", {"chkNayta = 0"});
    TestiMyyntiikkuna& w = myyntiikkuna();
    // This row comes to a net of 20.00 and VAT of 4.80, the next one to 5.00 and 0.70. Together
    // they make the 25,00, 5,50 and 30,50 expected below.
    lisaaRivi(w.datTuoterivit, {{"Tuotenumero", "100"}, {"Määrä", 2.0}, {"a-hinta", 10.0}, {"alv %", 24.0}});
    lisaaRivi(w.datTuoterivit, {{"Tuotenumero", "200"}, {"Määrä", 1.0}, {"a-hinta", 5.0}, {"alv %", 14.0}});
    // Only the current row is calculated, here the one added last. The first row still has no net
    // or gross.
    Syotto::LaskeTuoterivinLuvut(3, true);
    // The batch argument leaves the totals alone.
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "");
    // The first row is calculated next, this time with the totals, which then find both rows
    // complete.
    w.datTuoterivit.Recordset().MoveFirst();
    Syotto::LaskeTuoterivinLuvut(3);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(w.pnlMaaraYht.Caption(), "3");
    EXPECT_EQ(w.pnlNtoMkYht.Caption(), "25,00");
    EXPECT_EQ(w.pnlAlvMkYht.Caption(), "5,50");
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "30,50");
    EXPECT_EQ(gMySummat(5, 1).toString(), "30,50");
    EXPECT_FALSE(w.pnlMyytavissa.Visible());
    EXPECT_FALSE(w.pnlLoppuuKesken.Visible());
}

TEST_F(RivilaskentaTest, IkkunanVirheRaportoidaanJaRiviJaa) {
    TestiMyyntiikkuna& w = myyntiikkuna();
    // No price means a total of 0, so the typed discount amount cannot be turned into a percent.
    lisaaRivi(w.datTuoterivit, {{"Tuotenumero", "100"}, {"ale e", 5.0}});
    // laskeRiviEteenpain throws in this situation, but the window's routine turns the exception
    // into a report, so nothing reaches the caller.
    Syotto::LaskeTuoterivinLuvut(8);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].virhe, korvio::err::DivisionByZero);
    EXPECT_EQ(reports[0].koodi, 5016);
    EXPECT_EQ(reports[0].moduuli, "syotto");
    EXPECT_EQ(reports[0].rutiini, "LaskeTuoterivinLuvut");
    EXPECT_TRUE(w.datTuoterivit.Recordset()["netto e"].isNull());

    // Emptied so that the next counts concern only the backward routine.
    reports.clear();
    // A changed rate on the same unpriced row is fine, as there is no price to fit the figures to.
    // Column 4, by contrast, ends in a report with a code of its own.
    Syotto::LaskeTuoterivinLuvutALV(10);
    ASSERT_EQ(reports.size(), 0);
    Syotto::LaskeTuoterivinLuvutALV(4);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5004);
    EXPECT_EQ(reports[0].rutiini, "LaskeTuoterivinLuvutALV");
}

TEST_F(RivilaskentaTest, OstoikkunanRiviValuuttasarakkeissa) {
    TestiOstoikkuna& w = ostoikkuna();
    // The rate affects only the euro figures: the currency columns are calculated as they stand,
    // and the 33.48 of the row becomes 66.96 in YhteensäEur.
    w.txtValuuttakurssi.setText("2");
    lisaaRivi(w.datTuoterivit, {{"Tuotenumero", "100"},
                                {"Määrä", 3.0},
                                {"a-hinta valuutassa", 10.0},
                                {"ale % valuutassa", 10.0},
                                {"alv % valuutassa", 24.0}});
    // Column numbers mean the same as on the sales side, but the values are read from the currency
    // columns: 3 x 10 is 30, less 10 % is 27, and with VAT of 6.48 the gross is 33.48.
    Syotto::LaskeTuoterivinLuvutOsTi(3);
    const db::Recordset rs = w.datTuoterivit.Recordset();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_DOUBLE_EQ(rs["yhteensä valuutassa"].asDouble(), 30);
    EXPECT_DOUBLE_EQ(rs["ale valuutassa"].asDouble(), 3);
    EXPECT_DOUBLE_EQ(rs["netto valuutassa"].asDouble(), 27);
    EXPECT_DOUBLE_EQ(rs["brutto valuutassa"].asDouble(), 33.48);
    // The euro block is not the row arithmetic's.
    EXPECT_TRUE(rs["netto e"].isNull());
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "33,48");
    EXPECT_EQ(gOsSummat(5, 1).toString(), "33,48");
    // The totals run on to the costs: the row's total with costs in euros.
    EXPECT_DOUBLE_EQ(rs["YhteensäEur"].asDouble(), 66.96);

    // Column 12 is the gross. Taking the row backward from the gross it already has must go
    // through without a report.
    Syotto::LaskeTuoterivinLuvutALVosTi(12);
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace

namespace {

TEST_F(RivilaskentaTest, VarastopaneelitNakyvatOletuksena) {
    {
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        // Five in stock against the eight on the row below, so there is a shortage to show.
        d.Execute("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('100', 'Ruuvi', 5)");
        d.Close();
    }
    TestiMyyntiikkuna& w = myyntiikkuna();
    // Hidden first, so that finding the panel visible afterwards proves that the calculation
    // showed it.
    w.pnlMyytavissa.setVisible(false);
    w.pnlLoppuuKesken.setVisible(false);
    lisaaRivi(w.datTuoterivit, {{"Tuotenumero", "100"}, {"Määrä", 8.0}, {"a-hinta", 1.0}});
    // The batch argument skips the totals but not the stock check. No maarvana.oma is written in
    // this test, so the panels follow their default.
    Syotto::LaskeTuoterivinLuvut(3, true);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(w.pnlMyytavissa.Visible());
    EXPECT_FALSE(w.pnlMyytavissa.Caption().isEmpty());
}

} // namespace
