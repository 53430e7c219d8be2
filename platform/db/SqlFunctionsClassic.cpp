// The classic functions of the dialect as SQLite functions ("kv_" + the name), each
// calling the classic runtime so that the database and the program compute alike.
// Null in gives Null out, as in the classic engine's queries.
#include "platform/db/SqlFunctions.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>
#include <sqlite3.h>

namespace db::sql::fn {

namespace {

using Body = void (*)(sqlite3_context*, int, sqlite3_value**);

// True when one of the first n arguments is Null; the result is then Null.
bool nullIn(sqlite3_context* ctx, int n, sqlite3_value** v)
{
    // Sets the Null result itself before returning true, so a caller only has to return. The loop
    // reads v[0] to v[n - 1], so n must not exceed the number of arguments passed; KV_FN clamps it
    // with qMin. For Mid(text, start), nullArgs is 3 but argc is 2, and two values are tested.
    for (int i = 0; i < n; ++i) {
        if (isNull(v[i])) {
            sqlite3_result_null(ctx);
            return true;
        }
    }
    return false;
}

// Defines a function whose first `nullArgs` arguments give Null when Null.
#define KV_FN(name, nullArgs, ...)                                          \
    void name(sqlite3_context* ctx, int argc, sqlite3_value** v)            \
    {                                                                       \
        (void)argc;                                                         \
        if (nullIn(ctx, qMin(argc, nullArgs), v))                          \
            return;                                                         \
        guarded(ctx, [&] { __VA_ARGS__; });                                 \
    }

// Reads the optional compare argument: missing or Null gives Text, 0 gives Binary, and every other
// number gives Text. The integer conversion can raise a runtime error, so calls belong inside a
// guarded body, as all those here are.
rt::Compare compareArg(int argc, sqlite3_value** v, int index)
{
    // In queries the classic text functions compared as the database did: as text.
    if (argc <= index || isNull(v[index]))
        return rt::Compare::Text;
    const int c = integer(v[index]);
    return c == 0 ? rt::Compare::Binary : rt::Compare::Text;
}

// Reads an optional number, with missing and Null both giving the fallback. Besides the first day
// of the week it serves the first-week argument of DateDiff and DatePart. The number is passed on
// without a range check here.
int dayArg(int argc, sqlite3_value** v, int index, int fallback)
{
    return argc > index && !isNull(v[index]) ? integer(v[index]) : fallback;
}

// ---- Texts -------------------------------------------------------------------------------

KV_FN(valFn, 1, {
    const int t = sqlite3_value_type(v[0]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT)
        sqlite3_result_double(ctx, number(v[0]));
    else
        sqlite3_result_double(ctx, rt::Val(text(v[0])));
})

void formatFn(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    // Only the value decides whether the result is Null; a Null pattern counts as one that was not
    // given.
    if (nullIn(ctx, 1, v))
        return;
    // The conversions run inside guarded too, because an exception must not travel out through
    // SQLite's C code.
    guarded(ctx, [&] {
        // With dateValue a stored DATETIME text reaches the runtime as a date, so date patterns
        // apply to it; value would hand it over as plain text.
        QVariant x = dateValue(v[0]);
        const QString pattern = argc > 1 && !isNull(v[1]) ? text(v[1]) : QString();
        resultText(ctx, rt::Format(x, pattern));
    });
}

// The count in KV_FN covers the required arguments, so a Null text or a Null length gives Null
// here. Arguments are read through text, so a number is cut as CStr writes it. Mid names 3
// although its length is optional: the clamp in KV_FN drops the missing one, while a length given
// as Null still gives Null.
KV_FN(leftFn, 2, resultText(ctx, rt::Left(text(v[0]), integer(v[1]))))
KV_FN(rightFn, 2, resultText(ctx, rt::Right(text(v[0]), integer(v[1]))))
KV_FN(midFn, 3, {
    if (argc == 2)
        resultText(ctx, rt::Mid(text(v[0]), integer(v[1])));
    else
        resultText(ctx, rt::Mid(text(v[0]), integer(v[1]), integer(v[2])));
})
KV_FN(lenFn, 1, sqlite3_result_int(ctx, rt::Len(text(v[0]))))
KV_FN(trimFn, 1, resultText(ctx, rt::Trim(text(v[0]))))
KV_FN(ltrimFn, 1, resultText(ctx, rt::LTrim(text(v[0]))))
KV_FN(rtrimFn, 1, resultText(ctx, rt::RTrim(text(v[0]))))
KV_FN(ucaseFn, 1, resultText(ctx, rt::UCase(text(v[0]))))
KV_FN(lcaseFn, 1, resultText(ctx, rt::LCase(text(v[0]))))

// InStr([start,] text, find [, compare])
void instrFn(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    // The arguments shift with their count: with two, v[0] is the text searched; with three or
    // four, v[0] is the start and the text moves to v[1]. A compare argument can therefore only be
    // given together with a start, as in InStr(1, a, b, 0).
    const bool withStart = argc >= 3;
    // The compare argument stays out of the Null test, since compareArg turns a Null there into
    // Text.
    if (nullIn(ctx, withStart ? 3 : 2, v))
        return;
    guarded(ctx, [&] {
        if (withStart)
            sqlite3_result_int(ctx, rt::InStr(integer(v[0]), text(v[1]), text(v[2]), compareArg(argc, v, 3)));
        else
            sqlite3_result_int(ctx, rt::InStr(text(v[0]), text(v[1]), rt::Compare::Text));
    });
}

// Only the two texts give Null when Null. A missing or Null start becomes -1, which the classic
// function takes as searching from the end. Replace below treats its optional arguments the same
// way, with start 1 and count -1, the classic value for replacing every match.
KV_FN(instrRevFn, 2, {
    const int start = argc > 2 && !isNull(v[2]) ? integer(v[2]) : -1;
    sqlite3_result_int(ctx, rt::InStrRev(text(v[0]), text(v[1]), start, compareArg(argc, v, 3)));
})

KV_FN(replaceFn, 3, {
    const int start = argc > 3 && !isNull(v[3]) ? integer(v[3]) : 1;
    const int count = argc > 4 && !isNull(v[4]) ? integer(v[4]) : -1;
    resultText(ctx, rt::Replace(text(v[0]), text(v[1]), text(v[2]), start, count, compareArg(argc, v, 5)));
})

KV_FN(strFn, 1, resultText(ctx, rt::Str(value(v[0]))))
KV_FN(chrFn, 1, resultText(ctx, rt::Chr(integer(v[0]))))
KV_FN(ascFn, 1, sqlite3_result_int(ctx, rt::Asc(text(v[0]))))
KV_FN(spaceFn, 1, resultText(ctx, rt::Space(integer(v[0]))))
KV_FN(stringFn, 2, {
    if (sqlite3_value_type(v[1]) == SQLITE_TEXT)
        resultText(ctx, rt::String(integer(v[0]), text(v[1])));
    else
        resultText(ctx, rt::String(integer(v[0]), integer(v[1])));
})
KV_FN(strCompFn, 2, sqlite3_result_int(ctx, rt::StrComp(text(v[0]), text(v[1]),
                                                         argc > 2 ? compareArg(argc, v, 2) : rt::Compare::Binary)))
KV_FN(strReverseFn, 1, resultText(ctx, rt::StrReverse(text(v[0]))))
KV_FN(hexFn, 1, resultText(ctx, rt::Hex(value(v[0]))))

// ---- Conversions and numbers ---------------------------------------------------------------

KV_FN(cintFn, 1, sqlite3_result_int(ctx, rt::CInt(value(v[0]))))
KV_FN(clngFn, 1, sqlite3_result_int(ctx, rt::CLng(value(v[0]))))
KV_FN(cbyteFn, 1, {
    const int b = rt::CInt(value(v[0]));
    if (b < 0 || b > 255)
        korvio::raise(korvio::err::Overflow);
    sqlite3_result_int(ctx, b);
})
KV_FN(cdblFn, 1, sqlite3_result_double(ctx, rt::CDbl(value(v[0]))))
KV_FN(csngFn, 1, sqlite3_result_double(ctx, double(rt::CSng(value(v[0])))))
KV_FN(ccurFn, 1, sqlite3_result_double(ctx, rt::CCur(value(v[0]))))
KV_FN(cboolFn, 1, resultBool(ctx, rt::CBool(value(v[0]))))
KV_FN(cstrFn, 1, {
    const QVariant x = dateValue(v[0]);
    resultText(ctx, x.typeId() == QMetaType::QDateTime ? rt::CStr(x) : text(v[0]));
})
KV_FN(isNumericFn, 0, resultBool(ctx, !isNull(v[0]) && rt::IsNumeric(value(v[0]))))

// Int and Fix keep whole numbers whole.
KV_FN(intFn, 1, {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, sqlite3_value_int64(v[0]));
    else
        sqlite3_result_double(ctx, rt::Int(number(v[0])));
})
KV_FN(fixFn, 1, {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, sqlite3_value_int64(v[0]));
    else
        sqlite3_result_double(ctx, rt::Fix(number(v[0])));
})
KV_FN(roundFn, 1, {
    const int decimals = argc > 1 && !isNull(v[1]) ? integer(v[1]) : 0;
    // The runtime refuses a count out of range whatever the number; a whole number that passes
    // stays whole, exact beyond a double's digits.
    const double r = rt::Round(number(v[0]), decimals);
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, sqlite3_value_int64(v[0]));
    else
        sqlite3_result_double(ctx, r);
})
KV_FN(absFn, 1, {
    if (sqlite3_value_type(v[0]) == SQLITE_INTEGER) {
        // Whole numbers stay in 64-bit integers throughout, because a double holds them exactly
        // only up to 2^53: 9007199254740993 would come back as 9007199254740992.
        const qint64 i = sqlite3_value_int64(v[0]);
        // The smallest whole number has no positive one of its kind: the classic runtime's
        // Overflow, as CInt, CLng and \ give for a result that does not fit.
        if (i == std::numeric_limits<qint64>::min())
            korvio::raise(korvio::err::Overflow);
        // The negation cannot overflow, as the one value without a positive counterpart was
        // refused above.
        sqlite3_result_int64(ctx, i < 0 ? -i : i);
    } else {
        // Reals, and texts read as numbers, take this branch, so the result is a real even when it
        // has no decimals.
        sqlite3_result_double(ctx, rt::Abs(number(v[0])));
    }
})
KV_FN(sgnFn, 1, sqlite3_result_int(ctx, rt::Sgn(number(v[0]))))
KV_FN(sqrFn, 1, {
    const double x = number(v[0]);
    if (x < 0)
        korvio::raise(korvio::err::InvalidProcedureCall);
    sqlite3_result_double(ctx, std::sqrt(x));
})
KV_FN(expFn, 1, sqlite3_result_double(ctx, std::exp(number(v[0]))))
KV_FN(logFn, 1, {
    const double x = number(v[0]);
    if (x <= 0)
        korvio::raise(korvio::err::InvalidProcedureCall);
    sqlite3_result_double(ctx, std::log(x));
})
KV_FN(atnFn, 1, sqlite3_result_double(ctx, std::atan(number(v[0]))))
KV_FN(sinFn, 1, sqlite3_result_double(ctx, std::sin(number(v[0]))))
KV_FN(cosFn, 1, sqlite3_result_double(ctx, std::cos(number(v[0]))))
KV_FN(tanFn, 1, sqlite3_result_double(ctx, std::tan(number(v[0]))))

