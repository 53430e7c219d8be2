// EuroBasYht2's open-job, ruled-cell and vertical recordset printers on the recording printer.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/printing/RsPaperilleAuki.h"
#include "printing/Tulostuspalvelut.h"

using namespace perhetuloste;

namespace {

// Drives three EuroBasYht2 printers against a recording printer and checks which texts and lines
// land where. The open-job printers draw into a job the caller owns, so their tests call aloita()
// first, may set the print position, and end the job with valmis(). The ruled-cell printer is
// called without aloita(). After valmis() the fixture's searches, such as etsi, montako and
// viivat, look through the recorded job, and cm() turns its twips into the centimetres of the
// expected places.
class Auki : public PerhetulosteTest {
  protected:
    // Returns void because ASSERT_TRUE requires it. A failed start marks the test as failed but
    // leaves only this helper.
    void aloita() { ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus()); }
    // Ends the job before handing out its recording, so whatever belongs to the open job, such as
    // CurrentY, must be read earlier.
    const print::Recording& valmis() {
        print::printer().EndDoc();
        return laser->lastJob();
    }
    // Measured in the font the printer holds at the moment of the call, so the ruled-cell test
    // depends on the font left set after its job.
    static double hDq() { return print::printer().TextHeight("dq"); }
};

TEST_F(Auki, OpenJobRowsDashedRuleAndSums) {
    db::Recordset rs = taulu("A TEXT(10), B DOUBLE", {{"a", 1.234}, {"b", 1.234}});
    aloita();
    print::printer().setCurrentY(4);
    // The widths and the masks each hold one entry per column, closed by a semicolon: v for the
    // text column, 0.00 for the number.
    QString o, l = "3;3;", m = "v;0.00;";
    EuroBasYht2::se_RsPaperilleEiEnddocQfx(rs, "Otsikko", "", "", o, l, m, "", 10, "");
    EXPECT_TRUE(print::printer().jobOpen()); // left open for the caller
    const double loppu = print::printer().CurrentY();
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_FALSE(etsi("Otsikko")); // the caller prints the first page's heading
    // The cells keep three decimals in spite of the mask 0.00, which shows only in the sum. Cells
    // rounded first would give 1,23 + 1,23 = 2,46 instead of 2,47.
    EXPECT_EQ(montako("1,234"), 2);
    // The sum adds the cells as printed, with their decimals: 2,468 shown with two.
    const print::Item* summa = etsi("2,47");
    ASSERT_TRUE(summa);
    EXPECT_NEAR(cm(summa->at.y()), loppu, 0.001); // the print position stays on the sums row
    const std::vector<const print::Item*> v = viivat(job);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->drawStyle, print::vbDash);
    // The page never filled up, so no footer was due; finishing the last page is left to the
    // caller.
    EXPECT_FALSE(etsi("Sivu 1"));
}

TEST_F(Auki, OpenJobOverNoRowsStillRulesAndSumsZero) {
    db::Recordset rs = taulu("A TEXT(10), B DOUBLE", {});
    aloita();
    print::printer().setCurrentY(4);
    QString o, l = "3;3;", m = "v;0.00;";
    EuroBasYht2::se_RsPaperilleEiEnddocQfx(rs, "Otsikko", "", "", o, l, m, "", 10, "");
    const print::Recording& job = valmis();
    // An empty recordset raises no message here, unlike in the ruled-cell printer, and the rule
    // and the sums row are still drawn.
    EXPECT_TRUE(h->shownBoxes().isEmpty());
    EXPECT_TRUE(etsi("0,00"));
    ASSERT_EQ(viivat(job).size(), 1u);
    EXPECT_EQ(viivat(job)[0]->drawStyle, print::vbDash);
}

TEST_F(Auki, OpenJobPageBreakGetsTheKeptOpenHeader) {
    QList<QVariantList> r;
    for (int i = 1; i <= 80; ++i)
        r << QVariantList{QString("r%1").arg(i), 1.0};
    db::Recordset rs = taulu("A TEXT(10), B DOUBLE", r);
    aloita();
    QString o = "Nimi;Arvo", l = "3;3;", m = "v;0.00;";
    EuroBasYht2::se_RsPaperilleEiEnddocQfx(rs, "Pitkä lista", "Ala", "", o, l, m, "", 10, "");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    ASSERT_GE(job.pageCount(), 2);
    EXPECT_TRUE(etsi("Sivu 1", 1));
    const print::Item* otsikko = etsi("Pitkä lista", 2);
    ASSERT_TRUE(otsikko);
    EXPECT_NEAR(cm(otsikko->at.y()), 1, 0.001);
    EXPECT_FALSE(etsi("Testi Oy", 2)); // no company name in the kept-open header
    // All 80 rows of 1.0 are in the sum, so it carries on over the page breaks and is printed only
    // on the last page.
    EXPECT_TRUE(etsi("80,00", job.pageCount()));
}

