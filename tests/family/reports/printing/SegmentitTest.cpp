// EuroBasYht2's segment printers and the ruled table on the recording printer: segments one
// after another in the caller's job, the segment codes, the meter prefix, the first-row
// option, and the ruled table's frame, row rules and continuation pages.
#include "tests/family/reports/printing/PerhetulosteFixture.h"
#include "tests/support/PdfLuku.h"

#include "family/reports/printing/RsPaperilleSegmentit.h"
#include "platform/print/PdfBackend.h"
#include "printing/Tulostuspalvelut.h"

#include <algorithm>

using namespace perhetuloste;

namespace {

class Segmentit : public PerhetulosteTest {
  protected:
    void aloita() { ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus()); }
    const print::Recording& valmis() {
        print::printer().EndDoc();
        return laser->lastJob();
    }
    static double hDq() { return print::printer().TextHeight("dq"); }
    void patka(db::Recordset& rs, const QString& otsikko, QString l, QString m, bool ekaKokonaan = false) {
        QString o;
        EuroBasYht2::se_RsPaperillePatka(rs, otsikko, "", "", o, l, m, "", 10, "", ekaKokonaan);
    }
    void lukema(db::Recordset& rs, const QString& otsikko, QString l, QString m) {
        QString o;
        EuroBasYht2::se_RsPaperillePatkaLukema(rs, otsikko, "", "", o, l, m, "", 10, "");
    }
    void istod(db::Recordset& rs, QString l, QString m, QString o = {}) {
        EuroBasYht2::se_RsPaperillePatkaIsTod(rs, "Taulukko", "", "", o, l, m, "", 10, "", "Taulukko jatkuu");
    }
    // Vertical lines (column lines) of a page, left to right.
    std::vector<const print::Item*> pystyviivat(const print::Recording& job, int sivu = 1) const {
        std::vector<const print::Item*> out;
        for (const print::Item* v : viivat(job, sivu))
            if (std::abs(v->at.x() - v->to.x()) < 1) out.push_back(v);
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->at.x() < b->at.x(); });
        return out;
    }
    db::Recordset riveja(int n, const QString& nimi = "T") {
        QList<QVariantList> r;
        for (int i = 1; i <= n; ++i)
            r << QVariantList{QString("R%1").arg(i), double(i), QString("x"), 2.0};
        return taulu("A TEXT(10), B DOUBLE, C TEXT(10), D DOUBLE", r, nimi);
    }
};

TEST_F(Segmentit, PlainSegmentsFollowOnTheLineWithoutAHeader) {
    db::Recordset eka = taulu("A TEXT(10), B DOUBLE", {{"eka", 1.0}});
    db::Recordset toka = taulu("A TEXT(10), B DOUBLE", {{"toka", 2.0}}, "U");
    aloita();
    print::printer().setCurrentY(3);
    patka(eka, "Ensimmäinen", "3;3;", "v;0.00;");
    const double loppu = print::printer().CurrentY();
    patka(toka, "Toinen", "3;3;", "v;0.00;");
    valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // Started below the top: no header; the second segment prints on the line after the first.
    for (const char* ei : {"Ensimmäinen", "Toinen", "Testi Oy", "A", "B"})
        EXPECT_FALSE(etsi(QString::fromUtf8(ei))) << ei;
    EXPECT_NEAR(cm(etsi("eka")->at.y()), 3, 0.001);
    EXPECT_NEAR(loppu, 3, 0.001); // the print position ends on the last row
    EXPECT_NEAR(cm(etsi("toka")->at.y()), 3, 0.001);
    EXPECT_TRUE(viivat(laser->lastJob()).empty());
}

