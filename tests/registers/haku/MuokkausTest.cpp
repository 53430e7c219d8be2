// Editing many rows of a register: the bulk change's modes and its test and change runs,
// Replace by field type, the permanent sort, deleting the selected rows or the last card,
// inserting a row before the current one, and line breaks turned into blanks.
#include "HakuFixture.h"

#include "foundation/EuroBasYht2.h"
#include "registers/KoMuokkaa.h"
#include "registers/frmAakkosta.h"
#include "registers/frmKorvaa.h"
#include "registers/frmMuutaRsTietoa.h"
#include "shell/KoAstuote.h"

#include <QFileInfo>

using namespace hakutesti;

namespace {

// Fixture for the routines that change many rows at once. The tests queue the expected message
// boxes first, press the button, and then read the table back through a query of its own, so they
// see what was stored and not what a window shows.
class Muokkaus : public HakuTest {
  protected:
    // The recordset passed in decides which rows a run covers: a clone means the whole register, a
    // recordset opened through a filter only its rows. The window is fetched after it has been
    // shown.
    frmMuutaRsTietoa& muutaTietoa(const db::Recordset& rs) {
        KoMuokkaa::NaytaMuutaTietoa(rs);
        return forms::instance<frmMuutaRsTietoa>();
    }
    // The brackets admit field names with blanks. There is no ORDER BY, so the result also shows
    // the stored order, which the sort and insert tests rely on.
    QStringList kaikki(const QString& kentta) { return sarake("SELECT [" + kentta + "] FROM Asiakkaat"); }
};

// Asks uusiArvo for the new value directly, mode by mode, so no run is started and no row is
// changed.
TEST_F(Muokkaus, BulkChangeModes) {
    frmMuutaRsTietoa& w = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
    db::Recordset rivi = KoGlobaalit::gKortistoRs.Clone();
    rivi.MoveFirst(); // Oy, 00100 Helsinki, 1001
    // Some cases mark the edges. Mode 3 leaves a text without a postal code as it is, mode 18
    // gives an empty text when more is cut than there is, and mode 19 removes the mark itself but
    // keeps the blank after it. Mode 20 keeps the whole text when the mark is missing. Mode 25
    // puts a blank before the added text even when the old value is empty, while mode 24 adds only
    // what was typed.
    struct Tapaus {
        // The mode number, which is also the index of its button in optMuokkaa.
        int tapa;
        // The box that holds the mode's parameter, or null for a mode that needs none.
        forms::TextBox* laatikko;
        const char* syote;
        const char* vanha;
        const char* uusi;
    } tapaukset[] = {
        {0, nullptr, "", "kari virtanen", "Kari Virtanen"},
        {1, nullptr, "", "Pelkola", "PELKOLA"},
        {3, nullptr, "", "00100 helsinki", "00100  HELSINKI"},
        {3, nullptr, "", "helsinki", "helsinki"},
        {4, nullptr, "", "  Oy  ", "Oy"},
        {5, nullptr, "", "1234", "12344"},
        {6, nullptr, "", "21,756", "21,76"},
        {15, &w.txtVakioTeksti, "Sama", "mitä vain", "Sama"},
        {16, &w.txtAlustaPoisMerkkia, "2", "ABCD", "CD"},
        {17, &w.txtAlussaSailytetaan, "2", "ABCD", "AB"},
        {18, &w.txtLopustaPoisMerkkia, "3", "ABCD", "A"},
        {18, &w.txtLopustaPoisMerkkia, "3", "AB", ""},
        {19, &w.txtMerkkiinPois, ",", "Kauppa, Oy", " Oy"},
        {19, &w.txtMerkkiinPois, "", "Kauppa, Oy", "Kauppa, Oy"},
        {20, &w.txtMerkistaPois, ",", "Kauppa, Oy", "Kauppa"},
        {20, &w.txtMerkistaPois, ",", "Kauppa Oy", "Kauppa Oy"},
        {21, &w.txtKerroin, "2", "12,5", "25"},
        {21, &w.txtKerroin, "0,5", "3", "1,5"},
        {24, &w.txtAlkuunTeksti, "Oy ", "Kauppa", "Oy Kauppa"},
        {25, &w.txtLoppuunTeksti, "Oy", "", " Oy"},
        {26, &w.txtKorvattava, "Oy", "Oy Oy Ab", "Ab Ab Ab"},
    };
    // The second parameter of mode 26, set once before the loop; each occurrence is replaced, so
    // "Oy Oy Ab" becomes "Ab Ab Ab".
    w.txtKorvaava.setText("Ab");
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::to_string(t.tapa) + " " + t.vanha);
        if (t.laatikko) {
            t.laatikko->setText(QString::fromUtf8(t.syote));
            // Typing into a mode's box chooses the mode.
            EXPECT_EQ(w.valittuTapa(), t.tapa);
        }
        EXPECT_EQ(w.uusiArvo(t.tapa, QString::fromUtf8(t.vanha), rivi), QString::fromUtf8(t.uusi));
    }
    // Modes that read other fields of the row.
    h->choose(w.cboKopioidaanKentasta, "Paikka");
    // Choosing a field in a mode's list selects the mode, just as typing into a box does.
    EXPECT_EQ(w.valittuTapa(), 14);
    // The old value "x" plays no part: the other field's value replaces it whole.
    EXPECT_EQ(w.uusiArvo(14, "x", rivi), "00100 Helsinki");
    h->choose(w.cboYhdista1, "Nimi");
    h->choose(w.cboYhdista2, "Numero");
    EXPECT_EQ(w.uusiArvo(23, "", rivi), "Oy 1001");
    h->choose(w.cboKerrotaanTiedolla, "Alennus");
    // The old value times the row's own Alennus: 3 * 5 = 15.
    EXPECT_EQ(w.uusiArvo(22, "3", rivi), "15");
    // The running number moves on per row.
    w.txtNumerosta.setText("1001");
    // Each call returns the number in the box and writes the next one back, so the order of the
    // calls matters and the box ends one past the last number used.
    EXPECT_EQ(w.uusiArvo(12, "", rivi), "1001");
    EXPECT_EQ(w.uusiArvo(12, "", rivi), "1002");
    EXPECT_EQ(w.uusiArvo(12, "", rivi), "1003");
    EXPECT_EQ(w.txtNumerosta.Text(), "1004");
    w.Unload();
}