TEST_F(Auki, RuledCellsShiftBehindRightAlignedColumnsAndDrawRules) {
    db::Recordset rs = taulu("A TEXT(12), B DOUBLE, C DOUBLE, D TEXT(12)",
                             {{"eka", 1.0, 2.0, "x"}, {"----------", 0.0, 0.0, "----------"}, {"toka", 3.0, 4.0, "y"}});
    // Columns 2 cm wide with 0.1 between them start at 1.5, 3.6, 5.7 and 7.8. With the shifts, C
    // ends at 8.0 instead of 7.7 and D starts at 8.4.
    QString o, l = "2;2;2;2;", m = "v;0.00;0.00;v;";
    EuroBasYht2::se_RsPaperilleQbxEriPvk(rs, "Päiväkirja", "", "", "", "", "", o, l, m, "", 10, "");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // The second "0.00" column 0.3 cm and the last column 0.6 cm right of their places.
    EXPECT_NEAR(vasenReuna(etsi("eka")), 1.5, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("1,00")), 1.5 + 2.1 + 2, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("2,00")), 1.5 + 4.2 + 0.3 + 2, 0.001);
    EXPECT_NEAR(vasenReuna(etsi("x")), 1.5 + 6.3 + 0.6, 0.001);
    // Headings move the same way.
    EXPECT_NEAR(vasenReuna(etsi("D")), 1.5 + 6.3 + 0.6, 0.001);
    // The sums stand at the plain places.
    EXPECT_NEAR(oikeaReuna(etsi("6,00")), 1.5 + 4.2 + 2, 0.001);
    // The rule row: lines across its text columns, and the next row only 0.2 heights lower.
    int saannot = 0;
    // Filtering by the column width of 2 cm leaves out rules of other lengths, so only the lines
    // drawn in place of the dashes in A and D are counted.
    for (const print::Item* v : viivat(job))
        if (std::abs(cm(v->to.x() - v->at.x()) - 2) < 0.001) ++saannot;
    EXPECT_EQ(saannot, 2);
    // "eka" takes a full step of 1.1 heights and the rule row 0.2, so "toka" stands 1.3 heights
    // lower; an ordinary row between them would make it 2.2.
    EXPECT_NEAR(cm(etsi("toka")->at.y() - etsi("eka")->at.y()), 1.1 * hDq() + 0.2 * hDq(), 0.001);
    EXPECT_EQ(montako("----------"), 0);
    EXPECT_TRUE(etsi("Testi Oy"));
}