// ---- Dates -----------------------------------------------------------------------------------

// The everyday case of a date column kept as text, "5.3.2024" (or "05.03.24"), and the
// stored form "2024-03-05", read straight from the bytes: the statistics convert one on
// every row. Anything else goes to the runtime.
bool plainDate(sqlite3_value* v, int* year, int* month, int* day)
{
    // False means that the runtime must decide, not that the value is no date. The type is asked
    // before the text is fetched, since fetching can convert the value. Null is not a text either,
    // so callers may try this before their Null test.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    // The text is fetched before its length, so that the byte count belongs to the UTF-8 form
    // being read.
    const auto* s = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    // parts collects the three numbers in the order written, digits counts the digits of each, and
    // p is the part being read. "5.3.2024" ends with parts 5, 3, 2024 and digits 1, 1, 4.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int p = 0;
    char sep = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = s[i];
        if (c >= '0' && c <= '9') {
            parts[p] = parts[p] * 10 + (c - '0');
            // The limit of four digits also keeps the sum in parts far from overflowing, however
            // long the text is.
            if (++digits[p] > 4)
                return false;
        } else if ((c == '.' || c == '-') && p < 2 && digits[p] > 0 && (sep == 0 || sep == char(c))) {
            // The first separator fixes the one allowed after it, so "5.3-2024" is refused. The
            // condition also refuses a leading or doubled separator, and p < 2 keeps p within the
            // arrays.
            sep = char(c);
            ++p;
        } else {
            // A space or a colon ends up here as well, so a text with a time of day is left to
            // plainDateTime or the runtime.
            return false;
        }
    }
    // Both separators and a last part are required: "5.3" stops with p at 1, and "5.3." with no
    // digits in the third part.
    if (p != 2 || digits[2] == 0)
        return false;
    // The separator decides the order: dashes mean year first, dots mean day first. With dashes
    // the year needs four digits, while month and day may have one, so "2024-3-5" is accepted.
    if (sep == '-') {
        if (digits[0] != 4 || digits[1] > 2 || digits[2] > 2)
            return false;
        *year = parts[0], *month = parts[1], *day = parts[2];
    } else {
        if (digits[0] > 2 || digits[1] > 2)
            return false;
        // Two-digit years split at 30: "05.03.24" gives 2024, 29 gives 2029 and 30 gives 1930. A
        // last part of one or three digits goes to the runtime.
        if (digits[2] == 2)
            parts[2] += parts[2] < 30 ? 2000 : 1900;
        else if (digits[2] != 4)
            return false;
        *day = parts[0], *month = parts[1], *year = parts[2];
    }
    // The classic date range begins at year 100. A day that does not exist, such as 30.2.2024,
    // also returns false, but the outputs are already written by then, so callers may use them
    // only after true.
    return *year >= 100 && QDate::isValid(*year, *month, *day);
}

