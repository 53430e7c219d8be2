// Registers updated from an order: the products of new rows into Tuotteet, the billing
// customer or goods supplier offered to its register, the "vie kortistoon" button, the
// customer window refresh, the purchase name and the layout files of a new company.
#include "tests/orders/calc/poiminta/PoimintaFixture.h"

#include "orders/calc/RekisteriinTallennus.h"
#include "platform/forms/Constants.h"
#include "shell/Kaynnistys.h"
#include "tests/platform/db/DbTestSupport.h"

#include <QRegularExpression>

using namespace poimintatest;
using namespace Tilausikkunat;

namespace {

// Runs the functions that carry order data back to the product, customer and supplier registers,
// then reads the company database to see what was stored. A test typically seeds cards, opens the
// sales or purchase window, fills its working rows or an address block, queues the answer to the
// expected message box and calls the function. Cards are added before the windows that load them,
// and an answer is queued before the call that asks for it. The order windows, the address blocks
// and the stage in gTyovaihe are global: osto() sets the stage to "os", while myynti() leaves it
// as it is.
class RekisteriinTallennusTest : public PoimintaTest {
  protected:
    // Appends a working row of the window with the given fields.
    static void rivi(testikkunat::TestTilausikkunaPohja& w, const QVariantMap& kentat) {
        // The row goes through the window's own data control, so the window must come from
        // myynti() or osto(), which bind that control to the working database.
        forms::DataRecordset rs = w.datTuoterivit.Recordset();
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
    }