TEST_F(Auki, RuledCellsEmptyRecordset) {
    db::Recordset rs = taulu("A TEXT(12)", {});
    QString o, l, m;
    // The trailing true keeps the printer silent about an empty recordset; without it, the second
    // call below shows the message.
    EuroBasYht2::se_RsPaperilleQbxEriPvk(rs, "T", "", "", "", "", "", o, l, m, "", 10, "", true);
    EXPECT_TRUE(h->shownBoxes().isEmpty());
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EuroBasYht2::se_RsPaperilleQbxEriPvk(rs, "T", "", "", "", "", "", o, l, m, "", 10, "");
    EXPECT_EQ(h->shownBoxes(), QStringList{"Tulostus ruudulle | Ei tulostettavia rivejä."});
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(Auki, VerticalBlocksLabelsAndValues) {
    db::Recordset rs = taulu("Nimi TEXT(80), Osoite TEXT(20), Paikka TEXT(20), Summa DOUBLE",
                             {{"Aalto", "Katu 1", "Oulu", 1.5},
                              {QString(60, 'W'), "Tie 2", "Turku", 2.0},
                              {"Ceder", "Kuja 3", "Vaasa", 3.0}});
    aloita();
    EuroBasYht2::se_RsPaperillePystyEiEndDoc(rs, "Kortit", "Ala", "", 10, "");
    EXPECT_TRUE(print::printer().jobOpen());
    const print::Recording& job = valmis();
    // Three blocks of four label lines.
    EXPECT_EQ(montako("Nimi"), 3);
    EXPECT_EQ(montako("Summa"), 3);
    const print::Item* otsikko = etsi("Kortit");
    EXPECT_TRUE(otsikko->font.bold);
    EXPECT_EQ(otsikko->font.size, 14);
    const print::Item* aalto = etsi("Aalto");
    // Values are right-aligned to 19 cm, so one wider than 19 - 8.5 = 10.5 cm no longer fits
    // beside its label.
    EXPECT_NEAR(oikeaReuna(aalto), 19, 0.001);
    // A value that would start left of 8.5 cm: the label alone, the value on the next line.
    const print::Item* pitka = etsi(QString(60, 'W'));
    ASSERT_TRUE(pitka);
    std::vector<const print::Item*> nimet;
    for (const print::Item* t : job.texts())
        if (t->text == "Nimi") nimet.push_back(t);
    EXPECT_NEAR(pitka->at.y() - nimet[1]->at.y(), nimet[1]->heightTwips, 1);
    // The next record's block follows after an empty line.
    const print::Item* tie = etsi("Tie 2");
    // The sum 2.0 has no mask and prints as "2" on the block's last line. One line height ends
    // that line and one makes the gap; "Tie 2" only lends its height.
    EXPECT_NEAR(nimet[2]->at.y() - etsi("2")->at.y(), 2 * tie->heightTwips, 1);
}

TEST_F(Auki, VerticalPageBreakContinuesAtOneCentimetre) {
    QList<QVariantList> r;
    // Twenty blocks of three lines and a blank make about 80 lines, more than one page holds.
    for (int i = 1; i <= 20; ++i)
        r << QVariantList{QString("n%1").arg(i), QString("o%1").arg(i), QString("p%1").arg(i)};
    db::Recordset rs = taulu("N TEXT(10), O TEXT(10), P TEXT(10)", r);
    aloita();
    EuroBasYht2::se_RsPaperillePystyEiEndDoc(rs, "Pitkä", "", "", 10, "");
    const print::Recording& job = valmis();
    ASSERT_GE(job.pageCount(), 2);
    EXPECT_TRUE(etsi("Sivu 1", 1));
    EXPECT_FALSE(etsi("Pitkä", 2));
    const std::vector<const print::Item*> toinen = tekstit(job, 2);
    ASSERT_FALSE(toinen.empty());
    EXPECT_NEAR(cm(toinen.front()->at.y()), 1, 0.001);
    // Nothing reaches into the 2 cm bottom margin.
    for (const print::Item* t : job.texts())
        if (!t->text.startsWith("Sivu"))
            EXPECT_LE(cm(t->at.y()), print::printer().ScaleHeight() - 2 + 0.001) << t->text.toStdString();
}

TEST_F(Auki, VerticalLabelsOfProductXj) {
    Globaalit::gTuotekoodi = "XJ";
    {
        // The year argument "04" picks this file. The inner block closes it before the printer
        // needs it.
        db::Database nimet = db::CreateDatabase(dataRoot + "/veroh04.qjx");
        nimet.Execute("CREATE TABLE [Yhdistelmä] (Tunnus TEXT(10), Suomeksi TEXT(80), Ruotsiksi TEXT(80))");
        nimet.Execute("INSERT INTO [Yhdistelmä] VALUES ('101', 'Palkkatulot yhteensä', 'Löneinkomster')");
        nimet.Close();
    }
    // "101 Palk" is the Tunnus, a blank and the first (8 - 4) characters of Suomeksi.
    db::Recordset rs = taulu("[101 Palk] DOUBLE, [Löne] DOUBLE, Muu DOUBLE", {{1.0, 2.0, 3.0}});
    aloita();
    EuroBasYht2::se_RsPaperillePystyEiEndDoc(rs, "", "", "", 10, "", "04", EuroBasYht2::Nimikieli::Suomi);
    valmis();
    EXPECT_TRUE(etsi("Palkkatulot yhteensä"));
    EXPECT_TRUE(etsi("Löne"));
    EXPECT_TRUE(etsi("Muu"));
    aloita();
    EuroBasYht2::se_RsPaperillePystyEiEndDoc(rs, "", "", "", 10, "", "04", EuroBasYht2::Nimikieli::Ruotsi);
    valmis();
    // The language decides which name matches: "Löne" begins the Swedish label, while "101 Palk"
    // fits only the Finnish one and now stays as it is. "Muu" matches neither and keeps its field
    // name.
    EXPECT_TRUE(etsi("Löneinkomster"));
    EXPECT_TRUE(etsi("101 Palk"));
    // A missing label database reaches the caller.
    aloita();
    EXPECT_ANY_THROW(EuroBasYht2::se_RsPaperillePystyEiEndDoc(rs, "", "", "", 10, "", "05"));
    // The exception left the job unfinished, so it is dropped instead of ended.
    print::printer().KillDoc();
}

} // namespace