// Writes the stored form with leading zeros, so 5.3.2024 becomes "2024-03-05" and such texts sort
// in date order. It expects numbers that plainDate accepted: with a year of at most four digits
// the text takes ten bytes and its terminator, which fit the buffer.
void resultPlainDate(sqlite3_context* ctx, int y, int m, int d)
{
    char buf[16];
    const int len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    // SQLITE_TRANSIENT makes SQLite copy the text during the call, which is needed because buf
    // ends with this function.
    sqlite3_result_text(ctx, buf, len, SQLITE_TRANSIENT);
}

// Serves CDate, CVDate and kv_textasdate alike. The registrations differ in their user data, which
// supplies the words naming what failed.
void cdateFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    int y, m, d;
    if (plainDate(v[0], &y, &m, &d))
        return resultPlainDate(ctx, y, m, d);
    // A Null reaches this test because plainDate refuses whatever is not a text.
    if (nullIn(ctx, 1, v))
        return;
    guarded(ctx, [&] { resultDate(ctx, date(v[0])); });
}

// Differs from cdateFn in dropping the time of day. A text that plainDate accepts has none, so
// both share the same quick path.
void dateValueFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    int y, m, d;
    if (plainDate(v[0], &y, &m, &d))
        return resultPlainDate(ctx, y, m, d);
    if (nullIn(ctx, 1, v))
        return;
    // dateValue converts the SQLite argument, and rt::DateValue then takes the date from it;
    // midnight is added because resultDate needs a QDateTime.
    guarded(ctx, [&] { resultDate(ctx, QDateTime(rt::DateValue(dateValue(v[0])), QTime(0, 0))); });
}
// resultDate takes a QDateTime, so rt::timeOnly wraps the bare time first; timeFn does the same.
KV_FN(timeValueFn, 1, resultDate(ctx, rt::timeOnly(rt::TimeValue(dateValue(v[0])))))
void isDateFn(sqlite3_context* ctx, int, sqlite3_value** v)
{
    // There is no Null test here: a Null fails the text check further down, so the answer is False
    // rather than Null. Numbers give False the same way, even though CDate accepts serial numbers.
    int y, m, d;
    if (plainDate(v[0], &y, &m, &d))
        return resultBool(ctx, true);
    guarded(ctx, [&] { resultBool(ctx, sqlite3_value_type(v[0]) == SQLITE_TEXT && rt::IsDate(dateValue(v[0]))); });
}
// The date part of a stored date and time, "2024-03-05 14:22:00" (or with "T"), read
// straight from the bytes like plainDate.
bool plainDateTime(sqlite3_value* v, int* year, int* month, int* day)
{
    // The exact length is what allows the fixed positions below to be read without further bounds
    // checks. A text with fractions of a second or a zone is longer and goes to the runtime.
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) != 19)
        return false;
    const auto* s = sqlite3_value_text(v);
    // Reads count digits starting at from, and writes to out only when all of them are digits.
    auto digits = [&](int from, int count, int* out) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            n = n * 10 + (s[i] - '0');
        }
        *out = n;
        return true;
    };
    int h, mi, se;
    // Positions 4 and 7 hold the dashes, 10 the space or T, and 13 and 16 the colons; the digits
    // are read from between them.
    if (s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':')
        return false;
    if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, &h) ||
        !digits(14, 2, &mi) || !digits(17, 2, &se))
        return false;
    // The time is checked although it is not handed back, so "2024-03-05 25:00:00" is left to the
    // runtime instead of passing as a date.
    return *year >= 100 && QDate::isValid(*year, *month, *day) && h < 24 && mi < 60 && se < 60;
}

