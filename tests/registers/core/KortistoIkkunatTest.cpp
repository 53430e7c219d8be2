/*
 * Drives the row view and the card of a register through clicks, keys and menu picks, and checks
 * both the screen and the database file. The usual path is to insert rows through a short
 * connection, launch a register from Tyovaihe, act on the grid or a card box, then read the stored
 * value back with a new snapshot. Both views stand on the shared recordset gKortistoRs, so a move
 * in one shows in the other. Message boxes and file dialogs are answered from expectations that
 * have to be queued before the action that raises them. Forms, launchers and hooks are
 * process-wide and have to be undone after a test.
 */
#include "registers/KoAstuoteSanat.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoRsTulosta.h"
#include "registers/KoTiedosto.h"
#include "registers/Kortistot.h"
#include "registers/frmApuKortisto.h"
#include "registers/frmAvaaTaulu.h"
#include "registers/frmRivitila.h"
#include "registers/frmSelaustila.h"

#include "KortistoFixture.h"
#include "platform/forms/Keys.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"

namespace {

using KoGlobaalit::gKortistoRs;

// Gives a test an installed register module and a newly made register database at gdbkvx, with
// helpers for filling it, reading it and typing into the grid. The windows are not opened here:
// the test calls a launcher itself, after it has inserted the rows it wants to see.
class KortistoIkkunatTest : public KortistoTest {
  protected:
    // The base class prepares its part first. The ASSERT is fatal, so GoogleTest skips the test
    // body when the database file was not created, instead of failing later on a window that could
    // not open.
    void SetUp() override {
        KortistoTest::SetUp();
        Kortistot::asenna();
        Aloitus::gYritysAvattu = true;
        KoAstuote::LuoUusiTietokanta(gdbkvx);
        ASSERT_TRUE(QFile::exists(gdbkvx));
    }
    // Forms go first, so that none is left showing gKortistoRs when it is replaced by an empty
    // recordset. The launchers and the opening hook are globals too and would otherwise carry over
    // into the next test; the base class is torn down last.
    void TearDown() override {
        forms::resetAll();
        gKortistoRs = db::Recordset();
        Tyovaihe::kaynnistimet() = {};
        KoAstuote::kortistonAvaus() = nullptr;
        KortistoTest::TearDown();
    }

