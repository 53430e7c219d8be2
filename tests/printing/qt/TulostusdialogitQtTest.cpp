// The printing dialogs drawn by the Qt backend over the system's printers: the printer
// list holds the installed printers and "PDF-tiedosto". Under Xvfb, KORVIO_SCREENSHOT_DIR keeps
// a picture of the screen with each dialog up.
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/print/Backend.h"
#include "platform/print/Printer.h"
#include "platform/runtime/TextFile.h"
#include "printing/frmTulostin.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPrinterInfo>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Fixture that runs real Qt widgets against the installed printers. The form backend, the device
// provider and the shared globals are process-wide, so SetUp puts them in place for each test, and
// the scratch directory stands in for the company folder.
class TulostusdialogitQt : public ::testing::Test {
  protected:
    void SetUp() override {
        Globaalit::resetSharedState();
        // The slash matters: file names such as "fontit.oma" are appended straight to this path.
        Globaalit::gFirmanPolku = scratch.path() + "/";
        forms::resetAll();
        forms::qt::install();
        print::setDeviceProvider(print::systemPrinters());
    }
    void TearDown() override {
        // The forms go down while the Qt backend is still installed, and pending Qt events run
        // before the backend is taken away.
        forms::resetAll();
        QApplication::processEvents();
        forms::setBackend(nullptr);
        Globaalit::resetSharedState();
    }

    // Shows the dialog modeless, lets it draw, checks it drew controls and keeps a picture.
    void nayta(forms::Form& f, const QString& nimi) {
        f.Show();
        // Layout and painting come through the event queue, so it is pumped for at least 200 ms
        // (10 rounds of 20 ms) before the picture is taken.
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        QWidget* w = forms::qt::widgetOf(f);
        // A failed ASSERT leaves only this helper, not the calling test; it guards the uses of w
        // below.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        const QImage img = w->grab().toImage();
        QSet<QRgb> varit;
        // Samples every third pixel both ways, about a ninth of the image. An empty window has
        // only a few colours, so more than ten means that text and controls were drawn.
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                varit.insert(img.pixel(x, y));
        EXPECT_GT(varit.size(), 10) << nimi.toStdString();
        const QString kansio = qEnvironmentVariable("KORVIO_SCREENSHOT_DIR");
        if (!kansio.isEmpty()) {
            QDir().mkpath(kansio);
            // Window id 0 grabs the whole screen, not just the dialog.
            if (QScreen* s = w->screen()) s->grabWindow(0).save(kansio + "/print-" + nimi + ".png");
        }
    }

    testsupport::ScratchDir scratch;
};

TEST_F(TulostusdialogitQt, PrinterDialogListsTheSystemPrintersAndPdfFile) {
    frmTulostin& f = forms::instance<frmTulostin>();
    f.Load();
    QStringList odotettu;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        odotettu << p.printerName();
    // The lists are compared in order: Qt's printers first, the PDF entry last. With no printers
    // installed, the PDF entry alone is expected.
    odotettu << "PDF-tiedosto";
    QStringList listalla;
    for (int i = 0; i < f.lst.ListCount(); ++i)
        listalla << f.lst.List(i);
    EXPECT_EQ(listalla, odotettu);
    // The dialog speaks of the system's default printer, never of a Windows one.
    for (forms::Control* c : f.Controls()) {
        EXPECT_FALSE(c->mnemonicCaption().contains("Windows")) << c->Name().toStdString();
        if (c->Name() == "lblOhje") EXPECT_TRUE(c->mnemonicCaption().contains("järjestelmän oletuskirjoitinta"));
    }
    // The PDF printer answers to its former name too, as older layout files name it.
    ASSERT_TRUE(print::SetPrinter("PDF file"));
    EXPECT_EQ(print::printer().DeviceName(), "PDF-tiedosto");
    // SetPrinter above made the PDF printer current, so the default is restored before the list's
    // selection is compared with it.
    print::UseDefaultPrinter();
    EXPECT_EQ(f.lst.Text(), print::printer().DeviceName());
    nayta(f, "frmTulostin");
    // Checks that the entries reached the real Qt widget, not only the form's own list.
    auto* combo = qobject_cast<QComboBox*>(forms::qt::widgetOf(f.lst));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), odotettu.size());
}

TEST_F(TulostusdialogitQt, SettingsDialogsDraw) {
    rt::writeLines(Globaalit::gFirmanPolku + "fontit.oma",
                   {"txtFontName(0) = Arial", "txtFontSize(0) = 14", "chkFontBold(0) = 1",
                    "txtFontName(1) = Times New Roman", "txtFontSize(1) = 10", "txtFontName(3) = Courier New",
                    "txtFontSize(3) = 12"});
    QImage logo(240, 100, QImage::Format_RGB32);
    logo.fill(QColor(30, 60, 140));
    ASSERT_TRUE(logo.save(scratch.path() + "/Logo.png"));
    // The image is saved before this file names it. KORKEUS0 is left empty, so the dialog must
    // cope with a logo that has a width but no height.
    rt::writeLines(Globaalit::gFirmanPolku + "logot.oma",
                   {"LOGO0 = " + scratch.path() + "/Logo.png", "LEVEYS0 = 4", "KORKEUS0 = "});
    nayta(forms::instance<frmTulostimenKysyminen>(), "frmTulostimenKysyminen");
    // Unloaded before the next dialog is shown, so that a screen picture holds one dialog at a
    // time.
    forms::instance<frmTulostimenKysyminen>().Unload();
    nayta(forms::instance<frmFontit>(), "frmFontit");
    // Index 2 is missing from the file: Courier New is the third font listed but belongs to field
    // 3, so the number in the key must pick the field.
    EXPECT_EQ(forms::instance<frmFontit>().txtFontName[3].Text(), "Courier New");
    forms::instance<frmFontit>().Unload();
    nayta(forms::instance<frmLogo>(), "frmLogo");
    EXPECT_FALSE(forms::instance<frmLogo>().picLogo[0].Picture().isEmpty());
}

} // namespace
