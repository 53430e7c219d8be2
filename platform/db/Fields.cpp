// The Recordset and Field handles: argument checks and the classic errors around the
// implementation in Recordset.cpp and RecordsetFind.cpp.
#include "platform/db/DbInternal.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

namespace db {

namespace {

// Looks the description up in the recordset on each call, after checkOpen(). The index is not
// range-checked here: it was checked when FieldList::operator[](int) made the Field, and any other
// maker of a Field must hand in a valid one.
const RsColumn& column(const std::shared_ptr<RecordsetImpl>& rs, int index)
{
    rs->checkOpen();
    return (*rs->cols)[size_t(index)];
}

// Marked noreturn, so the accessors can go straight on to use the value after the null test.
[[noreturn]] void nullUse()
{
    korvio::raise(korvio::err::InvalidUseOfNull);
}

// Adds the offending value to the standard text, so that the message shows what could not be
// converted.
[[noreturn]] void mismatch(const QVariant& v)
{
    korvio::raise(korvio::err::TypeMismatch, korvio::errorText(korvio::err::TypeMismatch) + QStringLiteral(" ('%1')").arg(v.toString()));
}

// Common conversion behind asDouble(), asInt() and asBool(). Null must be sorted out by the caller
// first, as the error for it is a different one.
double toNumber(const QVariant& v)
{
    // True counts as -1, not 1, so sums and comparisons over Bool fields see negative numbers.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        // Blanks used as thousands separators are removed and a decimal comma becomes a point: "1
        // 234,5" is read as 1234.5. A text with both signs, such as "1.234,5", turns into
        // "1.234.5" and raises a mismatch, as does an empty text.
        s.remove(QLatin1Char(' '));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            mismatch(v);
        return d;
    }
    // A date has no number here; asDateTime() and asDate() are the way to read one.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        mismatch(v);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        mismatch(v);
    return d;
}

} // namespace

// ---- Field ----

QString Field::Name() const { return column(m_rs, m_index).name; }
FieldType Field::Type() const { return column(m_rs, m_index).type.type; }
int Field::Size() const { return column(m_rs, m_index).type.size; }
int Field::Attributes() const { return column(m_rs, m_index).attributes; }
int Field::OrdinalPosition() const { return column(m_rs, m_index).ordinal; }
QString Field::SourceTable() const { return column(m_rs, m_index).sourceTable; }
QString Field::SourceField() const { return column(m_rs, m_index).sourceField; }
bool Field::AllowZeroLength() const { return column(m_rs, m_index).allowZeroLength; }
bool Field::Required() const { return column(m_rs, m_index).required; }

QVariant Field::Value() const
{
    return m_rs->value(m_index);
}

void Field::setValue(const QVariant& value)
{
    m_rs->setField(m_index, value);
}

bool Field::storedValue(QVariant& out) const
{
    return m_rs->storedValue(m_index, out);
}

// Both tests are needed: an invalid QVariant holds no value at all, while a valid one may still be
// a typed null.
bool Field::isNull() const
{
    const QVariant v = Value();
    return !v.isValid() || v.isNull();
}

// Does not raise on null but gives a null string; asString() is the strict form.
QString Field::text() const
{
    return fieldText(Value());
}

// Formats for display in the Finnish manner, unlike storedDateText(), which writes the ISO form
// kept in the file. The two must not be mixed up when building SQL.
QString fieldText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        // 15 digits hide the noise of binary fractions: 0.1 + 0.2 is shown as 0,3 and not
        // 0,30000000000000004. toNumber() reads the decimal comma back.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("d.M.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of midnight is taken to mean a date alone: 3 May 2024 at 0:00:00 gives
        // "3.5.2024", and at 7:05:09 "3.5.2024 7:05:09".
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("d.M.yyyy")) : dt.toString(QStringLiteral("d.M.yyyy H:mm:ss"));
    }
    default:
        return v.toString();
    }
}

QString Field::asString() const
{
    if (isNull())
        nullUse();
    return text();
}

