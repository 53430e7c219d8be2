// The classic field-type table and the DATETIME text form.
#include "platform/db/ClassicTypes.h"

#include <QHash>

namespace db {

namespace {

// Translates between classic field types, the type names of DDL and the declared types kept in
// SQLite, and converts date-times to and from their stored text. One synonym table serves both
// directions of reading: parseClassicType looks a name up in it, and classicTypeOfDeclared strips
// a declared type down to its first word and asks the same function before falling back to
// guessing from parts of the name. What declaredType writes must therefore begin with a word the
// table knows, or a column would come back as another type.
struct Synonym {
    const char* name;
    FieldType type;
    bool counter;
};

// Jet's DDL names and their synonyms.
constexpr Synonym kSynonyms[] = {
    {"TEXT", FieldType::Text, false},       {"CHAR", FieldType::Text, false},
    {"VARCHAR", FieldType::Text, false},    {"CHARACTER", FieldType::Text, false},
    {"STRING", FieldType::Text, false},     {"ALPHANUMERIC", FieldType::Text, false},
    {"NCHAR", FieldType::Text, false},      {"NVARCHAR", FieldType::Text, false},
    {"MEMO", FieldType::Memo, false},       {"LONGTEXT", FieldType::Memo, false},
    {"LONGCHAR", FieldType::Memo, false},   {"NOTE", FieldType::Memo, false},
    {"NTEXT", FieldType::Memo, false},      {"BYTE", FieldType::Byte, false},
    {"TINYINT", FieldType::Byte, false},    {"INTEGER1", FieldType::Byte, false},
    {"SHORT", FieldType::Integer, false},   {"SMALLINT", FieldType::Integer, false},
    {"INTEGER2", FieldType::Integer, false},{"LONG", FieldType::Long, false},
    {"INT", FieldType::Long, false},        {"INTEGER", FieldType::Long, false},
    {"INTEGER4", FieldType::Long, false},   {"COUNTER", FieldType::Long, true},
    {"AUTOINCREMENT", FieldType::Long, true}, {"IDENTITY", FieldType::Long, true},
    {"SINGLE", FieldType::Single, false},   {"REAL", FieldType::Single, false},
    {"FLOAT4", FieldType::Single, false},   {"IEEESINGLE", FieldType::Single, false},
    {"DOUBLE", FieldType::Double, false},   {"FLOAT", FieldType::Double, false},
    {"FLOAT8", FieldType::Double, false},   {"IEEEDOUBLE", FieldType::Double, false},
    {"NUMBER", FieldType::Double, false},   {"NUMERIC", FieldType::Double, false},
    {"DECIMAL", FieldType::Double, false},  {"CURRENCY", FieldType::Currency, false},
    {"MONEY", FieldType::Currency, false},  {"DATETIME", FieldType::Date, false},
    {"DATE", FieldType::Date, false},       {"TIME", FieldType::Date, false},
    {"TIMESTAMP", FieldType::Date, false},  {"BIT", FieldType::Boolean, false},
    {"YESNO", FieldType::Boolean, false},   {"LOGICAL", FieldType::Boolean, false},
    {"LOGICAL1", FieldType::Boolean, false},{"BOOLEAN", FieldType::Boolean, false},
    {"LONGBINARY", FieldType::LongBinary, false}, {"OLEOBJECT", FieldType::LongBinary, false},
    {"GENERAL", FieldType::LongBinary, false},    {"IMAGE", FieldType::LongBinary, false},
    {"BINARY", FieldType::Binary, false},   {"VARBINARY", FieldType::Binary, false},
};

// 0 means that the type has no fixed size.
int fixedSize(FieldType t)
{
    switch (t) {
    case FieldType::Boolean: return 1;
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long: return 4;
    case FieldType::Currency: return 8;
    case FieldType::Single: return 4;
    case FieldType::Double: return 8;
    case FieldType::Date: return 8;
    case FieldType::LongBinary:
    case FieldType::Memo: return 0;
    case FieldType::Binary: return 255;
    case FieldType::Text: return 255;
    }
    return 0;
}

} // namespace

// The whole name must match after trimming and upper-casing, so a size still attached, as in
// "TEXT(50)", makes it unknown; the caller splits it off first. On false, out is left untouched.
bool parseClassicType(const QString& name, int size, ClassicType& out)
{
    const QString upper = name.trimmed().toUpper();
    for (const Synonym& s : kSynonyms) {
        if (upper == QLatin1String(s.name)) {
            out.type = s.type;
            out.counter = s.counter;
            // Only these two take the caller's size: 50 stays 50, 400 is cut to 255, and 0 or a
            // negative size means 255. For the other types the size given is ignored.
            if (s.type == FieldType::Text || s.type == FieldType::Binary)
                out.size = size > 0 ? qMin(size, 255) : 255;
            else
                out.size = fixedSize(s.type);
            return true;
        }
    }
    return false;
}

// Every name here is also in kSynonyms with the same type, so it reads back unchanged.
// FieldType::Integer has to be "SHORT", because "INTEGER" reads as Long. The counter flag is not
// carried; declaredType adds it.
QString classicTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Boolean: return QStringLiteral("BIT");
    case FieldType::Byte: return QStringLiteral("BYTE");
    case FieldType::Integer: return QStringLiteral("SHORT");
    case FieldType::Long: return QStringLiteral("LONG");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Single: return QStringLiteral("SINGLE");
    case FieldType::Double: return QStringLiteral("DOUBLE");
    case FieldType::Date: return QStringLiteral("DATETIME");
    case FieldType::Binary: return QStringLiteral("BINARY");
    case FieldType::Text: return QStringLiteral("TEXT");
    case FieldType::LongBinary: return QStringLiteral("LONGBINARY");
    case FieldType::Memo: return QStringLiteral("MEMO");
    }
    return QStringLiteral("TEXT");
}

