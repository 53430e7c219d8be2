// The Qt drawing of the grids and the data control: a QTableView over a table model that
// reads the grid model, and a small bar with the data control's arrows. Keys typed into
// the table go to the window model, which edits the cell and raises the grid's events.
#pragma once
#include "platform/forms/qt/WidgetView.h"

#include <QAbstractTableModel>
#include <QPointer>

class QTableView;
class QLabel;

namespace forms {
class Grid;
class DataControl;
} // namespace forms

namespace forms::qt {

// Registers the widget factories of the grid kinds (DBGrid, TDBGrid) and of the data
// control with the Qt backend. Call once after install().
void registerDataWidgets();

// The rows and columns of a grid model as Qt sees them. Nothing is editable through Qt:
// typing reaches the grid model as keys.
class GridTableModel : public QAbstractTableModel {
  public:
    explicit GridTableModel(Grid& grid, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void resetAll();
    void rowChanged(int row);
    // The table that shows the rows: a cell cut by its column shows its whole text as a tooltip.
    void setTable(QTableView* table) { m_table = table; }
    // The grid is going away: the table shows nothing from now on.
    void detach();
    Grid* grid() const { return m_grid; }

  private:
    bool cut(const QString& text, int col) const;
    Grid* m_grid;
    // The table owns this model, so it outlives it.
    QTableView* m_table = nullptr;
};

class GridView : public WidgetView {
  public:
    GridView(Grid& grid, QTableView* table);
    ~GridView() override;

    void changed(Prop what) override;
    void detached() override;
    void syncAll() override;
    bool modelEdits() const override { return true; }

    QTableView* table() const;
    GridTableModel* tableModel() const { return m_model; }

  private:
    void applyColumns();
    void applyCurrent();
    // The scroll bar's value of the first column in sight and back: by whole columns the
    // bar counts the shown columns left of it, otherwise it counts pixels.
    // True when the grid scrolls sideways by whole columns (it has a sideways scroll bar).
    bool byColumns() const;
    int scrollValueOf(int leftCol) const;
    int leftColOf(int scrollValue) const;
    // The grid scrolled sideways to its end stands with its first column in sight whole at
    // the left edge (not with the last column at the right edge), as every other position does.
    void alignLeftEdge();
    Grid& m_grid;
    GridTableModel* m_model;
    // The current cell last brought into sight: the view scrolls to the cursor only when it
    // moved, so scrolling with the wheel does not jump back to it.
    int m_shownRow = -1;
    int m_shownCol = -1;
    // The model's first column at the left edge that the view last showed or told it.
    int m_shownLeft = 0;
};

class DataControlView : public WidgetView {
  public:
    DataControlView(DataControl& data, QWidget* bar, QLabel* caption);
    void changed(Prop what) override;
    void syncAll() override;

  private:
    DataControl& m_data;
    QPointer<QLabel> m_caption;
};

} // namespace forms::qt
