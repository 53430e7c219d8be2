// The grid control model shared by the bound grid (DBGrid.h, rows of a data control's
// recordset) and the unbound grid (UnboundGrid.h, rows of a row provider): columns,
// current cell, cell and row editing with the classic update events, the new-row line,
// selected rows and the grid's keys. Views draw it; keys and clicks come back as calls.
#pragma once
#include "platform/forms/Control.h"
#include "platform/runtime/RuntimeError.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace forms {

class Grid;

// Error of a row number outside the shown rows (Row = n).
constexpr int gridErrInvalidRow = 6148;

// Column Alignment.
constexpr int dbgLeft = 0;
constexpr int dbgRight = 1;
constexpr int dbgCenter = 2;
constexpr int dbgGeneral = 3; // text left, numbers right

// TabAction: what Tab does inside the grid.
constexpr int dbgControlNavigation = 0; // Tab leaves the grid (classic default)
constexpr int dbgColumnNavigation = 1;  // Tab moves between columns, leaves at the ends
constexpr int dbgGridNavigation = 2;    // Tab moves between columns and wraps to the next row

// DirectionAfterEnter: where the cursor goes after Enter committed.
constexpr int dbgMoveNone = 0;
constexpr int dbgMoveRight = 1;
constexpr int dbgMoveDown = 2;

// Error event Response.
constexpr int dbgDataErrContinue = 0;
constexpr int dbgDataErrDisplay = 1;

// What changed in a grid, told to its view (beyond the Prop values of every control).
namespace gridchange {
constexpr int Columns = static_cast<int>(Prop::Custom) + 1; // columns added, removed, captions, widths
constexpr int Rows = static_cast<int>(Prop::Custom) + 2;    // records added, removed, read again
constexpr int Cell = static_cast<int>(Prop::Custom) + 3;    // current row's cells or the editor text
constexpr int Current = static_cast<int>(Prop::Custom) + 4; // current cell or first shown row moved
constexpr int Selection = static_cast<int>(Prop::Custom) + 5;
} // namespace gridchange

class GridColumn {
  public:
    int ColIndex() const { return m_index; }

    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    const QString& DataField() const { return m_dataField; }
    void setDataField(const QString& v);
    int Width() const { return m_width; } // twips
    void setWidth(int twips);
    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    bool Locked() const { return m_locked; }
    void setLocked(bool v) { m_locked = v; }
    int Alignment() const { return m_alignment; }
    void setAlignment(int v);
    const QString& NumberFormat() const { return m_numberFormat; }
    void setNumberFormat(const QString& v);
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& v) { m_tag = v; }

    // The cell of the current row: while it is edited the typed text, while the row waits
    // to be written the pending value. Setting them changes the row like typing did,
    // without the cell update events (the row update events still come on leaving it).
    QVariant Value() const;
    void setValue(const QVariant& v);
    QString Text() const;
    void setText(const QString& v);
    // The cell of another row, by its bookmark.
    QVariant CellValue(const QVariant& bookmark) const;
    QString CellText(const QVariant& bookmark) const;

  private:
    friend class Grid;
    GridColumn(Grid* grid, int index) : m_grid(grid), m_index(index) {}
    Grid* m_grid;
    int m_index;
    QString m_caption;
    QString m_dataField;
    int m_width = 1500;
    bool m_visible = true;
    bool m_locked = false;
    int m_alignment = dbgGeneral;
    QString m_numberFormat;
    QString m_tag;
};

// The bookmarks of the selected rows.
class GridSelBookmarks {
  public:
    int Count() const { return m_items.size(); }
    QVariant Item(int i) const; // 9 when out of range
    QVariant operator()(int i) const { return Item(i); }
    void Add(const QVariant& bookmark);
    void Remove(int i);
    void clear();
    bool contains(const QVariant& bookmark) const;
    const QVector<QVariant>& items() const { return m_items; }

  private:
    friend class Grid;
    explicit GridSelBookmarks(Grid* grid) : m_grid(grid) {}
    Grid* m_grid;
    QVector<QVariant> m_items;
};

// The width (twips) a column needs to show each of these texts whole in the grid's font,
// as the backend measures it: the widest text with the cell's margins.
int textColumnWidth(const Grid& grid, const QStringList& texts);

class Grid : public Control {
  public:
    ~Grid() override;

    // --- Columns ---
    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    GridColumn& Columns(int index) const;           // error 9 when out of range
    GridColumn& Columns(const QString& name) const; // by DataField, then Caption; error 3265
    GridColumn& addColumn(int before = -1);         // Columns.Add
    void removeColumn(int index);
    // Sets the number of columns (new ones get empty captions and unbound fields).
    void setColumnCount(int n);

