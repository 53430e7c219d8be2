// The Edit-menu row tools of the order windows, picked from the menus of the real windows:
// insert before, delete the current row, delete the zero-price rows, copy and paste rows
// and names through the clipboard, and the rows the stock window's sell button hands back.
// A product number holding ";" travels through every tool intact.
#include "orders/windows/Rivityokalut.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/os/Clipboard.h"
#include "registers/frmVarastotilanne.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

using namespace Globaalit;

namespace {

// Plays the row tools of the sales and purchase order windows through a headless backend and
// checks the rows, the totals and the unsaved-changes flag afterwards. Two products are stored
// before each test; the helpers type them into the row grid as a user would, a menu pick runs the
// tool, and the result is read back from the window's own recordset. A box or modal window opens
// inside the pick, so its answer has to be registered before the pick. Globals touched on the way
// are put back in TearDown.
class RivityokalutTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        // With 24 % tax a piece of this product costs 12,40 (10,00 * 1,24); the totals expected
        // below are built from that.
        lisaa({{"Tuotenumero", "A;1"},
               {"Nimike", "Ruuvi; iso"},
               {"Yksikkö", "kpl"},
               {"Myyntihinta", 10.0},
               {"ALVkoodi", 24.0},
               {"Varastossa kpl", 50.0}});
        // A piece costs 6,20 with tax (5,00 * 1,24).
        lisaa({{"Tuotenumero", "B2"},
               {"Nimike", "Mutteri"},
               {"Yksikkö", "kpl"},
               {"Myyntihinta", 5.0},
               {"ALVkoodi", 24.0},
               {"Varastossa kpl", 50.0}});
    }
    // Both globals outlive a test. The password callback also refers to a case table local to its
    // test, so it must not stay installed once that test has ended.
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        Aloitus::salasanaKysely() = nullptr;
        Yritys::TearDown();
    }
    // Hides the base class's lisaa, which takes the table's name first; tests that write to other
    // tables therefore call Yritys::lisaa by its full name.
    static void lisaa(const QVariantMap& kentat) {
        db::Database db = db::OpenDatabase(gdbkvx);
        db::Recordset rs = db.OpenRecordset("Tuotteet", db::dbOpenDynaset);
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
    }
    // Writes to the row the cursor is on and changes only the column, so the caller must have
    // chosen the row first.
    void solu(forms::TDBGrid& g, int sarake, const QString& teksti) {
        if (!g.hasFocus()) g.SetFocus();
        g.setCol(sarake);
        h->type(g, teksti);
        h->press(forms::vbKeyReturn);
    }
    // F7, a product number and a quantity: a new row.
    void uusiRivi(forms::TDBGrid& g, const QString& tuote, const QString& maara = "1") {
        // F7 is sent to the control with the focus, so the grid must have it first.
        g.SetFocus();
        h->press(forms::vbKeyF7);
        h->type(g, tuote);
        h->press(forms::vbKeyReturn);
        // Column 3 is the quantity. The cursor is still on the new row after the product number is
        // accepted, so the quantity lands on the same row.
        solu(g, 3, maara);
    }
    // Reads one field of every row in the recordset's order. The clone has a current record of its
    // own, so reading leaves the grid's cursor where the test put it.
    static QStringList rivit(forms::DataControl& dat, const QString& kentta) {
        QStringList l;
        db::Recordset rs = dat.Recordset().Clone();
        // An empty recordset has no first record to move to, so it returns an empty list before
        // MoveFirst.
        if (rs.Bof() && rs.Eof()) return l;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            l << rs[kentta].text();
        return l;
    }
};

