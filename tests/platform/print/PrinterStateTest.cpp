// The printer object's state: scales, position, paper, fonts, saving and restoring,
// the printers list and the choice of the current printer.
#include "platform/print/Fonts.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/print/PrintTestSupport.h"

using namespace print;
using printtest::PrinterTest;

namespace {
// An inch is 1440 twips and 2.54 cm, so this is about 566.93 twips to a centimetre. The tests
// multiply by it to take a centimetre reading to twips and divide by it to go back.
constexpr double kStateTwipsPerCm = 1440.0 / 2.54;

// Runs f and turns a thrown RuntimeError into its number, so a refusal can be checked with
// EXPECT_EQ. A result of 0 means that f returned normally; exceptions of other types pass through
// to the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const korvio::RuntimeError& e) {
        return e.number;
    }
    return 0;
}
} // namespace

// The position is set once, in centimetres, and then read back in other scales. It is a place on
// the paper, so a change of scale must alter its numbers without moving it.
TEST_F(PrinterTest, PositionIsKeptAcrossScaleChanges) {
    P().setScaleMode(vbCentimeters);
    P().setCurrentX(2.54);
    P().setCurrentY(5.08);
    // The same point in several units: 2.54 cm is 1 inch, or 1440 twips, 72 points and 600 pixels
    // at 600 dpi; 5.08 cm is twice that. In characters both come to 12, because that unit is 120
    // twips wide but 240 high: 1440 / 120 and 2880 / 240.
    struct Case {
        int mode;
        double x, y;
    } cases[] = {
        {vbTwips, 1440, 2880},       {vbPoints, 72, 144},         {vbInches, 1, 2},
        {vbMillimeters, 25.4, 50.8}, {vbPixels, 600, 1200}, // the laser prints at 600 dpi
        {vbCharacters, 12, 12},      {vbCentimeters, 2.54, 5.08},
    };
    // The position is not set again between the cases, so an error made by one conversion carries
    // into the next. The last case returns to centimetres, which checks the round trip and leaves
    // the scale that the width calculation after the loop relies on.
    for (const Case& c : cases) {
        P().setScaleMode(c.mode);
        EXPECT_NEAR(P().CurrentX(), c.x, 1e-9) << "mode " << c.mode;
        EXPECT_NEAR(P().CurrentY(), c.y, 1e-9) << "mode " << c.mode;
    }
    // A user scale with its own origin: 0..100 across the printable width, starting at 50.
    const double widthTwips = P().ScaleWidth() * kStateTwipsPerCm;
    P().Scale(50, 0, 150, 100);
    EXPECT_EQ(P().ScaleMode(), vbUser);
    // The point is still 1440 twips from the left edge. That share of the printable width, times
    // the 100 units across, is added to the left value 50.
    EXPECT_NEAR(P().CurrentX(), 50 + 1440 / widthTwips * 100, 1e-9);
    P().setCurrentX(150); // the right edge of the printable area
    P().setScaleMode(vbTwips);
    EXPECT_NEAR(P().CurrentX(), widthTwips, 1e-6);
    // Setting one of the scale properties turns a unit scale into a user scale.
    P().setScaleMode(vbCentimeters);
    // Moving the left value to 1 keeps the centimetre-sized units and the width. The position was
    // at the right edge, so it now reads the width plus 1.
    P().setScaleLeft(1);
    EXPECT_EQ(P().ScaleMode(), vbUser);
    EXPECT_NEAR(P().ScaleWidth(), widthTwips / kStateTwipsPerCm, 1e-9);
    EXPECT_NEAR(P().CurrentX(), 1 + widthTwips / kStateTwipsPerCm, 1e-9);
}

