#include "platform/runtime/Dates.h"

#include "platform/runtime/Locale.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace rt {

namespace {

using korvio::raise;
namespace err = korvio::err;

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kMinDay = -657434; // 1.1.100
constexpr qint64 kMaxDay = 2958465; // 31.12.9999

qint64 baseJulianDay() {
    static const qint64 jd = QDate(1899, 12, 30).toJulianDay();
    return jd;
}

// A moment on a plain linear axis: calendar day number (0 = 30.12.1899) and the
// milliseconds of that day. The classic serial is not linear before 1899, so all
// arithmetic runs on this axis and only the entry and exit points speak serials.
struct Moment {
    qint64 day = 0;
    qint64 ms = 0;
    qint64 linear() const { return day * kMsPerDay + ms; }
};

qint64 floorDiv(qint64 a, qint64 b) {
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

Moment momentOf(const QDateTime& dt) {
    if (!dt.isValid()) raise(err::TypeMismatch);
    return {dt.date().toJulianDay() - baseJulianDay(), dt.time().msecsSinceStartOfDay()};
}

Moment momentOfLinear(qint64 linear) {
    return {floorDiv(linear, kMsPerDay), linear - floorDiv(linear, kMsPerDay) * kMsPerDay};
}

QDateTime dateTimeOf(const Moment& m) {
    return QDateTime(QDate::fromJulianDay(m.day + baseJulianDay()),
                     QTime::fromMSecsSinceStartOfDay(int(m.ms)));
}

bool dayInRange(qint64 day) {
    return day >= kMinDay && day <= kMaxDay;
}

} // namespace

void keepLocalTimeZone() {
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
}

namespace {

std::function<QDateTime()>& clockFunction() {
    static std::function<QDateTime()> clock;
    return clock;
}

QDateTime clockNow() {
    auto& clock = clockFunction();
    QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    return now;
}

int windowedYear(int year) {
    if (year >= 0 && year <= 29) return 2000 + year;
    if (year >= 30 && year <= 99) return 1900 + year;
    return year;
}

// ---- Text parsing ----------------------------------------------------------------------

struct Parsed {
    bool hasDate = false;
    bool hasTime = false;
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

struct Cursor {
    QStringView s;
    qsizetype i = 0;
    bool atEnd() const { return i >= s.size(); }
    QChar peek(qsizetype k = 0) const { return i + k < s.size() ? s[i + k] : QChar(); }
    bool isBlank(QChar c) const { return c == u' ' || c == u'\t' || c == QChar(0xA0); }
    void skipBlanks() {
        while (!atEnd() && isBlank(s[i]))
            ++i;
    }
    // Reads up to maxDigits digits; returns the count read (0 when none).
    int number(int& value, int maxDigits) {
        int n = 0;
        value = 0;
        while (!atEnd() && s[i] >= u'0' && s[i] <= u'9') {
            if (n == maxDigits) return -1; // too many digits
            value = value * 10 + (s[i].unicode() - u'0');
            ++i;
            ++n;
        }
        return n;
    }
};

bool parseTime(Cursor& c, Parsed& p) {
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (c.number(h, 2) <= 0) return false;
    if (c.peek() != u':') return false;
    ++c.i;
    if (c.number(mi, 2) <= 0) return false;
    if (c.peek() == u':') {
        ++c.i;
        if (c.number(sec, 2) <= 0) return false;
        if (c.peek() == u'.' || c.peek() == u',') {
            ++c.i;
            int digits = 0;
            // ASCII digits only: another script's digit is no digit of a time.
            while (!c.atEnd() && c.peek() >= u'0' && c.peek() <= u'9') {
                if (digits < 3) ms = ms * 10 + (c.peek().unicode() - u'0');
                ++digits;
                ++c.i;
            }
            if (digits == 0) return false;
            for (int k = digits; k < 3; ++k)
                ms *= 10;
        }
    }
    c.skipBlanks();
    if (!c.atEnd()) {
        // AM / PM, A / P
        const QChar a = c.peek().toUpper();
        if (a != u'A' && a != u'P') return false;
        const bool pm = a == u'P';
        ++c.i;
        if (!c.atEnd() && c.peek().toUpper() == u'M') ++c.i;
        if (h < 1 || h > 12) return false;
        if (pm && h < 12)
            h += 12;
        else if (!pm && h == 12)
            h = 0;
        c.skipBlanks();
    }
    if (h > 23 || mi > 59 || sec > 59) return false;
    p.hasTime = true;
    p.hour = h;
    p.minute = mi;
    p.second = sec;
    p.msec = ms;
    return true;
}

bool isDateSeparator(QChar c) {
    return c == u'.' || c == u'/' || c == u'-';
}

bool parseText(QStringView text, Parsed& p) {
    Cursor c{text};
    c.skipBlanks();
    if (c.atEnd()) return false;

    const qsizetype start = c.i;
    int n1 = 0;
    const int d1 = c.number(n1, 4);
    if (d1 <= 0) return false;
    if (c.peek() == u':') {
        c.i = start;
        if (!parseTime(c, p)) return false;
        return c.atEnd();
    }
    const QChar sep = c.peek();
    if (!isDateSeparator(sep)) return false;
    ++c.i;
    c.skipBlanks();
    int n2 = 0;
    if (c.number(n2, 2) <= 0) return false;

    bool haveThird = false;
    int n3 = 0;
    int d3 = 0;
    if (c.peek() == sep) {
        ++c.i;
        const qsizetype afterSep = c.i;
        c.skipBlanks();
        const qsizetype numberStart = c.i;
        d3 = c.number(n3, 4);
        if (d3 < 0) return false;
        if (d3 > 0 && c.peek() == u':') {
            // "d.m. h:mm": what followed the separator was the time.
            c.i = afterSep;
            d3 = 0;
        } else if (d3 > 0) {
            haveThird = true;
        } else {
            c.i = numberStart;
        }
    }

    if (d1 >= 3) {
        // Year first: yyyy-mm-dd, yyyy.mm.dd, yyyy/mm/dd.
        if (!haveThird || d3 > 2) return false;
        p.year = n1;
        p.month = n2;
        p.day = n3;
    } else {
        if (d1 > 2) return false;
        p.day = n1;
        p.month = n2;
        p.year = haveThird ? windowedYear(n3) : Date().year();
    }
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > QDate(p.year, p.month, 1).daysInMonth())
        return false;
    p.hasDate = true;

