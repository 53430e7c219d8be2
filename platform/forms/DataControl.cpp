/*
 * Holds one recordset per data control and pushes its current record into the bound controls and
 * listeners. Changes of record come from userMove(), from code using the DataRecordset handle, or
 * from other handles that sync() notices, and they all end in showCurrent(). recordsetMoved() and
 * recordsetChanged() walk a list of the living data controls, so those sharing a recordset are
 * updated together. The m_seen fields hold the state last shown and are what sync() compares
 * against. Before a user move, validateBeforeLeave() may cancel it or write the changed controls
 * through UpdateRecord().
 */
#include "platform/forms/DataControl.h"

#include "platform/forms/BoundValue.h"
#include "platform/runtime/RuntimeError.h"

#include <algorithm>

namespace forms {

namespace {

// Every data control alive, so that a recordset shared by several can tell all of them.
std::vector<DataControl*>& allDataControls() {
    // A local static is built on first use, so even a data control constructed during static
    // initialization finds the list ready.
    static std::vector<DataControl*> all;
    return all;
}

db::RecordsetType openType(int recordsetType) {
    switch (recordsetType) {
    case vbRSTypeTable:
        return db::dbOpenTable;
    case vbRSTypeSnapShot:
        return db::dbOpenSnapshot;
    // Dynaset and every unknown type number open as a dynaset.
    default:
        return db::dbOpenDynaset;
    }
}

bool hasCurrent(const db::Recordset& rs) {
    if (rs.isNothing() || !rs.isOpen()) return false;
    // A record being added counts as current even when the recordset stands at BOF or EOF, so its
    // fields can be shown and written.
    if (rs.getEditMode() == db::dbEditAdd) return true;
    return !rs.Bof() && !rs.Eof();
}

db::Bookmark currentBookmark(const db::Recordset& rs) {
    if (rs.isNothing() || !rs.isOpen() || rs.Bof() || rs.Eof()) return {};
    try {
        return rs.getBookmark();
    } catch (const korvio::RuntimeError&) {
        return {};
    }
}

} // namespace

QVariant toVariant(const db::Bookmark& bookmark) {
    return bookmark.valid ? QVariant(static_cast<qlonglong>(bookmark.value)) : QVariant();
}

// Reverses toVariant(): 42 becomes a valid bookmark 42, and so does the text "42". An empty
// variant or text that is no number leaves the bookmark as constructed.
db::Bookmark toBookmark(const QVariant& value) {
    db::Bookmark b;
    if (!value.isValid()) return b;
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (ok) {
        b.value = v;
        b.valid = true;
    }
    return b;
}

// --- DataRecordset ---

void DataRecordset::moved() const {
    // The handle is compared with each data control's own recordset, so this reaches every one
    // sharing it, not only the one that handed the handle out.
    DataControl::recordsetMoved(*this);
}
void DataRecordset::changed() const {
    DataControl::recordsetChanged(*this);
}

void DataRecordset::MoveFirst() {
    // The qualified call runs the plain move first. If it throws, moved() is skipped and no
    // control is told of a move that failed. The other methods of this handle follow the same
    // order.
    db::Recordset::MoveFirst();
    moved();
}
void DataRecordset::MoveLast() {
    db::Recordset::MoveLast();
    moved();
}
void DataRecordset::MoveNext() {
    db::Recordset::MoveNext();
    moved();
}
void DataRecordset::MovePrevious() {
    db::Recordset::MovePrevious();
    moved();
}
void DataRecordset::Move(int rows) {
    db::Recordset::Move(rows);
    moved();
}
void DataRecordset::setAbsolutePosition(int position) {
    db::Recordset::setAbsolutePosition(position);
    moved();
}
void DataRecordset::setBookmark(const db::Bookmark& bookmark) {
    db::Recordset::setBookmark(bookmark);
    moved();
}
void DataRecordset::FindFirst(const QString& c) {
    db::Recordset::FindFirst(c);
    moved();
}
void DataRecordset::FindLast(const QString& c) {
    db::Recordset::FindLast(c);
    moved();
}
void DataRecordset::FindNext(const QString& c) {
    db::Recordset::FindNext(c);
    moved();
}
void DataRecordset::FindPrevious(const QString& c) {
    db::Recordset::FindPrevious(c);
    moved();
}
void DataRecordset::AddNew() {
    db::Recordset::AddNew();
    // Edits report changed() instead of moved(), so listeners get dataReset() before
    // dataRepositioned() and can reload their rows.
    changed();
}
void DataRecordset::Update() {
    db::Recordset::Update();
    changed();
}
void DataRecordset::CancelUpdate() {
    db::Recordset::CancelUpdate();
    changed();
}
void DataRecordset::Delete() {
    db::Recordset::Delete();
    changed();
}
void DataRecordset::Requery() {
    db::Recordset::Requery();
    changed();
}

// --- DataControl ---

DataControl::DataControl(Place where, const QString& name, const Geometry& geo)
    : Control(ControlKind::DataControl, where, name, geo) {
    setTabStop(false);
    allDataControls().push_back(this);
}

DataControl::~DataControl() {
    auto& all = allDataControls();
    // Leaving the list first keeps the notices raised while unbinding from reaching a
    // half-destroyed data control.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // Runs over a copy because unbindControl() erases from m_bound. A control that meanwhile has
    // another data source is only dropped here and keeps its new binding.
    for (Control* c : std::vector<Control*>(m_bound)) {
        if (c->dataSource() == this)
            c->setDataSource(nullptr);
        else
            unbindControl(*c);
    }
    // Listeners still left, such as those added by addListener() alone, are told here. Those
    // removed by unbindControl() above have been told already.
    for (DataListener* l : std::vector<DataListener*>(m_listeners))
        l->dataUnbound(*this);
}

void DataControl::setCaption(const QString& v) {
    if (m_caption == v) return;
    m_caption = v;
    notify(Prop::Caption);
}

void DataControl::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (const auto* d = dynamic_cast<const DataControl*>(&other)) {
        m_caption = d->m_caption;
        m_databaseName = d->m_databaseName;
        m_recordSource = d->m_recordSource;
        m_connect = d->m_connect;
        m_recordsetType = d->m_recordsetType;
        m_readOnly = d->m_readOnly;
        m_exclusive = d->m_exclusive;
    }
}

