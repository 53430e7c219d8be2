// Help commands, the company-list helper, the dot copy under the family's names and the
// module-level commit of the order windows' header grids.
#include "family/reports/tools/TmvOhjeet.h"

#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/UnboundGrid.h"
#include "platform/os/FakeOs.h"
#include "shell/frmYritykset.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

// Tries the help commands, the dot copy and the header-grid commit on a small form of two grids
// and on the real order windows. The unbound grid reads and writes a table kept in memory, while
// the bound one goes through a data control to a table made by the test. In both, the copy routine
// runs from BeforeColUpdate, so the typed text is exchanged while the cell is being committed.
// Keys, typed text and expected message boxes go through h, and an empty raportit at the end of a
// test means that nothing was reported on the way.
class Taulukko : public forms::GridRowProvider {
  public:
    QList<QStringList> rows{{"12", "x"}, {"", "y"}};
    int rowCount() const override { return rows.size(); }
    int columnCount() const override { return 2; }
    QVariant cell(int r, int c) const override { return rows.value(r).value(c); }
    // The row and column must exist, since they are indexed directly; cell() goes through value()
    // and gives an empty text outside the table.
    bool setCell(int r, int c, const QVariant& v) override {
        rows[r][c] = v.toString();
        return true;
    }
};

class frmRuudukot : public forms::Form {
  public:
    frmRuudukot() : Form("frmRuudukot") {
        grd.setRowProvider(&data);
        // The handler passes on none of its arguments: the copy routine gets just the grid and has
        // to find the edited cell from it.
        grd.BeforeColUpdate = [this](int, const QVariant&, int&) {
            EuroBasYht2::se_GridPisteellaKopiointi2(grd);
        };
        grdRivit.setDataSource(&datRivit);
        // Gives the grid the empty row after the last record, which the bound test reaches as row
        // 2 after two records.
        grdRivit.setAllowAddNew(true);
        grdRivit.BeforeColUpdate = [this](int, const QVariant&, int&) {
            EuroBasYht2::se_GridPisteellaKopiointi(grdRivit, datRivit);
        };
    }
    // Declared before grd, which is handed its address: members are destroyed in reverse order, so
    // the table outlives the grid.
    Taulukko data;
    forms::UnboundGrid grd{this, "grd", {120, 120, 4000, 2000}};
    forms::DataControl datRivit{this, "datRivit", {120, 4400, 3000, 300}};
    forms::TDBGrid grdRivit{this, "grdRivit", {120, 2200, 5000, 2000}};
};

using TmvOhjeetTest = tilausikkunatesti::Yritys;

TEST_F(TmvOhjeetTest, TheDotCopyTakesTheTextAbove) {
    auto& f = forms::instance<frmRuudukot>();
    f.Show();
    f.grd.SetFocus();
    f.grd.setCurrentRow(1);
    f.grd.setCol(0);
    h->keys(".5{ENTER}"); // a point, then 5: the text above
    EXPECT_EQ(f.data.rows[1][0], "12");
    h->keys("5.{ENTER}"); // only the first character counts
    EXPECT_EQ(f.data.rows[1][0], "5.");
    f.grd.setCurrentRow(0);
    f.grd.setCol(1);
    // The comma works as the point does. With no row above, the old "x" gives way to an empty text
    // instead of staying.
    h->keys(",{ENTER}"); // on the first row: empty
    EXPECT_EQ(f.data.rows[0][1], "");
}

