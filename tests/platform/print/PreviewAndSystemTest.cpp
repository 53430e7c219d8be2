// The preview window over a recorded job, and the system-printer backend (QPrinter)
// tried through its PDF output, since no printer is attached here.
#include "platform/print/PreviewWindow.h"
#include "platform/print/SystemPrinterBackend.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

using namespace print;
using printtest::PrinterTest;
using printtest::runTool;

namespace {
int darkPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}
} // namespace

TEST_F(PrinterTest, PreviewShowsTheJobsPagesAndCanSaveAndPrintThem) {
    auto preview = std::make_shared<PreviewBackend>(200);
    {
        Redirect r(preview);
        printtest::drawSamplePage(P());
        P().NewPage();
        P().Print(QStringLiteral("Toinen sivu"));
        P().EndDoc();
    }
    PreviewWindow* w = preview->lastWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pageCount(), 2);
    EXPECT_EQ(w->currentPage(), 0);

    const QImage first = w->shownImage();
    ASSERT_FALSE(first.isNull());
    const int ink1 = darkPixels(first);
    EXPECT_GT(ink1, 100); // the heading, rows and box are drawn
    w->nextPage();
    EXPECT_EQ(w->currentPage(), 1);
    const int ink2 = darkPixels(w->shownImage());
    EXPECT_GT(ink2, 0);
    EXPECT_LT(ink2, ink1); // one line of text against a whole order page
    w->nextPage();         // stays on the last page
    EXPECT_EQ(w->currentPage(), 1);
    w->previousPage();
    EXPECT_EQ(w->currentPage(), 0);

    const QSize before = w->shownImage().size();
    w->zoomIn();
    EXPECT_GT(w->shownImage().width(), before.width());
    w->setZoom(0.5);
    EXPECT_NEAR(w->shownImage().width(), 210 / 25.4 * w->logicalDpiX() * 0.5, 3);

    // Saving replays the recording through the same painter into a PDF.
    const QString saved = dir.file(QStringLiteral("esikatselu.pdf"));
    ASSERT_NO_THROW(w->saveAsPdf(saved));
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), saved, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Pöytäliina, pellavaa")));
    EXPECT_TRUE(text.contains(QStringLiteral("Toinen sivu")));
    EXPECT_THROW(w->saveAsPdf(dir.file(QStringLiteral("ei/ole/kansio.pdf"))), korvio::RuntimeError);

    // Printing goes through QPrinter at its own resolution.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString printed = dir.file(QStringLiteral("tulostettu.pdf"));
    printer.setOutputFileName(printed);
    w->printTo(printer);
    const QString info = runTool(QStringLiteral("pdfinfo"), {printed});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    const QString ptext =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), printed, QStringLiteral("-")});
    EXPECT_TRUE(ptext.contains(QStringLiteral("1 234,50 €"))) << ptext.toStdString();
    w->close();
}

TEST_F(PrinterTest, SystemPrinterBackendPrintsThroughQPrinter) {
    auto sys = std::make_shared<SystemPrinterBackend>(QPrinterInfo());
    const QString out = dir.file(QStringLiteral("cups.pdf"));
    sys->setOutputFile(out);
    {
        Redirect r(sys);
        EXPECT_GT(P().TwipsPerPixelX(), 0);
        P().setCopies(1);
        printtest::drawSamplePage(P());
        P().NewPage();
        P().Print(QStringLiteral("Kolmas rivi"));
        P().NewPage();
        P().EndDoc();
    }
    const QString info = runTool(QStringLiteral("pdfinfo"), {out});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    const QString text =
        runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Äänekosken Öljy ja Sähkö Oy"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Kolmas rivi")));

    // The system's own list answers (it may well be empty on a build machine).
    const QList<PrinterInfo> list = systemPrinters()->printers();
    for (const PrinterInfo& p : list)
        EXPECT_FALSE(p.DeviceName.isEmpty());
}
