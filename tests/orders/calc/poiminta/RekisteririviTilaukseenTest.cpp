// A double-clicked register row into the open order: the customer into the billing block
// with the delivery chain, the supplier into the goods-supplier block with its payment term
// and the pick-up chain, the product into a new priced row with its VAT and account.
#include "tests/orders/calc/poiminta/PoimintaFixture.h"

#include "orders/calc/PoiminnanAsennus.h"
#include "platform/forms/Constants.h"
#include "registers/Poiminta.h"
#include "shell/Roolit.h"

#include <algorithm>

using namespace poimintatest;
using namespace Tilausikkunat;

namespace {

// Each test puts a register window on a record, calls a Poiminta routine or double-clicks the
// grid, and then reads the order window's boxes, the global header arrays or the working rows. The
// expected content of reports matters as much as the data, because a failed step is logged there
// instead of stopping the test.
class RekisteririviTest : public PoimintaTest {
  protected:
    // Customer 1001 names 1002 as its delivery customer, and 1003 names none, which gives one card
    // that starts the chain and one that cannot. Cards 1001 and 1002 have different memo texts, so
    // a test can tell whose terms ended up in the order. The blanks after the name of 1001 are
    // there to be trimmed.
    void SetUp() override {
        PoimintaTest::SetUp();
        Poiminta::asenna();
        lisaa("Asiakkaat", {{"Numero", "1001"},
                            {"Nimi", "Oy Asiakas Ab  "},
                            {"Osoite", "Katu 1"},
                            {"Paikka", "00100 HELSINKI"},
                            {"Y-tunnus", "1234567-8"},
                            {"Toimitusosoite", "1002"},
                            {"Alennus", 10.0},
                            {"Muistio1", "laskutettavan muistio"}});
        lisaa("Asiakkaat", {{"Numero", "1002"},
                            {"Nimi", "Toimitus Oy"},
                            {"Alennus", 5.0},
                            {"Muistio1", "toimituksen muistio"}});
        lisaa("Asiakkaat", {{"Numero", "1003"}, {"Nimi", "Ilman toimitusta"}});
    }

    // The sales window's own handling of Enter in the delivery number box, as far as these
    // tests see it: the lookup moves the customer window to the delivery customer.
    testikkunat::TestMyyntitilaus& myyntiEnterilla() {
        // The handler keeps a reference to the window and to this fixture, so it may only run
        // while both exist. It replaces whatever KeyPress the box had.
        auto& w = myynti();
        w.txtToimAsno.KeyPress = [this, &w](int& KeyAscii) {
            if (KeyAscii != forms::vbKeyReturn) return;
            toimitusEnterit << w.txtToimAsno.Text();
            // The guard must already be up when Enter arrives, because the lookup below moves the
            // customer window in the middle of the billing pick.
            EXPECT_TRUE(Poiminta::gHaetaanToimOs);
            // This takes the customer window away from the billing record. Without it, a test
            // could not notice a pick that forgets to return there or reads its terms from the
            // wrong card.
            forms::instance<frmAsiakas>().datAsiakas.Recordset().FindFirst("Numero = '" +
                                                                           w.txtToimAsno.Text() + "'");
        };
        return w;
    }

    // The pick routines get only the data control and no number, so the record that is current
    // here decides which customer is picked.
    static void asiakkaalle(const QString& numero) {
        forms::instance<frmAsiakas>().datAsiakas.Recordset().FindFirst("Numero = '" + numero + "'");
    }

