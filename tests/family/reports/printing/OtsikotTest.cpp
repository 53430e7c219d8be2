// The page-heading routines of the family's recordset printers, each printed into a job the
// test has started, as the printers that use them do.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/printing/RsPaperillePerus.h"

using namespace perhetuloste;

namespace {

class Otsikot : public PerhetulosteTest {
  protected:
    void SetUp() override {
        PerhetulosteTest::SetUp();
        rs = taulu("A TEXT(10), B DOUBLE, C DOUBLE", {{"a", 1.0, 2.0}});
        print::Printer& p = print::printer();
        p.setScaleMode(print::vbCentimeters);
        p.setFontName("Times New Roman");
        p.setFontSize(10);
        EuroBasYhteinen::se_RsAsetaMarginaalit();
    }
    // Ends the test's job and gives it.
    const print::Recording& valmis() {
        print::printer().EndDoc();
        return laser->lastJob();
    }
    static double askel() { return 1.1 * print::printer().TextHeight("dq"); }

    db::Recordset rs;
};

TEST_F(Otsikot, CompleteHeaderFillsWidthsKeepsEmptyFormatsAndAlwaysNamesTheCompany) {
    QString o, l, m;
    print::printer().Print("alku");
    EuroBasYht2::se_RsPaperilleOtsikko(rs, "Otsikko", "", "", o, l, m, "", 10, "");
    const double w = EuroBasYht2::fe_yleisval(EuroBasYht2::fe_Kentta(l, 1, ";"));
    EXPECT_EQ(m, "");
    EXPECT_EQ(l.count(';'), 3);
    const print::Recording& job = valmis();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(etsi("Testi Oy"));
    // No formats: every heading starts at its column's left edge.
    EXPECT_NEAR(vasenReuna(etsi("B")), 1.5 + w + 0.1, 0.01);
    EXPECT_NEAR(vasenReuna(etsi("C")), 1.5 + 2 * (w + 0.1), 0.01);
    // The title where the print position stood, bold 14 point; the rules around the headings.
    const print::Item* otsikko = etsi("Otsikko");
    EXPECT_TRUE(otsikko->font.bold);
    EXPECT_EQ(otsikko->font.size, 14);
    EXPECT_GT(otsikko->at.y(), etsi("alku")->at.y());
    EXPECT_EQ(viivat(job).size(), 2u);
}

TEST_F(Otsikot, CodeTwoRightAlignsOnlyInTheCompleteHeader) {
    // Columns A (code "v", 3 cm), B (code "2", 3 cm) and C (code "0.00", 3 cm); the right edge of
    // B's column is at 1.5 + 3 + 0.1 + 3 = 7.6 cm.
    const struct {
        const char* rutiini;
        std::function<void(QString&, QString&, QString&)> kutsu;
        bool kaksiOikealle;
    } tapaukset[] = {
        {"se_RsPaperilleOtsikko",
         [&](QString& o, QString& l, QString& m) { EuroBasYht2::se_RsPaperilleOtsikko(rs, "", "", "", o, l, m, "", 10, ""); },
         true},
        {"se_RsPaperilleOtsikkoEiEnddocQfx",
         [&](QString& o, QString& l, QString& m) {
             EuroBasYht2::se_RsPaperilleOtsikkoEiEnddocQfx(rs, "", "", "", o, l, m, "", 10, "");
         },
         false},
        {"se_RsPaperilleOtsikkoRivi",
         [&](QString& o, QString& l, QString& m) { EuroBasYht2::se_RsPaperilleOtsikkoRivi(rs, "", "", "", o, l, m, "", 10, ""); },
         false},
        {"se_RsPaperilleOtsikkoRiviIsTod",
         [&](QString& o, QString& l, QString& m) {
             EuroBasYht2::se_RsPaperilleOtsikkoRiviIsTod(rs, "", "", "", o, l, m, "", 10, "", 9.2);
         },
         false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.rutiini);
        EuroBasYhteinen::se_RsAsetaMarginaalit();
        print::printer().setCurrentY(3);
        QString o, l = "3;3;3;", m = "v;2;0.00;";
        t.kutsu(o, l, m);
        valmis();
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        const double siirto = QString(t.rutiini).endsWith("IsTod") ? 0.05 : 0; // half the gap of 0.1
        if (t.kaksiOikealle)
            EXPECT_NEAR(oikeaReuna(etsi("B")), 7.6, 0.01);
        else
            EXPECT_NEAR(vasenReuna(etsi("B")), 4.6 + siirto, 0.01);
        EXPECT_NEAR(oikeaReuna(etsi("C")), 10.7 + siirto, 0.01);
        EXPECT_NEAR(vasenReuna(etsi("A")), 1.5 + siirto, 0.01);
    }
}

TEST_F(Otsikot, HeadingsAloneWithTheirRuleFromOneCentimetre) {
    QString o, l, m;
    print::printer().setCurrentY(2);
    EuroBasYht2::se_RsPaperilleOtsikkoEiEnddocQfx(rs, "", "", "", o, l, m, "", 10, "");
    EXPECT_EQ(m, "v;0.00;0.00;"); // both lists take their defaults here
    EXPECT_FALSE(l.isEmpty());
    const print::Recording& job = valmis();
    const std::vector<const print::Item*> v = viivat(job);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(cm(v[0]->at.x()), 1.0, 0.01);
    EXPECT_NEAR(vasenReuna(etsi("A")), 1.5, 0.01);
    EXPECT_NEAR(cm(etsi("A")->at.y()), 2.0, 0.01); // at the print position, no rule above
}

TEST_F(Otsikot, HeadingRowTakesThePlaceOfTheNextRow) {
    print::Printer& p = print::printer();
    p.setCurrentY(5);
    p.setCurrentX(1.5);
    p.Print("rivi", print::End::Continue);
    p.setCurrentY(5 + askel()); // where a printer leaves the position after a row
    QString o = "*;Hinta;", l = "2;3;", m = "v;0.00;";
    EuroBasYht2::se_RsPaperilleOtsikkoRivi(rs, "", "", "", o, l, m, "", 10, "");
    const print::Recording& job = valmis();
    const std::vector<const print::Item*> v = viivat(job);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(cm(v[0]->at.y()), 5 + askel() + 0.1, 0.01);
    // "*" leaves the first heading empty and keeps its width and gap.
    EXPECT_FALSE(etsi("A"));
    EXPECT_NEAR(oikeaReuna(etsi("Hinta")), 1.5 + 2 + 0.1 + 3, 0.01);
}

TEST_F(Otsikot, RuledHeadingRowIsBoldAndPutsTheBoldStateBack) {
    print::Printer& p = print::printer();
    for (const bool lihavana : {false, true}) {
        SCOPED_TRACE(lihavana);
        EuroBasYhteinen::gVasenMarginaali = 1;
        EuroBasYhteinen::gSarakevali = 0.2;
        p.setFontBold(lihavana);
        p.setCurrentY(4);
        QString o, l = "3;4;", m = "v;v;";
        EuroBasYht2::se_RsPaperilleOtsikkoRiviIsTod(rs, "", "", "", o, l, m, "", 10, "", 7.4);
        EXPECT_EQ(p.FontBold(), lihavana);
        const print::Recording& job = valmis();
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_TRUE(etsi("A")->font.bold);
        EXPECT_NEAR(vasenReuna(etsi("A")), 1.1, 0.01);
        EXPECT_NEAR(vasenReuna(etsi("B")), 1 + 3 + 0.2 + 0.1, 0.01);
        for (const print::Item* v : viivat(job)) {
            EXPECT_NEAR(cm(v->at.x()), 1, 0.01);
            EXPECT_NEAR(cm(v->to.x()), 8.4, 0.01);
        }
    }
}

} // namespace
