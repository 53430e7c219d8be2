// Values of the database layer: what a column of a classic type accepts and gives back,
// the compact row store of recordsets, and small lexical helpers over SQL text.
#include "platform/db/DbInternal.h"
#include "platform/runtime/RuntimeError.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace db {

namespace {

// Does not return, so callers go straight on to use the converted value after their check. The
// message quotes the refused value in its text form.
[[noreturn]] void typeMismatch(const QVariant& v)
{
    korvio::raise(korvio::err::TypeMismatch, korvio::errorText(korvio::err::TypeMismatch) + QStringLiteral(" ('%1')").arg(v.toString()));
}

// A number typed as text, with a decimal comma or point and blanks as thousands groups.
bool parseNumber(const QString& text, double& out)
{
    // Only one separator may be left once the blanks are gone: "1 234,50" becomes "1234.50" and
    // reads as 1234.5, while "1.234,50" becomes "1.234.50" and is refused.
    QString s = text.trimmed();
    s.remove(QLatin1Char(' '));
    s.remove(QChar(0x00A0));
    if (s.isEmpty())
        return false;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = s.toDouble(&ok);
    return ok && std::isfinite(out);
}

// The classic date serial: day 0 is 30.12.1899, the fraction is the time of day.
QDateTime fromSerial(double serial)
{
    const QDate base(1899, 12, 30);
    const double days = std::floor(serial);
    double frac = std::fabs(serial - days);
    // The time is rounded to whole milliseconds, so a fraction that binary floating point holds
    // slightly off still gives the intended time. 2.5 gives 43200000 ms, which is 1.1.1900 12:00.
    // A fraction that rounds up to a full day moves on to the next date, because the milliseconds
    // are added to a QDateTime.
    const qint64 ms = qint64(std::llround(frac * 86400000.0));
    return QDateTime(base.addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
}

// Finnish date texts (d.M.yyyy, d.M.yy, with an optional time) and ISO texts.
QVariant parseDate(const QString& text)
{
    const QString t = text.trimmed();
    // The stored form is tried first; only a text it does not recognise goes on to the Finnish
    // pattern.
    const QVariant iso = dateFromStored(t);
    if (iso.isValid())
        return iso;
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2,4})(?:\\s+(\\d{1,2})[:.](\\d{2})(?:[:.](\\d{2}))?)?$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return {};
    int y = m.captured(3).toInt();
    // Two-digit years split at 30: "29" becomes 2029 and "30" becomes 1930. A year of three or
    // four digits is taken as written.
    if (m.captured(3).size() <= 2)
        y += y < 30 ? 2000 : 1900;
    // The pattern checks only the count of digits, so a text like 31.2.2024 gets this far and is
    // turned down by the calendar check. The time below is checked the same way.
    const QDate d(y, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return {};
    // The type of the result tells whether a time was given: a bare date is a QDate, and a date
    // with a time is a QDateTime even when that time is midnight.
    if (m.captured(4).isEmpty())
        return d;
    const QTime tm(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!tm.isValid())
        return {};
    return QDateTime(d, tm);
}

QString numberText(double v)
{
    // Numbers put into text columns read as the Finnish locale writes them.
    QString s = QString::number(v, 'g', 15);
    // QString::number always writes a decimal point, whatever the locale, so replacing it is
    // enough: 1234.5 becomes "1234,5", with no grouping of thousands.
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The number a value gives a number column: True is -1, text is read with either decimal
// separator, and a date or anything else that is not a number is a type mismatch.
double numberForColumn(const QVariant& value)
{
    const int id = value.typeId();
    // Tested before the general conversion below, since QVariant itself would turn True into 1.
    if (id == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (id == QMetaType::QString) {
        double d = 0;
        if (!parseNumber(value.toString(), d))
            typeMismatch(value);
        return d;
    }
    if (id == QMetaType::QDate || id == QMetaType::QDateTime)
        typeMismatch(value);
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        typeMismatch(value);
    return d;
}

} // namespace

QVariant coerceForColumn(const QVariant& value, const ColumnType& type)
{
    // A missing value passes for every column type before any conversion, so null never becomes 0,
    // False or an empty text.
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.typeId();
    // The usual cases keep the value as it came: a text without NULs that fits its text
    // field, a Double into a Double field, an Int into a Long field.
    if (id == QMetaType::QString && (type.type == dbText || type.type == dbMemo)) {
        // The type id was checked just above, which is what makes this direct look at the
        // variant's own QString valid.
        const QString& s = *static_cast<const QString*>(value.constData());
        // A text with a NUL skips this branch and its length check. The switch below removes the
        // NULs first and measures afterwards, so ten characters and one NUL still fit a field of
        // size 10.
        if (!s.contains(QChar(0))) {
            // A size of 0 or less means no limit, and dbMemo is not measured at all.
            if (type.type == dbText && type.size > 0 && s.size() > type.size)
                korvio::raise(korvio::err::FieldTooSmall);
            return value;
        }
    } else if ((id == QMetaType::Double && type.type == dbDouble) || (id == QMetaType::Int && type.type == dbLong)) {
        return value;
    }
    switch (type.type) {
    case dbText:
    case dbMemo: {
        QString s;
        if (id == QMetaType::Double || id == QMetaType::Float)
            s = numberText(value.toDouble());
        else if (id == QMetaType::Bool)
            s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (id == QMetaType::QDate)
            s = value.toDate().toString(QStringLiteral("d.M.yyyy"));
        else if (id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            // A time of midnight is left out, so 5.3.2024 0:00 is written "5.3.2024" and 9:05 on
            // that day "5.3.2024 9:05:00". parseDate reads both forms back.
            s = dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("d.M.yyyy")) : dt.toString(QStringLiteral("d.M.yyyy H:mm:ss"));
        } else
            s = value.toString();
        // A NUL of an imported or pasted text is no character of the text: it would cut
        // the text short in every tool that reads the file.
        s.remove(QChar(0));
        if (type.type == dbText && type.size > 0 && s.size() > type.size)
            korvio::raise(korvio::err::FieldTooSmall);
        return s;
    }
    case dbBoolean: {
        if (id == QMetaType::Bool)
            return value.toBool();
        if (id == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("Tosi"), Qt::CaseInsensitive) == 0)
                return true;
            // The word with a letter outside ASCII needs QStringLiteral: QLatin1String would take
            // each byte of its UTF-8 form as a character of its own, and the comparison would
            // fail.
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s.compare(QStringLiteral("Epätosi"), Qt::CaseInsensitive) == 0)
                return false;
            // Any other text counts by its number: "-1" is True and "0,0" is False. An empty text
            // is no number and ends as a type mismatch.
            double d = 0;
            if (parseNumber(s, d))
                return d != 0;
            typeMismatch(value);
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            typeMismatch(value);
        return d != 0;
    }
    case dbByte:
    case dbInteger:
    case dbLong: {
        const double d = numberForColumn(value);
        // Whole-number fields round half to even, as the classic engine stored them.
        const double r = std::nearbyint(d);
        const double lo = type.type == dbByte ? 0 : type.type == dbInteger ? -32768 : -2147483648.0;
        const double hi = type.type == dbByte ? 255 : type.type == dbInteger ? 32767 : 2147483647.0;
        // The limits are tested on the rounded value: 255.4 fits a dbByte as 255, but 255.5 rounds
        // to 256 and overflows. The test has to come before the cast, because converting a double
        // outside the range of int is undefined in C++.
        if (r < lo || r > hi)
            korvio::raise(korvio::err::Overflow);
        return int(r);
    }
    case dbSingle:
    case dbDouble:
    case dbCurrency: {
        double d = numberForColumn(value);
        // The trip through float drops the digits a single cannot hold, so the value is the same
        // as one kept in single precision. Currency keeps four decimals: 1.23456 is scaled to
        // 12345.6, rounded to 12346 and returned as 1.2346.
        if (type.type == dbSingle)
            d = double(float(d));
        else if (type.type == dbCurrency)
            d = std::nearbyint(d * 10000.0) / 10000.0;
        return d;
    }
    case dbDate: {
        if (id == QMetaType::QDate || id == QMetaType::QDateTime)
            return value;
        if (id == QMetaType::QString) {
            const QVariant d = parseDate(value.toString());
            if (!d.isValid())
                typeMismatch(value);
            return d;
        }
        bool ok = false;
        const double serial = value.toDouble(&ok);
        if (!ok)
            typeMismatch(value);
        // A plain number is taken as a date serial: 45000 gives the date 15.3.2023, and 45000.5
        // gives the same day at 12:00. Only a serial with a time part comes back as a QDateTime.
        const QDateTime dt = fromSerial(serial);
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    case dbBinary:
    case dbLongBinary:
        return value.toByteArray();
    }
    // Reached only by types the switch does not name; their values pass unconverted.
    return value;
}