TEST_F(Segmentit, SegmentAtTheTopGetsTheFullHeaderAndMeterSegmentsTheirHeadings) {
    db::Recordset eka = taulu("Mittari TEXT(20), Lukema DOUBLE", {{"Mittari_A01Vesi", 12.5}, {"Sähkö", 3.0}});
    db::Recordset toka = taulu("Mittari TEXT(20), Lukema DOUBLE", {{"Mittari_B02Lämpö", 7.0}}, "U");
    aloita();
    lukema(eka, "Lukemat", "4;3;", "v;0.00;");
    const double loppu = print::printer().CurrentY();
    lukema(toka, "Toiset", "4;3;", "v;0.00;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // The top of the page: the full header with the company name.
    EXPECT_EQ(etsi("Lukemat")->font.size, 14);
    EXPECT_TRUE(etsi("Testi Oy"));
    // The second segment: its own headings between two rules, the first rule 0.1 cm below the
    // top of the line that would have followed the first segment's last row (the first
    // segment leaves the print position on that row), so nothing prints over that row.
    EXPECT_EQ(montako("Mittari"), 2);
    const std::vector<const print::Item*> v = viivat(job);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(loppu, cm(etsi("Sähkö")->at.y()), 0.001);
    EXPECT_NEAR(cm(v[2]->at.y()), loppu + 1.1 * hDq() + 0.1, 0.01);
    EXPECT_GT(cm(v[2]->at.y()), cm(etsi("Sähkö")->at.y() + etsi("Sähkö")->heightTwips));
    EXPECT_FALSE(etsi("Toiset"));
    // Meter texts lose their prefix and code; other texts stay.
    EXPECT_TRUE(etsi("Vesi"));
    EXPECT_TRUE(etsi("Lämpö"));
    EXPECT_TRUE(etsi("Sähkö"));
}

TEST_F(Segmentit, CodesOfTheSegmentsAndTheMeterRuleByPrinter) {
    db::Recordset rs = taulu("A TEXT(20), B DOUBLE, C DOUBLE, D DOUBLE",
                             {{"Mittari_X01Kaasu", 1.5, 1.5, 1.23456}, {"EROTUS", 2.0, 2.0, 9.0}});
    // The plain segment keeps the meter text whole; "2" gives exactly two decimals, "r" two
    // to eight; nothing is summed.
    aloita();
    patka(rs, "Koodit", "4;2;2;2;", "v;2;r;r;");
    valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(etsi("Mittari_X01Kaasu"));
    const print::Item* kaksi = etsi("1,50");
    ASSERT_TRUE(kaksi);
    EXPECT_NEAR(oikeaReuna(kaksi), 1.5 + 4 + 0.1 + 2, 0.01); // right-aligned
    EXPECT_EQ(montako("1,50"), 2);                           // "2" and "r" alike
    EXPECT_TRUE(etsi("1,23456"));
    EXPECT_FALSE(etsi("3,50")); // no sums row
    // "EROTUS" prints the last field bold, only that one.
    EXPECT_TRUE(etsi("9,00")->font.bold);
    EXPECT_FALSE(etsi("2,00")->font.bold);
    // The ruled table drops the meter prefix.
    aloita();
    istod(rs, "4;2;2;2;", "v;2;r;r;");
    valmis();
    EXPECT_TRUE(etsi("Kaasu"));
    EXPECT_FALSE(etsi("Mittari_X01Kaasu"));
}

TEST_F(Segmentit, FirstRowWholeOnlyWhenAsked) {
    const QString pitka = "Hyvin pitkä nimi, joka ei mahdu";
    db::Recordset rs = taulu("A TEXT(40)", {{pitka}, {pitka}});
    aloita();
    print::printer().setCurrentY(2);
    patka(rs, "Nimet", "2;", "v;", true);
    valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const std::vector<const print::Item*> t = tekstit(laser->lastJob(), 1);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, pitka);
    EXPECT_GT(cm(t[0]->widthTwips), 2);
    EXPECT_TRUE(pitka.startsWith(t[1]->text));
    EXPECT_LE(cm(t[1]->widthTwips), 2);
    // Without the option the first row is cut as well.
    aloita();
    print::printer().setCurrentY(2);
    patka(rs, "Nimet", "2;", "v;");
    valmis();
    EXPECT_EQ(montako(pitka), 0);
}

