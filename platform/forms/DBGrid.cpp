/*
 * Shows the rows of a data control's recordset in a grid and carries grid edits back into that
 * recordset. Reading goes through a private clone whose rows are cached until forget() drops them,
 * while editing and changing the current row use the shared recordset itself. Commits, deletes and
 * moves are reported through the static functions of DataControl, which come back here as
 * dataReset() and dataRepositioned(). m_seenCount and m_seenPos record what the grid already
 * knows, so sourceSync() reacts only to differences. dataReset() must have stored the data control
 * before the source methods find any rows.
 */
#include "platform/forms/DBGrid.h"

#include "platform/forms/BoundValue.h"
#include "platform/runtime/RuntimeError.h"

namespace forms {

DBGrid::DBGrid(Place where, const QString& name, const Geometry& geo)
    : DBGrid(ControlKind::DBGrid, where, name, geo) {}

DBGrid::DBGrid(ControlKind kind, Place where, const QString& name, const Geometry& geo)
    : Grid(kind, where, name, geo) {}

DBGrid::~DBGrid() {
    // dataUnbound() clears m_data when the data control goes first, so this runs only while the
    // control still lists the grid as a listener.
    if (DataControl* d = dataControl()) d->removeListener(this);
}

DataControl* DBGrid::dataControl() const {
    return m_data;
}

void DBGrid::dataUnbound(DataControl& data) {
    // A notice from a data control the grid no longer follows must not clear the present binding.
    if (&data != m_data) return;
    m_data = nullptr;
    m_shownRs = db::Recordset();
    forget();
    m_seenCount = -1;
    notifyGrid(gridchange::Rows);
}

// Gives a plain handle, or Nothing when there is no data control or no open recordset, so callers
// need one isNothing() test. Moves through this handle do not notify anyone by themselves, which
// is why the methods below call recordsetMoved() or recordsetChanged().
db::Recordset DBGrid::recordset() const {
    DataControl* d = dataControl();
    if (!d) return {};
    db::Recordset rs = d->Recordset();
    if (rs.isNothing() || !rs.isOpen()) return {};
    return rs;
}

// The clone goes together with the cached rows, so the next read starts from a new clone of
// whatever recordset is then bound.
void DBGrid::forget() const {
    m_cache.clear();
    m_reader = db::Recordset();
}

// Rows are absolute positions counted from 0. The returned pointer leads into m_cache, so use it
// before the next readRow() or forget(), either of which may empty or rearrange the hash. Null
// means no recordset or a row that could not be read.
const DBGrid::RowCache* DBGrid::readRow(int row) const {
    auto it = m_cache.constFind(row);
    if (it != m_cache.constEnd()) return &*it;
    db::Recordset rs = recordset();
    if (rs.isNothing()) return nullptr;
    try {
        if (m_reader.isNothing()) m_reader = rs.Clone();
        m_reader.setAbsolutePosition(row);
        RowCache c;
        const db::FieldList fields = m_reader.getFields();
        const int n = fields.Count();
        c.values.reserve(n);
        for (int i = 0; i < n; ++i) {
            // A field that fails to read becomes an empty value but still takes its place, because
            // sourceValue() finds values by field index.
            try {
                c.values.append(fields[i].Value());
            } catch (const korvio::RuntimeError&) {
                c.values.append(QVariant());
            }
        }
        c.bookmark = toVariant(m_reader.getBookmark());
        // A screenful or two is enough to keep; reading again is cheap.
        if (m_cache.size() > 2000) m_cache.clear();
        return &*m_cache.insert(row, c);
    } catch (const korvio::RuntimeError&) {
        return nullptr;
    }
}

int DBGrid::sourceRowCount() const {
    db::Recordset rs = recordset();
    if (rs.isNothing()) return 0;
    return rs.RecordCount();
}

QVariant DBGrid::sourceValue(int row, int col) const {
    db::Recordset rs = recordset();
    if (rs.isNothing()) return {};
    const QString& field = Columns(col).DataField();
    if (field.isEmpty()) return {};
    // The column's field name is turned into a field index, and that index picks the value from
    // the cached row. With fields Id, Name, Price a column on Price reads values[2], wherever the
    // column stands in the grid.
    const int index = rs.getFields().indexOf(field);
    if (index < 0) return {};
    const RowCache* c = readRow(row);
    if (!c || index >= c->values.size()) return {};
    return c->values[index];
}

QVariant DBGrid::sourceBookmark(int row) const {
    const RowCache* c = readRow(row);
    return c ? c->bookmark : QVariant();
}

// Positions the clone on the bookmark and reads back its row, so looking up a row leaves the
// current record alone. An invalid or unknown bookmark gives -1.
int DBGrid::sourceRowOf(const QVariant& bookmark) const {
    db::Recordset rs = recordset();
    const db::Bookmark b = toBookmark(bookmark);
    if (rs.isNothing() || !b.valid) return -1;
    try {
        if (m_reader.isNothing()) m_reader = rs.Clone();
        m_reader.setBookmark(b);
        return m_reader.AbsolutePosition();
    } catch (const korvio::RuntimeError&) {
        return -1;
    }
}

bool DBGrid::sourceCanAdd() const {
    db::Recordset rs = recordset();
    return !rs.isNothing() && rs.Updatable() && !dataControl()->ReadOnly();
}

void DBGrid::sourceBeginAdd() {
    db::Recordset rs = recordset();
    if (rs.isNothing()) return;
    // A pending edit is dropped first, so AddNew starts from a recordset with no edit open.
    if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
    rs.AddNew();
    DataControl::recordsetMoved(rs);
}

void DBGrid::sourceWriteCell(int row, int col, const QVariant& value) {
    db::Recordset rs = recordset();
    if (rs.isNothing()) return;
    const QString& name = Columns(col).DataField();
    if (name.isEmpty()) return;
    // Only the first cell written to a row positions the recordset and opens the edit. Later cells
    // find the edit mode set and add to the same buffer, which sourceCommitRow() writes in one
    // Update.
    if (rs.getEditMode() == db::dbEditNone) {
        if (rs.AbsolutePosition() != row) rs.setAbsolutePosition(row);
        rs.Edit();
    }
    db::Field f = rs.Fields(name);
    f.setValue(valueForField(f.Type(), value));
}

int DBGrid::sourceCommitRow(int row, bool adding, const QMap<int, QVariant>& values) {
    (void)values; // already in the record's edit buffer
    db::Recordset rs = recordset();
    if (rs.isNothing()) return row;
    if (rs.getEditMode() != db::dbEditNone) rs.Update();
    // A new record's row is known only after the write: go to the record last modified and return
    // its position instead of the row passed in.
    if (adding) {
        const db::Bookmark last = rs.LastModified();
        if (last.valid) rs.setBookmark(last);
        row = rs.AbsolutePosition();
    }
    // Position and count are stored before the notice goes out. During a grid operation
    // dataReset() returns early, and these values keep a later sourceSync() from taking the grid's
    // own write for a foreign one.
    m_seenPos = rs.AbsolutePosition();
    forget();
    m_seenCount = rs.RecordCount();
    DataControl::recordsetChanged(rs);
    return row;
}

void DBGrid::sourceCancelRow(bool adding) {
    (void)adding;
    db::Recordset rs = recordset();
    if (rs.isNothing()) return;
    if (rs.getEditMode() != db::dbEditNone) {
        rs.CancelUpdate();
        DataControl::recordsetMoved(rs);
    }
}

void DBGrid::sourceDeleteRow(int row) {
    db::Recordset rs = recordset();
    if (rs.isNothing()) return;
    if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
    rs.setAbsolutePosition(row);
    rs.Delete();
    forget();
    m_seenCount = rs.RecordCount();
    DataControl::recordsetChanged(rs);
}

void DBGrid::sourceSetCurrent(int row) {
    db::Recordset rs = recordset();
    if (rs.isNothing() || row < 0 || row >= rs.RecordCount()) return;
    // Already on this row with no edit open: only note the position, without raising Validate or
    // Reposition again.
    if (!rs.Bof() && !rs.Eof() && rs.getEditMode() == db::dbEditNone && rs.AbsolutePosition() == row) {
        m_seenPos = row;
        return;
    }
    DataControl* d = dataControl();
    d->validateBeforeLeave(vbDataActionBookmark);
    if (rs.getEditMode() != db::dbEditNone) rs.CancelUpdate();
    rs.setAbsolutePosition(row);
    m_seenPos = row;
    DataControl::recordsetMoved(rs);
}

void DBGrid::sourceSync() {
    if (inGridOperation()) return;
    db::Recordset rs = recordset();
    if (rs.isNothing()) return;
    const int count = rs.RecordCount();
    const int mode = rs.getEditMode();
    // Also true after dataReset(), which sets m_seenCount to -1, a count no recordset has.
    if (count != m_seenCount) {
        m_seenCount = count;
        forget();
        sourceRowsChanged();
    }
    // Code wrote (or dropped) the row the grid was editing: the grid has nothing pending.
    if ((isAdding() && mode != db::dbEditAdd) || (!isAdding() && rowPending() && mode == db::dbEditNone)) {
        forget();
        sourceRowWrittenElsewhere();
    }
    // Follow the recordset only when it moved since the grid last looked: on the new-row
    // line the recordset stays on a record of its own.
    if (!isAdding() && !rowPending() && !EditActive() && !rs.Bof() && !rs.Eof()) {
        // With m_seenPos 4 and the recordset now on 7, the grid moves to row 7, or only notes it
        // when its row is 7 already. If the position is still 4 the grid keeps its own row.
        const int pos = rs.AbsolutePosition();
        if (pos >= 0 && pos != m_seenPos) {
            m_seenPos = pos;
            if (pos != rowIndex()) sourceMovedTo(pos);
        }
    }
}

QStringList DBGrid::sourceFieldNames() const {
    db::Recordset rs = recordset();
    QStringList names;
    if (rs.isNothing()) return names;
    const db::FieldList fields = rs.getFields();
    for (int i = 0; i < fields.Count(); ++i)
        names << fields[i].Name();
    return names;
}

void DBGrid::sourceRefresh() {
    forget();
}

void DBGrid::dataRepositioned(DataControl& data) {
    if (&data != m_data) return;
    forget();
    sourceSync();
    notifyGrid(gridchange::Current);
}

void DBGrid::dataReset(DataControl& data) {
    m_data = &data;
    forget();
    if (inGridOperation()) return;
    // Columns follow the fields unless code set columns of its own.
    const QStringList names = sourceFieldNames();
    bool rebuild = ColumnCount() == 0 && !names.isEmpty();
    // Columns built here earlier are built again only when the field names or their order differ,
    // so rereading the same fields keeps the present columns.
    if (m_builtFromFields && !names.isEmpty()) {
        QStringList now;
        for (int i = 0; i < ColumnCount(); ++i)
            now << Columns(i).DataField();
        rebuild = now != names;
    }
    if (rebuild) {
        ReBind();
        m_builtFromFields = true;
    }
    // Neither value can match a real count or position, so sourceSync() reloads the rows and
    // follows the current record even if both are the same as before.
    m_seenCount = -1;
    m_seenPos = -2;
    sourceSync();
    // Rows read anew (a refresh, another recordset) start from the first column: the sideways
    // scroll of the old rows would hide the first columns of the new ones.
    const db::Recordset rs = recordset();
    // The first recordset after binding does not count as a reread, since m_shownRs is Nothing
    // until then.
    const bool reread = !m_shownRs.isNothing() && !rs.isNothing() && !(rs == m_shownRs);
    m_shownRs = rs;
    if (reread) sourceReread();
    notifyGrid(gridchange::Rows);
}

} // namespace forms