TEST_F(TmvOhjeetTest, TheDotCopyOfABoundGridTakesTheRecordBefore) {
    {
        // The block ends the life of d before the data control opens the same file.
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        d.Execute("CREATE TABLE Rivit (Koodi TEXT(10), Maara DOUBLE)");
        d.Execute("INSERT INTO Rivit VALUES ('A-1', 2)");
        d.Execute("INSERT INTO Rivit VALUES ('B-2', 3)");
    }
    auto& f = forms::instance<frmRuudukot>();
    f.datRivit.setDatabaseName(Globaalit::gdbkvx);
    f.datRivit.setRecordSource("Rivit");
    f.datRivit.Refresh();
    // The whole count, as a window gets it before its grid is used.
    f.datRivit.Recordset().MoveLast();
    f.datRivit.Recordset().MoveFirst();
    f.Show();
    f.grdRivit.SetFocus();
    // The new row goes first, while row 1 still holds "B-2", and so becomes "B-2". Row 1 then
    // takes "A-1" from row 0, which gives A-1, A-1, B-2; in the other order the new record would
    // get "A-1" as well.
    f.grdRivit.setCurrentRow(2); // the new-record row: the last record's value
    f.grdRivit.setCol(0);
    h->keys(".{TAB}");
    f.grdRivit.Update();
    f.grdRivit.setCurrentRow(1); // an earlier record: the record before it
    f.grdRivit.setCol(0);
    f.grdRivit.SetFocus(); // the Tab above left the grid
    h->keys(".{ENTER}");
    f.grdRivit.Update();
    EXPECT_EQ(kyselynRivit("SELECT Koodi FROM Rivit"), QStringList({"A-1", "A-1", "B-2"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(TmvOhjeetTest, TheHeaderGridsOfBothOrderWindowsAreCommitted) {
    frmMyyntitilaus& m = myynti();
    m.grdTilOs.SetFocus();
    m.grdTilOs.setRow(1);
    m.grdTilOs.setCol(1);
    h->type(m.grdTilOs, "Kauppa Oy");
    // The edit must still be open here, or the commit below would have nothing to do and the later
    // checks would prove nothing about it.
    ASSERT_TRUE(m.grdTilOs.EditActive());
    TmvGlobaalit::GlobVarmistaGriditiedot(m);
    EXPECT_FALSE(m.grdTilOs.EditActive());
    EXPECT_EQ(m.grdTilOs.Columns(1).Text(), "Kauppa Oy");

    frmOstotilaus& o = osto();
    o.grdTavToim.SetFocus();
    o.grdTavToim.setRow(1);
    o.grdTavToim.setCol(1);
    h->type(o.grdTavToim, "Toimittaja Ky");
    ASSERT_TRUE(o.grdTavToim.EditActive());
    TmvGlobaalit::GlobVarmistaGriditiedot(o);
    EXPECT_FALSE(o.grdTavToim.EditActive());
    EXPECT_EQ(o.grdTavToim.Columns(1).Text(), "Toimittaja Ky");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // The committed edits count as changes: closing the windows asks about saving.
    h->expectMsgBox("Ostotilausta ei ole tallennettu", forms::vbNo);
    o.Unload();
    h->expectMsgBox("Myyntitilausta ei ole tallennettu", forms::vbNo);
    m.Unload();
}

TEST_F(TmvOhjeetTest, HelpOpensTheManualAndTheCompanyListComesBackAnew) {
    os::FakeOs fake;
    Globaalit::gTukisivusto = "https://tuki.example.fi";
    frmMyyntitilaus& m = myynti();
    TmvGlobaalit::OhjeSisallys(m);
    TmvGlobaalit::OhjeEtsi(m);
    TmvGlobaalit::OhjeOhje(m);
    const auto avatut = fake.effects(os::EffectKind::AddressOpened);
    ASSERT_EQ(avatut.size(), 3);
    for (const auto& a : avatut)
        EXPECT_EQ(a.target, "https://tuki.example.fi/pdf/manuxa.pdf");

    frmYritykset& vanha = forms::instance<frmYritykset>();
    vanha.Show();
    TmvGlobaalit::NaytaYritysluettelo();
    // The window is looked up again, because vanha may no longer name a live form once the list
    // has been reopened.
    frmYritykset* uusi = forms::loadedInstance<frmYritykset>();
    ASSERT_NE(uusi, nullptr);
    EXPECT_TRUE(uusi->Visible());
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
