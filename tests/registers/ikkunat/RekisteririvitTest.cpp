// Rows typed into the register windows: numbers and defaults of new rows, the duplicate
// checks, insert before, delete, find, and the cell rules of the grid.
#include "IkkunatFixture.h"

#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"

using namespace ikkunatesti;

class RekisteririviTest : public IkkunaTest {
  protected:
    // Types a new row whose first typed cell is in the column of the field.
    void uusiRivi(forms::TDBGrid& g, const QString& kentta, const QString& teksti) {
        // The keys go to the control that has the focus, so the grid must get it before the first
        // key is sent.
        g.SetFocus();
        // This is Ctrl+End in SendKeys notation. It comes before setCol because it may change the
        // column as well as the row.
        h->keys(QStringLiteral("^{END}"));
        g.setCol(g.Columns(kentta).ColIndex());
        // {ENTER} finishes the entry. The tests read the table straight after this call and expect
        // the new row to be there already.
        h->keys(teksti + QStringLiteral("{ENTER}"));
    }
};

TEST_F(RekisteririviTest, ANewCustomerRowWithoutNumberGetsTheNextFreeNumber) {
    // The numbers already in the table and the one the new row should get. An empty table starts
    // at 1001. Otherwise the new number is one above the largest value: 1005, 998 and 1005b give
    // 1006. The comparison is by value, since as text 998 would come out above 1005.
    struct Tapaus {
        QStringList numerot;
        QString odotettu;
    } tapaukset[] = {
        {{}, "1001"},
        {{"1005", "998", "1005b"}, "1006"},
        {{"abc"}, "1"}, // only texts: their largest value is 0
    };
    for (const Tapaus& t : tapaukset) {
        // The database lives on through the rounds, so each one clears the table and inserts just
        // its own numbers.
        aja({"DELETE FROM Asiakkaat"});
        for (const QString& n : t.numerot)
            aja({QStringLiteral("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Vanha', '%1')").arg(n)});
        frmAsiakas& a = forms::instance<frmAsiakas>();
        // Only the name is typed. The number therefore has to be filled in by the window when the
        // row is stored.
        uusiRivi(a.grdAsiakas, "Nimi", "Uusi Oy");
        // The new row is read back last, after the inserted ones, so last() picks it out in both
        // columns.
        EXPECT_EQ(sarake("Asiakkaat", "Numero").last(), t.odotettu) << t.odotettu.toStdString();
        EXPECT_EQ(sarake("Asiakkaat", "Nimi").last(), "Uusi Oy");
        a.Unload();
    }
}

TEST_F(RekisteririviTest, ADuplicateCustomerNumberIsQuestionedOncePerOlderRowUntilYes) {
    // Each case gives the setting, the answers to the question and the number finally stored. Two
    // older rows hold 1001, so answering No twice keeps it, while a Yes to the first question
    // takes 1003 and ends the asking. The value 0 switches the check off, and 1 behaves as a
    // missing file does.
    struct Tapaus {
        const char* numtark; // content of numtark.oma, nullptr: no file
        QList<int> vastaukset;
        QString numero;
    } tapaukset[] = {
        {nullptr, {forms::vbNo, forms::vbNo}, "1001"},
        {nullptr, {forms::vbYes}, "1003"},
        {"chkAsiakasnumero = 0", {}, "1001"},
        {"chkAsiakasnumero = 1", {forms::vbNo, forms::vbNo}, "1001"},
    };
    for (const Tapaus& t : tapaukset) {
        // A and C share the number 1001 and B holds 1002. The largest is thus 1002, and the
        // question has to offer 1003.
        aja({"DELETE FROM Asiakkaat", "INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('A', '1001')",
             "INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('B', '1002')",
             "INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('C', '1001')"});
        // The file of an earlier round would otherwise still be there and decide a case that is
        // meant to run without one.
        QFile::remove(company + "numtark.oma");
        if (t.numtark) kirjoita(company + "numtark.oma", {QString::fromUtf8(t.numtark)});
        // One message box is queued for each planned answer, before the row is typed. Queuing two
        // and asking once would leave one over, which the check of pendingExpectations() below
        // finds.
        for (int v : t.vastaukset)
            h->expectMsgBox(
                "Asiakasnumero 1001 on jo käytössä. Seuraava vapaa numero olisi 1003. Käytänkö sitä?", v);
        frmAsiakas& a = forms::instance<frmAsiakas>();
        uusiRivi(a.grdAsiakas, "Numero", "1001");
        // The whole column is compared, so the test also shows that the older duplicates keep
        // their numbers.
        EXPECT_EQ(sarake("Asiakkaat", "Numero"), QStringList({"1001", "1002", "1001", t.numero}));
        EXPECT_TRUE(h->pendingExpectations().isEmpty());
        a.Unload();
    }
}