QVariant fromStorage(const QVariant& stored, FieldType type)
{
    if (!stored.isValid() || stored.isNull())
        return {};
    switch (type) {
    case dbDate: {
        if (stored.typeId() == QMetaType::QString) {
            const QVariant d = dateFromStored(stored.toString());
            // A text that cannot be read as a date is handed back as it stands, so the reader sees
            // the odd content instead of a null.
            return d.isValid() ? d : stored;
        }
        return stored;
    }
    case dbBoolean:
        // Both -1 and 1 read as True, so it does not matter which of them the writer used.
        return stored.toLongLong() != 0;
    case dbText:
    case dbMemo:
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toString());
    case dbSingle:
    case dbDouble:
    case dbCurrency:
        // SQLite may hand back a whole number as an integer even where a fraction was expected.
        // Converting it keeps the column's values one type: 5 comes out as 5.0.
        if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong)
            return stored.toDouble();
        return stored;
    default:
        return stored;
    }
}

// ---- RowStore ----

void RowStore::append(sqlite3_stmt* st, int first)
{
    // Rows are counted in an int and texts found by 32-bit offsets: past either a row
    // would read another's values, so such a result is refused instead.
    if (rows() == std::numeric_limits<int>::max())
        korvio::raise(korvio::err::OutOfMemory, QStringLiteral("Kyselyn tulos on liian suuri."));
    // Cells lie row after row in one array, so the new row takes the next run of columns cells.
    // The array does not grow again inside the loop, which keeps the reference to each cell valid.
    const size_t base = cells.size();
    cells.resize(base + size_t(columns));
    for (int c = 0; c < columns; ++c) {
        Cell& cell = cells[base + size_t(c)];
        cell.i = 0;
        // One value handle per column: the sqlite3_column_* calls each redo the lookup.
        sqlite3_value* v = sqlite3_column_value(st, first + c);
        const int t = sqlite3_value_type(v);
        // The SQLite type code is kept as the cell's kind; raw and cellValue later choose by the
        // same codes. A null needs nothing more than its kind.
        cell.kind = quint8(t);
        switch (t) {
        case SQLITE_INTEGER:
            cell.i = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            cell.d = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT: {
            // The text is asked for before its byte count, because the call may convert the value
            // to UTF-8 and the count must be that of the converted form. The bytes are copied
            // since SQLite's pointer does not outlive the next step of the statement.
            const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const int n = sqlite3_value_bytes(v);
            if (arena.size() + size_t(n) > std::numeric_limits<quint32>::max())
                korvio::raise(korvio::err::OutOfMemory, QStringLiteral("Kyselyn tulos on liian suuri."));
            // The offset is taken before the append, so it marks where this text will begin. An
            // offset stays right when the arena grows and moves, which a pointer would not.
            cell.s.off = quint32(arena.size());
            cell.s.len = quint32(n);
            arena.append(p, size_t(n));
            break;
        }
        case SQLITE_BLOB: {
            const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
            const int n = sqlite3_value_bytes(v);
            if (arena.size() + size_t(n) > std::numeric_limits<quint32>::max())
                korvio::raise(korvio::err::OutOfMemory, QStringLiteral("Kyselyn tulos on liian suuri."));
            cell.s.off = quint32(arena.size());
            cell.s.len = quint32(n);
            // SQLite gives a null pointer for a blob of no bytes, so nothing is appended. The cell
            // is still of kind SQLITE_BLOB with length 0 and reads back as an empty byte array,
            // not as a null.
            if (n > 0)
                arena.append(p, size_t(n));
            break;
        }
        default:
            break;
        }
    }
}

