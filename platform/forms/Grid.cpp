/*
 * Holds the model of a data grid: the current cell, the scroll position, at most one open cell
 * editor and the unsaved values of the current row, over a row source reached through the
 * source... calls. A typed character goes from defaultKeyPress through beginEdit to typeText and
 * changes just the editor's text. commitCell hands that text to the source and notes it in
 * m_pending; commitRow then has the source store the whole row. gotoCell runs these commits before
 * it moves the cursor, so a handler's cancel or a failed write keeps the cursor where it is.
 * Changes are announced to the view through notifyGrid.
 */
#include "platform/forms/Grid.h"
#include "platform/forms/Act.h"

#include "platform/forms/Backend.h"
#include "platform/forms/BoundValue.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace forms {

// Counts the grid's own operations, so that notifications its source sends back while the
// grid writes or moves it are not taken for changes made by code.
struct Grid::Busy {
    Grid& g;
    // A count, not a flag, so that scopes can nest; the destructor also lowers it when a source
    // call throws. While it is above zero, sourceMovedTo and sourceRowsChanged return at once.
    explicit Busy(Grid& grid) : g(grid) { ++g.m_busy; }
    ~Busy() { --g.m_busy; }
};

// --- GridColumn ---

void GridColumn::setCaption(const QString& v) {
    m_caption = v;
    m_grid->notifyGrid(gridchange::Columns);
}

void GridColumn::setDataField(const QString& v) {
    // Another field means other cell contents, so this announces Rows, where a mere change of
    // looks announces Columns.
    m_dataField = v;
    m_grid->notifyGrid(gridchange::Rows);
}

void GridColumn::setWidth(int twips) {
    // A negative width is stored as 0.
    m_width = std::max(0, twips);
    m_grid->notifyGrid(gridchange::Columns);
}

void GridColumn::setVisible(bool v) {
    m_visible = v;
    m_grid->notifyGrid(gridchange::Columns);
}

void GridColumn::setAlignment(int v) {
    m_alignment = v;
    m_grid->notifyGrid(gridchange::Columns);
}

void GridColumn::setNumberFormat(const QString& v) {
    m_numberFormat = v;
    m_grid->notifyGrid(gridchange::Rows);
}

QVariant GridColumn::Value() const {
    // While a BeforeColUpdate handler peeks at another row (see setRow), the value comes straight
    // from the source, past the editor and the pending values.
    if (m_grid->m_peekRow >= 0) return m_grid->storedValue(m_grid->m_peekRow, m_index);
    return m_grid->cellValue(m_grid->currentRow(), m_index);
}

void GridColumn::setValue(const QVariant& v) {
    Grid& g = *m_grid;
    // The column whose cell is open gets new editor text, and the source hears of it at
    // commitCell. This is how a BeforeColUpdate handler can replace what was typed. Other columns
    // are written through setPendingCell.
    if (g.m_editActive && g.m_col == m_index) {
        g.m_editText = displayText(v);
        g.m_caret = g.m_anchor = g.m_editText.size();
        g.notifyGrid(gridchange::Cell);
        return;
    }
    g.setPendingCell(m_index, v);
}

QString GridColumn::Text() const {
    if (m_grid->m_peekRow >= 0)
        return displayText(m_grid->storedValue(m_grid->m_peekRow, m_index), m_numberFormat);
    return m_grid->cellText(m_grid->currentRow(), m_index);
}

void GridColumn::setText(const QString& v) {
    setValue(v);
}

QVariant GridColumn::CellValue(const QVariant& bookmark) const {
    // A bookmark the source does not know gives an empty value, not an error. For the current
    // row's bookmark the unsaved values are returned, since cellValue looks at them first.
    const int row = m_grid->sourceRowOf(bookmark);
    if (row < 0) return {};
    return m_grid->cellValue(row, m_index);
}

QString GridColumn::CellText(const QVariant& bookmark) const {
    const int row = m_grid->sourceRowOf(bookmark);
    if (row < 0) return {};
    return m_grid->cellText(row, m_index);
}

// --- GridSelBookmarks ---

QVariant GridSelBookmarks::Item(int i) const {
    if (i < 0 || i >= m_items.size()) korvio::raise(korvio::err::SubscriptOutOfRange);
    return m_items[i];
}

void GridSelBookmarks::Add(const QVariant& bookmark) {
    // Empty bookmarks, such as Bookmark() gives on the new-row line, and duplicates are ignored
    // without a notification.
    if (!bookmark.isValid() || contains(bookmark)) return;
    m_items.append(bookmark);
    m_grid->notifyGrid(gridchange::Selection);
}

void GridSelBookmarks::Remove(int i) {
    if (i < 0 || i >= m_items.size()) korvio::raise(korvio::err::SubscriptOutOfRange);
    m_items.removeAt(i);
    m_grid->notifyGrid(gridchange::Selection);
}

void GridSelBookmarks::clear() {
    if (m_items.isEmpty()) return;
    m_items.clear();
    m_grid->notifyGrid(gridchange::Selection);
}