    // One entry for every Enter received in the delivery number box: an empty list means the chain
    // did not run, and two entries would mean it ran twice.
    QStringList toimitusEnterit;
};

TEST_F(RekisteririviTest, CustomerGoesIntoTheBillingBlockAndStartsTheDeliveryChain) {
    auto& w = myyntiEnterilla();
    auto& asiakkaat = forms::instance<frmAsiakas>();
    asiakkaalle("1001");
    Poiminta::AsiakasTilaukseen(asiakkaat.datAsiakas);

    EXPECT_EQ(w.txtAsno.Text(), "1001");
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Oy Asiakas Ab"); // trailing blanks removed
    EXPECT_EQ(gLaskOs(2, 1).toString(), "Katu 1");
    EXPECT_EQ(gLaskOs(5, 1).toString(), "1234567-8");
    // Comparing the whole list proves both the number sent and that Enter came exactly once.
    EXPECT_EQ(toimitusEnterit, QStringList{"1002"});
    EXPECT_EQ(w.txtToimAsno.Text(), "1002");
    EXPECT_FALSE(Poiminta::gHaetaanToimOs);
    // The billing customer's own terms, although the chain moved the customer window.
    EXPECT_EQ(w.txtAsiakkaanMuistio1.Text(), "laskutettavan muistio");
    EXPECT_EQ(asiakkaat.datAsiakas.Recordset()["Numero"].text(), "1001");
    EXPECT_EQ(forms::ActiveControl(), &w.grdLaskOs);
    EXPECT_TRUE(reports.isEmpty());
}

// Each case changes one condition of the chain: the option file, the content of the delivery box,
// the card or the guard. The billing number has to arrive in every case, since only the chain is
// conditional.
TEST_F(RekisteririviTest, DeliveryChainRunsOnlyWhenEverythingAllowsIt) {
    struct Tapaus {
        const char* kuvaus;
        const char* asiakas;
        const char* toimos; // content of toimos.oma, nullptr: no file
        // Text in the delivery number box before the pick; a case without a chain expects to find
        // it there unchanged.
        const char* toimitusRuutu;
        // Value of gHaetaanToimOs before the pick; true plays a chain that is already under way.
        bool vahti;
        bool ketju;
    };
    const Tapaus tapaukset[] = {
        {"no option file", "1001", nullptr, "", false, true},
        {"option on", "1001", "chkHaeToimOs = 1\r\n", "", false, true},
        {"option off", "1001", "chkHaeToimOs = 0\r\n", "", false, false},
        {"delivery customer already there", "1001", nullptr, "777", false, false},
        {"card without a delivery customer", "1003", nullptr, "", false, false},
        {"chain of another double-click running", "1001", nullptr, "", true, false},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        // The option file outlives a round. Without the removal, the 0 written for "option off"
        // would still apply in the next case, which would then pass without testing the filled
        // delivery box.
        QFile::remove(company + "toimos.oma");
        if (t.toimos) kirjoita(company + "toimos.oma", t.toimos);
        auto& w = myyntiEnterilla();
        // Set in every round, also to an empty text, so that a 1002 from an earlier chain cannot
        // be taken for a delivery customer already there.
        w.txtToimAsno.setText(t.toimitusRuutu);
        // The list belongs to the fixture and would otherwise add up over the rounds, spoiling the
        // size check of 0 or 1.
        toimitusEnterit.clear();
        Poiminta::gHaetaanToimOs = t.vahti;
        asiakkaalle(t.asiakas);
        Poiminta::AsiakasTilaukseen(forms::instance<frmAsiakas>().datAsiakas);
        EXPECT_EQ(toimitusEnterit.size(), t.ketju ? 1 : 0);
        EXPECT_EQ(w.txtToimAsno.Text(), t.ketju ? QString("1002") : QString(t.toimitusRuutu));
        EXPECT_EQ(w.txtAsno.Text(), t.asiakas);
        // The guard is global and the last case raises it by hand. Left up, it would keep the
        // chain from running in whatever test comes next.
        Poiminta::gHaetaanToimOs = false;
    }
    EXPECT_TRUE(reports.isEmpty());
}

// Supplier 1002 has a blank payment term and no pick-up point, supplier 1001 has both. Picking
// them in that order shows first that nothing is overwritten or chained, and then that both
// happen.
TEST_F(RekisteririviTest, SupplierBringsItsPaymentTermAndPickUpPoint) {
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "1001"},
                                      {"Nimi", "Tukku Oy"},
                                      {"Vapaa1", "14 pv netto  "},
                                      {"Noutopisteosoite", "1002"},
                                      {"Alennusprosentti", 3.0}});
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "1002"}, {"Nimi", "Varasto"}, {"Vapaa1", "   "}});
    auto& w = osto();
    QStringList noudot;
    // The handler refers to the local list, so it is valid only until this test body ends.
    w.txtNoutoNo.KeyPress = [&](int& KeyAscii) {
        if (KeyAscii == forms::vbKeyReturn) noudot << w.txtNoutoNo.Text();
    };
    auto& toimittajat = forms::instance<frmToimittaja>();
    // Row 2, column 1 of the purchase header is the payment term. It gets a known text first,
    // because otherwise a term left alone could not be told from one that was emptied.
    gOsOts1(2, 1) = "käteinen";

    toimittajat.datToimittaja.Recordset().FindFirst("Numero = '1002'");
    Poiminta::ToimittajaTilaukseen(toimittajat.datToimittaja);
    EXPECT_EQ(w.txtTavToimNo.Text(), "1002");
    EXPECT_EQ(gTavToim(0, 1).toString(), "Varasto");
    EXPECT_EQ(gOsOts1(2, 1).toString(), "käteinen"); // a blank payment term changes nothing
    EXPECT_TRUE(noudot.isEmpty());

    // The second pick goes into the same order: number, name and term are replaced, the blanks
    // after "14 pv netto" are dropped, and the pick-up number 1002 receives one Enter.
    toimittajat.datToimittaja.Recordset().FindFirst("Numero = '1001'");
    Poiminta::ToimittajaTilaukseen(toimittajat.datToimittaja);
    EXPECT_EQ(w.txtTavToimNo.Text(), "1001");
    EXPECT_EQ(gTavToim(0, 1).toString(), "Tukku Oy");
    EXPECT_EQ(gOsOts1(2, 1).toString(), "14 pv netto");
    EXPECT_EQ(noudot, QStringList{"1002"});
    EXPECT_FALSE(Poiminta::gHaetaanNouto);
    EXPECT_EQ(forms::ActiveControl(), &w.grdTavToim);
    EXPECT_TRUE(reports.isEmpty());
}

