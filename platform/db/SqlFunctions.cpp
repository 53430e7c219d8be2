// The NORDIC collation, the classic LIKE, the operators of the dialect that SQLite lacks
// (& with Null as empty, + on texts, \, Mod, ^, date arithmetic) and the classic
// aggregates First, Last, StDev and Var, registered on every connection.
#include "platform/db/SqlFunctions.h"

#include "platform/db/DbInternal.h"
#include "platform/db/FieldTypes.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <cmath>
#include <sqlite3.h>

namespace db::sql {

namespace fn {

bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

static QString rawText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

QVariant value(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(rawText(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

QVariant dateValue(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QString t = rawText(v);
        if (t.size() >= 10 && t.size() <= 19 && t[4] == u'-') {
            const QVariant d = dateFromStored(t);
            if (d.isValid())
                return d.typeId() == QMetaType::QDate ? QVariant(QDateTime(d.toDate(), QTime(0, 0))) : d;
        }
        return QVariant(t);
    }
    return value(v);
}

QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        return rawText(v);
    case SQLITE_NULL:
        return QString();
    default:
        return rt::CStr(value(v));
    }
}

QDateTime date(sqlite3_value* v)
{
    return rt::CDate(dateValue(v));
}

double number(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    default:
        return rt::CDbl(value(v));
    }
}

int integer(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const qint64 i = sqlite3_value_int64(v);
        if (i >= INT_MIN && i <= INT_MAX)
            return int(i);
    }
    return rt::CLng(value(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultDate(sqlite3_context* ctx, const QDateTime& dt)
{
    resultText(ctx, storedDateText(dt));
}

void resultBool(sqlite3_context* ctx, bool b)
{
    sqlite3_result_int(ctx, b ? -1 : 0);
}

void result(sqlite3_context* ctx, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        resultBool(ctx, v.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UChar:
        sqlite3_result_int64(ctx, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(ctx, v.toDouble());
        break;
    case QMetaType::QDate:
        resultText(ctx, storedDateText(v.toDate()));
        break;
    case QMetaType::QDateTime:
        resultDate(ctx, v.toDateTime());
        break;
    case QMetaType::QTime:
        resultDate(ctx, rt::timeOnly(v.toTime()));
        break;
    default:
        resultText(ctx, v.toString());
        break;
    }
}

void resultError(sqlite3_context* ctx, const QString& message)
{
    const QByteArray m = message.toUtf8();
    sqlite3_result_error(ctx, m.constData(), int(m.size()));
}

void resultError(sqlite3_context* ctx, const char* message)
{
    sqlite3_result_error(ctx, message, -1);
}

void resultRuntimeError(sqlite3_context* ctx, const korvio::RuntimeError& e)
{
    // Kept for raiseSqlite, which raises the statement's failure as this error when the
    // engine's message is its text.
    pendingFunctionError() = e;
    resultError(ctx, e.description);
}

void resultFunctionError(sqlite3_context* ctx, const korvio::RuntimeError& e)
{
    const char* told = static_cast<const char*>(sqlite3_user_data(ctx));
    if (!told) {
        resultRuntimeError(ctx, e);
        return;
    }
    korvio::RuntimeError named = e;
    named.description = withName(e.description, QString::fromUtf8(told));
    resultRuntimeError(ctx, named);
}

} // namespace fn

namespace {

using fn::isNull;

using fn::guarded;

// ---- NORDIC ------------------------------------------------------------------------------

// UTF-8 to UTF-16 without touching the heap for ordinary lengths.
using Utf16 = QVarLengthArray<char16_t, 256>;

void decodeUtf8(const unsigned char* s, int n, Utf16& out)
{
    out.clear();
    int i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.append(char16_t(c));
            ++i;
            continue;
        }
        char32_t cp = 0xFFFD;
        int len = 1;
        if ((c & 0xE0) == 0xC0 && i + 1 < n) {
            cp = char32_t(c & 0x1F) << 6 | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
            cp = char32_t(c & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < n) {
            cp = char32_t(c & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12 | char32_t(s[i + 2] & 0x3F) << 6
                 | (s[i + 3] & 0x3F);
            len = 4;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.append(char16_t(0xD800 + (cp >> 10)));
            out.append(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.append(char16_t(cp));
        }
        i += len;
    }
}

// Primary weights of the ASCII characters in the runtime's Text order, read from that
// order itself once, so the collation can compare plain ASCII without decoding.
struct AsciiWeights {
    quint8 w[128];
    AsciiWeights()
    {
        QVector<char16_t> chars;
        for (char16_t c = 0; c < 128; ++c)
            chars << c;
        auto cmp = [](char16_t a, char16_t b) {
            return rt::compareText(QStringView(&a, 1), QStringView(&b, 1));
        };
        std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return cmp(a, b) < 0; });
        int rank = 0;
        for (int i = 0; i < chars.size(); ++i) {
            if (i > 0 && cmp(chars[i - 1], chars[i]) != 0)
                ++rank;
            w[chars[i]] = quint8(rank);
        }
    }
};

const AsciiWeights& asciiWeights()
{
    static const AsciiWeights table;
    return table;
}

// The order of the classic runtime's Text comparison (case ignored, Å Ä Ö after Z), so
// that the database and the program sort alike.
int nordicCompare(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const quint8* w = asciiWeights().w;
    // Plain ASCII is compared here by its weights; a character that differs only in case
    // weighs the same and goes on. The runtime's order has no other tie-break for ASCII.
    const int n = qMin(n1, n2);
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char ca = a[i], cb = b[i];
        // Equal bytes (ASCII or part of an equal character) go on; the first differing
        // non-ASCII byte sends the rest to the full comparison.
        if (ca == cb)
            continue;
        if ((ca | cb) & 0x80)
            break;
        if (w[ca] != w[cb])
            return w[ca] < w[cb] ? -1 : 1;
    }
    if (i == n) {
        if (n1 == n2)
            return 0;
        // One is a prefix of the other (up to case): the shorter comes first, counting
        // characters, which the longer one's rest has at least one of.
        return n1 < n2 ? -1 : 1;
    }
    // Back to the start of the character where the two part, then the full comparison.
    while (i > 0 && ((a[i] & 0xC0) == 0x80 || (b[i] & 0xC0) == 0x80))
        --i;
    Utf16 ua, ub;
    decodeUtf8(a + i, n1 - i, ua);
    decodeUtf8(b + i, n2 - i, ub);
    return rt::compareText(QStringView(ua.constData(), ua.size()), QStringView(ub.constData(), ub.size()));
}

// ---- LIKE ----------------------------------------------------------------------------------

void deletePattern(void* p)
{
    delete static_cast<rt::LikePattern*>(p);
}

void likeFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        // The pattern is compiled once per statement while it stays the same.
        auto* pattern = static_cast<rt::LikePattern*>(sqlite3_get_auxdata(ctx, 1));
        if (!pattern) {
            pattern = new rt::LikePattern(fn::text(v[1]), rt::Compare::Text);
            sqlite3_set_auxdata(ctx, 1, pattern, deletePattern);
            pattern = static_cast<rt::LikePattern*>(sqlite3_get_auxdata(ctx, 1));
            if (!pattern) {
                // SQLite could not keep it: a one-off for this row.
                rt::LikePattern once(fn::text(v[1]), rt::Compare::Text);
                fn::resultBool(ctx, once.matches(fn::text(v[0])));
                return;
            }
        }
        fn::resultBool(ctx, pattern->matches(fn::text(v[0])));
    });
}

