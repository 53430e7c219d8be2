// The mapping between classic field types and SQLite declared column types.
#include "platform/db/FieldTypes.h"

#include <QRegularExpression>

namespace db {

namespace {

// The one table of the mapping. `declared` is the declared type written into the file;
// its words after the first give SQLite the affinity the classic type needs.
struct TypeRow {
    // Key of the row: row() searches by this value, so each type stands in the table once.
    FieldType type;
    const char* declared; // for text and binary the size goes between the words
    // Size reported by defaultSize(). It is 0 for LONGBINARY and MEMO, which are declared without
    // a length.
    int size;
    const char* name; // classic name as the schema dump writes it
};

// The first word of each declared type must also stand in kWords with the same type, because
// columnTypeFromDeclared() looks that word up first: "SHORT INTEGER" reads back through SHORT as
// dbInteger, not through INTEGER. The order matters too, as row() falls back to the text row by
// its index, 9. A row put in before it would shift that fallback to another type.
constexpr TypeRow kTypes[] = {
    {dbBoolean, "BIT INTEGER", 1, "BOOLEAN"},
    {dbByte, "BYTE INTEGER", 1, "BYTE"},
    {dbInteger, "SHORT INTEGER", 2, "INTEGER"},
    {dbLong, "LONG INTEGER", 4, "LONG"},
    {dbCurrency, "CURRENCY REAL", 8, "CURRENCY"},
    {dbSingle, "SINGLE REAL", 4, "SINGLE"},
    {dbDouble, "DOUBLE", 8, "DOUBLE"},
    {dbDate, "DATETIME TEXT", 8, "DATETIME"},
    {dbBinary, "BINARY BLOB", 255, "BINARY"},
    {dbText, "TEXT", 255, "TEXT"},
    {dbLongBinary, "LONGBINARY BLOB", 0, "LONGBINARY"},
    {dbMemo, "MEMO TEXT", 0, "MEMO"},
};

// Finds a type's row by a linear search. A value that is not in the table, such as a number cast
// to FieldType, is treated as text, so callers always get a valid reference.
const TypeRow& row(FieldType t)
{
    for (const auto& r : kTypes)
        if (r.type == t)
            return r;
    return kTypes[9]; // text
}

// Classic DDL words and the type they mean.
struct WordRow {
    // Must be in upper case, since classicColumnType() upper-cases its input before an exact
    // comparison.
    const char* word;
    FieldType type;
    bool counter;
};

// Several words may lead to one type, so this is not the reverse of the names in kTypes. INTEGER
// here means the 32-bit dbLong, while typeName() writes dbInteger, the 16-bit type, as "INTEGER";
// a 16-bit column is asked for with SHORT, SMALLINT or INTEGER2.
constexpr WordRow kWords[] = {
    {"TEXT", dbText, false},          {"CHAR", dbText, false},         {"VARCHAR", dbText, false},
    {"NVARCHAR", dbText, false},      {"NCHAR", dbText, false},        {"STRING", dbText, false},
    {"ALPHANUMERIC", dbText, false},  {"CHARACTER", dbText, false},    {"MEMO", dbMemo, false},
    {"LONGTEXT", dbMemo, false},      {"LONGCHAR", dbMemo, false},     {"NOTE", dbMemo, false},
    {"NTEXT", dbMemo, false},         {"BYTE", dbByte, false},         {"TINYINT", dbByte, false},
    {"SHORT", dbInteger, false},      {"SMALLINT", dbInteger, false},  {"INTEGER2", dbInteger, false},
    {"LONG", dbLong, false},          {"INT", dbLong, false},          {"INTEGER", dbLong, false},
    {"INTEGER4", dbLong, false},      {"COUNTER", dbLong, true},       {"AUTOINCREMENT", dbLong, true},
    {"IDENTITY", dbLong, true},       {"SINGLE", dbSingle, false},     {"REAL", dbSingle, false},
    {"FLOAT4", dbSingle, false},      {"IEEESINGLE", dbSingle, false}, {"DOUBLE", dbDouble, false},
    {"FLOAT", dbDouble, false},       {"FLOAT8", dbDouble, false},     {"IEEEDOUBLE", dbDouble, false},
    {"NUMBER", dbDouble, false},      {"NUMERIC", dbDouble, false},    {"DECIMAL", dbDouble, false},
    {"CURRENCY", dbCurrency, false},  {"MONEY", dbCurrency, false},    {"DATETIME", dbDate, false},
    {"DATE", dbDate, false},          {"TIME", dbDate, false},         {"TIMESTAMP", dbDate, false},
    {"BIT", dbBoolean, false},        {"YESNO", dbBoolean, false},     {"LOGICAL", dbBoolean, false},
    {"LOGICAL1", dbBoolean, false},   {"BOOLEAN", dbBoolean, false},   {"BINARY", dbBinary, false},
    {"VARBINARY", dbBinary, false},   {"LONGBINARY", dbLongBinary, false},
    {"OLEOBJECT", dbLongBinary, false}, {"GENERAL", dbLongBinary, false}, {"IMAGE", dbLongBinary, false},
    {"BLOB", dbLongBinary, false},
};

} // namespace

// A counter is declared the same way whatever `type` says, as autoIncrement is tested first. Text
// sizes are held to 1-255: 50 gives "TEXT(50)", while 0 and 400 both give "TEXT(255)".
QString declaredType(FieldType type, int size, bool autoIncrement)
{
    if (autoIncrement)
        return QStringLiteral("COUNTER INTEGER");
    const TypeRow& r = row(type);
    if (type == dbText)
        return QStringLiteral("TEXT(%1)").arg(size > 0 ? qMin(size, 255) : 255);
    // Binary has no upper limit, only the default of 255 for a size of 0 or less. The size comes
    // after the last word, as in "BINARY BLOB(50)", and the pattern in columnTypeFromDeclared()
    // skips the words before the bracket to find it.
    if (type == dbBinary)
        return QStringLiteral("BINARY BLOB(%1)").arg(size > 0 ? size : 255);
    return QString::fromLatin1(r.declared);
}

// Takes the first word and the first number in brackets, tries the word as a classic type, and
// falls back to SQLite's affinity rules on the whole text. "VARCHAR(20)" is a classic word and
// gives text of 20.
ColumnType columnTypeFromDeclared(const QString& declared)
{
    ColumnType ct;
    // Group 1 is the first word and group 2 the digits after the opening bracket. In
    // "DECIMAL(10,2)" the size is 10 and the rest up to the closing bracket is passed over.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_0-9]+)(?:[^(]*)(?:\\(\\s*(\\d+)[^)]*\\))?"));
    const auto m = re.match(declared);
    const QString first = m.hasMatch() ? m.captured(1).toUpper() : QString();
    // A missing size becomes 0, and so does one too big for an int, since toInt() returns 0 on
    // failure. The code below reads 0 as "use the default".
    const int size = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const QString upper = declared.toUpper();
    if (first.isEmpty()) {
        // No declared type (an expression column of a view, or a column of another
        // program's file): a text column is the safest reading.
        ct.type = dbText;
        ct.size = 255;
        return ct;
    }
    // The tests inside must keep SQLite's order, because a type may contain several of the words
    // and the first hit decides. "BIGINT" is no classic word and becomes Long through INT;
    // "VARCHAR2(40)" becomes text of 40 through CHAR. A type that matches none is read as Double.
    if (!classicColumnType(first, size, ct)) {
        // SQLite's own affinity rules for types that are no classic word.
        if (upper.contains(QLatin1String("INT")))
            ct = {dbLong, 4, false};
        else if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB")) || upper.contains(QLatin1String("TEXT")))
            ct = {dbText, size > 0 ? size : 255, false};
        else if (upper.contains(QLatin1String("BLOB")))
            ct = {dbLongBinary, 0, false};
        else if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) || upper.contains(QLatin1String("DOUB")))
            ct = {dbDouble, 8, false};
        else
            ct = {dbDouble, 8, false};
    }
    // Plain SQLite "INTEGER" (as other programs write it) reads as Long; "TEXT" without
    // a size as 255 characters.
    return ct;
}