TEST_F(RivityokalutTest, InsertBeforeAndDeleteRowKeepTheRowsAndTotalsRight) {
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    h->pick(w.mnuMuokkaaLisaaEteenTuoterivi); // no rows: nothing happens
    EXPECT_TRUE(rivit(w.datTuoterivit, "Tuotenumero").isEmpty());

    uusiRivi(g, "A;1");
    uusiRivi(g, "B2");
    uusiRivi(g, "B2", "2");
    // 12,40 + 6,20 + 2 * 6,20 = 31,00.
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "31,00");
    // Typing the rows counts as a change too; with the flag cleared here, the check after the
    // insert shows that the insert alone raises it.
    LsGlobaalit::gMuutoksiaTallentamatta = false;

    g.setCurrentRow(0);
    h->pick(w.mnuMuokkaaLisaaEteenTuoterivi);
    // The inserted row is blank and takes index 0, pushing the others down by one; having no
    // price, it leaves the total alone.
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero"), QStringList({"", "A;1", "B2", "B2"}));
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "31,00");
    EXPECT_TRUE(LsGlobaalit::gMuutoksiaTallentamatta);

    // The last row deleted: the cursor goes to the new last row and the totals follow.
    g.setCurrentRow(3);
    h->pick(w.mnuMuokkaaPoistaTuoterivi);
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero"), QStringList({"", "A;1", "B2"}));
    // Rows 0 to 3 became 0 to 2, so the deleted index 3 no longer exists and the cursor steps back
    // to 2.
    EXPECT_EQ(g.currentRow(), 2);
    // The B2 row of two pieces is gone: 31,00 - 12,40 = 18,60.
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "18,60");
    EXPECT_EQ(w.pnlMaaraYht.Caption().trimmed(), "2");

    // A row in the middle: the cursor goes to the next one.
    g.setCurrentRow(1);
    h->pick(w.mnuMuokkaaPoistaTuoterivi);
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero"), QStringList({"", "B2"}));
    // The number stays 1 because the B2 row moved up from index 2 into the deleted row's place.
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "6,20");

    // On the new-row line there is no row to delete.
    g.setCurrentRow(2);
    // Two rows fill indexes 0 and 1, so index 2 is the empty line for a new row.
    ASSERT_TRUE(g.isOnAddNewRow());
    h->expectMsgBox("Siirry ensin sille riville");
    h->pick(w.mnuMuokkaaPoistaTuoterivi);
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero").size(), 2);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(RivityokalutTest, ZeroPriceRowsGoOnYesAndRowsWithoutAPriceStay) {
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    // The column is looked up by its heading, so the test does not depend on where the price
    // stands in the grid.
    const int hinta = g.Columns("a-hinta").ColIndex();
    uusiRivi(g, "A;1", "2");
    uusiRivi(g, "B2", "3");
    // The cursor is still on the B2 row just typed, so the zero replaces that row's price of 5,00.
    solu(g, hinta, "0"); // a zero price typed over the product's price
    // A row inserted before the first one has no price at all.
    g.setCurrentRow(0);
    h->pick(w.mnuMuokkaaLisaaEteenTuoterivi);
    // The inserted row and the zero-price row differ only in that the first has no price and the
    // second has 0; the tool must tell them apart.
    ASSERT_EQ(rivit(w.datTuoterivit, "Nimike"), QStringList({"", "Ruuvi; iso", "Mutteri"}));
    EXPECT_EQ(w.pnlMaaraYht.Caption().trimmed(), "5");

    // The order of the cases matters: No leaves all three rows in place, and Yes then works on
    // those same rows.
    struct Tapaus {
        int vastaus;
        QStringList jaljella;
        const char* maara;
    } const tapaukset[] = {
        {forms::vbNo, {"", "Ruuvi; iso", "Mutteri"}, "5"},
        {forms::vbYes, {"", "Ruuvi; iso"}, "2"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.vastaus);
        h->expectMsgBox("joissa a-hinta on nolla", t.vastaus);
        h->pick(w.mnuPoistaNollahintaisetRivit);
        EXPECT_EQ(rivit(w.datTuoterivit, "Nimike"), t.jaljella);
        EXPECT_EQ(w.pnlMaaraYht.Caption().trimmed(), t.maara);
        // The same in both rounds, 2 * 12,40, since the row priced at zero never added anything to
        // the total.
        EXPECT_EQ(w.pnlLoppusumma.Caption(), "24,80");
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(RivityokalutTest, CopiedRowsPastedBackAreDuplicatedAndRecomputed) {
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "A;1", "2");
    uusiRivi(g, "B2", "1");
    h->pick(w.mnuTuoterivitLeikepoydalle);
    // Each copied row ends in a line break, so the empty part after the last one is skipped to
    // leave exactly one entry per row.
    const QStringList rivitLeikepoydalla = os::clipboardText().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(rivitLeikepoydalla.size(), 2);
    // The tab straight after the number shows that the semicolon inside it was not taken for a
    // separator.
    EXPECT_TRUE(rivitLeikepoydalla[0].contains("A;1\t")) << rivitLeikepoydalla[0].toStdString();

    h->expectMsgBox("kortiston jatkeeksi", forms::vbYes);
    h->pick(w.mnuMuokkaaLiita);
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero"), QStringList({"A;1", "B2", "A;1", "B2"}));
    EXPECT_EQ(rivit(w.datTuoterivit, "Määrä"), QStringList({"2", "1", "2", "1"}));
    // The pasted rows must carry the same gross sums as the two rows they were copied from.
    EXPECT_EQ(rivit(w.datTuoterivit, "brutto e"),
              rivit(w.datTuoterivit, "brutto e").mid(0, 2) + rivit(w.datTuoterivit, "brutto e").mid(0, 2));
    // Twice 2 * 12,40 + 6,20 = 31,00.
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "62,00");

    // Names only: one row per line, the text in Nimike.
    os::setClipboardText("Ensimmäinen; huomautus\r\nToinen\r\n");
    h->expectMsgBox("kortiston jatkeeksi", forms::vbYes);
    h->pick(w.mnuMuokkaaLiitaNimikkeeseen);
    // The first four rows are the products from before, so the pasted names start at index 4.
    EXPECT_EQ(rivit(w.datTuoterivit, "Nimike").mid(4), QStringList({"Ensimmäinen; huomautus", "Toinen"}));
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero").mid(4), QStringList({"", ""}));

    // No: nothing is added.
    h->expectMsgBox("kortiston jatkeeksi", forms::vbNo);
    h->pick(w.mnuMuokkaaLiitaNimikkeeseen);
    // Four product rows and two name rows; the clipboard still holds the two names, so a paste
    // after No would have made eight.
    EXPECT_EQ(rivit(w.datTuoterivit, "Nimike").size(), 6);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(RivityokalutTest, StockWindowSellButtonFillsTheRowItWasOpenedFromAndAddsTheParallelProducts) {
    {
        // The shared code R makes the two products parallel to each other. The block closes the
        // database before the window opens.
        db::Database db = db::OpenDatabase(gdbkvx);
        db.Execute("INSERT INTO Rinnakkaistuotteet (Tunnus, Tuotenumero) VALUES ('R', 'A;1')");
        db.Execute("INSERT INTO Rinnakkaistuotteet (Tunnus, Tuotenumero) VALUES ('R', 'B2')");
    }
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "A;1", "1");
    g.setCurrentRow(0);
    // Shows that the stock window really opened; if the handler never ran, the checks on the rows
    // would fail without telling why.
    bool nahty = false;
    h->onModal<frmVarastotilanne>([&](frmVarastotilanne& v) {
        nahty = true;
        // The quantity for the product the window was opened from; the 2 typed below in column 4
        // is for the parallel product.
        h->type(v.txtKpl, "3");
        forms::TDBGrid& r = v.grdRinnakkaistuotteet;
        r.SetFocus();
        r.setCol(4);
        h->keys("2");
        h->click(v.cmdMyy);
    });
    h->pick(w.mnuTuotteenVarastotilanne);
    ASSERT_TRUE(nahty);
    // The sale fills the existing A;1 row, its quantity going from 1 to 3, and adds a new row only
    // for B2.
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero"), QStringList({"A;1", "B2"}));
    EXPECT_EQ(rivit(w.datTuoterivit, "Määrä"), QStringList({"3", "2"}));
    EXPECT_EQ(rivit(w.datTuoterivit, "Nimike"), QStringList({"Ruuvi; iso", "Mutteri"}));
    // 3 * 12,40 + 2 * 6,20 = 49,60.
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "49,60");
    EXPECT_FALSE(Tilausikkunat::gVarastotilanneRivilta);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(RivityokalutTest, SortDialogReordersTheRowsByTheChosenColumnAndKeepsTheTotals) {
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "B2", "1");
    uusiRivi(g, "A;1", "2");
    g.setCurrentRow(0);
    h->pick(w.mnuMuokkaaLisaaEteenTuoterivi); // a row without a product or quantity
    ASSERT_TRUE(w.mnuJarjestaTuoterivit.Enabled());
    // Sorting only moves rows, so this sum, 6,20 + 2 * 12,40, must come back unchanged after each
    // round.
    const QString summa = w.pnlLoppusumma.Caption();

    // The field picked in the dialog, the direction, the column read back and its expected values.
    // An empty value sorts as the smallest: last when descending, first when ascending.
    struct Tapaus {
        const char* kentta;
        bool laskeva;
        const char* sarake;
        QStringList odotettu;
    } const tapaukset[] = {
        {"Tuotenumero", true, "Tuotenumero", {"B2", "A;1", ""}},
        {"Määrä", false, "Määrä", {"", "1", "2"}},
        {"Nimike", false, "Nimike", {"", "Mutteri", "Ruuvi; iso"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kentta);
        // Registered again in each round, because each pick opens a new dialog.
        h->onModal<frmJarjMyTiRivi>([&](frmJarjMyTiRivi& f) {
            h->choose(f.lstKentat, t.kentta);
            h->click(t.laskeva ? f.optLaskeva : f.optNouseva);
            h->click(f.cmdOK);
        });
        h->pick(w.mnuJarjestaTuoterivit);
        EXPECT_EQ(rivit(w.datTuoterivit, t.sarake), t.odotettu);
        EXPECT_EQ(w.pnlLoppusumma.Caption(), summa);
    }
    {
        // The sort must leave no helper table behind in the database of the working rows.
        db::Database kanta = db::OpenDatabase(Syotto::tyorivitietokanta(false));
        EXPECT_FALSE(kanta.hasTable("zzMyyntitilausrivit"));
    }
    // Peruuta leaves the rows; a warehouse worker is offered no price or sum column.
    Aloitus::asetaRooli(Aloitus::Rooli::Varastotyontekija);
    // Gathered while the dialog is open and checked after it has closed.
    QStringList kentat;
    h->onModal<frmJarjMyTiRivi>([&](frmJarjMyTiRivi& f) {
        for (int i = 0; i < f.lstKentat.ListCount(); ++i)
            kentat << f.lstKentat.List(i);
        h->click(f.cmdPeruuta);
    });
    h->pick(w.mnuJarjestaTuoterivit);
    EXPECT_TRUE(kentat.contains("Tuotenumero"));
    EXPECT_TRUE(kentat.contains("Määrä"));
    for (const char* hinta : {"a-hinta", "yhteensä e", "ale %", "todellinen netto-a-hinta"})
        EXPECT_FALSE(kentat.contains(QString::fromUtf8(hinta))) << hinta;
    // Still the order left by the last sort, by Nimike ascending.
    EXPECT_EQ(rivit(w.datTuoterivit, "Nimike"), QStringList({"", "Mutteri", "Ruuvi; iso"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(RivityokalutTest, PurchaseOrderTakesTheRowsOfAChosenSalesOrder) {
    frmOstotilaus& w = osto();
    // Has to come before the orders are stored: with no sales order to choose from, the pick ends
    // in this message.
    h->expectMsgBox("Ei myyntitilauksia");
    h->pick(w.mnuPohjaksiMyTiRivit);

    Yritys::lisaa("Myyntitilausotsikot", {{"Tunniste", "7"},
                                          {"Tila", "myyntitilaus"},
                                          {"Tilausnumero", "1007"},
                                          {"Laskutusnimi", "Asiakas Oy"}});
    Yritys::lisaa("Myyntitilausotsikot",
                  {{"Tunniste", "8"}, {"Tila", "myyntitilaus"}, {"Tilausnumero", "1008"}});
    // An offer, not an order. It has the highest number, so it would come first in the
    // newest-first list if it were let in.
    Yritys::lisaa("Myyntitilausotsikot", {{"Tunniste", "9"}, {"Tila", "tarjous"}, {"Tilausnumero", "1009"}});
    // The spaces around the number must be gone in the purchase row, and the missing name is
    // filled in from the product.
    Yritys::lisaa("Myyntitilausrivit", {{"Tunniste", "7"}, {"Tuotenumero", " A;1 "}, {"Määrä", 4.0}});
    // A text row without product or quantity; it comes along with its name, and its quantity reads
    // 0.
    Yritys::lisaa("Myyntitilausrivit", {{"Tunniste", "7"}, {"Nimike", "Toimitus; kiireellinen"}});
    Yritys::lisaa("Myyntitilausrivit", {{"Tunniste", "8"}, {"Tuotenumero", "B2"}, {"Määrä", 1.0}});

    QStringList listalla;
    h->onModal<frmPohjaksiMyTiRivit>([&](frmPohjaksiMyTiRivit& f) {
        h->click(f.optTilausnumeron); // newest first
        db::Recordset rs = f.datMyyntitilaukset.Recordset().Clone();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            listalla << rs["Tilausnumero"].text();
        f.grdMyyntitilaukset.SetFocus();
        // Newest first puts 1008 at index 0, so index 1 is order 1007, whose rows are expected
        // below.
        f.grdMyyntitilaukset.setCurrentRow(1);
        h->click(f.cmdAvaaMyyntitilaus);
    });
    h->pick(w.mnuPohjaksiMyTiRivit);
    EXPECT_EQ(listalla, QStringList({"1008", "1007"}));
    EXPECT_EQ(rivit(w.datTuoterivit, "Tuotenumero"), QStringList({"A;1", ""}));
    EXPECT_EQ(rivit(w.datTuoterivit, "Määrä"), QStringList({"4", "0"}));
    EXPECT_EQ(rivit(w.datTuoterivit, "Nimike"), QStringList({"Ruuvi; iso", "Toimitus; kiireellinen"}));
    EXPECT_TRUE(LsGlobaalit::gMuutoksiaTallentamatta);
    // The sort choice is kept for the next time.
    EXPECT_EQ(EuroBasYht2::fe_IniLue(gFirmanPolku + "myavjarj.oma", QString(), "optTilausnumeron"), "True");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace

// The rows copied by the user whom start-up let in with the seller's password: the values of
// the columns the seller's grid hides stay out of the text (their cells are left empty, so
// the copy still pastes back field by field); the main user's copy keeps them.
TEST_F(RivityokalutTest, ASellersCopyOfTheRowsLeavesOutWhatTheSellersGridHides) {
    // Each role gets a password of its own, so the password given at start-up decides the role in
    // the loop below.
    Aloitus::se_KirjoitaSalasana(Aloitus::salasanaTiedosto(Aloitus::Rooli::Paakayttaja), "Paa1");
    Aloitus::se_KirjoitaSalasana(Aloitus::salasanaTiedosto(Aloitus::Rooli::Myyja), "Myy3");
    // A delivered order: its rows keep the average cost they were taken from stock at.
    Yritys::lisaa("Myyntitilausotsikot",
                  {{"Tunniste", "7"}, {"Tila", "myyntitilaus"}, {"Tilausnumero", "1007"}});
    const QString keskihinta = "Keskihinta varastosta otettaessa";
    Yritys::lisaa("Myyntitilausrivit", {{"Tunniste", "7"},
                                        {"Tuotenumero", "A;1"},
                                        {"Nimike", "Ruuvi; iso"},
                                        {"Määrä", 2.0},
                                        {"a-hinta", 10.0},
                                        {keskihinta, 6.5}});
    struct Tapaus {
        const char* salasana;
        Aloitus::Rooli rooli;
        const char* keskihintaSolussa;
        const char* keskihintaLiitetylla; // the pasted row's, an empty number cell reads 0
    } const tapaukset[] = {
        {"Paa1", Aloitus::Rooli::Paakayttaja, "6,5", "6,5"},
        {"Myy3", Aloitus::Rooli::Myyja, "", "0"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.salasana);
        // The callback stands in for the password prompt. It holds the case by reference, which is
        // enough because start-up asks for it within the same round.
        Aloitus::salasanaKysely() = [&t] { return QString::fromUtf8(t.salasana); };
        ASSERT_TRUE(Aloitus::SaaKaynnistaa());
        ASSERT_EQ(Aloitus::nykyinenRooli(), t.rooli);
        frmMyyntitilaus& w = myynti();
        h->onModal<frmVanhatMyyntitilaukset>(
            [&](frmVanhatMyyntitilaukset& v) { h->click(v.cmdAvaaMyyntitilausPohjaksi); });
        h->pick(w.mnuTiedostoAvaaMyyntitilaus);
        // The rows in the window hold the average cost for the seller as well; only the copied
        // text may leave it out.
        ASSERT_EQ(rivit(w.datTuoterivit, keskihinta), QStringList({"6,5"}));

        h->pick(w.mnuTuoterivitLeikepoydalle);
        const QString teksti = os::clipboardText();
        db::Recordset rs = w.datTuoterivit.Recordset();
        const db::FieldList kentat = rs.getFields();
        // Only the closing line break is cut off, and empty parts are kept, so a hidden value
        // still counts as a cell and the cells stay in step with the fields.
        const QStringList solut = teksti.chopped(2).split('\t');
        ASSERT_EQ(solut.size(), rs.FieldCount()) << teksti.toStdString();
        EXPECT_EQ(solut[kentat.indexOf(keskihinta)], QString(t.keskihintaSolussa)) << teksti.toStdString();
        EXPECT_EQ(solut[kentat.indexOf("Tuotenumero")], "A;1");
        EXPECT_EQ(solut[kentat.indexOf("a-hinta")], "10");

        // Pasted back, every other value lands in its own field.
        h->expectMsgBox("kortiston jatkeeksi", forms::vbYes);
        h->pick(w.mnuMuokkaaLiita);
        EXPECT_EQ(rivit(w.datTuoterivit, "Nimike"), QStringList({"Ruuvi; iso", "Ruuvi; iso"}));
        EXPECT_EQ(rivit(w.datTuoterivit, "Määrä"), QStringList({"2", "2"}));
        // The last row is the pasted one. From the seller's empty cell the cost becomes 0, while
        // the main user's 6,5 survives the round trip.
        EXPECT_EQ(rivit(w.datTuoterivit, keskihinta).last(), QString(t.keskihintaLiitetylla));
        // The window is closed with the flag down, so the next role starts from a new window
        // without these pasted rows.
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        w.Unload();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}