    // The connection is closed before returning, so the register opened afterwards by the launcher
    // works on a file where the row is already stored.
    void lisaa(const QString& lause) {
        db::Database k = db::OpenDatabase(gdbkvx);
        k.Execute(lause);
        k.Close();
    }
    // Returns the first field of the first row, read through a connection of its own, so it tells
    // what was stored and not what a window shows. With no row it gives a marker text, which keeps
    // a missing row apart from a row that holds Null.
    QVariant arvo(const QString& sql) {
        db::Database k = db::OpenDatabase(gdbkvx);
        db::Recordset rs = k.OpenRecordset(sql, db::dbOpenSnapshot);
        return rs.Eof() ? QVariant(QStringLiteral("<ei riviä>")) : rs.Fields(0).Value();
    }
    // This and the next accessor dereference the loaded instance directly, so a launcher must have
    // opened the window before either is called.
    frmRivitila& rivitila() { return *forms::loadedInstance<frmRivitila>(); }
    frmSelaustila& selaustila() { return *forms::loadedInstance<frmSelaustila>(); }
    // Finds the column by its field name, not its caption, since some captions differ from the
    // field. ADD_FAILURE does not stop the test, so column 0 is returned to keep the caller going
    // with a valid index.
    int sarake(const QString& kentta) {
        forms::Grid& g = rivitila().grdRivitila;
        for (int i = 0; i < g.ColumnCount(); ++i)
            if (g.Columns(i).DataField() == kentta) return i;
        ADD_FAILURE() << "no column " << kentta.toStdString();
        return 0;
    }
    // Types a text into a cell of the row view's grid and leaves the cell with Enter.
    void kirjoita(int rivi, const QString& kentta, const QString& teksti) {
        forms::Grid& g = rivitila().grdRivitila;
        g.userClickCell(rivi, sarake(kentta));
        g.SetFocus();
        // The cell has to be in edit before its text can be selected; the whole text is then
        // selected so that the typed keys replace the old value instead of adding to it.
        g.setEditActive(true);
        g.setSelStart(0);
        g.setSelLength(g.Text().size());
        // Sending no keys would leave the old text in place, so an empty text is typed as Delete
        // over the selection.
        if (teksti.isEmpty())
            h->keys(QStringLiteral("{DEL}"));
        else
            h->keys(teksti);
        // Enter leaves the cell, and that is what makes the grid store or question the value. A
        // message box expected from the cell must therefore be queued before this helper is
        // called.
        h->keys(QStringLiteral("{ENTER}"));
    }
};

// The stage code in gTyovaihe decides the words, the table and the kind. For "tk", "ak" and "mk"
// all of them are set; for "pk" and "my" the word is empty and the kind stays what it was before
// the call.
TEST_F(KortistoIkkunatTest, KindWordsFollowTheStageCode) {
    struct Tapaus {
        const char* koodi;
        const char* sana;
        const char* taulu;
        const char* tarkenne;
        const char* tyyppi;
    } tapaukset[] = {
        {"tk", "tuote", "Tuotteet", "kvx", "tuote"},
        {"ak", "asiakas", "Asiakkaat", "kvx", "asiakas"},
        {"mk", "tavarantoimittaja", "Toimittajat", "kvx", "toimittaja"},
        {"pk", "", "Myyntitilausotsikot", "kv?", "pika"},
        {"my", "", "Myyntitilausotsikot", "kv?", "pika"},
    };
    // Every pass starts with the kind "pika", which shows which codes overwrite it: "tk" turns it
    // into "tuote", while "pk" leaves "pika" standing.
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.koodi);
        gTyovaihe = t.koodi;
        KoGlobaalit::gKortistoTyyppi = "pika"; // a quick-register launcher sets it first
        KoAstuote::AsetaSanat();
        EXPECT_EQ(KoGlobaalit::gKortistoSana, QString(t.sana));
        EXPECT_EQ(KoGlobaalit::gKortistoLajinTaulu, QString(t.taulu));
        EXPECT_EQ(KoGlobaalit::gKortistoTarkenne, QString(t.tarkenne));
        EXPECT_EQ(KoGlobaalit::gKortistoTyyppi, QString(t.tyyppi));
    }
}

TEST_F(KortistoIkkunatTest, ProductRegisterOpensBothViewsOverOneRecordset) {
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('100', 'Ruuvi', 2.5)");
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('200', 'Mutteri', 1)");
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    ASSERT_FALSE(gKortistoRs.isNothing());
    // Both inserted rows must be counted already at this point, before either view has been moved
    // through them.
    EXPECT_EQ(gKortistoRs.RecordCount(), 2);
    ASSERT_NE(forms::loadedInstance<frmRivitila>(), nullptr);
    ASSERT_NE(forms::loadedInstance<frmSelaustila>(), nullptr);
    forms::Grid& g = rivitila().grdRivitila;
    // The grid shows one column for each field of the recordset, so a column index in this test is
    // also a field index.
    EXPECT_EQ(g.ColumnCount(), gKortistoRs.FieldCount());
    // The currency unit is asked from the same function the program has, so the expected caption
    // follows the unit in force.
    EXPECT_EQ(g.Columns(12).Caption(), "Myyty " + EuroBasYht2::fe_Rahayksikko()); // "Myyty mk"
    EXPECT_EQ(g.Columns(0).Caption(), "Tuotenumero");
    EXPECT_TRUE(rivitila().mnuTulostaVarastotilanne.Visible());
    EXPECT_EQ(selaustila().datKortisto.Caption(), "tuotekortisto");
    // Right after opening, the card stands on the first record, product 100.
    EXPECT_EQ(selaustila().Text1[0].Text(), "100");
    // Moving in the row view moves the card.
    g.userClickCell(1, 0);
    // The click on row 1 moved the shared recordset to product 200, and the card's boxes, indexed
    // by field, follow it.
    EXPECT_EQ(selaustila().Text1[2].Text(), "Mutteri");
    // The menu caption carries the number of the current product, so it has to be rebuilt at each
    // move between rows.
    EXPECT_EQ(rivitila().mnuTulostaVarastotilanne.Caption(), "&Tuotteen 200 varastotilanne ruudulla...");
    // Neither view closes from its own close box.
    EXPECT_FALSE(h->close(rivitila()));
    EXPECT_FALSE(h->close(selaustila()));
}

