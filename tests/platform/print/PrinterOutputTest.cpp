// What the printer's verbs put on pages: Print's position rules, lines and boxes on
// whole device pixels, circles, pictures, and when jobs and pages begin and end.
#include "platform/print/Fonts.h"
#include "platform/print/Painter.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/print/PrintTestSupport.h"

#include <QImageWriter>

using namespace print;
using printtest::PrinterTest;

namespace {
constexpr double kTwipsPerCm = 1440.0 / 2.54;
}

TEST_F(PrinterTest, PrintMovesThePositionByTheClassicRules) {
    P().setScaleMode(vbCentimeters);
    P().setFontName(QStringLiteral("Times New Roman"));
    P().setFontSize(12);
    const double h = P().TextHeight(QStringLiteral("dq"));
    const double wA = P().TextWidth(QStringLiteral("Alku"));

    P().setCurrentX(3);
    P().setCurrentY(2);
    P().Print(QStringLiteral("Alku"), End::Continue); // ; stays behind the text
    EXPECT_NEAR(P().CurrentX(), 3 + wA, 1e-9);
    EXPECT_NEAR(P().CurrentY(), 2, 1e-9);
    P().Print(QStringLiteral("loppu")); // the line ends: back to the left edge, one line down
    EXPECT_NEAR(P().CurrentX(), 0, 1e-9);
    EXPECT_NEAR(P().CurrentY(), 2 + h, 1e-9);
    P().Print(); // an empty line
    EXPECT_NEAR(P().CurrentY(), 2 + 2 * h, 1e-9);

    // Columns and zones: a column is the font's average character width.
    const double col = fonts::metrics(P().font()).averageCharWidth / kTwipsPerCm;
    P().Print({"A", Tab{10}, "B"}, End::Continue);
    const auto texts = [&] { return laser->openJob().texts(); };
    EXPECT_NEAR(texts().back()->at.x() / kTwipsPerCm, 9 * col, 1e-9);
    P().Print({Spc{3}, QStringLiteral("C")}, End::Continue);
    const double space = P().TextWidth(QStringLiteral(" "));
    EXPECT_NEAR(texts().back()->at.x() / kTwipsPerCm,
                9 * col + P().TextWidth(QStringLiteral("B")) + 3 * space, 1e-9);
    // The comma moves to the next print zone of 14 columns.
    P().Print({Zone, QStringLiteral("D")}, End::Zone);
    EXPECT_NEAR(texts().back()->at.x() / kTwipsPerCm, 14 * col, 1e-9);
    EXPECT_NEAR(P().CurrentX(), 28 * col, 1e-9);
    // Tab to a column already passed continues on the next line.
    const double y = P().CurrentY();
    P().Print({Tab{2}, QStringLiteral("E")});
    EXPECT_NEAR(texts().back()->at.x() / kTwipsPerCm, col, 1e-9);
    EXPECT_NEAR(texts().back()->at.y() / kTwipsPerCm, y + h, 1e-9);

    // In a user scale the line returns to ScaleLeft.
    P().Scale(100, 0, 200, 50);
    P().setCurrentX(150);
    P().Print(QStringLiteral("x"));
    EXPECT_NEAR(P().CurrentX(), 100, 1e-9);

    // Each text is recorded with its font and place in twips and device pixels.
    P().Scale();
    P().setCurrentX(1440);
    P().setCurrentY(720);
    P().setFontBold(true);
    P().Print(QStringLiteral("Äö€"));
    const Item* t = texts().back();
    EXPECT_EQ(t->text, QStringLiteral("Äö€"));
    EXPECT_EQ(t->font.name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(t->font.size, 12);
    EXPECT_TRUE(t->font.bold);
    EXPECT_EQ(t->at, QPointF(1440, 720));
    EXPECT_EQ(t->atDevice, QPoint(600, 300));
    EXPECT_EQ(t->page, 1);
    P().KillDoc();
}

TEST_F(PrinterTest, TextRunningPastTheBottomContinuesOnANewPage) {
    P().setScaleMode(vbTwips);
    const double h = P().TextHeight(QStringLiteral("x"));
    P().setCurrentY(P().ScaleHeight() - h / 2);
    P().setCurrentX(500);
    P().Print(QStringLiteral("alareuna"));
    EXPECT_EQ(P().Page(), 2);
    P().EndDoc();
    const Recording& job = laser->lastJob();
    ASSERT_EQ(job.pageCount(), 2);
    EXPECT_TRUE(job.pages[0].items.empty());
    ASSERT_EQ(job.pages[1].items.size(), 1u);
    EXPECT_EQ(job.pages[1].items[0].at, QPointF(500, 0));
}

TEST_F(PrinterTest, JobStartsOnFirstOutputAndTrailingNewPageLeavesNoBlankPage) {
    P().NewPage(); // nothing printed yet: a page number, no job
    EXPECT_FALSE(P().jobOpen());
    P().KillDoc();
    EXPECT_EQ(P().Page(), 1);

    P().Print(QStringLiteral("sivu 1"));
    EXPECT_TRUE(P().jobOpen());
    P().NewPage();
    EXPECT_EQ(P().Page(), 2);
    EXPECT_EQ(P().CurrentY(), 0);
    P().Print(QStringLiteral("sivu 2"));
    P().NewPage();
    P().EndDoc();
    ASSERT_EQ(laser->jobs().size(), 1u);
    const Recording& job = laser->lastJob();
    EXPECT_EQ(job.pageCount(), 2);
    EXPECT_EQ(job.pages[1].items.at(0).page, 2);
    EXPECT_EQ(P().Page(), 1);

    // An empty Print opens the page (the classic way to start a job).
    P().Print(QString());
    P().EndDoc();
    EXPECT_EQ(laser->jobs().size(), 2u);
    EXPECT_EQ(laser->lastJob().pageCount(), 1);
    // EndDoc with nothing printed sends nothing.
    P().EndDoc();
    EXPECT_EQ(laser->jobs().size(), 2u);

    P().Print(QStringLiteral("peruttu"));
    P().KillDoc();
    EXPECT_EQ(laser->jobs().size(), 2u);
    EXPECT_EQ(laser->killedJobs(), 1);
}

TEST_F(PrinterTest, LinesBoxesAndStepsLandOnDevicePixels) {
    SetPrinter(QStringLiteral("Zebra Tarrat")); // 300 dpi
    P().setScaleMode(vbMillimeters);
    P().setDrawWidth(3);
    P().Line({10, 20}, {30, 20});
    EXPECT_NEAR(P().CurrentX(), 30, 1e-9);
    P().LineTo(Step(0, 5), vbRed);        // from the current point
    P().Line(Step(1, 1), Step(4, 2), BF); // both relative
    EXPECT_NEAR(P().CurrentX(), 35, 1e-9);
    EXPECT_NEAR(P().CurrentY(), 28, 1e-9);
    P().setDrawWidth(1);
    P().setFillStyle(vbFSSolid);
    P().setFillColor(vbBlue);
    P().Line({0, 0}, {5, 5}, B);
    P().EndDoc();

    const auto& items = labels->lastJob().pages.at(0).items;
    ASSERT_EQ(items.size(), 4u);
    const double pxPerMm = 300 / 25.4;
    EXPECT_EQ(items[0].kind, ItemKind::Line);
    EXPECT_EQ(items[0].drawWidth, 3);
    EXPECT_EQ(items[0].atDevice, QPoint(qRound(10 * pxPerMm), qRound(20 * pxPerMm)));
    EXPECT_EQ(items[1].color, vbRed);
    EXPECT_EQ(items[1].toDevice, QPoint(qRound(30 * pxPerMm), qRound(25 * pxPerMm)));
    EXPECT_EQ(items[2].kind, ItemKind::FilledBox);
    EXPECT_NEAR(items[2].at.x(), 31 * 1440 / 25.4, 1e-6);
    EXPECT_NEAR(items[2].to.y(), 28 * 1440 / 25.4, 1e-6);
    EXPECT_EQ(items[3].kind, ItemKind::Box);
    EXPECT_EQ(items[3].fillStyle, vbFSSolid);
    EXPECT_EQ(items[3].fillColor, vbBlue);
}

// Barcodes are drawn from filled boxes and lines a few pixels wide: they must land
// on the device pixels the arithmetic says, with nothing smeared into neighbours.
TEST_F(PrinterTest, FilledBoxOfHalfAMillimetreAt300DpiCoversWholePixels) {
    SetPrinter(QStringLiteral("Zebra Tarrat"));
    P().setScaleMode(vbMillimeters);
    P().Line({10, 20}, {10.5, 30}, BF);
    // A 3-pixel line from a barcode routine: centred on its x, end pixel not drawn.
    P().setScaleMode(vbPixels);
    P().setDrawWidth(3);
    P().Line({200, 100}, {200, 150});
    P().EndDoc();
    const RecordedPage& page = labels->lastJob().pages.at(0);
    const Item& box = page.items.at(0);
    // 10 mm = 118.11 px, 10.5 mm = 124.02 px, 20 mm = 236.22 px, 30 mm = 354.33 px.
    EXPECT_EQ(box.atDevice, QPoint(118, 236));
    EXPECT_EQ(box.toDevice, QPoint(124, 354));

    QImage img = renderPage(page);
    ASSERT_EQ(img.width(), qCeil(210 / 25.4 * 300));
    const int ox = qRound(kDefaultMarginTwips / 4.8), oy = qRound(kDefaultMarginTwips / 4.8);
    auto black = [&](int x, int y) { return img.pixel(ox + x, oy + y) == qRgb(0, 0, 0); };
    auto white = [&](int x, int y) { return img.pixel(ox + x, oy + y) == qRgb(255, 255, 255); };
    // The box covers both corner pixels: columns 118..124, rows 236..354.
    for (int x = 118; x <= 124; ++x) {
        EXPECT_TRUE(black(x, 236) && black(x, 300) && black(x, 354)) << x;
    }
    EXPECT_TRUE(white(117, 300));
    EXPECT_TRUE(white(125, 300));
    EXPECT_TRUE(white(120, 235));
    EXPECT_TRUE(white(120, 355));
    for (int x = 199; x <= 201; ++x)
        EXPECT_TRUE(black(x, 100) && black(x, 149)) << x;
    EXPECT_TRUE(white(198, 120));
    EXPECT_TRUE(white(202, 120));
    EXPECT_TRUE(white(200, 150));
    EXPECT_TRUE(white(200, 99));
}

TEST_F(PrinterTest, CircleAndPictures) {
    P().setScaleMode(vbCentimeters);
    P().Circle({5, 5}, 2, vbGreen, {}, {}, 0.5);
    EXPECT_NEAR(P().CurrentX(), 5, 1e-9);

    // A 96 x 48 picture of 96 dpi is one inch by half an inch at natural size.
    QImage pic(96, 48, QImage::Format_RGB32);
    pic.fill(Qt::red);
    pic.setDotsPerMeterX(qRound(96 / 0.0254));
    pic.setDotsPerMeterY(qRound(96 / 0.0254));
    for (const char* format : {"png", "bmp", "jpg"}) {
        const QString path = dir.file(QStringLiteral("logo.") + QLatin1String(format));
        ASSERT_TRUE(pic.save(path, format)) << format;
        const QImage loaded = LoadPicture(path);
        P().PaintPicture(loaded, 1, 10);
        P().PaintPicture(loaded, 1, 15, 5.0, 2.0); // stretched
    }
    EXPECT_THROW(LoadPicture(dir.file(QStringLiteral("ei.png"))), korvio::RuntimeError);
    QFile bad(dir.file(QStringLiteral("bad.png")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    try {
        LoadPicture(bad.fileName());
        ADD_FAILURE() << "a broken picture was read";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, korvio::err::InvalidPicture);
    }
    P().EndDoc();

    const auto& items = laser->lastJob().pages.at(0).items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].kind, ItemKind::Ellipse);
    EXPECT_NEAR(items[0].to.x(), 2 * kTwipsPerCm, 1e-6);
    EXPECT_NEAR(items[0].to.y(), kTwipsPerCm, 1e-6);
    for (int i = 1; i < 7; i += 2) {
        EXPECT_EQ(items[i].kind, ItemKind::Picture);
        EXPECT_NEAR(items[i].to.x() - items[i].at.x(), 1440, 1.0) << i;
        EXPECT_NEAR(items[i].to.y() - items[i].at.y(), 720, 1.0) << i;
        EXPECT_NEAR(items[i + 1].to.x() - items[i + 1].at.x(), 5 * kTwipsPerCm, 1e-6);
        EXPECT_NEAR(items[i + 1].to.y() - items[i + 1].at.y(), 2 * kTwipsPerCm, 1e-6);
    }
    // The stretched picture fills its place on the rendered page.
    const QImage img = renderPage(laser->lastJob().pages.at(0), 0.5);
    const QPoint mid = (items[2].atDevice + items[2].toDevice) / 2;
    const int m = qRound(kDefaultMarginTwips / 2.4);
    const QRgb px = img.pixel((mid.x() + m) / 2, (mid.y() + m) / 2);
    EXPECT_GT(qRed(px), 200);
    EXPECT_LT(qGreen(px), 60);
}