// Both roles meet the same disabled grid. The viewer's pick ends silently, the main user's leaves
// one report, and in both the number and the payment term are already in the order, so the failing
// step must not come before them.
TEST_F(RekisteririviTest, ViewerGoesOnPastALockedSupplierGrid) {
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "1001"}, {"Nimi", "Tukku Oy"}, {"Vapaa1", "30 pv"}});
    struct Tapaus {
        Aloitus::Rooli rooli;
        // Expected number of reports, which also labels the round in a failure message.
        int ilmoituksia;
    };
    // The viewer comes first and the main user last, so the global role is left at the main user
    // when the loop ends.
    for (const Tapaus t : {Tapaus{Aloitus::Rooli::Katsoja, 0}, Tapaus{Aloitus::Rooli::Paakayttaja, 1}}) {
        SCOPED_TRACE(t.ilmoituksia);
        reports.clear();
        Aloitus::asetaRooli(t.rooli);
        auto& w = osto();
        w.grdTavToim.setEnabled(false); // the viewer's lock disables the window's grids
        // Emptied in each round, so that "30 pv" must come from this pick and not from the one
        // made under the other role.
        gOsOts1(2, 1) = QVariant();
        auto& toimittajat = forms::instance<frmToimittaja>();
        toimittajat.datToimittaja.Recordset().FindFirst("Numero = '1001'");
        Poiminta::ToimittajaTilaukseen(toimittajat.datToimittaja);
        EXPECT_EQ(w.txtTavToimNo.Text(), "1001");
        EXPECT_EQ(gOsOts1(2, 1).toString(), "30 pv");
        ASSERT_EQ(reports.size(), t.ilmoituksia);
        if (t.ilmoituksia) {
            EXPECT_EQ(reports[0].virhe, 5);
            EXPECT_EQ(reports[0].koodi, 5003);
            EXPECT_EQ(reports[0].rutiini, "grdToimittaja_DblClick");
        }
    }
}

