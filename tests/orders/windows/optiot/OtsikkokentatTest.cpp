// The header-field settings: the dialog's rows and register fields, OK re-running the
// header set-up with the new titles and refilling from the party's card, the mandatory
// check before saving and printing, and the cursor start of a new document.
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/Otsikkokentat.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/Tilausoptiot.h"
#include "orders/windows/frmMaaritaOtsikkokentat.h"
#include "platform/db/Database.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"
#include "tests/orders/windows/optiot/OptiotFixture.h"

#include <QVariantMap>

using namespace optiotest;
using namespace Tilausikkunat;
using testikkunat::TestMyyntitilaus;
using testikkunat::TestOstotilaus;

namespace {

// The position in this list is the row number in the dialog, in the settings file and in the
// header block. A purchase order has no Myyjämme (row 11), so the rows after it move up by one:
// Lavamäärä is row 14 in sales and row 13 in purchases.
const QStringList kMyyntirivit{"Tilausnumero",     "Päivämäärä",          "Maksuehto",   "Huomautusaika",
                               "Viivekorko",       "Viitteenne",          "Viitteemme",  "Toimitustapa",
                               "Toivottu toim.pv", "Vahvistettu toim.pv", "Toim.viikko", "Myyjämme",
                               "Alennusperusteet", "Erikoisehdot",        "Lavamäärä"};

// Every test starts with a newly created company database, known basic settings and known last
// document numbers. A header set up as a new document's can therefore be told from a kept one by
// its number: 101 in sales, 501 in purchases.
class OtsikkokentatTest : public OptiotTest {
  protected:
    void SetUp() override {
        OptiotTest::SetUp();
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        // These company defaults reach the header of a new sales order; the 8 pv is looked for
        // later in row 3, Huomautusaika.
        kirjoita("perus.oma", {"HUOMAUTUSAIKA = 8 pv", "VIIVEKORKO = 11,5"});
        Aloitus::gUudenTilauksenPvm = "14.12.2026";
        gViimeisinMyyntitilausnumero = "100";
        gViimeisinOstotilausnumero = "500";
        // Creating the database must not have reported anything, because the tests below count
        // reports from zero.
        ASSERT_TRUE(reports.isEmpty());
    }

    // Adds one record and assigns just the fields named in the map. The target is the database
    // file itself, so a record has to be added before a form that should find it looks it up.
    static void lisaa(const QString& taulu, const QVariantMap& kentat) {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
    }

    // Returns the field names in the table's own order, which the dialog's lists are expected to
    // follow. The database is opened shared and read-only.
    static QStringList kentat(const QString& taulu) {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx, false, true);
        const db::FieldDefs f = kanta.getTableDefs()[taulu].Fields();
        QStringList nimet;
        for (int i = 0; i < f.Count(); ++i)
            nimet << f[i].Name();
        return nimet;
    }

    // Sets the sales header block up with values in every row.
    static void taytaMyOts1(const QString& arvo) {
        // Column 0 holds the titles and column 1 the values. The set-up comes first because it
        // gives the block its 15 rows and titles; the loop then overwrites the values alone.
        alustaLohko(gMyOts1, kMyyntirivit, 2, nullptr, &MyOts1MR);
        for (int i = 0; i < 15; ++i)
            gMyOts1(i, 1) = arvo;
    }
};

