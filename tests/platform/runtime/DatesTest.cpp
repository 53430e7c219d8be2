/*
 * Checks the date functions of rt: reading texts and variants as dates, turning dates into serial
 * numbers and back, date arithmetic, calendar parts and Finnish names. Most tests walk a table of
 * inputs and expected results, and print the input when a row fails. Expected moments are built
 * with dt, and calls that must raise go through errorOf, whose result is compared with the classic
 * error number. The clock is state shared by the whole program, so the tests that set it or depend
 * on its year use the fixture, which pins it before each test and releases it afterwards.
 */
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/platform/runtime/RuntimeTestApu.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {

using runtimetesti::errorOf;

// Arguments left out mean midnight, so dt(2024, 1, 1) is the very start of that day. The result is
// in local time, as QDateTime makes it when no time zone is given.
QDateTime dt(int y, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi, s, ms));
}

// Pins today to 14.6.2024 10:20:30.250 for the texts that take the current year.
class DatesTest : public ::testing::Test {
  protected:
    void SetUp() override { setClockForTests(dt(2024, 6, 14, 10, 20, 30, 250)); }
    // An invalid QDateTime hands the clock back to the system. Without this the pinned day would
    // leak into whichever test runs next.
    void TearDown() override { setClockForTests(QDateTime()); }
};

} // namespace

TEST_F(DatesTest, ParsesFinnishDateTexts) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    // Two-digit years split at 30: 29 becomes 2029 and 30 becomes 1930, while 100 is taken as the
    // year 100. A text without a year takes it from the pinned clock, so 15.3. is in 2024. A time
    // alone lands on 30.12.1899, the day whose serial is 0.
    const Case cases[] = {
        {"31.12.9999", dt(9999, 12, 31)},
        {"1.1.100", dt(100, 1, 1)},
        {"1.2.2020", dt(2020, 2, 1)},
        {"01.02.20", dt(2020, 2, 1)},
        {"29.2.2024", dt(2024, 2, 29)},
        {"1.2.00", dt(2000, 2, 1)},
        {"1.2.29", dt(2029, 2, 1)},
        {"1.2.30", dt(1930, 2, 1)},
        {"1.2.99", dt(1999, 2, 1)},
        {"15.3.", dt(2024, 3, 15)},
        {"15.3", dt(2024, 3, 15)},
        {"  1.2.2020  ", dt(2020, 2, 1)},
        {"1. 2. 2020", dt(2020, 2, 1)},
        {"1/2/2020", dt(2020, 2, 1)},
        {"1-2-2020", dt(2020, 2, 1)},
        {"2020-02-01", dt(2020, 2, 1)},
        {"2020-2-1", dt(2020, 2, 1)},
        {"2020-02-01T12:30:05", dt(2020, 2, 1, 12, 30, 5)},
        {"2020-02-01 12:30:05.250", dt(2020, 2, 1, 12, 30, 5, 250)},
        {"1.2.2020 12:30", dt(2020, 2, 1, 12, 30)},
        {"1.2.2020 23:59:59", dt(2020, 2, 1, 23, 59, 59)},
        {"1.2. 8:05", dt(2024, 2, 1, 8, 5)},
        {"12:30", dt(1899, 12, 30, 12, 30)},
        {"0:00:01", dt(1899, 12, 30, 0, 0, 1)},
        {"1:30 PM", dt(1899, 12, 30, 13, 30)},
        {"29.12.1899 6:00", dt(1899, 12, 29, 6)},
        {"12:15 am", dt(1899, 12, 30, 0, 15)},
        {"23:59:59.999", dt(1899, 12, 30, 23, 59, 59, 999)},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(IsDate(text)) << c.text;
        EXPECT_EQ(CDate(text), c.expected) << c.text;
        // The fallback -1e9 lies far below the serial of the earliest date, -657434, so a text
        // that fails to parse can't match by accident.
        EXPECT_DOUBLE_EQ(parseDateSerial(text).value_or(-1e9), toSerial(c.expected)) << c.text;
    }
}

