// Window places and grid widths of one window or one grid: written, read back into other
// windows and grids, and the reader's rules for lines it meets.
#include "family/reports/helpers/Ikkunapaikat.h"

#include "foundation/LayoutFiles.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/YritysFixture.h"

namespace {

// The name handed to the base is the one that begins this window's lines in the place file, as in
// "frmPaa.Height = 7000".
class frmPaa : public forms::MDIForm {
  public:
    frmPaa() : MDIForm("frmPaa") {}
};
class frmLista : public forms::Form {
  public:
    frmLista() : Form("frmLista") { setMDIChild(true); }
    forms::TDBGrid grdLista{this, "grdLista", {0, 0, 6000, 3000}};
};

class IkkunapaikatTest : public testsupport::YritysTesti {
  protected:
    // The name is joined on without a separator, so company has to end with one itself.
    QString polku(const char* nimi) const { return company + nimi; }
};

TEST_F(IkkunapaikatTest, AMaximisedChildWindowComesBackNormalSizedThenMaximised) {
    forms::instance<frmPaa>().Show();
    frmLista& w = forms::instance<frmLista>();
    w.Show();
    w.Move(300, 450, 5000, 3500);
    w.setWindowState(forms::vbMaximized);
    // Read while the window is maximised: the expected lines hold what the window reports in that
    // state, not the numbers given to Move.
    const int korkeus = w.Height(), vasen = w.Left(), yla = w.Top(), leveys = w.Width();
    EuroBasYht2::se_TallennaIkkunanPaikka(w, polku("paikka.oma"));
    EXPECT_EQ(
        rt::readLines(polku("paikka.oma")),
        QStringList({"frmLista.WindowState = 2", "frmLista.Height = " + QString::number(korkeus),
                     "frmLista.Left = " + QString::number(vasen), "frmLista.Top = " + QString::number(yla),
                     "frmLista.Width = " + QString::number(leveys)}));

    // State and place are changed first, so the checks after the read can pass only if the reader
    // sets them from the file.
    w.setWindowState(forms::vbNormal);
    w.Move(0, 0, 1000, 1000);
    EuroBasYht2::se_LueIkkunanPaikka(w, polku("paikka.oma"));
    EXPECT_EQ(w.WindowState(), forms::vbMaximized);
    // Leaving the maximised state brings out the normal size that the reader gave the window
    // underneath it.
    w.setWindowState(forms::vbNormal);
    EXPECT_EQ(w.Height(), korkeus);
    EXPECT_EQ(w.Width(), leveys);

    // Without the height line nothing changes; a later line that is missing is a failure.
    rt::writeLines(polku("puolikas.oma"), {"frmLista.WindowState = 2", "frmLista.Left = 1"});
    EuroBasYht2::se_LueIkkunanPaikka(w, polku("puolikas.oma"));
    EXPECT_EQ(w.WindowState(), forms::vbNormal);
    EXPECT_EQ(w.Height(), korkeus);
    rt::writeLines(polku("vajaa.oma"), {"frmLista.Height = 2000"});
    // The box is expected before the call because the reader shows it while it runs. The file has
    // the height, so reading starts, and then the line for the left edge is missing.
    h->expectMsgBox("Pulma ikkunan paikkaa luettaessa");
    EuroBasYht2::se_LueIkkunanPaikka(w, polku("vajaa.oma"));
}

TEST_F(IkkunapaikatTest, TheMainWindowIsWrittenWithItsStateThenItsNormalPlace) {
    frmPaa& paa = forms::instance<frmPaa>();
    paa.Show();
    paa.Move(150, 150, 9000, 7000);
    paa.setWindowState(forms::vbMaximized);
    // This writer notes state 2 and then makes the window normal before it measures. The lines
    // therefore carry the numbers given to Move, and the window stays normal afterwards.
    EuroBasYht2::se_TallennaPaaikkunanPaikka(paa, polku("paa.oma"));
    EXPECT_EQ(paa.WindowState(), forms::vbNormal); // left normal
    EXPECT_EQ(rt::readLines(polku("paa.oma")),
              QStringList({"frmPaa.WindowState = 2", "frmPaa.Height = 7000", "frmPaa.Left = 150",
                           "frmPaa.Top = 150", "frmPaa.Width = 9000"}));
    paa.Move(0, 0, 4000, 3000);
    EuroBasYht2::se_LuePaaikkunanPaikka(paa, polku("paa.oma"));
    EXPECT_EQ(paa.WindowState(), forms::vbMaximized);
    paa.setWindowState(forms::vbNormal);
    EXPECT_EQ(paa.Width(), 9000);
}

TEST_F(IkkunapaikatTest, GridWidthsAreReadAsTheLinesStand) {
    frmLista& w = forms::instance<frmLista>();
    forms::Grid& g = w.grdLista;
    g.setColumnCount(5);
    for (int i = 0; i < 5; ++i)
        g.Columns(i).setWidth(1000 + 10 * i);
    // A hidden column must still write its real width, or it would come back without one when
    // shown again.
    g.Columns(2).setVisible(false);
    EuroBasYht2::se_TallennaGridLeveydetControlTrueDBgrid(g, polku("lev.oma"));
    // A column takes two lines, so column 2 begins at index 4. Its width is 1000 + 10 * 2 = 1020,
    // and -1 is what a hidden column writes.
    EXPECT_EQ(rt::readLines(polku("lev.oma")).mid(4, 2), QStringList({"LEVEYS2 = 1020", "NÄKYY2 = -1"}));

    // Written for five columns, read into six: the sixth is hidden with width 0.
    g.setColumnCount(6);
    // With 700 set here, the 0 checked below must come from the reader and not from the state a
    // new column starts in.
    g.Columns(5).setWidth(700);
    EuroBasYht2::se_LueGridLeveydetControlTrueDBgrid(g, polku("lev.oma"));
    EXPECT_EQ(g.Columns(1).Width(), 1010);
    EXPECT_FALSE(g.Columns(2).Visible());
    EXPECT_EQ(g.Columns(5).Width(), 0);
    EXPECT_FALSE(g.Columns(5).Visible());

    // Narrow shown columns keep their width (the main reader would widen them), the last
    // line of an index counts, "NÄKYY" shows only for 0.
    rt::writeLines(polku("rivit.oma"),
                   {"LEVEYS0 = 40", "NÄKYY0 = 0", "LEVEYS1 = 1 500,5", "NÄKYY1 = 0", "NÄKYY3 = -1",
                    "NÄKYY4 = 1", "LEVEYS2 = 900", "LEVEYS2 = 950", "NÄKYY2 = 0", "LEVEYS = 77", "muu rivi"});
    // The lines mix the odd cases: indexes out of order, one given twice, one without a number and
    // a line with no equals sign.
    const auto luettu = foundation::readGridWidths(polku("rivit.oma"), 6, true);
    // The result is dereferenced from here on, so the test has to stop if nothing was read.
    ASSERT_TRUE(luettu);
    EXPECT_DOUBLE_EQ((*luettu)[0].width, 77); // "LEVEYS = 77" is index 0 too, and later
    // The blank inside "1 500,5" is dropped and the comma is taken as the decimal sign.
    EXPECT_DOUBLE_EQ((*luettu)[1].width, 1500.5);
    EXPECT_DOUBLE_EQ((*luettu)[2].width, 950);
    EXPECT_TRUE((*luettu)[0].visible);
    EXPECT_FALSE((*luettu)[3].visible);
    EXPECT_FALSE((*luettu)[4].visible);
    rt::writeLines(polku("rivit.oma"), {"LEVEYS0 = 40", "NÄKYY0 = 0", "NÄKYY3 = 0", "NÄKYY3 = -1"});
    // The plain control reader follows the same rules: the narrow 40 is kept, and for index 3 the
    // later -1 wins over the 0 before it.
    EuroBasYht2::se_LueGridLeveydetControl(g, polku("rivit.oma"));
    EXPECT_EQ(g.Columns(0).Width(), 40);
    EXPECT_TRUE(g.Columns(0).Visible());
    EXPECT_FALSE(g.Columns(3).Visible());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(IkkunapaikatTest, AFiftyColumnGridReadsWhole) {
    frmLista& w = forms::instance<frmLista>();
    forms::Grid& g = w.grdLista;
    g.setColumnCount(50);
    // Widths run from 500 to 549 without repeating, so a column read into the wrong place shows.
    // Every seventh column, from 0 to 49, is hidden, eight in all.
    for (int i = 0; i < 50; ++i) {
        g.Columns(i).setWidth(500 + i);
        g.Columns(i).setVisible(i % 7 != 0);
    }
    EuroBasYht2::se_TallennaGridLeveydetControlTrueDBgrid(g, polku("leveat.oma"));
    // Width 1 lies outside the written range and all columns are shown, so nothing left over from
    // the writing can satisfy the checks.
    for (int i = 0; i < 50; ++i) {
        g.Columns(i).setWidth(1);
        g.Columns(i).setVisible(true);
    }
    EuroBasYht2::se_LueGridLeveydetControlTrueDBgrid(g, polku("leveat.oma"));
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(g.Columns(i).Width(), 500 + i) << i;
        EXPECT_EQ(g.Columns(i).Visible(), i % 7 != 0) << i;
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