TEST_F(OtsikkokentatTest, DialogListsTheRegisterFieldsAndKeepsTheFixedRowsToThemselves) {
    for (bool osto : {false, true}) {
        SCOPED_TRACE(osto ? "purchase" : "sales");
        forms::resetAll();
        // The cast gives both branches the common base type. Without it the conditional would have
        // two different form classes and no shared type to bind the reference to.
        OtsikkokenttaDialogi& d = osto
                                      ? static_cast<OtsikkokenttaDialogi&>(forms::instance<frmMaaritaOsOts>())
                                      : forms::instance<frmMaaritaMyOts>();
        EXPECT_EQ(d.Caption(),
                  osto ? "Määritä ostotilauksen otsikkokentät" : "Määritä myyntitilauksen otsikkokentät");
        EXPECT_EQ(d.Label3.Caption(), osto ? "Otetaan kenttään tieto toimittjakortiston kentästä:"
                                           : "Otetaan kenttään tieto asiakaskortiston kentästä:");
        // Rows 0 to 10 are the same on both sides; leaving out index 11 gives the 14 purchase
        // rows.
        const QStringList rivinimet =
            osto ? QStringList(kMyyntirivit.mid(0, 11)) + kMyyntirivit.mid(12) : kMyyntirivit;
        // Each list starts with an empty entry, the choice of taking nothing from the card,
        // followed by the fields of the party's table.
        const QStringList odotetut =
            QStringList{QString()} + kentat(osto ? Aloitus::gToimittajaTaulu : "Asiakkaat");
        // Guards the comparison below: two lists that were both nearly empty would match without
        // proving anything.
        ASSERT_GT(odotetut.size(), 10);
        ASSERT_EQ(d.txtOtsikko.Count(), osto ? 14 : 15);
        for (int i = 0; i < rivinimet.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(d.Label2[i].Caption(), rivinimet[i]);
            EXPECT_EQ(d.txtOtsikko[i].Text(), rivinimet[i]);
            QStringList lista;
            for (int k = 0; k < d.cboAkKentta[i].ListCount(); ++k)
                lista << d.cboAkKentta[i].List(k);
            EXPECT_EQ(lista, odotetut);
            // Rows 0, 1, 8, 9 and 10 are the number, the date and the three delivery time rows.
            // Their title and field choice are hidden, though the title box still holds the
            // standard name. The indexes suit both sides because the row missing from purchases
            // comes after them.
            const bool kiintea = i <= 1 || (i >= 8 && i <= 10);
            EXPECT_EQ(d.txtOtsikko[i].Visible(), !kiintea);
            EXPECT_EQ(d.cboAkKentta[i].Visible(), !kiintea);
            EXPECT_EQ(d.cboAkKentta[i].Text(), QString());
            EXPECT_EQ(d.chkPakollinen[i].Value(), 0);
        }
    }
    EXPECT_TRUE(reports.isEmpty());
}

// OK writes the file, sets the block up as a new document's with the new titles and,
// with a customer number in the box, takes the named fields from the customer's card.
TEST_F(OtsikkokentatTest, OkSetsTheHeaderUpAnewAndRefillsFromTheCard) {
    lisaa("Asiakkaat",
          {{"Numero", "1001"}, {"Nimi", "Oy Yksi"}, {"Puhelin", "040 111"}, {"Paikka", "Turku"}});
    lisaa("Asiakkaat",
          {{"Numero", "1002"}, {"Nimi", "Oy Kaksi"}, {"Puhelin", "040 222"}, {"Paikka", "Pori"}});
    auto& w = forms::instance<TestMyyntitilaus>();
    taytaMyOts1("avatusta");
    w.txtAsno.setText("1002");
    // The card form is placed on the second of two customers, so a refill from the wrong record
    // would show up as 040 111 and Turku.
    forms::instance<frmAsiakas>().datAsiakas.Recordset().FindFirst("Numero = '1002'");

    // The handler is registered before avaa() because the dialog is modal: the handler plays the
    // user while that call is still running.
    h->onModal<frmMaaritaMyOts>([this](frmMaaritaMyOts& d) {
        d.txtOtsikko[5].setText("Asiakkaan viite");
        h->choose(d.cboAkKentta[5], "Puhelin");
        h->choose(d.cboAkKentta[14], "Paikka");
        d.chkPakollinen[14].setValue(1);
        h->click(d.cmdOK);
    });
    frmMaaritaMyOts::avaa();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(forms::loadedInstance<frmMaaritaMyOts>(), nullptr);

    const QStringList tiedosto = rivit("myots.oma");
    EXPECT_TRUE(tiedosto.contains("txtOtsikko(5) = Asiakkaan viite"));
    EXPECT_TRUE(tiedosto.contains("cboAkKentta(5) = Puhelin"));
    EXPECT_TRUE(tiedosto.contains("cboAkKentta(14) = Paikka"));
    EXPECT_TRUE(tiedosto.contains("chkPakollinen(14) = 1"));
    EXPECT_TRUE(tiedosto.contains("txtOtsikko(8) = Toivottu toim.pv"));
    // The 45 lines are three settings (title, card field, mandatory flag) for each of the 15 rows.
    // The hidden rows are stored too, as the line for row 8 shows.
    EXPECT_EQ(tiedosto.size(), 45);

    EXPECT_EQ(gMyOts1(5, 0).toString(), "Asiakkaan viite");
    EXPECT_EQ(gMyOts1(4, 0).toString(), "Viivekorko");
    // The values of a new document, then the named fields of the card.
    EXPECT_EQ(gMyOts1(0, 1).toString(), "101");
    EXPECT_EQ(gMyOts1(1, 1).toString(), "14.12.2026");
    EXPECT_EQ(gMyOts1(3, 1).toString(), "8 pv");
    EXPECT_EQ(gMyOts1(5, 1).toString(), "040 222");
    EXPECT_EQ(gMyOts1(14, 1).toString(), "Pori");
    // Rows 6 and 13 have neither a default nor a card field, so they must be null. If the old text
    // were still there, the block would only have been retitled and not set up anew.
    EXPECT_FALSE(gMyOts1(6, 1).isValid());
    EXPECT_FALSE(gMyOts1(13, 1).isValid());
}

