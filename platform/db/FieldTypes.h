// The classic field types of the database layer and the one table that maps them to
// SQLite declared column types, so that a column's classic type reads back from the
// file and SQLite's type affinity keeps values as the classic engine kept them.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// Classic field type numbers; routines compare Field::Type() against these.
enum FieldType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3, // 16-bit
    dbLong = 4,    // 32-bit (also the auto-increment counter)
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Classic field attribute bits. A counter field has 49 = fixed | auto-increment | updatable.
enum FieldAttribute : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

// What a declared column type says about a column.
struct ColumnType {
    FieldType type = dbText;
    int size = 255;             // characters for text, bytes for the others
    bool autoIncrement = false; // COUNTER
};

// The declared type written into CREATE TABLE for a classic type, chosen so that SQLite's
// affinity is right: "TEXT(255)", "MEMO TEXT" (text affinity, so "00100" stays text),
// "BIT INTEGER", "BYTE INTEGER", "SHORT INTEGER", "LONG INTEGER", "COUNTER INTEGER",
// "SINGLE REAL", "DOUBLE", "CURRENCY REAL", "DATETIME TEXT", "BINARY(n) BLOB",
// "LONGBINARY BLOB". `size` only matters for text and binary.
QString declaredType(FieldType type, int size = 0, bool autoIncrement = false);

// Reads a declared type back (also plain SQLite types such as "INTEGER", "REAL",
// "TEXT", "VARCHAR(20)" of files written by other programs).
ColumnType columnTypeFromDeclared(const QString& declared);

// A classic DDL type word ("TEXT", "CHAR", "MEMO", "LONGTEXT", "BYTE", "SHORT",
// "SMALLINT", "INTEGER", "INT", "LONG", "COUNTER", "AUTOINCREMENT", "SINGLE", "REAL",
// "DOUBLE", "FLOAT", "CURRENCY", "MONEY", "DATETIME", "DATE", "TIME", "BIT", "YESNO",
// "LOGICAL", "BINARY", "LONGBINARY", "OLEOBJECT", "IMAGE", ...) with its optional size.
// Returns false for a word that is no classic type.
bool classicColumnType(const QString& typeWord, int size, ColumnType& out);

// A whole column definition for CREATE TABLE / ALTER TABLE ADD COLUMN:
// `"Nimi" TEXT(255)`. No collation is stored (the layer's statements apply NORDIC), so
// the file reads in any SQLite tool. `required` adds NOT NULL, `allowZeroLength` false adds a CHECK that refuses
// "", a valid `defaultValue` adds DEFAULT.
QString columnDefinition(const QString& name, const ColumnType& type, bool required = false,
                         bool allowZeroLength = true, const QVariant& defaultValue = {});

// The default size of a classic type (text 255, long 4, double 8, ...).
int defaultSize(FieldType type);

// The attributes a field of this type reads back with (text 34, number 33, counter 49).
int defaultAttributes(const ColumnType& type);

// Classic type name as the schema dump writes it ("TEXT", "MEMO", "LONG", ...).
QString typeName(FieldType type);

// Dates in DATETIME columns are ISO 8601 text: "yyyy-MM-dd" for a value at midnight,
// "yyyy-MM-dd HH:mm:ss" otherwise, so that date-only values compare equal to date
// literals and sort correctly against values with a time.
QString storedDateText(const QDateTime& value);
QString storedDateText(const QDate& value);
// Reads such a text back: a QDate for a date-only text, a QDateTime otherwise; an
// invalid QVariant when the text is no ISO date.
QVariant dateFromStored(const QString& text);

// Identifier quoting for SQLite SQL ("Asiakaskohtainen hinnasto" -> "\"Asiakaskohtainen hinnasto\"").
QString quoteIdentifier(const QString& name);

} // namespace db