// Looks the word up without regard to case or outer blanks. When it returns false `out` is left
// untouched, so the caller can fill it by other rules. The given size counts only for text, where
// it is capped at 255, and for binary; other types get their default size.
bool classicColumnType(const QString& typeWord, int size, ColumnType& out)
{
    const QString w = typeWord.trimmed().toUpper();
    for (const auto& r : kWords) {
        if (w == QLatin1String(r.word)) {
            out.type = r.type;
            out.autoIncrement = r.counter;
            if (r.type == dbText)
                out.size = size > 0 ? qMin(size, 255) : 255;
            else if (r.type == dbBinary)
                out.size = size > 0 ? size : 255;
            else
                out.size = defaultSize(r.type);
            return true;
        }
    }
    return false;
}

// Doubles each quote inside the name, so that a name such as a"b becomes "a""b" and cannot end the
// identifier early.
QString quoteIdentifier(const QString& name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Writes a value as SQL text for a DEFAULT clause, where SQLite does not accept bound parameters.
// Types without a case of their own are written as quoted text.
static QString sqlLiteral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is -1, the same number that toNumber() in Fields.cpp gives for a Bool.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough for a double to read back as exactly the same value.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        // Dates go through storedDateText(), so that a default has the same form as a stored value
        // and compares equal to it.
        return QLatin1Char('\'') + storedDateText(v.toDate()) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + storedDateText(v.toDateTime()) + QLatin1Char('\'');
    default: {
        QString s = v.toString();
        // A quote inside the text is doubled, or it would end the literal early.
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

// Builds the clauses in turn. A required text "Nimi" of size 50, with zero length refused and the
// default x, gives "Nimi" TEXT(50) NOT NULL DEFAULT ('x') CHECK ("Nimi" <> '').
QString columnDefinition(const QString& name, const ColumnType& type, bool required, bool allowZeroLength,
                         const QVariant& defaultValue)
{
    QString def = quoteIdentifier(name) + QLatin1Char(' ') + declaredType(type.type, type.size, type.autoIncrement);
    if (required)
        def += QLatin1String(" NOT NULL");
    if (defaultValue.isValid() && !defaultValue.isNull())
        def += QLatin1String(" DEFAULT ") + (QLatin1Char('(') + sqlLiteral(defaultValue) + QLatin1Char(')'));
    // No collation is stored: the file must open in any SQLite tool. The statements of
    // the layer compare and sort texts with NORDIC themselves.
    if ((type.type == dbText || type.type == dbMemo) && !allowZeroLength)
        def += QLatin1String(" CHECK (") + quoteIdentifier(name) + QLatin1String(" <> '')");
    return def;
}

int defaultSize(FieldType type)
{
    return row(type).size;
}

// The counter is tested before the type, because its type is dbLong and it would otherwise read
// back as a plain number without the auto-increment bit.
int defaultAttributes(const ColumnType& type)
{
    if (type.autoIncrement)
        return dbFixedField | dbAutoIncrField | dbUpdatableField;
    switch (type.type) {
    case dbText:
    case dbMemo:
    case dbBinary:
    case dbLongBinary:
        return dbVariableField | dbUpdatableField;
    default:
        return dbFixedField | dbUpdatableField;
    }
}

QString typeName(FieldType type)
{
    return QString::fromLatin1(row(type).name);
}

namespace {
// "yyyy-MM-dd", and " HH:mm:ss" when `time` is given, written digit by digit for the years
// 1-9999 (every date a user types); other years as Qt writes them.
QString dateText(const QDate& date, const QTime* time)
{
    // The digits are written by two(), which handles values 0-99 only. That is why a year outside
    // 1-9999 takes the Qt path: for 12345, y / 100 would be 123 and its tens no longer one digit.
    const int y = date.year();
    if (y < 1 || y > 9999)
        return time ? QDateTime(date, *time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                    : date.toString(QStringLiteral("yyyy-MM-dd"));
    // The length must match the characters written below exactly: 10 for the date, 9 more for the
    // blank and the time. The string starts uninitialized, so each position has to be filled.
    QString t(time ? 19 : 10, Qt::Uninitialized);
    QChar* p = t.data();
    auto two = [&p](int v) {
        *p++ = QLatin1Char(char('0' + v / 10));
        *p++ = QLatin1Char(char('0' + v % 10));
    };
    // The year goes out as two pairs: 2024 gives 20 and 24, and the year 5 gives 00 and 05.
    two(y / 100);
    two(y % 100);
    *p++ = QLatin1Char('-');
    two(date.month());
    *p++ = QLatin1Char('-');
    two(date.day());
    if (time) {
        *p++ = QLatin1Char(' ');
        two(time->hour());
        *p++ = QLatin1Char(':');
        two(time->minute());
        *p++ = QLatin1Char(':');
        two(time->second());
    }
    return t;
}
} // namespace

// An invalid value gives a null string. Only a time of exactly midnight is left out, and fractions
// of a second are not written.
QString storedDateText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    const QTime time = value.time();
    return dateText(value.date(), time == QTime(0, 0) ? nullptr : &time);
}

QString storedDateText(const QDate& value)
{
    return value.isValid() ? dateText(value, nullptr) : QString();
}

// The length picks the format: 10 characters are a date, 16 a time without seconds, 19 or more a
// full time. Other lengths and texts that do not parse give an invalid QVariant.
QVariant dateFromStored(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() == 10) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (t.size() >= 19) {
        // Cutting at 19 drops a fraction or a zone suffix. Position 10 is then overwritten with a
        // blank, so that "2024-05-03T14:30:00.000" parses the same as the form with a blank.
        QString s = t.left(19);
        s[10] = QLatin1Char(' ');
        const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    }
    if (t.size() == 16) {
        QString s = t;
        s[10] = QLatin1Char(' ');
        const QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (dt.isValid())
            return dt;
    }
    return {};
}

} // namespace db