// A stored document open for correction, or a new one already edited, keeps its header
// values through OK: only the captions change. (A stored 1001 of 1.1.2020 became a new
// document's number and date, and the next save wrote them over it.)
TEST_F(OtsikkokentatTest, OkKeepsTheValuesOfAStoredOrEditedDocument) {
    lisaa("Asiakkaat", {{"Numero", "1002"}, {"Puhelin", "040 222"}});
    auto& w = forms::instance<TestMyyntitilaus>();
    w.txtAsno.setText("1002");
    forms::instance<frmAsiakas>().datAsiakas.Recordset().FindFirst("Numero = '1002'");
    // Each case raises one flag and leaves the other down, which shows that either condition alone
    // is enough to keep the values.
    struct Tapaus {
        const char* nimi;
        bool tallennettu, muutettu;
    } const tapaukset[] = {{"stored", true, false}, {"edited new", false, true}};
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // The block is filled again on every turn because the previous OK has already changed the
        // title of row 5.
        taytaMyOts1("oma");
        gMyOts1(0, 1) = "1001";
        gMyOts1(1, 1) = "1.1.2020";
        LsGlobaalit::gTallennettuAuki = t.tallennettu;
        LsGlobaalit::gMuutoksiaTallentamatta = t.muutettu;
        h->onModal<frmMaaritaMyOts>([this](frmMaaritaMyOts& d) {
            d.txtOtsikko[5].setText("Asiakkaan viite");
            h->choose(d.cboAkKentta[5], "Puhelin");
            h->click(d.cmdOK);
        });
        frmMaaritaMyOts::avaa();
        EXPECT_EQ(gMyOts1(5, 0).toString(), "Asiakkaan viite");
        EXPECT_EQ(gMyOts1(0, 1).toString(), "1001");
        EXPECT_EQ(gMyOts1(1, 1).toString(), "1.1.2020");
        // Row 5 is tied to Puhelin and the card has a number for it, so the refill would have put
        // 040 222 here had it run.
        EXPECT_EQ(gMyOts1(5, 1).toString(), "oma");
        EXPECT_EQ(gMyOts1(14, 1).toString(), "oma");
    }
    LsGlobaalit::gTallennettuAuki = false;
    LsGlobaalit::gMuutoksiaTallentamatta = false;
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(OtsikkokentatTest, OkWithoutPartyNumberTakesNothingFromTheCard) {
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Puhelin", "040 111"}});
    auto& w = forms::instance<TestMyyntitilaus>();
    // A box holding only blanks counts as no party number, even though the card form stands on an
    // existing customer.
    w.txtAsno.setText("   ");
    forms::instance<frmAsiakas>().datAsiakas.Recordset().FindFirst("Numero = '1001'");
    kirjoita("myots.oma", {"cboAkKentta(5) = Puhelin"});
    h->onModal<frmMaaritaMyOts>([this](frmMaaritaMyOts& d) {
        EXPECT_EQ(d.cboAkKentta[5].Text(), "Puhelin");
        h->click(d.cmdOK);
    });
    frmMaaritaMyOts::avaa();
    EXPECT_FALSE(gMyOts1(5, 1).isValid());
    // The header is still set up as a new document's, with the next number 101; only the step that
    // reads the card is left out.
    EXPECT_EQ(gMyOts1(0, 1).toString(), "101");
}