// Raises on null instead of returning 0; use nz() where null should have a substitute.
double Field::asDouble() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        nullUse();
    return toNumber(v);
}

int Field::asInt() const
{
    const double d = asDouble();
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4.
    const double r = std::nearbyint(d); // banker's rounding, as CLng
    // The range is tested after rounding and before the cast, since casting a double outside the
    // range of int is undefined. 2147483647.4 still passes, while 2147483647.5 rounds up and
    // raises Overflow.
    if (r < -2147483648.0 || r > 2147483647.0)
        korvio::raise(korvio::err::Overflow);
    return int(r);
}

bool Field::asBool() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        nullUse();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // The words True and False are taken in any case. Other text has to be a number, so "0" is
    // false, "-1" is true and an ordinary word raises a mismatch in toNumber().
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toNumber(v) != 0;
}

QDateTime Field::asDateTime() const
{
    const QVariant v = Value();
    if (!v.isValid() || v.isNull())
        nullUse();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date without a time becomes midnight of that day, which storedDateText() writes back as
    // the date alone.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // Text and numbers go through the same conversion as a value for a DATETIME column. It may
    // yield a date alone, so the result is again checked for QDate.
    const QVariant d = coerceForColumn(v, ColumnType{dbDate, 8, false});
    return d.typeId() == QMetaType::QDate ? QDateTime(d.toDate(), QTime(0, 0)) : d.toDateTime();
}

QDate Field::asDate() const
{
    return asDateTime().date();
}

QVariant Field::nz(const QVariant& ifNull) const
{
    const QVariant v = Value();
    // Only null is replaced; an empty string or 0 is a value and comes back as it is.
    return (!v.isValid() || v.isNull()) ? ifNull : v;
}

// ---- FieldList ----

int FieldList::Count() const
{
    m_rs->checkOpen();
    return int(m_rs->cols->size());
}

Field FieldList::operator[](int index) const
{
    // Positions start at 0. Checking here is what lets column() index without a test of its own.
    if (index < 0 || index >= Count())
        korvio::raise(korvio::err::ItemNotInCollection, korvio::errorText(korvio::err::ItemNotInCollection) + QStringLiteral(" (%1)").arg(index));
    return Field(m_rs, index);
}

Field FieldList::operator[](const QString& name) const
{
    // The lookup by name is left to fieldIndex(). To ask whether a field exists, use indexOf(),
    // which answers -1 for an unknown name.
    return Field(m_rs, m_rs->fieldIndex(name));
}

int FieldList::indexOf(const QString& name) const
{
    m_rs->checkOpen();
    QString n = name;
    // A name may come in the bracketed form of SQL, so "[Nimi]" and "nimi" find the same field.
    // The keys of colIndex have to be in lower case for the lookup below to hit.
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return m_rs->colIndex->value(n.toLower(), -1);
}

// ---- Recordset ----

const std::shared_ptr<RecordsetImpl>& Recordset::impl() const
{
    // The common gate of the Recordset methods: a handle with no recordset behind it raises
    // ObjectVariableNotSet, and checkOpen() then runs before the caller touches any state.
    if (!m_impl)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    m_impl->checkOpen();
    return m_impl;
}

RecordsetType Recordset::Type() const { return impl()->type; }
QString Recordset::Name() const { return impl()->name; }
QString Recordset::databasePath() const { return impl()->conn->path; }
// Goes round impl(), so that an empty or closed handle can be asked without an error.
bool Recordset::isOpen() const { return m_impl && m_impl->open; }

// All conditions must hold: a recordset of a type that allows changes is still not updatable when
// it is opened read-only or not backed by a table.
bool Recordset::Updatable() const
{
    const auto& r = impl();
    return r->tableBacked && !r->readOnly && r->type != dbOpenSnapshot && r->type != dbOpenForwardOnly;
}

bool Recordset::Bof() const { return impl()->bof; }
bool Recordset::Eof() const { return impl()->eof; }