TEST_F(Muokkaus, TestRunStoresNothingAndStopsOnCancel) {
    frmMuutaRsTietoa& w = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
    h->choose(w.cboMuutettava, "Nimi");
    w.optMuokkaa[1].setValue(true);
    // The expected boxes are answered in the order they are queued: one question for the run, then
    // one box per row.
    h->expectMsgBox("Muokataan tietoa Nimi seuraavasti:\nISOIKSI KIRJAIMIKSI", forms::vbYes);
    h->expectMsgBox("'Oy' -> 'OY'", forms::vbOK);
    // Cancel ends the run at the second row, so no box is queued for Kari Oy.
    h->expectMsgBox("'Pelkola' -> 'PELKOLA'", forms::vbCancel);
    h->click(w.cmdTestaa);
    EXPECT_EQ(kaikki("Nimi"), QStringList({"Oy", "Pelkola", "Kari Oy", "O'Brien", "Aalto Ab"}));
    // The window stays for another try.
    EXPECT_TRUE(w.isLoaded());
    // Without a field or a mode it says so and does nothing.
    w.Unload();
    frmMuutaRsTietoa& uusi = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
    // The last choices come back from the form-state file.
    EXPECT_EQ(uusi.cboMuutettava.Text(), "Nimi");
    EXPECT_EQ(uusi.valittuTapa(), 1);
    // Index -1 means no choice. The mode is still set, so the message is about the field alone,
    // and it comes before any confirmation.
    uusi.cboMuutettava.setListIndex(-1);
    h->expectMsgBox("Valitse ensin muutettava kenttä !");
    h->click(uusi.cmdAloita);
    EXPECT_EQ(kaikki("Nimi").first(), "Oy");
}