// Myyjämme comes from the delivery customer's card in that option, so the billing
// customer's card must not overwrite it.
TEST_F(OtsikkokentatTest, SellerRowIsSkippedWhenItFollowsTheDeliveryCustomer) {
    // The two turns differ only in which customer supplies the seller. Row 12 takes the same card
    // field in both, so it shows that the refill ran and that row 11 alone was passed over.
    for (const char* valinta : {"optLaskOs", "optToimOs"}) {
        SCOPED_TRACE(valinta);
        forms::resetAll();
        // The previous turn's OK stored its field choices here; they are removed so that this turn
        // starts from the standard settings.
        QFile::remove(firma("myots.oma"));
        kirjoita("maamymme.oma",
                 {QString("optLaskOs = %1").arg(valinta == QString("optLaskOs") ? "True" : "False"),
                  QString("optToimOs = %1").arg(valinta == QString("optToimOs") ? "True" : "False"),
                  "optTilOs = False"});
        {
            // The inner block ends the life of this database object before lisaa opens another.
            // Emptying the table keeps customer 1001 from being added a second time on the second
            // turn.
            db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
            kanta.Execute("DELETE * FROM Asiakkaat");
        }
        lisaa("Asiakkaat", {{"Numero", "1001"}, {"Nimi", "Myyjä Matti"}});
        auto& w = forms::instance<TestMyyntitilaus>();
        w.txtAsno.setText("1001");
        forms::instance<frmAsiakas>().datAsiakas.Recordset().FindFirst("Numero = '1001'");
        h->onModal<frmMaaritaMyOts>([this](frmMaaritaMyOts& d) {
            h->choose(d.cboAkKentta[11], "Nimi");
            h->choose(d.cboAkKentta[12], "Nimi");
            h->click(d.cmdOK);
        });
        frmMaaritaMyOts::avaa();
        EXPECT_EQ(gMyOts1(12, 1).toString(), "Myyjä Matti");
        if (valinta == QString("optToimOs"))
            EXPECT_FALSE(gMyOts1(11, 1).isValid());
        else
            EXPECT_EQ(gMyOts1(11, 1).toString(), "Myyjä Matti");
    }
}

TEST_F(OtsikkokentatTest, PurchaseOkRefillsFromTheSupplierCard) {
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "7"}, {"Nimi", "Tukku Oy"}, {"Puhelin", "02 777"}});
    auto& w = forms::instance<TestOstotilaus>();
    w.txtTavToimNo.setText("7");
    forms::instance<frmToimittaja>().datToimittaja.Recordset().FindFirst("Numero = '7'");
    h->onModal<frmMaaritaOsOts>([this](frmMaaritaOsOts& d) {
        d.txtOtsikko[13].setText("Lavat");
        // Purchase row 11 is Alennusperusteet, which is row 12 in sales. It is filled from the
        // card here, so the rule that can skip the seller's row 11 must not be applied to
        // purchases.
        h->choose(d.cboAkKentta[11], "Puhelin");
        h->click(d.cmdOK);
    });
    frmMaaritaOsOts::avaa();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(gOsOts1.riveja(), 14);
    EXPECT_EQ(gOsOts1(13, 0).toString(), "Lavat");
    EXPECT_EQ(gOsOts1(11, 1).toString(), "02 777");
    EXPECT_EQ(gOsOts1(0, 1).toString(), "501");
    EXPECT_TRUE(rivit("osots.oma").contains("cboAkKentta(11) = Puhelin"));
}

