/*
 * Serves the grid's row, value, bookmark and commit requests straight from the attached provider,
 * keeping no cells here; with no provider the grid has zero rows and commits write nothing.
 */
#include "platform/forms/UnboundGrid.h"

namespace forms {

UnboundGrid::UnboundGrid(Place where, const QString& name, const Geometry& geo, ControlKind kind)
    : Grid(kind, where, name, geo) {}

void UnboundGrid::setRowProvider(GridRowProvider* provider) {
    m_provider = provider;
    // Columns already set up survive a change of provider; ReBind replaces their count regardless.
    if (m_provider && ColumnCount() == 0) setColumnCount(m_provider->columnCount());
    Refresh();
}

void UnboundGrid::ReBind() {
    if (m_provider) setColumnCount(m_provider->columnCount());
    Refresh();
}

int UnboundGrid::sourceRowCount() const {
    return m_provider ? m_provider->rowCount() : 0;
}

QVariant UnboundGrid::sourceValue(int row, int col) const {
    // The grid may have more columns than the provider, so the extra ones read as null.
    if (!m_provider || col >= m_provider->columnCount()) return {};
    return m_provider->cell(row, col);
}

QVariant UnboundGrid::sourceBookmark(int row) const {
    return row;
}

int UnboundGrid::sourceRowOf(const QVariant& bookmark) const {
    bool ok = false;
    const int row = bookmark.toInt(&ok);
    // A bookmark is just the row index, checked against the present count: with 5 rows, 4 is found
    // and 5 gives -1.
    if (!ok || row < 0 || row >= sourceRowCount()) return -1;
    return row;
}

int UnboundGrid::sourceCommitRow(int row, bool adding, const QMap<int, QVariant>& values) {
    (void)adding;
    if (!m_provider) return row;
    // A refused cell drops the rest of the row's write, as the classic write notification
    // did when it set the buffer's row count to 0.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (!it.value().isValid()) continue;
        // QMap runs in ascending column order: if column 3 of 1, 3 and 5 is refused, 1 stays
        // written and 5 is not tried.
        if (!m_provider->setCell(row, it.key(), it.value())) break;
    }
    return row;
}

} // namespace forms
