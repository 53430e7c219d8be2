// The grids in the model: a bound grid over a three-row table (new-row line, update
// events, Esc, cancel, keys sent to commit) and an unbound grid over a caption/value array.
#include "GridTestSupport.h"

#include "platform/runtime/RuntimeError.h"

using namespace gridtest;

namespace {

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override { ui = &forms::installHeadless(); }
    void TearDown() override { forms::resetAll(); }
    forms::HeadlessBackend* ui = nullptr;
    ProductDb data;
};

TEST_F(GridTest, ColumnsFollowTheFieldsAndShowTheCurrentRecord) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    ASSERT_EQ(g.ColumnCount(), 3);
    EXPECT_EQ(g.Columns(0).Caption(), "Tuotenumero");
    EXPECT_EQ(g.Columns(2).DataField(), "Hinta");
    EXPECT_EQ(&g.Columns(QStringLiteral("nimike")), &g.Columns(1));
    EXPECT_EQ(g.ApproxCount(), 3);
    EXPECT_EQ(g.displayRowCount(), 4); // and the new-row line
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Columns(1).Text(), "Ruuvi");
    EXPECT_EQ(g.cellText(2, 2), "0,25");
    g.Columns(2).setNumberFormat(QStringLiteral("0.00"));
    EXPECT_EQ(g.cellText(0, 2), "1,50");

    // Moving in the grid moves the data control and its bound text box.
    int repositions = 0;
    f.datTuote.Reposition = [&] { ++repositions; };
    g.setRow(2);
    EXPECT_EQ(f.datTuote.Recordset().AbsolutePosition(), 2);
    EXPECT_EQ(f.txtNimike.Text(), "Naula");
    EXPECT_EQ(repositions, 1);
    // And a move of the recordset by code moves the grid.
    f.datTuote.Recordset().MoveFirst();
    EXPECT_EQ(g.Row(), 0);
    EXPECT_EQ(g.Columns(0).Value().toString(), "100");

    EXPECT_THROW(g.setRow(g.VisibleRows()), korvio::RuntimeError);
    try {
        g.setRow(-1);
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, forms::gridErrInvalidRow);
    }
}

TEST_F(GridTest, TypingIntoTheNewRowLineAndEnterAddsARecordThroughTheUpdateEvents) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    QStringList log;
    logEvents(g, log);

    ui->keys(QStringLiteral("^{END}")); // the new-row line
    ASSERT_TRUE(g.isOnAddNewRow());
    ui->keys(QStringLiteral("400"));
    EXPECT_TRUE(g.EditActive());
    EXPECT_EQ(g.Text(), "400");
    EXPECT_EQ(f.datTuote.Recordset().getEditMode(), db::dbEditAdd);
    ui->keys(QStringLiteral("{ENTER}"));

    EXPECT_EQ(log, QStringList({"BeforeColEdit 0", "BeforeInsert", "BeforeColUpdate 0", "AfterColUpdate 0",
                                "BeforeUpdate", "AfterUpdate", "AfterInsert"}));
    ASSERT_EQ(data.rows().size(), 4);
    EXPECT_EQ(data.rows().last(), "400||");
    // The grid stands on the new record, the data control too; the new-row line is below it.
    EXPECT_EQ(g.currentRow(), 3);
    EXPECT_FALSE(g.isOnAddNewRow());
    EXPECT_EQ(f.datTuote.Recordset()[0].text(), "400");
    EXPECT_EQ(g.displayRowCount(), 5);

    // The rest of the row is typed into the stored record.
    ui->keys(QStringLiteral("{TAB}Sokka{TAB}0,5{ENTER}"));
    EXPECT_EQ(data.rows().last(), "400|Sokka|0.5");
}

