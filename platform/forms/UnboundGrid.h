// The unbound grid: rows fetched from and written back to a row provider that the window
// owns (the order window's header grids over their caption/value arrays). It has the
// columns, editing and events of every grid; a row's changed cells are handed to the
// provider when the row is left or Enter is pressed.
#pragma once
#include "platform/forms/Grid.h"

namespace forms {

// What an unbound grid shows: a fixed table of cells indexed (row, column) from 0.
class GridRowProvider {
  public:
    virtual ~GridRowProvider() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    // Null (an invalid QVariant) outside the table.
    virtual QVariant cell(int row, int col) const = 0;
    // False refuses the value (outside the table); the grid then drops the row's write.
    virtual bool setCell(int row, int col, const QVariant& value) = 0;
};

class UnboundGrid : public Grid {
  public:
    UnboundGrid(Place where, const QString& name, const Geometry& geo = {},
                ControlKind kind = ControlKind::TDBGrid);

    GridRowProvider* rowProvider() const { return m_provider; }
    // Takes the provider's column count when the grid has no columns yet.
    void setRowProvider(GridRowProvider* provider);
    // Columns again from the provider's column count.
    void ReBind() override;

  protected:
    int sourceRowCount() const override;
    QVariant sourceValue(int row, int col) const override;
    QVariant sourceBookmark(int row) const override;
    int sourceRowOf(const QVariant& bookmark) const override;
    int sourceCommitRow(int row, bool adding, const QMap<int, QVariant>& values) override;

  private:
    GridRowProvider* m_provider = nullptr;
};

} // namespace forms
