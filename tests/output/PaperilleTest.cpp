// Recordset paper reports on the recording printer: the format codes, skipped columns, page
// breaks and closing lines, the kept-open variant, the own column printout and failures.
#include "tests/reports/RaportitFixture.h"

#include "output/RsPaperille.h"

using namespace raportit;

namespace {

// Prints small tables on a recording printer and checks the texts, positions, pages and jobs it
// captured. Most tests go through tulosta and then look texts up with etsi, measuring their edges
// in centimetres. The expected positions share one layout: the first column starts at 1.5 cm and
// neighbouring columns are 0.1 cm apart. A report that finishes adds a job to laser, whereas an
// empty or failed one must leave neither a job nor an open page behind.
class Paperille : public RaportitTest {
  protected:
    // The full report of rs under the title "Lista".
    void tulosta(db::Recordset& rs, QString otsikot, QString leveydet, QString muodot,
                 const QString& loppu = {}) {
        // The report fills in column lists that are empty. Here they are tulosta's own copies, so
        // the filled values are lost; a test that needs them calls se_RsPaperille itself.
        EuroBasYht2::se_RsPaperille(rs, "Lista", "", "", loppu, "", "", otsikot, leveydet, muodot, "", 10,
                                    "");
    }
    // The lowest allowed text position, in centimetres from the top. It reads the page setup of
    // the last recorded job, so a report must have been printed first.
    double alaraja() const {
        const print::PageSetup& s = laser->lastJob().setup;
        return cm(s.printableTwips().height()) - 2.5;
    }
};

// One format code with the output it should give. Cells and heading have separate alignment flags
// because they can differ: "0.00##" puts its cells to the right but its heading to the left.
struct Koodi {
    const char* koodi;
    double a1, a2;     // the values of two records; a third record is Null
    const char* solu1; // the first record's cell
    const char* summa; // the sum cell, "" when the code does not sum
    bool oikealle;     // cells end at the column's right edge
    bool otsikkoOikealle;
};

TEST_F(Paperille, FormatCodesGiveCellsSumsAndAlignments) {
    // Sums add the rounded figures as printed, not the stored values. With "0.0", 0.04 twice
    // prints 0,0 and sums to 0,0, though the raw total 0.08 would round to 0,1; with "0", 0.4
    // twice gives 0 and not 1. The "." code writes its sum with a leading space and a decimal
    // point.
    const Koodi tapaukset[] = {
        {".", 1.25, 1.25, "1,25", " 2.5", true, true},
        {"0.00", 1.2, 1.2, "1,20", "2,40", true, true},
        // The printed figure is summed: 1,2346 + 1,00.
        {"0.00##", 1.23456, 1, "1,2346", "2,23", true, false},
        {"0.0", 0.04, 0.04, "0,0", "0,0", true, true},
        {"0", 0.4, 0.4, "0", "0", true, true},
        {"y", 1.26, 1, "1,3", "", true, true},
        {"Y", 1.26, 1, "1,3", "", true, true},
        {"r", 1.256, 1, "1,26", "", true, true},
        {"p", 1.5, 1, "1,5", "", false, false},
        {"o", 1.5, 1, "1.5", "", true, true},
        {"v", 1.5, 1, "1.5", "", false, false},
        {"q", 1.5, 1, "1.5", "", false, false},
    };
    int n = 0;
    for (const Koodi& k : tapaukset) {
        SCOPED_TRACE(k.koodi);
        const QString nimi = QString("T%1").arg(n++);
        db::Recordset rs =
            taulu("Arvo DOUBLE, Nimi TEXT(20)", {{k.a1, "x"}, {k.a2, "y"}, {QVariant(), "z"}}, nimi);
        tulosta(rs, "Arvo;Nimi;", "3;4;", QString(k.koodi) + ";v;");
        ASSERT_TRUE(reports.isEmpty());
        const print::Item* solu = etsi(k.solu1);
        ASSERT_TRUE(solu);
        // The first column is 3 cm wide, so its edges lie at 1.5 and 4.5 cm.
        if (k.oikealle)
            EXPECT_NEAR(oikeaReuna(solu), 4.5, 0.02);
        else
            EXPECT_NEAR(vasenReuna(solu), 1.5, 0.02);
        const print::Item* otsikko = etsi("Arvo");
        ASSERT_TRUE(otsikko);
        if (k.otsikkoOikealle)
            EXPECT_NEAR(oikeaReuna(otsikko), 4.5, 0.02);
        else
            EXPECT_NEAR(vasenReuna(otsikko), 1.5, 0.02);
        if (*k.summa) {
            // Takes the last match, since the sum can read the same as the cell, as with "0,0",
            // and a search from the start would find the cell.
            const print::Item* summa = viimeinen(k.summa);
            ASSERT_TRUE(summa);
            EXPECT_GT(summa->at.y(), solu->at.y());
            EXPECT_NEAR(oikeaReuna(summa), 4.5, 0.02);
        }
        // The Null record prints an empty cell: every text of the Nimi column has its row.
        EXPECT_TRUE(etsi("z"));
    }
}

TEST_F(Paperille, RightAlignedCellThatDoesNotFitStartsAtTheColumnAndIsCut) {
    // At 1 cm the column is far too narrow for 123456789,50.
    db::Recordset rs = taulu("Arvo DOUBLE", {{123456789.5}});
    tulosta(rs, "", "1;", "0.00;");
    // The sum of a single record has the same digits as its cell, so the text alone does not tell
    // them apart. The loop keeps the last shortened text below the heading.
    const print::Item* solu = nullptr;
    for (const print::Item* t : tekstit(laser->lastJob(), 1))
        if (t->text.startsWith("1234") && t->text != "123456789,50" && t->at.y() > etsi("Arvo")->at.y())
            solu = t;
    ASSERT_TRUE(solu);
    EXPECT_NEAR(vasenReuna(solu), 1.5, 0.02);
    EXPECT_LE(cm(solu->widthTwips), 1.0);
}

TEST_F(Paperille, EmptyListsShareThePageAndChooseFormatsByType) {
    db::Recordset rs = taulu("Nimi TEXT(20), Hinta DOUBLE", {{"Ruuvi", 2.5}, {"Mutteri", 1}});
    // Passed empty, and filled in by the call: "v" for the text field, "0.00" for the DOUBLE, and
    // equal widths that split the page between the columns.
    QString otsikot, leveydet, muodot;
    EuroBasYht2::se_RsPaperille(rs, "Lista", "", "", "", "", "", otsikot, leveydet, muodot, "", 10, "");
    EXPECT_EQ(muodot, "v;0.00;");
    const double w = EuroBasYht2::fe_yleisval(EuroBasYht2::fe_Kentta(leveydet, 1, ";"));
    EXPECT_EQ(EuroBasYht2::fe_Kentta(leveydet, 2, ";"), EuroBasYht2::fe_Kentta(leveydet, 1, ";"));
    EXPECT_NEAR(vasenReuna(etsi("Ruuvi")), 1.5, 0.02);
    // The second column ends after the left margin, one width, the 0.1 cm gap and another width.
    EXPECT_NEAR(oikeaReuna(etsi("2,50")), 1.5 + w + 0.1 + w, 0.02);
    EXPECT_NEAR(oikeaReuna(etsi("3,50")), 1.5 + w + 0.1 + w, 0.02);
}

TEST_F(Paperille, ColumnsWithoutWidthAreSkippedAndHeadingsFollowTheirItems) {
    db::Recordset rs =
        taulu("A TEXT(5), B TEXT(5), C TEXT(5), D TEXT(5), E TEXT(5)", {{"a1", "b1", "c1", "d1", "e1"}});
    // Widths of 0, -1 and nothing drop A, B and C. Headings are matched by field position, not by
    // printed order, so D still gets the fourth item. E starts at 1.5 + 3 + 0.1 = 4.6 cm.
    tulosta(rs, "Eka;*;;Neljäs;", "0;-1;;3;2;", "v;v;v;v;v;");
    for (const char* poissa : {"a1", "b1", "c1", "Eka"})
        EXPECT_FALSE(etsi(poissa)) << poissa;
    EXPECT_NEAR(vasenReuna(etsi("d1")), 1.5, 0.02);
    EXPECT_NEAR(vasenReuna(etsi("Neljäs")), 1.5, 0.02);
    // An empty heading item gives the field's name.
    EXPECT_NEAR(vasenReuna(etsi("E")), 4.6, 0.02);
    EXPECT_NEAR(vasenReuna(etsi("e1")), 4.6, 0.02);
}

TEST_F(Paperille, LongReportBreaksPagesAndEndsWithSumsAndClosingLines) {
    QList<QVariantList> r;
    // 150 rows are enough for at least three pages, and with 1.0 in each the sum must be 150,00.
    for (int i = 1; i <= 150; ++i)
        r << QVariantList{QString("Rivi %1").arg(i), 1.0};
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", r);
    tulosta(rs, "", "5;3;", "v;0.00;", "Loppurivi");
    ASSERT_TRUE(reports.isEmpty());
    ASSERT_EQ(laser->jobs().size(), 1u);
    const print::Recording& job = laser->lastJob();
    ASSERT_GE(job.pageCount(), 3);
    for (int s = 1; s <= job.pageCount(); ++s) {
        EXPECT_TRUE(etsi(QString("Sivu %1").arg(s), s)) << s;
        EXPECT_TRUE(etsi("Lista", s)) << s;
        EXPECT_TRUE(etsi("Testi Oy", s)) << s;
    }
    for (int i = 1; i <= 150; ++i) {
        const QString t = QString("Rivi %1").arg(i);
        // Exactly one hit per row proves that page breaks neither lose nor repeat a row.
        ASSERT_EQ(montako(t), 1) << i;
    }
    for (const print::Item* t : job.texts())
        if (t->text.startsWith("Rivi ")) EXPECT_LT(cm(t->at.y()), alaraja()) << t->text.toStdString();
    // This local number hides the fixture's viimeinen function for the rest of the test.
    const int viimeinen = job.pageCount();
    const print::Item* summa = etsi("150,00", viimeinen);
    const print::Item* loppu = etsi("Loppurivi", viimeinen);
    ASSERT_TRUE(summa);
    ASSERT_TRUE(loppu);
    EXPECT_GT(loppu->at.y(), summa->at.y());
    EXPECT_LT(cm(loppu->at.y()), alaraja());
}

TEST_F(Paperille, EmptyRecordsetShowsTheMessageUnlessQuiet) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {});
    h->expectMsgBox("Ei tulostettavia rivejä.");
    tulosta(rs, "", "", "");
    QString o, l, m;
    // The final true is the quiet flag: no box is registered for this call, and like the first it
    // must not start a job.
    EuroBasYht2::se_RsPaperille(rs, "Lista", "", "", "", "", "", o, l, m, "", 10, "", true);
    EXPECT_TRUE(laser->jobs().empty());
    EXPECT_FALSE(laser->jobOpen());
}