void Recordset::MoveFirst()
{
    const auto& r = impl();
    // A forward-only recordset may be sent to the first record only while it has not moved beyond
    // it.
    if (r->type == dbOpenForwardOnly && r->pos > 0)
        korvio::raise(korvio::err::InvalidOperation);
    // The record count is not consulted for forward-only. There an empty result shows up only
    // after first(), as Bof and Eof both being set.
    if (r->recordCount() == 0 && r->type != dbOpenForwardOnly)
        korvio::raise(korvio::err::NoCurrentRecord);
    r->first();
    if (r->eof && r->bof)
        korvio::raise(korvio::err::NoCurrentRecord);
}

void Recordset::MoveLast()
{
    const auto& r = impl();
    if (r->type == dbOpenForwardOnly) {
        // Forward-only may only go forward: to the last record by walking.
        if (r->eof)
            korvio::raise(korvio::err::NoCurrentRecord);
        int last = r->count() - 1;
        if (last < 0)
            korvio::raise(korvio::err::NoCurrentRecord);
        r->moveTo(last, 1);
        return;
    }
    if (r->recordCount() == 0)
        korvio::raise(korvio::err::NoCurrentRecord);
    r->last();
}

// Raises when already past the end, so a loop has to test Eof() before each further step.
void Recordset::MoveNext()
{
    const auto& r = impl();
    if (r->eof)
        korvio::raise(korvio::err::NoCurrentRecord);
    r->next();
}

void Recordset::MovePrevious()
{
    const auto& r = impl();
    if (r->type == dbOpenForwardOnly)
        korvio::raise(korvio::err::InvalidOperation);
    if (r->bof)
        korvio::raise(korvio::err::NoCurrentRecord);
    r->previous();
}

void Recordset::Move(int rowsToMove)
{
    const auto& r = impl();
    // Moving by 0 keeps the position but sets the edit mode to none, and it needs a current
    // record.
    if (rowsToMove == 0) {
        if (r->pos < 0 || r->pos >= r->count())
            korvio::raise(korvio::err::NoCurrentRecord);
        r->mode = dbEditNone;
        return;
    }
    if (rowsToMove < 0 && r->type == dbOpenForwardOnly)
        korvio::raise(korvio::err::InvalidOperation);
    // From past the end one may still move backwards, and from before the start forwards; only
    // moving further out is an error.
    if ((rowsToMove > 0 && r->eof) || (rowsToMove < 0 && r->bof))
        korvio::raise(korvio::err::NoCurrentRecord);
    const int step = rowsToMove > 0 ? 1 : -1;
    int p = r->pos;
    // Steps over rows that are still alive. With rows 0-4, row 2 deleted and the position at 1,
    // Move(2) goes to 2, skips on to 3 and counts one, then reaches 4 and counts two.
    for (int i = 0; i != rowsToMove; i += step) {
        p += step;
        while (p >= 0 && p < r->count() && !r->alive(p))
            p += step;
        // Stops one place outside the rows, so p is at worst -1 or count() when it is handed to
        // moveTo(), however large the request was.
        if (p < 0 || p >= r->count())
            break;
    }
    r->moveTo(p, step);
}

int Recordset::AbsolutePosition() const { return impl()->absolutePosition(); }

void Recordset::setAbsolutePosition(int position)
{
    const auto& r = impl();
    if (r->type == dbOpenForwardOnly)
        korvio::raise(korvio::err::InvalidOperation);
    if (position < 0 || position >= r->recordCount())
        korvio::raise(korvio::err::InvalidArgument);
    // Positions count only rows that are alive, while moveTo() wants the raw row number, so the
    // rows are walked from the start. With row 0 deleted, position 1 is row 2: row 1 makes seen 0
    // and row 2 makes it 1.
    int seen = -1;
    for (int p = 0; p < r->count(); ++p) {
        if (r->alive(p) && ++seen == position) {
            r->moveTo(p, 1);
            return;
        }
    }
}