    if (c.atEnd()) return true;
    if (c.peek() == u'T' || c.peek() == u't') {
        ++c.i;
    } else if (c.isBlank(c.peek())) {
        c.skipBlanks();
        if (c.atEnd()) return true;
    } else {
        return false;
    }
    if (!parseTime(c, p)) return false;
    return c.atEnd();
}

QDateTime toDateTime(const Parsed& p) {
    const QDate d = p.hasDate ? QDate(p.year, p.month, p.day) : serialBaseDate();
    return QDateTime(d, QTime(p.hour, p.minute, p.second, p.msec));
}

QString lowerInterval(const QString& interval) {
    return interval.trimmed().toLower();
}

int systemFirstDay(int firstDayOfWeek) {
    if (firstDayOfWeek == vbUseSystemDayOfWeek) return vbMonday;
    if (firstDayOfWeek < vbSunday || firstDayOfWeek > vbSaturday) raise(err::InvalidProcedureCall);
    return firstDayOfWeek;
}

int systemFirstWeek(int firstWeekOfYear) {
    if (firstWeekOfYear == vbUseSystem) return vbFirstFourDays;
    if (firstWeekOfYear < vbFirstJan1 || firstWeekOfYear > vbFirstFullWeek) raise(err::InvalidProcedureCall);
    return firstWeekOfYear;
}

// Classic weekday number of a calendar day number: 1 = Sunday .. 7 = Saturday.
int sundayWeekday(qint64 day) {
    // Day 0 (30.12.1899) was a Saturday.
    return int(((day + 6) % 7 + 7) % 7) + 1;
}

int weekdayFrom(qint64 day, int firstDay) {
    return (sundayWeekday(day) - firstDay + 7) % 7 + 1;
}

qint64 weekStart(qint64 day, int firstDay) {
    return day - (weekdayFrom(day, firstDay) - 1);
}

qint64 dayNumber(const QDate& d) {
    return d.toJulianDay() - baseJulianDay();
}

qint64 firstWeekStart(int year, int firstDay, int firstWeek) {
    const qint64 jan1 = dayNumber(QDate(year, 1, 1));
    const qint64 start = weekStart(jan1, firstDay);
    switch (firstWeek) {
    case vbFirstFourDays:
        return (jan1 - start) <= 3 ? start : start + 7;
    case vbFirstFullWeek:
        return start == jan1 ? start : start + 7;
    default:
        return start;
    }
}

int weekOfYear(const QDate& date, int firstDay, int firstWeek) {
    const qint64 day = dayNumber(date);
    const int year = date.year();
    qint64 first = firstWeekStart(year, firstDay, firstWeek);
    if (day < first) {
        // Belongs to the last week of the previous year.
        first = firstWeekStart(year - 1, firstDay, firstWeek);
        return int((weekStart(day, firstDay) - first) / 7) + 1;
    }
    if (firstWeek == vbFirstFourDays && year < 9999) {
        const qint64 next = firstWeekStart(year + 1, firstDay, firstWeek);
        if (day >= next) return 1;
    }
    return int((weekStart(day, firstDay) - first) / 7) + 1;
}

qint64 checkedWhole(double number) {
    if (std::isnan(number) || std::fabs(number) > 1e15) raise(err::InvalidProcedureCall);
    return qint64(std::trunc(number));
}

QDateTime addMonths(const QDateTime& date, qint64 months) {
    const QDate d = date.date();
    const qint64 total = qint64(d.year()) * 12 + (d.month() - 1) + months;
    const qint64 year = floorDiv(total, 12);
    if (year < 100 || year > 9999) raise(err::InvalidProcedureCall);
    const int month = int(total - year * 12) + 1;
    const int dim = QDate(int(year), month, 1).daysInMonth();
    return QDateTime(QDate(int(year), month, std::min(d.day(), dim)), date.time());
}

} // namespace

// ---- Serial numbers ---------------------------------------------------------------------

QDate serialBaseDate() {
    return QDate(1899, 12, 30);
}

QDateTime timeOnly(const QTime& t) {
    return QDateTime(serialBaseDate(), t);
}

double toSerial(const QDate& d) {
    if (!d.isValid()) raise(err::TypeMismatch);
    return double(dayNumber(d));
}

double toSerial(const QTime& t) {
    if (!t.isValid()) raise(err::TypeMismatch);
    return double(t.msecsSinceStartOfDay()) / double(kMsPerDay);
}

double toSerial(const QDateTime& dt) {
    const Moment m = momentOf(dt);
    const double fraction = double(m.ms) / double(kMsPerDay);
    return m.day >= 0 ? double(m.day) + fraction : double(m.day) - fraction;
}

QDateTime fromSerial(double serial) {
    if (std::isnan(serial) || serial < double(kMinDay) || serial >= double(kMaxDay + 1)) raise(err::Overflow);
    qint64 day = qint64(std::trunc(serial));
    qint64 ms = std::llround(std::fabs(serial - double(day)) * double(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms = 0;
        ++day;
    }
    if (!dayInRange(day)) raise(err::Overflow);
    return dateTimeOf({day, ms});
}

// ---- Texts ---------------------------------------------------------------------------------

std::optional<QDateTime> parseDate(const QString& text) {
    Parsed p;
    if (!parseText(text, p)) return std::nullopt;
    return toDateTime(p);
}

std::optional<double> parseDateSerial(QStringView text) {
    Parsed p;
    if (!parseText(text, p)) return std::nullopt;
    const qint64 day = p.hasDate ? dayNumber(QDate(p.year, p.month, p.day)) : 0;
    const double fraction =
        double(((p.hour * 60 + p.minute) * 60 + p.second) * 1000 + p.msec) / double(kMsPerDay);
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

QDateTime CDate(const QString& text) {
    Parsed p;
    if (!parseText(text, p)) raise(err::TypeMismatch);
    return toDateTime(p);
}

QDateTime CDate(double serial) {
    return fromSerial(serial);
}

QDateTime CDate(const QVariant& value) {
    if (!value.isValid()) raise(err::InvalidUseOfNull);
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) raise(err::TypeMismatch);
        return dt;
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        if (!d.isValid()) raise(err::TypeMismatch);
        return QDateTime(d, QTime(0, 0));
    }
    case QMetaType::QTime:
        return timeOnly(value.toTime());
    case QMetaType::QString:
        return CDate(value.toString());
    case QMetaType::Bool:
        return fromSerial(value.toBool() ? -1.0 : 0.0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return fromSerial(value.toDouble());
    default:
        raise(err::TypeMismatch);
    }
}

QDateTime CDate(const char* text) {
    return CDate(QString::fromUtf8(text));
}
QDate DateValue(const char* text) {
    return DateValue(QString::fromUtf8(text));
}
QTime TimeValue(const char* text) {
    return TimeValue(QString::fromUtf8(text));
}
bool IsDate(const char* text) {
    return IsDate(QString::fromUtf8(text));
}

QDate DateValue(const QString& text) {
    return CDate(text).date();
}
QDate DateValue(const QVariant& value) {
    return CDate(value).date();
}
QTime TimeValue(const QString& text) {
    return CDate(text).time();
}
QTime TimeValue(const QVariant& value) {
    return CDate(value).time();
}

bool IsDate(const QString& text) {
    Parsed p;
    return parseText(text, p);
}

bool IsDate(const QVariant& value) {
    if (!value.isValid()) return false;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().isValid();
    case QMetaType::QDate:
        return value.toDate().isValid();
    case QMetaType::QTime:
        return value.toTime().isValid();
    case QMetaType::QString:
        return IsDate(value.toString());
    default:
        return false;
    }
}