TEST_F(RekisteririviTest, ADuplicateSupplierNumberOffersTheSupplierTablesNextNumber) {
    // The only supplier is 2001, so the number offered has to be 2001 + 1 = 2002, counted from the
    // table Myyjät.
    aja({"INSERT INTO [Myyjät] (Nimi, Numero) VALUES ('A', '2001')"});
    h->expectMsgBox("Toimittajanumero 2001 on jo käytössä. Seuraava vapaa numero olisi 2002. Käytänkö sitä?",
                    forms::vbYes);
    frmToimittaja& s = forms::instance<frmToimittaja>();
    uusiRivi(s.grdToimittaja, "Numero", "2001");
    EXPECT_EQ(sarake("Myyjät", "Numero"), QStringList({"2001", "2002"}));
}

TEST_F(RekisteririviTest, ANewProductGetsTheDefaultVatAndUnitAndADuplicateOnlyAMessage) {
    // The old product has a VAT code and a unit that differ from the defaults. If the new row
    // copied them from the row above, it would show 14 and "ltk" instead of 24 and "kpl".
    aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike, ALVkoodi, [Yksikkö]) VALUES ('T1', 'Ruuvi', 14, "
         "'ltk')"});
    // Unlike the customer and supplier checks, this one offers no other number. The message is
    // shown and the typed T1 is stored as it is.
    h->expectMsgBox("Tuotenumero T1 on jo käytössä.");
    frmTuote& t = forms::instance<frmTuote>();
    uusiRivi(t.grdTuote, "Tuotenumero", "T1");
    EXPECT_EQ(sarake("Tuotteet", "Tuotenumero"), QStringList({"T1", "T1"}));
    // "24%" of the basic settings is read as the number 24.
    EXPECT_EQ(sarake("Tuotteet", "ALVkoodi"), QStringList({"14", "24"}));
    EXPECT_EQ(sarake("Tuotteet", "Yksikkö"), QStringList({"ltk", "kpl"}));

    // The check switched off: no message for a third T1.
    kirjoita(company + "numtark.oma", {"chkTuotenumero = 0"});
    // The setting was changed while the window is open, so the check has to read it when the
    // number is typed and not just once at load.
    uusiRivi(t.grdTuote, "Tuotenumero", "T1");
    EXPECT_EQ(sarake("Tuotteet", "Tuotenumero").size(), 3);
}

TEST_F(RekisteririviTest, InsertBeforeMakesAnEmptyNumberedRowAboveTheCurrentOne) {
    aja({"INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('A', '1001')",
         "INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('B', '1002')"});
    frmAsiakas& a = forms::instance<frmAsiakas>();
    // The menu item works on the current row, so the window is first moved to B. On the first row
    // the new one would land above A instead.
    a.datAsiakas.Recordset().MoveLast();
    h->pick(a.mnuMuokkaaLisaaEteen);
    // sarake gives a NULL as the text "<null>". Its place in the middle shows that the new row is
    // read back between its neighbours and not at the end.
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList({"A", "<null>", "B"}));
    // The place does not affect the number: the row above 1002 still gets the largest number plus
    // one, 1003.
    EXPECT_EQ(sarake("Asiakkaat", "Numero"), QStringList({"1001", "1003", "1002"}));
    // The window stands on the inserted row.
    EXPECT_EQ(a.datAsiakas.Recordset().Fields("Numero").text(), "1003");
}

TEST_F(RekisteririviTest, DeletingARowAsksAndNoKeepsIt) {
    aja({"INSERT INTO Tuotteet (Tuotenumero) VALUES ('T1')",
         "INSERT INTO Tuotteet (Tuotenumero) VALUES ('T2')"});
    frmTuote& t = forms::instance<frmTuote>();
    t.grdTuote.SetFocus();
    // The expected box and its answer must be queued before the Delete key is pressed, because the
    // question comes up while that key is handled.
    h->expectMsgBox("Poistetaanko rivi?", forms::vbNo);
    // Moves from T1 to T2, the row that the second round removes.
    h->keys("{DOWN}");
    // The row is marked through its bookmark, so the Delete key concerns the whole row and not the
    // text of a cell.
    t.grdTuote.SelBookmarks().Add(t.grdTuote.Bookmark());
    h->press(forms::vbKeyDelete);
    EXPECT_EQ(sarake("Tuotteet", "Tuotenumero"), QStringList({"T1", "T2"}));
    h->expectMsgBox("Poistetaanko rivi?", forms::vbYes);
    // The row is marked again before the second press, so this round does not rely on what a
    // refused deletion leaves selected.
    t.grdTuote.SelBookmarks().Add(t.grdTuote.Bookmark());
    h->press(forms::vbKeyDelete);
    EXPECT_EQ(sarake("Tuotteet", "Tuotenumero"), QStringList({"T1"}));
}