// Five products go through the choice of account: the card's own account code first, then the VAT
// table by rate, then nothing. The missing VAT rate and unit come from the defaults in perus.oma.
TEST_F(RekisteririviTest, ProductRowsTakeAccountByTheVatTable) {
    // Rate 24 is listed twice on purpose, with 3001 after 3000, and rates 0 and 12 are not listed
    // at all. The order of the rows is part of the test.
    alvTilit({{24, "3000"}, {14, "3010"}, {24, "3001"}, {10, "3020"}});
    kirjoita(company + "perus.oma", "OLETUSALVKOODI = 24%\r\nOLETUSYKSIKKÖKOODI = kpl\r\n");
    struct Tapaus {
        const char* tuote;
        // An invalid value leaves the field off the card, which is not the same as 0.0: T3 without
        // a rate gets the default 24, T4 with 0.0 keeps 0.
        QVariant alv;
        // nullptr leaves the account code off the card while "" stores an empty one. T2 and T3
        // show that both lead to the VAT table and to 3001.
        const char* tiliointikoodi;
        double alvRivilla;
        const char* tili;
    };
    const Tapaus tapaukset[] = {
        {"T1", 14.0, "4000", 14, "4000"},        // own account
        {"T2", 24.0, "", 24, "3001"},            // the last matching row wins
        {"T3", QVariant(), nullptr, 24, "3001"}, // no VAT code: the default, "%" dropped
        {"T4", 0.0, nullptr, 0, ""},             // rate 0 without a 0 % row
        {"T5", 12.0, nullptr, 12, ""},           // no row for the rate: no account, as a rate without one
    };
    for (const Tapaus& t : tapaukset) {
        QVariantMap kortti{
            {"Tuotenumero", t.tuote}, {"Nimike", QString("Tuote ") + t.tuote}, {"Myyntihinta", 10.0}};
        if (t.alv.isValid()) kortti["ALVkoodi"] = t.alv;
        if (t.tiliointikoodi) kortti["Tiliöintikoodi"] = t.tiliointikoodi;
        lisaa("Tuotteet", kortti);
    }
    auto& w = myynti();
    auto& tuotteet = forms::instance<frmTuote>();
    // Each pick adds one row, so row i must belong to case i; the checks below rely on that order.
    for (const Tapaus& t : tapaukset) {
        tuotteet.datTuote.Recordset().FindFirst(QString("Tuotenumero = '%1'").arg(t.tuote));
        Poiminta::TuoteTilaukseen(tuotteet.datTuote);
    }
    const QVector<QVariantMap> rivit = tyorivit(w);
    ASSERT_EQ(rivit.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(tapaukset[i].tuote);
        EXPECT_EQ(rivit[i]["Tuotenumero"].toString(), tapaukset[i].tuote);
        EXPECT_EQ(rivit[i].value("kp-tili").toString(), tapaukset[i].tili);
        EXPECT_DOUBLE_EQ(rivit[i]["alv %"].toDouble(), tapaukset[i].alvRivilla);
        EXPECT_EQ(rivit[i]["Yksikkö"].toString(), "kpl");
    }
    EXPECT_TRUE(reports.isEmpty());
}

// The card gives no quantity, its unit has blanks on both sides, and its rate is found in the VAT
// table. The pick has to trim the unit, keep the price 2.5 and run the row arithmetic without any
// further input.
TEST_F(RekisteririviTest, SalesProductIsPricedAndComputed) {
    alvTilit({{24, "3000"}});
    lisaa("Tuotteet", {{"Tuotenumero", "100"},
                       {"Nimike", "Kynä"},
                       {"Yksikkö", " kpl "},
                       {"Myyntihinta", 2.5},
                       {"ALVkoodi", 24.0}});
    auto& w = myynti();
    auto& tuotteet = forms::instance<frmTuote>();
    tuotteet.datTuote.Recordset().FindFirst("Tuotenumero = '100'");
    Poiminta::TuoteTilaukseen(tuotteet.datTuote);
    const QVector<QVariantMap> rivit = tyorivit(w);
    ASSERT_EQ(rivit.size(), 1);
    EXPECT_EQ(rivit[0]["Nimike"].toString(), "Kynä");
    EXPECT_EQ(rivit[0]["Yksikkö"].toString(), "kpl");
    EXPECT_DOUBLE_EQ(rivit[0]["a-hinta"].toDouble(), 2.5);
    // The row arithmetic ran on the new row: the empty quantity became 1.
    EXPECT_DOUBLE_EQ(rivit[0].value("Määrä").toDouble(), 1.0);
    // Only the sign is checked: a gross amount above zero is enough to show that the computation
    // reached the last amount column.
    EXPECT_GT(rivit[0].value("brutto e").toDouble(), 0.0);
    EXPECT_TRUE(reports.isEmpty());
}