void DataControl::Refresh() {
    if (m_databaseName.isEmpty() || m_recordSource.isEmpty()) {
        // An assigned recordset has no source of its own to reopen: read it again.
        if (m_rs.isNothing())
            korvio::raise(
                korvio::err::InvalidArgument,
                QStringLiteral("%1: tietokanta (DatabaseName) tai tietolähde (RecordSource) puuttuu")
                    .arg(Name()));
        m_rs.Requery();
        recordsetChanged(m_rs);
        return;
    }
    // Both opens finish before any member changes, so if one of them throws, the old database and
    // recordset stay in use.
    db::Database database = db::OpenDatabase(m_databaseName, m_exclusive, m_readOnly, m_connect);
    const int options = m_readOnly ? db::dbReadOnly : 0;
    db::Recordset rs = database.OpenRecordset(m_recordSource, openType(m_recordsetType), options);
    m_database = database;
    attach(rs);
}

DataRecordset DataControl::Recordset() const {
    return DataRecordset(m_rs);
}

void DataControl::setRecordset(const db::Recordset& rs) {
    // An assigned recordset comes from elsewhere, so the database an earlier Refresh() opened is
    // let go.
    m_database = db::Database();
    attach(rs);
}

void DataControl::attach(const db::Recordset& rs) {
    // The new recordset must be in place before notifyReset(), because listeners ask for
    // Recordset() while handling it. Listeners reload their rows first, then showCurrent() shows
    // the record.
    m_rs = rs;
    m_seenBookmark = currentBookmark(m_rs);
    m_seenCount = -1;
    notifyReset();
    showCurrent(true);
}

void DataControl::notifyReset() {
    for (DataListener* l : std::vector<DataListener*>(m_listeners))
        l->dataReset(*this);
}

