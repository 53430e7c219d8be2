// Label sheets and the search result's printouts on a recording printer.
#include "SiirtoFixture.h"

#include "registers/KoRsTulosta.h"

#include <cmath>

using namespace siirtotesti;

namespace {

// Each test fills a table, hands a recordset to one of the KoRsTulosta routines and reads the
// recorded jobs back from laser: page count, and each text item with its page, position and font.
// SetUp opens the customer register, so lisaaAsiakas adds rows to what the label tests print. An
// answer to a message box or input box has to be queued before the call that shows it. The hooks
// of KoRsTulosta are global, so TearDown empties them before the fixture is taken down; a lambda
// left there would refer to the locals of a finished test.
class Tarrat : public SiirtoTest {
  protected:
    void SetUp() override {
        SiirtoTest::SetUp();
        avaa("Asiakkaat", "ak");
    }
    void TearDown() override {
        KoRsTulosta::tulostusHooks() = {};
        SiirtoTest::TearDown();
    }
    // A millimetre is 1440 / 25.4 = 56.693 twips. Rounding to 56.7 makes 140 mm read as 139.98,
    // well within the 0.1 mm tolerance of the position checks.
    static double mm(double twips) { return twips / 56.7; }

    // Name on line 1, place right-aligned on line 2, discount as money on line 3.
    static KoRsTulosta::TarraArkki osoitearkki(int nimi, int paikka, int alennus) {
        // The indexes count from 0 and rivit[2] stays at its defaults: one test relies on that gap
        // taking no height, another puts a fixed text in it. A caller passes -1 for a line that
        // gets no field.
        KoRsTulosta::TarraArkki a;
        a.rivit[0].kentta = nimi;
        a.rivit[0].lihava = true;
        a.rivit[1].kentta = paikka;
        a.rivit[1].muoto = 1;
        a.rivit[3].kentta = alennus;
        a.rivit[3].muoto = 5;
        a.rivit[3].fontti = "Times New Roman";
        a.rivit[3].koko = 8;
        return a;
    }
};

TEST_F(Tarrat, EachRecordOnItsLabelAcrossSheets) {
    // The discount equals the running number, so label 5 can be recognised by its money text as
    // well as by its name.
    for (int i = 1; i <= 20; ++i)
        lisaaAsiakas(QString("Asiakas %1").arg(i), QString::number(1000 + i), "00100 HELSINKI", i);
    db::Recordset rs = KoGlobaalit::gKortistoRs.Clone();
    const int nimi = rs.getFields().indexOf("Nimi");
    KoRsTulosta::TarraArkki a =
        osoitearkki(nimi, rs.getFields().indexOf("Paikka"), rs.getFields().indexOf("Alennus"));
    // With samaa off each label takes the next record; the test that leaves it at its default gets
    // one record on every label.
    a.samaa = false;
    KoRsTulosta::TarratPaperille(rs, a);
    ASSERT_TRUE(reports.isEmpty());
    ASSERT_EQ(laser->jobs().size(), 1u);
    const print::Recording& job = laser->lastJob();
    // 3 x 6 labels a sheet: 20 records take two sheets.
    EXPECT_EQ(job.pageCount(), 2);

    // The place text is the same on all labels, so only the names can key the map. Twenty distinct
    // keys show that no record was skipped.
    std::map<QString, const print::Item*> nimet;
    for (const print::Item* t : job.texts())
        if (t->text.startsWith("Asiakas ")) nimet[t->text] = t;
    ASSERT_EQ(nimet.size(), 20u);
    // Label 5 is row 1, column 1: x 70 mm, y 42,3 mm; label 19 opens the second sheet.
    const print::Item* viides = nimet["Asiakas 5"];
    // Counting from 0, label 5 is index 4: row 4 / 3 = 1, column 4 % 3 = 1. Index 18 equals 3 x 6
    // and so starts page 2 at the origin.
    EXPECT_EQ(viides->page, 1);
    EXPECT_NEAR(mm(viides->at.x()), 70, 0.1);
    EXPECT_NEAR(mm(viides->at.y()), 42.3, 0.1);
    EXPECT_TRUE(viides->font.bold);
    // The sheet sets bold but no font name for this line, so Arial is the default.
    EXPECT_EQ(viides->font.name, "Arial");
    const print::Item* yhdeksastoista = nimet["Asiakas 19"];
    EXPECT_EQ(yhdeksastoista->page, 2);
    EXPECT_NEAR(mm(yhdeksastoista->at.x()), 0, 0.1);
    EXPECT_NEAR(mm(yhdeksastoista->at.y()), 0, 0.1);
    // Label 18 is the last on the first sheet: index 17 gives row 5 and column 2, thus x 2 x 70 =
    // 140 mm and y 5 x 42.3 = 211.5 mm.
    EXPECT_NEAR(mm(nimet["Asiakas 18"]->at.x()), 140, 0.1);
    EXPECT_NEAR(mm(nimet["Asiakas 18"]->at.y()), 5 * 42.3, 0.1);

    // Line 2 ends at the right edge of the print width; the empty third line takes no room.
    int toinenRivi = 0;
    for (const print::Item* t : job.texts()) {
        // The place stands on every label, so label 5's copy is picked by position: inside the
        // middle column and less than 400 twips, about 7 mm, from the name, while the next row of
        // labels is 42.3 mm away.
        if (t->page == 1 && t->text == "00100 HELSINKI" && std::abs(t->at.y() - viides->at.y()) < 400 &&
            mm(t->at.x()) > 70 && mm(t->at.x()) < 140) {
            ++toinenRivi;
            EXPECT_NEAR(mm(t->at.x() + t->widthTwips), 140, 0.3);
            EXPECT_NEAR(t->at.y(), viides->at.y() + viides->heightTwips, 2);
        }
    }
    // The count proves that the checks inside the loop ran, and for one item only.
    EXPECT_EQ(toinenRivi, 1);
    bool raha = false;
    for (const print::Item* t : job.texts())
        if (t->text == "5,00 €" && t->page == 1) {
            raha = true;
            EXPECT_DOUBLE_EQ(t->font.size, 8);
        }
    EXPECT_TRUE(raha);
}

TEST_F(Tarrat, SameRecordFillsWholeSheetsAndATestStopsAfterOne) {
    lisaaAsiakas("Eka", "1001");
    lisaaAsiakas("Toka", "1002");
    db::Recordset rs = KoGlobaalit::gKortistoRs.Clone();
    // The record the recordset stands on is the one repeated, so moving to the last must give Toka
    // and no Eka.
    rs.MoveLast();
    KoRsTulosta::TarraArkki a = osoitearkki(rs.getFields().indexOf("Nimi"), -1, -1);
    // 2 x 3 labels make 6 a sheet, and two sheets make 12. The second call passes true for a test
    // print, which ignores arkkia and stops after one sheet of 6.
    a.rinnan = 2;
    a.alekkain = 3;
    a.arkkia = 2;
    a.rivit[2].teksti = "Kiitos!";
    KoRsTulosta::TarratPaperille(rs, a);
    KoRsTulosta::TarratPaperille(rs, a, true);
    ASSERT_EQ(laser->jobs().size(), 2u);
    const auto laske = [](const print::Recording& job, const QString& teksti) {
        int n = 0;
        for (const print::Item* t : job.texts())
            n += t->text == teksti;
        return n;
    };
    EXPECT_EQ(laser->jobs()[0].pageCount(), 2);
    EXPECT_EQ(laske(laser->jobs()[0], "Toka"), 12);
    EXPECT_EQ(laske(laser->jobs()[0], "Kiitos!"), 12);
    EXPECT_EQ(laske(laser->jobs()[0], "Eka"), 0);
    EXPECT_EQ(laser->jobs()[1].pageCount(), 1);
    EXPECT_EQ(laske(laser->jobs()[1], "Toka"), 6);
}

TEST_F(Tarrat, EmptyRowsPrintNothing) {
    h->expectMsgBox("Ei tulostettavaa.");
    KoRsTulosta::TarratPaperille(KoGlobaalit::gKortistoRs, KoRsTulosta::TarraArkki{});
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(Tarrat, RowViewHandsACopyOnItsCurrentRowAndRestoresThePrinterFont) {
    lisaaAsiakas("Eka", "1001");
    lisaaAsiakas("Toka", "1002");
    lisaaAsiakas("Kolmas", "1003");
    // TarratArkille gets only the window's name, so the window must be loaded and hold the
    // recordset before the call.
    siirtotesti::frmRivitila rivitila;
    rivitila.Load();
    rivitila.datKortisto.setRecordset(KoGlobaalit::gKortistoRs);
    // The middle one of three records is made current, so a copy left on the first or last row
    // would fail.
    KoGlobaalit::gKortistoRs.MoveFirst();
    KoGlobaalit::gKortistoRs.MoveNext();
    print::Printer& p = print::printer();
    p.setFontName("Courier New");
    p.setFontSize(9);
    p.setFontBold(true);
    p.setFontItalic(false);

    QString avain, otsikko, nykyinen;
    // The hook takes the place of the label dialog. It captures locals by reference, so it may be
    // called only while this test runs.
    KoRsTulosta::tulostusHooks().hintalaput = [&](db::Recordset& rivit, const QString& a, const QString& o) {
        avain = a;
        otsikko = o;
        nykyinen = rivit["Nimi"].text();
        // The label dialog changes the printer's font as it prints.
        KoRsTulosta::TarraArkki arkki;
        arkki.rivit[0].kentta = rivit.getFields().indexOf("Nimi");
        arkki.rivit[0].kursiivi = true;
        KoRsTulosta::TarratPaperille(rivit, arkki, true);
    };
    KoRsTulosta::TarratArkille("frmRivitila");
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(avain, "ak");
    EXPECT_EQ(otsikko, "Tarrat asiakkaista");
    EXPECT_EQ(nykyinen, "Toka");
    // The window's own position is untouched and the font is back as it was.
    EXPECT_EQ(KoGlobaalit::gKortistoRs["Nimi"].text(), "Toka");
    EXPECT_EQ(p.FontName(), "Courier New");
    EXPECT_DOUBLE_EQ(p.FontSize(), 9);
    EXPECT_TRUE(p.FontBold());
    EXPECT_FALSE(p.FontItalic());
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_EQ(laser->lastJob().texts().front()->text, "Toka");
}

TEST_F(Tarrat, SearchResultRowsSideBySideOnLandscapePages) {
    kanta.Execute("CREATE TABLE Lyhyt (Nimi TEXT(50), Kaupunkikunta TEXT(50))");
    avaa("Lyhyt", "pk");
    const char* nimet[] = {"A", "B", "C", "D", "E"};
    for (const char* n : nimet)
        kanta.Execute(QString("INSERT INTO Lyhyt VALUES ('%1', 'Paikka %1')").arg(n));
    db::Recordset rs = kanta.OpenRecordset("Lyhyt", db::dbOpenDynaset);

    // Four records a page split five rows into A to D on page 1 and E alone on page 2.
    h->expectInputBox("Montako riviä paperille", "4");
    KoRsTulosta::RivitVierekkain(rs);
    ASSERT_EQ(laser->jobs().size(), 1u);
    const print::Recording& job = laser->lastJob();
    ASSERT_EQ(job.pageCount(), 2);
    EXPECT_EQ(job.pages[0].setup.orientation, print::vbPRORLandscape);
    EXPECT_EQ(job.pages[1].setup.orientation, print::vbPRORLandscape);
    // The width is shared by one heading column and four record columns. D is fourth on its page
    // and starts at 4 x jako; E is first on page 2 and starts at 1 x jako.
    const double jako = job.setup.printableTwips().width() / 5;
    std::map<QString, const print::Item*> t;
    int nimiOtsikoita = 0;
    for (const print::Item* i : job.texts()) {
        // Headings repeat on each page, so the page number is part of the key; otherwise page 2
        // would overwrite page 1.
        t[i->text + "@" + QString::number(i->page)] = i;
        nimiOtsikoita += i->text == "Nimi";
    }
    EXPECT_EQ(nimiOtsikoita, 2);
    ASSERT_TRUE(t.count("D@1") && t.count("E@2") && t.count("Paikka B@1") && t.count("Nimi@1"));
    EXPECT_NEAR(t["Nimi@1"]->at.x(), 0, 1);
    EXPECT_NEAR(t["D@1"]->at.x(), 4 * jako, 2);
    EXPECT_NEAR(t["E@2"]->at.x(), jako, 2);
    EXPECT_NEAR(t["Paikka B@1"]->at.x(), 2 * jako, 2);
    // Fields run down the page: a value shares its height with its heading, and the second field
    // lies below the first.
    EXPECT_NEAR(t["Paikka B@1"]->at.y(), t["Kaupunkikunta@1"]->at.y(), 1);
    EXPECT_GT(t["Paikka B@1"]->at.y(), t["B@1"]->at.y());

    // No answer, zero or a word prints nothing.
    h->expectInputBoxCancel("Montako riviä paperille");
    KoRsTulosta::RivitVierekkain(rs);
    h->expectInputBox("Montako riviä paperille", "0");
    KoRsTulosta::RivitVierekkain(rs);
    h->expectInputBox("Montako riviä paperille", "neljä");
    KoRsTulosta::RivitVierekkain(rs);
    EXPECT_EQ(laser->jobs().size(), 1u);
}

TEST_F(Tarrat, SearchResultCardsOneSheetEachWithDottedNames) {
    lisaaAsiakas("Eka", "1001", "Oulu");
    lisaaAsiakas("Toka", "1002");
    // The alias is the longest name, 13 characters, and the others are filled with dots to that
    // length: Nimi gets 9 and Paikka 7. The fixed-pitch font then lines the values up.
    db::Recordset rs = kanta.OpenRecordset("SELECT Nimi, Paikka, Numero AS Asiakasnumero FROM Asiakkaat");
    KoRsTulosta::KorttiPaperille(rs, "Hakutulos");
    ASSERT_EQ(laser->jobs().size(), 1u);
    QStringList rivit;
    for (const print::Item* t : laser->lastJob().texts())
        rivit << t->text;
    EXPECT_EQ(rivit,
              (QStringList{"Hakutulos", "Nimi......... Eka", "Paikka....... Oulu", "Asiakasnumero 1001"}));
    EXPECT_TRUE(laser->lastJob().texts()[0]->font.bold);
    EXPECT_EQ(laser->lastJob().texts()[1]->font.name, "Courier New");
    EXPECT_FALSE(laser->lastJob().texts()[1]->font.bold);

    h->expectMsgBox("Tulostetaan kaikki rivit paperille, yksi rivi per A4", forms::vbNo);
    KoRsTulosta::KaikkiKortteina(rs, "Hakutulos");
    EXPECT_EQ(laser->jobs().size(), 1u);
    // Yes adds one job per record to the one already there, 1 + 2 = 3, so index 2 holds the second
    // record.
    h->expectMsgBox("Tulostetaan kaikki rivit paperille, yksi rivi per A4", forms::vbYes);
    KoRsTulosta::KaikkiKortteina(rs, "Hakutulos");
    ASSERT_EQ(laser->jobs().size(), 3u);
    EXPECT_EQ(laser->jobs()[2].texts()[1]->text, "Nimi......... Toka");
    EXPECT_EQ(h->shownBoxes().last(),
              "KORTTEINA PAPERILLE | Tulostetaan kaikki rivit paperille, yksi rivi per A4");
}

TEST_F(Tarrat, SearchResultListPrintsEveryFieldAsAColumn) {
    lisaaAsiakas("Eka", "1001", "Oulu", 2.5);
    db::Recordset rs = kanta.OpenRecordset("SELECT Nimi, Paikka, Alennus FROM Asiakkaat");
    KoRsTulosta::HakutulosListana(rs, "Hakutulos: Oulu");
    ASSERT_EQ(laser->jobs().size(), 1u);
    // One record is enough here, as the map keeps a single item per text; the title differs from
    // the bare place name and does not replace it.
    std::map<QString, const print::Item*> t;
    for (const print::Item* i : laser->lastJob().texts())
        t[i->text] = i;
    ASSERT_TRUE(t.count("Hakutulos: Oulu") && t.count("Nimi") && t.count("Alennus") && t.count("Eka"));
    EXPECT_DOUBLE_EQ(t["Eka"]->font.size, 8);
    // Equal widths: the third column starts two widths and gaps from the left margin.
    EXPECT_GT(t["Oulu"]->at.x(), t["Eka"]->at.x());
    EXPECT_TRUE(t.count("2,50"));
    EXPECT_GT(t["2,50"]->at.x(), t["Oulu"]->at.x());
}

} // namespace