TEST_F(Paperille, KeptOpenVariantPrintsIntoTheCallersJobAndLeavesItOpen) {
    db::Recordset tyhja = taulu("Nimi TEXT(20), Arvo DOUBLE", {}, "Tyhja");
    db::Recordset rs = taulu("Nimi TEXT(20), Arvo DOUBLE", {{"Ruuvi", 2.5}, {"Mutteri", 1.0}});
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    // Text printed beforehand opens the caller's job, which both lists then have to join.
    p.Print("Alku");
    QString o = "Nimi;Arvo;", l = "4;3;", m = "v;0.00;";
    EuroBasYht2::se_RsPaperilleEiEnddoc(rs, "Taulukko", "", "", o, l, m, 0, 10, "");
    // An empty recordset is no reason to stop here: its title and a 0,00 sum are still printed,
    // where se_RsPaperille would show a message instead.
    EuroBasYht2::se_RsPaperilleEiEnddoc(tyhja, "Tyhjä taulukko", "", "", o, l, m, 0, 10, "");
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_TRUE(laser->jobOpen());
    p.Print("Loppu");
    // Ending the job is left to the caller; one recorded job holding all the texts shows that
    // neither list ended it early.
    p.EndDoc();
    ASSERT_EQ(laser->jobs().size(), 1u);
    for (const char* t : {"Alku", "Taulukko", "Ruuvi", "3,50", "Tyhjä taulukko", "0,00", "Loppu"})
        EXPECT_EQ(montako(t), 1) << t;
    // Page numbers and the company name belong to the full report and must not appear in the
    // caller's page.
    EXPECT_EQ(montako("Sivu 1"), 0);
    EXPECT_FALSE(etsi("Testi Oy"));
}