TEST_F(OtsikkokentatTest, CancelStoresNothing) {
    h->onModal<frmMaaritaMyOts>([this](frmMaaritaMyOts& d) {
        d.chkPakollinen[5].setValue(1);
        h->click(d.cmdPeruuta);
    });
    frmMaaritaMyOts::avaa();
    EXPECT_FALSE(onko("myots.oma"));
    // With every value empty, one mandatory flag would be enough to block. Passing shows that the
    // flag ticked before Peruuta survived neither in the file nor in memory.
    taytaMyOts1("");
    EXPECT_TRUE(Otsikkokentat::pakollisuusSallii(false));
}

TEST_F(OtsikkokentatTest, MissingCompanyDatabaseEndsTheLoadSilently) {
    QFile::remove(Globaalit::gdbkvx);
    // The file does hold a flag for row 5, yet the box is expected to stay at 0: the load ends
    // before the stored settings are put into the dialog.
    kirjoita("myots.oma", {"chkPakollinen(5) = 1"});
    frmMaaritaMyOts& d = forms::instance<frmMaaritaMyOts>();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(d.cboAkKentta[2].ListCount(), 0);
    EXPECT_EQ(d.chkPakollinen[5].Value(), 0);
}

TEST_F(OtsikkokentatTest, OtherLoadFailureIsReported) {
    const QString vanha = Aloitus::gToimittajaTaulu;
    Aloitus::gToimittajaTaulu = "Puuttuva taulu";
    forms::instance<frmMaaritaOsOts>();
    // The table name is put back before the assertions, because a failing ASSERT returns from the
    // test at once and would leave the wrong name in the global.
    Aloitus::gToimittajaTaulu = vanha;
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 6330);
    EXPECT_EQ(reports[0].moduuli, "frmMaaritaOsOts");
    EXPECT_EQ(reports[0].rutiini, "Form_Load");
}

// ---- Mandatory check -------------------------------------------------------------------

struct Pakollisuus {
    const char* kuvaus;
    bool osto;
    QStringList asetukset;    // myots.oma / osots.oma
    QMap<int, QString> arvot; // header values ("<null>": Null); the other rows get "x"
    const char* viesti;       // nullptr: the check passes
};

// Without this GoogleTest would print the parameter as raw bytes; it has to be in the same
// namespace as the struct to be found.
void PrintTo(const Pakollisuus& t, std::ostream* os) {
    *os << t.kuvaus;
}

class PakollisuusTest : public OtsikkokentatTest, public ::testing::WithParamInterface<Pakollisuus> {};

TEST_P(PakollisuusTest, BlocksOnTheFirstEmptyMandatoryRow) {
    const Pakollisuus& p = GetParam();
    // No file is written for an empty list, so that case covers a company that has not stored any
    // settings.
    if (!p.asetukset.isEmpty()) kirjoita(p.osto ? "osots.oma" : "myots.oma", p.asetukset);
    const int riveja = p.osto ? 14 : 15;
    Otsikkotaulu& taulu = p.osto ? gOsOts1 : gMyOts1;
    // The size is given columns first, while cells are addressed row first. Only values are filled
    // in below, so the title expected in a message comes from the dialog's settings or standard
    // names and not from this block.
    taulu.uudelleen(2, riveja);
    for (int i = 0; i < riveja; ++i)
        taulu(i, 1) = !p.arvot.contains(i)     ? QVariant("x")
                      : p.arvot[i] == "<null>" ? QVariant()
                                               : QVariant(p.arvot[i]);
    // The expected box is queued before the call because it appears, and must be answered, while
    // the check is running.
    if (p.viesti) h->expectMsgBox(QString::fromUtf8(p.viesti));
    EXPECT_EQ(Otsikkokentat::pakollisuusSallii(p.osto), p.viesti == nullptr);
    if (p.viesti) {
        // Exactly one box may appear even if several mandatory rows are empty. With rows 2 and 5
        // both empty, the message names row 2, Maksuehto, and the check stops there.
        ASSERT_EQ(h->shownBoxes().size(), 1);
        EXPECT_TRUE(h->shownBoxes()[0].endsWith(QString::fromUtf8(p.viesti)))
            << h->shownBoxes()[0].toStdString();
    } else {
        EXPECT_TRUE(h->shownBoxes().isEmpty());
    }
    EXPECT_TRUE(reports.isEmpty());
}

