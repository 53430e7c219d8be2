// The grid drawn by Qt (offscreen): a QTableView over the grid model, where a click and
// typed keys edit a cell with the same events as headless and the record is stored.
#include "tests/platform/forms/GridTestSupport.h"

#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QtTest/QTest>

using namespace gridtest;

namespace {

class GridViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }
    void TearDown() override { forms::resetAll(); }
    ProductDb data;
};

void typeKey(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

void typeText(QWidget* w, const QString& text) {
    for (QChar c : text)
        typeKey(w, c.toUpper().unicode(), QString(c));
}

void clickCell(QTableView* t, int row, int col) {
    const QPoint p = t->visualRect(t->model()->index(row, col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, t->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(t->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, t->viewport()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(t->viewport(), &release);
}

TEST_F(GridViewTest, EditingACellInTheViewStoresTheRecordThroughTheGridEvents) {
    frmTuotteet f;
    openOn(f, data.path);
    auto* table = qobject_cast<QTableView*>(forms::qt::widgetOf(f.grdTuote));
    ASSERT_NE(table, nullptr);
    QApplication::processEvents();

    // Captions and widths come from the model; the new-row line is the fourth row.
    EXPECT_EQ(table->model()->rowCount(), 4);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Nimike");
    EXPECT_EQ(table->columnWidth(1), forms::qt::toPixels(f.grdTuote.Columns(1).Width()));
    f.grdTuote.Columns(2).setWidth(900);
    EXPECT_EQ(table->columnWidth(2), forms::qt::toPixels(900));
    EXPECT_EQ(table->model()->data(table->model()->index(2, 2)).toString(), "0,25");

    QStringList log;
    logEvents(f.grdTuote, log);
    clickCell(table, 1, 1);
    EXPECT_EQ(f.grdTuote.currentRow(), 1);
    EXPECT_EQ(f.grdTuote.Col(), 1);
    EXPECT_EQ(f.txtNimike.Text(), "Mutteri");

    typeText(table, QStringLiteral("Pultti"));
    EXPECT_TRUE(f.grdTuote.EditActive());
    EXPECT_EQ(table->model()->data(table->model()->index(1, 1)).toString(), "Pultti");
    typeKey(table, Qt::Key_Return, QStringLiteral("\r"));

    EXPECT_EQ(log, QStringList({"BeforeColEdit 1", "BeforeColUpdate 1", "AfterColUpdate 1", "BeforeUpdate",
                                "AfterUpdate"}));
    EXPECT_EQ(data.rows().at(1), "200|Pultti|2");

    // A column resized by the user is a ColResize the window may refuse.
    int resized = -1;
    f.grdTuote.ColResize = [&](int col, int& cancel) {
        resized = col;
        cancel = 1;
    };
    table->horizontalHeader()->resizeSection(0, 200);
    EXPECT_EQ(resized, 0);
    EXPECT_EQ(table->columnWidth(0), forms::qt::toPixels(f.grdTuote.Columns(0).Width()));
}

// The text of a cell its column cuts shows whole in a tooltip when the pointer rests on it; a
// text that fits shows none.
TEST_F(GridViewTest, ACutCellShowsItsWholeTextOnHover) {
    frmTuotteet f;
    f.Show();
    openOn(f, data.path);
    auto* table = qobject_cast<QTableView*>(forms::qt::widgetOf(f.grdTuote));
    ASSERT_NE(table, nullptr);
    QApplication::processEvents();
    auto hover = [&](int row, int col) {
        // The tooltip of the cell before is gone first.
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QPoint p = table->visualRect(table->model()->index(row, col)).center();
        QHelpEvent e(QEvent::ToolTip, p, table->viewport()->mapToGlobal(p));
        QApplication::sendEvent(table->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const struct {
        int width; // twips of the name column
        const char* shown;
    } cases[] = {{300, "Mutteri"}, {3000, ""}};
    // A short heading, so that the column is not widened to hold it.
    f.grdTuote.Columns(1).setCaption(QStringLiteral("N"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        f.grdTuote.Columns(1).setWidth(c.width);
        QApplication::processEvents();
        EXPECT_EQ(hover(1, 1), QString::fromUtf8(c.shown));
    }
    // The number column is wide enough for its numbers.
    EXPECT_EQ(hover(1, 0), "");
    QToolTip::hideText();
}

TEST_F(GridViewTest, DataControlArrowsMoveTheRecordAndTheGrid) {
    frmTuotteet f;
    f.datTuote.setVisible(true);
    f.datTuote.setCaption(QStringLiteral("tuotekortisto"));
    openOn(f, data.path);
    QWidget* bar = forms::qt::widgetOf(f.datTuote);
    ASSERT_NE(bar, nullptr);
    const auto buttons = bar->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 4); // first, previous, next, last
    buttons[3]->click();
    EXPECT_EQ(f.txtNimike.Text(), "Naula");
    EXPECT_EQ(f.grdTuote.currentRow(), 2);
    buttons[1]->click();
    EXPECT_EQ(f.txtNimike.Text(), "Mutteri");
    auto* table = qobject_cast<QTableView*>(forms::qt::widgetOf(f.grdTuote));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->currentIndex().row(), 1);
}

} // namespace
