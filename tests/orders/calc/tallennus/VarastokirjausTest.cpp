// Stock postings: the average formulas and the arriving row's unit price, then arrival,
// re-save and deletion of a purchase order, dispatch with recipe parts, re-saving and
// deleting dispatched sales documents, each change checked in Tuotteet and in the log.
#include "orders/calc/Varastokirjaus.h"

#include "TallennusFixture.h"
#include "TestIkkunat.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "platform/runtime/Dates.h"
#include "registers/Varastonmuutosloki.h"
#include "registers/frmTuote.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Tuotetila {
    double varastossa;
    double keskihinta;
    double viimeisin;
};

class VarastokirjausTest : public TallennusTest {
  protected:
    void SetUp() override {
        TallennusTest::SetUp();
        Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
        forms::headless().setFailureReporter([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    }
    void TearDown() override {
        EXPECT_TRUE(forms::headless().pendingExpectations().isEmpty())
            << forms::headless().pendingExpectations().join("; ").toStdString();
        Varastonmuutosloki::vml_Sulje();
        TallennusTest::TearDown();
    }

    void tuote(const QString& nro, double varastossa, double keskihinta = 0,
               const QString& nimike = "Nimike") {
        lisaa("Tuotteet", {{"Tuotenumero", nro},
                           {"Nimike", nimike},
                           {"Varastossa kpl", varastossa},
                           {"Keskihinta varastossa", keskihinta}});
    }
    Tuotetila tila(const QString& nro) {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = kanta.OpenRecordset("SELECT * FROM Tuotteet WHERE Tuotenumero = '" + nro + "'",
                                               db::dbOpenSnapshot);
        EXPECT_FALSE(rs.Eof()) << nro.toStdString();
        Tuotetila t{rs["Varastossa kpl"].nz(0).toDouble(), rs["Keskihinta varastossa"].nz(0).toDouble(),
                    rs["Viimeisin ostohinta"].nz(0).toDouble()};
        kanta.Close();
        return t;
    }
    // The log's rows as "product change phase routine reference date", in ID order.
    QStringList loki() {
        db::Database kanta = db::OpenDatabase(company + "vamuutos.log");
        db::Recordset rs =
            kanta.OpenRecordset("SELECT * FROM Varastonmuutokset ORDER BY ID", db::dbOpenSnapshot);
        QStringList rivit;
        for (; !rs.Eof(); rs.MoveNext())
            rivit << QStringList{rs["Tuotenumero"].text(),
                                 QString::number(rs["Ennen"].asDouble()) + ">" +
                                     QString::number(rs["Jälkeen"].asDouble()),
                                 QString::number(rs["Muutos"].asDouble()),
                                 rs["Työvaihe"].text(),
                                 rs["Aliohjelma"].text(),
                                 rs["Numero"].text(),
                                 rs["Päiväys"].text()}
                         .join(" | ");
        kanta.Close();
        return rivit;
    }
};

TEST_F(VarastokirjausTest, AveragesInAndOut) {
    struct Tapaus {
        double K, S, T, P;
        double sisaan; // average after T units at P join stock S
        double ulos;   // average after T units at P leave stock S
    } const tapaukset[] = {
        {5.0, 10, 10, 6.0, 5.5, 5.0}, // taking out everything keeps the average
        {5.5, 20, 10, 6.0, 5.6667, 5.0},      {1.0, 3, 4, 2.0, 1.5714, 5.0}, // out past zero: (3 - 8) / -1
        {4.0, -10, 10, 6.0, 4.0, 5.0},        // -10 and 10 in: stock 0, average kept
        {2.12345, 5, 5, 9.0, 5.5617, 2.1235}, // kept averages are rounded to 4 decimals too
        {3.0, 0, 0, 7.0, 3.0, 3.0},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(testing::Message() << t.K << " " << t.S << " " << t.T << " " << t.P);
        EXPECT_DOUBLE_EQ(Varastokirjaus::keskihintaSisaan(t.K, t.S, t.T, t.P), t.sisaan);
        EXPECT_DOUBLE_EQ(Varastokirjaus::keskihintaUlos(t.K, t.S, t.T, t.P), t.ulos);
    }
}

TEST_F(VarastokirjausTest, UnitPriceOfAnArrivingRow) {
    struct Tapaus {
        const char* nimi;
        bool kulut;
        double R, C, kurssi, maara, alv, yhteensaEur, netto;
        double P;
    } const tapaukset[] = {
        {"costs per row", true, 1000, 1100, 0.5, 10, 24, 124.0, 800, 10.0},
        {"costs spread by value", false, 1000, 1100, 0.5, 10, 24, 124.0, 800, 44.0},
        {"rate 0 counts as 1", false, 1000, 1100, 0, 10, 24, 0, 800, 88.0},
        {"rows total 0", false, 0, 1100, 0.5, 10, 24, 0, 800, 80.0},
        {"quantity 0", false, 1000, 1100, 0.5, 0, 24, 0, 800, 0.0},
        {"four decimals", false, 3, 3, 1, 3, 0, 0, 1, 0.3333},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const auto p = Varastokirjaus::hintaperusteet(t.kulut, t.R, t.C, t.kurssi);
        EXPECT_DOUBLE_EQ(Varastokirjaus::yksikkohinta(p, t.maara, t.alv, t.yhteensaEur, t.netto), t.P);
    }
}

// One arrived purchase order with a row per case: arrival, re-save without changes and
// deletion, each checked with exact four-decimal averages.
TEST_F(VarastokirjausTest, ArrivalResaveAndDeletionOfAPurchaseOrder) {
    struct Tapaus {
        QString tuote;
        double S, K, T, P;        // stock, average; arriving quantity and unit price
        double S1, K1, viimeisin; // after the arrival
        double K1b;               // after saving the arrived order again unchanged
        double S2, K2;            // after the order is deleted
    } const tapaukset[] = {
        {"A", 10, 5.0, 10, 6.0, 20, 5.5, 6.0, 5.5, 10, 5.0},
        {"B", 0, 0, 3, 2.3333, 3, 2.3333, 2.3333, 2.3333, 0, 2.3333},
        // Stock crossing zero: in keeps the average, out by the formula moves it.
        {"C", -10, 4.0, 10, 6.0, 0, 4.0, 6.0, 6.0, -10, 6.0},
        {"D", 3, 1.0, 4, 2.0, 7, 1.5714, 2.0, 1.5714, 3, 0.9999},
        {"E", 5, 1.23456, 0, 9.0, 5, 1.2346, 0, 1.2346, 5, 1.2346},
    };
    luoTyorivit(true);
    for (const Tapaus& t : tapaukset) {
        tuote(t.tuote, t.S, t.K);
        // Netto in the currency for T units at P, rate 1 and no document costs.
        tyorivi(true, {{"Tuotenumero", t.tuote},
                       {"Määrä", t.T},
                       {"Toimitettu kpl", t.T},
                       {"netto valuutassa", t.T * t.P}});
    }
    tyorivi(true, {{"Nimike", "vapaa teksti"}, {"Toimitettu kpl", 1.0}});
    tyorivi(true,
            {{"Tuotenumero", "PUUTTUU"}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}, {"netto valuutassa", 1.0}});
    frmTestiOsto ikkuna;
    ikkuna.avaa();
    gOsOts1(0, 1) = "77";
    gOsOts1(1, 1) = "5.3.2026";
    gOsSummat(0, 1) = "100,00";
    gRahti(3, 2) = "100,00";
    ikkuna.txtValuuttakurssi.setText("1");

    // Not in the arrived state: nothing happens.
    ikkuna.optOstotilaus.setValue(true);
    Ostotilaus::KeskihintaanLisaaUudetRivit();
    EXPECT_EQ(tila("A").varastossa, 10);

    ikkuna.optSaapunutOstotilaus.setValue(true);
    Ostotilaus::KeskihintaanLisaaUudetRivit();
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tuote.toStdString());
        const Tuotetila n = tila(t.tuote);
        EXPECT_DOUBLE_EQ(n.varastossa, t.S1);
        EXPECT_DOUBLE_EQ(n.keskihinta, t.K1);
        EXPECT_DOUBLE_EQ(n.viimeisin, t.viimeisin);
        // The row carries the price at which it entered stock, for the save to store.
        const QVariant P = arvo(
            "SELECT [todellinen netto-a-hinta] FROM Ostotilausrivit WHERE Tuotenumero = '" + t.tuote + "'",
            Globaalit::gTempKansio + "osrividb.tmp");
        if (t.T != 0)
            EXPECT_DOUBLE_EQ(P.toDouble(), t.P);
        else
            EXPECT_FALSE(P.isValid());
    }
    QStringList odotettu;
    for (const Tapaus& t : tapaukset)
        odotettu << QStringList{t.tuote,
                                QString::number(t.S) + ">" + QString::number(t.S1),
                                QString::number(t.T),
                                "ostotilauksen korjaaminen",
                                "KeskihintaanLisaaUudetRivit",
                                "O77",
                                "5.3.2026"}
                        .join(" | ");
    EXPECT_EQ(loki(), odotettu);

    // The save stores the document with the working rows.
    lisaa("Ostotilausotsikot", {{"Tunniste", "5"},
                                {"Tila", "saapunut ostotilaus"},
                                {"Tilausnumero", "77"},
                                {"Tilauspäivä", "5.3.2026"}});
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute("INSERT INTO Ostotilausrivit (Tunniste, Tuotenumero, [Toimitettu kpl], [todellinen "
                      "netto-a-hinta]) "
                      "SELECT '5', Tuotenumero, [Toimitettu kpl], [todellinen netto-a-hinta] FROM "
                      "Ostotilausrivit IN '" +
                      Globaalit::gTempKansio + "osrividb.tmp'");
        kanta.Close();
    }

    // Saving it again unchanged: old rows out, the same rows in.
    LsGlobaalit::gAvattuTunniste = "5";
    Ostotilaus::KeskihinnastaPoisVanhatRivit();
    EXPECT_DOUBLE_EQ(tila("A").varastossa, 10);
    EXPECT_DOUBLE_EQ(tila("A").keskihinta, 5.0);
    Ostotilaus::KeskihintaanLisaaUudetRivit();
    for (const Tapaus& t : tapaukset) {
        EXPECT_DOUBLE_EQ(tila(t.tuote).varastossa, t.S1) << t.tuote.toStdString();
        EXPECT_DOUBLE_EQ(tila(t.tuote).keskihinta, t.K1b) << t.tuote.toStdString();
    }
    EXPECT_EQ(loki().size(), 15);
    EXPECT_TRUE(loki()[5].contains("KeskihinnastaPoisVanhatRivit"));

    // Deleting: No leaves the stock; Yes takes the rows out.
    forms::headless().expectMsgBox(
        "Muutetaanko tuotekortiston varastomäärää ja keskihintaa poistoa vastaavasti?", forms::vbNo);
    Ostotilaus::KeskihinnastaPoisPoistettavatRivit("5");
    EXPECT_DOUBLE_EQ(tila("A").varastossa, 20);
    // Back to the stock of the arrival before deleting.
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    for (const Tapaus& t : tapaukset)
        kanta.Execute(QString("UPDATE Tuotteet SET [Varastossa kpl] = %1, [Keskihinta varastossa] = %2 WHERE "
                              "Tuotenumero = '%3'")
                          .arg(t.S1)
                          .arg(t.K1)
                          .arg(t.tuote));
    kanta.Close();
    forms::headless().expectMsgBox("keskihintaa poistoa vastaavasti", forms::vbYes);
    Ostotilaus::KeskihinnastaPoisPoistettavatRivit("5");
    EXPECT_EQ(forms::headless().shownBoxes().last().section(" | ", 0, 0),
              "Saapuneen ostotilauksen poistaminen");
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tuote.toStdString());
        EXPECT_DOUBLE_EQ(tila(t.tuote).varastossa, t.S2);
        EXPECT_DOUBLE_EQ(tila(t.tuote).keskihinta, t.K2);
    }
    EXPECT_TRUE(loki().last().endsWith(
        "ostotilauksen poistaminen | KeskihinnastaPoisPoistettavatRivit | O77 | 5.3.2026"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastokirjausTest, UnitPriceFollowsTheWindowsCosts) {
    luoTyorivit(true);
    tuote("A", 0, 0);
    tuote("B", 0, 0);
    frmTestiOsto ikkuna;
    ikkuna.avaa();
    ikkuna.optSaapunutOstotilaus.setValue(true);
    gOsOts1(0, 1) = "78";
    // Rows total 1000 and final total 1100 in a currency at 0,5 euros: 10 % costs.
    gOsSummat(0, 1) = "1000,00";
    gRahti(3, 2) = "1100,00";
    ikkuna.txtValuuttakurssi.setText("0,5");
    tyorivi(true,
            {{"Tuotenumero", "A"}, {"Määrä", 10.0}, {"Toimitettu kpl", 10.0}, {"netto valuutassa", 800.0}});
    Ostotilaus::KeskihintaanLisaaUudetRivit();
    EXPECT_DOUBLE_EQ(tila("A").viimeisin, 44.0);
    // Once any row carries its own costs, every row is priced by its own total.
    tyorivi(true, {{"Tuotenumero", "B"},
                   {"Määrä", 10.0},
                   {"Toimitettu kpl", 10.0},
                   {"alv % valuutassa", 24.0},
                   {"TulliEur", 4.0},
                   {"YhteensäEur", 124.0}});
    Ostotilaus::KeskihintaanLisaaUudetRivit();
    EXPECT_DOUBLE_EQ(tila("B").viimeisin, 10.0);
    EXPECT_DOUBLE_EQ(tila("B").keskihinta, 10.0);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastokirjausTest, DispatchLowersRecipePartsAndNamesMissingProducts) {
    tuote("R", 10, 0, "Resepti");
    tuote("A", 20, 0, "Osa A");
    tuote("B", 5, 0, "Osa B");
    tuote("C", 1.1, 0, "Tavara");
    tuote("X", 7);
    lisaa("Reseptituotteet", {{"Tuotenumero", "R"}, {"Osa", "A"}, {"Kpl", 2.0}});
    lisaa("Reseptituotteet", {{"Tuotenumero", "R"}, {"Osa", "PUUTTUVA"}, {"Kpl", 1.0}});
    lisaa("Reseptituotteet", {{"Tuotenumero", "R"}, {"Osa", "B"}, {"Kpl", 1.0}});
    luoTyorivit(false);
    tyorivi(false, {{"Tuotenumero", "R"}, {"Määrä", 5.0}, {"Toimitettu kpl", 3.0}});
    tyorivi(false, {{"Tuotenumero", "X"}, {"Määrä", 5.0}, {"Toimitettu kpl", 0.0}});
    tyorivi(false, {{"Tuotenumero", "X"}, {"Määrä", 5.0}});
    tyorivi(false, {{"Tuotenumero", "Z"}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}});
    tyorivi(false, {{"Nimike", "Rahti"}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}});
    tyorivi(false, {{"Tuotenumero", "C"}, {"Määrä", 0.2}, {"Toimitettu kpl", 0.2}});
    frmTestiMyynti ikkuna;
    ikkuna.avaa();
    gMyOts1(0, 1) = "1235";
    gMyOts1(1, 1) = "4.3.2026";
    forms::headless().expectMsgBox(
        "Tuotetta 'PUUTTUVA' ei ole tuotekortistossa. En pienentänyt varastomäärää.");
    forms::headless().expectMsgBox("Tuotetta 'Z' ei ole tuotekortistossa. En pienentänyt varastomäärää.");
    Myyntitilaus::PienennaTuotetilastoaLahetetyilla();
    EXPECT_DOUBLE_EQ(tila("A").varastossa, 14);
    EXPECT_DOUBLE_EQ(tila("B").varastossa, 2);
    EXPECT_DOUBLE_EQ(tila("R").varastossa, 7);
    EXPECT_DOUBLE_EQ(tila("X").varastossa, 7);
    // 1.1 - 0.2 as the decimals of its terms give it, not 0.9000000000000001.
    EXPECT_EQ(tila("C").varastossa, 0.9);
    const QString rutiini = " | PienennaTuotetilastoaLahetetyilla | M1235 | 4.3.2026";
    EXPECT_EQ(loki(), (QStringList{"A | 20>14 | -6 | lähetetty reseptituotteen osa" + rutiini,
                                   "B | 5>2 | -3 | lähetetty reseptituotteen osa" + rutiini,
                                   "R | 10>7 | -3 | lähetetty myyntitilaus" + rutiini,
                                   "C | 1.1>0.9 | -0.2 | lähetetty myyntitilaus" + rutiini}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastokirjausTest, ProductWindowShowsTheNewStockOnItsCurrentProduct) {
    tuote("A", 10);
    tuote("B", 4);
    // The product window bound to a per-customer register and standing on B.
    const QString oma = company + "1001.kvt";
    QFile::copy(Globaalit::gdbkvx, oma);
    frmTuote& tuoteikkuna = forms::instance<frmTuote>();
    tuoteikkuna.datTuote.setDatabaseName(oma);
    tuoteikkuna.datTuote.setRecordSource("Tuotteet");
    tuoteikkuna.datTuote.Refresh();
    tuoteikkuna.datTuote.Recordset().FindFirst("Tuotenumero = 'B'");
    luoTyorivit(false);
    tyorivi(false, {{"Tuotenumero", "B"}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}});
    frmTestiMyynti ikkuna;
    ikkuna.avaa();
    Myyntitilaus::PienennaTuotetilastoaLahetetyilla();
    // Back on the company's register, on the same product, showing its new stock.
    EXPECT_EQ(tuoteikkuna.datTuote.DatabaseName(), Globaalit::gdbkvx);
    EXPECT_EQ(tuoteikkuna.nykyinenTuotenumero(), "B");
    EXPECT_DOUBLE_EQ(tuoteikkuna.datTuote.Recordset()["Varastossa kpl"].asDouble(), 3);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastokirjausTest, ResavedDispatchedDocumentGivesBackOldAndPostsNewQuantities) {
    struct Tapaus {
        const char* nimi;
        bool lahete; // the window shows a delivery note
    } const tapaukset[] = {{"dispatched order", false}, {"delivery note", true}};
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        tuote(t.nimi, 10);
        if (t.lahete)
            lisaa("Läheterivit",
                  {{"Laskuntunniste", "9"}, {"Tuotenumero", t.nimi}, {"Määrä", 5.0}, {"Toimitettu kpl", 5.0}});
        else
            lisaa("Myyntitilausrivit",
                  {{"Tunniste", "9"}, {"Tuotenumero", t.nimi}, {"Määrä", 5.0}, {"Toimitettu kpl", 5.0}});
        luoTyorivit(false);
        tyorivi(false, {{"Tuotenumero", t.nimi}, {"Määrä", 4.0}, {"Toimitettu kpl", 5.0}});
        frmTestiMyynti ikkuna;
        ikkuna.avaa();
        (t.lahete ? ikkuna.optLahete : ikkuna.optLahetettyMyyntitilaus).setValue(true);
        gMyOts1(0, 1) = "300";
        LsGlobaalit::gAvattuTunniste = "9";
        LsGlobaalit::gAvattuLahete = t.lahete; // the stored document is a note
        Tilasto::KasvataVarastomaaraa();
        EXPECT_DOUBLE_EQ(tila(t.nimi).varastossa, 15);
        Tilasto::PienennaVarastomaaraa();
        EXPECT_DOUBLE_EQ(tila(t.nimi).varastossa, 11);
    }
    const QStringList rivit = loki();
    ASSERT_EQ(rivit.size(), 4);
    EXPECT_TRUE(rivit[0].startsWith(
        "dispatched order | 10>15 | 5 | myyntitilauksen korjaaminen | KasvataVarastomaaraa | M300"));
    EXPECT_TRUE(
        rivit[1].startsWith("dispatched order | 15>11 | -4 | käteiskuitti tai myyntitilauksen korjaaminen | "
                            "PienennaVarastomaaraa | M300"));
    EXPECT_TRUE(rivit[2].startsWith("delivery note | 10>15"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastokirjausTest, CashSaleOfManyRowsPostsInOneCommit) {
    luoTyorivit(false);
    for (int i = 1; i <= 50; ++i) {
        const QString nro = QStringLiteral("K%1").arg(i);
        tuote(nro, 10);
        tyorivi(false, {{"Tuotenumero", nro}, {"Määrä", 2.0}, {"Toimitettu kpl", 2.0}});
    }
    const qint64 ennen = db::commitCount(Globaalit::gdbkvx);
    Tilasto::PienennaVarastomaaraa();
    // The stock of 50 products and their 50 log rows together.
    EXPECT_EQ(db::commitCount(Globaalit::gdbkvx) - ennen, 1);
    EXPECT_DOUBLE_EQ(tila("K1").varastossa, 8);
    EXPECT_DOUBLE_EQ(tila("K50").varastossa, 8);
    const QStringList rivit = loki();
    ASSERT_EQ(rivit.size(), 50);
    EXPECT_TRUE(rivit.back().startsWith("K50 | 10>8 | -2")) << rivit.back().toStdString();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastokirjausTest, LogStampsFollowTheClockRowByRowAcrossSecondsAndMidnight) {
    // A clock that moves a quarter of a second each time it is read, from just before
    // midnight: a posting of many rows runs through several seconds and into the next day.
    qint64 kutsut = 0;
    const QDateTime alku(QDate(2026, 3, 5), QTime(23, 59, 58, 900));
    rt::setClockForTests([&] { return alku.addMSecs(250 * kutsut++); });
    struct Palautus {
        ~Palautus() { rt::setClockForTests(QDateTime()); }
    } palautus;
    luoTyorivit(false);
    for (int i = 1; i <= 16; ++i) {
        const QString nro = QStringLiteral("L%1").arg(i);
        tuote(nro, 10);
        tyorivi(false, {{"Tuotenumero", nro}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}});
    }
    Tilasto::PienennaVarastomaaraa();
    const qint64 luettu = kutsut;
    rt::setClockForTests(QDateTime());
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    db::Database kanta = db::OpenDatabase(company + "vamuutos.log");
    db::Recordset rs = kanta.OpenRecordset("SELECT * FROM Varastonmuutokset ORDER BY ID", db::dbOpenSnapshot);
    QStringList leimat;
    for (; !rs.Eof(); rs.MoveNext())
        leimat << rs["Leimapäiväys"].text() + " " + rs["Leimakellonaika"].text();
    kanta.Close();
    ASSERT_EQ(leimat.size(), 16);
    // Every stamp is a moment the clock gave, in whole seconds, its date and time together;
    // row by row they never go back, and the last row shows the clock as it last was.
    QStringList annetut;
    for (qint64 k = 0; k < luettu; ++k) {
        const QDateTime t = alku.addMSecs(250 * k);
        const QString leima = t.toString("d.M.yyyy H:mm:ss");
        if (annetut.isEmpty() || annetut.back() != leima) annetut << leima;
    }
    int edellinen = 0;
    for (const QString& leima : leimat) {
        const int paikka = int(annetut.indexOf(leima));
        ASSERT_GE(paikka, edellinen) << leima.toStdString() << " in " << annetut.join(", ").toStdString();
        edellinen = paikka;
    }
    EXPECT_EQ(leimat.back(), annetut.back());
    // Sixteen rows a quarter of a second apart reach past midnight.
    EXPECT_TRUE(leimat.back().startsWith("6.3.2026 0:00:0")) << leimat.join(", ").toStdString();
}