void DataControl::fillBound() {
    for (Control* c : m_bound) {
        if (c->DataField().isEmpty()) continue;
        // The value stays empty when there is no current record or the field cannot be read, so a
        // control never keeps showing the previous record's data.
        QVariant v;
        if (hasCurrent(m_rs)) {
            try {
                v = m_rs.Fields(c->DataField()).Value();
            } catch (const korvio::RuntimeError&) {
                v = QVariant();
            }
        }
        c->setBoundValue(v);
        // Cleared after the fill, so that a value which came from the record is not later written
        // back as a user's edit.
        c->setDataChanged(false);
    }
}

void DataControl::showCurrent(bool raiseReposition) {
    // A listener or Reposition handler that moves the recordset ends up here again. The nested
    // call returns at once, which stops endless recursion.
    if (m_inShow) return;
    m_inShow = true;
    // Clears the flag on every way out, including an exception from a handler. A flag left set
    // would block all later updates.
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{m_inShow};

    // The state is noted before anyone is notified. If a handler then moves the recordset, its
    // bookmark differs from the one noted and the next sync() shows the new record.
    m_seenBookmark = currentBookmark(m_rs);
    m_seenCount = (m_rs.isNothing() || !m_rs.isOpen()) ? -1 : m_rs.RecordCount();
    m_seenEditMode = (m_rs.isNothing() || !m_rs.isOpen()) ? 0 : m_rs.getEditMode();
    fillBound();
    for (DataListener* l : std::vector<DataListener*>(m_listeners))
        l->dataRepositioned(*this);
    notify(Prop::Data);
    if (raiseReposition) Reposition();
}

// Compares the recordset with the state last shown. A count going from 10 to 11 resets the
// listeners and shows the record again, while a move at the same count only shows it.
void DataControl::sync() {
    if (m_inShow || m_rs.isNothing() || !m_rs.isOpen()) return;
    const db::Bookmark now = currentBookmark(m_rs);
    const int count = m_rs.RecordCount();
    const int mode = m_rs.getEditMode();
    if (count != m_seenCount) {
        m_seenCount = count;
        notifyReset();
        showCurrent(true);
    } else if (now != m_seenBookmark || mode != m_seenEditMode) {
        // A change of edit mode alone refreshes the controls without raising Reposition, as the
        // record is still the same.
        showCurrent(now != m_seenBookmark);
    }
}

void DataControl::syncAll() {
    // Walks a copy, since a handler that creates a data control adds to the list and would
    // invalidate the iteration.
    for (DataControl* d : std::vector<DataControl*>(allDataControls()))
        d->sync();
}

void DataControl::recordsetMoved(const db::Recordset& rs) {
    if (rs.isNothing()) return;
    for (DataControl* d : std::vector<DataControl*>(allDataControls())) {
        if (d->m_rs == rs) d->showCurrent(true);
    }
}

void DataControl::recordsetChanged(const db::Recordset& rs) {
    if (rs.isNothing()) return;
    for (DataControl* d : std::vector<DataControl*>(allDataControls())) {
        if (d->m_rs == rs) {
            // The reset goes out before the show, so that grids have counted their rows anew when
            // they are told the current one.
            d->notifyReset();
            d->showCurrent(true);
        }
    }
}

bool DataControl::anyBoundChanged() const {
    return std::any_of(m_bound.begin(), m_bound.end(),
                       [](const Control* c) { return c->DataChanged() && !c->DataField().isEmpty(); });
}

bool DataControl::validateBeforeLeave(int action) {
    // Save follows the classic True, -1. The handler gets both values by reference: setting Action
    // to 0 cancels the move, and setting Save to 0 lets it go on without writing the changes.
    int save = anyBoundChanged() ? -1 : 0;
    int act = action;
    Validate(act, save);
    if (act == vbDataActionCancel) return false;
    // Checked again after the handler, which may have cleared the changes or written them itself.
    // Save set to True with nothing changed writes nothing.
    if (save != 0 && anyBoundChanged()) UpdateRecord();
    return true;
}