TEST_F(DatesTest, RejectsTextsThatAreNoDates) {
    // Many of these are one step away from a valid text: 29 February in a common year, mixed
    // separators, an hour without minutes, a 13 o'clock with PM. 12.30.2020 must fail too, not be
    // read again with the month first. A bare number such as 5 or 2020 is no date text.
    const char* cases[] = {"29.2.2023", "31.4.2020",  "0.1.2020",     "1.13.2020",   "1.0.2020",
                           "",          "   ",        "abc",          "5",           "2020",
                           "1.2.10000", "1.2.2020x",  "1.2-2020",     "2020-13-01",  "2020-02-30",
                           "25:00",     "12:60",      "12:30:60",     "1.2.2020 12", "13:00 PM",
                           "1.1.99999", "12.30.2020", "1.2.2020 12:", ".1.2020",     "1..2020",
                           // digits of other scripts are no digits of a time
                           "23:59:59.9٣""99", "1.2.2020 12:30:05,٥", "12:30:05.１"};
    for (const char* text : cases) {
        const QString s = QString::fromUtf8(text);
        // The three ways in have to agree on a bad text: IsDate answers false, CDate raises a type
        // mismatch and parseDateSerial returns an empty value without raising.
        EXPECT_FALSE(IsDate(s)) << text;
        EXPECT_EQ(errorOf([&] { CDate(s); }), korvio::err::TypeMismatch) << text;
        EXPECT_FALSE(parseDateSerial(s).has_value()) << text;
    }
}

TEST_F(DatesTest, VariantsAndTheirErrors) {
    // Null has an error number of its own, apart from the type mismatch of a bad text. IsDate
    // raises nothing for the same empty variant and just answers false.
    EXPECT_EQ(errorOf([] { CDate(QVariant()); }), korvio::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([] { CDate(QVariant(3000000.0)); }), korvio::err::Overflow);
    // Day 36526 is 1.1.2000 and the half is twelve hours, hence noon.
    EXPECT_EQ(CDate(QVariant(36526.5)), dt(2000, 1, 1, 12));
    EXPECT_EQ(CDate(QVariant(QDate(2024, 5, 6))), dt(2024, 5, 6));
    EXPECT_EQ(CDate(QVariant(QStringLiteral("6.5.2024"))), dt(2024, 5, 6));
    EXPECT_TRUE(IsDate(QVariant(QDate(2024, 5, 6))));
    EXPECT_FALSE(IsDate(QVariant()));
    // A number is not a date to IsDate, even though CDate converts numbers such as 36526.5 above.
    EXPECT_FALSE(IsDate(QVariant(45000)));
    EXPECT_EQ(DateValue(QStringLiteral("6.5.2024 13:14")), QDate(2024, 5, 6));
    EXPECT_EQ(CDate("6.5.2024 13:14"), dt(2024, 5, 6, 13, 14));
    EXPECT_EQ(DateValue("6.5.2024"), QDate(2024, 5, 6));
    EXPECT_EQ(TimeValue("13:14"), QTime(13, 14));
    EXPECT_TRUE(IsDate("6.5.2024"));
    EXPECT_FALSE(IsDate("6.5.2024x"));
    // DateValue and TimeValue each keep one half of the moment. When the text lacks that half, the
    // date falls back to 30.12.1899 and the time to midnight.
    EXPECT_EQ(DateValue(QStringLiteral("13:14")), QDate(1899, 12, 30));
    EXPECT_EQ(TimeValue(QStringLiteral("6.5.2024 13:14")), QTime(13, 14));
    EXPECT_EQ(TimeValue(QStringLiteral("6.5.2024")), QTime(0, 0));
    EXPECT_EQ(errorOf([] { DateValue(QStringLiteral("31.2.2024")); }), korvio::err::TypeMismatch);
}