TEST_F(VarastokirjausTest, DeletingGivesBackDeliveredQuantitiesByTheCorrectionOption) {
    lisaa("Läheteotsikot", {{"Laskuntunniste", "4"}, {"Laskunnumero", "1235"}, {"Päivämäärä", "6.3.2026"}});
    lisaa("Läheterivit", {{"Laskuntunniste", "4"}, {"Tuotenumero", "A"}, {"Määrä", 2.0}, {"Toimitettu kpl", 2.0}});
    lisaa("Myyntitilausotsikot", {{"Tunniste", "7"},
                                  {"Tila", "lähetetty myyntitilaus"},
                                  {"Tilausnumero", "1236"},
                                  {"Tilauspäivä", "7.3.2026"}});
    lisaa("Myyntitilausotsikot", {{"Tunniste", "8"}, {"Tila", "myyntitilaus"}, {"Tilausnumero", "1237"}});
    lisaa("Myyntitilausrivit", {{"Tunniste", "7"}, {"Tuotenumero", "A"}, {"Määrä", 3.0}, {"Toimitettu kpl", 3.0}});
    lisaa("Myyntitilausrivit",
          {{"Tunniste", "8"}, {"Tuotenumero", "A"}, {"Määrä", 100.0}, {"Toimitettu kpl", 100.0}});
    tuote("A", 10);
    struct Tapaus {
        const char* nimi;
        QByteArray optio; // maarvkor.oma
        QString tunniste, taulu;
        QString otsikko; // "" no question
        int vastaus;
        double varastossa;
    } const tapaukset[] = {
        {"delivery note, default option", "", "4", "Läheteotsikot", "Lähetteen poistaminen", forms::vbYes,
         12},
        {"delivery note, answered No", "", "4", "Läheteotsikot", "Lähetteen poistaminen", forms::vbNo, 12},
        {"order, default option", "", "7", "Myyntitilausotsikot", "", 0, 12},
        {"delivery note, option for orders",
         "optLahetettaKorjattaessa = False\r\noptLahetettyaMyyntitilaustaKorjattaessa = True\r\n", "4",
         "Läheteotsikot", "", 0, 12},
        {"order, option for orders",
         "optLahetettaKorjattaessa = False\r\noptLahetettyaMyyntitilaustaKorjattaessa = True\r\n", "7",
         "Myyntitilausotsikot", "Lähetetyn myyntitilauksen poistaminen", forms::vbYes, 15},
        {"order not dispatched", "optLahetettyaMyyntitilaustaKorjattaessa = True\r\n", "8",
         "Myyntitilausotsikot", "", 0, 15},
        {"no such document", "", "99", "Läheteotsikot", "", 0, 15},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        kirjoita("maarvkor.oma", t.optio);
        const int ennen = forms::headless().shownBoxes().size();
        if (!t.otsikko.isEmpty())
            forms::headless().expectMsgBox("Muutetaanko tuotekortiston varastomäärää poistoa vastaavasti?",
                                           t.vastaus);
        Myyntitilaus::VarastomaaraanLisaaPoistettavatRivit(t.tunniste, t.taulu);
        const QStringList nahdyt = forms::headless().shownBoxes().mid(ennen);
        if (t.otsikko.isEmpty()) {
            EXPECT_TRUE(nahdyt.isEmpty());
        } else {
            ASSERT_EQ(nahdyt.size(), 1);
            EXPECT_TRUE(nahdyt[0].startsWith(t.otsikko + " | "));
        }
        EXPECT_DOUBLE_EQ(tila("A").varastossa, t.varastossa);
    }
    EXPECT_EQ(
        loki(),
        (QStringList{"A | 10>12 | 2 | myyntitilauksen poistaminen | VarastomaaraanLisaaPoistettavatRivit | "
                     "M1235 | 6.3.2026",
                     "A | 12>15 | 3 | myyntitilauksen poistaminen | VarastomaaraanLisaaPoistettavatRivit | "
                     "M1236 | 7.3.2026"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A posting numbers its log rows on from the largest ID the log holds when it runs, rows
// another workstation added after this one opened the log included, and the next posting
// goes on from there.
TEST_F(VarastokirjausTest, LogIdsFollowOnFromRowsOthersAddedMeanwhile) {
    for (const QString& t : {"A", "B", "C"})
        tuote(t, 10);
    Varastonmuutosloki::vml_KirjaaTapahtuma("Z", "", 0, 1, 1, "M1", "", "x", "y");
    auto muuTyoasema = [&](int id, const QString& tuote) {
        db::Database muu = db::OpenDatabase(company + "vamuutos.log");
        muu.Execute("INSERT INTO Varastonmuutokset (ID, Tuotenumero) VALUES (" + QString::number(id) + ", '" +
                    tuote + "')");
        muu.Close();
    };
    muuTyoasema(41, "Y");
    muuTyoasema(7, "X");
    luoTyorivit(false);
    for (const QString& t : {"A", "B", "C"})
        tyorivi(false, {{"Tuotenumero", t}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}});
    Tilasto::PienennaVarastomaaraa();
    muuTyoasema(60, "W");
    Tilasto::PienennaVarastomaaraa();
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    db::Database kanta = db::OpenDatabase(company + "vamuutos.log");
    db::Recordset rs = kanta.OpenRecordset(
        "SELECT ID, Tuotenumero FROM Varastonmuutokset ORDER BY ID, Tuotenumero", db::dbOpenSnapshot);
    QStringList rivit;
    for (; !rs.Eof(); rs.MoveNext())
        rivit << rs["ID"].text() + " " + rs["Tuotenumero"].text();
    kanta.Close();
    EXPECT_EQ(rivit,
              (QStringList{"1 Z", "7 X", "41 Y", "42 A", "43 B", "44 C", "60 W", "61 A", "62 B", "63 C"}));
}

TEST_F(VarastokirjausTest, TwoWorkstationsPostingToOneProductLoseNoChange) {
    tuote("A", 100);
    luoTyorivit(false);
    tyorivi(false, {{"Tuotenumero", "A"}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}});
    // Each process keeps its own connections: nothing may stay open across the fork.
    Varastonmuutosloki::vml_Sulje();
    constexpr int kKirjauksia = 20;
    pid_t lapset[2];
    for (pid_t& lapsi : lapset) {
        lapsi = ::fork();
        ASSERT_GE(lapsi, 0);
        if (lapsi == 0) {
            Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
            for (int i = 0; i < kKirjauksia; ++i)
                Tilasto::PienennaVarastomaaraa();
            Varastonmuutosloki::vml_Sulje();
            ::_exit(reports.isEmpty() ? 0 : 1);
        }
    }
    for (pid_t lapsi : lapset) {
        int tila = 0;
        ASSERT_EQ(::waitpid(lapsi, &tila, 0), lapsi);
        ASSERT_TRUE(WIFEXITED(tila));
        EXPECT_EQ(WEXITSTATUS(tila), 0);
    }
    EXPECT_DOUBLE_EQ(tila("A").varastossa, 100 - 2 * kKirjauksia);
    EXPECT_EQ(loki().size(), 2 * kKirjauksia);
}

// A posting raises and leaves reporting to the operation that ran it; whatever it changed
// before the failure is taken back, the log rows with the stock.
TEST_F(VarastokirjausTest, FailuresRaiseAndLeaveStockAndLogAsTheyWere) {
    tuote("A", 10);
    // No working rows at all: the posting after a save fails as a whole.
    EXPECT_ANY_THROW(Tilasto::PienennaVarastomaaraa());
    EXPECT_ANY_THROW(Myyntitilaus::PienennaTuotetilastoaLahetetyilla());

    // A's stock is lowered first, then a product whose stock is no number fails the run.
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    kanta.Execute("INSERT INTO Tuotteet (Tuotenumero, [Varastossa kpl]) VALUES ('X', 'paljon')");
    kanta.Close();
    luoTyorivit(false);
    tyorivi(false, {{"Tuotenumero", "A"}, {"Määrä", 2.0}, {"Toimitettu kpl", 2.0}});
    tyorivi(false, {{"Tuotenumero", "X"}, {"Määrä", 1.0}, {"Toimitettu kpl", 1.0}});
    EXPECT_ANY_THROW(Tilasto::PienennaVarastomaaraa());
    EXPECT_ANY_THROW(Myyntitilaus::PienennaTuotetilastoaLahetetyilla());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_DOUBLE_EQ(tila("A").varastossa, 10);
    EXPECT_TRUE(loki().isEmpty());
}

} // namespace