// Year, Month and Day of a date kept as text are read from its digits: a statistic asks
// them of every row, and going through a local date and time costs a time-zone lookup
// each time. Anything else goes to the runtime.
template <int Part> void datePartOf(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    // Part chooses what is returned: 0 the year, 1 the month, anything else the day. As a template
    // argument it needs no run-time parameter, so the wrappers below keep the signature of Body.
    int y, m, d;
    // A failed plainDate may leave numbers in y, m and d. That does no harm, because plainDateTime
    // sets all three before it can return true.
    if (plainDate(v[0], &y, &m, &d) || plainDateTime(v[0], &y, &m, &d)) {
        sqlite3_result_int(ctx, Part == 0 ? y : Part == 1 ? m : d);
        return;
    }
    if (nullIn(ctx, qMin(argc, 1), v))
        return;
    guarded(ctx, [&] {
        // Serial numbers and other date texts are converted here, once, before the part is taken.
        const QDateTime t = date(v[0]);
        sqlite3_result_int(ctx, Part == 0 ? rt::Year(t) : Part == 1 ? rt::Month(t) : rt::Day(t));
    });
}
void yearFn(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    datePartOf<0>(ctx, argc, v);
}
void monthFn(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    datePartOf<1>(ctx, argc, v);
}
void dayFn(sqlite3_context* ctx, int argc, sqlite3_value** v)
{
    datePartOf<2>(ctx, argc, v);
}
// The time parts have no quick path and read the argument through date. In the functions from here
// on, the Null count covers the required arguments only: a Null first day of the week falls back
// to Sunday through dayArg instead of making the result Null.
KV_FN(hourFn, 1, sqlite3_result_int(ctx, rt::Hour(date(v[0]))))
KV_FN(minuteFn, 1, sqlite3_result_int(ctx, rt::Minute(date(v[0]))))
KV_FN(secondFn, 1, sqlite3_result_int(ctx, rt::Second(date(v[0]))))
KV_FN(weekdayFn, 1, sqlite3_result_int(ctx, rt::Weekday(date(v[0]), dayArg(argc, v, 1, rt::vbSunday))))
KV_FN(dateSerialFn, 3, resultDate(ctx, QDateTime(rt::DateSerial(integer(v[0]), integer(v[1]), integer(v[2])), QTime(0, 0))))
KV_FN(timeSerialFn, 3, resultDate(ctx, rt::TimeSerial(integer(v[0]), integer(v[1]), integer(v[2]))))
KV_FN(dateAddFn, 3, resultDate(ctx, rt::DateAdd(text(v[0]), number(v[1]), date(v[2]))))
KV_FN(dateDiffFn, 3, sqlite3_result_int64(ctx, rt::DateDiff(text(v[0]), date(v[1]), date(v[2]),
                                                             dayArg(argc, v, 3, rt::vbSunday),
                                                             dayArg(argc, v, 4, rt::vbFirstJan1))))