// In FilledPasses row 2 gets the filler "x" and row 5 holds " a ", which still has text once
// blanks are ignored. In LastSalesRow and Purchase the mandatory row is the last one, 14 and 13,
// so a loop ending one row early would let them through. The case names become test names and must
// be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Tapaukset, PakollisuusTest,
    ::testing::Values(
        Pakollisuus{"NoSettingsEverythingEmpty", false, {}, {{2, ""}, {5, ""}, {14, ""}}, nullptr},
        Pakollisuus{"BlanksAreEmpty",
                    false,
                    {"chkPakollinen(5) = 1"},
                    {{5, "   "}},
                    "Kenttä [Viitteenne] on pakollinen täytettäväksi. En tallenna/tulosta myyntitilausta."},
        Pakollisuus{"NullIsEmpty",
                    false,
                    {"chkPakollinen(5) = 1"},
                    {{5, "<null>"}},
                    "Kenttä [Viitteenne] on pakollinen täytettäväksi. En tallenna/tulosta myyntitilausta."},
        Pakollisuus{
            "CurrentTitleInTheMessage",
            false,
            {"txtOtsikko(5) = Tilaajan viite", "chkPakollinen(5) = 1"},
            {{5, ""}},
            "Kenttä [Tilaajan viite] on pakollinen täytettäväksi. En tallenna/tulosta myyntitilausta."},
        Pakollisuus{"OnlyTheFirstIsReported",
                    false,
                    {"chkPakollinen(2) = 1", "chkPakollinen(5) = 1"},
                    {{2, ""}, {5, ""}},
                    "Kenttä [Maksuehto] on pakollinen täytettäväksi. En tallenna/tulosta myyntitilausta."},
        Pakollisuus{
            "FilledPasses", false, {"chkPakollinen(2) = 1", "chkPakollinen(5) = 1"}, {{5, " a "}}, nullptr},
        Pakollisuus{"FixedRowCanBeMandatory",
                    false,
                    {"chkPakollinen(10) = 1"},
                    {{10, ""}},
                    "Kenttä [Toim.viikko] on pakollinen täytettäväksi. En tallenna/tulosta myyntitilausta."},
        Pakollisuus{"LastSalesRow",
                    false,
                    {"txtOtsikko(14) = Lavat", "chkPakollinen(14) = 1"},
                    {{14, ""}},
                    "Kenttä [Lavat] on pakollinen täytettäväksi. En tallenna/tulosta myyntitilausta."},
        Pakollisuus{"Purchase",
                    true,
                    {"chkPakollinen(13) = 1"},
                    {{13, ""}},
                    "Kenttä [Lavamäärä] on pakollinen täytettäväksi. En tallenna/tulosta ostotilausta."},
        Pakollisuus{"PurchaseFilled", true, {"chkPakollinen(13) = 1"}, {}, nullptr}),
    [](const ::testing::TestParamInfo<Pakollisuus>& i) { return std::string(i.param.kuvaus); });

TEST_F(OtsikkokentatTest, PendingGridEditsAreCommittedBeforeTheCheck) {
    kirjoita("myots.oma", {"chkPakollinen(6) = 1"});
    taytaMyOts1("x");
    gMyOts1(6, 1) = QVariant();
    bool varmistettu = false;
    // The callback stands for the grid writing its open cell into the block. Row 6 is null until
    // it runs, so reading the values first would block and show a box nobody expected.
    EXPECT_TRUE(Otsikkokentat::pakollisuusSallii(false, [&] {
        varmistettu = true;
        gMyOts1(6, 1) = "kirjoitettu soluun";
    }));
    EXPECT_TRUE(varmistettu);
}

TEST_F(OtsikkokentatTest, FailureIsReportedAndBlocks) {
    kirjoita("myots.oma", {"chkPakollinen(6) = 1"});
    taytaMyOts1("x");
    // Every row holds "x", so the check would pass on its own; the false result comes from the
    // error raised in the callback. A failure thus stops the saving or printing instead of letting
    // it go on.
    EXPECT_FALSE(
        Otsikkokentat::pakollisuusSallii(false, [] { korvio::raise(korvio::err::InvalidProcedureCall); }));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].virhe, 5);
    EXPECT_EQ(reports[0].koodi, 7304);
    // The report carries the sales window's name as its module, although the routine is called
    // through Otsikkokentat.
    EXPECT_EQ(reports[0].moduuli, "frmMyyntitilaus");
    EXPECT_EQ(reports[0].rutiini, "PakollisuusSallii");
}