TEST_F(PrinterTest, DashedLinesLeaveGapsAndOpaqueTextClearsItsCell) {
    SetPrinter(QStringLiteral("Zebra Tarrat"));
    P().setScaleMode(vbPixels);
    P().Line({100, 100}, {400, 100}); // solid
    P().setDrawStyle(vbDash);
    P().Line({100, 120}, {400, 120});
    P().setDrawStyle(vbSolid);
    P().Line({100, 200}, {600, 400}, BF);
    P().setDrawWidth(3);
    P().Line({700, 100}, {800, 200}, B); // border centred on the corner pixels
    P().setDrawStyle(vbInsideSolid);
    P().Line({900, 100}, {1000, 200}, B); // border inside them
    P().setDrawStyle(vbSolid);
    P().setDrawWidth(1);
    P().setFontTransparent(false);
    P().setCurrentX(120);
    P().setCurrentY(210);
    P().Print(QStringLiteral("Läpinäkymätön"));
    P().setFontTransparent(true);
    P().setCurrentX(120);
    P().setCurrentY(300);
    P().Print(QStringLiteral("Läpinäkyvä"));
    P().EndDoc();

    const RecordedPage& page = labels->lastJob().pages.at(0);
    const QImage img = renderPage(page);
    const int o = qRound(kDefaultMarginTwips / 4.8);
    auto dark = [&](int x, int y) { return qGray(img.pixel(o + x, o + y)) < 128; };
    int solidDark = 0, dashedDark = 0;
    for (int x = 100; x < 400; ++x) {
        solidDark += dark(x, 100);
        dashedDark += dark(x, 120);
    }
    EXPECT_EQ(solidDark, 300);
    EXPECT_GT(dashedDark, 100);
    EXPECT_LT(dashedDark, 280);
    // Opaque text paints its cell white over the black box (the letters are black):
    // many white pixels in that cell, none in the cell of the transparent text.
    for (int x : {699, 700, 701, 799, 800, 801})
        EXPECT_TRUE(dark(x, 150)) << x;
    EXPECT_FALSE(dark(698, 150));
    EXPECT_FALSE(dark(702, 150));
    EXPECT_FALSE(dark(802, 150));
    EXPECT_TRUE(dark(750, 99));
    EXPECT_FALSE(dark(750, 98));
    for (int x : {900, 902, 998, 1000})
        EXPECT_TRUE(dark(x, 150)) << x;
    EXPECT_FALSE(dark(899, 150));
    EXPECT_FALSE(dark(903, 150));
    EXPECT_FALSE(dark(1001, 150));

    const Item& opaque = page.items.at(5);
    const Item& clear = page.items.at(6);
    auto whiteIn = [&](const Item& t) {
        int n = 0;
        for (int y = t.atDevice.y(); y < t.toDevice.y(); ++y)
            for (int x = t.atDevice.x(); x < t.toDevice.x(); ++x)
                n += !dark(x, y);
        return n;
    };
    EXPECT_GT(whiteIn(opaque), (opaque.toDevice.x() - opaque.atDevice.x()) * 5);
    EXPECT_EQ(whiteIn(clear), 0);
}