TEST_F(GridTest, AfterColUpdateMayWriteTheNewRowItselfThroughTheDataControl) {
    // The order window's row grid stores each cell at once: its AfterColUpdate writes the
    // added record and moves to the last one; the grid then has nothing left to write.
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    QStringList log;
    logEvents(g, log);
    g.AfterColUpdate = [&](int col) {
        log << QStringLiteral("AfterColUpdate %1").arg(col);
        forms::DataRecordset rs = f.datTuote.Recordset();
        if (rs.getEditMode() == db::dbEditAdd) {
            rs.Update();
            rs.MoveLast();
        }
    };
    ui->keys(QStringLiteral("^{END}400{ENTER}"));
    EXPECT_EQ(log, QStringList({"BeforeColEdit 0", "BeforeInsert", "BeforeColUpdate 0", "AfterColUpdate 0"}));
    EXPECT_EQ(data.rows().last(), "400||");
    EXPECT_EQ(g.currentRow(), 3);
    EXPECT_FALSE(g.DataChanged());
    // The next cell of the stored row is an ordinary edit of that record.
    ui->keys(QStringLiteral("{TAB}Sokka{DOWN}"));
    EXPECT_EQ(data.rows().last(), "400|Sokka|");
    EXPECT_EQ(data.rows().size(), 4);
    EXPECT_TRUE(g.isOnAddNewRow());

    // A handler that stores Null itself and cancels the grid's own update (an emptied price).
    g.setCurrentRow(0);
    g.setCol(2);
    g.BeforeColUpdate = [&](int col, const QVariant&, int& cancel) {
        if (col == 2 && g.Text().isEmpty()) {
            forms::DataRecordset rs = f.datTuote.Recordset();
            rs.Edit();
            rs[2] = QVariant();
            rs.Update();
            cancel = 1;
        }
    };
    ui->keys(QStringLiteral("x{BS}{DOWN}"));
    EXPECT_EQ(data.rows().first(), "100|Ruuvi|");
    EXPECT_EQ(g.cellText(0, 2), "");
    // The cancelled update keeps the cursor in the cell; the next move goes.
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_FALSE(g.DataChanged());
    ui->keys(QStringLiteral("{DOWN}"));
    EXPECT_EQ(g.currentRow(), 1);
}

TEST_F(GridTest, EscCancelsTheCellAndThenTheRow) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    const QStringList before = data.rows();

    g.setCol(1);
    ui->keys(QStringLiteral("Pultti"));
    EXPECT_EQ(g.Columns(1).Text(), "Pultti");
    ui->keys(QStringLiteral("{ESC}"));
    EXPECT_FALSE(g.EditActive());
    EXPECT_EQ(g.Columns(1).Text(), "Ruuvi");
    EXPECT_FALSE(g.DataChanged());

    // A committed cell waits with its row; the second Esc drops the row's changes.
    ui->keys(QStringLiteral("Pultti{TAB}"));
    EXPECT_TRUE(g.DataChanged());
    ui->keys(QStringLiteral("9{ESC}"));
    EXPECT_TRUE(g.DataChanged());
    EXPECT_EQ(g.Columns(1).Text(), "Pultti");
    ui->keys(QStringLiteral("{ESC}"));
    EXPECT_FALSE(g.DataChanged());
    EXPECT_EQ(g.Columns(1).Text(), "Ruuvi");
    ui->keys(QStringLiteral("{DOWN}"));
    EXPECT_EQ(data.rows(), before);

    // Esc on the new-row line drops the record that typing began.
    ui->keys(QStringLiteral("^{END}500{ESC}{ESC}{UP}"));
    EXPECT_EQ(data.rows(), before);
    EXPECT_EQ(f.datTuote.Recordset().getEditMode(), db::dbEditNone);
}

