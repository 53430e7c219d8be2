// The frame primitives, the printer-state dump and the array outputs.
#include "tests/family/reports/printing/PerhetulosteFixture.h"

#include "family/reports/printing/Raamit.h"
#include "platform/os/Clipboard.h"
#include "platform/runtime/Dates.h"
#include "printing/Tulostuspalvelut.h"

using namespace perhetuloste;

namespace {

// Checks the frame drawing calls, the printer dump and the array outputs through what reaches the
// recorder, the clipboard or the disk. The frame primitives draw into a job that must already be
// open, so their test brackets them with aloita() and valmis(). The array printout is called
// without that bracket, and its result is read straight from the last job.
class Raamit : public PerhetulosteTest {
  protected:
    void aloita() { ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus()); }
    const print::Recording& valmis() {
        // Ends the open job before the last one is fetched, so the checks see the page just drawn.
        print::printer().EndDoc();
        return laser->lastJob();
    }
};

TEST_F(Raamit, FramePrimitives) {
    print::Printer& p = print::printer();
    aloita();
    p.setScaleMode(print::vbMillimeters);
    // A pen colour other than black, so the line's colour 0 below can't simply come from the
    // printer's state.
    p.setForeColor(0x0000FF);
    // 567 x 0.03 / 2.4 = 7.09: a 0.3 mm pen is 7 pixels at 600 dots per inch, drawn in black.
    raamit::se_PiirraViivaMm(10, 20, 110, 20, 0.3, 5, 2);
    EXPECT_EQ(p.DrawWidth(), 7);
    // In millimetres, as set above; both right-aligned texts start from this height and move it
    // down.
    p.setCurrentY(50);
    raamit::se_TulostaOikealle(QString("Loppuu"), 80);
    const double seuraava = p.CurrentY();
    raamit::se_TulostaOikealle(QString(), 80);
    EXPECT_EQ(p.CurrentX(), 0); // an empty text ends its line too
    EXPECT_GT(p.CurrentY(), seuraava);
    const print::Recording& job = valmis();
    const std::vector<const print::Item*> v = viivat(job);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->color, 0);
    EXPECT_EQ(v[0]->drawWidth, 7);
    // The last two arguments shift the line: 10 + 5 = 15 and 110 + 5 = 115 across, 20 + 2 = 22
    // down.
    EXPECT_NEAR(cm(v[0]->at.x()) * 10, 15, 0.01);
    EXPECT_NEAR(cm(v[0]->at.y()) * 10, 22, 0.01);
    EXPECT_NEAR(cm(v[0]->to.x()) * 10, 115, 0.01);
    EXPECT_NEAR(oikeaReuna(etsi("Loppuu")) * 10, 80, 0.01);
}

TEST_F(Raamit, PrinterStateDump) {
    print::Printer& p = print::printer();
    p.setCopies(2);
    p.setFontName("Arial");
    p.setFontBold(true);
    const QString polku = scratch.file("tulostin.txt");
    EuroBasYht2::se_TulostimenTiedotTiedostoon(polku);
    const QStringList rivit = rt::readLines(polku);
    ASSERT_EQ(rivit.size(), 40); // every property but the device context, which no printer here has
    EXPECT_EQ(rivit[0].left(20), "Printer.ColorMode = ");
    EXPECT_TRUE(rivit.contains("Printer.Copies = 2"));
    EXPECT_TRUE(rivit.contains("Printer.DeviceName = Laser"));
    EXPECT_TRUE(rivit.contains("Printer.Font = Arial"));
    EXPECT_TRUE(rivit.contains("Printer.FontBold = True"));
    // 1440 twips per inch / 600 dots = 2.4, written with a decimal comma.
    EXPECT_TRUE(rivit.contains("Printer.TwipsPerPixelX = 2,4"));
    EXPECT_EQ(rivit.last(), "Printer.zoom = 0");
    // The fixed indexes here and below pin the order of the lines, which contains() would not
    // notice.
    EXPECT_EQ(rivit[8], "Printer.DriverName = " + p.DriverName());
    EXPECT_EQ(rivit[27], "Printer.Port = " + p.Port());
    EXPECT_EQ(rivit[35], "Printer.TrackDefault = " + QString(p.TrackDefault() ? "True" : "False"));
    for (const QString& r : rivit)
        EXPECT_FALSE(r.startsWith("Printer.hdc"));
    // Opened in the text editor in the role of Notepad.
    const QList<os::Effect> avattu = fake.effects(os::EffectKind::EditorOpened);
    ASSERT_EQ(avattu.size(), 1);
    EXPECT_EQ(avattu[0].target, polku);
}

TEST_F(Raamit, ArrayToTheClipboard) {
    EuroBasYht2::Taulukko2 t(0, 1, 0, 2);
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 1; ++i)
            t(i, j) = QString("%1%2").arg(i).arg(j);
    // An empty value keeps its tab and line end, so the last row comes out as "02", a tab and
    // nothing more.
    t(1, 2) = QVariant();
    h->expectMsgBox("Taulukko kopioitu leikepöydälle");
    EuroBasYht2::se_TaulukkoLeikepoydalle(t, "Taulukko");
    // The first index runs across a row and the second down the rows; both bounds are inclusive.
    EXPECT_EQ(fake.clipboard, "00\t10\r\n01\t11\r\n02\t\r\n");
    EXPECT_ANY_THROW(t(2, 0)); // outside the bounds
}

TEST_F(Raamit, ArrayOnPaperWithPageBreaks) {
    rt::setClockForTests(QDateTime(QDate(2004, 3, 5), QTime(12, 0)));
    // The second index starts at 1, and the printed line numbers are that index, not a count from
    // zero.
    EuroBasYht2::Taulukko2 t(0, 0, 1, 3);
    t(0, 1) = "eka";
    t(0, 2) = 2.5;
    t(0, 3) = "kolmas";
    EuroBasYht2::se_TaulukkoPaperille(t, "Lista");
    const print::Recording& job = laser->lastJob();
    EXPECT_TRUE(etsi("Lista - 5.3.2004"));
    for (const char* r : {"1: eka", "2: 2,5", "3: kolmas"})
        EXPECT_TRUE(etsi(r)) << r;
    EXPECT_EQ(etsi("1: eka")->font.size, 12);
    EXPECT_EQ(job.pageCount(), 1);
    // A long array no longer runs off the paper: its lines go on to the next pages.
    EuroBasYht2::Taulukko2 pitka(0, 0, 1, 200);
    for (int j = 1; j <= 200; ++j)
        pitka(0, j) = j;
    EuroBasYht2::se_TaulukkoPaperille(pitka, "Pitkä");
    const print::Recording& monta = laser->lastJob();
    EXPECT_GE(monta.pageCount(), 3);
    EXPECT_TRUE(etsi("200: 200", monta.pageCount()));
    // The bottom edge of each text, not just its top, must lie on the page.
    for (const print::Item* i : monta.texts())
        EXPECT_LE(cm(i->at.y() + i->heightTwips), print::printer().ScaleHeight() + 1e-6) << i->text.toStdString();
    // Clears the fixed date for later tests. The checks above are all EXPECTs, so a failed one
    // still gets here; an ASSERT would return first.
    rt::setClockForTests(QDateTime());
}

} // namespace