TEST_F(PrinterTest, PaperSizeOrientationAndDeviceResolution) {
    EXPECT_EQ(P().PaperSize(), vbPRPSA4);
    EXPECT_EQ(P().Orientation(), vbPRORPortrait);
    EXPECT_NEAR(P().Width(), 210 / 25.4 * 1440, 1e-6);
    EXPECT_NEAR(P().Height(), 297 / 25.4 * 1440, 1e-6);
    P().setScaleMode(vbTwips);
    EXPECT_NEAR(P().ScaleWidth(), P().Width() - 2 * kDefaultMarginTwips, 1e-6);
    EXPECT_NEAR(P().ScaleHeight(), P().Height() - 2 * kDefaultMarginTwips, 1e-6);
    // 1440 twips per inch over 600 dots per inch gives 2.4; the 300 dpi label printer further down
    // gives 4.8.
    EXPECT_DOUBLE_EQ(P().TwipsPerPixelX(), 2.4);

    P().setOrientation(vbPRORLandscape);
    EXPECT_NEAR(P().Width(), 297 / 25.4 * 1440, 1e-6);
    EXPECT_NEAR(P().ScaleHeight(), 210 / 25.4 * 1440 - 2 * kDefaultMarginTwips, 1e-6);
    // Landscape is still in force, so the long side of Letter, 11 inches, is the width: 15840
    // twips. Paper size and orientation are kept apart, and setting one must not reset the other.
    P().setPaperSize(vbPRPSLetter);
    EXPECT_NEAR(P().Width(), 11 * 1440, 1e-6);
    // A5 is chosen while the page still lies in landscape; turning it to portrait then makes its
    // long side, 210 mm, the height.
    P().setPaperSize(vbPRPSA5);
    P().setOrientation(vbPRORPortrait);
    EXPECT_NEAR(P().Height(), 210 / 25.4 * 1440, 1e-6);
    EXPECT_EQ(errorOf([&] { P().setPaperSize(999); }), korvio::err::InvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { P().setOrientation(3); }), korvio::err::InvalidPropertyValue);
    EXPECT_EQ(errorOf([&] { P().setCopies(0); }), korvio::err::InvalidPropertyValue);
    P().setCopies(3);
    EXPECT_EQ(P().Copies(), 3);

    // The name is matched without regard to case, and DeviceName gives the spelling of the device
    // list, not that of the caller.
    ASSERT_TRUE(SetPrinter(QStringLiteral("zebra tarrat")));
    EXPECT_EQ(P().DeviceName(), QStringLiteral("Zebra Tarrat"));
    EXPECT_DOUBLE_EQ(P().TwipsPerPixelX(), 4.8);
    EXPECT_DOUBLE_EQ(P().TwipsPerPixelY(), 4.8);
}

TEST_F(PrinterTest, PaperCannotChangeOnAStartedPageButCanBetweenPages) {
    // Output starts the page, and from here its paper is fixed until NewPage.
    P().Print(QStringLiteral("pysty"));
    EXPECT_EQ(errorOf([&] { P().setOrientation(vbPRORLandscape); }), kErrPropertyWithinPage);
    EXPECT_EQ(errorOf([&] { P().setPaperSize(vbPRPSA5); }), kErrPropertyWithinPage);
    P().setOrientation(vbPRORPortrait); // the same value is no change
    // NewPage finishes the first page but the second is not started until the next Print, so the
    // orientation can change in between. Moving the change after that Print would raise the error
    // checked above.
    P().NewPage();
    P().setOrientation(vbPRORLandscape);
    P().Print(QStringLiteral("vaaka"));
    P().EndDoc();
    const Recording& job = laser->lastJob();
    ASSERT_EQ(job.pageCount(), 2);
    // Each recorded page carries its own setup, so the later change to landscape must leave the
    // first page upright.
    EXPECT_LT(job.pages[0].setup.paperTwips.width(), job.pages[0].setup.paperTwips.height());
    EXPECT_GT(job.pages[1].setup.paperTwips.width(), job.pages[1].setup.paperTwips.height());
}