bool GridSelBookmarks::contains(const QVariant& bookmark) const {
    return std::any_of(m_items.begin(), m_items.end(), [&](const QVariant& v) { return v == bookmark; });
}

// --- Grid ---

Grid::Grid(ControlKind kind, Place where, const QString& name, const Geometry& geo)
    : Control(kind, where, name, geo) {}

Grid::~Grid() = default;

GridColumn& Grid::Columns(int index) const {
    if (index < 0 || index >= ColumnCount()) korvio::raise(korvio::err::SubscriptOutOfRange);
    return *m_columns[static_cast<size_t>(index)];
}

GridColumn& Grid::Columns(const QString& name) const {
    // Fields are searched through all columns before captions, ignoring case. If column 0 has the
    // caption "Nimi" and column 1 the field "nimi", then Columns("NIMI") gives column 1.
    for (const auto& c : m_columns)
        if (c->DataField().compare(name, Qt::CaseInsensitive) == 0) return *c;
    for (const auto& c : m_columns)
        if (c->Caption().compare(name, Qt::CaseInsensitive) == 0) return *c;
    korvio::raise(korvio::err::ItemNotInCollection);
}

int Grid::columnOfField(const QString& field) const {
    for (const auto& c : m_columns)
        if (c->DataField().compare(field, Qt::CaseInsensitive) == 0) return c->ColIndex();
    return -1;
}

// Each column addresses its cells by m_index, so it must equal the column's place in m_columns;
// this has to run after every insertion or removal.
void Grid::renumberColumns() {
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = static_cast<int>(i);
}

GridColumn& Grid::addColumn(int before) {
    // A position outside 0 to ColumnCount() means append.
    if (before < 0 || before > ColumnCount()) before = ColumnCount();
    auto* raw = new GridColumn(this, before);
    m_columns.insert(m_columns.begin() + before, std::unique_ptr<GridColumn>(raw));
    renumberColumns();
    notifyGrid(gridchange::Columns);
    // The reference stays good when the vector grows, since the vector holds pointers to the
    // columns; it ends when the column is removed.
    return *raw;
}

void Grid::removeColumn(int index) {
    if (index < 0 || index >= ColumnCount()) korvio::raise(korvio::err::SubscriptOutOfRange);
    m_columns.erase(m_columns.begin() + index);
    renumberColumns();
    // Keeps the cursor on an existing column: with three columns and the cursor on 2, removing one
    // leaves it on 1. With no columns left it is 0.
    if (m_col >= ColumnCount()) m_col = std::max(0, ColumnCount() - 1);
    notifyGrid(gridchange::Columns);
}

void Grid::setColumnCount(int n) {
    n = std::max(0, n);
    // Columns are added and removed at the right end, so those that stay keep their settings.
    while (ColumnCount() < n)
        addColumn();
    while (ColumnCount() > n)
        removeColumn(ColumnCount() - 1);
}

void Grid::ReBind() {
    const QStringList names = sourceFieldNames();
    // A source that names no fields leaves the present columns as they are; otherwise they are
    // replaced by one column for each field, and references to the old ones end here.
    if (!names.isEmpty()) {
        m_columns.clear();
        for (const QString& n : names) {
            GridColumn& c = addColumn();
            c.m_caption = n;
            c.m_dataField = n;
        }
    }
    m_col = std::clamp(m_col, 0, std::max(0, ColumnCount() - 1));
    Refresh();
    notifyGrid(gridchange::Columns);
}

int Grid::ApproxCount() const {
    return sourceRowCount();
}

int Grid::lastRowIndex() const {
    const int n = sourceRowCount();
    // The line for a new row counts as one row past the source's. With 5 rows the last index is 5
    // when adding is possible and 4 when not; an empty source without adding gives -1, which
    // callers must allow for.
    return (m_allowAddNew && sourceCanAdd()) ? n : n - 1;
}

int Grid::displayRowCount() const {
    return lastRowIndex() + 1;
}

int Grid::currentRow() const {
    // The sync may move the cursor or change other state even though the getter is const, hence
    // the cast. Read m_row directly only after a sync.
    const_cast<Grid*>(this)->sourceSync();
    return m_row;
}

bool Grid::isOnAddNewRow() const {
    // Also true for an empty source that takes no new rows, since row 0 is not below a count of 0.
    return currentRow() >= sourceRowCount();
}

int Grid::VisibleRows() const {
    const int headers = m_columnHeaders ? m_rowHeight : 0;
    // The headings take the height of one row: a height of 2400 with rows of 240 shows 9 rows. The
    // result is at least 1, so that paging moves and ensureVisible has a row to work with.
    return std::max(1, (Height() - headers) / std::max(1, m_rowHeight));
}

int Grid::Row() const {
    if (m_peekRow >= 0) return m_peekRow - m_firstRow;
    // Counted from the first row shown: with m_firstRow 10 and the cursor on 12 this is 2. It is
    // negative when the cursor is scrolled off above.
    return currentRow() - m_firstRow;
}