TEST_F(Muokkaus, ChangeRunStoresTypedValuesOverTheWholeRegister) {
    frmRivitila& rivit = naytaNakymat();
    frmMuutaRsTietoa& w = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
    h->choose(w.cboMuutettava, "Alennus");
    // Typing the factor also selects mode 21, so no option button is pressed here.
    w.txtKerroin.setText("2");
    h->expectMsgBox("Kerrotaan tieto luvulla 2", forms::vbYes);
    // A change run asks a second time because it cannot be undone; the test run asks only once.
    h->expectMsgBox("VARMISTA VIELÄ:MUOKKAUS ON PERUUTTAMATON, MUOKATAANKO", forms::vbYes);
    h->click(w.cmdAloita);
    // A double field gets numbers (a Null reads as empty, which is 0).
    EXPECT_EQ(kaikki("Alennus"), QStringList({"10", "0", "25", "0", "14,5"}));
    // A completed change run closes the window, unlike a test run.
    EXPECT_EQ(forms::loadedInstance<frmMuutaRsTietoa>(), nullptr);
    // The views got the register afresh.
    EXPECT_EQ(rivit.datKortisto.Recordset(), KoGlobaalit::gKortistoRs);

    // A long field stores the leading number of the new text.
    frmMuutaRsTietoa& w2 = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
    h->choose(w2.cboMuutettava, "Kpl");
    // The digit is put before the old value as text and not added to it: 2 becomes 42, 7 becomes
    // 47, and Null, read as empty, becomes 4.
    w2.txtAlkuunTeksti.setText("4");
    h->expectMsgBox("Muokataan tietoa Kpl", forms::vbYes);
    h->expectMsgBox("VARMISTA VIELÄ", forms::vbYes);
    h->click(w2.cmdAloita);
    EXPECT_EQ(kaikki("Kpl"), QStringList({"42", "4", "47", "41", "43"}));
}

TEST_F(Muokkaus, ChangeRunStoresDatesAndNullInADateField) {
    struct Tapaus {
        const char* teksti;
        const char* paiva; // "" for Null
    } tapaukset[] = {{"1.2.2024", "2024-02-01"}, {"", ""}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        frmMuutaRsTietoa& w = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
        h->choose(w.cboMuutettava, "Pvm");
        w.txtVakioTeksti.setText(QString::fromUtf8(t.teksti));
        // The mode is chosen outright, so the case with an empty text does not depend on what the
        // box does when it is set.
        w.optMuokkaa[15].setValue(true);
        h->expectMsgBox("Sijoitetaan teksti", forms::vbYes);
        h->expectMsgBox("VARMISTA VIELÄ", forms::vbYes);
        h->click(w.cmdAloita);
        // The date literal is in year-month-day form, so the check does not go through the Finnish
        // form that was typed.
        const QString ehto = *t.paiva ? QString("Pvm = #%1#").arg(t.paiva) : QString("Pvm IS NULL");
        // All five rows must match, including Pelkola, whose date was Null at the start.
        EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat WHERE " + ehto).size(), 5);
    }
    // A text that is no date stops the run with a report and stores nothing unreadable.
    frmMuutaRsTietoa& w = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
    h->choose(w.cboMuutettava, "Pvm");
    w.txtVakioTeksti.setText("ei päivä");
    h->expectMsgBox("Sijoitetaan teksti", forms::vbYes);
    h->expectMsgBox("VARMISTA VIELÄ", forms::vbYes);
    h->click(w.cmdAloita);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 701);
    // The loop's last case left Null in all five rows, so five Nulls here mean that the failed run
    // stored nothing.
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat WHERE Pvm IS NULL").size(), 5);
}

// A yes/no field takes the Finnish words typed, "Epätosi" as well as "Tosi", whatever the case.
TEST_F(Muokkaus, ChangeRunStoresTheFinnishYesAndNoWordsInAYesNoField) {
    // Two rows say yes at the start, and the cases then go to 0, 5 and 0, so each run has to
    // change the table to pass.
    struct Tapaus {
        const char* teksti;
        int kyllia; // rows that then say yes
    } tapaukset[] = {{"Epätosi", 0}, {"Tosi", 5}, {"EPÄTOSI", 0}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        reports.clear();
        frmMuutaRsTietoa& w = muutaTietoa(KoGlobaalit::gKortistoRs.Clone());
        h->choose(w.cboMuutettava, "Kylla");
        w.txtVakioTeksti.setText(QString::fromUtf8(t.teksti));
        h->expectMsgBox("Sijoitetaan teksti", forms::vbYes);
        h->expectMsgBox("VARMISTA VIELÄ", forms::vbYes);
        h->click(w.cmdAloita);
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat WHERE Kylla = True").size(), t.kyllia);
    }
}