TEST_F(GridTest, BeforeColUpdateCancelKeepsTheOldValue) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    QVariant seenOld;
    int afterCol = 0;
    g.BeforeColUpdate = [&](int col, const QVariant& old, int& cancel) {
        seenOld = old;
        if (col == 2 && g.Text().contains(QLatin1Char('x'))) cancel = 1; // refuse a price with letters
    };
    g.AfterColUpdate = [&](int) { ++afterCol; };

    g.setCol(2);
    ui->keys(QStringLiteral("1x{ENTER}"));
    EXPECT_EQ(seenOld.toDouble(), 1.5);
    EXPECT_EQ(afterCol, 0);
    EXPECT_FALSE(g.EditActive());
    EXPECT_EQ(g.Columns(2).Text(), "1,5");
    EXPECT_EQ(g.Col(), 2);
    ui->keys(QStringLiteral("{DOWN}"));
    EXPECT_EQ(data.rows().first(), "100|Ruuvi|1.5");

    // A handler may change the text it accepts, as the copy-from-above routine does: by
    // the row's bookmark, or by pointing Row at the row above and back.
    g.BeforeColUpdate = [&](int, const QVariant&, int&) {
        if (g.Text() == QLatin1String(".")) g.setText(g.Columns(2).CellText(g.RowBookmark(g.Row() - 1)));
    };
    ui->keys(QStringLiteral(".{ENTER}"));
    EXPECT_EQ(data.rows().at(1), "200|Mutteri|1.5");
    g.BeforeColUpdate = [&](int col, const QVariant&, int&) {
        if (!g.Text().startsWith(QLatin1Char(','))) return;
        QString above;
        try {
            g.setRow(g.Row() - 1);
            above = g.Columns(col).Text();
            g.setRow(g.Row() + 1);
        } catch (const korvio::RuntimeError&) {
            above.clear(); // the topmost shown row has no row above
        }
        g.Columns(col).setText(above);
    };
    ui->keys(QStringLiteral("{DOWN},{ENTER}"));
    EXPECT_EQ(data.rows().at(2), "300|Naula|1.5");
    EXPECT_EQ(g.currentRow(), 2);
    g.setCurrentRow(0);
    ui->keys(QStringLiteral(",{ENTER}"));
    EXPECT_EQ(data.rows().at(0), "100|Ruuvi|");
}

TEST_F(GridTest, SentUpDownCommitsAPendingCellEdit) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    g.setRow(1);
    g.setCol(1);
    ui->keys(QStringLiteral("Lukkomutteri"));
    ASSERT_TRUE(g.EditActive());
    forms::SendKeys(QStringLiteral("{UP}{DOWN}"), true);
    EXPECT_FALSE(g.DataChanged());
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(data.rows().at(1), "200|Lukkomutteri|2");
}

TEST_F(GridTest, LeavingTheGridCommitsTheRow) {
    frmTuotteet f;
    openOn(f, data.path);
    QStringList log;
    logEvents(f.grdTuote, log);
    f.grdTuote.setCol(1);
    ui->keys(QStringLiteral("Pultti"));
    f.txtNimike.SetFocus();
    EXPECT_EQ(data.rows().first(), "100|Pultti|1.5");
    EXPECT_TRUE(log.contains("AfterUpdate"));
    EXPECT_EQ(f.txtNimike.Text(), "Pultti");
}

TEST_F(GridTest, UnloadingTheWindowCommitsAPendingEdit) {
    frmTuotteet f;
    openOn(f, data.path);
    QStringList log;
    logEvents(f.grdTuote, log);
    f.grdTuote.setCol(1);
    ui->keys(QStringLiteral("Pultti"));
    ASSERT_TRUE(f.grdTuote.EditActive());
    f.Unload();
    EXPECT_EQ(data.rows().first(), "100|Pultti|1.5");
    EXPECT_TRUE(log.contains("AfterUpdate"));
}

TEST_F(GridTest, BeforeUpdateCancelKeepsTheRowInEdit) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    g.BeforeUpdate = [](int& cancel) { cancel = 1; };
    g.setCol(1);
    ui->keys(QStringLiteral("Pultti{DOWN}"));
    EXPECT_EQ(g.Row(), 0);
    EXPECT_TRUE(g.DataChanged());
    g.BeforeUpdate = nullptr;
    ui->keys(QStringLiteral("{DOWN}"));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(data.rows().first(), "100|Pultti|1.5");
}

TEST_F(GridTest, AWrongNumberIsRefusedWithAMessageAndTheCellStaysOpen) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    g.setCol(2);
    ui->expectMsgBox(QString());
    ui->keys(QStringLiteral("abc{ENTER}"));
    EXPECT_TRUE(g.EditActive());
    EXPECT_EQ(g.Text(), "abc");
    ui->keys(QStringLiteral("{BS}{BS}{BS}2,75{ENTER}"));
    EXPECT_EQ(data.rows().first(), "100|Ruuvi|2.75");
    // An emptied number stores Null, not an error.
    ui->keys(QStringLiteral("x{BS}{ENTER}"));
    EXPECT_EQ(data.rows().first(), "100|Ruuvi|");
}

