// Dates and times of the classic runtime: the date serial number, Finnish date texts,
// and the classic date functions with their normalisation and counting rules.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <optional>

namespace rt {

// First day of the week (Weekday, DateDiff "ww", DatePart). 0 means the system's
// setting, which for the fixed Finnish locale is Monday.
enum : int {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday = 2,
    vbTuesday = 3,
    vbWednesday = 4,
    vbThursday = 5,
    vbFriday = 6,
    vbSaturday = 7
};

// First week of the year (DatePart "ww", DateDiff "ww"). 0 means the system's setting,
// which for the fixed Finnish locale is the first week with four days (ISO 8601).
enum : int { vbUseSystem = 0, vbFirstJan1 = 1, vbFirstFourDays = 2, vbFirstFullWeek = 3 };

// ---- The date serial number -------------------------------------------------------
// Days since 30.12.1899, the fraction being the time of day. Before that day the
// integer part counts back while the fraction still adds time (-1.25 is 29.12.1899 6:00).
// Valid range: 1.1.100 (-657434) to 31.12.9999 (2958465).
inline constexpr double MinDateSerial = -657434.0;
inline constexpr double MaxDateSerial = 2958465.0 + 86399.0 / 86400.0; // 31.12.9999 23:59:59

double toSerial(const QDateTime& dt); // invalid -> error 13
double toSerial(const QDate& d);      // invalid -> error 13
double toSerial(const QTime& t);      // the time alone, 0 <= result < 1
QDateTime fromSerial(double serial);  // outside the range -> error 6
// The date 30.12.1899 with the given time: how the classic runtime held a bare time.
QDateTime timeOnly(const QTime& t);
QDate serialBaseDate(); // 30.12.1899

// ---- Date texts ---------------------------------------------------------------------
// Reads a date, a time, or both, as the Finnish locale accepts them: "d.m.yyyy",
// "dd.mm.yy", "d.m." or "d.m" (current year), "/" and "-" also as separators,
// year-first "yyyy-mm-dd" (with "T" or a blank before the time), "h:mm" and "h:mm:ss"
// (optionally with AM/PM). Two-digit years: 00-29 -> 20xx, 30-99 -> 19xx. Years
// 100-9999. A bare time gives 30.12.1899 with that time. Nothing else is a date.
std::optional<QDateTime> parseDate(const QString& text);
// The same reading straight to a serial number, without building a QDateTime: for the
// database layer's CDate, DateValue and IsDate over many rows.
std::optional<double> parseDateSerial(QStringView text);

QDateTime CDate(const QString& text); // not a date -> error 13
QDateTime CDate(double serial);       // out of range -> error 6
// Dates as they are; numbers as serials; texts parsed; Null -> error 94;
// anything else -> error 13.
QDateTime CDate(const QVariant& value);
QDateTime CDate(const char* text); // a UTF-8 literal, so CDate("1.2.2024") is not ambiguous

QDate DateValue(const QString& text); // the date part; a bare time gives 30.12.1899
QDate DateValue(const QVariant& value);
QDate DateValue(const char* text);
QTime TimeValue(const QString& text); // the time part; a bare date gives 0:00:00
QTime TimeValue(const QVariant& value);
QTime TimeValue(const char* text);

bool IsDate(const QString& text);
bool IsDate(const QVariant& value); // dates and date texts; numbers and Null are not
bool IsDate(const char* text);

// ---- Building and moving dates --------------------------------------------------------
// Month and day out of range carry over: DateSerial(2024, 13, 1) is 1.1.2025,
// DateSerial(2024, 3, 0) is 29.2.2024, negative values count back. A two-digit year
// 0-29 is 20xx, 30-99 19xx. A result outside 100..9999 -> error 5.
QDate DateSerial(int year, int month, int day);
// Hours, minutes and seconds carry over; the result is a time on 30.12.1899, or a
// neighbouring day when the sum passes midnight either way (0, -1, 0 is 29.12.1899 23:59).
QDateTime TimeSerial(int hour, int minute, int second);

// Interval "yyyy", "q", "m" (month ends clamp: 31.1. + 1 month = 29.2. in a leap year),
// "y", "d", "w" (days), "ww" (weeks), "h", "n", "s". The number is truncated to a whole
// number. Unknown interval or a result outside 100..9999 -> error 5.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
QDate DateAdd(const QString& interval, double number, const QDate& date);

// A date argument of DateDiff and DatePart: a QDate (taken at midnight) or a QDateTime,
// so that the two can be mixed as the classic Variants could.
struct DateArg {
    DateArg(const QDate& date);
    DateArg(const QDateTime& dateTime) : value(dateTime) {}
    QDateTime value;
};

// Counts boundaries crossed from date1 to date2: "yyyy" year ends, "q" quarters, "m"
// months, "d"/"y" midnights, "w" whole weeks of seven days, "ww" first days of the week
// (Sundays by default), "h", "n", "s". Negative when date2 is earlier.
qint64 DateDiff(const QString& interval, const DateArg& date1, const DateArg& date2,
                int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);

// "yyyy", "q", "m", "y" (day of year), "d", "w" (weekday), "ww" (week of year),
// "h", "n", "s".
int DatePart(const QString& interval, const DateArg& date, int firstDayOfWeek = vbSunday,
             int firstWeekOfYear = vbFirstJan1);

// 1..7 counted from the first day of the week (Sunday = 1 by default).
int Weekday(const QDate& date, int firstDayOfWeek = vbSunday);
int Weekday(const QDateTime& date, int firstDayOfWeek = vbSunday);

int Year(const QDate& d);
int Month(const QDate& d);
int Day(const QDate& d);
int Year(const QDateTime& d);
int Month(const QDateTime& d);
int Day(const QDateTime& d);
int Hour(const QDateTime& d);
int Minute(const QDateTime& d);
int Second(const QDateTime& d);
int Hour(const QTime& t);
int Minute(const QTime& t);
int Second(const QTime& t);

// Finnish names. The weekday is counted from firstDayOfWeek, Sunday by default, so that
// WeekdayName(Weekday(d)) names d. Out of range -> error 5.
QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = vbSunday);
QString MonthName(int month, bool abbreviate = false);

// ---- The clock ------------------------------------------------------------------------
// Names the system's time-zone file in TZ when TZ is not set, once at start-up: the C
// library then reads the zone once, where without TZ it looks the file up again at every
// local-time conversion (thousands per posted document). The zone is the same either way.
void keepLocalTimeZone();

QDate Date(); // today
QDateTime Now();
QTime Time();
double Timer(); // seconds since midnight, with fractions

// Tests pin "now" to a fixed moment or to a function of their own; an invalid moment or
// an empty function gives the real clock back.
void setClockForTests(const QDateTime& fixedNow);
void setClockForTests(std::function<QDateTime()> clock);

} // namespace rt