KV_FN(datePartFn, 2, sqlite3_result_int(ctx, rt::DatePart(text(v[0]), date(v[1]), dayArg(argc, v, 2, rt::vbSunday),
                                                           dayArg(argc, v, 3, rt::vbFirstJan1))))
KV_FN(monthNameFn, 1, resultText(ctx, rt::MonthName(integer(v[0]), argc > 1 && !isNull(v[1]) && integer(v[1]) != 0)))
KV_FN(weekdayNameFn, 1, resultText(ctx, rt::WeekdayName(integer(v[0]), argc > 1 && !isNull(v[1]) && integer(v[1]) != 0,
                                                         dayArg(argc, v, 2, rt::vbSunday))))

void dateFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    guarded(ctx, [&] { resultDate(ctx, QDateTime(rt::Date(), QTime(0, 0))); });
}

void nowFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    guarded(ctx, [&] {
        // The clock is read once, so that date and time belong to the same moment even around
        // midnight. Rebuilding the time drops the milliseconds: 14:22:00.730 becomes 14:22:00.
        const QDateTime n = rt::Now();
        resultDate(ctx, QDateTime(n.date(), QTime(n.time().hour(), n.time().minute(), n.time().second())));
    });
}

void timeFn(sqlite3_context* ctx, int, sqlite3_value**)
{
    guarded(ctx, [&] {
        // One reading again, so that hour, minute and second cannot come from different moments.
        const QTime t = rt::Time();
        resultDate(ctx, rt::timeOnly(QTime(t.hour(), t.minute(), t.second())));
    });
}

