// Recordsets of the database layer: the classic table, dynaset, snapshot and
// forward-only cursors with their fields, moves, finds, edits and bookmarks.
// A db::Recordset is a handle: copies share one recordset (as object references did),
// Clone() makes a second cursor over the same records.
#pragma once
#include "platform/db/FieldTypes.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {

class Database;
class RecordsetImpl;
class Recordset;

enum RecordsetType : int {
    dbOpenDefault = 0, // a table name opens as a table, anything else as a dynaset
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

// OpenRecordset and Execute options.
enum RecordsetOption : int {
    dbDenyWrite = 1,
    dbDenyRead = 2,
    dbReadOnly = 4,
    dbAppendOnly = 8,
    dbFailOnError = 128,
    dbForwardOnly = 256,
    dbSeeChanges = 512,
};

enum EditMode : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// An opaque position: valid in the recordset that gave it and in its clones and
// (for recordsets over one table) in any recordset over the same table.
struct Bookmark {
    qint64 value = 0;
    bool valid = false;
    friend bool operator==(const Bookmark& a, const Bookmark& b) { return a.valid == b.valid && a.value == b.value; }
    friend bool operator!=(const Bookmark& a, const Bookmark& b) { return !(a == b); }
};

// One field of the current record. Reading gives the stored value (Null = invalid
// QVariant); assigning needs Edit or AddNew first (else error 3020).
class Field {
public:
    QString Name() const;
    FieldType Type() const;
    int Size() const;
    int Attributes() const;
    int OrdinalPosition() const;
    QString SourceTable() const;
    QString SourceField() const;
    bool AllowZeroLength() const;
    bool Required() const;

    QVariant Value() const;
    void setValue(const QVariant& value);
    Field& operator=(const QVariant& value) { setValue(value); return *this; }
    Field& operator=(const Field& other) { setValue(other.Value()); return *this; }
    Field& operator=(const QString& value) { setValue(value); return *this; }
    Field& operator=(const char* value) { setValue(QString::fromUtf8(value)); return *this; }
    Field& operator=(int value) { setValue(value); return *this; }
    Field& operator=(qint64 value) { setValue(value); return *this; }
    Field& operator=(const QDate& value) { setValue(value); return *this; }
    Field& operator=(const QDateTime& value) { setValue(value); return *this; }
    Field& operator=(double value) { setValue(value); return *this; }
    Field& operator=(bool value) { setValue(value); return *this; }
    operator QVariant() const { return Value(); }
    // While the record is being edited or added: the value assigned as the record reads it
    // back after Update, in the form its column stores it (a whole number in a real column
    // as a real one, a date as its stored text gives it). False where that form is SQLite's
    // own conversion (a text in a number column, a number in a text column) or the file's
    // (a field of a new record left unassigned), which only reading the stored record tells.
    bool storedValue(QVariant& out) const;

    bool isNull() const;
    // The value as text with Null as "" (the classic `rs!x & ""`).
    QString text() const;
    // Typed reads in the manner of CStr/CDbl/CLng/CBool/CDate: Null raises 94, a value
    // that is no number or date raises 13.
    QString asString() const;
    double asDouble() const;
    int asInt() const;
    bool asBool() const;
    QDateTime asDateTime() const;
    QDate asDate() const;
    // The value, or `ifNull` when it is Null (Nz).
    QVariant nz(const QVariant& ifNull) const;

    Field(const Field&) = default;

private:
    friend class Recordset;
    friend class RecordsetImpl;
    friend class FieldList;
    Field(std::shared_ptr<RecordsetImpl> rs, int index) : m_rs(std::move(rs)), m_index(index) {}
    std::shared_ptr<RecordsetImpl> m_rs;
    int m_index = 0;
};

// The fields of a recordset, by index (from 0) or by name without regard to case.
class FieldList {
public:
    int Count() const;
    Field operator[](int index) const;
    Field operator[](const QString& name) const;
    Field operator[](const char* name) const { return (*this)[QString::fromUtf8(name)]; }
    Field operator()(int index) const { return (*this)[index]; }
    Field operator()(const QString& name) const { return (*this)[name]; }
    // -1 when no field has the name.
    int indexOf(const QString& name) const;

private:
    friend class Recordset;
    explicit FieldList(std::shared_ptr<RecordsetImpl> rs) : m_rs(std::move(rs)) {}
    std::shared_ptr<RecordsetImpl> m_rs;
};

class Recordset {
public:
    Recordset() = default; // Nothing: any use raises 91

    bool isNothing() const { return !m_impl; }
    explicit operator bool() const { return m_impl != nullptr; }
    friend bool operator==(const Recordset& a, const Recordset& b) { return a.m_impl == b.m_impl; }

    RecordsetType Type() const;
    QString Name() const; // the source: table name or SQL text
    // The file of the database the recordset reads, so that a routine writing many rows
    // through it can hold one transaction on that file.
    QString databasePath() const;
    bool Updatable() const;
    bool isOpen() const;

    // Position
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    // Position of the current record from 0; -1 when there is none.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);
    // Records reached so far, as the classic engine counted them: a table or a recordset
    // over one table knows its count at once (the key list is read when it opens); a
    // recordset over other SQL counts exactly too, since it is read whole when it opens;
    // forward-only counts the records visited. After MoveLast it is exact in every kind.
    int RecordCount() const;
    Bookmark getBookmark() const;
    void setBookmark(const Bookmark& bookmark);
    bool Bookmarkable() const;
    Recordset Clone() const;

    // Fields
    FieldList getFields() const { return FieldList(impl()); }
    Field Fields(int index) const { return getFields()[index]; }
    Field Fields(const QString& name) const { return getFields()[name]; }
    Field operator[](int index) const { return getFields()[index]; }
    Field operator[](const QString& name) const { return getFields()[name]; }
    Field operator[](const char* name) const { return getFields()[QString::fromUtf8(name)]; }
    int FieldCount() const { return getFields().Count(); }

    // Changes
    void Edit();
    void AddNew();
    // The fields from `first` on given `values` in their order, as that many assignments of
    // Fields(first + i) would give them (a failing value stops there; a range past the last
    // field sets none), without going through a Field for each one: a routine that writes
    // whole rows sets them at once.
    void setFields(int first, const QVariant* values, int count);
    // Field::storedValue of every field into `out` (resized to the field count); false as
    // soon as one of them is not plain, `out` then not to be used.
    bool storedValues(QVector<QVariant>& out) const;
    void Update();
    void CancelUpdate();
    void Delete();
    EditMode getEditMode() const;
    Bookmark LastModified() const;

    // Finds with a classic criterion ("Tuotenumero = '100'", "[Nimi] Like 'A*'");
    // NoMatch tells whether the last find failed (the position then stays).
    void FindFirst(const QString& criterion);
    void FindLast(const QString& criterion);
    void FindNext(const QString& criterion);
    void FindPrevious(const QString& criterion);
    bool NoMatch() const;

    // Filter and Sort act on the recordset that OpenRecordset opens from this one.
    QString Filter() const;
    void setFilter(const QString& criterion);
    QString Sort() const;
    void setSort(const QString& orderBy);
    Recordset OpenRecordset(RecordsetType type = dbOpenDefault, int options = 0) const;

    void Requery();
    void Close();

private:
    friend class Database;
    friend class RecordsetImpl;
    explicit Recordset(std::shared_ptr<RecordsetImpl> impl) : m_impl(std::move(impl)) {}
    const std::shared_ptr<RecordsetImpl>& impl() const;
    std::shared_ptr<RecordsetImpl> m_impl;
};

} // namespace db