    // Puts value i in column 1 of row i. Rows beyond the list keep their old content, so callers
    // pass all six cells, blanks included, to clear what an earlier step left.
    static void lohkoon(Otsikkotaulu& lohko, const QStringList& arvot) {
        for (int i = 0; i < arvot.size(); ++i)
            lohko(i, 1) = arvot[i];
    }
};

// The same five rows are saved under four settings. With saving on, two become cards: T-1 from its
// first row, and O'Neill. The free text row has no number, 100 already has a card and the second
// T-1 row is a repeat.
TEST_F(RekisteriinTallennusTest, NewProductsOfTheRowsAreAddedOnce) {
    lisaa("Tuotteet", {{"Tuotenumero", "100"}, {"Nimike", "Vanha"}, {"Myyntihinta", 1.0}});
    struct Tapaus {
        const char* kuvaus;
        const char* vaihe;
        const char* talltuot; // nullptr: no file
        bool lisataan;
        bool eraajo; // a save inside a batch: mode "silmukassa" and the batch flag
    };
    const Tapaus tapaukset[] = {
        {"sales, no option file", "my", nullptr, true, false},
        {"sales, option off", "my", "chkTallenna = 0\r\n", false, false},
        {"purchase, option on", "os", "chkTallenna = 1\r\n", true, false},
        {"sales inside a batch", "my", nullptr, true, true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        forms::resetAll();
        {
            // Card 100 survives, so every round starts from exactly one card and the counts below
            // hold for each case.
            db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
            kanta.Execute("DELETE * FROM Tuotteet WHERE Tuotenumero <> '100'");
        }
        // Removed before the optional write, because the last case expects the default behaviour
        // without a file and would otherwise read the "chkTallenna = 1" left by the purchase case.
        QFile::remove(company + "talltuot.oma");
        if (t.talltuot) kirjoita(company + "talltuot.oma", t.talltuot);
        const bool osto = QString(t.vaihe) == "os";
        // The two windows have different types, so both are cast to their common base for the
        // conditional. The local flag hides the method of the same name, hence this->.
        auto& w = osto ? static_cast<testikkunat::TestTilausikkunaPohja&>(this->osto())
                       : static_cast<testikkunat::TestTilausikkunaPohja&>(myynti());
        // myynti() does not set the stage, so without this the last sales case would still run
        // with the "os" of the purchase case before it.
        Globaalit::gTyovaihe = t.vaihe;
        // The row fields as the row entry fills them: a purchase row keeps its prices
        // and its VAT percentage in the currency fields.
        const char* hinta = osto ? "a-hinta valuutassa" : "a-hinta";
        const char* alv = osto ? "alv % valuutassa" : "alv %";
        rivi(w, {{"Tuotenumero", "T-1"},
                 {"Tuoteryhmä", "R"},
                 {"Nimike", "Uusi"},
                 {"Yksikkö", "kpl"},
                 {hinta, 3.5},
                 {alv, 24.0}});
        rivi(w, {{"Nimike", "vapaata tekstiä"}});
        rivi(w, {{"Tuotenumero", "100"}, {"Nimike", "Vanha muutettu"}, {hinta, 9.0}});
        rivi(w, {{"Tuotenumero", "T-1"}, {"Nimike", "Toinen rivi"}, {hinta, 7.0}});
        // The apostrophe would end a quoted SQL literal early if the number were put into a
        // criterion as it stands.
        rivi(w, {{"Tuotenumero", "O'Neill"}, {"Nimike", "Heittomerkki"}});

        Aloitus::gSilmukassa = t.eraajo;
        if (t.eraajo)
            LsTiedosto::TallennaUudetTuotteet(QString("silmukassa"));
        else
            LsTiedosto::TallennaUudetTuotteet();
        // The flag is global, so it is put back before the checks and the next round.
        Aloitus::gSilmukassa = false;

        const QVector<QVariantMap> tuotteet = rivit("Tuotteet");
        // Three is 100, T-1 and O'Neill; one is card 100 alone. A wrong count stops here, before
        // the rows are indexed.
        ASSERT_EQ(tuotteet.size(), t.lisataan ? 3 : 1);
        EXPECT_EQ(tuotteet[0]["Nimike"].toString(), "Vanha"); // an existing card is not touched
        if (!t.lisataan) continue;
        const QVariantMap& uusi = tuotteet[1];
        EXPECT_EQ(uusi["Tuotenumero"].toString(), "T-1");
        EXPECT_EQ(uusi["Nimike"].toString(), "Uusi"); // from the first row of the number
        EXPECT_EQ(uusi["Yksikkö"].toString(), "kpl");
        EXPECT_DOUBLE_EQ(uusi["ALVkoodi"].toDouble(), 24.0);
        EXPECT_DOUBLE_EQ(uusi.value(osto ? "Ostohinta" : "Myyntihinta").toDouble(), 3.5);
        // rivit() leaves Null fields out, so a missing key means that the price of the other trade
        // direction was never filled in.
        EXPECT_FALSE(uusi.contains(osto ? "Myyntihinta" : "Ostohinta"));
        EXPECT_EQ(tuotteet[2]["Tuotenumero"].toString(), "O'Neill");
        // The product window shows the new cards.
        EXPECT_EQ(forms::instance<frmTuote>().datTuote.Recordset().RecordCount(), 3);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RekisteriinTallennusTest, EachRowsProductIsLookedUpThroughTheProductNumberIndex) {
    for (int i = 0; i < 30; ++i)
        lisaa("Tuotteet", {{"Tuotenumero", QString("V-%1").arg(i)}, {"Nimike", "Vanha"}});
    Globaalit::gTyovaihe = "my";
    auto& w = myynti();
    rivi(w, {{"Tuotenumero", "v-7"}, {"Nimike", "Vanha"}});
    rivi(w, {{"Tuotenumero", "Uusi-1"}, {"Nimike", "Uusi"}});
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx); // the save's own connection
    // The log has to be attached before the save, and to the same connection, to catch the lookups
    // the save runs.
    dbtest::StatementLog loki(kanta.handle());
    LsTiedosto::TallennaUudetTuotteet();
    // Keeps the statements that compare the product number without regard to case. The minimum
    // count below also stops the loop from passing on an empty list.
    const QStringList haut = loki.statements.filter(QRegularExpression("Tuotenumero\"? COLLATE NOCASE"));
    // Each row's lookup, and the refreshed product window's return to its card.
    ASSERT_GE(haut.size(), 2) << loki.statements.join("\n").toStdString();
    for (const QString& sql : haut) {
        const QString plan = dbtest::queryPlan(kanta.handle(), sql);
        // Both conditions are needed: a plan may name the index for one step and still scan a
        // table in another.
        EXPECT_TRUE(plan.contains("INDEX korvio_key_Tuotteet_Tuotenumero") && !plan.contains("SCAN"))
            << sql.toStdString() << "\n" << plan.toStdString();
    }
    // v-7 is the card V-7 with its case ignored; only Uusi-1 is added.
    EXPECT_EQ(rivit("Tuotteet").size(), 31);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Walks one function through its outcomes: nothing to save, a changed card, unchanged data, a
// missing number and an unknown number. What it asks depends on the number box and the billing
// block compared with the register.
TEST_F(RekisteriinTallennusTest, BillingPartyIsOfferedToTheCustomerRegister) {
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Nimi", "Vanha Oy"}, {"Osoite", "Katu 1"}, {"Maksuehto", "14"}});
    auto& w = myynti();
    auto& asiakkaat = forms::instance<frmAsiakas>();

    // Nothing typed: nothing asked.
    Syotto::TallennaAsiakasKortistoon();
    EXPECT_EQ(rivit("Asiakkaat").size(), 1);

    // The number of a card whose address differs: only the six block fields change.
    w.txtAsno.setText("1001");
    lohkoon(gLaskOs, {"Vanha Oy", "", "Uusi katu 2", "", "", ""});
    h->expectMsgBox("Tallennanko asiakkaan muuttuneet tiedot kortistoon?", forms::vbNo);
    Syotto::TallennaAsiakasKortistoon();
    EXPECT_EQ(rivit("Asiakkaat")[0]["Osoite"].toString(), "Katu 1");
    // The refusal left the card as it was, so the block still differs from it and the same call
    // asks again.
    h->expectMsgBox("Asiakkaan tiedot muuttuneet", forms::vbYes);
    Syotto::TallennaAsiakasKortistoon();
    QVariantMap kortti = rivit("Asiakkaat")[0];
    EXPECT_EQ(kortti["Osoite"].toString(), "Uusi katu 2");
    // The payment term is not part of the address block, so updating the card must leave it alone.
    EXPECT_EQ(kortti["Maksuehto"].toString(), "14");
    EXPECT_FALSE(kortti.contains("Lisänimi")); // a blank cell is stored as Null

    // The same data again: no question.
    Syotto::TallennaAsiakasKortistoon();

    // No number, a filled block: the next free number and a new card.
    w.txtAsno.setText("  ");
    lohkoon(gLaskOs, {" Uusi Ab ", "", "", "", "", "1234567-8"});
    h->expectMsgBox("Asiakasnumeroa ei ole", forms::vbYes);
    Syotto::TallennaAsiakasKortistoon();
    // The highest number in the register is 1001, so the new card gets 1002, which is also written
    // back to the order.
    EXPECT_EQ(w.txtAsno.Text(), "1002");
    const QVector<QVariantMap> kortit = rivit("Asiakkaat", "Numero = '1002'");
    ASSERT_EQ(kortit.size(), 1);
    EXPECT_EQ(kortit[0]["Nimi"].toString(), "Uusi Ab");
    EXPECT_EQ(kortit[0]["Y-tunnus"].toString(), "1234567-8");
    // The open customer window has moved to the new card.
    EXPECT_EQ(asiakkaat.datAsiakas.Recordset()["Numero"].text(), "1002");

    // A typed number that has no card.
    w.txtAsno.setText("2000");
    h->expectMsgBox("Asiakasta ei ole kortistossa", forms::vbYes);
    Syotto::TallennaAsiakasKortistoon();
    EXPECT_EQ(rivit("Asiakkaat", "Numero = '2000'").size(), 1);
    EXPECT_TRUE(reports.isEmpty());
}

// The supplier register starts empty, so there is no highest number to continue from and numbering
// begins at 1001.
TEST_F(RekisteriinTallennusTest, GoodsSupplierIsOfferedToTheSupplierRegister) {
    auto& w = osto();
    w.txtTavToimNo.setText("");
    lohkoon(gTavToim, {"Tukku Oy", "", "", "", "", ""});
    h->expectMsgBox("Toimittajanumeroa ei ole", forms::vbYes);
    Syotto::TallennaToimittajaKortistoon();
    EXPECT_EQ(w.txtTavToimNo.Text(), "1001");
    EXPECT_EQ(rivit(Aloitus::gToimittajaTaulu).size(), 1);
    EXPECT_TRUE(reports.isEmpty());
}

// Unlike the offer made on saving, the button acts just when the number box is empty, and it
// insists on a name.
TEST_F(RekisteriinTallennusTest, NewCardButton) {
    lisaa("Asiakkaat", {{"Numero", "1500"}, {"Nimi", "Olemassa"}});
    auto& w = myynti();

    w.txtAsno.setText("1500");
    lohkoon(gLaskOs, {"Joku", "", "", "", "", ""});
    LsTiedosto::TallennaUusiAsiakas(); // a number in the box: nothing
    EXPECT_EQ(rivit("Asiakkaat").size(), 1);

    w.txtAsno.setText("");
    // The street alone is not enough: a name of spaces is treated as missing.
    lohkoon(gLaskOs, {"  ", "", "Katu", "", "", ""});
    h->expectMsgBox("Syötä ainakin asiakkaan nimi.");
    LsTiedosto::TallennaUusiAsiakas();

    lohkoon(gLaskOs, {"Uusi Oy ", "", "Katu 5", "", "", ""});
    // The question shows the name without its trailing space, although the card stores it with the
    // space.
    h->expectMsgBox("Lisätäänkö asiakas Uusi Oy kortistoon?", forms::vbNo);
    LsTiedosto::TallennaUusiAsiakas();
    // A refusal must not use up or show a number; the box is filled after a yes, here with 1500 +
    // 1.
    EXPECT_EQ(w.txtAsno.Text(), "");
    h->expectMsgBox("Uusi asiakas", forms::vbYes);
    LsTiedosto::TallennaUusiAsiakas();
    EXPECT_EQ(w.txtAsno.Text(), "1501");
    const QVector<QVariantMap> kortit = rivit("Asiakkaat", "Numero = '1501'");
    ASSERT_EQ(kortit.size(), 1);
    EXPECT_EQ(kortit[0]["Nimi"].toString(), "Uusi Oy "); // the block value as it stands
    EXPECT_EQ(kortit[0]["Osoite"].toString(), "Katu 5");
    EXPECT_EQ(forms::instance<frmAsiakas>().datAsiakas.Recordset().RecordCount(), 2);

    auto& o = osto();
    o.txtTavToimNo.setText("");
    lohkoon(gTavToim, {"Tukku", "", "", "", "", ""});
    h->expectMsgBox("Lisätäänkö toimittaja Tukku kortistoon?", forms::vbYes);
    LsTiedosto::TallennaUusiToimittaja();
    EXPECT_EQ(o.txtTavToimNo.Text(), "1001");
    EXPECT_EQ(rivit(Aloitus::gToimittajaTaulu).size(), 1);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RekisteriinTallennusTest, CustomerWindowRefreshKeepsTheCustomer) {
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Nimi", "A"}});
    lisaa("Asiakkaat", {{"Numero", "1002"}, {"Nimi", "B"}});
    auto& w = myynti();
    auto& asiakkaat = forms::instance<frmAsiakas>();
    // Standing on the second card makes the check meaningful, since a refresh that simply fell
    // back to the first record would show 1001.
    asiakkaat.datAsiakas.Recordset().FindFirst("Numero = '1002'");
    lisaa("Asiakkaat", {{"Numero", "1003"}, {"Nimi", "C"}}); // added elsewhere meanwhile
    // Reloading the customer window must not pull the focus away from the order's number box.
    w.txtAsno.SetFocus();
    Syotto::UudistaAsiakkaatIkkuna();
    EXPECT_EQ(asiakkaat.datAsiakas.Recordset().RecordCount(), 3);
    EXPECT_EQ(asiakkaat.datAsiakas.Recordset()["Numero"].text(), "1002");
    EXPECT_EQ(forms::ActiveControl(), &w.txtAsno);
    EXPECT_TRUE(reports.isEmpty());
}

// The name is the first of Ostonimike, Nimike2 and Nimike that is neither Null nor blank, trimmed.
// In the second case "   " is passed over and "Toinen " gives "Toinen".
TEST_F(RekisteriinTallennusTest, PurchaseName) {
    struct Tapaus {
        QVariant ostonimike, nimike2, nimike;
        const char* odotettu;
    };
    const Tapaus tapaukset[] = {
        {" Osto ", "Toinen", "Nimi", "Osto"},
        {"   ", "Toinen ", "Nimi", "Toinen"},
        {"   ", QVariant(), " Nimi ", "Nimi"},
        {QVariant(), "", "Nimi", "Nimi"},
    };
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    db::Recordset rs = kanta.OpenRecordset("Tuotteet", db::dbOpenDynaset);
    for (const Tapaus& t : tapaukset) {
        rs.AddNew();
        rs["Ostonimike"] = t.ostonimike;
        rs["Nimike2"] = t.nimike2;
        rs["Nimike"] = t.nimike;
        rs.Update();
        // The function reads the current record, so the cursor is moved to the row just added.
        rs.MoveLast();
        EXPECT_EQ(LsTiedosto::fkvx_Ostonimike(rs), t.odotettu);
    }
    // This recordset lacks the first two fields, so the function returns an empty text and reports
    // error 8372, even though Nimike is there.
    db::Recordset ilman = kanta.OpenRecordset("SELECT Nimike FROM Tuotteet", db::dbOpenSnapshot);
    EXPECT_EQ(LsTiedosto::fkvx_Ostonimike(ilman), "");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 8372);
}

TEST_F(RekisteriinTallennusTest, LayoutFilesAreCopiedIntoTheNewCompany) {
    QDir(scratch.path()).mkpath("uusi");
    const QString kohde = scratch.path() + "/uusi/";
    kirjoita(dataRoot + "/tilaus.lom", "uusi pohja");
    kirjoita(dataRoot + "/LAHETE.LOM", "iso pääte");
    kirjoita(dataRoot + "/muu.txt", "ei pohja");
    // An older layout of the same name is already in the target folder and must be replaced, not
    // kept.
    kirjoita(kohde + "tilaus.lom", "vanha pohja");
    LsTiedosto::KopioiLomakesovituksetYrityksenKansioon(dataRoot, kohde);
    QFile f(kohde + "tilaus.lom");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "uusi pohja");
    // The extension is matched without regard to case, and the file keeps its own spelling.
    EXPECT_TRUE(QFile::exists(kohde + "LAHETE.LOM"));
    EXPECT_FALSE(QFile::exists(kohde + "muu.txt"));
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