TEST_F(GridTest, RowColChangeTellsTheRowAndColumnLeft) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    const QVariant first = g.Bookmark();
    QVariant lastRow;
    int lastCol = -1;
    int changes = 0;
    g.RowColChange = [&](const QVariant& row, int col) {
        lastRow = row;
        lastCol = col;
        ++changes;
    };
    ui->keys(QStringLiteral("{RIGHT}"));
    EXPECT_EQ(lastRow, first);
    EXPECT_EQ(lastCol, 0);
    ui->keys(QStringLiteral("{DOWN}"));
    EXPECT_EQ(lastCol, 1);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(changes, 2);
    ui->keys(QStringLiteral("{UP}")); // the first row: nothing moves
    ui->keys(QStringLiteral("{UP}"));
    EXPECT_EQ(changes, 3);
}

TEST_F(GridTest, DeleteKeyRemovesTheSelectedRowsThatBeforeDeleteLets) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    QStringList asked;
    g.BeforeDelete = [&](int& cancel) {
        asked << g.Columns(0).Text();
        if (g.Columns(0).Text() == QLatin1String("300")) cancel = 1;
    };
    g.SelBookmarks().Add(g.RowBookmark(0));
    g.SelBookmarks().Add(g.RowBookmark(2));
    ui->keys(QStringLiteral("{DEL}"));
    EXPECT_EQ(asked, QStringList({"300", "100"}));
    EXPECT_EQ(data.rows(), QStringList({"200|Mutteri|2", "300|Naula|0.25"}));
    EXPECT_EQ(g.SelBookmarks().Count(), 0);
    EXPECT_EQ(g.Columns(0).Text(), "200");

    // Without AllowDelete the key deletes nothing.
    g.setAllowDelete(false);
    g.SelBookmarks().Add(g.Bookmark());
    ui->keys(QStringLiteral("{DEL}"));
    EXPECT_EQ(data.rows().size(), 2);
}

TEST_F(GridTest, LockedColumnsAndAllowFlagsRefuseTyping) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    g.Columns(0).setLocked(true);
    ui->keys(QStringLiteral("9"));
    EXPECT_FALSE(g.EditActive());
    g.setAllowUpdate(false);
    ui->keys(QStringLiteral("{RIGHT}Z"));
    EXPECT_FALSE(g.EditActive());
    g.setAllowAddNew(false);
    EXPECT_EQ(g.displayRowCount(), 3);
    ui->keys(QStringLiteral("^{END}"));
    EXPECT_EQ(g.currentRow(), 2);
}