// The check reads the dialog unseen; a flag changed and cancelled in the dialog is never
// used, the stored one is.
TEST_F(OtsikkokentatTest, CancelledFlagChangeLeavesTheStoredFlags) {
    kirjoita("myots.oma", {"chkPakollinen(7) = 1"});
    taytaMyOts1("x");
    gMyOts1(7, 1) = "";
    h->expectMsgBox("Kenttä [Toimitustapa] on pakollinen");
    EXPECT_FALSE(Otsikkokentat::pakollisuusSallii(false));
    h->onModal<frmMaaritaMyOts>([this](frmMaaritaMyOts& d) {
        // The dialog must show the stored flag when it opens; otherwise clearing it would change
        // nothing and the cancel would prove nothing.
        EXPECT_EQ(d.chkPakollinen[7].Value(), 1);
        d.chkPakollinen[7].setValue(0);
        h->click(d.cmdPeruuta);
    });
    frmMaaritaMyOts::avaa();
    // A queued answer serves one box, so the second check needs its own.
    h->expectMsgBox("Kenttä [Toimitustapa] on pakollinen");
    EXPECT_FALSE(Otsikkokentat::pakollisuusSallii(false));
}

// ---- Cursor start ----------------------------------------------------------------------

TEST_F(OtsikkokentatTest, NewDocumentCursorFollowsTheSetting) {
    // nimeen tells whether the cursor should start in the name row of the address grid or, as it
    // does without a settings file, in the party's number box.
    struct Tapaus {
        bool osto;
        QStringList tiedosto; // empty: none
        bool nimeen;
    };
    const Tapaus tapaukset[] = {
        {false, {}, false},
        {false, {"optLaskOsNo = False", "optLaskOs = True"}, true},
        {false, {"optLaskOsNo = True", "optLaskOs = False"}, false},
        {true, {}, false},
        {true, {"optTavToimNo = False", "optTavToim = True"}, true},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(testing::Message()
                     << (t.osto ? "purchase " : "sales ") << t.tiedosto.join(",").toStdString());
        forms::resetAll();
        const QString nimi = t.osto ? "kursoros.oma" : "kursormy.oma";
        // The folder is shared by all turns of the loop, so a file from an earlier turn would
        // otherwise decide the cases that expect none.
        QFile::remove(firma(nimi));
        if (!t.tiedosto.isEmpty()) kirjoita(nimi, t.tiedosto);
        forms::UnboundGrid* grid;
        forms::TextBox* numero;
        if (t.osto) {
            auto& w = forms::instance<TestOstotilaus>();
            alustaLohko(gTavToim, osoiteOtsikot(true), 2);
            w.Show();
            // The grid starts on row 3 so that finding it on row 0 afterwards proves the call
            // moved it.
            w.grdTavToim.setRow(3);
            grid = &w.grdTavToim;
            numero = &w.txtTavToimNo;
        } else {
            auto& w = forms::instance<TestMyyntitilaus>();
            alustaLohko(gLaskOs, osoiteOtsikot(true), 2, nullptr, &LaskMR);
            w.Show();
            w.grdLaskOs.setRow(3);
            grid = &w.grdLaskOs;
            numero = &w.txtAsno;
        }
        Otsikkokentat::kursorinAloituskohta(t.osto);
        forms::Control* aktiivinen = forms::ActiveControl();
        if (t.nimeen) {
            EXPECT_EQ(aktiivinen, grid);
            // Row 0, column 1 is the value cell of the first address row; column 0 holds the
            // titles.
            EXPECT_EQ(grid->Row(), 0);
            EXPECT_EQ(grid->Col(), 1);
        } else {
            EXPECT_EQ(aktiivinen, numero);
        }
    }
}

} // namespace
