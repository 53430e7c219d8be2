// The order windows' document lists and kinds in the window runtime: stored documents are
// listed by kind, opened into the real sales and purchase windows for editing or as a base,
// found with the search dialog and deleted with their rows, stock and number file; the kind
// options, the new-document clear and the unsaved-changes question.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "registers/Varastonmuutosloki.h"
#include "registers/frmHaku.h"
#include "registers/frmTuote.h"
#include "registers/frmVarastotilanne.h"
#include "shell/frmMDI.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>

using namespace Globaalit;
using namespace Tilausikkunat;
using LsGlobaalit::gMuutoksiaTallentamatta;
using LsGlobaalit::gTallennettuAuki;

namespace {

// Puts documents straight into the company database with SQL, drives the real windows through
// their menu handlers and choosers, and then compares the window's shared globals, the tables and
// the number files with what should follow. The handler for a dialog is registered before the call
// that opens it, because that call returns after the dialog has closed; what the handler saw is
// carried out in captured locals. The helpers that touch the database open and close their own
// connection. Reports caught by the base class land in raportit, so an empty list at the end of a
// test means that no error was swallowed on the way.
class AvaaminenTest : public tilausikkunatesti::Yritys {
  protected:
    // Runs one statement on a connection of its own and closes it at once, so no connection of the
    // test stays open while the window's own code reads or writes the same database.
    void sql(const QString& lause) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute(lause);
        kanta.Close();
    }
    // A sales header: identifier, number, state, confirmed delivery date, customer name.
    void myyntiotsikko(const QString& tunniste, const QString& numero, const QString& tila,
                       const QString& vahvistettu = {}, const QString& nimi = "Asiakas") {
        // An empty confirmed date is stored as Null, not as an empty text, which gives the undated
        // documents of the sorting test. The order date is fixed at 1.3.2024, and the edit test
        // relies on it when it expects the stored date back.
        sql("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Tilauspäivä, "
            "[Vahvistettu toimituspäiväarvio], Asiakasnumero, Laskutusnimi) VALUES ('" +
            tunniste + "', '" + numero + "', '" + tila + "', '1.3.2024', " +
            (vahvistettu.isEmpty() ? QString("Null") : "'" + vahvistettu + "'") + ", '10', '" + nimi + "')");
    }
    // QString::number writes a decimal point whatever the locale, so the quantity stays a valid
    // SQL number. A quantity of 0 still makes a row.
    void myyntirivi(const QString& tunniste, const QString& tuote, double toimitettu) {
        // A stored delivered row holds its delivered quantity as its quantity too.
        sql("INSERT INTO Myyntitilausrivit (Tunniste, Tuotenumero, Määrä, [Toimitettu kpl]) VALUES ('" +
            tunniste + "', '" + tuote + "', " + QString::number(toimitettu) + ", " + QString::number(toimitettu) +
            ")");
    }
    // First field of the first row as a whole number, Null counting as 0. It needs a query that
    // returns a row even when nothing matches, which Count(*) does.
    int maara(const QString& kysely) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(kysely, db::dbOpenSnapshot);
        // The value is copied out while the connection is still open; the recordset is not read
        // after Close.
        const int n = rs[0].nz(0).toInt();
        kanta.Close();
        return n;
    }
    // Stock on the card of one product, with Null read as 0. The card must exist, as the first row
    // is read without a check for an empty result.
    double varastossa(const QString& tuote) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(
            "SELECT [Varastossa kpl] FROM Tuotteet WHERE Tuotenumero = '" + tuote + "'", db::dbOpenSnapshot);
        const double v = rs[0].nz(0).toDouble();
        kanta.Close();
        return v;
    }
    // The identifiers a chooser lists, in its order.
    static QStringList tunnisteet(forms::DataControl& data, const QString& kentta = "Tunniste") {
        // The recordset shares its position with the chooser: moving it also moves the row that
        // the dialog's buttons act on. A control without a recordset gives an empty list.
        forms::DataRecordset rs = data.Recordset();
        QStringList t;
        if (!rs) return t;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            t << rs[kentta].text();
        // Back to the first row, so that listing leaves the chooser at the top. The purchase test
        // depends on this: it lists 2 and 1 and then clicks Open, which must take 2.
        rs.MoveFirst();
        return t;
    }
};