TEST_F(GridTest, RowCountsFromTheFirstShownRowAndScrollingFollowsTheCursor) {
    frmTuotteet f;
    f.grdTuote.setHeight(225 * 3); // a header and two rows
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    ASSERT_EQ(g.VisibleRows(), 2);
    ui->keys(QStringLiteral("{DOWN}{DOWN}"));
    EXPECT_EQ(g.currentRow(), 2);
    EXPECT_EQ(g.FirstRow(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Columns(1).CellText(g.RowBookmark(0)), "Mutteri");
    EXPECT_FALSE(g.RowBookmark(2).isValid());
    g.setRow(0);
    EXPECT_EQ(g.currentRow(), 1);
    g.Scroll(0, 1);
    EXPECT_EQ(g.FirstRow(), 2);
    EXPECT_EQ(g.Row(), -1); // the current row has scrolled out of sight above
}

TEST_F(GridTest, RecordSelectorsSelectRowsUnlessSelChangeCancels) {
    frmTuotteet f;
    openOn(f, data.path);
    forms::Grid& g = f.grdTuote;
    g.userSelectRow(0, false);
    g.userSelectRow(2, true);
    EXPECT_EQ(g.SelBookmarks().Count(), 2);
    EXPECT_TRUE(g.isRowSelected(2));
    EXPECT_EQ(g.currentRow(), 2);
    g.userSelectRow(1, false); // a plain click starts a new selection
    EXPECT_EQ(g.SelBookmarks().Count(), 1);
    g.SelChange = [](int& cancel) { cancel = 1; };
    g.userSelectRow(0, true);
    EXPECT_EQ(g.SelBookmarks().Count(), 1);
    EXPECT_THROW(g.SelBookmarks().Item(5), korvio::RuntimeError);

    // BeforeColEdit may refuse an edit before anything is typed.
    g.BeforeColEdit = [](int col, int, int& cancel) { cancel = col == 0; };
    ui->keys(QStringLiteral("7"));
    EXPECT_FALSE(g.EditActive());
    ui->keys(QStringLiteral("{RIGHT}7"));
    EXPECT_TRUE(g.EditActive());
}

TEST_F(GridTest, UnboundHeaderGridEditsTheArrayValue) {
    class frmOtsikko : public forms::Form {
      public:
        frmOtsikko() : Form(QStringLiteral("frmOtsikko")) {}
        forms::UnboundGrid grdLaskOs{this, QStringLiteral("grdLaskOs"), {0, 0, 3555, 1485}};
        forms::TextBox txtAsno{this, QStringLiteral("txtAsno"), {0, 1600, 840, 300}};
    } f;
    CaptionValueArray laskOs({"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"});
    forms::UnboundGrid& g = f.grdLaskOs;
    g.setColumnHeaders(false);
    g.setRowProvider(&laskOs);
    g.Columns(0).setWidth(800);
    g.Columns(0).setLocked(true);
    g.Columns(1).setWidth(2700);
    f.Show();
    g.SetFocus();
    ASSERT_EQ(g.VisibleRows(), 6); // every row of the block is shown
    EXPECT_EQ(g.displayRowCount(), 6);
    EXPECT_EQ(g.cellText(2, 0), "Osoite");

    // The window's cell-update rule reads the committed value of the current row.
    QVariant seen;
    g.AfterColUpdate = [&](int col) { seen = g.Columns(col).Value(); };
    g.setRow(2);
    g.setCol(1);
    ui->keys(QStringLiteral("Katu 1{ENTER}"));
    EXPECT_EQ(seen.toString(), "Katu 1");
    EXPECT_EQ(laskOs.cell(2, 1).toString(), "Katu 1");
    EXPECT_EQ(laskOs.writes, 1);

    // A pending edit is written when the row is left, here by sent keys.
    ui->keys(QStringLiteral("{DOWN}00100 HELSINKI"));
    EXPECT_FALSE(laskOs.cell(3, 1).isValid());
    forms::SendKeys(QStringLiteral("{UP}{DOWN}"), true);
    EXPECT_EQ(laskOs.cell(3, 1).toString(), "00100 HELSINKI");
    EXPECT_EQ(g.Row(), 3);

    // Code that changes the array refreshes the grid, which reads it again.
    laskOs.setCell(0, 1, QStringLiteral("Aalto"));
    g.Refresh();
    EXPECT_EQ(g.cellText(0, 1), "Aalto");

    // The caption column is locked; no new-row line in an unbound grid.
    g.setCol(0);
    ui->keys(QStringLiteral("x"));
    EXPECT_FALSE(g.EditActive());
    ui->keys(QStringLiteral("^{END}"));
    EXPECT_EQ(g.currentRow(), 5);

    // A refused write leaves the array as it was.
    laskOs.refuseWrites = true;
    g.setCol(1);
    ui->keys(QStringLiteral("123{ENTER}"));
    EXPECT_FALSE(laskOs.cell(5, 1).isValid());
    EXPECT_FALSE(g.DataChanged());
    EXPECT_EQ(g.cellText(5, 1), "");
}

TEST_F(GridTest, SettingAColumnTextMarksTheRowAndLeavingWritesIt) {
    class frmOtsikko : public forms::Form {
      public:
        frmOtsikko() : Form(QStringLiteral("frmOtsikko")) {}
        forms::UnboundGrid grdMyOts1{this, QStringLiteral("grdMyOts1"), {0, 0, 3000, 3660}};
    } f;
    CaptionValueArray ots({"Tilausnumero", "Päivämäärä", "Maksuehto"});
    f.grdMyOts1.setRowProvider(&ots);
    f.Show();
    forms::Grid& g = f.grdMyOts1;
    // Setting an empty text over a Null value changes nothing (the set-up routines do this).
    g.setRow(0);
    g.Columns(1).setText(QString());
    EXPECT_FALSE(g.DataChanged());
    g.Columns(1).setText(QStringLiteral("15"));
    EXPECT_TRUE(g.DataChanged());
    g.setRow(1);
    EXPECT_EQ(ots.cell(0, 1).toString(), "15");
}

} // namespace
