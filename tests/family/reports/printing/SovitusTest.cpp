// Fitting text on the page (word wrap and smaller fonts, with their mended limits), the older
// print start and the font kept over a new page, on the recording printer.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/printing/TekstinSovitus.h"
#include "platform/forms/CommonDialog.h"
#include "printing/Tulostuspalvelut.h"

using namespace perhetuloste;

namespace {

class Sovitus : public PerhetulosteTest {
  protected:
    void aloita() { ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus()); }
    const print::Recording& valmis() {
        print::printer().EndDoc();
        return laser->lastJob();
    }
    QStringList rivit() const {
        QStringList out;
        for (const print::Item* t : tekstit(laser->lastJob(), 1))
            out << t->text;
        return out;
    }
};

// A window with a common dialog, as the active window of the older print start.
class frmKysely : public forms::Form {
  public:
    frmKysely() : Form("frmKysely") {}
    forms::CommandButton cmdOk{this, "cmdOk", {0, 0, 1000, 300}};
    forms::CommonDialog CommonDialog1{this, "CommonDialog1"};
};

TEST_F(Sovitus, WordWrapBetweenXAndTheRightEdge) {
    print::Printer& p = print::printer();
    // A text that fits: one line on the current line at x, the line not ended.
    aloita();
    p.setCurrentY(3);
    p.setCurrentX(2);
    EuroBasYht2::se_TulostaPaperilleMahtuen("  Lyhyt teksti  ", 2);
    EXPECT_NEAR(p.CurrentY(), 3, 0.001);
    valmis();
    EXPECT_EQ(rivit(), QStringList{"Lyhyt teksti"});
    EXPECT_NEAR(vasenReuna(etsi("Lyhyt teksti")), 2, 0.001);
    // Three words where two fit: the third 1.2 text heights lower.
    aloita();
    const double leveys = p.ScaleWidth();
    const double kaksi = p.TextWidth("yksi kaksi");
    const double x = leveys - kaksi - 0.05;
    p.setCurrentY(3);
    p.setCurrentX(x);
    EuroBasYht2::se_TulostaPaperilleMahtuen("yksi kaksi kolme", x);
    const double h = p.TextHeight("dq");
    valmis();
    EXPECT_EQ(rivit(), (QStringList{"yksi kaksi", "kolme"}));
    EXPECT_NEAR(cm(etsi("kolme")->at.y()), 3 + 1.2 * h, 0.001);
    EXPECT_NEAR(vasenReuna(etsi("kolme")), x, 0.001);
    // A word wider than the room is cut where it fits, piece by piece; blanks print nothing.
    aloita();
    const double kapea = leveys - p.TextWidth("Sanaa") - 0.01;
    p.setCurrentX(kapea);
    EuroBasYht2::se_TulostaPaperilleMahtuen("Sanaaaaaaaaaaaa   ", kapea);
    p.setCurrentX(1);
    EuroBasYht2::se_TulostaPaperilleMahtuen("   ", 1);
    valmis();
    const QStringList palat = rivit();
    EXPECT_GE(palat.size(), 3);
    EXPECT_EQ(palat.join(""), "Sanaaaaaaaaaaaa");
    for (const QString& pala : palat)
        EXPECT_LE(p.TextWidth(pala), leveys - kapea + 1e-9);
}