    // --- Rows and the current cell ---
    // Records shown (the new-row line not counted).
    int ApproxCount() const;
    // Current row counted from the first shown row, as the classic Row; setting it to a row
    // that is not shown raises error 6148. Inside BeforeColUpdate setting it only points
    // the column texts at that row, so a handler can read the row above and come back.
    int Row() const;
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    // Current row counted from the first record; ApproxCount() on the new-row line.
    int currentRow() const;
    // Moves to a row counted from the first record (commits the row being left).
    void setCurrentRow(int row);
    bool isOnAddNewRow() const;
    QVariant Bookmark() const;
    void setBookmark(const QVariant& bookmark);
    // Bookmark of a shown row (counted from the first shown row); Null past the records.
    QVariant RowBookmark(int row) const;
    // First shown record (counted from the first record) and the number of rows shown.
    int FirstRow() const { return m_firstRow; }
    void setFirstRow(int row);
    int VisibleRows() const;
    int LeftCol() const { return m_leftCol; }
    void setLeftCol(int col);
    // Scrolls by columns and rows as the classic Scroll method.
    void Scroll(int cols, int rows);
    int RowHeight() const { return m_rowHeight; }
    void setRowHeight(int twips);

    // --- Editing ---
    // Text of the current cell (as Columns(Col()).Text).
    QString Text() const;
    void setText(const QString& v);
    bool EditActive() const { return m_editActive; }
    // True opens the current cell for editing with its text, False commits the cell.
    void setEditActive(bool v);
    // The current row has changes not yet written; setting False drops them.
    bool DataChanged() const { return m_rowDirty || m_editActive; }
    void setDataChanged(bool v);
    // Caret and selection of the cell being edited.
    int SelStart() const { return m_caret; }
    void setSelStart(int v);
    int SelLength() const;
    void setSelLength(int v);