void Grid::setRow(int row) {
    sourceSync();
    const int target = m_firstRow + row;
    // The row is relative to the window, so it must be one of the visible rows and exist. With
    // m_firstRow 10 and 9 visible rows, 0 to 8 mean rows 10 to 18.
    if (row < 0 || row >= VisibleRows() || target > lastRowIndex())
        korvio::raise(gridErrInvalidRow, QStringLiteral("Virheellinen rivinumero"));
    // Inside BeforeColUpdate a real move would commit the same cell again. So the row is just
    // noted for reading, and choosing the current row ends the peek. commitCell clears m_peekRow
    // after the handler.
    if (m_inColUpdate > 0) {
        m_peekRow = target == m_row ? -1 : target;
        return;
    }
    gotoCell(target, m_col);
}

void Grid::setCol(int col) {
    if (col < 0 || col >= ColumnCount()) korvio::raise(korvio::err::InvalidPropertyValue);
    sourceSync();
    gotoCell(m_row, col);
}

void Grid::setCurrentRow(int row) {
    sourceSync();
    // Takes an absolute row, unlike setRow, and the new-row line is allowed. A commit refused in
    // gotoCell leaves the cursor in place without an error.
    if (row < 0 || row > lastRowIndex())
        korvio::raise(gridErrInvalidRow, QStringLiteral("Virheellinen rivinumero"));
    gotoCell(row, m_col);
}

QVariant Grid::Bookmark() const {
    const int row = currentRow();
    // The new-row line has no bookmark yet, so the result is an empty value.
    if (row >= sourceRowCount()) return {};
    return sourceBookmark(row);
}

void Grid::setBookmark(const QVariant& bookmark) {
    sourceSync();
    const int row = sourceRowOf(bookmark);
    if (row < 0) korvio::raise(korvio::err::InvalidArgument, QStringLiteral("Virheellinen kirjanmerkki"));
    gotoCell(row, m_col);
}

QVariant Grid::RowBookmark(int row) const {
    const int abs = m_firstRow + row;
    if (row < 0 || abs >= sourceRowCount()) return {};
    return sourceBookmark(abs);
}

void Grid::setFirstRow(int row) {
    // Scrolling leaves the cursor alone, so the current row may go out of view. Scrolled is raised
    // just when the first row really changes.
    row = std::clamp(row, 0, std::max(0, lastRowIndex()));
    if (row == m_firstRow) return;
    m_firstRow = row;
    notifyGrid(gridchange::Current);
    Scrolled();
}

void Grid::setLeftCol(int col) {
    col = std::clamp(col, 0, std::max(0, ColumnCount() - 1));
    if (col == m_leftCol) return;
    m_leftCol = col;
    notifyGrid(gridchange::Current);
    Scrolled();
}

void Grid::Scroll(int cols, int rows) {
    setLeftCol(m_leftCol + cols);
    setFirstRow(m_firstRow + rows);
}

void Grid::setRowHeight(int twips) {
    m_rowHeight = std::max(1, twips);
    notifyGrid(gridchange::Columns);
}

void Grid::setAllowAddNew(bool v) {
    m_allowAddNew = v;
    notifyGrid(gridchange::Rows);
}

void Grid::setColumnHeaders(bool v) {
    m_columnHeaders = v;
    notifyGrid(gridchange::Columns);
}

void Grid::setRecordSelectors(bool v) {
    m_recordSelectors = v;
    notifyGrid(gridchange::Columns);
}

void Grid::setScrollBars(int v) {
    m_scrollBars = v;
    notifyGrid(gridchange::Columns);
}

void Grid::setCaption(const QString& v) {
    m_caption = v;
    notify(Prop::Caption);
}

QString Grid::Text() const {
    if (m_peekRow >= 0 && ColumnCount() > 0) return Columns(m_col).Text();
    if (m_editActive) return m_editText;
    if (ColumnCount() == 0) return {};
    return cellText(currentRow(), m_col);
}

void Grid::setText(const QString& v) {
    if (ColumnCount() == 0) return;
    Columns(m_col).setText(v);
}

QVariant Grid::storedValue(int row, int col) const {
    // Reads the source alone, never unsaved values; the new-row line and positions out of range
    // give an empty value.
    if (row < 0 || row >= sourceRowCount() || col < 0 || col >= ColumnCount()) return {};
    return sourceValue(row, col);
}

QVariant Grid::cellValue(int row, int col) const {
    // On the current row the open editor wins over a pending value, and that over the source, so
    // handlers see what the user sees before the row is stored.
    if (row == m_row) {
        if (m_editActive && col == m_col) return m_editText;
        auto it = m_pending.constFind(col);
        if (it != m_pending.constEnd()) return *it;
    }
    return storedValue(row, col);
}