// The headers are chosen so that a wrong sort shows. For the orders, date order gives 2, 1, 3
// while descending identifiers would give 3, 2, 1. For the quotes, ascending dates would give 4,
// 10, and identifiers compared as text in descending order would also put 4 before 10.
TEST_F(AvaaminenTest, SalesMenusListTheirKindInTheirOrderAndEmptyListsOnlyWarn) {
    myyntiotsikko("1", "1001", "myyntitilaus", "5.3.2024");
    myyntiotsikko("2", "1002", "myyntitilaus", "1.3.2024");
    myyntiotsikko("3", "1003", "myyntitilaus");
    myyntiotsikko("4", "1004", "tarjous", "2.3.2024");
    myyntiotsikko("10", "1010", "tarjous", "9.3.2024");
    frmMyyntitilaus& w = myynti();
    // The menu handlers take a save callback; it is left empty because this test has no changes to
    // save.
    const Asiakirjalajit::Tallentaja eiTallennusta;

    struct Tapaus {
        const char* nimi;
        void (*valikko)(frmMyyntitilaus&, const Asiakirjalajit::Tallentaja&);
        QString otsikko;
        QStringList odotettu;
    } const tapaukset[] = {
        // Confirmed date first, undated last.
        {"orders", Asiakirjalistat::mnuTiedostoAvaaMyyntitilaus_Click, "Avaa myyntitilaus", {"2", "1", "3"}},
        // Numeric identifier, descending: 10 before 4.
        {"quotes", Asiakirjalistat::mnuTiedostoAvaaTarjous_Click, "Avaa tarjous", {"10", "4"}},
        {"all",
         Asiakirjalistat::mnuTiedostoAvaaMyyntipuolenTapahtuma_Click,
         "Avaa myyntipuolen tapahtuma",
         {"10", "4", "3", "2", "1"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        QStringList nahty;
        QString otsikko;
        // The dialog is gone by the time the handler returns, so its caption and rows are copied
        // into locals here and compared afterwards. Cancel loads nothing, which leaves the window
        // as it was for the next kind.
        forms::headless().onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
            otsikko = v.Caption();
            nahty = tunnisteet(v.datMyyntitilaukset);
            forms::headless().click(v.cmdPeruuta);
        });
        t.valikko(w, eiTallennusta);
        EXPECT_EQ(otsikko, t.otsikko);
        EXPECT_EQ(nahty, t.odotettu);
    }
    // No chooser handler is left from the loop, so the two empty kinds have to end at their
    // message box without a dialog to answer.
    forms::headless().clearModalHandlers();
    forms::headless().expectMsgBox("Ei lähetettyjä myyntitilauksia");
    Asiakirjalistat::mnuTiedostoAvaaLahetettyMyyntitilaus_Click(w, eiTallennusta);
    forms::headless().expectMsgBox("Ei lähetteitä");
    Asiakirjalistat::mnuTiedostoAvaaLahete_Click(w, eiTallennusta);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// Follows one sort choice across two choosers: it is made in the quote chooser, stored when a
// document is opened from there, and read again by the order chooser.
TEST_F(AvaaminenTest, QuoteChooserResortsByOptionAndRemembersTheNumberSortAfterOpening) {
    myyntiotsikko("4", "1004", "tarjous", "9.3.2024");
    myyntiotsikko("10", "1010", "tarjous", "2.3.2024");
    myyntiotsikko("11", "1011", "myyntitilaus", "9.3.2024");
    myyntiotsikko("12", "1012", "myyntitilaus", "2.3.2024");
    frmMyyntitilaus& w = myynti();
    forms::headless().onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
        EXPECT_EQ(tunnisteet(v.datMyyntitilaukset), (QStringList{"10", "4"}));
        forms::headless().click(v.optToimituspaivan); // already chosen: nothing happens
        forms::headless().click(v.optTilausnumeron);
        EXPECT_EQ(tunnisteet(v.datMyyntitilaukset), (QStringList{"10", "4"}));
        forms::headless().click(v.optToimituspaivan);
        EXPECT_EQ(tunnisteet(v.datMyyntitilaukset), (QStringList{"10", "4"}));
        // Number order is chosen last, because the choice standing at the moment of opening is the
        // one stored. Opening as a base brings no question about the old date, so no message box
        // is expected.
        forms::headless().click(v.optTilausnumeron);
        forms::headless().click(v.cmdAvaaMyyntitilausPohjaksi); // saves the sort choice
    });
    Asiakirjalistat::mnuTiedostoAvaaTarjous_Click(w, {});
    // Orders now come by identifier, newest first, not by date (12 has the earlier date).
    forms::headless().onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
        // The option button is checked as well as the rows, since it shows directly that the
        // choice made for quotes was carried over to orders.
        EXPECT_TRUE(v.optTilausnumeron.Value());
        EXPECT_EQ(tunnisteet(v.datMyyntitilaukset), (QStringList{"12", "11"}));
        forms::headless().click(v.cmdPeruuta);
    });
    Asiakirjalistat::mnuTiedostoAvaaMyyntitilaus_Click(w, {});
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The same stored order is opened twice. As a base it gives its customer and rows to a new
// document that keeps its own number; for editing it also brings its number, its date and its
// identifier, and marks the window as holding a stored document.
TEST_F(AvaaminenTest, OpenForEditingAndAsBaseLoadTheStoredOrderIntoTheWindow) {
    myyntiotsikko("7", "1007", "myyntitilaus", "", "Oy Tilaaja Ab");
    myyntirivi("7", "A", 2);
    myyntirivi("7", "B", 0);
    frmMyyntitilaus& w = myynti();
    // The number offered to the new document is read before anything is opened, to show later that
    // taking a base does not replace it.
    const QString uusiNumero = gMyOts1(0, 1).toString();

    forms::headless().onModal<frmVanhatMyyntitilaukset>(
        [&](frmVanhatMyyntitilaukset& v) { forms::headless().click(v.cmdAvaaMyyntitilausPohjaksi); });
    Asiakirjalistat::mnuTiedostoAvaaMyyntitilaus_Click(w, {});
    EXPECT_FALSE(gTallennettuAuki);
    EXPECT_FALSE(Myyntitilaus::gAvattuKannasta);
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Oy Tilaaja Ab");
    EXPECT_EQ(gMyOts1(0, 1).toString(), uusiNumero);
    // Both rows come along, also product B with its quantity of 0.
    EXPECT_EQ(w.liitos.datTuoterivit->Recordset().RecordCount(), 2);
    // The chooser must be unloaded and not merely hidden, so the second opening below starts with
    // a new one.
    EXPECT_EQ(forms::loadedInstance<frmVanhatMyyntitilaukset>(), nullptr);

    forms::headless().onModal<frmVanhatMyyntitilaukset>(
        [&](frmVanhatMyyntitilaukset& v) { forms::headless().click(v.cmdAvaaMyyntitilaus); });
    // Yes brings back the stored 1.3.2024, which is checked in the header below. The question
    // belongs to opening for editing; the base opening above had none.
    forms::headless().expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
    Asiakirjalistat::mnuTiedostoAvaaMyyntitilaus_Click(w, {});
    EXPECT_TRUE(gTallennettuAuki);
    EXPECT_TRUE(Myyntitilaus::gAvattuKannasta);
    EXPECT_EQ(LsGlobaalit::gAvattuTunniste, "7");
    EXPECT_EQ(gMyOts1(0, 1).toString(), "1007");
    EXPECT_EQ(gMyOts1(1, 1).toString(), "1.3.2024");
    EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(AvaaminenTest, StockShownBesideAnOpenedOrderCountsItsStoredRowsOnce) {
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, [Varastossa kpl]) VALUES ('A', 'Kynä', 'kpl', 10)");
    myyntiotsikko("7", "1007", "myyntitilaus");
    // The row is written by hand because myyntirivi() would store the quantity as delivered too
    // and leaves out the state and the date. Here 8 pieces are ordered and none is marked
    // delivered.
    sql("INSERT INTO Myyntitilausrivit (Tunniste, Tila, Tilauspäivä, Tuotenumero, [Määrä]) "
        "VALUES ('7', 'myyntitilaus', '1.3.2024', 'A', 8)");
    struct Tapaus {
        const char* kuvaus;
        bool korjattavaksi; // opened for correction (else as the base of a new order)
        const char* paneeli;
        bool loppuuKesken;
    };
    // Stock is 10 and the stored row reserves 8. Opened for correction, the rows in the window are
    // that same reservation, so 10 - 8 = 2 are free. Copied to a new order, the window asks for 8
    // more: 10 - 8 - 8 = -6, shown as 0 free together with the shortage panel.
    for (const Tapaus& t : {Tapaus{"the stored order itself", true, "Tuote A: Vapaana vielä 2 kpl", false},
                            Tapaus{"a new order copied from it", false, "Tuote A: Vapaana vielä 0 kpl", true}}) {
        SCOPED_TRACE(t.kuvaus);
        frmMyyntitilaus& w = myynti();
        forms::headless().onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
            forms::headless().click(t.korjattavaksi ? v.cmdAvaaMyyntitilaus : v.cmdAvaaMyyntitilausPohjaksi);
        });
        if (t.korjattavaksi) forms::headless().expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
        forms::headless().pick(w.mnuTiedostoAvaaMyyntitilaus);
        ASSERT_EQ(gTallennettuAuki, t.korjattavaksi);

        auto& tuotteet = forms::instance<frmTuote>();
        // Set inside the handler and checked after the menu pick; without it, a dialog that did
        // not open would skip the expectation in the handler and the case would still pass.
        bool naytetty = false;
        forms::headless().onModal<frmVarastotilanne>([&](frmVarastotilanne& v) {
            naytetty = true;
            EXPECT_EQ(v.pnlLoppuuKesken.Visible(), t.loppuuKesken);
            v.Unload();
        });
        forms::headless().pick(tuotteet.mnuTuotteenVarastotilanne);
        EXPECT_TRUE(naytetty);
        EXPECT_EQ(w.pnlMyytavissa.Caption(), t.paneeli);
        EXPECT_EQ(w.pnlLoppuuKesken.Visible(), t.loppuuKesken);
        // Every case calls myynti() anew at the top of the loop, so the main window is unloaded
        // first and nothing opened in this case is carried into the next.
        forms::loadedInstance<frmMDI>()->Unload();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(AvaaminenTest, SearchMovesTheChooserToTheRowFound) {
    myyntiotsikko("1", "1001", "tarjous", "", "Alfa");
    myyntiotsikko("2", "1002", "tarjous", "", "Beeta");
    myyntiotsikko("3", "1003", "tarjous", "", "Gamma");
    frmMyyntitilaus& w = myynti();
    // The search dialog opens from inside the chooser, so its handler has to be waiting before the
    // chooser's own handler clicks Search.
    forms::headless().onModal<frmHaku>([&](frmHaku& h) {
        EXPECT_FALSE(h.cmdOK.Visible());
        forms::headless().choose(h.lstKentta, "Laskutusnimi");
        h.txtEhto.setText("Beeta");
        forms::headless().click(h.cmdEtsi[0]);
        // The search may close its dialog itself when it finds a row; Cancel is clicked only if
        // the dialog is still there.
        if (h.isLoaded() && h.Visible()) forms::headless().click(h.cmdPeruuta);
    });
    QString valittu;
    forms::headless().onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
        EXPECT_EQ(v.datMyyntitilaukset.Recordset()["Tunniste"].text(), "3");
        forms::headless().click(v.cmdEtsi);
        // Read after the nested dialog has closed and before Cancel. The chooser stood at 3, so 2
        // can only come from the search.
        valittu = v.datMyyntitilaukset.Recordset()["Tunniste"].text();
        forms::headless().click(v.cmdPeruuta);
    });
    Asiakirjalistat::mnuTiedostoAvaaTarjous_Click(w, {});
    EXPECT_EQ(valittu, "2");
    // Moving to a row and cancelling loads nothing: the customer name in the window stays empty.
    EXPECT_EQ(Tilausikkunat::gLaskOs(0, 1).toString(), "");
}