// ---- Building and moving ----------------------------------------------------------------

QDate DateSerial(int year, int month, int day) {
    const qint64 total = qint64(windowedYear(year)) * 12 + (qint64(month) - 1);
    const qint64 y = floorDiv(total, 12);
    if (y < -100000 || y > 100000) raise(err::InvalidProcedureCall);
    const int m = int(total - y * 12) + 1;
    const qint64 first = dayNumber(QDate(int(y), m, 1));
    const qint64 result = first + (qint64(day) - 1);
    if (!dayInRange(result)) raise(err::InvalidProcedureCall);
    return QDate::fromJulianDay(result + baseJulianDay());
}

QDateTime TimeSerial(int hour, int minute, int second) {
    // Counted on a straight time line from 30.12.1899 0:00, so a negative sum lands on
    // the day before (the classic runtime gave a negative serial, shown as a positive time).
    const qint64 total = qint64(hour) * 3600 + qint64(minute) * 60 + second;
    const Moment m = momentOfLinear(total * 1000);
    if (!dayInRange(m.day)) raise(err::Overflow);
    return dateTimeOf(m);
}

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date) {
    const QString iv = lowerInterval(interval);
    const qint64 n = checkedWhole(number);
    if (iv == u"yyyy" || iv == u"q" || iv == u"m") {
        const qint64 factor = iv == u"yyyy" ? 12 : (iv == u"q" ? 3 : 1);
        if (n > 200000 || n < -200000) raise(err::InvalidProcedureCall);
        return addMonths(date, n * factor);
    }

    qint64 stepMs = 0;
    if (iv == u"d" || iv == u"y" || iv == u"w")
        stepMs = kMsPerDay;
    else if (iv == u"ww")
        stepMs = 7 * kMsPerDay;
    else if (iv == u"h")
        stepMs = 3600000;
    else if (iv == u"n")
        stepMs = 60000;
    else if (iv == u"s")
        stepMs = 1000;
    else
        raise(err::InvalidProcedureCall);

    if (n > (qint64(1) << 40) / (stepMs / 1000) || n < -((qint64(1) << 40) / (stepMs / 1000)))
        raise(err::InvalidProcedureCall);
    const Moment m = momentOfLinear(momentOf(date).linear() + n * stepMs);
    if (!dayInRange(m.day)) raise(err::InvalidProcedureCall);
    return dateTimeOf(m);
}