TEST_F(Muokkaus, ChangeRunOverARangeLeavesOtherRowsAlone) {
    db::Recordset rs = KoGlobaalit::gKortistoRs;
    // As in DAO, a filter does not narrow the recordset it is set on, only those opened from it;
    // hence the OpenRecordset call in the next step.
    rs.setFilter("[Paikka] LIKE '*Turku'");
    frmMuutaRsTietoa& w = muutaTietoa(rs.OpenRecordset());
    h->choose(w.cboMuutettava, "Numero");
    w.txtNumerosta.setText("2001");
    h->expectMsgBox("Numeroiden juoksevasti alkaen numerosta 2001", forms::vbYes);
    h->expectMsgBox("VARMISTA VIELÄ", forms::vbYes);
    h->click(w.cmdAloita);
    // The number moves on only for rows in the range: Pelkola gets 2001 and Aalto Ab 2002,
    // although two other rows are stored between them.
    EXPECT_EQ(kaikki("Numero"), QStringList({"1001", "2001", "1003", "998", "2002"}));
}

TEST_F(Muokkaus, ReplaceWholeValuesByFieldType) {
    naytaNakymat();
    // The cases build on each other: the second expects the "Ab" of the first, and the fourth the
    // 13 of the third. Only whole values are replaced, so "Kari Oy" stays when "Oy" is replaced.
    // An empty new text stores Null in a number field.
    struct Tapaus {
        const char* kentta;
        const char* vanha;
        const char* uusi;
        // The whole column after the case, so a row changed by mistake shows up too.
        QStringList jalkeen;
    } tapaukset[] = {
        {"Nimi", "Oy", "Ab", {"Ab", "Pelkola", "Kari Oy", "O'Brien", "Aalto Ab"}},
        {"Nimi", "O'Brien", "O'Neil", {"Ab", "Pelkola", "Kari Oy", "O'Neil", "Aalto Ab"}},
        {"Alennus", "12,5", "13", {"5", "(null)", "13", "0", "7,25"}},
        {"Alennus", "0", "", {"5", "(null)", "13", "(null)", "7,25"}},
        {"Kpl", "7", "8", {"2", "(null)", "8", "1", "3"}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kentta);
        frmKorvaa& d = forms::instance<frmKorvaa>();
        d.Show();
        d.txtVanha.setText(QString::fromUtf8(t.vanha));
        d.txtUusi.setText(QString::fromUtf8(t.uusi));
        h->choose(d.lstKentta, t.kentta);
        h->expectMsgBox(QString("Korvaan tekstin '") + QString::fromUtf8(t.vanha) + "'", forms::vbYes);
        h->click(d.cmdOK);
        EXPECT_EQ(kaikki(t.kentta), t.jalkeen);
    }
    // A date typed in the Finnish form replaces the same day.
    frmKorvaa& p = forms::instance<frmKorvaa>();
    p.Show();
    p.txtVanha.setText("15.1.2024");
    p.txtUusi.setText("1.2.2024");
    h->choose(p.lstKentta, "Pvm");
    h->expectMsgBox("Korvaan tekstin '15.1.2024'", forms::vbYes);
    h->click(p.cmdOK);
    // These are the rows that had 15 January, Oy and O'Brien, under the names the earlier cases
    // gave them.
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat WHERE Pvm = #2024-02-01#"), QStringList({"Ab", "O'Neil"}));
    EXPECT_TRUE(sarake("SELECT Nimi FROM Asiakkaat WHERE Pvm = #2024-01-15#").isEmpty());
    // A yes/no field is left as it is; no field chosen keeps the dialog open.
    frmKorvaa& d = forms::instance<frmKorvaa>();
    d.Show();
    h->expectMsgBox("Valitse kenttä, jossa korvataan.");
    h->click(d.cmdOK);
    EXPECT_TRUE(d.isLoaded());
    d.txtVanha.setText("True");
    d.txtUusi.setText("False");
    h->choose(d.lstKentta, "Kylla");
    h->expectMsgBox("Korvaan tekstin 'True'", forms::vbYes);
    h->click(d.cmdOK);
    // The question was asked and answered Yes, yet the same two rows still say yes.
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat WHERE Kylla = True"), QStringList({"Ab", "O'Neil"}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Muokkaus, PermanentSortKeepsEveryRow) {
    frmRivitila& rivit = naytaNakymat();
    struct Tapaus {
        const char* kentta;
        // A pointer to member, because the dialog does not exist yet when the table is built; the
        // modal handler applies it to the dialog it is given.
        forms::OptionButton frmAakkosta::*optio;
        QStringList nimet;
    } tapaukset[] = {
        {"Nimi", &frmAakkosta::optNouseva, {"Aalto Ab", "Kari Oy", "O'Brien", "Oy", "Pelkola"}},
        {"Nimi", &frmAakkosta::optLaskeva, {"Pelkola", "Oy", "O'Brien", "Kari Oy", "Aalto Ab"}},
        {"Numero", &frmAakkosta::optNumeerinen, {"O'Brien", "Oy", "Pelkola", "Kari Oy", "Aalto Ab"}},
        // By the town after the postal code, then by name.
        {"Paikka", &frmAakkosta::optPaikkaNouseva, {"Kari Oy", "Oy", "O'Brien", "Aalto Ab", "Pelkola"}},
    };
    // Each case sorts the order left by the one before. The numeric one puts 998 before 1001,
    // where a text sort would put it last, and 1005b after 1003.
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kentta);
        // Registered before AakkostaPysyvasti, which shows the dialog modally and waits for it.
        h->onModal<frmAakkosta>([&](frmAakkosta& d) {
            h->choose(d.lstKentat, t.kentta);
            (d.*(t.optio)).setValue(true);
            h->click(d.cmdOK);
        });
        forms::Form* ikkuna = forms::loadedInstance<frmRivitila>();
        ASSERT_NE(ikkuna, nullptr);
        KoMuokkaa::AakkostaPysyvasti(*ikkuna);
        // Read without ORDER BY, since the stored order itself is what the sort has to change.
        EXPECT_EQ(kaikki("Nimi"), t.nimet);
        EXPECT_EQ(KoGlobaalit::gKortistoRs.RecordCount(), 5);
        // The memo with its line break and the Nulls came through the rewrite.
        EXPECT_EQ(sarake("SELECT Muistio FROM Asiakkaat WHERE Nimi = 'Oy'"), QStringList({"rivi1\r\nrivi2"}));
        EXPECT_EQ(sarake("SELECT Alennus FROM Asiakkaat WHERE Nimi = 'Pelkola'"), QStringList({"(null)"}));
        // Binds both views to the current register recordset again before the next sort.
        naytaNakymat();
    }
    (void)rivit;
    EXPECT_TRUE(reports.isEmpty());
    // No table whose name starts with zz may be left in the database after the sorts.
    for (const QString& t : kanta.getTableDefs().names())
        EXPECT_FALSE(t.startsWith("zz")) << t.toStdString();
}