    bool AllowAddNew() const { return m_allowAddNew; }
    void setAllowAddNew(bool v);
    bool AllowUpdate() const { return m_allowUpdate; }
    void setAllowUpdate(bool v) { m_allowUpdate = v; }
    bool AllowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool v) { m_allowDelete = v; }
    int TabAction() const { return m_tabAction; }
    void setTabAction(int v) { m_tabAction = v; }
    int DirectionAfterEnter() const { return m_directionAfterEnter; }
    void setDirectionAfterEnter(int v) { m_directionAfterEnter = v; }
    bool ColumnHeaders() const { return m_columnHeaders; }
    void setColumnHeaders(bool v);
    bool RecordSelectors() const { return m_recordSelectors; }
    void setRecordSelectors(bool v);
    // Scroll bars: 0 none, 1 horizontal, 2 vertical, 3 both, 4 each as needed (default).
    int ScrollBars() const { return m_scrollBars; }
    void setScrollBars(int v);
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);

    GridSelBookmarks& SelBookmarks() { return m_sel; }
    const GridSelBookmarks& SelBookmarks() const { return m_sel; }

    // Writes the row being edited (the classic Update method); false when refused.
    bool Update();
    // Reads the rows again; an edit in progress is dropped.
    void Refresh();
    // Builds the columns again from the source (one per field for a bound grid).
    virtual void ReBind();

    // --- Events ---
    Event<int, const QVariant&, int&> BeforeColUpdate; // ColIndex, OldValue, Cancel
    Event<int> AfterColUpdate;                         // ColIndex
    Event<int, int, int&> BeforeColEdit;               // ColIndex, KeyAscii, Cancel
    Event<int> ColEdit;                                // ColIndex
    Event<int&> BeforeUpdate;                          // Cancel
    Event<> AfterUpdate;
    Event<int&> BeforeInsert; // Cancel
    Event<> AfterInsert;
    Event<int&> BeforeDelete; // Cancel
    Event<> AfterDelete;
    Event<const QVariant&, int> RowColChange; // LastRow (bookmark), LastCol
    Event<int, int&> ColResize;               // ColIndex, Cancel
    Event<int> HeadClick;                     // ColIndex
    Event<> Change;                           // the edited cell's text changed
    Event<int&> SelChange;                    // Cancel
    Event<int, int&> Error;                   // DataError, Response
    Event<> Scrolled;

    // --- For views: what the user did ---
    // Clicked a cell (row counted from the first record): moves there, then Click.
    void userClickCell(int row, int col);
    void userDblClickCell(int row, int col);
    void userHeadClick(int col);
    // Dragged a column edge; ColResize may refuse. Returns whether the width was taken.
    bool userResizeColumn(int col, int twips);
    // Clicked a record selector: selects that row only, or adds/removes it with Ctrl.
    void userSelectRow(int row, bool ctrl);
    // Scrolled so that this record is the first shown.
    void userScrollTo(int firstRow);
    // Scrolled sideways so that this column is the first shown at the left edge.
    void userScrollLeftTo(int leftCol);

    // --- For views: what to draw ---
    // Rows to draw: the records and, when AllowAddNew, the new-row line.
    int displayRowCount() const;
    QString cellText(int row, int col) const;
    QVariant cellValue(int row, int col) const;
    const QString& editText() const { return m_editText; }
    bool isRowSelected(int row) const;

    // --- Control ---
    bool canFocus() const override { return true; }
    bool wantsKey(int keyCode, int shift) const override;
    bool defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;
    bool allowFocusLeave() override;
    void formUnloading() override;
    void focusChanged(bool gained) override;
    QVariant defaultValue() const override { return Text(); }
    void setDefaultValue(const QVariant& v) override { setText(v.toString()); }

  protected:
    Grid(ControlKind kind, Place where, const QString& name, const Geometry& geo);

    // --- The rows behind the grid ---
    virtual int sourceRowCount() const = 0;
    virtual QVariant sourceValue(int row, int col) const = 0;
    virtual QVariant sourceBookmark(int row) const = 0;
    virtual int sourceRowOf(const QVariant& bookmark) const = 0; // -1 when unknown
    virtual bool sourceCanAdd() const { return false; }
    // Starts a new record for the new-row line.
    virtual void sourceBeginAdd() {}
    // Puts a committed cell into the row's edit (may raise RuntimeError).
    virtual void sourceWriteCell(int row, int col, const QVariant& value) {
        (void)row, (void)col, (void)value;
    }
    // Writes the row; returns the row the written record now has.
    virtual int sourceCommitRow(int row, bool adding, const QMap<int, QVariant>& values) = 0;
    virtual void sourceCancelRow(bool adding) { (void)adding; }
    virtual void sourceDeleteRow(int row) { (void)row; }
    // The current row moved in the grid (a bound grid moves its recordset).
    virtual void sourceSetCurrent(int row) { (void)row; }
    // Notices changes made to the source behind the grid's back.
    virtual void sourceSync() {}
    // Column set-up for ReBind: names of the source's fields, or empty.
    virtual QStringList sourceFieldNames() const { return {}; }
    // Refresh: forget what was read from the source.
    virtual void sourceRefresh() {}

    // For derived grids reacting to their source.
    void sourceMovedTo(int row);      // the source's current record moved
    void sourceRowsChanged();         // records added, removed or read again
    void sourceRowWrittenElsewhere(); // code wrote or dropped the pending row itself
    // The rows were read anew from a new source: the grid shows them from its first column,
    // with the cursor there, as a grid just filled does. An edit in progress keeps its place.
    void sourceReread();
    bool isAdding() const { return m_adding; }
    bool rowPending() const { return m_rowDirty; }
    int rowIndex() const { return m_row; }
    bool inGridOperation() const { return m_busy > 0; }
    void notifyGrid(int what) const { notify(static_cast<Prop>(what)); }
    int columnOfField(const QString& field) const;

  private:
    friend class GridColumn;
    friend class GridSelBookmarks;
    struct Busy;

    int lastRowIndex() const;
    bool canEditCell(int row, int col) const;
    bool beginEdit(int keyAscii, bool replace);
    void typeText(const QString& text);
    bool commitCell();
    bool commitRow();
    void cancelCellEdit();
    void cancelRowEdit();
    bool gotoCell(int row, int col);
    void ensureVisible();
    int nextVisibleCol(int from, int step) const;
    int firstVisibleCol() const;
    int lastVisibleCol() const;
    bool deleteSelectedRows();
    void reportError(const korvio::RuntimeError& e);
    QVariant storedValue(int row, int col) const;
    void setPendingCell(int col, const QVariant& value);
    void renumberColumns();

    std::vector<std::unique_ptr<GridColumn>> m_columns;
    GridSelBookmarks m_sel{this};
    QString m_caption;
    int m_row = 0;
    int m_col = 0;
    int m_firstRow = 0;
    int m_leftCol = 0;
    int m_rowHeight = 225;
    bool m_allowAddNew = false;
    bool m_allowUpdate = true;
    bool m_allowDelete = false;
    int m_tabAction = dbgControlNavigation;
    int m_directionAfterEnter = dbgMoveNone;
    bool m_columnHeaders = true;
    bool m_recordSelectors = true;
    int m_scrollBars = 4;

    bool m_editActive = false;
    QString m_editText;
    int m_caret = 0;
    int m_anchor = 0;
    QVariant m_editOriginal;
    bool m_rowDirty = false;
    bool m_adding = false;
    QMap<int, QVariant> m_pending;
    int m_busy = 0;
    // While BeforeColUpdate runs, Row = n only looks at another row (the cell above, say)
    // and Row = the edited row again comes back; the edit stays where it is.
    int m_inColUpdate = 0;
    int m_peekRow = -1;
};

} // namespace forms