TEST_F(PrinterTest, FontNamesAreCheckedAndClassicNamesMapToLiberation) {
    // The set field is the name handed to setFontName, name is what FontName reports afterwards,
    // and family is the font really used for measuring and drawing. The second case also shows
    // that lower case input comes back in the usual spelling.
    struct Case {
        const char* set;
        const char* name;
        const char* family;
    } cases[] = {
        {"Arial", "Arial", "Liberation Sans"},
        {"times new roman", "Times New Roman", "Liberation Serif"},
        {"Courier New", "Courier New", "Liberation Mono"},
        {"Liberation Serif", "Liberation Serif", "Liberation Serif"},
    };
    for (const Case& c : cases) {
        P().setFontName(QString::fromUtf8(c.set));
        EXPECT_EQ(P().FontName(), QString::fromUtf8(c.name));
        EXPECT_EQ(P().font().family, QString::fromUtf8(c.family));
    }
    P().setFontName(QStringLiteral("Arial"));
    const int e = errorOf([&] { P().setFontName(QStringLiteral("Nonexistent Sans 9000")); });
    EXPECT_EQ(e, korvio::err::InvalidPropertyValue);
    EXPECT_EQ(P().FontName(), QStringLiteral("Arial")); // the refused name changed nothing
    P().setFontName(QString());                         // an empty name keeps the font
    EXPECT_EQ(P().FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(errorOf([&] { P().setFontSize(0); }), korvio::err::InvalidPropertyValue);

    const QStringList list = P().Fonts();
    EXPECT_EQ(P().FontCount(), list.size());
    for (const char* n : {"Arial", "Times New Roman", "Courier New", "Liberation Sans"})
        EXPECT_TRUE(list.contains(QString::fromUtf8(n))) << n;
    EXPECT_FALSE(list.contains(QStringLiteral("Nonexistent Sans 9000")));
}

TEST_F(PrinterTest, TextMetricsComeFromTheFontNotTheDevice) {
    P().setScaleMode(vbTwips);
    P().setFontName(QStringLiteral("Arial"));
    P().setFontSize(10);
    const double onLaser = P().TextWidth(QStringLiteral("Tilausvahvistus"));
    SetPrinter(QStringLiteral("Zebra Tarrat"));
    // Exact equality is meant: a width rounded to device pixels could differ between 600 and 300
    // dpi, and a layout would then shift with the printer.
    EXPECT_DOUBLE_EQ(P().TextWidth(QStringLiteral("Tilausvahvistus")), onLaser);
    // Liberation Sans is metric-compatible with Arial: 15 letters at 10 pt is about
    // 72 points; a wider text is wider, bold is wider, two lines are two heights.
    EXPECT_NEAR(onLaser, 72 * 20, 100);
    EXPECT_GT(P().TextWidth(QStringLiteral("Tilausvahvistukset")), onLaser);
    P().setFontBold(true);
    EXPECT_GT(P().TextWidth(QStringLiteral("Tilausvahvistus")), onLaser);
    const double h = P().TextHeight(QStringLiteral("dq"));
    // 10 points are 200 twips, and a line height of about 1.15 times the size gives 230, with 20
    // twips of tolerance. The font is bold by now.
    EXPECT_NEAR(h, 10 * 20 * 1.15, 20);
    // The pair \r\n counts as one line break; counting its two characters separately would give
    // three lines.
    EXPECT_DOUBLE_EQ(P().TextHeight(QStringLiteral("a\r\nb")), 2 * h);
    P().setScaleMode(vbCentimeters);
    EXPECT_NEAR(P().TextHeight(QStringLiteral("dq")), h / kStateTwipsPerCm, 1e-12);
}

TEST_F(PrinterTest, SavedStateComesBackWhole) {
    P().setScaleMode(vbMillimeters);
    P().setCurrentX(12);
    P().setCurrentY(34);
    // Taken before the changes below, so it holds the fixture's starting values along with the
    // millimetre scale and the position. The later checks for Arial, black, solid lines, A4 and
    // one copy rest on those starting values.
    const PrinterState saved = P().SaveState();
    P().setScaleMode(vbPixels);
    P().setCurrentX(5);
    P().setFontName(QStringLiteral("Courier New"));
    P().setFontSize(14);
    P().setFontBold(true);
    P().setFontItalic(true);
    P().setFontUnderline(true);
    P().setFontStrikethru(true);
    P().setFontTransparent(false);
    P().setForeColor(vbRed);
    P().setDrawWidth(7);
    P().setDrawStyle(vbDot);
    P().setDrawMode(vbBlackness);
    P().setFillStyle(vbFSSolid);
    P().setFillColor(vbBlue);
    // The paper properties can be changed here, and restored below, because nothing has been
    // printed yet and no page is started.
    P().setOrientation(vbPRORLandscape);
    P().setPaperSize(vbPRPSA5);
    P().setCopies(4);
    P().RestoreState(saved);
    const PrinterState now = P().SaveState();
    EXPECT_EQ(P().ScaleMode(), vbMillimeters);
    EXPECT_NEAR(P().CurrentX(), 12, 1e-9);
    EXPECT_NEAR(P().CurrentY(), 34, 1e-9);
    EXPECT_EQ(now.font, saved.font);
    EXPECT_EQ(P().FontName(), QStringLiteral("Arial"));
    EXPECT_TRUE(P().FontTransparent());
    EXPECT_EQ(P().ForeColor(), vbBlack);
    EXPECT_EQ(P().DrawWidth(), 1);
    EXPECT_EQ(P().DrawStyle(), vbSolid);
    EXPECT_EQ(P().DrawMode(), vbCopyPen);
    EXPECT_EQ(P().FillStyle(), vbFSTransparent);
    EXPECT_EQ(P().Orientation(), vbPRORPortrait);
    EXPECT_EQ(P().PaperSize(), vbPRPSA4);
    EXPECT_EQ(P().Copies(), 1);

    // Put back in the middle of a page: only changed paper properties are refused.
    P().Print(QStringLiteral("x"));
    P().setFontSize(20);
    // The page is started now, but the saved paper properties equal the current ones, so the
    // restore goes through and the font size returns from 20 to 10.
    P().RestoreState(saved);
    EXPECT_EQ(P().FontSize(), 10);
    // A copy that differs from the saved state in orientation alone, so the refusal can come from
    // nothing else.
    PrinterState landscape = saved;
    landscape.orientation = vbPRORLandscape;
    EXPECT_EQ(errorOf([&] { P().RestoreState(landscape); }), kErrPropertyWithinPage);
    P().KillDoc();
}

TEST_F(PrinterTest, PrintersListAndChoosingOneByName) {
    const QList<PrinterInfo> list = Printers();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].DeviceName, QStringLiteral("HP LaserJet 4050"));
    // The fixture adds the laser with its default flag set, which is also why it is the current
    // printer before any choice is made.
    EXPECT_TRUE(list[0].isDefault);
    EXPECT_EQ(DefaultPrinterName(), QStringLiteral("HP LaserJet 4050"));
    EXPECT_EQ(P().DeviceName(), QStringLiteral("HP LaserJet 4050"));

    // An unknown name is reported by the return value, without an exception, and the current
    // printer stays chosen.
    EXPECT_FALSE(SetPrinter(QStringLiteral("Ei ole")));
    EXPECT_EQ(P().DeviceName(), QStringLiteral("HP LaserJet 4050"));
    EXPECT_TRUE(SetPrinter(QStringLiteral("ZEBRA TARRAT")));
    P().Print(QStringLiteral("tarra"));
    P().EndDoc();
    EXPECT_EQ(labels->jobs().size(), 1u);
    EXPECT_TRUE(laser->jobs().empty());
    UseDefaultPrinter();
    EXPECT_EQ(P().DeviceName(), QStringLiteral("HP LaserJet 4050"));

    // Switching printers with a job open ends that job on the old printer.
    P().Print(QStringLiteral("laser"));
    SetPrinter(QStringLiteral("Zebra Tarrat"));
    // The laser had no jobs before this, so the one counted here is the job that the switch ended;
    // no EndDoc was called for it.
    EXPECT_EQ(laser->jobs().size(), 1u);
    EXPECT_FALSE(P().jobOpen());
}