QString declaredType(const ClassicType& t)
{
    switch (t.type) {
    case FieldType::Text:
        return QStringLiteral("TEXT(%1) COLLATE NORDIC").arg(t.size > 0 ? t.size : 255);
    case FieldType::Memo:
        // "MEMO" alone would get numeric affinity; the second word gives text affinity.
        return QStringLiteral("MEMO TEXT COLLATE NORDIC");
    case FieldType::Binary:
        return QStringLiteral("BINARY(%1)").arg(t.size > 0 ? t.size : 255);
    case FieldType::Long:
        // The counter flag lives only in this word: "COUNTER" reads back as a Long with counter
        // set, "LONG" as a plain one.
        return t.counter ? QStringLiteral("COUNTER") : QStringLiteral("LONG");
    default:
        return classicTypeName(t.type);
    }
}

ClassicType classicTypeOfDeclared(const QString& declared)
{
    ClassicType out;
    QString d = declared.trimmed().toUpper();
    int size = 0;
    const int paren = d.indexOf(QLatin1Char('('));
    QString word = d;
    if (paren >= 0) {
        const int close = d.indexOf(QLatin1Char(')'), paren);
        // "TEXT(50) COLLATE NORDIC" gives the size 50 and the word "TEXT". In "DECIMAL(10,2)" the
        // text between the parentheses is no integer and gives 0, which does no harm, as a Double
        // ignores the size.
        size = d.mid(paren + 1, close - paren - 1).trimmed().toInt();
        word = d.left(paren).trimmed();
    }
    // The first word decides: "MEMO TEXT COLLATE NORDIC" is looked up as "MEMO" and "DOUBLE
    // PRECISION" as "DOUBLE".
    word = word.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (parseClassicType(word, size, out))
        return out;
    // Not one of ours: judge by SQLite's affinity rules.
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB"))
        || d.contains(QLatin1String("TEXT")) || d.isEmpty()) {
        // A column declared without a type also ends here, since an empty word matches no synonym.
        out.type = FieldType::Memo;
        out.size = 0;
    } else if (d.contains(QLatin1String("INT"))) {
        // Reached by names such as "BIGINT"; plain "INT" and "INTEGER" were already found in the
        // table.
        out.type = FieldType::Long;
        out.size = 4;
    } else if (d.contains(QLatin1String("BLOB"))) {
        out.type = FieldType::LongBinary;
        out.size = 0;
    } else {
        // Whatever is left counts as a number, so "BOOL", which is not among the synonyms, reads
        // as Double and not as Boolean.
        out.type = FieldType::Double;
        out.size = 8;
    }
    return out;
}

// Fractions of a second are dropped, and an invalid date-time gives an empty text.
QString dateTimeText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Tries the stored form first, then the looser ones. The formats must match the whole text, so one
// with fractions of a second comes back invalid; callers have to check isValid().
QDateTime dateTimeFromText(const QString& text)
{
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!dt.isValid()) {
        // A date alone becomes midnight: "2024-03-05" would be written back as "2024-03-05
        // 00:00:00".
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

} // namespace db