TEST_F(Paperille, OwnPrintoutKeepsTheRoomOfAnUnnamedPosition) {
    db::Recordset rs = taulu("Nimi TEXT(20), Alennus DOUBLE", {{"Alfa", 2.5}, {"Beeta", 1.0}});
    // The second position names no field, yet its heading and 2 cm are kept. Väli starts at 1.5 +
    // 4 + 0.1 = 5.6 cm, and the third column runs from 7.7 to 10.7 cm, where the heading, cells
    // and sum all end.
    EuroBasYhteinen::se_RsOmaPaperille(rs, "Oma", "", "", "Nimi;;Alennus;", "Nimi;Väli;Ale;", "4;2;3;",
                                       "v;v;0.00;", "", 10, "");
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_NEAR(vasenReuna(etsi("Väli")), 5.6, 0.02);
    for (const char* t : {"Ale", "2,50", "1,00", "3,50"}) {
        ASSERT_TRUE(etsi(t)) << t;
        EXPECT_NEAR(oikeaReuna(etsi(t)), 10.7, 0.02) << t;
    }
    EXPECT_EQ(EuroBasYhteinen::gTestitulosteSivut, 0);
}

TEST_F(Paperille, FailingReportAbortsItsJobOnceAndReportsOnce) {
    db::Recordset rs = taulu("Nimi TEXT(20)", {{"Alfa"}});
    // Set to a value other than 0 so that the check below can tell that the failed report reset
    // it.
    EuroBasYhteinen::gTestitulosteSivut = 1;
    // The table has no field called Puuttuva, which makes the report fail.
    EuroBasYhteinen::se_RsOmaPaperille(rs, "Oma", "", "", "Puuttuva;", "", "3;", "v;", "", 10, "");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2041);
    EXPECT_TRUE(laser->jobs().empty());
    EXPECT_FALSE(laser->jobOpen());
    EXPECT_EQ(EuroBasYhteinen::gTestitulosteSivut, 0);
    // The next report is a job of its own.
    tulosta(rs, "", "", "");
    // One job in all: the failed report was not recorded, and its remains did not leak into this
    // one.
    EXPECT_EQ(laser->jobs().size(), 1u);
    EXPECT_EQ(reports.size(), 1);
}

} // namespace