// The customer window beside the order window sorts the company database's own table and
// binds its data control to the rewritten table.
TEST_F(Muokkaus, PermanentSortFromTheCustomerWindow) {
    class frmAsiakas : public forms::Form {
      public:
        frmAsiakas() : Form("frmAsiakas") {}
        forms::DataControl datAsiakas{this, "datAsiakas", {0, 0, 100, 100}};
    };
    frmAsiakas ikkuna;
    ikkuna.Load();
    ikkuna.datAsiakas.setDatabaseName(gdbkvx);
    ikkuna.datAsiakas.setRecordSource("Asiakkaat");
    // The control opens its own recordset from the database and table names, so this window does
    // not go through gKortistoRs.
    ikkuna.datAsiakas.Refresh();
    h->onModal<frmAakkosta>([&](frmAakkosta& d) {
        h->choose(d.lstKentat, "Alennus");
        d.optLaskeva.setValue(true);
        h->click(d.cmdOK);
    });
    KoMuokkaa::AakkostaPysyvasti(ikkuna);
    // Descending by Alennus: 12,5, 7,25, 5, 0, and the Null of Pelkola last.
    EXPECT_EQ(kaikki("Nimi"), QStringList({"Kari Oy", "Aalto Ab", "Oy", "O'Brien", "Pelkola"}));
    // After the sort the control stands on the first row of the new order.
    EXPECT_EQ(ikkuna.datAsiakas.Recordset().Fields("Nimi").text(), "Kari Oy");
    EXPECT_TRUE(reports.isEmpty());
    ikkuna.Unload();
}