TEST_F(AvaaminenTest, DeletingTheNewestOrderRemovesItsRowsAndOffersItsNumberAgain) {
    myyntiotsikko("3", "1003", "myyntitilaus");
    myyntiotsikko("5", "1005", "myyntitilaus");
    myyntirivi("3", "A", 1);
    myyntirivi("5", "A", 1);
    myyntirivi("5", "B", 1);
    // The file holds the last number used, so the window offers 1005 + 1 = 1006.
    rt::writeText(gFirmanPolku + "mytino.oma", "1005\r\n");
    frmMyyntitilaus& w = myynti();
    EXPECT_EQ(gMyOts1(0, 1).toString(), "1006");

    // An older order: the number file stays and no marker is left.
    forms::headless().onModal<frmPoistaMyyntitilaus>([&](frmPoistaMyyntitilaus& d) {
        // The list starts with the newest document, so the last row is order 1003. Its number
        // differs from the 1005 in the file, and deleting it frees no number at the end of the
        // series.
        d.datMyyntitilaukset.Recordset().MoveLast();
        forms::headless().click(d.cmdPoistaMyyntitilaus);
    });
    Asiakirjalistat::mnuTiedostoPoista_Click(w);
    EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausotsikot WHERE Tunniste = '3'"), 0);
    EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste = '3'"), 0);
    EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(gFirmanPolku + "mytino.oma"), "1005");
    EXPECT_EQ(w.Tag(), "");

    // The newest: the file goes back to 1004 and the empty window renumbers on paint.
    forms::headless().onModal<frmPoistaMyyntitilaus>(
        [&](frmPoistaMyyntitilaus& d) { forms::headless().click(d.cmdPoistaMyyntitilaus); });
    Asiakirjalistat::mnuTiedostoPoista_Click(w);
    EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausrivit"), 0);
    EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(gFirmanPolku + "mytino.oma"), "1004");
    EXPECT_EQ(w.Tag(), Asiakirjalajit::kPoistettuMyynti);
    // Deleting changed the file and left a marker in the window's Tag; the paint handler acts on
    // the marker. It takes 1004 + 1 = 1005 as the new number and clears the marker, so a later
    // paint does not renumber again.
    Asiakirjalajit::Form_Paint(w);
    EXPECT_EQ(gMyOts1(0, 1).toString(), "1005");
    EXPECT_EQ(w.Tag(), "");

    // With no sales documents left, the delete command ends at this message and no dialog handler
    // is needed.
    forms::headless().expectMsgBox("Ei vanhoja myyntipuolen tapahtumia");
    Asiakirjalistat::mnuTiedostoPoista_Click(w);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(AvaaminenTest, DeletingASentOrderHandsStockBackOnlyWhenTheOptionAndTheAnswerSaySo) {
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('A', 'Nimike', 10)");
    frmMyyntitilaus& w = myynti();
    // The stock change log is set up before any delete, since giving stock back also writes a row
    // there. The base class closes it in TearDown.
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    struct Tapaus {
        const char* nimi;
        QString tila;
        QByteArray optio; // maarvkor.oma
        int vastaus;      // 0: no question
        double varastossa;
    } const tapaukset[] = {
        {"sent, option on, Yes", "lähetetty myyntitilaus",
         "optLahetettyaMyyntitilaustaKorjattaessa = True\r\n", forms::vbYes, 13},
        {"sent, option on, No", "lähetetty myyntitilaus",
         "optLahetettyaMyyntitilaustaKorjattaessa = True\r\n", forms::vbNo, 10},
        {"sent, option off", "lähetetty myyntitilaus", "", 0, 10},
        {"quote never asks", "tarjous", "optLahetettyaMyyntitilaustaKorjattaessa = True\r\n", 0, 10},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // The first case leaves 13 in stock, so every case starts again from 10. With 3 delivered
        // pieces, a Yes gives 10 + 3 = 13 and the other cases stay at 10.
        sql("UPDATE Tuotteet SET [Varastossa kpl] = 10");
        myyntiotsikko("9", "900", t.tila);
        myyntirivi("9", "A", 3);
        // Opening for writing empties the file, so a case with no option text leaves an empty file
        // and nothing of the previous case's setting.
        QFile f(gFirmanPolku + "maarvkor.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(t.optio);
        f.close();
        // The question is expected just where the case names an answer. In all four cases the
        // header and the row are deleted; the answer decides about the stock alone.
        if (t.vastaus) forms::headless().expectMsgBox("Muutetaanko tuotekortiston varastomäärää", t.vastaus);
        forms::headless().onModal<frmPoistaMyyntitilaus>(
            [&](frmPoistaMyyntitilaus& d) { forms::headless().click(d.cmdPoistaMyyntitilaus); });
        Asiakirjalistat::mnuTiedostoPoista_Click(w);
        EXPECT_DOUBLE_EQ(varastossa("A"), t.varastossa);
        EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausotsikot"), 0);
        EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausrivit"), 0);
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// The delete's stock step and the deletes are one transaction with the log: when it cannot
// commit (another workstation reads the log), stock, log, rows and header stay exactly as
// they were and the failure is reported once; the retry gives the stock back once.
TEST_F(AvaaminenTest, DeleteThatCannotCommitLeavesEverythingAndARetryGivesStockBackOnce) {
    sql("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('A', 'Nimike', 10)");
    frmMyyntitilaus& w = myynti();
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    // The log now exists with its table, so the reader below can count its rows, and the log
    // module's own connection is closed before that reader takes hold of it.
    Varastonmuutosloki::vml_Sulje();
    myyntiotsikko("9", "900", "lähetetty myyntitilaus");
    myyntirivi("9", "A", 3);
    rt::writeText(gFirmanPolku + "maarvkor.oma", "optLahetettyaMyyntitilaustaKorjattaessa = True\r\n");
    auto loki = [&] {
        db::Database kanta = db::OpenDatabase(gFirmanPolku + "vamuutos.log");
        db::Recordset rs = kanta.OpenRecordset("SELECT Count(*) FROM Varastonmuutokset", db::dbOpenSnapshot);
        const int n = rs[0].nz(0).toInt();
        kanta.Close();
        return n;
    };
    const int odotus = db::busyTimeout();
    // A short wait makes the blocked commit fail soon. The old value is put back before the retry,
    // which should run under normal conditions.
    db::setBusyTimeout(200);
    {
        db::Database lukija = db::OpenDatabase(gFirmanPolku + "vamuutos.log");
        lukija.BeginTrans();
        // The count is read inside the open transaction, and that transaction stays open until
        // after the delete attempt; this is what keeps the commit from going through. The 0 is
        // also the starting point for the log counts below.
        EXPECT_EQ(lukija.OpenRecordset("SELECT Count(*) FROM Varastonmuutokset", db::dbOpenSnapshot)[0]
                      .nz(0)
                      .toInt(),
                  0);
        forms::headless().expectMsgBox("Muutetaanko tuotekortiston varastomäärää", forms::vbYes);
        forms::headless().onModal<frmPoistaMyyntitilaus>([&](frmPoistaMyyntitilaus& d) {
            forms::headless().click(d.cmdPoistaMyyntitilaus);
            // The dialog stays for another try; the user cancels it.
            forms::headless().click(d.cmdPeruuta);
        });
        Asiakirjalistat::mnuTiedostoPoista_Click(w);
        lukija.Rollback();
        lukija.Close();
    }
    db::setBusyTimeout(odotus);
    // An assertion that stops the test, because the next line reads the first report.
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("cmdPoistaMyyntitilaus_Click")) << raportit[0].toStdString();
    EXPECT_DOUBLE_EQ(varastossa("A"), 10);
    EXPECT_EQ(loki(), 0);
    EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausotsikot WHERE Tunniste = '9'"), 1);
    EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste = '9'"), 1);

    // Emptied so that the check after the retry sees reports of the retry alone.
    raportit.clear();
    forms::headless().expectMsgBox("Muutetaanko tuotekortiston varastomäärää", forms::vbYes);
    forms::headless().onModal<frmPoistaMyyntitilaus>(
        [&](frmPoistaMyyntitilaus& d) { forms::headless().click(d.cmdPoistaMyyntitilaus); });
    Asiakirjalistat::mnuTiedostoPoista_Click(w);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // 10 + 3 = 13 with a single log row. Had the first attempt left its stock step behind, the
    // retry would have ended at 16.
    EXPECT_DOUBLE_EQ(varastossa("A"), 13);
    EXPECT_EQ(loki(), 1);
    EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausotsikot"), 0);
    EXPECT_EQ(maara("SELECT Count(*) FROM Myyntitilausrivit"), 0);
}

// The two documents are of different kinds, a shopping list and an order, and the open button must
// list both, newest first. Deleting 502, the number held in the file, takes the file back to 501.
TEST_F(AvaaminenTest, PurchaseOpenButtonOfAnOrderListsEveryPurchaseDocumentAndDeleteRollsBackOstino) {
    sql("INSERT INTO Ostotilausotsikot (Tunniste, Tilausnumero, Tila, [Toimittajan nimi]) VALUES "
        "('1', '501', 'ostoslista', 'T1'), ('2', '502', 'ostotilaus', 'T2')");
    rt::writeText(gFirmanPolku + "ostino.oma", "502\r\n");
    frmOstotilaus& w = osto();
    QStringList nahty;
    forms::headless().onModal<frmVanhatOstotilaukset>([&](frmVanhatOstotilaukset& v) {
        nahty = tunnisteet(v.datOstotilaukset);
        forms::headless().click(v.cmdAvaaOstotilaus);
    });
    // No leaves the stored date unused; the rest of the document is loaded for editing all the
    // same.
    forms::headless().expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbNo);
    Asiakirjalistat::cmdAvaa_Click(w, {});
    EXPECT_EQ(nahty, (QStringList{"2", "1"}));
    EXPECT_TRUE(gTallennettuAuki);
    EXPECT_EQ(LsGlobaalit::gAvattuTunniste, "2");
    EXPECT_EQ(gTavToim(0, 1).toString(), "T2");
    EXPECT_TRUE(w.cmdKirjaaSaapuneeksi.Visible());

    // The dialog acts on its first row, document 2, which is also the one open in the window. That
    // makes this different from the sales test, where the window was empty when its number was
    // freed.
    forms::headless().onModal<frmPoistaOstotilaus>(
        [&](frmPoistaOstotilaus& d) { forms::headless().click(d.cmdPoistaOstotilaus); });
    Asiakirjalistat::mnuTiedostoPoista_Click(w);
    EXPECT_EQ(maara("SELECT Count(*) FROM Ostotilausotsikot WHERE Tunniste = '2'"), 0);
    EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(gFirmanPolku + "ostino.oma"), "501");
    EXPECT_EQ(w.Tag(), Asiakirjalajit::kPoistettuOsto);
    // The window still holds the deleted order: paint only drops the marker.
    Asiakirjalajit::Form_Paint(w);
    EXPECT_EQ(w.Tag(), "");
    EXPECT_EQ(gTavToim(0, 1).toString(), "T2");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// Delivery notes live in tables of their own, keyed by Laskuntunniste, so the listing helper is
// given that field name.
TEST_F(AvaaminenTest, DeliveryNotesOpenWithTheInvoicingButtonAndDeleteWithoutTheirRows) {
    sql("INSERT INTO Läheteotsikot (Laskuntunniste, Laskunnumero, Päivämäärä, Asiakasnumero, Laskutusnimi) "
        "VALUES ('41', '1001', '1.3.2024', '10', 'Oy Vastaanottaja Ab')");
    sql("INSERT INTO Läheteotsikot (Laskuntunniste, Laskunnumero, Päivämäärä, Asiakasnumero, Laskutusnimi) "
        "VALUES ('42', '1002', '2.3.2024', '10', 'Ilman rivejä')");
    sql("INSERT INTO Läheterivit (Laskuntunniste, Tuotenumero, [Toimitettu kpl]) VALUES ('41', 'A', 2)");
    rt::writeText(gFirmanPolku + "mytino.oma", "1002\r\n");
    frmMyyntitilaus& w = myynti();
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();

    forms::headless().onModal<frmVanhatLahetteet>([&](frmVanhatLahetteet& v) {
        EXPECT_EQ(tunnisteet(v.datLahetteet, "Laskuntunniste"), (QStringList{"42", "41"}));
        // The newest note, 42, is first; the last row is 41, the one that has a product row.
        v.datLahetteet.Recordset().MoveLast();
        forms::headless().click(v.cmdAvaaLahetePohjaksi);
    });
    Asiakirjalistat::mnuTiedostoAvaaLahete_Click(w, {});
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Oy Vastaanottaja Ab");
    EXPECT_EQ(w.pnlVaihe.Caption(), "Lähete");
    EXPECT_TRUE(w.optLahete.Value());
    EXPECT_TRUE(w.cmdLaskutukseen.Visible());

    // The note option is on by default: the question comes also for a note without rows,
    // and deleting a note never touches the number file.
    forms::headless().onModal<frmPoistaLahete>(
        [&](frmPoistaLahete& d) { forms::headless().click(d.cmdPoistaLahete); });
    forms::headless().expectMsgBox("Muutetaanko tuotekortiston varastomäärää", forms::vbNo);
    Asiakirjalistat::mnuTiedostoPoistaLahete_Click(w);
    EXPECT_EQ(maara("SELECT Count(*) FROM Läheteotsikot WHERE Laskuntunniste = '42'"), 0);
    EXPECT_EQ(maara("SELECT Count(*) FROM Läheterivit WHERE Laskuntunniste = '41'"), 1);
    // Note 42 carries number 1002, the same as the file. For an order this match would take the
    // file back to 1001, so an unchanged 1002 shows that notes are left out of that rule.
    EXPECT_EQ(EuroBasYht2::fe_LueEnsimmainenRivi(gFirmanPolku + "mytino.oma"), "1002");
    EXPECT_EQ(w.Tag(), "");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(AvaaminenTest, KindOptionsAskOnlyForAStoredSentOrderOpenedForEditing) {
    frmMyyntitilaus& w = myynti();
    // A user's click on Lähete (the window runs the kind's handler) is refused and the
    // kind goes back.
    forms::headless().expectMsgBox("Myyntitilaus muutetaan lähetteeksi seuraavasti:");
    forms::headless().click(w.optLahete);
    EXPECT_TRUE(w.optMyyntitilaus.Value());
    EXPECT_EQ(w.pnlVaihe.Caption(), "Myyntitilaus");
    EXPECT_FALSE(w.cmdLaskutukseen.Visible());

    // The program chooses Lähete: save caption and invoicing button follow.
    gAsetetaanLahete = true;
    Asiakirjalajit::optLahete_Click(w);
    gAsetetaanLahete = false;
    EXPECT_EQ(w.mnuTiedostoTallennaMyyntitilaus.Caption(), "Tallenna lähete");
    EXPECT_TRUE(w.cmdLaskutukseen.Visible());

    struct Tapaus {
        const char* nimi;
        bool tallennettu, kannasta;
        int vastaus; // 0: no question
        const char* paneeli;
    } const tapaukset[] = {
        {"opened for editing, No", true, true, forms::vbNo, "Lähetetty myyntitilaus"},
        {"opened for editing, Yes", true, true, forms::vbYes, "Tarjous"},
        {"taken as a base", false, false, 0, "Tarjous"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        gTallennettuAuki = t.tallennettu;
        Myyntitilaus::gAvattuKannasta = t.kannasta;
        // The sent state is given to the handler through this caption alone. With both flags set
        // the handler asks first: No keeps the caption and Yes changes it to a quote. With both
        // flags off the same caption brings no question.
        w.pnlVaihe.setCaption("Lähetetty myyntitilaus");
        // The list of shown boxes grows through the whole test, so a case is judged by the
        // difference it makes.
        const int ennen = forms::headless().shownBoxes().size();
        if (t.vastaus) forms::headless().expectMsgBox("on jo lähetetty", t.vastaus);
        Asiakirjalajit::optTarjous_Click(w);
        EXPECT_EQ(forms::headless().shownBoxes().size() - ennen, t.vastaus ? 1 : 0);
        EXPECT_EQ(w.pnlVaihe.Caption(), t.paneeli);
    }
    // A quote uses the same save caption as an order, so the text set for Lähete above has to be
    // gone again.
    EXPECT_EQ(w.mnuTiedostoTallennaMyyntitilaus.Caption(), "Tallenna myyntitilaus");
}

TEST_F(AvaaminenTest, NewDocumentClearKeepsTodaysDateButNotAnOldStoredDate) {
    frmMyyntitilaus& w = myynti();
    const QString tanaan = gMyOts1(1, 1).toString();
    struct Tapaus {
        const char* nimi;
        bool tallennettu;
        QString paiva;
        QString odotettu;
    } const tapaukset[] = {
        {"new document keeps its date", false, "2.2.2024", "2.2.2024"},
        {"stored one of today", true, tanaan, tanaan},
        {"stored one dated otherwise", true, "1.1.2020", tanaan},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // The date a new document gets. Only a stored document with another date falls back to it:
        // a new document dated 2.2.2024 keeps its date, while a stored one from 1.1.2020 ends with
        // today's.
        Aloitus::gUudenTilauksenPvm = tanaan;
        gTallennettuAuki = t.tallennettu;
        gMyOts1(1, 1) = t.paiva;
        w.txtAsno.setText("10");
        // Changes are marked as unsaved, yet no question is expected: clearing drops the mark
        // along with the customer number.
        gMuutoksiaTallentamatta = true;
        Asiakirjalajit::mnuTiedostoTyhjennaLasku_Click(w);
        EXPECT_EQ(gMyOts1(1, 1).toString(), t.odotettu);
        EXPECT_EQ(w.txtAsno.Text(), "");
        EXPECT_FALSE(gTallennettuAuki);
        EXPECT_FALSE(gMuutoksiaTallentamatta);
        EXPECT_TRUE(w.optMyyntitilaus.Value());
    }
    // A header date that is not a date stops the clear and is reported.
    gMyOts1(1, 1) = "ei päivä";
    // The customer number shows how far the clear came: it is still 10 afterwards, so the bad date
    // stopped the work before the fields were emptied. The single report also proves that the
    // three cases above reported nothing.
    w.txtAsno.setText("10");
    Asiakirjalajit::UusiMyyntitilaus(w);
    EXPECT_EQ(w.txtAsno.Text(), "10");
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("5033")) << raportit[0].toStdString();
    // The number typed into the box is an unsaved change: closing asks about it.
    h->expectMsgBox("Myyntitilausta ei ole tallennettu", forms::vbNo);
    // Answering No lets the window close without saving, so the test does not leave the question
    // for TearDown.
    h->close(w);
}

TEST_F(AvaaminenTest, UnsavedChangesQuestionSavesOnYesOnlyAndNeverAsksAViewer) {
    frmMyyntitilaus& w = myynti();
    struct Tapaus {
        const char* nimi;
        Aloitus::Rooli rooli;
        bool muutoksia;
        int vastaus; // 0: no question
        int tallennuksia;
    } const tapaukset[] = {
        {"changed, Yes", Aloitus::Rooli::Paakayttaja, true, forms::vbYes, 1},
        {"changed, No", Aloitus::Rooli::Paakayttaja, true, forms::vbNo, 0},
        {"unchanged", Aloitus::Rooli::Paakayttaja, false, 0, 0},
        {"viewer", Aloitus::Rooli::Katsoja, true, 0, 0},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        Aloitus::asetaRooli(t.rooli);
        gMuutoksiaTallentamatta = t.muutoksia;
        int tallennettu = 0;
        if (t.vastaus)
            forms::headless().expectMsgBox("Myyntitilausta ei ole tallennettu viimeisimpien muutosten "
                                           "jälkeen. Tallennetaanko ennen poistumista?",
                                           t.vastaus);
        // The callback counts its calls and returns true, as a successful save would. The check
        // must return true in all four cases, meaning that the caller may go on, whether the user
        // saved, declined or was not asked; the count tells these apart.
        EXPECT_TRUE(Asiakirjalajit::TarkistaTallennus(w, [&] { return ++tallennettu > 0; }));
        EXPECT_EQ(tallennettu, t.tallennuksia);
    }
}

} // namespace