// ---- Operators -----------------------------------------------------------------------------

// a & b & ...: Null is the empty text, numbers are written as CStr writes them.
void catFn(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    guarded(ctx, [&] {
        QByteArray out;
        for (int i = 0; i < argc; ++i) {
            switch (sqlite3_value_type(v[i])) {
            case SQLITE_NULL:
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                out.append(reinterpret_cast<const char*>(sqlite3_value_text(v[i])), sqlite3_value_bytes(v[i]));
                break;
            default:
                out.append(rt::CStr(fn::value(v[i])).toUtf8());
                break;
            }
        }
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
    });
}

// a + b: two texts join, otherwise numbers add; Null gives Null.
void plusFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        const int t0 = sqlite3_value_type(v[0]), t1 = sqlite3_value_type(v[1]);
        qint64 sum = 0;
        if (t0 == SQLITE_TEXT && t1 == SQLITE_TEXT) {
            fn::resultText(ctx, fn::text(v[0]) + fn::text(v[1]));
        } else if (t0 == SQLITE_INTEGER && t1 == SQLITE_INTEGER &&
                   !__builtin_add_overflow(sqlite3_value_int64(v[0]), sqlite3_value_int64(v[1]), &sum)) {
            sqlite3_result_int64(ctx, sum);
        } else {
            // A sum of whole numbers beyond the 64-bit range is a double, as SQLite's own + gives
            // it where the translator knew both sides for numbers: the answer does not depend on
            // what the translator could tell of the columns.
            sqlite3_result_double(ctx, fn::number(v[0]) + fn::number(v[1]));
        }
    });
}

void datePlusFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] { fn::resultDate(ctx, rt::fromSerial(rt::toSerial(fn::date(v[0])) + fn::number(v[1]))); });
}

void dateDiffDaysFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] { sqlite3_result_double(ctx, rt::toSerial(fn::date(v[0])) - rt::toSerial(fn::date(v[1]))); });
}

// \ and Mod round both sides to whole numbers first, as the classic operators did.
qint64 wholeNumber(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER)
        return sqlite3_value_int64(v);
    // Beyond the 64-bit range the classic operators raised Overflow; a cast would wrap.
    const double r = rt::Round(fn::number(v), 0);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        korvio::raise(korvio::err::Overflow);
    return qint64(r);
}

// \ and Mod share all but the operation: Null in gives Null, and a zero divisor gives Null as
// SQLite's own division by zero does.
template <typename Op>
void wholeDivision(sqlite3_context* ctx, sqlite3_value** v, Op op)
{
    if (isNull(v[0]) || isNull(v[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        const qint64 a = wholeNumber(v[0]), b = wholeNumber(v[1]);
        if (b == 0)
            sqlite3_result_null(ctx);
        else if (b == -1 && a == std::numeric_limits<qint64>::min())
            korvio::raise(korvio::err::Overflow); // the one quotient that does not fit
        else
            sqlite3_result_int64(ctx, op(a, b));
    });
}

void intDivFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    wholeDivision(ctx, v, [](qint64 a, qint64 b) { return a / b; });
}

void modFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    wholeDivision(ctx, v, [](qint64 a, qint64 b) { return a % b; });
}

void powFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]) || isNull(v[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] { sqlite3_result_double(ctx, std::pow(fn::number(v[0]), fn::number(v[1]))); });
}

// A DATETIME value as text, the way & and Like see it ("5.3.2024", "5.3.2024 13:45:00").
void dateTextFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        const QVariant d = fn::dateValue(v[0]);
        fn::resultText(ctx, d.typeId() == QMetaType::QDateTime ? rt::CStr(d) : fn::text(v[0]));
    });
}

// ---- Aggregates ----------------------------------------------------------------------------

struct FirstLast {
    bool set = false;
    sqlite3_value* value = nullptr;
};

template <bool Last>
void firstLastStep(sqlite3_context* ctx, int, sqlite3_value** v)
{
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, sizeof(FirstLast)));
    if (!s)
        return;
    if (Last || !s->set) {
        sqlite3_value_free(s->value);
        s->value = sqlite3_value_dup(v[0]);
        s->set = true;
    }
}

void firstLastFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<FirstLast*>(sqlite3_aggregate_context(ctx, 0));
    if (s && s->value) {
        sqlite3_result_value(ctx, s->value);
        sqlite3_value_free(s->value);
        s->value = nullptr;
    } else {
        sqlite3_result_null(ctx);
    }
}

struct Moments {
    qint64 n = 0;
    double mean = 0;
    double m2 = 0;
};

void momentsStep(sqlite3_context* ctx, int, sqlite3_value** v)
{
    if (isNull(v[0]))
        return;
    auto* s = static_cast<Moments*>(sqlite3_aggregate_context(ctx, sizeof(Moments)));
    if (!s)
        return;
    const double x = sqlite3_value_double(v[0]);
    ++s->n;
    const double d = x - s->mean;
    s->mean += d / double(s->n);
    s->m2 += d * (x - s->mean);
}

template <bool Population, bool Root>
void momentsFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<Moments*>(sqlite3_aggregate_context(ctx, 0));
    const qint64 n = s ? s->n : 0;
    const qint64 div = Population ? n : n - 1;
    if (div <= 0) {
        sqlite3_result_null(ctx);
        return;
    }
    const double var = s->m2 / double(div);
    sqlite3_result_double(ctx, Root ? std::sqrt(var) : var);
}

// `told` names what failed when the function fails (a UTF-8 literal; resultFunctionError).
void scalar(sqlite3* conn, const char* name, int args, void (*f)(sqlite3_context*, int, sqlite3_value**),
            const char* told)
{
    sqlite3_create_function_v2(conn, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, const_cast<char*>(told), f,
                               nullptr, nullptr, nullptr);
}

} // namespace

void registerFunctions(sqlite3* conn)
{
    sqlite3_create_collation_v2(conn, "NORDIC", SQLITE_UTF8, nullptr, nordicCompare, nullptr);
    // A double-quoted name that names no column must be an error, never a text: the
    // translator writes every name in double quotes.
    sqlite3_db_config(conn, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(conn, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

    // What a failure names: the operator as the user wrote it, or for a + or - of a date, the
    // date arithmetic. A date's text for & and Like has nothing of its own to fail on.
    const char* dateArithmetic = "laskutoimitus päivämäärällä";
    scalar(conn, "kv_like", 2, likeFn, "operaattori Like");
    scalar(conn, "kv_cat", -1, catFn, "operaattori &");
    scalar(conn, "kv_plus", 2, plusFn, "operaattori +");
    scalar(conn, "kv_dateplus", 2, datePlusFn, dateArithmetic);
    scalar(conn, "kv_datediffdays", 2, dateDiffDaysFn, dateArithmetic);
    scalar(conn, "kv_intdiv", 2, intDivFn, "operaattori \\");
    scalar(conn, "kv_mod", 2, modFn, "operaattori Mod");
    scalar(conn, "kv_pow", 2, powFn, "operaattori ^");
    scalar(conn, "kv_datetext", 1, dateTextFn, nullptr);

    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(conn, "kv_first", 1, flags, nullptr, nullptr, firstLastStep<false>, firstLastFinal, nullptr);
    sqlite3_create_function_v2(conn, "kv_last", 1, flags, nullptr, nullptr, firstLastStep<true>, firstLastFinal, nullptr);
    sqlite3_create_function_v2(conn, "kv_stdev", 1, flags, nullptr, nullptr, momentsStep, momentsFinal<false, true>, nullptr);
    sqlite3_create_function_v2(conn, "kv_stdevp", 1, flags, nullptr, nullptr, momentsStep, momentsFinal<true, true>, nullptr);
    sqlite3_create_function_v2(conn, "kv_var", 1, flags, nullptr, nullptr, momentsStep, momentsFinal<false, false>, nullptr);
    sqlite3_create_function_v2(conn, "kv_varp", 1, flags, nullptr, nullptr, momentsStep, momentsFinal<true, false>, nullptr);

    fn::registerClassic(conn);
}

} // namespace db::sql