QDate DateAdd(const QString& interval, double number, const QDate& date) {
    if (!date.isValid()) raise(err::TypeMismatch);
    return DateAdd(interval, number, QDateTime(date, QTime(0, 0))).date();
}

DateArg::DateArg(const QDate& date) : value(date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime()) {}

qint64 DateDiff(const QString& interval, const DateArg& arg1, const DateArg& arg2, int firstDayOfWeek,
                int firstWeekOfYear) {
    const QDateTime& date1 = arg1.value;
    const QDateTime& date2 = arg2.value;
    const QString iv = lowerInterval(interval);
    const int firstDay = systemFirstDay(firstDayOfWeek);
    systemFirstWeek(firstWeekOfYear);
    const Moment a = momentOf(date1);
    const Moment b = momentOf(date2);
    const QDate da = date1.date();
    const QDate db = date2.date();
    if (iv == u"yyyy") return db.year() - da.year();
    if (iv == u"q")
        return (qint64(db.year()) * 4 + (db.month() - 1) / 3) -
               (qint64(da.year()) * 4 + (da.month() - 1) / 3);
    if (iv == u"m") return (qint64(db.year()) * 12 + db.month()) - (qint64(da.year()) * 12 + da.month());
    if (iv == u"d" || iv == u"y") return b.day - a.day;
    if (iv == u"w") return (b.day - a.day) / 7;
    if (iv == u"ww") return (weekStart(b.day, firstDay) - weekStart(a.day, firstDay)) / 7;
    if (iv == u"h") return floorDiv(b.linear(), 3600000) - floorDiv(a.linear(), 3600000);
    if (iv == u"n") return floorDiv(b.linear(), 60000) - floorDiv(a.linear(), 60000);
    if (iv == u"s") return floorDiv(b.linear(), 1000) - floorDiv(a.linear(), 1000);
    raise(err::InvalidProcedureCall);
}