// The row view's "Tallenna csv-tiedosto..." onto an earlier file: the question before replacing
// it carries the save dialog's whole title; No goes back to the dialog, and cancelled there the
// earlier file stays; Yes replaces it.
TEST_F(KortistoIkkunatTest, TheQuestionBeforeACsvSaveReplacesAFileCarriesTheDialogsWholeTitle) {
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('100', 'Ruuvi', 2.5)");
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    ASSERT_NE(forms::loadedInstance<frmRivitila>(), nullptr);
    const QString polku = gFirmanPolku + "tuotteet.csv";
    // Reads the file anew at each call, so the same lambda serves before and after the
    // replacement. A file that cannot be opened gives an empty array, which matches neither
    // expected content.
    const auto tavut = [&] {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A content the csv export would not write, so an untouched file can be told from a
        // replaced one.
        f.write("vanha\r\n");
    }
    const QString kysymys = "Tiedosto " + polku + " on jo olemassa.\nHaluatko korvata sen?";

    // The answers are used up in the order the save asks for them: the dialog gives the existing
    // path, the question gets No, and the dialog that comes back is cancelled with an empty name.
    h->expectFileDialog(polku);
    h->expectMsgBox(kysymys, forms::vbNo);
    h->expectFileDialog("");
    h->pick(rivitila().mnuTiedostoTallennaCsv);
    EXPECT_EQ(tavut(), "vanha\r\n");

    // The second round takes the same path but answers Yes, so no further dialog is queued.
    h->expectFileDialog(polku);
    h->expectMsgBox(kysymys, forms::vbYes);
    h->pick(rivitila().mnuTiedostoTallennaCsv);
    // The export begins with the quoted name of the first column and a semicolon, which shows that
    // the old text is gone from the start of the file.
    EXPECT_TRUE(tavut().startsWith("\"Tuotenumero\";")) << tavut().constData();
    const QString laatikko = "Tallennetaan csv siirtotiedostoksi | " + kysymys;
    // A shown box is recorded as its title, " | " and its text. Two entries are expected, one for
    // each round: the cancelled dialog asks nothing more.
    EXPECT_EQ(h->shownBoxes().filter("on jo olemassa"), QStringList({laatikko, laatikko}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Runs the register once without and once with the hook for price labels. Without it the item is
// greyed and has a tooltip; with it the item is enabled, the tooltip is empty and one pick calls
// the routine once.
TEST_F(KortistoIkkunatTest, LabelSheetItemIsGreyedUntilTheLabelRoutineIsInstalled) {
    for (bool asennettu : {false, true}) {
        SCOPED_TRACE(asennettu ? "label routine installed" : "no label routine");
        int kutsuja = 0;
        // Cleared in each pass before the register is launched, so the state of the menu item
        // depends on this pass alone.
        KoRsTulosta::tulostusHooks().hintalaput = nullptr;
        if (asennettu)
            KoRsTulosta::tulostusHooks().hintalaput = [&](db::Recordset&, const QString&, const QString&) {
                ++kutsuja;
            };
        Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
        forms::Menu& tarrat = rivitila().mnuTarratArkille;
        EXPECT_EQ(tarrat.Enabled(), asennettu);
        EXPECT_EQ(tarrat.ToolTipText().isEmpty(), asennettu);
        if (asennettu) h->pick(tarrat); // a greyed item cannot be picked
        EXPECT_EQ(kutsuja, asennettu ? 1 : 0);
        // The main window goes first and may take the row view with it, so the row view is looked
        // up again before it is unloaded. The next pass then starts with newly built menus.
        if (auto* mdi = forms::loadedInstance<frmMDI>()) mdi->Unload();
        if (auto* r = forms::loadedInstance<frmRivitila>()) r->Unload();
    }
    // The hook from the last pass refers to that pass's kutsuja, which ended with the loop, so it
    // must not stay installed.
    KoRsTulosta::tulostusHooks() = {};
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Only the heading changes: the column is still bound to the field Vapaa1. The stock report item
// belongs to products and is hidden in the supplier register.
TEST_F(KortistoIkkunatTest, SupplierColumnSeventeenIsHeadedAsPaymentTerm) {
    Tyovaihe::KaynnistaToimittajakortisto(gdbkvx, false);
    forms::Grid& g = rivitila().grdRivitila;
    EXPECT_EQ(g.Columns(17).DataField(), "Vapaa1");
    EXPECT_EQ(g.Columns(17).Caption(), "Maksuehto");
    EXPECT_FALSE(rivitila().mnuTulostaVarastotilanne.Visible());
}

TEST_F(KortistoIkkunatTest, RowViewStoresNullForAnEmptiedNumberAndCopiesFromAbove) {
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('100', 'Ruuvi', 2.5)");
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta) VALUES ('200', 'Mutteri', 1)");
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    kirjoita(0, "Myyntihinta", "");
    // An emptied number is stored as Null here, not as 0; on the card the same action stores 0.
    EXPECT_TRUE(arvo("SELECT Myyntihinta FROM Tuotteet WHERE Tuotenumero = '100'").isNull());
    EXPECT_EQ(rivitila().grdRivitila.cellText(0, sarake("Myyntihinta")), "");
    // An emptied text goes through the grid's normal update: an empty text, not Null.
    kirjoita(0, "Nimike", "");
    EXPECT_EQ(arvo("SELECT Nimike FROM Tuotteet WHERE Tuotenumero = '100'"), QVariant(QString("")));
    // "." takes the cell above; in the top row there is none above.
    kirjoita(1, "Nimike", "Pultti");
    kirjoita(1, "Yksikkö", "kpl");
    kirjoita(0, "Yksikkö", ",");
    // The lone comma in the top row is not stored as text, and the "kpl" of the row below is not
    // taken either: the cell stays empty.
    EXPECT_EQ(arvo("SELECT Yksikkö FROM Tuotteet WHERE Tuotenumero = '100'").toString(), "");
    kirjoita(0, "Tuoteryhmä", "Rauta");
    kirjoita(1, "Tuoteryhmä", ".");
    // Row 0 got "Rauta" just before, and the "." typed in row 1 was replaced by that value before
    // it was stored.
    EXPECT_EQ(arvo("SELECT Tuoteryhmä FROM Tuotteet WHERE Tuotenumero = '200'").toString(), "Rauta");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(KortistoIkkunatTest, NewGridRowGetsTheNextNumberOnlyWhereTheTableHasOne) {
    // The one existing number, 1004, is the largest in the table, so the new row is expected to
    // get 1005.
    lisaa("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Oy A', '1004')");
    Tyovaihe::KaynnistaAsiakaskortisto(gdbkvx, false);
    forms::Grid& g = rivitila().grdRivitila;
    kirjoita(1, "Nimi", "Oy B"); // the new-row line
    EXPECT_EQ(arvo("SELECT Numero FROM Asiakkaat WHERE Nimi = 'Oy B'").toString(), "1005");
    // The new row was added once: the old customer and the new one make two.
    EXPECT_EQ(g.ApproxCount(), 2);

    // Closes the customer windows so that the product register opens from a clean start within the
    // same test.
    forms::resetAll();
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    // The product table is empty, so row 0 is already the new-row line. The typed "X1" must be
    // stored as it is, with no number given by the program.
    kirjoita(0, "Tuotenumero", "X1");
    EXPECT_EQ(arvo("SELECT Count(*) FROM Tuotteet WHERE Tuotenumero = 'X1'").toInt(), 1);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(KortistoIkkunatTest, AccountCellIsAcceptedOnlyOnYes) {
    lisaa("INSERT INTO Myyjät (Nimi, Numero, Tili) VALUES ('Tukku', '1001', '')");
    Tyovaihe::KaynnistaToimittajakortisto(gdbkvx, false);
    // The start of the question is enough for the expectation to match.
    h->expectMsgBox("Tilinumerossa voi olla näppäilyvirhe", forms::vbNo);
    kirjoita(0, "Tili", "123");
    EXPECT_EQ(arvo("SELECT Tili FROM Myyjät").toString(), "");
    // Ends the edit left over from the refused entry, so that the second attempt begins with a new
    // edit of the cell.
    rivitila().grdRivitila.setEditActive(false);
    h->expectMsgBox("Tilinumerossa voi olla näppäilyvirhe", forms::vbYes);
    kirjoita(0, "Tili", "123");
    EXPECT_EQ(arvo("SELECT Tili FROM Myyjät").toString(), "123");
}

// The row view's "Tili" cell asks as the card does: an IBAN is pointed to the "IBAN" field,
// No leaves the cell unstored, Yes stores the IBAN as typed; a typing error keeps its question.
TEST_F(KortistoIkkunatTest, AnIbanInTheAccountCellIsPointedToTheIbanField) {
    lisaa("INSERT INTO Myyjät (Nimi, Numero, Tili) VALUES ('Tukku', '1001', '')");
    Tyovaihe::KaynnistaToimittajakortisto(gdbkvx, false);
    const QString kysymys = QString::fromUtf8("Tilinumero näyttää IBAN-muotoiselta tilinumerolta. IBAN "
                                              "kirjoitetaan IBAN-kenttään. Hyväksytäänkö silti?");
    h->expectMsgBox(kysymys, forms::vbNo);
    kirjoita(0, "Tili", "FI21 1234 5600 0007 85");
    EXPECT_EQ(arvo("SELECT Tili FROM Myyjät").toString(), "");
    // The recorded box starts with its title, so endsWith compares the whole question without
    // depending on that title.
    EXPECT_TRUE(h->shownBoxes().last().endsWith(kysymys)) << h->shownBoxes().last().toStdString();
    rivitila().grdRivitila.setEditActive(false);
    h->expectMsgBox(kysymys, forms::vbYes);
    kirjoita(0, "Tili", "FI21 1234 5600 0007 85");
    EXPECT_EQ(arvo("SELECT Tili FROM Myyjät").toString(), "FI21 1234 5600 0007 85");
    h->expectMsgBox(QString::fromUtf8("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"),
                    forms::vbYes);
    // The same number with check digits 22 instead of 21 is no valid IBAN, so it gets the question
    // about a typing error.
    kirjoita(0, "Tili", "FI22 1234 5600 0007 85");
    EXPECT_EQ(arvo("SELECT Tili FROM Myyjät").toString(), "FI22 1234 5600 0007 85");
    // An expectation left in the queue would mean that a question did not appear, which the stored
    // values alone would not reveal.
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join(" / ").toStdString();
}

// A VAT rate typed on a product, in the row view or on the card, that the company's VAT table
// does not hold is named, and the product keeps it; a rate of the table passes without a
// word, and leaving the card's box untouched says nothing again.
TEST_F(KortistoIkkunatTest, AVatRateOutsideTheCompanysTableIsNamedAndKept) {
    {
        db::Database alv = db::CreateDatabase(company + "perusalv.oma", ";LANGID=0x041D;CP=1252;COUNTRY=0");
        alv.Execute("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,Oletustili TEXT(255))");
        // Each text is a ready pair of SQL values, rate and account, pasted as it stands into the
        // statement. The table then holds the rates 25.5, 13.5, 10 and 0.
        for (const char* rivi : {"25.5, '3000'", "13.5, '3010'", "10, '3020'", "0, '3030'"})
            alv.Execute(QStringLiteral("INSERT INTO AlvTilit (Prosentti, Oletustili) VALUES (%1)").arg(rivi));
        alv.Close();
    }
    lisaa("INSERT INTO Tuotteet (Tuotenumero, Nimike, ALVkoodi) VALUES ('T1', 'Kirja', 25.5)");
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    // Only "%1" is replaced; the percent sign after it stays in the text, as in "14 %".
    const QString varoitus = QStringLiteral("ALV-kantaa %1 % ei ole yrityksen ALV-kantojen taulukossa");
    struct Tapaus {
        const char* kirjoitettu;
        bool varoitus;
        double tallessa;
    } const tapaukset[] = {{"14", true, 14}, {"13,5", false, 13.5}, {"9,5", true, 9.5}};
    // 14 and 9,5 are missing from the table and are warned about; 13,5 is in it and passes. A
    // decimal comma is stored as a number, 9,5 as 9.5, while the warning quotes the rate as typed.
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        const qsizetype ennen = h->shownBoxes().size();
        if (t.varoitus) h->expectMsgBox(varoitus.arg(t.kirjoitettu));
        kirjoita(0, "ALVkoodi", t.kirjoitettu);
        rivitila().grdRivitila.setEditActive(false);
        EXPECT_DOUBLE_EQ(arvo("SELECT ALVkoodi FROM Tuotteet").toDouble(), t.tallessa);
        // Comparing the count also catches an extra box, for example one shown for 13,5, which is
        // in the table.
        EXPECT_EQ(h->shownBoxes().size(), ennen + (t.varoitus ? 1 : 0));
    }
    // The card: the box typed and left.
    forms::TextBox& laatikko = selaustila().Text1[gKortistoRs.getFields().indexOf("ALVkoodi")];
    h->click(laatikko);
    laatikko.setSelStart(0);
    laatikko.setSelLength(laatikko.Text().size());
    h->expectMsgBox(varoitus.arg("12"));
    // The digits replace the selected text, and Tab leaves the box, which is when the rate is
    // checked.
    h->keys("12{TAB}");
    EXPECT_EQ(laatikko.Text(), "12");
    const qsizetype ennen = h->shownBoxes().size();
    // The box still holds 12, a rate outside the table, but it is entered and left without a
    // change, so no second warning may come.
    h->click(laatikko);
    h->keys("{TAB}");
    EXPECT_EQ(h->shownBoxes().size(), ennen);
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Sets a width, closes the main window and opens the register again. Products and customers each
// have a file of their own in the company folder; the supplier kind writes none.
TEST_F(KortistoIkkunatTest, ColumnWidthsAreKeptPerKindInTheCompanyFolder) {
    const struct {
        void (*kaynnista)(const QString&, bool);
        const char* tiedosto; // "" = none
    } tapaukset[] = {{Tyovaihe::KaynnistaTuotekortisto, "levtkkor.oma"},
                     {Tyovaihe::KaynnistaAsiakaskortisto, "levakkor.oma"},
                     {Tyovaihe::KaynnistaToimittajakortisto, ""}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.tiedosto);
        // Removes the files of earlier passes, so that a file found below was written by this one.
        for (const QString& f : QDir(company).entryList({"lev*.oma"}))
            QFile::remove(company + f);
        t.kaynnista(gdbkvx, false);
        rivitila().grdRivitila.Columns(1).setWidth(2345);
        // Unloading the main window closes the register, and the widths must be on disk after it.
        forms::loadedInstance<frmMDI>()->Unload();
        const QStringList tiedostot = QDir(company).entryList({"lev*.oma"});
        if (QString(t.tiedosto).isEmpty()) {
            EXPECT_TRUE(tiedostot.isEmpty());
            continue;
        }
        // The whole list is compared, so a second width file written beside the right one fails as
        // well.
        ASSERT_EQ(tiedostot, QStringList{t.tiedosto});
        t.kaynnista(gdbkvx, false);
        EXPECT_EQ(rivitila().grdRivitila.Columns(1).Width(), 2345);
        forms::loadedInstance<frmMDI>()->Unload();
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