QString Grid::cellText(int row, int col) const {
    if (row == m_row) {
        if (m_editActive && col == m_col) return m_editText;
        auto it = m_pending.constFind(col);
        // A pending text is shown as it was typed; the column's number format is applied to other
        // types and to stored values.
        if (it != m_pending.constEnd())
            return it->typeId() == QMetaType::QString ? it->toString()
                                                      : displayText(*it, Columns(col).NumberFormat());
    }
    if (col < 0 || col >= ColumnCount()) return {};
    return displayText(storedValue(row, col), Columns(col).NumberFormat());
}

bool Grid::isRowSelected(int row) const {
    if (row < 0 || row >= sourceRowCount()) return false;
    return m_sel.contains(sourceBookmark(row));
}

void Grid::setPendingCell(int col, const QVariant& v) {
    sourceSync();
    const int row = m_row;
    if (row > lastRowIndex() || col < 0 || col >= ColumnCount()) return;
    const QVariant current = cellValue(row, col);
    // Writing what the cell already shows must not make the row dirty. Validity is compared too,
    // so that setting Null over an empty text still counts as a change.
    if (displayText(current) == displayText(v) && current.isValid() == v.isValid()) return;
    if (!current.isValid() && v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return; // an empty text over Null changes nothing
    Busy busy(*this);
    // The first value on the new-row line opens a new row in the source; m_adding keeps the next
    // values from opening another.
    if (row >= sourceRowCount() && !m_adding) {
        if (!sourceCanAdd()) return;
        sourceBeginAdd();
        m_adding = true;
    }
    try {
        sourceWriteCell(row, col, v);
    } catch (const korvio::RuntimeError& e) {
        // The error ends here, in the Error event or a message, and is not thrown on to the
        // caller. The pending value is recorded just after a write that succeeded.
        reportError(e);
        return;
    }
    m_pending[col] = v;
    m_rowDirty = true;
    notifyGrid(gridchange::Cell);
}

void Grid::setDataChanged(bool v) {
    // Setting True does nothing; False drops the open cell first and then the whole row's changes.
    if (v) return;
    if (m_editActive) cancelCellEdit();
    if (m_rowDirty || m_adding) cancelRowEdit();
}

bool Grid::canEditCell(int row, int col) const {
    if (col < 0 || col >= ColumnCount() || Columns(col).Locked() || !Enabled()) return false;
    // On the new-row line the right to add decides, not m_allowUpdate, so a grid can take new rows
    // while its stored rows stay read-only.
    if (row >= sourceRowCount()) return m_allowAddNew && sourceCanAdd();
    return m_allowUpdate;
}

// Returns whether an editor is open afterwards. BeforeColEdit may refuse, and so may BeforeInsert,
// which is raised just for the first edit of a new row.
bool Grid::beginEdit(int keyAscii, bool replace) {
    if (m_editActive) return true;
    sourceSync();
    if (!canEditCell(m_row, m_col)) return false;
    int cancel = 0;
    BeforeColEdit(m_col, keyAscii, cancel);
    if (cancel) return false;
    if (m_row >= sourceRowCount() && !m_adding) {
        cancel = 0;
        BeforeInsert(cancel);
        if (cancel) return false;
        Busy busy(*this);
        sourceBeginAdd();
        m_adding = true;
    }
    // Must be read before m_editActive is set, since cellValue would then return the editor's
    // text. commitCell compares against it.
    m_editOriginal = cellValue(m_row, m_col);
    // With replace the editor starts empty, so the first typed character overwrites the cell;
    // without it the shown text is opened with the caret at its end.
    m_editText = replace ? QString() : cellText(m_row, m_col);
    m_caret = m_anchor = m_editText.size();
    m_editActive = true;
    ColEdit(m_col);
    notifyGrid(gridchange::Cell);
    return true;
}

void Grid::setEditActive(bool v) {
    if (v)
        beginEdit(0, false);
    else
        commitCell();
}

int Grid::SelLength() const {
    return std::abs(m_caret - m_anchor);
}

void Grid::setSelStart(int v) {
    m_caret = m_anchor = std::clamp(v, 0, static_cast<int>(m_editText.size()));
}

void Grid::setSelLength(int v) {
    // The anchor goes to the left end of the old selection and the caret to the right end of the
    // new one. In a text of 5 characters with the caret at 2, a length of 10 selects 2 to 5.
    m_anchor = std::min(static_cast<int>(m_editText.size()), std::min(m_caret, m_anchor));
    m_caret = std::clamp(m_anchor + v, 0, static_cast<int>(m_editText.size()));
}

void Grid::typeText(const QString& text) {
    // Replaces the selection, or inserts at the caret when there is none: "abcd" with 1 to 3
    // selected and "x" typed becomes "axd" with the caret at 2. An empty text deletes the
    // selection, as Delete and Backspace use it. An editor must be open.
    const int from = std::min(m_caret, m_anchor);
    const int len = std::abs(m_caret - m_anchor);
    m_editText.replace(from, len, text);
    m_caret = m_anchor = from + text.size();
    notifyGrid(gridchange::Cell);
    Change();
}

// Returns false when the cell may not be left: the handler cancelled or the source refused the
// text. True also covers a cell with no editor open.
bool Grid::commitCell() {
    if (!m_editActive) return true;
    const int col = m_col;
    const QVariant old = m_editOriginal;
    // The editor was opened with formatted text, so the comparison uses the same format. A value
    // whose format hides decimals is thus not overwritten with the shortened text when nobody
    // typed, and no update events are raised.
    if (m_editText == displayText(old, Columns(col).NumberFormat()) ||
        (!old.isValid() && m_editText.isEmpty())) {
        m_editActive = false;
        notifyGrid(gridchange::Cell);
        return true;
    }
    int cancel = 0;
    // Raised around the handler so that setRow peeks instead of moving. The catch below must undo
    // it too, or Row would go on peeking after a handler that failed.
    ++m_inColUpdate;
    try {
        BeforeColUpdate(col, old, cancel);
    } catch (...) {
        --m_inColUpdate;
        m_peekRow = -1;
        throw;
    }
    --m_inColUpdate;
    m_peekRow = -1;
    if (!m_editActive) return true; // the handler dropped the edit itself (Refresh, DataChanged = False)
    if (cancel) {
        // The old value stays; the cursor stays in the cell.
        m_editActive = false;
        notifyGrid(gridchange::Cell);
        return false;
    }
    // Taken after the handler, which may have put other text in the editor through setValue.
    const QString text = m_editText;
    {
        Busy busy(*this);
        try {
            sourceWriteCell(m_row, col, text);
        } catch (const korvio::RuntimeError& e) {
            reportError(e);
            return false; // the cell stays open with the typed text
        }
    }
    // Kept as text, so cellText shows what was typed until the row is stored.
    m_pending[col] = text;
    m_rowDirty = true;
    m_editActive = false;
    notifyGrid(gridchange::Cell);
    AfterColUpdate(col);
    // The handler may have moved the source, so the grid catches up before callers use m_row.
    sourceSync();
    return true;
}

bool Grid::commitRow() {
    // The open cell goes first, since its text belongs to the row and may be what makes it dirty.
    // A false result means the row must not be left.
    if (!commitCell()) return false;
    sourceSync();
    if (!m_rowDirty && !m_adding) return true;
    // This happens when an editor was opened on the new-row line and closed without a change.
    if (m_adding && m_pending.isEmpty()) {
        // A new row that got no value is simply dropped.
        Busy busy(*this);
        sourceCancelRow(true);
        m_adding = false;
        m_rowDirty = false;
        notifyGrid(gridchange::Rows);
        return true;
    }
    int cancel = 0;
    BeforeUpdate(cancel);
    if (cancel) return false;
    sourceSync();
    if (!m_rowDirty && !m_adding) return true; // the handler wrote the row itself
    const bool wasAdding = m_adding;
    {
        Busy busy(*this);
        try {
            // The source returns where the stored row now is, and the cursor follows it there. On
            // an error m_pending and the dirty marks stay, so the row can be corrected or
            // cancelled.
            m_row = sourceCommitRow(m_row, m_adding, m_pending);
        } catch (const korvio::RuntimeError& e) {
            reportError(e);
            return false;
        }
    }
    // Cleared before the events: a handler that moves the cursor runs commitRow again, which must
    // find nothing left to store. wasAdding was saved for AfterInsert for the same reason.
    m_adding = false;
    m_rowDirty = false;
    m_pending.clear();
    notifyGrid(gridchange::Rows);
    AfterUpdate();
    if (wasAdding) AfterInsert();
    sourceSync();
    return true;
}

bool Grid::Update() {
    return commitRow();
}

void Grid::cancelCellEdit() {
    if (!m_editActive) return;
    m_editActive = false;
    m_editText.clear();
    notifyGrid(gridchange::Cell);
}

void Grid::cancelRowEdit() {
    {
        Busy busy(*this);
        // m_adding tells the source whether a new row is being given up or changes to an existing
        // one.
        sourceCancelRow(m_adding);
    }
    m_adding = false;
    m_rowDirty = false;
    m_pending.clear();
    notifyGrid(gridchange::Rows);
}

void Grid::Refresh() {
    // Unsaved edits are dropped here without events, not stored; call commitRow first to keep
    // them.
    m_editActive = false;
    m_editText.clear();
    m_pending.clear();
    m_rowDirty = false;
    sourceRefresh();
    sourceSync();
    // The source may have fewer rows than before, so the cursor is pulled back to the last one.
    m_row = std::clamp(m_row, 0, std::max(0, lastRowIndex()));
    notifyGrid(gridchange::Rows);
    notify(Prop::Data);
}

int Grid::nextVisibleCol(int from, int step) const {
    // The start itself is not tested and may lie just outside the columns: -1 with step 1 finds
    // the first visible column, ColumnCount() with step -1 the last.
    for (int c = from + step; c >= 0 && c < ColumnCount(); c += step)
        if (Columns(c).Visible()) return c;
    return -1;
}

int Grid::firstVisibleCol() const {
    return nextVisibleCol(-1, 1);
}

int Grid::lastVisibleCol() const {
    return nextVisibleCol(ColumnCount(), -1);
}

void Grid::ensureVisible() {
    const int shown = VisibleRows();
    int first = m_firstRow;
    if (m_row < first)
        first = m_row;
    else if (m_row >= first + shown)
        first = m_row - shown + 1;
    if (first != m_firstRow) {
        m_firstRow = std::max(0, first);
        Scrolled();
    }
}

bool Grid::gotoCell(int row, int col) {
    // Another row commits the whole row; another column in the same row commits just the cell,
    // leaving the row's other changes pending. A refusal returns false with the cursor unmoved.
    if (row != m_row) {
        if (!commitRow()) return false;
    } else if (col != m_col) {
        if (!commitCell()) return false;
    }
    // Read after the commit, because storing a new row adds one: with 5 rows and the new-row line
    // the last index goes from 5 to 6.
    const int last = lastRowIndex();
    if (last < 0)
        row = 0;
    else
        row = std::clamp(row, 0, last);
    col = std::clamp(col, 0, std::max(0, ColumnCount() - 1));
    // Reached when the target was clamped back or the commit itself put the cursor there;
    // RowColChange is not raised then.
    if (row == m_row && col == m_col) {
        notifyGrid(gridchange::Current);
        return true;
    }
    // Taken before m_row changes, for RowColChange; empty when the cursor leaves the new-row line.
    const QVariant lastBookmark = m_row < sourceRowCount() ? sourceBookmark(m_row) : QVariant();
    const int lastCol = m_col;
    const bool rowChanged = row != m_row;
    m_row = row;
    m_col = col;
    // The new-row line is no row of the source, so the source's own position is left as it was.
    if (rowChanged && row < sourceRowCount()) {
        Busy busy(*this);
        sourceSetCurrent(row);
    }
    ensureVisible();
    notifyGrid(gridchange::Current);
    RowColChange(lastBookmark, lastCol);
    return true;
}

void Grid::sourceMovedTo(int row) {
    // Moves that the grid itself caused come back here while m_busy is raised and are ignored.
    if (m_busy > 0 || row < 0 || row == m_row) return;
    if (m_adding || m_rowDirty || m_editActive) return; // the grid's own edit keeps its row
    m_row = std::min(row, std::max(0, lastRowIndex()));
    ensureVisible();
    notifyGrid(gridchange::Current);
}

void Grid::sourceRowsChanged() {
    if (m_busy > 0) return;
    // Bookmarks that no longer lead to a row leave the selection. The list is filled directly, so
    // one Rows notification covers it all.
    const QVector<QVariant> kept = m_sel.items();
    m_sel.m_items.clear();
    for (const QVariant& b : kept)
        if (sourceRowOf(b) >= 0) m_sel.m_items.append(b);
    // A row being added may lie past the source's rows, so its position is not clamped.
    if (!m_adding) m_row = std::clamp(m_row, 0, std::max(0, lastRowIndex()));
    notifyGrid(gridchange::Rows);
}

void Grid::sourceRowWrittenElsewhere() {
    // Drops the row's unsaved marks and values without telling the source. An open cell editor is
    // left alone.
    m_adding = false;
    m_rowDirty = false;
    m_pending.clear();
    notifyGrid(gridchange::Rows);
}

bool Grid::deleteSelectedRows() {
    // False means there was nothing to try; true is returned even when a commit or a handler
    // stopped the deletion.
    if (!m_allowDelete || m_sel.Count() == 0) return false;
    if (!commitRow()) return true;
    QVector<int> rows;
    for (const QVariant& b : m_sel.items()) {
        const int r = sourceRowOf(b);
        if (r >= 0) rows.append(r);
    }
    // Deleted from the bottom up, so that the indexes still waiting do not shift: rows 2, 5 and 7
    // go as 7, 5, 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    int lowest = -1;
    for (int r : rows) {
        {
            Busy busy(*this);
            // The row becomes current before BeforeDelete, so that the handler reads the values of
            // the row in question. A cancel spares that row alone, while an error from the source
            // ends the loop.
            sourceSetCurrent(r);
        }
        m_row = r;
        int cancel = 0;
        BeforeDelete(cancel);
        if (cancel) continue;
        try {
            Busy busy(*this);
            sourceDeleteRow(r);
        } catch (const korvio::RuntimeError& e) {
            reportError(e);
            break;
        }
        // As the rows go downwards, this ends as the smallest deleted index.
        lowest = r;
        notifyGrid(gridchange::Rows);
        AfterDelete();
    }
    m_sel.clear();
    if (lowest >= 0) {
        // The row that followed the deleted ones becomes current.
        const int count = sourceRowCount();
        // Deleting rows 2, 5 and 7 leaves the cursor on 2; deleting the last of 10 rows puts it on
        // 8, the new last one.
        m_row = count == 0 ? 0 : std::min(lowest, count - 1);
        if (m_row < count) {
            Busy busy(*this);
            sourceSetCurrent(m_row);
        }
    }
    ensureVisible();
    notifyGrid(gridchange::Rows);
    return true;
}

void Grid::reportError(const korvio::RuntimeError& e) {
    int response = dbgDataErrDisplay;
    // The Error handler may silence the message by answering dbgDataErrContinue. An error without
    // a description gets the general text for its number.
    Error(e.number, response);
    if (response == dbgDataErrContinue || actTakes(e)) return;
    MsgBox(e.description.isEmpty() ? korvio::errorText(e.number) : e.description, vbExclamation);
}

// --- Keys ---

bool Grid::wantsKey(int keyCode, int shift) const {
    switch (keyCode) {
    case vbKeyReturn:
        // Enter commits a cell or row being edited, or moves the cursor where the grid is set
        // to; a grid with nothing of the kind to do leaves it to the window's default button.
        return m_editActive || m_rowDirty || m_adding || m_directionAfterEnter != dbgMoveNone;
    case vbKeyUp:
    case vbKeyDown:
    case vbKeyLeft:
    case vbKeyRight:
    case vbKeyHome:
    case vbKeyEnd:
    case vbKeyPageUp:
    case vbKeyPageDown:
    case vbKeyDelete:
    case vbKeyBack:
        return true;
    case vbKeyEscape:
        // With nothing to undo, Esc is left to the window.
        return m_editActive || m_rowDirty || m_adding;
    case vbKeyTab:
        if (m_tabAction == dbgControlNavigation) return false;
        if (m_tabAction == dbgGridNavigation) return true;
        // With any other setting Tab is the grid's while a visible column remains in its
        // direction; past the last one it leaves the grid.
        return (shift & vbShiftMask) ? nextVisibleCol(m_col, -1) >= 0 : nextVisibleCol(m_col, 1) >= 0;
    default:
        return Control::wantsKey(keyCode, shift);
    }
}

bool Grid::defaultKeyDown(int keyCode, int shift) {
    sourceSync();
    const bool ctrl = shift & vbCtrlMask;
    const bool shiftDown = shift & vbShiftMask;
    switch (keyCode) {
    case vbKeyReturn: {
        // A refused commit still uses up the key, so Enter does not go on elsewhere and the cursor
        // stays put.
        if (!commitRow()) return true;
        if (m_directionAfterEnter == dbgMoveRight) {
            const int c = nextVisibleCol(m_col, 1);
            if (c >= 0) gotoCell(m_row, c);
        } else if (m_directionAfterEnter == dbgMoveDown) {
            gotoCell(m_row + 1, m_col);
        }
        return true;
    }
    case vbKeyEscape:
        // The first Esc drops the open cell, the next one the rest of the row's changes.
        if (m_editActive)
            cancelCellEdit();
        else if (m_rowDirty || m_adding)
            cancelRowEdit();
        else
            return false;
        return true;
    case vbKeyUp:
        if (m_row > 0)
            gotoCell(m_row - 1, m_col);
        else
            commitRow();
        return true;
    case vbKeyDown:
        if (m_row < lastRowIndex())
            gotoCell(m_row + 1, m_col);
        else if (commitRow() && m_row < lastRowIndex())
            gotoCell(m_row + 1, m_col); // a row added from the new-row line: on to the next one
        return true;
    case vbKeyPageUp:
        gotoCell(std::max(0, m_row - VisibleRows()), m_col);
        return true;
    case vbKeyPageDown:
        // The inner max turns the -1 of a grid without rows into 0.
        gotoCell(std::min(std::max(0, lastRowIndex()), m_row + VisibleRows()), m_col);
        return true;
    case vbKeyLeft:
    case vbKeyRight: {
        const int step = keyCode == vbKeyLeft ? -1 : 1;
        // In an open cell the arrows move the caret and stop at the ends of the text. With Shift
        // the anchor stays, which stretches the selection.
        if (m_editActive) {
            m_caret = std::clamp(m_caret + step, 0, static_cast<int>(m_editText.size()));
            if (!shiftDown) m_anchor = m_caret;
            notifyGrid(gridchange::Cell);
            return true;
        }
        const int c = nextVisibleCol(m_col, step);
        if (c >= 0) gotoCell(m_row, c);
        return true;
    }
    case vbKeyHome:
    case vbKeyEnd: {
        const bool home = keyCode == vbKeyHome;
        if (m_editActive && !ctrl) {
            m_caret = home ? 0 : static_cast<int>(m_editText.size());
            if (!shiftDown) m_anchor = m_caret;
            notifyGrid(gridchange::Cell);
            return true;
        }
        // With Ctrl the keys go to the first or last row in the same column, even from an open
        // cell, which gotoCell commits first.
        if (ctrl) {
            gotoCell(home ? 0 : std::max(0, lastRowIndex()), m_col);
            return true;
        }
        const int c = home ? firstVisibleCol() : lastVisibleCol();
        if (c >= 0) gotoCell(m_row, c);
        return true;
    }
    case vbKeyTab: {
        const int step = shiftDown ? -1 : 1;
        const int c = nextVisibleCol(m_col, step);
        if (c >= 0) {
            gotoCell(m_row, c);
        } else if (m_tabAction == dbgGridNavigation) {
            const int row = m_row + step;
            if (row >= 0 && row <= lastRowIndex())
                gotoCell(row, step > 0 ? firstVisibleCol() : lastVisibleCol());
        }
        return true;
    }
    case vbKeyDelete:
        if (m_editActive) {
            // With no selection, the character after the caret is selected first, so typeText
            // deletes it.
            if (m_caret == m_anchor && m_caret < m_editText.size()) m_anchor = m_caret + 1;
            typeText(QString());
            return true;
        }
        deleteSelectedRows();
        return true;
    case vbKeyBack:
        return true; // edited on its KeyPress
    default:
        return false;
    }
}

void Grid::defaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeyBack) {
        if (!m_editActive) {
            // Opens the cell with its text and the caret at the end, so Backspace on "abc" leaves
            // "ab".
            if (!beginEdit(keyAscii, false)) return;
        }
        if (m_caret == m_anchor && m_caret > 0) m_anchor = m_caret - 1;
        typeText(QString());
        return;
    }
    if (keyAscii < 32 || keyAscii == 127) return; // Enter, Esc, Tab and control characters are keys, not text
    // Typing on a closed cell replaces its contents: "5" over "120" gives "5".
    if (!m_editActive && !beginEdit(keyAscii, true)) return;
    typeText(QString(QChar(keyAscii)));
}