// The same product is picked twice, first from the customer's own register and then from the
// company's. The prices 7 and 9 tell which register a row was taken from.
TEST_F(RekisteririviTest, CustomersOwnProductRegisterGivesItsPriceWithoutDiscount) {
    lisaa("Tuotteet", {{"Tuotenumero", "100"}, {"Nimike", "Kynä"}, {"Myyntihinta", 9.0}, {"ALVkoodi", 24.0}});
    // The file name is the customer number with .kvt in the company folder. It has to agree with
    // the number typed into txtAsno below, since that pair is what makes it this customer's
    // register.
    const QString oma = company + "1001.kvt";
    {
        // The inner block lets the recordset and the database go out of scope before the register
        // window opens the same file.
        db::Database kanta = db::CreateDatabase(oma);
        kanta.Execute(KoAstuote::luontilause(KoAstuote::yritystietokannanTaulu("Tuotteet")));
        db::Recordset rs = kanta.OpenRecordset("Tuotteet", db::dbOpenDynaset);
        rs.AddNew();
        rs["Tuotenumero"] = "100";
        rs["Nimike"] = "Kynä";
        rs["Myyntihinta"] = 7.0;
        rs["ALVkoodi"] = 24.0;
        rs.Update();
    }
    auto& w = myynti();
    w.txtAsno.setText("1001");
    auto& tuotteet = forms::instance<frmTuote>();
    // The window is pointed at the other file and refreshed. Each register holds a single product,
    // so no FindFirst is needed to reach it.
    tuotteet.datTuote.setDatabaseName(oma);
    tuotteet.datTuote.setRecordSource("Tuotteet");
    tuotteet.datTuote.Refresh();
    Poiminta::TuoteTilaukseen(tuotteet.datTuote);

    tuotteet.datTuote.setDatabaseName(Globaalit::gdbkvx);
    tuotteet.datTuote.Refresh();
    Poiminta::TuoteTilaukseen(tuotteet.datTuote);

    const QVector<QVariantMap> rivit = tyorivit(w);
    ASSERT_EQ(rivit.size(), 2);
    EXPECT_DOUBLE_EQ(rivit[0]["a-hinta"].toDouble(), 7.0);
    // The card of customer 1001 carries Alennus 10, yet a price from the customer's own register
    // is already the customer's price, so the row must show 0.
    EXPECT_DOUBLE_EQ(rivit[0].value("ale %").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(rivit[1]["a-hinta"].toDouble(), 9.0);
    EXPECT_TRUE(reports.isEmpty());
}

// A purchase row takes other fields of the same card than a sales row. Ostonimike holds only
// blanks, so the name falls to Nimike2 and not to Nimike, and the price is Ostohinta 4 instead of
// Myyntihinta 9.
TEST_F(RekisteririviTest, PurchaseProductTakesPurchaseNameAndPrice) {
    lisaa("Tuotteet", {{"Tuotenumero", "200"},
                       {"Nimike", "Myyntinimi"},
                       {"Ostonimike", "  "},
                       {"Nimike2", "Ostajan nimi"},
                       {"Tilausnumero", "S-200"},
                       {"Ostohinta", 4.0},
                       {"Myyntihinta", 9.0},
                       {"ALVkoodi", 24.0}});
    auto& w = osto();
    auto& tuotteet = forms::instance<frmTuote>();
    tuotteet.datTuote.Recordset().FindFirst("Tuotenumero = '200'");
    Poiminta::TuoteTilaukseen(tuotteet.datTuote);
    const QVector<QVariantMap> rivit = tyorivit(w);
    ASSERT_EQ(rivit.size(), 1);
    EXPECT_EQ(rivit[0]["Nimike"].toString(), "Ostajan nimi");
    EXPECT_EQ(rivit[0]["Tuotenumeronne"].toString(), "S-200");
    EXPECT_DOUBLE_EQ(rivit[0]["a-hinta valuutassa"].toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(rivit[0]["alv % valuutassa"].toDouble(), 24.0);
    EXPECT_TRUE(reports.isEmpty());
}

// The pick fails on a field missing from the register, after a new row may already have been
// started. The test asks for one report, no open edit and no row, and then for a normal pick in
// the same window.
TEST_F(RekisteririviTest, FailedProductDoubleClickLeavesNoHalfRow) {
    lisaa("Tuotteet", {{"Tuotenumero", "100"}, {"Nimike", "Kynä"}, {"Myyntihinta", 9.0}, {"ALVkoodi", 24.0}});
    // A customer's own product register from an older layout: no account-code field.
    const QString oma = company + "1001.kvt";
    {
        // The layout is the company's own table definition with one field taken out, so the
        // missing account code is the only difference that can make the pick fail.
        KoAstuote::Taulu t = KoAstuote::yritystietokannanTaulu("Tuotteet");
        t.kentat.erase(std::remove_if(t.kentat.begin(), t.kentat.end(),
                                      [](const KoAstuote::Kentta& k) { return k.nimi == "Tiliöintikoodi"; }),
                       t.kentat.end());
        db::Database kanta = db::CreateDatabase(oma);
        kanta.Execute(KoAstuote::luontilause(t));
        kanta.Execute("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('100', 'Kynä', 7)");
    }
    auto& w = myynti();
    w.txtAsno.setText("1001");
    auto& tuotteet = forms::instance<frmTuote>();
    tuotteet.datTuote.setDatabaseName(oma);
    tuotteet.datTuote.setRecordSource("Tuotteet");
    tuotteet.datTuote.Refresh();
    // Played through the grid's own event here, not by calling TuoteTilaukseen directly as the
    // other product tests do.
    h->dblClick(tuotteet.grdTuote);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].rutiini, "grdTuote_DblClick");
    // An AddNew left pending would stay in the window's recordset and get in the way of the next
    // pick, so the edit mode is checked apart from the row count.
    EXPECT_EQ(w.datTuoterivit.Recordset().getEditMode(), db::dbEditNone);
    EXPECT_TRUE(tyorivit(w).isEmpty());

    // The next pick from the company's register gives one whole row.
    tuotteet.datTuote.setDatabaseName(Globaalit::gdbkvx);
    tuotteet.datTuote.Refresh();
    h->dblClick(tuotteet.grdTuote);
    const QVector<QVariantMap> rivit = tyorivit(w);
    ASSERT_EQ(rivit.size(), 1);
    EXPECT_DOUBLE_EQ(rivit[0]["a-hinta"].toDouble(), 9.0);
    // Still the one report of the failed pick; the second one added none.
    EXPECT_EQ(reports.size(), 1);
}

// No order window is opened and the stage is set to "tk". The pick then has nowhere to put the
// product, and it must say so in one report under the register window's name and not fail
// silently.
TEST_F(RekisteririviTest, ProductWithoutOrderWindowOfTheStageIsReported) {
    lisaa("Tuotteet", {{"Tuotenumero", "100"}, {"Nimike", "Kynä"}});
    Globaalit::gTyovaihe = "tk";
    auto& tuotteet = forms::instance<frmTuote>();
    Poiminta::TuoteTilaukseen(tuotteet.datTuote);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5003);
    EXPECT_EQ(reports[0].moduuli, "frmTuote");
    EXPECT_EQ(reports[0].rutiini, "grdTuote_DblClick");
}

} // namespace