QVariant RowStore::raw(int row, int col) const
{
    // With three columns, row 2 and column 1 give cell 2 * 3 + 1 = 7. Both numbers must lie within
    // the store, for the index is used unchecked.
    const Cell& c = cells[size_t(row) * size_t(columns) + size_t(col)];
    switch (c.kind) {
    case SQLITE_INTEGER:
        // A number that fits an int is given as one, and a larger one keeps its 64 bits, so
        // callers must be ready for both types. cellValue follows the same rule.
        if (c.i >= INT_MIN && c.i <= INT_MAX)
            return int(c.i);
        return c.i;
    case SQLITE_FLOAT:
        return c.d;
    case SQLITE_TEXT:
        return QString::fromUtf8(arena.data() + c.s.off, qsizetype(c.s.len));
    case SQLITE_BLOB:
        return QByteArray(arena.data() + c.s.off, qsizetype(c.s.len));
    default:
        return {};
    }
}

QVariant RowStore::value(int row, int col, FieldType type) const
{
    return cellValue(cells[size_t(row) * size_t(columns) + size_t(col)], arena.data(), type);
}

// Uses nothing of a store but its arguments: data must be the start of the arena the cell was
// filled with, as its offsets count from there.
QVariant RowStore::cellValue(const Cell& c, const char* data, FieldType type)
{
    switch (c.kind) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        if (type == dbBoolean)
            return c.i != 0;
        if (type == dbDouble || type == dbSingle || type == dbCurrency)
            return double(c.i);
        if (type == dbText || type == dbMemo)
            return QString::number(c.i);
        if (c.i >= INT_MIN && c.i <= INT_MAX)
            return int(c.i);
        return c.i;
    case SQLITE_FLOAT:
        // Fifteen significant digits leave out the noise of binary fractions: the sum of 0.1 and
        // 0.2 reads as 0.3.
        if (type == dbText || type == dbMemo)
            return QString::number(c.d, 'g', 15);
        return c.d;
    case SQLITE_TEXT: {
        const QString s = QString::fromUtf8(data + c.s.off, qsizetype(c.s.len));
        if (type == dbDate) {
            const QVariant d = dateFromStored(s);
            return d.isValid() ? d : QVariant(s);
        }
        return s;
    }
    case SQLITE_BLOB:
        return QByteArray(data + c.s.off, qsizetype(c.s.len));
    }
    return {};
}