// A window closing with a row still being edited stores it, as leaving the row would;
// a row that its BeforeUpdate refuses is dropped with the window.
void Grid::formUnloading() {
    commitRow();
}

bool Grid::allowFocusLeave() {
    // A row that cannot be stored keeps the focus in the grid.
    return commitRow();
}

void Grid::focusChanged(bool gained) {
    (void)gained;
    notifyGrid(gridchange::Current);
}

// --- What the user did in a view ---

void Grid::userClickCell(int row, int col) {
    sourceSync();
    // A click on the current cell skips gotoCell, so an open editor stays open. Click is raised
    // even when the move was refused.
    if (row != m_row || col != m_col) gotoCell(row, col);
    Click();
}

void Grid::userDblClickCell(int row, int col) {
    sourceSync();
    if (row != m_row || col != m_col) gotoCell(row, col);
    DblClick();
}

void Grid::userHeadClick(int col) {
    if (col >= 0 && col < ColumnCount()) HeadClick(col);
}

bool Grid::userResizeColumn(int col, int twips) {
    if (col < 0 || col >= ColumnCount()) return false;
    const int old = Columns(col).Width();
    // Set directly, without a notification; one goes out just when the handler cancels and the old
    // width comes back.
    Columns(col).m_width = std::max(0, twips);
    int cancel = 0;
    ColResize(col, cancel);
    if (cancel) {
        Columns(col).m_width = old;
        notifyGrid(gridchange::Columns);
        return false;
    }
    return true;
}

