// The one table of classic field types and the SQLite declared types that carry them,
// shared by table definitions, field appends and the DDL of the SQL dialect, plus the
// text form of DATETIME values.
#pragma once
#include <QDateTime>
#include <QString>

namespace db {

// Field types with the classic numbers that routines compare against.
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Binary = 9,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

struct ClassicType {
    FieldType type = FieldType::Text;
    int size = 255;         // TEXT(n) and BINARY(n); the fixed byte size of the others
    bool counter = false;   // COUNTER: a LONG that numbers itself
};

// Reads a classic DDL type name with its size ("TEXT", 50; "MEMO"; "LONGTEXT"; "INTEGER";
// "COUNTER"; "YESNO"; ...), synonyms included, case ignored. False for an unknown name.
bool parseClassicType(const QString& name, int size, ClassicType& out);

// The declared type written into CREATE TABLE / ALTER TABLE ADD COLUMN for a classic type,
// including the NORDIC collation on text columns: "TEXT(50) COLLATE NORDIC",
// "MEMO TEXT COLLATE NORDIC", "DOUBLE", "DATETIME", "LONG", "COUNTER", ...
// Each is chosen so that SQLite's type affinity keeps the classic behaviour (a MEMO
// has text affinity, so "00100" stays text).
QString declaredType(const ClassicType& t);

// Reads a declared type read back from SQLite ("TEXT(50)", "MEMO TEXT", "DOUBLE", ...)
// into the classic type. Unknown declared types read as MEMO when they have text
// affinity, DOUBLE otherwise.
ClassicType classicTypeOfDeclared(const QString& declared);

// The classic type name of a field type as DDL writes it ("TEXT", "MEMO", "SHORT", ...).
QString classicTypeName(FieldType t);

// DATETIME values are stored as text "yyyy-MM-dd HH:mm:ss" (date and time always both
// present), so that stored values, #date# literals and the date functions of the SQL
// dialect compare as texts.
QString dateTimeText(const QDateTime& dt);
// Reads that text back (also accepts "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"); invalid if it
// is not such a text.
QDateTime dateTimeFromText(const QString& text);

// The stored value of True in BIT columns and of the True literal in SQL: -1 as in the
// classic engine. False is 0.
inline constexpr int TrueValue = -1;

} // namespace db