// ---- SQL text helpers ----

namespace sqltext {

namespace {
// Calls f(start, end) for every word outside quotes; f gets the position after the word
// too so callers can look at what follows.
template <typename F>
void forEachWord(const QString& sql, F f)
{
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar ch = sql[i];
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
            const QChar q = ch;
            ++i;
            while (i < n) {
                if (sql[i] == q) {
                    // A doubled quote stands for one quote inside the text and does not end it: in
                    // 'it''s' the scan steps over the pair and goes on to the last quote.
                    if (i + 1 < n && sql[i + 1] == q) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote. If the quote is never closed, i ends beyond n and the
            // outer loop stops, so the rest of the text counts as quoted.
            ++i;
        } else if (ch == QLatin1Char('[')) {
            while (i < n && sql[i] != QLatin1Char(']'))
                ++i;
            ++i;
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            const int s = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
                ++i;
            // The callback steers the scan: true goes on to the next word, false ends it.
            if (!f(s, i))
                return;
        } else {
            ++i;
        }
    }
}
} // namespace

// Compares whole words regardless of case, so "select" is not found in "selected", nor inside
// quotes or brackets.
bool hasWord(const QString& sql, const QStringList& words)
{
    bool found = false;
    forEachWord(sql, [&](int s, int e) {
        const QStringView w = QStringView(sql).mid(s, e - s);
        for (const QString& x : words)
            if (w.compare(x, Qt::CaseInsensitive) == 0) {
                found = true;
                return false;
            }
        return true;
    });
    return found;
}

bool hasAggregate(const QString& sql)
{
    static const QStringList aggs = {QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral("min"),
                                     QStringLiteral("max"), QStringLiteral("avg"), QStringLiteral("total"),
                                     QStringLiteral("group_concat"), QStringLiteral("first"), QStringLiteral("last"),
                                     QStringLiteral("stdev"), QStringLiteral("var")};
    bool found = false;
    forEachWord(sql, [&](int s, int e) {
        const QStringView w = QStringView(sql).mid(s, e - s);
        // An aggregate's name counts only when a parenthesis follows, with or without blanks
        // between: "count (*)" is found, while a column named first is not.
        int j = e;
        while (j < sql.size() && sql[j].isSpace())
            ++j;
        if (j < sql.size() && sql[j] == QLatin1Char('(')) {
            for (const QString& a : aggs)
                if (w.compare(a, Qt::CaseInsensitive) == 0) {
                    found = true;
                    return false;
                }
        }
        return true;
    });
    return found;
}

QString replaceSchema(const QString& sql, const QString& from, const QString& to)
{
    // The comparison is exact, so names that differ only in case still go through the rewriting
    // below.
    if (from == to)
        return sql;
    QString out;
    const int n = int(sql.size());
    int i = 0;
    const QString quotedTo = quoteIdentifier(to);
    while (i < n) {
        const QChar ch = sql[i];
        // A string literal is copied whole, so a text such as 'main.x' is never taken for a schema
        // name.
        if (ch == QLatin1Char('\'')) {
            const int s = i++;
            while (i < n) {
                if (sql[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            out += sql.mid(s, i - s);
            continue;
        }
        int s = i;
        QString ident;
        if (ch == QLatin1Char('"') || ch == QLatin1Char('[') || ch == QLatin1Char('`')) {
            const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            ++i;
            while (i < n && sql[i] != close)
                ++i;
            // The name is compared without its quotes, so main, "main", [main] and `main` all
            // match the same schema.
            ident = sql.mid(s + 1, i - s - 1);
            ++i;
        } else if (ch.isLetter() || ch == QLatin1Char('_')) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
                ++i;
            ident = sql.mid(s, i - s);
        } else {
            out += ch;
            ++i;
            continue;
        }
        // Only a name with a dot right after it is replaced. The dot itself is copied on the next
        // turn: with from as main, main.t becomes the quoted new name followed by .t, and a lone
        // main stays as it was.
        if (i < n && sql[i] == QLatin1Char('.') && ident.compare(from, Qt::CaseInsensitive) == 0)
            out += quotedTo;
        else
            out += sql.mid(s, i - s);
    }
    return out;
}

QString afterSelect(const QString& sql, const QString& insert)
{
    int pos = -1;
    forEachWord(sql, [&](int s, int e) {
        if (QStringView(sql).mid(s, e - s).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) == 0)
            pos = e;
        return false; // only the first word counts
    });
    // A statement whose first word is not SELECT, such as one that begins with WITH, gives an
    // empty result, which the caller must tell from a rewritten statement.
    if (pos < 0)
        return QString();
    // The rest of the statement keeps its own leading blank: "SELECT a" with the insert DISTINCT
    // becomes "SELECT DISTINCT a".
    return sql.left(pos) + QLatin1Char(' ') + insert + sql.mid(pos);
}

} // namespace sqltext

} // namespace db