TEST_F(PrinterTest, RedirectionHoldsWhateverPrinterTheRoutineChooses) {
    // At 300 dpi this backend gives 4.8 twips per pixel against the laser's 2.4, so the check
    // below shows that measurements too come from the redirected device.
    auto rec = std::make_shared<RecordingBackend>(300, QStringLiteral("Testi"));
    {
        // The redirection lasts as long as r does. The job is read after the block because the
        // destructor is what ends it.
        Redirect r(rec);
        EXPECT_EQ(P().DeviceName(), QStringLiteral("Testi"));
        EXPECT_DOUBLE_EQ(P().TwipsPerPixelX(), 4.8);
        SetPrinter(QStringLiteral("Zebra Tarrat"));
        P().Print(QStringLiteral("ohjattu"));
        // The redirection ends the job the routine left open.
    }
    ASSERT_EQ(rec->jobs().size(), 1u);
    EXPECT_EQ(rec->lastJob().texts().front()->text, QStringLiteral("ohjattu"));
    EXPECT_TRUE(labels->jobs().empty());
    EXPECT_EQ(P().DeviceName(), QStringLiteral("Zebra Tarrat")); // the routine's choice stays
}

TEST_F(PrinterTest, WithoutAnyPrinterOutputIsAPrinterError) {
    // Replaces the fixture's two printers with an empty list; TearDown clears the provider
    // afterwards as usual.
    setDeviceProvider(std::make_shared<RecordingDevices>());
    EXPECT_TRUE(Printers().isEmpty());
    EXPECT_FALSE(P().hasDevice());
    // Even choosing a scale needs a device, so it fails before anything is printed.
    EXPECT_EQ(errorOf([&] { P().setScaleMode(vbCentimeters); }), korvio::err::PrinterError);
    EXPECT_EQ(errorOf([&] { P().Print(QStringLiteral("x")); }), korvio::err::PrinterError);
    P().setFontName(QStringLiteral("Times New Roman")); // font choice needs no device
    EXPECT_EQ(P().FontName(), QStringLiteral("Times New Roman"));
}