TEST_F(RekisteririviTest, FindCyclesThroughRowsContainingTheTextApostrophesIncluded) {
    // The doubled apostrophe is SQL's way to write one inside a text. The search word occurs in
    // the address of 1002 and in the name of 1003, so a search through the name column alone would
    // miss the first of them.
    aja({"INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Aalto', '1001')",
         "INSERT INTO Asiakkaat (Nimi, Numero, Osoite) VALUES ('Pub', '1002', 'O''Brien street')",
         "INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('O''Brien Oy', '1003')"});
    int uudistukset = 0;
    // The hook stands in for the refresh of the customer window and just counts its calls. Each of
    // the three searches below that finds a row has to call it once.
    Kortistoikkunat::liitokset().uudistaAsiakkaatIkkuna = [&] { ++uudistukset; };
    frmAsiakas& a = forms::instance<frmAsiakas>();
    // Typed in small letters although the rows hold "O'Brien", so the search must ignore case. The
    // apostrophe must also reach the query without ending its text.
    h->type(a.txtEtsi, "o'bri");
    QStringList loydetyt;
    for (int i = 0; i < 3; ++i) {
        h->click(a.cmdEtsi);
        loydetyt << a.datAsiakas.Recordset().Fields("Numero").text();
    }
    // The search starts after the current row 1001 and finds 1002, then 1003. The third click
    // passes the end, goes on from the top, skips 1001 as it has no match, and comes back to 1002.
    EXPECT_EQ(loydetyt, QStringList({"1002", "1003", "1002"}));
    EXPECT_EQ(uudistukset, 3);

    // Nothing found: the window stays where it was.
    h->type(a.txtEtsi, "ei ole");
    h->click(a.cmdEtsi);
    // 1002 is where the third search above ended, so a search without a hit may not move to the
    // first or the last row.
    EXPECT_EQ(a.datAsiakas.Recordset().Fields("Numero").text(), "1002");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RekisteririviTest, DotCopiesTheCellAboveAndAnEmptiedNumberBecomesNull) {
    aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('T1', 'Ruuvi', 2.5)",
         "INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('T2', 'Mutteri', 0)"});
    frmTuote& t = forms::instance<frmTuote>();
    forms::TDBGrid& g = t.grdTuote;
    g.SetFocus();
    // Rows count from 0, so this is T2. It needs a row above it, here T1, for the point to have
    // something to copy.
    g.setCurrentRow(1);
    g.setCol(g.Columns("Nimike").ColIndex());
    // A lone point in a text cell stands for the value above: "Mutteri" is replaced by "Ruuvi".
    h->keys(".{ENTER}");
    g.setCol(g.Columns("Myyntihinta").ColIndex());
    // The cell is put into edit mode before its text is cleared, so the change counts as typed by
    // the user.
    g.setEditActive(true);
    g.setText(QString());
    // Leaving the row stores it. Without this key the cleared price could still be waiting in the
    // grid when the table is read.
    h->keys("{DOWN}");
    EXPECT_EQ(sarake("Tuotteet", "Nimike"), QStringList({"Ruuvi", "Ruuvi"}));
    // The emptied price of T2 has to become NULL and not 0, which is why the row starts with 0:
    // the two can then be told apart. The other price reads "2,5" because sarake writes numbers
    // with a decimal comma.
    EXPECT_EQ(sarake("Tuotteet", "Myyntihinta"), QStringList({"2,5", "<null>"}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RekisteririviTest, APointOrCommaTypedInANumberColumnBecomesTheDecimalComma) {
    aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('T1', 'Ruuvi')"});
    frmTuote& t = forms::instance<frmTuote>();
    forms::TDBGrid& g = t.grdTuote;
    g.SetFocus();
    // The key typed after "1" and the cell text it should leave. In the number column both the
    // point and the comma give "1,", while the text column Nimike2 keeps the point as typed.
    struct Tapaus {
        const char* kentta;
        const char* nappain;
        const char* teksti;
    } tapaukset[] = {{"Myyntihinta", ".", "1,"}, {"Myyntihinta", ",", "1,"}, {"Nimike2", ".", "1."}};
    for (const Tapaus& c : tapaukset) {
        g.setCol(g.Columns(QString::fromUtf8(c.kentta)).ColIndex());
        h->keys(QStringLiteral("1") + QString::fromUtf8(c.nappain));
        h->flush(); // the sent keys run after the key that sent them
        // The cell is checked in the middle of the typing, before the 5, so the change has to
        // happen at the key itself and not when the cell is stored.
        EXPECT_EQ(g.Text(), QString::fromUtf8(c.teksti)) << c.kentta << " " << c.nappain;
        h->keys("5{ENTER}");
    }
    // Both rounds on the price type into the same cell of the single row. The second entry
    // replaces the first, and one value 1,5 is left.
    EXPECT_EQ(sarake("Tuotteet", "Myyntihinta"), QStringList({"1,5"}));
    EXPECT_EQ(sarake("Tuotteet", "Nimike2"), QStringList({"1.5"}));
}

TEST_F(RekisteririviTest, ASellerWithTheLockSeesAReadOnlyGridAndMayOnlyFillAnEmptyMyyjamme) {
    aja({"INSERT INTO Asiakkaat (Nimi, Numero, [Myyjämme]) VALUES ('A', '1001', 'Pekka')",
         "INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('B', '1002')"});
    // What each role with its options may do. lukittu concerns the whole grid, tayttoSallittu a
    // row whose Myyjämme is empty, and muutosSallittu a row where it is filled. The main user in
    // the last case has both options on, and neither may restrict that role.
    struct Tapaus {
        Aloitus::Rooli rooli;
        QStringList optiot;
        bool lukittu;
        bool tayttoSallittu;
        bool muutosSallittu;
    } tapaukset[] = {
        {Aloitus::Rooli::Myyja, {"chkMyyjaLukitseKvqKvt"}, true, true, true},
        {Aloitus::Rooli::Myyja, {"chkMyyjaMyyjammeEstetty"}, false, true, false},
        {Aloitus::Rooli::Paakayttaja,
         {"chkMyyjaLukitseKvqKvt", "chkMyyjaMyyjammeEstetty"},
         false,
         true,
         true},
    };
    for (const Tapaus& t : tapaukset) {
        // Role and options must be set before the window is created, since the grid's permissions
        // are read right after the load. The unload at the end of the round makes the next case
        // load them anew.
        Aloitus::asetaRooli(t.rooli);
        roolinOptiot(t.optiot);
        frmAsiakas& a = forms::instance<frmAsiakas>();
        forms::TDBGrid& g = a.grdAsiakas;
        EXPECT_EQ(g.AllowUpdate(), !t.lukittu);
        EXPECT_EQ(g.AllowAddNew(), !t.lukittu);
        EXPECT_EQ(g.AllowDelete(), !t.lukittu);
        const int myyjamme = g.Columns("Myyjämme").ColIndex();
        // Pins the place of the column: a field added or removed before Myyjämme moves it and
        // fails here.
        EXPECT_EQ(myyjamme, 47);
        // The handler reports through this variable: it stays 0 when editing may go on, and
        // another value refuses it.
        int cancel = 0;
        g.setCurrentRow(0);
        // The event is raised directly on the row of A, where Myyjämme is 'Pekka'. This tests the
        // column's own rule apart from the grid's lock, so the locked grid of the first case still
        // expects no refusal here.
        g.BeforeColEdit(myyjamme, 0, cancel);
        EXPECT_EQ(cancel == 0, t.muutosSallittu);
        // Reset before the second row, because a refusal of the first one would otherwise still be
        // in the variable.
        cancel = 0;
        g.setCurrentRow(1);
        g.BeforeColEdit(myyjamme, 0, cancel);
        EXPECT_EQ(cancel == 0, t.tayttoSallittu);
        a.Unload();
    }
}

TEST_F(RekisteririviTest, TheProductGoToListFollowsTheRoleAndStillReachesTheRightColumn) {
    frmTuote& kaikki = forms::instance<frmTuote>();
    EXPECT_EQ(kaikki.lstKelaaKentta.ListCount(), kaikki.grdTuote.ColumnCount());
    // Unloaded so that the next forms::instance builds the list again under the new role.
    kaikki.Unload();

    Aloitus::asetaRooli(Aloitus::Rooli::Varastotyontekija);
    frmTuote& t = forms::instance<frmTuote>();
    QStringList nimet;
    for (int i = 0; i < t.lstKelaaKentta.ListCount(); ++i)
        nimet << t.lstKelaaKentta.List(i);
    // The purchase, sales and sum fields must be missing from the warehouse worker's list by name.
    for (const char* piilossa : {"Ostohinta", "Myyntihinta", "Myyty mk", "OVH", "Keskihinta varastossa"})
        EXPECT_FALSE(nimet.contains(QString::fromUtf8(piilossa))) << piilossa;
    // The helper list still has an entry for each grid column. An index of the shortened list
    // therefore cannot be used directly as a column number.
    EXPECT_EQ(t.lstKelaaKenttaApu.ListCount(), t.grdTuote.ColumnCount());
    // "Varastossa kpl" sits after several hidden fields; the grid still scrolls to its own column.
    h->choose(t.lstKelaaKentta, "Varastossa kpl");
    // The scroll is checked by the field name of the leftmost column. Taking the position in the
    // short list as a column number would stop at an earlier field.
    EXPECT_EQ(t.grdTuote.Columns(t.grdTuote.LeftCol()).DataField(), "Varastossa kpl");
}

// A VAT rate typed on a product that the company's VAT table does not hold is named, and the
// product keeps it; a rate of the table passes without a word.
TEST_F(RekisteririviTest, AVatRateOutsideTheCompanysTableIsNamedAndKept) {
    {
        db::Database alv = db::CreateDatabase(company + "perusalv.oma", ";LANGID=0x041D;CP=1252;COUNTRY=0");
        alv.Execute("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,Oletustili TEXT(255))");
        for (const char* rivi : {"25.5, '3000'", "13.5, '3010'", "10, '3020'", "0, '3030'"})
            alv.Execute(QStringLiteral("INSERT INTO AlvTilit (Prosentti, Oletustili) VALUES (%1)").arg(rivi));
        // The table must be closed before the product window is created, as the rate check is to
        // find the finished file with its four rates 25.5, 13.5, 10 and 0.
        alv.Close();
    }
    aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike, ALVkoodi) VALUES ('T1', 'Kirja', 25.5)"});
    frmTuote& t = forms::instance<frmTuote>();
    forms::TDBGrid& g = t.grdTuote;
    g.SetFocus();
    // The typed rate, whether it brings the message, and the value then stored. 14 and 9,5 are not
    // in the table, so they are named but kept. 13,5 matches the stored 13.5 in spite of the
    // comma, and 0 is a real rate of the table, not a missing value.
    struct Tapaus {
        const char* kirjoitettu;
        bool varoitus;
        const char* tallessa;
    } const tapaukset[] = {
        {"14", true, "14"}, {"13,5", false, "13,5"}, {"0", false, "0"}, {"9,5", true, "9,5"}};
    for (const Tapaus& c : tapaukset) {
        SCOPED_TRACE(c.kirjoitettu);
        // The number of boxes before the entry. The difference afterwards shows that an accepted
        // rate brings none and a foreign one exactly one.
        const qsizetype ennen = forms::headless().shownBoxes().size();
        if (c.varoitus)
            h->expectMsgBox(QStringLiteral("ALV-kantaa %1 % ei ole yrityksen ALV-kantojen taulukossa")
                                .arg(c.kirjoitettu));
        // {ENTER} of the round before may have moved the current cell, so row and column are set
        // again each time.
        g.setCurrentRow(0);
        g.setCol(g.Columns("ALVkoodi").ColIndex());
        g.setEditActive(true);
        // Clears the old rate first, so that the keys do not add to it: 14 typed after 25,5 must
        // not become one longer number.
        g.setText(QString());
        h->keys(QString::fromUtf8(c.kirjoitettu) + "{ENTER}");
        EXPECT_EQ(sarake("Tuotteet", "ALVkoodi"), QStringList{c.tallessa});
        EXPECT_EQ(forms::headless().shownBoxes().size(), ennen + (c.varoitus ? 1 : 0));
    }
    EXPECT_TRUE(forms::headless().pendingExpectations().isEmpty())
        << forms::headless().pendingExpectations().join("; ").toStdString();
    EXPECT_TRUE(reports.isEmpty());
}