TEST_F(Sovitus, WordWrapPrintsAtLeastOneCharacterALineAndRefusesAPlaceOffThePaper) {
    print::Printer& p = print::printer();
    aloita();
    // Not even "W" fits: one character a line, not lines without end.
    const double x = p.ScaleWidth() - 0.01;
    p.setCurrentX(x);
    EuroBasYht2::se_TulostaPaperilleMahtuen("WWW", x);
    valmis();
    EXPECT_EQ(rivit(), (QStringList{"W", "W", "W"}));
    // Right of the paper: a message and nothing printed.
    aloita();
    h->expectMsgBox("Sisäinen virhe: x ulkona paperilta!");
    p.setCurrentX(p.ScaleWidth() + 1);
    EuroBasYht2::se_TulostaPaperilleMahtuen("teksti", 1);
    EXPECT_FALSE(p.pageStarted());
    p.KillDoc();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Sovitus, SmallerFontOrTwoLines) {
    print::Printer& p = print::printer();
    const struct {
        const char* arvo;
        double leveys; // negative: the width of the text in 7 points less a bit (two lines)
        QStringList rivit;
    } tapaukset[] = {
        {"Mahtuu", 5, {"Mahtuu"}},
        {"abc efghijk", -1, {"abc", "efghijk"}}, // half 5.5 -> 6 characters, its blank at 4
        {"abcdefghijk", -1, {"abcdef", "ghijk"}}, // no blank in the first half: broken at 6
        {"ab", 0.01, {"a", "b"}},               // not even at 4 points: two lines, no failure
    };
    for (const auto& t : tapaukset) {
        aloita();
        p.setFontName("Times New Roman");
        p.setFontSize(10);
        double leveys = t.leveys;
        if (leveys < 0) {
            p.setFontSize(8);
            leveys = p.TextWidth(t.arvo) - 0.01;
            p.setFontSize(10);
        }
        p.setCurrentX(2);
        p.setCurrentY(5);
        EuroBasYht2::se_TulostaSaraanMahtuenFonttiaPienentaen(QString(t.arvo), leveys);
        EXPECT_EQ(p.FontSize(), 10) << t.arvo;
        valmis();
        EXPECT_EQ(rivit(), t.rivit) << t.arvo;
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        const std::vector<const print::Item*> r = tekstit(laser->lastJob(), 1);
        if (r.size() == 1) {
            EXPECT_EQ(r[0]->font.size, 10);
            continue;
        }
        EXPECT_GE(r[0]->font.size, 4);
        EXPECT_EQ(r[1]->font.size, r[0]->font.size);
        EXPECT_NEAR(cm(r[0]->at.x()), 2, 0.001);
        EXPECT_NEAR(cm(r[1]->at.x()), 2, 0.001);
        EXPECT_LT(cm(r[0]->at.y()), 5);
    }
    // Null prints nothing.
    aloita();
    p.setCurrentX(1);
    EuroBasYht2::se_TulostaSaraanMahtuenFonttiaPienentaen(QVariant(), 3);
    EXPECT_FALSE(p.pageStarted());
    p.KillDoc();
}

TEST_F(Sovitus, OlderPrintStart) {
    print::Printer& p = print::printer();
    frmKysely& w = forms::instance<frmKysely>();
    w.Show();
    // The key missing or "0": no dialog, the default printer, centimetres.
    for (const char* kysy : {"", "0"}) {
        rt::writeLines(dataRoot + "/kysytulo.oma", {QString("chkKysyTulostin = %1").arg(kysy)});
        p.setScaleMode(print::vbTwips);
        EXPECT_TRUE(EuroBasYht2::ex_fe_AloitaTulostus());
        EXPECT_EQ(p.ScaleMode(), print::vbCentimeters);
        EXPECT_EQ(p.DeviceName(), "Laser");
    }
    // "1": the desktop's printer dialog of the active window's common dialog, copies only.
    rt::writeLines(dataRoot + "/kysytulo.oma", {"chkKysyTulostin = 1"});
    p.setDrawStyle(print::vbDot);
    p.setFontTransparent(false);
    h->expectPrinterDialog(3);
    EXPECT_TRUE(EuroBasYht2::ex_fe_AloitaTulostus());
    EXPECT_EQ(w.CommonDialog1.Flags, 1310860);
    EXPECT_EQ(p.Copies(), 3);
    EXPECT_EQ(p.DrawStyle(), print::vbDot); // left as it was
    EXPECT_FALSE(p.FontTransparent());
    // Product XF keeps the printer's copies; a cancelled dialog gives false.
    Globaalit::gTuotekoodi = "XF";
    h->expectPrinterDialog(5);
    EXPECT_TRUE(EuroBasYht2::ex_fe_AloitaTulostus());
    EXPECT_EQ(p.Copies(), 3);
    h->expectDialogCancel();
    EXPECT_FALSE(EuroBasYht2::ex_fe_AloitaTulostus());
    // Inside a batch whose printer was chosen: no dialog, true.
    EuroBasYht2::gTulostinValittu = true;
    EXPECT_TRUE(EuroBasYht2::ex_fe_AloitaTulostus());
    EXPECT_TRUE(h->pendingExpectations().isEmpty());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Sovitus, NewPageKeepsTheFont) {
    print::Printer& p = print::printer();
    aloita();
    p.Print("eka");
    p.setFontName("Arial");
    p.setFontSize(9);
    p.setFontBold(true);
    EuroBasYht2::se_UusiSivuFonttiSailyttaen();
    p.Print("toka");
    // The older print start's mode keeps the font without a new page.
    EuroBasYht2::se_UusiSivuFonttiSailyttaen("aloitus");
    p.setScaleMode(print::vbTwips);
    EuroBasYht2::se_AsetaSenttimetrit();
    EXPECT_EQ(p.ScaleMode(), print::vbCentimeters);
    p.Print("kolmas");
    const print::Recording& job = valmis();
    ASSERT_EQ(job.pageCount(), 2);
    const print::Item* toka = etsi("toka", 2);
    ASSERT_TRUE(toka);
    EXPECT_EQ(toka->font.name, "Arial");
    EXPECT_EQ(toka->font.size, 9);
    EXPECT_TRUE(toka->font.bold);
    EXPECT_TRUE(etsi("kolmas", 2)->font.bold);
}

} // namespace