TEST_F(Segmentit, EmptySegmentsSayOrDrawAccordingToTheirKind) {
    db::Recordset rs = taulu("A TEXT(10), B DOUBLE, C TEXT(10)", {});
    h->expectMsgBox("Ei tulostettavia rivejä.");
    aloita();
    patka(rs, "Tyhjä osa", "", "");
    EXPECT_TRUE(h->pendingExpectations().isEmpty());
    EXPECT_EQ(h->shownBoxes().last(), QString("Tyhjä osa | Ei tulostettavia rivejä."));
    // The ruled table of no rows: the headings, the column lines and the closing line of an
    // empty table, and no message.
    print::printer().setCurrentY(3);
    istod(rs, "3;0;4;", "v;0.00;v;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(etsi("A"));
    EXPECT_EQ(pystyviivat(job).size(), 3u);
    EXPECT_EQ(h->shownBoxes().size(), 1);
}

TEST_F(Segmentit, RuledTableWidthsColumnLinesAndRowRules) {
    db::Recordset rs = taulu("A TEXT(10), B DOUBLE, C TEXT(10)", {{"a", 1.0, "x"}, {"b", 2.0, "y"}});
    aloita();
    print::printer().setCurrentY(3);
    istod(rs, "3;0;4;", "v;0.00;v;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // T = 3 + 4 + 2 x 0.2 = 7.4: column lines at 1, 4.2 and 8.4 from the table top (the
    // heading row's first rule, 0.1 cm below the start) to the bottom.
    const std::vector<const print::Item*> p = pystyviivat(job);
    ASSERT_EQ(p.size(), 3u);
    const double x[] = {1, 4.2, 8.4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cm(p[i]->at.x()), x[i], 0.001) << i;
        EXPECT_NEAR(cm(p[i]->at.y()), 3.1, 0.001);
    }
    // Dashed row rules and the solid rules run over T.
    int katko = 0;
    for (const print::Item* v : viivat(job)) {
        if (std::abs(v->at.y() - v->to.y()) > 1) continue;
        EXPECT_NEAR(cm(v->at.x()), 1, 0.001);
        EXPECT_NEAR(cm(v->to.x()), 8.4, 0.001);
        katko += v->drawStyle == print::vbDash;
    }
    EXPECT_EQ(katko, 2);
    // Headings in bold, cells half a gap right of their column's edge.
    EXPECT_TRUE(etsi("A")->font.bold);
    EXPECT_NEAR(vasenReuna(etsi("a")), 1.1, 0.001);
    EXPECT_NEAR(vasenReuna(etsi("x")), 4.3, 0.001);
    EXPECT_FALSE(etsi("1,00"));
    EXPECT_EQ(print::printer().DrawStyle(), print::vbSolid);
}

TEST_F(Segmentit, RuledTableDefaultWidthsByOrientation) {
    db::Recordset rs = taulu("A TEXT(5), B TEXT(5), C TEXT(5), D TEXT(5), E TEXT(5)", {{"a", "b", "c", "d", "e"}});
    const struct {
        int suunta;
        const char* leveydet;
    } tapaukset[] = {{print::vbPRORLandscape, "4,90;4,90;4,90;4,90;4,90;"}, {print::vbPRORPortrait, "3,40;3,40;3,40;3,40;3,40;"}};
    for (const auto& t : tapaukset) {
        aloita();
        print::printer().setOrientation(t.suunta);
        print::printer().setCurrentY(2);
        QString o, l, m;
        EuroBasYht2::se_RsPaperillePatkaIsTod(rs, "T", "", "", o, l, m, "", 10, "", "J");
        valmis();
        EXPECT_EQ(l, t.leveydet);
        EXPECT_EQ(m, "v;v;v;v;v;");
    }
}

TEST_F(Segmentit, RuledTableCrossingAPageAndOneThatFillsAfterItsLastRow) {
    db::Recordset pitka = riveja(120);
    aloita();
    print::printer().setCurrentY(2);
    istod(pitka, "3;3;3;3;", "v;0.00;v;0.00;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    ASSERT_GE(job.pageCount(), 2);
    // Every page but the last ends in "jatkuu..." at x = 2 and a closed frame; the next
    // begins with the continuation title, "Sivu n" ending at 19 and a line across the page.
    EXPECT_EQ(montako("jatkuu..."), job.pageCount() - 1);
    const print::Item* jatkuu = etsi("jatkuu...", 1);
    ASSERT_TRUE(jatkuu);
    EXPECT_NEAR(vasenReuna(jatkuu), 2, 0.001);
    EXPECT_NEAR(cm(jatkuu->at.y()), print::printer().ScaleHeight() - 1.5, 1.3 * hDq() + 0.01);
    const print::Item* otsake = etsi("Taulukko jatkuu", 2);
    ASSERT_TRUE(otsake);
    EXPECT_NEAR(vasenReuna(otsake), 1, 0.001);
    EXPECT_NEAR(cm(otsake->at.y()), 1, 0.001);
    EXPECT_EQ(otsake->font.size, 10);
    const print::Item* sivu = etsi("Sivu 2", 2);
    ASSERT_TRUE(sivu);
    EXPECT_NEAR(oikeaReuna(sivu), 19, 0.001);
    bool poikki = false;
    for (const print::Item* v : viivat(job, 2))
        poikki |= v->at.x() == 0 && std::abs(cm(v->to.x()) - print::printer().ScaleWidth()) < 0.001;
    EXPECT_TRUE(poikki);
    EXPECT_TRUE(etsi("A", 2)); // the heading row again
    for (int s = 1; s <= job.pageCount(); ++s)
        EXPECT_EQ(pystyviivat(job, s).size(), 5u) << s;
    // The rows that fitted the first page: a table of exactly that many fills its page after
    // the last row, and closes there without "jatkuu..." or another page.
    int ekalla = 0;
    for (const print::Item* t : tekstit(job, 1))
        ekalla += t->text.startsWith("R");
    db::Recordset tasan = riveja(ekalla, "U");
    aloita();
    print::printer().setCurrentY(2);
    istod(tasan, "3;3;3;3;", "v;0.00;v;0.00;");
    const print::Recording& yksi = valmis();
    EXPECT_EQ(yksi.pageCount(), 1);
    EXPECT_EQ(montako("jatkuu..."), 0);
    EXPECT_EQ(pystyviivat(yksi).size(), 5u);
}

TEST_F(Segmentit, RuledTableAtTheTopStartsItsLinesAtTheHeadersFirstRule) {
    db::Recordset rs = taulu("A TEXT(10), B DOUBLE", {{"a", 1.0}});
    aloita();
    istod(rs, "3;3;", "v;0.00;");
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(etsi("Taulukko")->font.size, 14);
    EXPECT_TRUE(etsi("Testi Oy"));
    double ensimmainen = 1e9;
    for (const print::Item* v : viivat(job))
        if (std::abs(v->at.y() - v->to.y()) < 1 && v->drawStyle == print::vbSolid)
            ensimmainen = std::min(ensimmainen, v->at.y());
    for (const print::Item* p : pystyviivat(job))
        EXPECT_NEAR(p->at.y(), ensimmainen, 1);
}

// A ruled table that crosses a page, as a PDF read back: the first page with its titles
// and "jatkuu..." at its foot, the second headed by the continuation title and its page
// number, every row once, and the meter texts without their "Mittari_" code. The file goes
// to the scratch folder, or to KORVIO_PDF_KANSIO to be looked at.
TEST_F(Segmentit, PdfOfARuledTable) {
    const QString tiedosto = testsupport::uusiPdf(scratch, "perhe-taulukko.pdf");
    {
        auto pdf = std::make_shared<print::PdfBackend>(tiedosto);
        print::Redirect ohjaus(pdf);
        QList<QVariantList> r;
        for (int i = 1; i <= 70; ++i)
            r << QVariantList{QString("Mittari_V%1Vesi %2").arg(i % 10).arg(i), 100.0 + i * 1.25,
                              QString("Asunto %1").arg(i), i * 0.5};
        db::Recordset rs = taulu("Mittari TEXT(30), Lukema DOUBLE, Kohde TEXT(20), Kulutus DOUBLE", r);
        aloita();
        QString o = "Mittari;Lukema;Kohde;Kulutus", l = "5;3;5;3;", m = "v;0.00;v;r;";
        EuroBasYht2::se_RsPaperillePatkaIsTod(rs, "Mittarilukemat", "Kevät 2004", "", o, l, m, "", 10, "",
                                              "Mittarilukemat jatkuu");
        print::printer().EndDoc();
    }
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    const QStringList sivut = testsupport::pdfSivut(tiedosto);
    ASSERT_EQ(sivut.size(), 2);
    EXPECT_TRUE(sivut[0].startsWith("Mittarilukemat\n")) << sivut[0].toStdString();
    EXPECT_TRUE(sivut[0].contains("Kevät 2004"));
    EXPECT_TRUE(sivut[0].contains("jatkuu..."));
    EXPECT_TRUE(sivut[1].contains(QRegularExpression("^Mittarilukemat jatkuu +Sivu 2\n"))) << sivut[1].toStdString();
    QStringList kohteet, odotetut;
    for (const QString& a : testsupport::osumat(sivut.join('\f'), "Asunto \\d+"))
        kohteet << a;
    for (int i = 1; i <= 70; ++i)
        odotetut << QString("Asunto %1").arg(i);
    EXPECT_EQ(kohteet, odotetut);
    EXPECT_TRUE(sivut[0].contains(QRegularExpression("\nesi 1 +101,25 Asunto 1 +0,50\n"))) << sivut[0].toStdString();
    EXPECT_FALSE(sivut.join('\f').contains("Mittari_"));
}

} // namespace
