// The stock forecast of a product over a small fixture of stock, purchase-order rows and
// sales-order rows, the figures taken from it, and the stock-status window.
#include "IkkunatFixture.h"

#include "platform/runtime/Dates.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/frmVarastotilanne.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"

using namespace ikkunatesti;

namespace {

// A date n days from today as the order tables keep it ("d.M.yyyy").
QString paiva(int n) {
    // The date is counted from the day of the run, so a fixed delivery time such as 14 days stays
    // equally far from the rows. Day and month go in without leading zeros: 5 March 2024 becomes
    // "5.3.2024".
    const QDate d = QDate::currentDate().addDays(n);
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

} // namespace

// Fills the fixture's database with products and order rows for the tests below. The helpers are
// public because the lambdas of the case table call them through a VarastotilanneTest reference,
// which protected access from a derived test class would not allow.
class VarastotilanneTest : public IkkunaTest {
  public:
    // The stock is a QVariant so that a test can leave it null, and the delivery time is free
    // text: the tests use "14", "10 päivää" and the empty string.
    void tuote(const QString& numero, const QVariant& varastossa, const QString& toimitusaika,
               const QString& yksikko = QStringLiteral("kpl")) {
        db::Recordset rs = kanta.OpenRecordset("Tuotteet", db::dbOpenDynaset);
        rs.AddNew();
        rs.Fields("Tuotenumero") = numero;
        rs.Fields("Nimike") = QStringLiteral("Nimike ") + numero;
        rs.Fields("Varastossa kpl") = varastossa;
        rs.Fields("Arvioitu toimitusaika") = toimitusaika;
        rs.Fields("Yksikkö") = yksikko;
        // The prices are the same for every product, and the stock window test expects them back
        // as "2,50" and "1,25".
        rs.Fields("Myyntihinta") = 2.5;
        rs.Fields("Ostohinta") = 1.25;
        rs.Update();
    }
    // An order row; an empty date text leaves the field empty.
    void rivi(const QString& taulu, const QString& numero, double maara, const QString& tila,
              const QString& tilattu, const QString& vahvistettu = {}, const QString& toivottu = {}) {
        // One helper serves both order tables because they share these field names. The state is a
        // parameter so that a test can also write rows that are not open orders.
        db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
        rs.AddNew();
        rs.Fields("Tunniste") = QStringLiteral("1");
        rs.Fields("Tuotenumero") = numero;
        rs.Fields("Määrä") = maara;
        rs.Fields("Tila") = tila;
        rs.Fields("Tilauspäivä") = tilattu;
        rs.Fields("Vahvistettu toimituspäiväarvio") = vahvistettu;
        rs.Fields("Toivottu toimituspäivä") = toivottu;
        rs.Update();
    }
    // A purchase row in the open state "ostotilaus". With only a product and a quantity it has
    // neither a confirmed nor a wished date, just today as its order date; the default is worked
    // out anew at each call.
    void osto(const QString& n, double m, const QString& vahvistettu = {}, const QString& toivottu = {},
              const QString& tilattu = paiva(0)) {
        rivi("Ostotilausrivit", n, m, "ostotilaus", tilattu, vahvistettu, toivottu);
    }
    // The sales counterpart of osto, in the open state "myyntitilaus". The confirmed date comes
    // before the wished one, so a test that needs only a wished date passes {} first.
    void myynti(const QString& n, double m, const QString& vahvistettu = {}, const QString& toivottu = {},
                const QString& tilattu = paiva(0)) {
        rivi("Myyntitilausrivit", n, m, "myyntitilaus", tilattu, vahvistettu, toivottu);
    }
};

// The expected figures are lowest points of a running quantity that starts from the stock and
// takes the rows in date order. myytavissa looks only at rows dated before today plus the delivery
// time, alin at all the open rows.
TEST_F(VarastotilanneTest, AvailableNowCountsRowsBeforeTheHorizonAndTheLowestPointEveryRow) {
    // One case: aineisto writes the rows for product T1, and the two numbers are what the forecast
    // must then give.
    struct Tapaus {
        const char* nimi;
        std::function<void(VarastotilanneTest&)> aineisto;
        double myytavissa;
        double alin;
    };
    const Tapaus tapaukset[] = {
        {"no open rows", [](VarastotilanneTest& t) { t.tuote("T1", 7.0, "14"); }, 7, 7},
        {"sale tomorrow, purchase in 30 days",
         [](VarastotilanneTest& t) {
             // 10 - 8 = 2 tomorrow, inside the 14 days. The purchase lifts the quantity to 22 only
             // later, so it cannot raise either figure.
             t.tuote("T1", 10.0, "14");
             t.myynti("T1", 8, paiva(1));
             t.osto("T1", 20, {}, paiva(30));
         },
         2, 2},
        {"sale in 20 days, beyond the delivery time",
         [](VarastotilanneTest& t) {
             // The sale on day 20 falls after the 14-day horizon, so 10 can be sold now, while the
             // lowest point is still 10 - 8 = 2.
             t.tuote("T1", 10.0, "14");
             t.myynti("T1", 8, {}, paiva(20));
             t.osto("T1", 20, paiva(30));
         },
         10, 2},
        {"undated sale of today, one day's delivery time: near",
         [](VarastotilanneTest& t) {
             // The undated sale takes its order date, today. The horizon is tomorrow, so the row
             // counts at once: 5 - 8 = -3.
             t.tuote("T1", 5.0, "1");
             t.myynti("T1", 8);
         },
         -3, -3},
        {"undated sale of today, empty delivery time: not before today's horizon",
         [](VarastotilanneTest& t) {
             // With no delivery time the horizon is today itself, and a row dated today is not
             // before it. The same sale therefore lowers only the lowest point.
             t.tuote("T1", 5.0, "");
             t.myynti("T1", 8);
         },
         5, -3},
        {"undated purchase without delivery time arrives last",
         [](VarastotilanneTest& t) {
             // The quantity runs 5, -3, 7. If the undated purchase were placed by its order date,
             // today, it would still follow the sale of two days ago, and the lowest point would
             // be the same -3.
             t.tuote("T1", 5.0, "");
             t.osto("T1", 10);
             t.myynti("T1", 8, paiva(-2));
         },
         -3, -3},
        {"undated purchase: order date plus the delivery time",
         [](VarastotilanneTest& t) {
             // The number is read from the start of "10 päivää". The purchase ordered five days
             // ago arrives on day 5, before the sale of day 8, so the quantity runs 0, 6, 2 and
             // never goes below 0. Sorted after the sale, it would dip to -4.
             t.tuote("T1", 0.0, "10 päivää");
             t.osto("T1", 6, {}, {}, paiva(-5));
             t.myynti("T1", 4, paiva(8));
         },
         0, 0},
        {"other states and other products do not count",
         [](VarastotilanneTest& t) {
             // A null stock counts as zero. The rows below are an offer, a sent sale, an arrived
             // purchase and a sale of T2, and none of them may move the figures of T1.
             t.tuote("T1", QVariant(), "14");
             t.rivi("Myyntitilausrivit", "T1", 5, "tarjous", paiva(0));
             t.rivi("Myyntitilausrivit", "T1", 5, "lähetetty myyntitilaus", paiva(0));
             t.rivi("Ostotilausrivit", "T1", 5, "saapunut ostotilaus", paiva(0));
             t.myynti("T2", 5);
         },
         0, 0},
    };
    for (const Tapaus& c : tapaukset) {
        SCOPED_TRACE(c.nimi);
        // All the cases use T1, so the rows of the previous case have to go before the next one
        // writes its own.
        aja({"DELETE FROM Tuotteet", "DELETE FROM Ostotilausrivit", "DELETE FROM Myyntitilausrivit"});
        c.aineisto(*this);
        const KoAstuote::Varastoennuste e = KoAstuote::rakennaVarastoennuste("T1");
        ASSERT_TRUE(e.loytyi);
        EXPECT_DOUBLE_EQ(e.myytavissa, c.myytavissa);
        EXPECT_DOUBLE_EQ(e.alin, c.alin);
        // Without a window the function returns the smaller of the two figures: for the sale in 20
        // days min(10, 2) = 2.
        EXPECT_DOUBLE_EQ(KoAstuote::VarastotilanneTuotteelle("T1", "ei formia"),
                         std::min(c.myytavissa, c.alin));
        // The fourth argument switches the result to what can be sold now, which is 10 in that
        // same case.
        EXPECT_DOUBLE_EQ(KoAstuote::VarastotilanneTuotteelle("T1", "ei formia", {}, "palauta myytävissä"),
                         c.myytavissa);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(VarastotilanneTest, TheForecastTableHoldsTheRowsInDateOrderWithTheRunningQuantity) {
    // The product number holds a blank, a slash and a backslash, because it becomes part of a file
    // name. The rows are added out of date order, so the forecast has to sort them itself.
    tuote("A 1/2\\3", 0.1, "");
    osto("A 1/2\\3", 0.2);                           // no date: last, its date cleared
    myynti("A 1/2\\3", 3, {}, paiva(5), "1.1.2020"); // wished date
    osto("A 1/2\\3", 4, paiva(2));                   // confirmed date
    myynti("A 1/2\\3", 1, {}, {}, "2.1.2020");       // dated by its order date
    const KoAstuote::Varastoennuste e = KoAstuote::rakennaVarastoennuste("A 1/2\\3");

    // The blank is dropped and both slashes become "x", so "A 1/2\3" gives "A1x2x3".
    EXPECT_TRUE(QFileInfo(e.tietokanta).fileName().startsWith("~varastotilanne_A1x2x3_"));
    // absolutePath has no closing slash but gTempKansio does, hence the added one.
    EXPECT_EQ(QFileInfo(e.tietokanta).absolutePath() + "/", gTempKansio);
    db::Database ennuste = db::OpenDatabase(e.tietokanta);
    db::Recordset rs = ennuste.OpenRecordset("Varastoennuste", db::dbOpenSnapshot);
    QStringList rivit;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList kentat;
        // Null is spelled out so that it differs from an empty text: the stock row has a null
        // quantity, while a missing date is an empty text.
        for (int i = 0; i < 5; ++i)
            kentat << (rs.Fields(i).isNull() ? QStringLiteral("<null>") : rs.Fields(i).text());
        rivit << kentat.join('|');
    }
    // The running quantity is 0.1, then -1 gives -0.9, +4 gives 3.1, -3 gives 0.1 and +0.2 gives
    // 0.3. In doubles 3.1 - 3 is not exactly 0.1, so the expected texts also demand a result
    // without a rounding tail. The first column names the order date, the fourth the date the row
    // is sorted by.
    EXPECT_EQ(rivit, QStringList({
                         "Varastossa nyt|<null>|Varastossa nyt||0,1",
                         "Myyntitilaus 2.1.2020|-1|Ei tietoa lähtöpäivästä|2.1.2020|-0,9",
                         "Ostotilaus " + paiva(0) + "|4|Vahvistettu saapuvaksi|" + paiva(2) + "|3,1",
                         "Myyntitilaus 1.1.2020|-3|Toivottu lähteväksi|" + paiva(5) + "|0,1",
                         "Ostotilaus " + paiva(0) + "|0,2|Ei tietoa saapumispäivästä||0,3",
                     }));
    ennuste.Close();
}

// Menossa is 8 + 1.5 = 9.5, Vapaa is 10 - 9.5 = 0.5 and Jaljella adds the 20 on its way to that,
// 20.5.
TEST_F(VarastotilanneTest, TheStockListSummaryGivesSixFiguresAndZerosForAMissingProduct) {
    tuote("T1", 10.0, "14");
    myynti("T1", 8, paiva(1));
    myynti("T1", 1.5, paiva(40));
    osto("T1", 20, paiva(30));
    const KoAstuote::Varastoyhteenveto y = KoAstuote::VarastoennusteTuotteelle("T1");
    EXPECT_DOUBLE_EQ(y.Varastossa, 10);
    EXPECT_DOUBLE_EQ(y.Menossa, 9.5);
    EXPECT_DOUBLE_EQ(y.Tulossa, 20);
    EXPECT_DOUBLE_EQ(y.Vapaa, 0.5);
    EXPECT_DOUBLE_EQ(y.Jaljella, 20.5);
    // Only the sale of tomorrow lies within the 14 days, so this is 10 - 8; the sale on day 40 is
    // left out.
    EXPECT_DOUBLE_EQ(y.Myytavissa, 2);

    // The silent runs leave no forecast files; the built forecast's file stays for its reader.
    KoAstuote::VarastotilanneTuotteelle("T1", "ei formia");
    // This check has to come before the call below, which leaves a file matching the same pattern.
    EXPECT_TRUE(QDir(gTempKansio).entryList({"~varastotilanne_*"}, QDir::Files).isEmpty());
    const KoAstuote::Varastoennuste e = KoAstuote::rakennaVarastoennuste("T1");
    EXPECT_TRUE(QFile::exists(e.tietokanta));

    // An unknown product is no error here: there is no exception, and all six figures are zero.
    const KoAstuote::Varastoyhteenveto puuttuu = KoAstuote::VarastoennusteTuotteelle("X");
    for (double v : {puuttuu.Varastossa, puuttuu.Menossa, puuttuu.Tulossa, puuttuu.Vapaa, puuttuu.Jaljella,
                     puuttuu.Myytavissa})
        EXPECT_EQ(v, 0);
}

TEST_F(VarastotilanneTest, AMissingProductIsToldOnlyWhenAWindowWasAskedFor) {
    // The box belongs to the first call only. The second, with "ei formia", gives the same zero
    // without a message.
    h->expectMsgBox("Tuotetta X ei ole kortistossa");
    EXPECT_EQ(KoAstuote::VarastotilanneTuotteelle("X"), 0);
    EXPECT_EQ(KoAstuote::VarastotilanneTuotteelle("X", "ei formia"), 0);

    // Mode 4 in the sales stage writes nothing into the sales window's panels.
    auto& myynti = forms::instance<testikkunat::TestMyyntitilaus>();
    // A known text is set first, so that any write to the panel would show as a change.
    myynti.pnlMyytavissa.setCaption("ennallaan");
    EXPECT_EQ(KoAstuote::VarastotilanneTuotteelle("X", {}, {}, {}, "ei varastotilanneformia"), 0);
    EXPECT_EQ(myynti.pnlMyytavissa.Caption(), "ennallaan");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(VarastotilanneTest, AnUndatedSaleWhoseOrderDateIsNoDateIsReportedAndGivesZero) {
    // The row has neither a confirmed nor a wished date, so the forecast falls back on the order
    // date, and "ensi viikolla" cannot be read as one. The result is 0 although 10 are in stock.
    tuote("T1", 10.0, "14");
    myynti("T1", 1, {}, {}, "ensi viikolla");
    EXPECT_EQ(KoAstuote::VarastotilanneTuotteelle("T1", "ei formia"), 0);
    // An ASSERT, because the lines after it index the first report.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].moduuli, "KoAstuote");
    EXPECT_EQ(reports[0].rutiini, "VarastotilanneTuotteelle");
    // The stock list's summary leaves the failure to its caller.
    EXPECT_THROW(KoAstuote::VarastoennusteTuotteelle("T1"), korvio::RuntimeError);
}

TEST_F(VarastotilanneTest, AvailabilityLinesForTheStockWindowAndTheSalesWindow) {
    // A negative shown figure is written as 0. The stock window's hint about buying is expected
    // only where both the shown figure and the lowest point are above zero. With the order point
    // method the sales text subtracts the point: 2.5 - 1 = 1.5 can be sold before a purchase is
    // needed.
    struct Tapaus {
        double naytetty, alin;
        const char* menetelma;
        double tilauspiste;
        const char* ikkunalle;
        bool loppuu;
        const char* myyntiikkunalle;
    } tapaukset[] = {
        {10, 2, "", 0, " Myytävissä heti 10 kpl. Jos myyt yli 2 kpl, on tehtävä ostotilaus.", false,
         "Tuote T1: Vapaana vielä 10 kpl"},
        {0, 5, "", 0, " Myytävissä heti 0 kpl", false, "Tuote T1: Vapaana vielä 0 kpl"},
        {-2, 4, "tilauspiste", 1, " Myytävissä heti 0 kpl", true,
         "Tuote T1: Vapaana vielä 0 kpl, mikä on alle tilauspisteen, joten tee ostotilaus."},
        {2.5, -1, "tilauspiste", 1, " Myytävissä heti 2,5 kpl", true,
         "Tuote T1: Vapaana vielä 2,5 kpl. Jos myyt yli 1,5, on tehtävä ostotilaus."},
        {3, 3, "Tilauspiste", 1, " Myytävissä heti 3 kpl. Jos myyt yli 3 kpl, on tehtävä ostotilaus.", false,
         "Tuote T1: Vapaana vielä 3 kpl"},
    };
    for (const Tapaus& c : tapaukset) {
        // The texts are built from the arguments alone, so this test adds no products or order
        // rows.
        const KoAstuote::Saatavuustekstit t = KoAstuote::saatavuustekstit(
            "T1", c.naytetty, c.alin, "kpl", QString::fromUtf8(c.menetelma), c.tilauspiste);
        EXPECT_EQ(t.myytavissa, QString::fromUtf8(c.ikkunalle));
        EXPECT_EQ(t.loppuuKesken, c.loppuu);
        EXPECT_EQ(t.myyntiikkunalle, QString::fromUtf8(c.myyntiikkunalle));
    }
}

TEST_F(VarastotilanneTest, OpenOrderRowsLowerTheShownFigureButNotTheReturnedOne) {
    tuote("T1", 10.0, "14");
    // The sales window's working rows: 3 + 9 of T1 on the open order.
    const QString rivitKanta = gTempKansio + "myrividb.tmp";
    {
        // The block closes the database before the sales window's data control opens the same
        // file.
        db::Database r = db::CreateDatabase(rivitKanta);
        r.Execute("CREATE TABLE Myyntitilausrivit (Tuotenumero TEXT(255), [Määrä] DOUBLE)");
        r.Execute("INSERT INTO Myyntitilausrivit VALUES ('T1', 3)");
        // A row of another product, large enough to change the result clearly if it were counted.
        r.Execute("INSERT INTO Myyntitilausrivit VALUES ('T2', 50)");
        r.Execute("INSERT INTO Myyntitilausrivit VALUES ('T1', 9)");
        r.Close();
    }
    auto& myynti = forms::instance<testikkunat::TestMyyntitilaus>();
    // The data control needs its file and source before Refresh, and the grid is bound to it last.
    myynti.datTuoterivit.setDatabaseName(rivitKanta);
    myynti.datTuoterivit.setRecordSource("Myyntitilausrivit");
    myynti.datTuoterivit.Refresh();
    myynti.grdTuoterivit.setDataSource(&myynti.datTuoterivit);
    // Hidden at the start, so that finding it visible later proves the call showed it.
    myynti.pnlLoppuuKesken.setVisible(false);

    // The open order takes 3 + 9 = 12 of the 10 in stock. The panel therefore shows 0 instead of
    // -2, while the caller still gets 10.
    EXPECT_EQ(KoAstuote::VarastotilanneTuotteelle("T1", {}, {}, {}, "ei varastotilanneformia"), 10);
    EXPECT_EQ(myynti.pnlMyytavissa.Caption(), "Tuote T1: Vapaana vielä 0 kpl");
    EXPECT_TRUE(myynti.pnlLoppuuKesken.Visible());
    EXPECT_EQ(forms::loadedInstance<frmVarastotilanne>(), nullptr);

    // In the purchase stage the sales window is left alone.
    gTyovaihe = "os";
    myynti.pnlMyytavissa.setCaption("ennallaan");
    EXPECT_EQ(KoAstuote::VarastotilanneTuotteelle("T1", {}, {}, {}, "ei varastotilanneformia"), 10);
    EXPECT_EQ(myynti.pnlMyytavissa.Caption(), "ennallaan");
}

// T1 and T2 share the parallel group R. T3 is alone in group Q, so it must not appear beside T1
// and has no parallel products of its own.
TEST_F(VarastotilanneTest, TheStockWindowShowsTheForecastPricesAndParallelProducts) {
    tuote("T1", 10.0, "14");
    myynti("T1", 8, {}, paiva(20));
    osto("T1", 20, paiva(30));
    tuote("T2", 4.0, "14");
    tuote("T3", 1.0, "");
    aja({"UPDATE Tuotteet SET Toimittaja = '2001' WHERE Tuotenumero = 'T2'",
         "INSERT INTO [Myyjät] (Numero, Nimi) VALUES ('2001', 'Tukku Oy')",
         "INSERT INTO Rinnakkaistuotteet (Tunnus, Tuotenumero) VALUES ('R', 'T1')",
         "INSERT INTO Rinnakkaistuotteet (Tunnus, Tuotenumero) VALUES ('R', 'T2')",
         "INSERT INTO Rinnakkaistuotteet (Tunnus, Tuotenumero) VALUES ('Q', 'T3')"});
    myynti("T2", 1, paiva(1));

    // Set inside the handler: without it the test would pass even if the window never opened and
    // none of the checks ran.
    bool nahty = false;
    // The handler is registered before the call that opens the window, and it unloads the window
    // itself when its checks are done.
    h->onModal<frmVarastotilanne>([&](frmVarastotilanne& w) {
        nahty = true;
        EXPECT_EQ(w.Tag(), "T1");
        EXPECT_EQ(w.lblTuotenumero.Caption(), "T1");
        EXPECT_EQ(w.lblNimike.Caption(), "Nimike T1");
        EXPECT_EQ(w.lblMyyntihinta.Caption().trimmed(), "2,50");
        EXPECT_EQ(w.lblOstohinta.Caption().trimmed(), "1,25");
        EXPECT_EQ(w.lblKeskihintaVarastossa.Caption().trimmed(), "0,00");
        EXPECT_TRUE(w.lblOstohinta.Visible());
        EXPECT_EQ(w.pnlMyytavissa.Caption(),
                  " Myytävissä heti 10 kpl. Jos myyt yli 2 kpl, on tehtävä ostotilaus.");
        EXPECT_FALSE(w.pnlLoppuuKesken.Visible());
        // The stock row, the sale and the purchase.
        EXPECT_EQ(w.grd.ApproxCount(), 3);
        EXPECT_EQ(w.cmdMyy.Caption(), "Myy tuotetta ja rinnakkaistuotteita merkityt määrät");
        EXPECT_TRUE(w.pnlRinnakkaistuotteet.Visible());
        // The parallel product: its supplier's name and what it can sell at once.
        forms::TDBGrid& r = w.grdRinnakkaistuotteet;
        // Only T2: the product itself is not listed among its parallels.
        EXPECT_EQ(r.ApproxCount(), 1);
        EXPECT_EQ(r.Columns(0).Text(), "T2");
        EXPECT_EQ(r.Columns(2).Text(), "Tukku Oy");
        // 4 in stock less the 1 sold for tomorrow.
        EXPECT_EQ(r.Columns(3).Value().toDouble(), 3);
        EXPECT_EQ(r.Columns(3).Caption(), "Myytävissä heti kpl");
        EXPECT_EQ(r.Columns(4).Caption(), "Myy kpl");
        // Only the quantity to sell can be typed; the product number and the available figure are
        // locked.
        EXPECT_TRUE(r.Columns(0).Locked() && r.Columns(3).Locked());
        EXPECT_FALSE(r.Columns(4).Locked());
        EXPECT_EQ(w.lblTuotetta.Caption(), "tuotetta T1");
        w.Unload();
    });
    KoAstuote::VarastotilanneTuotteelle("T1");
    EXPECT_TRUE(nahty);

    // Shown again, the parallel products are built anew over the file of the first time.
    myynti("T2", 2, paiva(1));
    h->onModal<frmVarastotilanne>([&](frmVarastotilanne& w) {
        EXPECT_EQ(w.grdRinnakkaistuotteet.ApproxCount(), 1);
        // 4 - 1 - 2 = 1, so the new sale is seen and no rows remain from the first showing.
        EXPECT_EQ(w.grdRinnakkaistuotteet.Columns(3).Value().toDouble(), 1);
        w.Unload();
    });
    KoAstuote::VarastotilanneTuotteelle("T1");

    // Without purchase prices, for a product without parallel products.
    nahty = false;
    h->onModal<frmVarastotilanne>([&](frmVarastotilanne& w) {
        nahty = true;
        EXPECT_FALSE(w.lblOstohinta.Visible());
        EXPECT_FALSE(w.lblOtsKeskihintaVarastossa.Visible());
        EXPECT_TRUE(w.lblMyyntihinta.Visible());
        EXPECT_FALSE(w.pnlRinnakkaistuotteet.Visible());
        w.Unload();
    });
    // The third argument hides the purchase price and the average price heading, and the sales
    // price stays.
    KoAstuote::VarastotilanneTuotteelle("T3", {}, "ei ostohintoja");
    EXPECT_TRUE(nahty);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(VarastotilanneTest, TheRoleDecidesWhichPricesTheStockWindowShows) {
    tuote("T1", 1.0, "");
    // For a seller, chkMyyjaF2vainOstohinta reveals the purchase price alone, while
    // chkMyyjaNaytaVarastoOstohinnat also brings the average price and the old purchases button.
    // The warehouse worker sees no prices but does have that button.
    struct Tapaus {
        Aloitus::Rooli rooli;
        QStringList optiot;
        bool myyntihinta, ostohinta, keskihinta, vanhatOstot;
    } tapaukset[] = {
        {Aloitus::Rooli::Paakayttaja, {}, true, true, true, true},
        {Aloitus::Rooli::Myyja, {}, true, false, false, false},
        {Aloitus::Rooli::Myyja, {"chkMyyjaF2vainOstohinta"}, true, true, false, false},
        {Aloitus::Rooli::Myyja, {"chkMyyjaNaytaVarastoOstohinnat"}, true, true, true, true},
        {Aloitus::Rooli::Katsoja, {"chkKatsojaF2vainOstohinta"}, true, true, false, false},
        {Aloitus::Rooli::Varastotyontekija, {}, false, false, false, true},
    };
    for (const Tapaus& c : tapaukset) {
        // The role and its options are set before the window opens, since the checks look at it as
        // it first appears.
        Aloitus::asetaRooli(c.rooli);
        roolinOptiot(c.optiot);
        h->onModal<frmVarastotilanne>([&](frmVarastotilanne& w) {
            EXPECT_EQ(w.lblMyyntihinta.Visible(), c.myyntihinta);
            EXPECT_EQ(w.lblOstohinta.Visible(), c.ostohinta);
            EXPECT_EQ(w.lblOtsOstohinta.Visible(), c.ostohinta);
            EXPECT_EQ(w.lblKeskihintaVarastossa.Visible(), c.keskihinta);
            EXPECT_EQ(w.cmdVanhatOstot.Visible(), c.vanhatOstot);
            w.Unload();
        });
        KoAstuote::VarastotilanneTuotteelle("T1");
    }
}

TEST_F(VarastotilanneTest, MarkedQuantitiesGoBackToTheSalesWindowAsProductRows) {
    tuote("T1", 10.0, "14");
    tuote("T2", 4.0, "14");
    aja({"INSERT INTO Rinnakkaistuotteet (Tunnus, Tuotenumero) VALUES ('R', 'T1')",
         "INSERT INTO Rinnakkaistuotteet (Tunnus, Tuotenumero) VALUES ('R', 'T2')"});
    auto& myynti = forms::instance<testikkunat::TestMyyntitilaus>();
    myynti.Show();
    QStringList saadut;
    // Stands in for the sales window's own handling and records the rows as text, with "-" for a
    // row without a quantity. QString::number writes a decimal point, so the typed "2,5" is
    // recorded as "2.5".
    myynti.liitos.lisaaTuoterivit = [&](const QVector<Tilausikkunat::Tulorivi>& rivit) {
        for (const auto& r : rivit)
            saadut << r.tuotenumero + "=" + (r.maara ? QString::number(*r.maara) : "-");
    };

    h->onModal<frmVarastotilanne>([&](frmVarastotilanne& w) {
        h->type(w.txtKpl, "2,5");
        forms::TDBGrid& r = w.grdRinnakkaistuotteet;
        r.SetFocus();
        // Column 4 is "Myy kpl", the one column of the parallel grid that the earlier test finds
        // unlocked.
        r.setCol(4);
        h->keys("1");
        h->click(w.cmdMyy);
    });
    KoAstuote::VarastotilanneTuotteelle("T1");
    EXPECT_EQ(saadut, QStringList({"T1=2.5", "T2=1"}));
    // The handler never unloads the window, so it is the sell button that closes it.
    EXPECT_EQ(forms::loadedInstance<frmVarastotilanne>(), nullptr);
    // Reports are listed one by one, so that a failure shows the error and the routine instead of
    // just a count.
    for (const Raportti& r : reports)
        ADD_FAILURE() << r.virhe << " " << r.koodi << " " << r.rutiini.toStdString();
}