// A product window showing a customer's own product register sorts that register in its
// own file; the company's Tuotteet stays as it was and the window stays on the register.
TEST_F(Muokkaus, PermanentSortOfACustomersProductRegisterSortsThatRegister) {
    class frmTuote : public forms::Form {
      public:
        frmTuote() : Form("frmTuote") {}
        forms::DataControl datTuote{this, "datTuote", {0, 0, 100, 100}};
    };
    // Opens and closes the file on each call, so no connection of the test's own is left open when
    // the sort rewrites the table.
    auto lisaa = [](const QString& tiedosto, const QStringList& numerot) {
        db::Database k = db::OpenDatabase(tiedosto);
        for (const QString& n : numerot)
            k.Execute("INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('" + n + "', 'Tuote " + n + "')");
        k.Close();
    };
    {
        db::Database yritys = db::OpenDatabase(gdbkvx);
        if (!yritys.hasTable("Tuotteet"))
            yritys.Execute("CREATE TABLE Tuotteet (Tuotenumero TEXT(255), Nimike TEXT(255))");
        yritys.Close();
    }
    // Stored out of order on purpose: if the sort went to the company's file, Y1 would come first.
    lisaa(gdbkvx, {"Y2", "Y1"});
    // A separate file in the company's folder, with a Tuotteet table of its own.
    const QString oma = QFileInfo(gdbkvx).absolutePath() + "/asiakas1001.kvt";
    KoAstuote::LuoUusiTietokanta(oma);
    lisaa(oma, {"K3", "K1", "K2"});
    // Reads through a new connection in stored order, so the result does not depend on the
    // window's data control.
    auto numerot = [](const QString& tiedosto) {
        db::Database k = db::OpenDatabase(tiedosto);
        db::Recordset rs = k.OpenRecordset("Tuotteet", db::dbOpenSnapshot);
        QStringList n;
        for (; !rs.Eof(); rs.MoveNext())
            n << rs["Tuotenumero"].text();
        k.Close();
        return n;
    };
    frmTuote ikkuna;
    ikkuna.Load();
    ikkuna.datTuote.setDatabaseName(oma);
    ikkuna.datTuote.setRecordSource("Tuotteet");
    ikkuna.datTuote.Refresh();
    h->onModal<frmAakkosta>([&](frmAakkosta& d) {
        h->choose(d.lstKentat, "Tuotenumero");
        d.optNouseva.setValue(true);
        h->click(d.cmdOK);
    });
    KoMuokkaa::AakkostaPysyvasti(ikkuna);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(numerot(oma), QStringList({"K1", "K2", "K3"}));
    EXPECT_EQ(numerot(gdbkvx), QStringList({"Y2", "Y1"}));
    // The control must still name the customer's file; the company's file has a table of the same
    // name.
    EXPECT_EQ(ikkuna.datTuote.DatabaseName(), oma);
    EXPECT_EQ(ikkuna.datTuote.Recordset().Fields("Tuotenumero").text(), "K1");
    ikkuna.Unload();
}

TEST_F(Muokkaus, CancelledSortChangesNothingAndLeavesNoCopy) {
    naytaNakymat();
    h->onModal<frmAakkosta>([&](frmAakkosta& d) {
        // A field is chosen before cmdPeruuta, so it is the cancelling alone that stops the sort.
        h->choose(d.lstKentat, "Nimi");
        h->click(d.cmdPeruuta);
    });
    KoMuokkaa::AakkostaPysyvasti(*forms::loadedInstance<frmRivitila>());
    EXPECT_EQ(kaikki("Nimi"), QStringList({"Oy", "Pelkola", "Kari Oy", "O'Brien", "Aalto Ab"}));
    // The exact list of tables shows that no working copy was left behind.
    EXPECT_EQ(kanta.getTableDefs().names(), QStringList({"Asiakkaat"}));
    EXPECT_EQ(forms::loadedInstance<frmAakkosta>(), nullptr);
}

TEST_F(Muokkaus, DeletingSelectedRowsAsksWithTheirNumber) {
    frmRivitila& rivit = naytaNakymat();
    rivit.Show();
    forms::Grid& g = rivit.grdRivitila;
    // Rows 1 to 3 are Pelkola, Kari Oy and O'Brien, which leaves the first and the last row.
    for (int r : {1, 2, 3})
        g.SelBookmarks().Add(g.RowBookmark(r));
    h->expectMsgBox("Olet valinnut 3 riviä. Poistetaanko ne kaikki?", forms::vbYes);
    KoMuokkaa::PoistaValitutRivit(g, rivit.datKortisto);
    EXPECT_EQ(kaikki("Nimi"), QStringList({"Oy", "Aalto Ab"}));
    // The bookmarks of deleted rows must go as well, or the next deletion would count them again;
    // the question below speaks of 1 row.
    EXPECT_EQ(g.SelBookmarks().Count(), 0);
    // The row after the last deleted one is current.
    EXPECT_EQ(rivit.datKortisto.Recordset().Fields("Nimi").text(), "Aalto Ab");
    // No answer Yes: nothing goes.
    g.SelBookmarks().Add(g.RowBookmark(0));
    h->expectMsgBox("Olet valinnut 1 riviä", forms::vbNo);
    KoMuokkaa::PoistaValitutRivit(g, rivit.datKortisto);
    EXPECT_EQ(kaikki("Nimi").size(), 2);
}