TEST(Dates, SerialNumbersBothWays) {
    struct Case {
        QDateTime date;
        double serial;
    };
    // The whole part counts days from 30.12.1899 and the fraction is the time of day. Before day 0
    // the fraction grows away from zero: 29.12.1899 6:00 is day -1 and a quarter, written -1.25,
    // not -0.75. The value 61 for 1.3.1900 is 2 + 31 + 28, so 1900 has no leap day.
    const Case cases[] = {
        {dt(1899, 12, 30), 0.0},         {dt(1899, 12, 31), 1.0},      {dt(1900, 1, 1), 2.0},
        {dt(1900, 3, 1), 61.0},          {dt(2000, 1, 1), 36526.0},    {dt(2000, 1, 1, 12), 36526.5},
        {dt(2024, 6, 14, 18), 45457.75}, {dt(1899, 12, 29, 6), -1.25}, {dt(1899, 12, 30, 12), 0.5},
        {dt(1800, 1, 1), -36522.0},      {dt(100, 1, 1), -657434.0},   {dt(9999, 12, 31), 2958465.0},
    };
    // Each row must hold in both directions. That is why -0.5 is tested apart below: it gives the
    // same noon as 0.5, and toSerial returns 0.5 for it.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(toSerial(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(fromSerial(c.serial), c.date) << c.serial;
    }
    // A negative fraction still adds time, as the classic serial did.
    EXPECT_EQ(fromSerial(-0.5), dt(1899, 12, 30, 12));
    // A third has no exact binary form, so the time must be rounded to come out as 8:00 sharp. In
    // the next check the serial is under a microsecond short of midnight, and the rounding has to
    // carry into the following day.
    EXPECT_EQ(fromSerial(1.0 / 3.0), dt(1899, 12, 30, 8));
    EXPECT_EQ(fromSerial(0.99999999999), dt(1899, 12, 31));
    EXPECT_DOUBLE_EQ(toSerial(QDate(2000, 1, 1)), 36526.0);
    // The limits are one day outside the supported range on either side: -657434 is 1.1.100 and
    // 2958465 is 31.12.9999.
    EXPECT_EQ(errorOf([] { fromSerial(-657435.0); }), korvio::err::Overflow);
    EXPECT_EQ(errorOf([] { fromSerial(2958466.0); }), korvio::err::Overflow);
    EXPECT_EQ(errorOf([] { toSerial(QDateTime()); }), korvio::err::TypeMismatch);
}