void Grid::userSelectRow(int row, bool ctrl) {
    if (row < 0 || row >= sourceRowCount()) return;
    int cancel = 0;
    // Asked before anything changes, so a cancel leaves both the selection and the cursor as they
    // were.
    SelChange(cancel);
    if (cancel) return;
    const QVariant b = sourceBookmark(row);
    if (!ctrl) {
        m_sel.m_items.clear();
        m_sel.m_items.append(b);
    } else {
        // With Ctrl the row is switched in or out of the selection; without it the row replaces
        // the whole selection.
        const int i = m_sel.m_items.indexOf(b);
        if (i >= 0)
            m_sel.m_items.removeAt(i);
        else
            m_sel.m_items.append(b);
    }
    notifyGrid(gridchange::Selection);
    if (row != m_row) gotoCell(row, m_col);
}

void Grid::userScrollTo(int firstRow) {
    setFirstRow(firstRow);
}

void Grid::userScrollLeftTo(int leftCol) {
    setLeftCol(leftCol);
}

void Grid::sourceReread() {
    // Going back to the first visible column must not disturb an edit under way. Otherwise the row
    // stays, and RowColChange is not raised.
    if (m_editActive || m_rowDirty || m_adding) return;
    const int first = std::max(0, firstVisibleCol());
    const bool scrolled = m_leftCol != 0;
    if (!scrolled && m_col == first) return;
    m_col = first;
    m_leftCol = 0;
    notifyGrid(gridchange::Current);
    if (scrolled) Scrolled();
}

int textColumnWidth(const Grid& grid, const QStringList& texts) {
    // A cell's and a heading's margins around the text.
    constexpr int kMargins = 240;
    // Starting from 0 means an empty list gives a width of just the margins, 240.
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, backend().textWidth(grid.Font(), t));
    return widest + kMargins;
}

} // namespace forms