void DataControl::UpdateRecord() {
    if (!hasCurrent(m_rs)) return;
    // Remembered now because Update() ends the add mode, and the new record must be found
    // afterwards.
    const bool adding = m_rs.getEditMode() == db::dbEditAdd;
    if (m_rs.getEditMode() == db::dbEditNone) m_rs.Edit();
    for (Control* c : m_bound) {
        // Only changed controls are written, leaving the other fields of the record as they are.
        if (c->DataField().isEmpty() || !c->DataChanged()) continue;
        db::Field f = m_rs.Fields(c->DataField());
        f.setValue(valueForField(f.Type(), c->boundValue()));
    }
    m_rs.Update();
    if (adding) {
        // The classic engine leaves a new record not current; the bound controls keep
        // showing it, so make it current.
        const db::Bookmark last = m_rs.LastModified();
        if (last.valid) m_rs.setBookmark(last);
    }
    // Cleared here too, because recordsetChanged() refills nothing when this runs inside a
    // showCurrent() already under way.
    for (Control* c : m_bound)
        c->setDataChanged(false);
    recordsetChanged(m_rs);
}

void DataControl::UpdateControls() {
    fillBound();
}

void DataControl::userMove(int action) {
    if (m_rs.isNothing() || !m_rs.isOpen()) return;
    // Validation comes before the move, while the record to be saved is still current. An edit
    // still open after it is dropped by CancelUpdate().
    if (!validateBeforeLeave(action)) return;
    if (m_rs.getEditMode() != db::dbEditNone) m_rs.CancelUpdate();
    switch (action) {
    case vbDataActionMoveFirst:
        if (m_rs.RecordCount() > 0) m_rs.MoveFirst();
        break;
    case vbDataActionMoveLast:
        if (m_rs.RecordCount() > 0) m_rs.MoveLast();
        break;
    case vbDataActionMoveNext:
        if (!m_rs.Eof()) {
            m_rs.MoveNext();
            // Moving on from the last of 10 records reaches EOF. EOFAction 0 then goes back to the
            // tenth, 2 starts a new record if the recordset is updatable, and otherwise it stays
            // at EOF.
            if (m_rs.Eof()) {
                if (m_eofAction == 2 && m_rs.Updatable())
                    m_rs.AddNew();
                else if (m_eofAction == 0 && m_rs.RecordCount() > 0)
                    m_rs.MoveLast();
            }
        }
        break;
    case vbDataActionMovePrevious:
        if (!m_rs.Bof()) {
            m_rs.MovePrevious();
            if (m_rs.Bof() && m_bofAction == 0 && m_rs.RecordCount() > 0) m_rs.MoveFirst();
        }
        break;
    default:
        break;
    }
    // m_rs is a plain handle whose moves notify no one, so one notice at the end covers the whole
    // step, including a move past the end and back.
    recordsetMoved(m_rs);
}

void DataControl::bindControl(Control& control) {
    if (std::find(m_bound.begin(), m_bound.end(), &control) == m_bound.end()) m_bound.push_back(&control);
    if (auto* l = dynamic_cast<DataListener*>(&control)) {
        addListener(l);
        // dataReset() has to come first: a grid stores its data control there and ignores
        // dataRepositioned() from one it has not stored.
        l->dataReset(*this);
        l->dataRepositioned(*this);
        return;
    }
    if (control.DataField().isEmpty() || !hasCurrent(m_rs)) return;
    try {
        control.setBoundValue(m_rs.Fields(control.DataField()).Value());
    } catch (const korvio::RuntimeError&) {
        control.setBoundValue(QVariant());
    }
    control.setDataChanged(false);
}

void DataControl::unbindControl(Control& control) {
    m_bound.erase(std::remove(m_bound.begin(), m_bound.end(), &control), m_bound.end());
    if (auto* l = dynamic_cast<DataListener*>(&control)) {
        // Taken off the list before dataUnbound(), so nothing sent while the listener cleans up
        // can reach it.
        removeListener(l);
        l->dataUnbound(*this);
    }
}

void DataControl::addListener(DataListener* l) {
    // A listener is kept once, so binding the same grid again does not double its notices.
    if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) m_listeners.push_back(l);
}

void DataControl::removeListener(DataListener* l) {
    // Removing a listener that is not on the list does nothing, so a grid's destructor may call
    // this after an earlier removal.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

} // namespace forms