TEST(Dates, DateSerialNormalises) {
    struct Case {
        int y, m, d;
        QDate expected;
    };
    // Months carry into the year first, and days are then counted from the start of the resulting
    // month. So 2024, 14, 31 becomes February 2025, whose day 31 is 3.3.2025. Month 0 is the
    // previous December and day 0 the last day of the previous month.
    const Case cases[] = {
        {2024, 13, 1, QDate(2025, 1, 1)},    {2024, 3, 0, QDate(2024, 2, 29)},
        {2023, 3, 0, QDate(2023, 2, 28)},    {2024, 1, 0, QDate(2023, 12, 31)},
        {2024, 1, -1, QDate(2023, 12, 30)},  {2024, 0, 1, QDate(2023, 12, 1)},
        {2024, -1, 15, QDate(2023, 11, 15)}, {2024, 2, 30, QDate(2024, 3, 1)},
        {2024, 14, 31, QDate(2025, 3, 3)},   {2024, 25, 1, QDate(2026, 1, 1)},
        {24, 1, 1, QDate(2024, 1, 1)},       {29, 12, 31, QDate(2029, 12, 31)},
        {30, 1, 1, QDate(1930, 1, 1)},       {99, 1, 1, QDate(1999, 1, 1)},
        {100, 1, 1, QDate(100, 1, 1)},       {2024, 1, 400, QDate(2025, 2, 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateSerial(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(errorOf([] { DateSerial(10000, 1, 1); }), korvio::err::InvalidProcedureCall);
    // The range is checked on the normalised date: these parts carry to 1.1.10000, and the next
    // ones fall back to 31.12.99. The error is an invalid call here, not the overflow that
    // fromSerial raises.
    EXPECT_EQ(errorOf([] { DateSerial(9999, 12, 32); }), korvio::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { DateSerial(100, 1, 0); }), korvio::err::InvalidProcedureCall);

    // The result is a full QDateTime, since the parts may spill into a neighbouring day: 25 hours
    // is 1:00 on 31.12.1899, and minus one minute is 23:59 on 29.12.1899. 3725 seconds are 1 h 2
    // min 5 s.
    EXPECT_EQ(TimeSerial(12, -15, 0), dt(1899, 12, 30, 11, 45));
    EXPECT_EQ(TimeSerial(25, 0, 0), dt(1899, 12, 31, 1));
    EXPECT_EQ(TimeSerial(0, -1, 0), dt(1899, 12, 29, 23, 59));
    EXPECT_EQ(TimeSerial(0, 0, 3725), dt(1899, 12, 30, 1, 2, 5));
}

TEST(Dates, DateAddClampsAndCarries) {
    struct Case {
        const char* interval;
        double n;
        QDateTime from, expected;
    };
    // Month, quarter and year steps keep the day of the month but clamp it to the last one there
    // is: 31.5.2024 minus two quarters is 30.11.2023. Both y and w add single days, and only ww
    // adds weeks. A fraction is cut off, so 1.9 days adds one, and the interval letter may be
    // upper case.
    const Case cases[] = {
        {"m", 1, dt(2024, 1, 31), dt(2024, 2, 29)},
        {"m", 1, dt(2023, 1, 31), dt(2023, 2, 28)},
        {"m", -1, dt(2024, 3, 31, 8, 15), dt(2024, 2, 29, 8, 15)},
        {"m", 13, dt(2024, 12, 15), dt(2026, 1, 15)},
        {"yyyy", 1, dt(2024, 2, 29), dt(2025, 2, 28)},
        {"q", 1, dt(2023, 11, 30), dt(2024, 2, 29)},
        {"q", -2, dt(2024, 5, 31), dt(2023, 11, 30)},
        {"d", -1, dt(2024, 3, 1), dt(2024, 2, 29)},
        {"y", 366, dt(2024, 1, 1), dt(2025, 1, 1)},
        {"w", 1, dt(2024, 1, 6), dt(2024, 1, 7)},
        {"ww", 2, dt(2024, 1, 6), dt(2024, 1, 20)},
        {"D", 1.9, dt(2024, 1, 6), dt(2024, 1, 7)},
        {"h", -1, dt(1899, 12, 30), dt(1899, 12, 29, 23)},
        {"h", 25, dt(2024, 1, 1, 23), dt(2024, 1, 3, 0)},
        {"n", 90, dt(2024, 1, 1, 23), dt(2024, 1, 2, 0, 30)},
        {"s", -61, dt(2024, 1, 1), dt(2023, 12, 31, 23, 58, 59)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateAdd(QString::fromUtf8(c.interval), c.n, c.from), c.expected)
            << c.interval << " " << c.n;
    EXPECT_EQ(DateAdd(QStringLiteral("m"), 1, QDate(2024, 1, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(errorOf([] { DateAdd(QStringLiteral("x"), 1, dt(2024, 1, 1)); }),
              korvio::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { DateAdd(QStringLiteral("yyyy"), 1, dt(9999, 6, 1)); }),
              korvio::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { DateAdd(QStringLiteral("d"), 1, dt(9999, 12, 31)); }),
              korvio::err::InvalidProcedureCall);
}

TEST(Dates, DateDiffCountsBoundaries) {
    // 1.1.2024 is a Monday; 6.1.2024 a Saturday, 7.1.2024 a Sunday.
    struct Case {
        const char* interval;
        QDateTime a, b;
        qint64 expected;
        int firstDay = vbSunday;
    };
    // What counts is the boundaries crossed, not the time elapsed: 10:59:59 to 11:00 is one hour,
    // and 31.12. to 1.1. one year. The exception is w, which counts full spans of seven days. With
    // ww the first weekdays after the start are counted, up to and including the end, so Sunday to
    // the next Sunday is 1 but Sunday to Saturday is 0.
    const Case cases[] = {
        {"yyyy", dt(2023, 12, 31), dt(2024, 1, 1), 1},
        {"yyyy", dt(2023, 1, 1), dt(2023, 12, 31), 0},
        {"yyyy", dt(2024, 1, 1), dt(2023, 12, 31), -1},
        {"q", dt(2024, 3, 31), dt(2024, 4, 1), 1},
        {"m", dt(2024, 1, 31), dt(2024, 2, 1), 1},
        {"m", dt(2024, 1, 1), dt(2024, 1, 31), 0},
        {"d", dt(2024, 1, 1, 23, 59), dt(2024, 1, 2, 0, 1), 1},
        {"d", dt(2024, 3, 1), dt(2024, 2, 1), -29},
        {"y", dt(2024, 1, 1), dt(2025, 1, 1), 366},
        {"w", dt(2024, 1, 1), dt(2024, 1, 7), 0},
        {"w", dt(2024, 1, 1), dt(2024, 1, 8), 1},
        {"w", dt(2024, 1, 8), dt(2024, 1, 1), -1},
        {"ww", dt(2024, 1, 6), dt(2024, 1, 7), 1},
        {"ww", dt(2024, 1, 7), dt(2024, 1, 13), 0},
        {"ww", dt(2024, 1, 7), dt(2024, 1, 14), 1},
        {"ww", dt(2024, 1, 14), dt(2024, 1, 7), -1},
        {"ww", dt(2024, 1, 7), dt(2024, 1, 8), 1, vbMonday},
        {"ww", dt(2024, 1, 1), dt(2024, 1, 7), 0, vbMonday},
        {"ww", dt(2024, 1, 1), dt(2024, 1, 7), 0, vbUseSystemDayOfWeek},
        {"h", dt(2024, 1, 1, 10, 59, 59), dt(2024, 1, 1, 11), 1},
        {"h", dt(1899, 12, 29, 23, 30), dt(1899, 12, 30, 0, 30), 1},
        {"n", dt(2024, 1, 1, 10, 0, 59), dt(2024, 1, 1, 10, 1, 0), 1},
        {"s", dt(2024, 1, 1), dt(2024, 1, 2), 86400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateDiff(QString::fromUtf8(c.interval), c.a, c.b, c.firstDay), c.expected)
            << c.interval << " " << c.a.toString(Qt::ISODate).toStdString() << " "
            << c.b.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(DateDiff(QStringLiteral("d"), QDate(2024, 1, 1), QDate(2024, 12, 31)), 365);
    // A plain date counts as midnight when it is paired with a moment.
    EXPECT_EQ(DateDiff(QStringLiteral("h"), QDate(2024, 1, 1), dt(2024, 1, 1, 5, 30)), 5);
    EXPECT_EQ(errorOf([] { DateDiff(QStringLiteral("d"), QDate(), QDate(2024, 1, 1)); }),
              korvio::err::TypeMismatch);
    EXPECT_EQ(errorOf([] { DateDiff(QStringLiteral("x"), dt(2024, 1, 1), dt(2024, 1, 2)); }),
              korvio::err::InvalidProcedureCall);
}

TEST(Dates, WeekdaysAndWeekNumbers) {
    EXPECT_EQ(Weekday(QDate(2024, 1, 7)), 1); // Sunday
    EXPECT_EQ(Weekday(QDate(2024, 1, 7), vbMonday), 7);
    EXPECT_EQ(Weekday(QDate(2024, 1, 1)), 2);
    // The system setting means Monday first here, whatever the machine's locale, so this Monday is
    // day 1.
    EXPECT_EQ(Weekday(QDate(2024, 1, 1), vbUseSystemDayOfWeek), 1);
    EXPECT_EQ(Weekday(QDate(2024, 1, 5), vbFriday), 1);
    EXPECT_EQ(Weekday(QDate(1899, 12, 30)), 7);
    // Dates before 30.12.1899 have negative serials, where a plain remainder by seven could come
    // out negative.
    EXPECT_EQ(Weekday(QDate(1800, 1, 1)), 4); // a Wednesday
    EXPECT_EQ(errorOf([] { Weekday(QDate(2024, 1, 1), 8); }), korvio::err::InvalidProcedureCall);

    struct Case {
        QDate date;
        int firstDay, firstWeek, expected;
    };
    // The rows sit around the turn of the year, where a week can belong to the neighbouring year:
    // 29.12.2003 is already in week 1, and 1.1.2021 still in week 53. With vbFirstFullWeek,
    // 6.1.2024 comes before the first full week, which starts on Sunday 7.1., and so gets the last
    // number of 2023.
    const Case weeks[] = {
        // Finnish weeks (ISO): Monday first, first week with four days.
        {QDate(2003, 12, 29), vbMonday, vbFirstFourDays, 1},
        {QDate(2021, 1, 1), vbMonday, vbFirstFourDays, 53},
        {QDate(2021, 1, 3), vbMonday, vbFirstFourDays, 53},
        {QDate(2021, 1, 4), vbMonday, vbFirstFourDays, 1},
        {QDate(2024, 12, 31), vbMonday, vbFirstFourDays, 1},
        {QDate(2020, 12, 28), vbMonday, vbFirstFourDays, 53},
        {QDate(2024, 6, 14), vbUseSystemDayOfWeek, vbUseSystem, 24},
        // Classic defaults: Sunday first, the week of 1 January is week 1.
        {QDate(2024, 1, 1), vbSunday, vbFirstJan1, 1},
        {QDate(2024, 1, 6), vbSunday, vbFirstJan1, 1},
        {QDate(2024, 1, 7), vbSunday, vbFirstJan1, 2},
        {QDate(2024, 12, 31), vbSunday, vbFirstJan1, 53},
        {QDate(2024, 1, 6), vbSunday, vbFirstFullWeek, 53},
        {QDate(2024, 1, 7), vbSunday, vbFirstFullWeek, 1},
    };
    for (const auto& c : weeks) {
        EXPECT_EQ(DatePart(QStringLiteral("ww"), c.date, c.firstDay, c.firstWeek), c.expected)
            << c.date.toString(Qt::ISODate).toStdString();
        // QDate::weekNumber follows ISO 8601, so this guards the expected numbers in the table
        // against a slip of their own.
        if (c.firstWeek == vbFirstFourDays || c.firstWeek == vbUseSystem)
            EXPECT_EQ(c.date.weekNumber(), c.expected) << "ISO cross-check";
    }

    const QDateTime t = dt(2024, 4, 1, 13, 14, 15);
    EXPECT_EQ(DatePart(QStringLiteral("yyyy"), t), 2024);
    EXPECT_EQ(DatePart(QStringLiteral("q"), t), 2);
    EXPECT_EQ(DatePart(QStringLiteral("m"), t), 4);
    // Day of the year: 31 + 29 + 31 + 1 = 92, with the leap day included.
    EXPECT_EQ(DatePart(QStringLiteral("y"), t), 92);
    EXPECT_EQ(DatePart(QStringLiteral("d"), t), 1);
    EXPECT_EQ(DatePart(QStringLiteral("w"), t), 2);
    EXPECT_EQ(DatePart(QStringLiteral("w"), t, vbMonday), 1);
    EXPECT_EQ(DatePart(QStringLiteral("h"), t), 13);
    EXPECT_EQ(DatePart(QStringLiteral("n"), t), 14);
    EXPECT_EQ(DatePart(QStringLiteral("s"), t), 15);
    EXPECT_EQ(Year(t), 2024);
    EXPECT_EQ(Month(t), 4);
    EXPECT_EQ(Day(t), 1);
    EXPECT_EQ(Hour(t), 13);
    EXPECT_EQ(Minute(t), 14);
    EXPECT_EQ(Second(t), 15);
}

TEST(Dates, FinnishNames) {
    // The number is a position in the week, not a fixed day, so 1 is Sunday by default but Monday
    // when the week starts on Monday.
    EXPECT_EQ(WeekdayName(1), QStringLiteral("sunnuntai"));
    EXPECT_EQ(WeekdayName(7), QStringLiteral("lauantai"));
    EXPECT_EQ(WeekdayName(1, false, vbMonday), QStringLiteral("maanantai"));
    EXPECT_EQ(WeekdayName(7, false, vbUseSystemDayOfWeek), QStringLiteral("sunnuntai"));
    EXPECT_EQ(WeekdayName(4, true), QStringLiteral("ke"));
    for (int day = 1; day <= 31; ++day) {
        const QDate d(2024, 1, day);
        // Number and name must be given the same first day. The two shifts then cancel out, and
        // each day of the month has one name whichever way it is counted.
        EXPECT_EQ(WeekdayName(Weekday(d, vbMonday), false, vbMonday), WeekdayName(Weekday(d)));
    }
    EXPECT_EQ(MonthName(6), QStringLiteral("kesäkuu"));
    EXPECT_EQ(MonthName(12), QStringLiteral("joulukuu"));
    EXPECT_EQ(MonthName(5, true), QStringLiteral("touko"));
    EXPECT_EQ(errorOf([] { MonthName(13); }), korvio::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { WeekdayName(0); }), korvio::err::InvalidProcedureCall);
}

TEST_F(DatesTest, ClockCanBePinned) {
    EXPECT_EQ(Date(), QDate(2024, 6, 14));
    EXPECT_EQ(Now(), dt(2024, 6, 14, 10, 20, 30));
    EXPECT_EQ(Time(), QTime(10, 20, 30));
    // Timer keeps the pinned 250 ms that Now and Time drop, giving 37230.25 seconds since
    // midnight.
    EXPECT_DOUBLE_EQ(Timer(), 10 * 3600 + 20 * 60 + 30.25);

    int calls = 0;
    // The clock may also be a function. The count shows that each Now() asks it exactly once; a
    // second reading inside one call would skip a number, and could mix two moments. The lambda
    // refers to the local counter, so it must be replaced before this test ends.
    setClockForTests([&calls] { return dt(2025, 1, 1).addSecs(++calls); });
    EXPECT_EQ(Now(), dt(2025, 1, 1, 0, 0, 1));
    EXPECT_EQ(Now(), dt(2025, 1, 1, 0, 0, 2));

    setClockForTests(QDateTime());
    // The two clock readings are taken separately and Now() drops the fraction, so a small
    // difference is allowed.
    EXPECT_LE(qAbs(Now().secsTo(QDateTime::currentDateTime())), 2);
    // The real clock too gives local time in whole seconds.
    EXPECT_EQ(Now().time().msec(), 0);
    EXPECT_EQ(Now().timeSpec(), Qt::LocalTime);
}