#undef KV_FN

// One classic function and the argument counts it accepts. Bodies read their required arguments
// without looking at argc, so minArgs must cover each argument that a body reads unchecked.
struct Def {
    const char* name; // as the classic runtime spells it; SQLite knows it as "kv_" + lower case
    int minArgs;
    int maxArgs;
    Body body;
    // True promises SQLite the same result for the same arguments within a statement, which lets
    // it compute a call with constant arguments once. Functions that read the clock must set it to
    // false.
    bool deterministic = true;
};

// An entry here is all that registerClassic needs to register a function. Two names may share a
// body, as CDate and CVDate do, and each still gets its own name in error messages.
const Def kDefs[] = {
    {"Val", 1, 1, valFn},           {"Format", 1, 4, formatFn},
    {"Left", 2, 2, leftFn},         {"Right", 2, 2, rightFn},
    {"Mid", 2, 3, midFn},           {"Len", 1, 1, lenFn},
    {"Trim", 1, 1, trimFn},         {"LTrim", 1, 1, ltrimFn},
    {"RTrim", 1, 1, rtrimFn},       {"UCase", 1, 1, ucaseFn},
    {"LCase", 1, 1, lcaseFn},       {"InStr", 2, 4, instrFn},
    {"InStrRev", 2, 4, instrRevFn}, {"Replace", 3, 6, replaceFn},
    {"Str", 1, 1, strFn},           {"Chr", 1, 1, chrFn},
    {"Asc", 1, 1, ascFn},           {"Space", 1, 1, spaceFn},
    {"String", 2, 2, stringFn},     {"StrComp", 2, 3, strCompFn},
    {"StrReverse", 1, 1, strReverseFn}, {"Hex", 1, 1, hexFn},
    {"CInt", 1, 1, cintFn},         {"CLng", 1, 1, clngFn},
    {"CByte", 1, 1, cbyteFn},       {"CDbl", 1, 1, cdblFn},
    {"CSng", 1, 1, csngFn},         {"CCur", 1, 1, ccurFn},
    {"CBool", 1, 1, cboolFn},       {"CStr", 1, 1, cstrFn},
    {"IsNumeric", 1, 1, isNumericFn}, {"Int", 1, 1, intFn},
    {"Fix", 1, 1, fixFn},           {"Round", 1, 2, roundFn},
    {"Abs", 1, 1, absFn},           {"Sgn", 1, 1, sgnFn},
    {"Sqr", 1, 1, sqrFn},           {"Exp", 1, 1, expFn},
    {"Log", 1, 1, logFn},           {"Atn", 1, 1, atnFn},
    {"Sin", 1, 1, sinFn},           {"Cos", 1, 1, cosFn},
    {"Tan", 1, 1, tanFn},           {"CDate", 1, 1, cdateFn},
    {"CVDate", 1, 1, cdateFn},      {"DateValue", 1, 1, dateValueFn},
    {"TimeValue", 1, 1, timeValueFn}, {"IsDate", 1, 1, isDateFn},
    {"Year", 1, 1, yearFn},         {"Month", 1, 1, monthFn},
    {"Day", 1, 1, dayFn},           {"Hour", 1, 1, hourFn},
    {"Minute", 1, 1, minuteFn},     {"Second", 1, 1, secondFn},
    {"Weekday", 1, 2, weekdayFn},   {"DateSerial", 3, 3, dateSerialFn},
    {"TimeSerial", 3, 3, timeSerialFn}, {"DateAdd", 3, 3, dateAddFn},
    {"DateDiff", 3, 5, dateDiffFn}, {"DatePart", 2, 4, datePartFn},
    {"MonthName", 1, 2, monthNameFn}, {"WeekdayName", 1, 3, weekdayNameFn},
    {"Date", 0, 0, dateFn, false},  {"Now", 0, 0, nowFn, false},
    {"Time", 0, 0, timeFn, false},
};

} // namespace