TEST_F(Muokkaus, DeletingTheLastCardDisablesTheCardButtons) {
    kanta.Execute("DELETE FROM Asiakkaat WHERE Nimi <> 'Oy'");
    // The register recordset was opened before the other rows were deleted, so it is opened again
    // before the views are bound to it.
    avaaRekisteri();
    naytaNakymat();
    auto& kortti = forms::instance<frmSelaustila>();
    // This question is answered with OK or Cancel, not Yes or No; Cancel must leave the card in
    // place.
    h->expectMsgBox("Poistan tämän rivin/kortin.", forms::vbCancel);
    KoMuokkaa::MuokkaaPoista();
    EXPECT_EQ(kaikki("Nimi").size(), 1);
    h->expectMsgBox("Poistan tämän rivin/kortin.", forms::vbOK);
    KoMuokkaa::MuokkaaPoista();
    EXPECT_TRUE(kaikki("Nimi").isEmpty());
    // With no card left there is nothing to update or delete, so both buttons are turned off.
    EXPECT_FALSE(kortti.cmdPaivita.Enabled());
    EXPECT_FALSE(kortti.cmdPoista.Enabled());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Muokkaus, InsertingBeforeTheCurrentRowNumbersANewCustomer) {
    frmRivitila& rivit = naytaNakymat();
    // Moving this handle moves the data control's own current row, and that row is where
    // LisaaEteen inserts.
    forms::DataRecordset rs = rivit.datKortisto.Recordset();
    rs.MoveFirst();
    rs.MoveNext(); // Pelkola
    KoMuokkaa::LisaaEteen(rivit.datKortisto);
    // The new row lands before Pelkola in the stored order, not at the end of the table.
    EXPECT_EQ(kaikki("Nimi"), QStringList({"Oy", "(null)", "Pelkola", "Kari Oy", "O'Brien", "Aalto Ab"}));
    // The largest number is 1005 (of 1005b): the new customer gets 1006 and is current.
    EXPECT_EQ(rivit.datKortisto.Recordset().Fields("Numero").text(), "1006");
    // Only the number is filled in; the name stays Null.
    EXPECT_TRUE(rivit.datKortisto.Recordset().Fields("Nimi").isNull());
}

TEST_F(Muokkaus, LineBreaksAndTabsBecomeBlanksInTextFieldsOnly) {
    kanta.Execute(
        "UPDATE Asiakkaat SET Paikka = 'a' & Chr(13) & Chr(10) & 'b' & Chr(9) & 'c' WHERE Nimi = 'Oy'");
    // Opened again so that the register holds the row as it is after the update.
    avaaRekisteri();
    frmRivitila& rivit = naytaNakymat();
    h->expectMsgBox("Korvataanko rivinvaihdot ja sarkaimet", forms::vbYes);
    KoMuokkaa::KorvaaEnterJaSarkain(rivit.datKortisto);
    // Each character becomes one blank: carriage return and line feed give two between a and b,
    // the tab gives one between b and c.
    EXPECT_EQ(sarake("SELECT Paikka FROM Asiakkaat WHERE Nimi = 'Oy'"), QStringList({"a  b c"}));
    // The memo field keeps its line break, although it is in the same row.
    EXPECT_EQ(sarake("SELECT Muistio FROM Asiakkaat WHERE Nimi = 'Oy'"), QStringList({"rivi1\r\nrivi2"}));
    // A Null text becomes the empty text.
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat WHERE Numero IS NULL"), QStringList());
    EXPECT_EQ(sarake("SELECT Paikka FROM Asiakkaat WHERE Nimi = 'Pelkola'"), QStringList({"20100 Turku"}));
}

} // namespace