int DatePart(const QString& interval, const DateArg& arg, int firstDayOfWeek, int firstWeekOfYear) {
    const QDateTime& date = arg.value;
    const QString iv = lowerInterval(interval);
    const int firstDay = systemFirstDay(firstDayOfWeek);
    const int firstWeek = systemFirstWeek(firstWeekOfYear);
    if (!date.isValid()) raise(err::TypeMismatch);
    const QDate d = date.date();
    const QTime t = date.time();
    if (iv == u"yyyy") return d.year();
    if (iv == u"q") return (d.month() - 1) / 3 + 1;
    if (iv == u"m") return d.month();
    if (iv == u"y") return d.dayOfYear();
    if (iv == u"d") return d.day();
    if (iv == u"w") return weekdayFrom(dayNumber(d), firstDay);
    if (iv == u"ww") return weekOfYear(d, firstDay, firstWeek);
    if (iv == u"h") return t.hour();
    if (iv == u"n") return t.minute();
    if (iv == u"s") return t.second();
    raise(err::InvalidProcedureCall);
}

int Weekday(const QDate& date, int firstDayOfWeek) {
    if (!date.isValid()) raise(err::TypeMismatch);
    return weekdayFrom(dayNumber(date), systemFirstDay(firstDayOfWeek));
}

int Weekday(const QDateTime& date, int firstDayOfWeek) {
    return Weekday(date.date(), firstDayOfWeek);
}

int Year(const QDate& d) {
    return d.year();
}
int Month(const QDate& d) {
    return d.month();
}
int Day(const QDate& d) {
    return d.day();
}
int Year(const QDateTime& d) {
    return d.date().year();
}
int Month(const QDateTime& d) {
    return d.date().month();
}
int Day(const QDateTime& d) {
    return d.date().day();
}
int Hour(const QDateTime& d) {
    return d.time().hour();
}
int Minute(const QDateTime& d) {
    return d.time().minute();
}
int Second(const QDateTime& d) {
    return d.time().second();
}
int Hour(const QTime& t) {
    return t.hour();
}
int Minute(const QTime& t) {
    return t.minute();
}
int Second(const QTime& t) {
    return t.second();
}

QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek) {
    const int firstDay = systemFirstDay(firstDayOfWeek);
    if (weekday < 1 || weekday > 7) raise(err::InvalidProcedureCall);
    const int sundayBased = (weekday - 1 + firstDay - 1) % 7 + 1;
    return abbreviate ? fi::dayNameShort(sundayBased) : fi::dayName(sundayBased);
}

QString MonthName(int month, bool abbreviate) {
    if (month < 1 || month > 12) raise(err::InvalidProcedureCall);
    return abbreviate ? fi::monthNameShort(month) : fi::monthName(month);
}

// ---- Clock -----------------------------------------------------------------------------------

QDate Date() {
    return clockNow().date();
}

QDateTime Now() {
    // Whole seconds, as the classic Now gave them.
    if (clockFunction()) {
        const QDateTime now = clockNow();
        const QTime t = now.time();
        return QDateTime(now.date(), QTime(t.hour(), t.minute(), t.second()));
    }
    // The local time is worked out once a second: turning the clock into local time reads
    // the time zone every time, and loops that stamp rows ask for it row after row.
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local QDateTime local;
    const qint64 s = QDateTime::currentSecsSinceEpoch();
    if (s != second) {
        local = QDateTime::fromSecsSinceEpoch(s);
        second = s;
    }
    return local;
}

QTime Time() {
    return Now().time();
}

double Timer() {
    return clockNow().time().msecsSinceStartOfDay() / 1000.0;
}

void setClockForTests(const QDateTime& fixedNow) {
    if (fixedNow.isValid())
        clockFunction() = [fixedNow] { return fixedNow; };
    else
        clockFunction() = nullptr;
}

void setClockForTests(std::function<QDateTime()> clock) {
    clockFunction() = std::move(clock);
}

} // namespace rt