// SQLite functions belong to one connection, so this has to run for each connection that uses the
// dialect.
void registerClassic(sqlite3* conn)
{
    struct Registered {
        QByteArray sqlName; // "kv_round"
        QByteArray told;    // what its failure names: "funktio Round"
    };
    // SQLite keeps the user data pointer without copying the text, so the bytes in told must
    // outlive every connection. Hence the list is static, built on the first call and left
    // unchanged, and all connections share it.
    static const std::vector<Registered> registered = [] {
        std::vector<Registered> r;
        for (const Def& d : kDefs)
            r.push_back({"kv_" + QByteArray(d.name).toLower(), QByteArray("funktio ") + d.name});
        return r;
    }();
    // The index ties the two lists together: registered[i] is built from kDefs[i], in the same
    // order.
    for (size_t i = 0; i < std::size(kDefs); ++i) {
        const Def& d = kDefs[i];
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Each argument count is registered separately, so SQLite itself refuses a call with any
        // other count before a body runs. Round, with 1 to 2 arguments, is registered twice, and
        // InStr, with 2 to 4, three times, with the same body and user data.
        for (int n = d.minArgs; n <= d.maxArgs; ++n)
            sqlite3_create_function_v2(conn, registered[i].sqlName.constData(), n, flags,
                                       const_cast<char*>(registered[i].told.constData()), d.body, nullptr, nullptr,
                                       nullptr);
    }
    // A text compared with a date is read as CDate reads it; the user wrote no CDate there, so
    // a text that is no date is told as what it is.
    sqlite3_create_function_v2(conn, "kv_textasdate", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                               const_cast<char*>("päivämäärään verrattu teksti"), cdateFn, nullptr, nullptr, nullptr);
}

} // namespace db::sql::fn
