// The data control: opening its record source, bound text boxes following moves, writing
// their changes when the record is left, and two data controls over one recordset.
#include "GridTestSupport.h"

#include "platform/runtime/RuntimeError.h"

using namespace gridtest;

namespace {

class DataControlTest : public ::testing::Test {
  protected:
    void SetUp() override { ui = &forms::installHeadless(); }
    void TearDown() override { forms::resetAll(); }
    forms::HeadlessBackend* ui = nullptr;
    ProductDb data;
};

// Two register views over one recordset, as the row view and the card view are.
class frmKaksi : public forms::Form {
  public:
    frmKaksi() : Form(QStringLiteral("frmKaksi")) {}
    forms::DataControl datRivit{this, QStringLiteral("datRivit")};
    forms::DataControl datKortti{this, QStringLiteral("datKortti")};
    forms::DBGrid grdRivit{this, QStringLiteral("grdRivit"), {0, 0, 6000, 3000}};
    forms::TextBox txtNimike{this, QStringLiteral("txtNimike"), {0, 3200, 3000, 315}};
};

TEST_F(DataControlTest, RefreshOpensTheRecordSourceAndFillsBoundBoxes) {
    frmTuotteet f;
    f.datTuote.setConnect(QStringLiteral("Access 2000;"));
    int repositions = 0;
    f.datTuote.Reposition = [&] { ++repositions; };
    f.txtNimike.setDataField(QStringLiteral("Nimike"));
    f.txtNimike.setDataSource(&f.datTuote);
    EXPECT_TRUE(f.datTuote.Recordset().isNothing());

    f.datTuote.setDatabaseName(data.path);
    f.datTuote.setRecordSource(QStringLiteral("SELECT * FROM Tuotteet WHERE Hinta > 1 ORDER BY Nimike"));
    f.datTuote.Refresh();
    EXPECT_EQ(repositions, 1);
    EXPECT_EQ(f.txtNimike.Text(), "Mutteri");
    f.datTuote.Recordset().MoveNext();
    EXPECT_EQ(f.txtNimike.Text(), "Ruuvi");
    EXPECT_EQ(repositions, 2);
    f.datTuote.Recordset().MoveNext(); // past the end: the box empties
    EXPECT_EQ(f.txtNimike.Text(), "");

    // A grid bound to it takes its columns from the fields, and again after another source.
    f.grdTuote.setDataSource(&f.datTuote);
    EXPECT_EQ(f.grdTuote.ColumnCount(), 3);
    f.datTuote.setRecordSource(QStringLiteral("SELECT Nimike, Hinta * 2 AS Tupla FROM Tuotteet"));
    f.datTuote.Refresh();
    ASSERT_EQ(f.grdTuote.ColumnCount(), 2);
    EXPECT_EQ(f.grdTuote.Columns(1).Caption(), "Tupla");
    EXPECT_EQ(f.grdTuote.cellText(0, 1), "3");

    // A missing database file is the engine's error.
    f.datTuote.setDatabaseName(data.dir.file("puuttuu.kvx"));
    EXPECT_THROW(f.datTuote.Refresh(), korvio::RuntimeError);
}

TEST_F(DataControlTest, ChangedBoundBoxIsWrittenWhenTheArrowsLeaveTheRecord) {
    frmTuotteet f;
    openOn(f, data.path);
    QList<int> actions;
    f.datTuote.Validate = [&](int& action, int& save) { actions << action << save; };
    f.txtNimike.setText(QStringLiteral("Puuruuvi"));
    EXPECT_TRUE(f.txtNimike.DataChanged());
    f.datTuote.userMove(forms::vbDataActionMoveNext);
    EXPECT_EQ(actions, QList<int>({forms::vbDataActionMoveNext, -1}));
    EXPECT_EQ(data.rows().first(), "100|Puuruuvi|1.5");
    EXPECT_EQ(f.txtNimike.Text(), "Mutteri");
    // The grid over the same data control shows the stored change and follows the move.
    EXPECT_EQ(f.grdTuote.cellText(0, 1), "Puuruuvi");
    EXPECT_EQ(f.grdTuote.currentRow(), 1);

    // Validate may keep the record: Save = 0 drops the change, Action = 0 stays.
    f.datTuote.Validate = [](int& action, int&) { action = forms::vbDataActionCancel; };
    f.txtNimike.setText(QStringLiteral("X"));
    f.datTuote.userMove(forms::vbDataActionMoveLast);
    EXPECT_EQ(f.datTuote.Recordset().AbsolutePosition(), 1);
    f.datTuote.Validate = [](int&, int& save) { save = 0; };
    f.datTuote.userMove(forms::vbDataActionMoveLast);
    EXPECT_EQ(f.txtNimike.Text(), "Naula");
    EXPECT_EQ(data.rows().at(1), "200|Mutteri|2");
    // At the last record the arrow stays there (EOFAction 0).
    f.datTuote.userMove(forms::vbDataActionMoveNext);
    EXPECT_EQ(f.txtNimike.Text(), "Naula");
}

TEST_F(DataControlTest, TwoDataControlsShareOneRecordset) {
    frmKaksi f;
    f.datRivit.setDatabaseName(data.path);
    f.datRivit.setRecordSource(QStringLiteral("Tuotteet"));
    f.datRivit.Refresh();
    f.grdRivit.setDataSource(&f.datRivit);
    f.txtNimike.setDataField(QStringLiteral("Nimike"));
    f.txtNimike.setDataSource(&f.datKortti);
    int cardMoves = 0;
    f.datKortti.Reposition = [&] { ++cardMoves; };

    f.datKortti.setRecordset(f.datRivit.Recordset());
    EXPECT_TRUE(f.datKortti.Recordset() == f.datRivit.Recordset());
    EXPECT_EQ(f.txtNimike.Text(), "Ruuvi");
    f.Show();

    // A move in the row view shows in the card view's box ...
    f.grdRivit.SetFocus();
    ui->keys(QStringLiteral("{DOWN}{DOWN}"));
    EXPECT_EQ(f.txtNimike.Text(), "Naula");
    EXPECT_GE(cardMoves, 3);
    // ... and a move through the card view's data control moves the row view's grid.
    f.datKortti.Recordset().MoveFirst();
    EXPECT_EQ(f.grdRivit.currentRow(), 0);
    // Even a move through a plain copy of the handle is seen on the next look.
    db::Recordset plain = f.datRivit.Recordset();
    plain.MoveLast();
    EXPECT_EQ(f.grdRivit.currentRow(), 2);
    forms::DataControl::syncAll();
    EXPECT_EQ(f.txtNimike.Text(), "Naula");

    // A record added through the card view's recordset appears in the grid.
    forms::DataRecordset rs = f.datKortti.Recordset();
    rs.AddNew();
    rs[0] = QStringLiteral("500");
    rs[1] = QStringLiteral("Sokka");
    rs.Update();
    EXPECT_EQ(f.grdRivit.ApproxCount(), 4);
    EXPECT_EQ(f.grdRivit.cellText(3, 1), "Sokka");
}

TEST_F(DataControlTest, ReadOnlyDataControlGivesAGridWithoutNewRowLine) {
    frmTuotteet f;
    f.datTuote.setReadOnly(true);
    openOn(f, data.path);
    EXPECT_EQ(f.grdTuote.displayRowCount(), 3);
    EXPECT_THROW(f.datTuote.Recordset().AddNew(), korvio::RuntimeError);
}

} // namespace

namespace {

// A bound box shows a number as the runtime writes it, with the decimal comma, and an
// edit typed that way is stored back as the number.
TEST(DataControlNumbers, BoundBoxShowsAndStoresNumbersWithTheDecimalComma) {
    forms::installHeadless();
    ProductDb data;
    {
        frmTuotteet f;
        f.txtNimike.setDataField(QStringLiteral("Hinta"));
        f.txtNimike.setDataSource(&f.datTuote);
        f.datTuote.setDatabaseName(data.path);
        f.datTuote.setRecordSource(QStringLiteral("Tuotteet"));
        f.datTuote.Refresh();
        EXPECT_EQ(f.txtNimike.Text(), "1,5");
        f.datTuote.Recordset().MoveLast();
        EXPECT_EQ(f.txtNimike.Text(), "0,25");
        f.txtNimike.setText(QStringLiteral("0,75"));
        f.txtNimike.setDataChanged(true);
        f.datTuote.UpdateRecord();
        f.datTuote.Recordset().MoveFirst();
        EXPECT_EQ(f.txtNimike.Text(), "1,5");
    }
    EXPECT_TRUE(data.rows().contains(QStringLiteral("300|Naula|0.75")));
    forms::resetAll();
}

} // namespace
