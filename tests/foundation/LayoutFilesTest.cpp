/*
 * Tests how form state, grid widths and window places are turned into text lines and parsed back,
 * without any real window. The round trips build lines from plain values, write them into the
 * scratch company folder, compare the raw bytes and then read the same file again; single lines
 * are also parsed with no file at all. The byte comparisons fix the encoding, the decimal comma
 * and the CR LF endings, while hand-made lines show what the readers do with missing or odd input.
 */
#include "foundation/LayoutFiles.h"
#include "tests/foundation/FoundationFixture.h"

#include "platform/runtime/TextFile.h"

using namespace foundation;

namespace {

using LayoutFiles = FoundationTest;

TEST_F(LayoutFiles, FormStateLinesRoundTrip)
{
    const QString path = company + "lomake.oma";
    // An index of -1 leaves out the parentheses. The final true stores the line break as the
    // single byte BF, which keeps the text on one file line; txtYksi passes false, so its text
    // spills onto a second line and only "a" is read back.
    rt::writeLines(path, {
                             formStateLine("txtMuistio", -1, "rivi 1\r\nrivi 2", true),
                             formStateLine("optValinta", 2, "True"),
                             formStateLine("chkKysy", -1, "2"),
                             formStateLine("txtYksi", -1, "a\r\nb", false),
                         });
    EXPECT_EQ(readBytes(path), QByteArray("txtMuistio = rivi 1\xBFrivi 2\r\n"
                                          "optValinta(2) = True\r\n"
                                          "chkKysy = 2\r\n"
                                          "txtYksi = a\r\nb\r\n"));
    const QList<FormStateEntry> e = readFormState(path);
    ASSERT_EQ(e.size(), 4);  // the line "b" holds no "=" and is skipped
    EXPECT_EQ(e[0].name, "txtMuistio");
    EXPECT_EQ(multiLineText(e[0].value), "rivi 1\r\nrivi 2");
    EXPECT_EQ(e[1].name, "optValinta(2)");
    EXPECT_EQ(e[1].value, "True");
    EXPECT_EQ(e[3].value, "a");
    EXPECT_TRUE(readFormState(company + "puuttuu.oma").isEmpty());
}

TEST_F(LayoutFiles, FormStateLineWithoutBlanksLosesACharacterOnEachSide)
{
    // The name is cut one character before the equals sign and the value starts two after it,
    // which fits a blank on both sides: here "y" and "1" are lost.
    const auto e = parseFormStateLine("chkKysy=1");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, "chkKys");
    EXPECT_EQ(e->value, "");
    const auto v = parseFormStateLine("txtKaava = a = b");
    EXPECT_EQ(v->name, "txtKaava");
    EXPECT_EQ(v->value, "a = b");
    EXPECT_FALSE(parseFormStateLine("ei yhtäsuuruutta"));
    EXPECT_EQ(parseFormStateLine("= x")->name, "");
}

TEST_F(LayoutFiles, GridWidthsWithTheirDefaults)
{
    const QString path = company + "grid.oma";
    // NÄKYY is stored as 0 for a shown column and -1 for a hidden one, the reverse of what the
    // flag suggests.
    rt::writeLines(path, gridWidthLines({{1200.5, true}, {0, false}, {900, true}}));
    EXPECT_EQ(readBytes(path), QByteArray("LEVEYS0 = 1200,5\r\nN\xC4KYY0 = 0\r\n"
                                          "LEVEYS1 = 0\r\nN\xC4KYY1 = -1\r\n"
                                          "LEVEYS2 = 900\r\nN\xC4KYY2 = 0\r\n"));
    auto cols = readGridWidths(path, 3);
    ASSERT_TRUE(cols);
    EXPECT_DOUBLE_EQ((*cols)[0].width, 1200.5);
    EXPECT_FALSE((*cols)[1].visible);
    EXPECT_DOUBLE_EQ((*cols)[1].width, 0);  // a hidden column keeps a stored 0

    rt::writeLines(path, {"LEVEYS0 = 40", "N\u00C4KYY0 = 0", "N\u00C4KYY1 = 0", "LEVEYS12 = 700"});
    cols = readGridWidths(path, 3);
    EXPECT_DOUBLE_EQ((*cols)[0].width, 1500);  // narrower than 60 twips and shown
    EXPECT_DOUBLE_EQ((*cols)[1].width, 1500);  // its width line is missing ("LEVEYS12" is not "LEVEYS1")
    EXPECT_TRUE((*cols)[2].visible);           // a missing NÄKYY line shows the column
    EXPECT_FALSE(readGridWidths(company + "puuttuu.oma", 3));
}

TEST_F(LayoutFiles, WindowPlaces)
{
    const QString path = company + "mymdikk.oma";
    // The numbers stand in the file's order: state, height, left, top, width.
    QStringList lines = windowPlaceLines("frmMyyntitilaus", {0, 7500, 0, 0, 12000});
    lines += windowPlaceLines("frmTuote", {2, 3000.5, 0, 7500, 6000});
    rt::writeLines(path, lines);
    EXPECT_TRUE(readBytes(path).startsWith("frmMyyntitilaus.WindowState = 0\r\nfrmMyyntitilaus.Height = 7500\r\n"
                                           "frmMyyntitilaus.Left = 0\r\nfrmMyyntitilaus.Top = 0\r\n"
                                           "frmMyyntitilaus.Width = 12000\r\n"));
    const auto p = readWindowPlace(path, "frmTuote");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowState, 2);
    EXPECT_DOUBLE_EQ(p->height, 3000.5);
    EXPECT_DOUBLE_EQ(p->top, 7500);
    EXPECT_FALSE(readWindowPlace(path, "frmAsiakas"));
}

} // namespace