int Recordset::RecordCount() const { return impl()->recordCount(); }
Bookmark Recordset::getBookmark() const { return impl()->bookmark(); }
void Recordset::setBookmark(const Bookmark& bookmark) { impl()->gotoBookmark(bookmark); }
bool Recordset::Bookmarkable() const { return impl()->type != dbOpenForwardOnly; }
Recordset Recordset::Clone() const { return Recordset(impl()->clone()); }

void Recordset::Edit() { impl()->edit(); }
void Recordset::AddNew() { impl()->addNew(); }

// `values` must point to at least `count` values, which go to consecutive fields from `first` on.
void Recordset::setFields(int first, const QVariant* values, int count)
{
    RecordsetImpl& rs = *impl();
    if (count <= 0)
        return;
    // The whole run is checked before the first value is set, so a run that is too long changes
    // nothing. An error raised by setField() midway does not undo the fields already set.
    if (first < 0 || first + count > int(rs.cols->size()))
        korvio::raise(korvio::err::ItemNotInCollection);
    for (int i = 0; i < count; ++i)
        rs.setField(first + i, values[i]);
}

// Stops at the first column for which storedValue() returns false. `out` already has its full size
// then but is only partly filled, so the caller must use it only when the result is true.
bool Recordset::storedValues(QVector<QVariant>& out) const
{
    const RecordsetImpl& rs = *impl();
    const int n = int(rs.cols->size());
    out.resize(n);
    QVariant* o = out.data();
    for (int i = 0; i < n; ++i)
        if (!rs.storedValue(i, o[i]))
            return false;
    return true;
}
void Recordset::Update() { impl()->update(); }
void Recordset::CancelUpdate() { impl()->cancelUpdate(); }
void Recordset::Delete() { impl()->remove(); }
EditMode Recordset::getEditMode() const { return impl()->mode; }

Bookmark Recordset::LastModified() const
{
    const auto& r = impl();
    if (!r->lastModified.valid)
        korvio::raise(korvio::err::NoCurrentRecord);
    return r->lastModified;
}

// The four searches share find(), which gets the criterion, the row to start from and the
// direction, 1 or -1.
void Recordset::FindFirst(const QString& criterion) { impl()->find(criterion, 0, 1); }
void Recordset::FindLast(const QString& criterion) { impl()->find(criterion, impl()->count() - 1, -1); }

void Recordset::FindNext(const QString& criterion)
{
    const auto& r = impl();
    // Starts after the current row, so that the current one is not found again; from before the
    // first row it starts at 0. On the last row the start equals count(), so find() has to accept
    // a start outside the rows.
    r->find(criterion, r->pos < 0 ? 0 : r->pos + 1, 1);
}

void Recordset::FindPrevious(const QString& criterion)
{
    const auto& r = impl();
    r->find(criterion, r->pos >= r->count() ? r->count() - 1 : r->pos - 1, -1);
}

bool Recordset::NoMatch() const { return impl()->noMatch; }
QString Recordset::Filter() const { return impl()->filter; }
// Only stores the text, as setSort() does; the rows and the position of this recordset are not
// touched here.
void Recordset::setFilter(const QString& criterion) { impl()->filter = criterion; }
QString Recordset::Sort() const { return impl()->sort; }
void Recordset::setSort(const QString& orderBy) { impl()->sort = orderBy; }

Recordset Recordset::OpenRecordset(RecordsetType type, int options) const
{
    auto rs = impl()->reopen(type, options);
    // The database is held weakly. If it is gone, the new recordset is still returned but is not
    // registered with track().
    if (auto d = impl()->database.lock())
        d->track(rs);
    return Recordset(rs);
}

void Recordset::Requery() { impl()->requery(); }

void Recordset::Close()
{
    // Does not go through impl(), so checkOpen() is not run first. m_impl is kept, so later calls
    // on this handle get past the ObjectVariableNotSet test and on to checkOpen().
    if (!m_impl)
        korvio::raise(korvio::err::ObjectVariableNotSet);
    m_impl->close();
}

} // namespace db
