/*
 * Checks Format with tables of value, pattern and expected text. Each test hands its rows to one
 * helper, which formats every value and compares the result with the expected text. The tests are
 * split by the kind of pattern: numbers, texts, dates, named formats and no pattern at all. The
 * expected texts are Finnish, with a decimal comma, day before month, and Finnish names of days
 * and months. No state passes from one row or test to another, so they can run in any order.
 */
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace rt;

namespace {

struct Case {
    // The kind held matters as well as the number: under "0" the int 7 prints 7, but the bool true
    // prints -1.
    QVariant value;
    // UTF-8, as is the expected text, so that ä and € can stand in a row.
    const char* pattern;
    const char* expected;
};

// EXPECT_EQ does not stop the loop, so one run shows every failing row. A failure is reported at
// the line in here, not at the row, so the value and pattern are printed to find it by.
void check(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)).toStdString(), std::string(c.expected))
            << "value " << c.value.toString().toStdString() << " pattern \"" << c.pattern << "\"";
}

} // namespace

// The value is first taken to fifteen significant digits and only then rounded to the places of
// the pattern. The double nearest 2.675 lies a little below it and would round to 2,67; at fifteen
// digits it is 2,675 again, and the half goes away from zero to 2,68.
TEST(FormatNumber, FifteenSignificantDigitsRoundHalfAwayFromZero) {
    // Digits past the fifteenth turn to zeros: 1234567890123456789.0 prints as
    // 1234567890123460000. In 1e15 + 0.3 the whole part alone has sixteen digits, so the fraction
    // is lost.
    check({
        {2.675, "0.00", "2,68"},
        {-2.675, "0.00", "-2,68"},
        {1.005, "0.00", "1,01"},
        {0.285, "0.00", "0,29"},
        {1.115, "0.00", "1,12"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0,13"},
        {0.1 + 0.2, "0.00", "0,30"},
        {1.0 / 3.0, "0.00000", "0,33333"},
        {2.0 / 3.0, "0.0000", "0,6667"},
        {0.004, "0.00", "0,00"},
        {0.005, "0.00", "0,01"},
        {-0.004, "0.00", "0,00"}, // rounds to zero: no sign
        {99.995, "0.00", "100,00"},
        {12.5, "0.00", "12,50"},
        {0, "0.00", "0,00"},
        {7, "0", "7"},
        {1234567.891, "0.00", "1234567,89"},
        {123456789012.345, "0.00", "123456789012,35"}, // the 15th digit rounds
        {1234567890123.45, "0.00", "1234567890123,45"},
        {1e15, "0", "1000000000000000"},
        {1234567890123456789.0, "0", "1234567890123460000"},
        {1e15 + 0.3, "0.00", "1000000000000000,00"},
        {-1e20, "0", "-100000000000000000000"},
        {5e-16, "0.00", "0,00"},
        {1.23456789012345678, "0.000000000000000000", "1,234567890123460000"},
    });
}

// A # with no digit to show prints nothing, while a 0 pads: 7 under "00000" gives 00007. A pattern
// shorter than the whole part never cuts it, so 123456 prints in full there. A decimal point with
// no places after it still prints its comma, as in "13,".
TEST(FormatNumber, MoneyAndPlainPatternsOfTheSystem) {
    check({
        {1234.5, "###########0.00", "1234,50"},
        {-1234.5, "###########0.00", "-1234,50"},
        {0.5, "###########0.00", "0,50"},
        {0, "###########0.00", "0,00"},
        {12.3456, "##############0.00", "12,35"},
        {12.3, "###########0.0", "12,3"},
        {12.34, "##############0.0", "12,3"},
        {42.4, "###########0", "42"},
        {42.5, "##############0", "43"},
        {7, "00000", "00007"},
        {123456, "00000", "123456"},
        {5, "00", "05"},
        {1234, "000000", "001234"},
        {1234, "00000000", "00001234"},
        {12.5, "0.", "13,"},
        {1.25, "0.0", "1,3"},
        {0.3, "0.0000", "0,3000"},
        {1.23456, "0.00000", "1,23456"},
        {-0.3, "0.0", "-0,3"},
        {1.5, "########0.00", "1,50"},
    });
}

// A # after the decimal point sets the most places shown but drops trailing zeros: under "0.00##"
// 1.2 gives 1,20 and 1.23456 rounds to 1,2346. With more places than the value has digits, fifteen
// significant ones are the limit, as one third shows. A # before the point leaves out a lone zero,
// so 0.5 under "#.##" is ",5".
TEST(FormatNumber, OptionalDecimalPlaces) {
    check({
        {1.2, "0.00##", "1,20"},
        {1.23456, "0.00##", "1,2346"},
        {1.2345, "0.00##", "1,2345"},
        {1.234, "0.00##", "1,234"},
        {3, "0.00##", "3,00"},
        {1.5, "###########0.00###", "1,50"},
        {1.23456, "###########0.00###", "1,23456"},
        {1.234567, "###########0.00###", "1,23457"},
        {2.5, "###########0.00##############", "2,50"},
        {0.1 + 0.2, "###########0.00##############", "0,30"},
        {1.0 / 3.0, "###########0.00##############", "0,333333333333333"},
        {12.125, "##############0.00######", "12,125"},
        {1.0 / 7.0, "##############0.00######", "0,14285714"},
        {2.5, "###########0.0####", "2,5"},
        {2.123456, "###########0.0####", "2,12346"},
        {4, "0.00######", "4,00"},
        {0.12345, "#.#######", ",12345"},
        {1.0 / 1440.0, "#.#######", ",0006944"},
        {0, "###.###", ","}, // gives the decimal separator, as the key handlers expect
        {12.5, "###.###", "12,5"},
        {5, "#.##", "5,"},
        {0, "#", ""},
        {0.5, "#.##", ",5"},
    });
}

// The blanks are literals at fixed places counted from the decimal point, not a grouping rule.
// Digits beyond the leftmost group stay together, so 1234567890.5 starts with 1234 until the
// pattern has one more group. Blanks before the first digit are left out, and rounding comes
// before the placing: 999.999 becomes 1 000,00.
TEST(FormatNumber, BlankGroupedPatterns) {
    check({
        {1234.5, "### ### ##0.00", "1 234,50"},
        {1234567.891, "### ### ##0.00", "1 234 567,89"},
        {123456789.5, "### ### ##0.00", "123 456 789,50"},
        {1234567890.5, "### ### ##0.00", "1234 567 890,50"},
        {-1234.5, "### ### ##0.00", "-1 234,50"},
        {0, "### ### ##0.00", "0,00"},
        {0.5, "### ### ##0.00", "0,50"},
        {999.999, "### ### ##0.00", "1 000,00"},
        {12, "### ### ### ##0.00", "12,00"},
        {1234567890.12, "### ### ### ##0.00", "1 234 567 890,12"},
        {1234.5, "### ### ### ### ##0.00##########", "1 234,50"},
        {1234.56789, "### ### ### ### ##0.00##########", "1 234,56789"},
        {-0.1, "### ### ### ### ##0.00##########", "-0,10"},
    });
}

// A comma between digit places groups by thousands, but each comma ending the whole part divides
// by a thousand: 1234567 under "0," is 1234,567 and prints 1235. A percent sign multiplies by a
// hundred before rounding. E+ writes the sign of the exponent in both directions, E- only a minus.
// When 9.999 rounds up to 10,00 the exponent must grow too, giving 1,00E+01.
TEST(FormatNumber, ThousandsPercentScalingExponent) {
    check({
        {1234567.5, "#,##0.00", "1 234 567,50"},
        {123, "#,##0", "123"},
        {-1234, "#,##0", "-1 234"},
        {1234567, "0,", "1235"},
        {1234567, "#,##0,,", "1"},
        {0.256, "0%", "26%"},
        {0.256, "0.0%", "25,6%"},
        {-0.05, "0.00%", "-5,00%"},
        {12345.678, "0.00E+00", "1,23E+04"},
        {0.00012, "0.00E+00", "1,20E-04"},
        {0.00012, "0.00E-00", "1,20E-04"},
        {12345.678, "0.00E-00", "1,23E04"},
        {9.999, "0.00E+00", "1,00E+01"},
        {0, "0.00E+00", "0,00E+00"},
        {123456, "##0.0E+0", "123,5E+3"},
    });
}

// The sections are for positive, negative, zero and null values, in that order. A negative section
// of its own gets no automatic minus, so -5 prints as (5,00). An empty zero section falls back to
// the first, and a null prints nothing unless there is a fourth section.
TEST(FormatNumber, SectionsAndLiterals) {
    check({
        {5, "0.00;(0.00);\\n\\o\\l\\l\\a", "5,00"},
        {-5, "0.00;(0.00);\\n\\o\\l\\l\\a", "(5,00)"},
        {0, "0.00;(0.00);\\n\\o\\l\\l\\a", "nolla"},
        {-5, "0.00;", "-5,00"}, // an empty negative section falls back to the first with a sign
        {0, "0;-0;", "0"},
        {-2, "0\" kpl\"", "-2 kpl"},
        {3, "\"Summa: \"0.00", "Summa: 3,00"},
        {3, "0.00 \\€", "3,00 €"},
        {QVariant(), "0;0;0;\"tyhjä\"", "tyhjä"},
        {QVariant(), "0.00", ""},
    });
}

// A date counts as days from 30.12.1899, with the time as a fraction: 18:00 on 1.1.2000 is
// 36526,75. A 64-bit whole number keeps all its digits and is not cut to fifteen as a double is.
TEST(FormatNumber, ValuesOfOtherKinds) {
    check({
        {QStringLiteral("12,5"), "0.00", "12,50"},
        {QStringLiteral("1 234,5"), "### ### ##0.00", "1 234,50"},
        {QStringLiteral("abc"), "0.00", "abc"},
        {QStringLiteral("12.5"), "0.00", "12.5"}, // no Finnish number: printed as it is
        {true, "0", "-1"},
        {false, "0.00", "0,00"},
        {QVariant(qlonglong(123456789012345678LL)), "0", "123456789012345678"},
        {QVariant(1.1f), "0.0000000", "1,1000000"},
        {QDate(2000, 1, 1), "0", "36526"},
        {QDateTime(QDate(2000, 1, 1), QTime(18, 0)), "0.00", "36526,75"},
    });
}

// The smallest 64-bit whole number has no positive of its kind: its digits print whole in every
// pattern, the negative section's included, as the largest one's do.
TEST(FormatNumber, TheSmallestWholeNumberPrintsItsOwnDigits) {
    // Without its sign this value is 9223372036854775808, one more than the largest qint64, so
    // changing its sign in that type would overflow.
    const QVariant pienin = qlonglong(std::numeric_limits<qint64>::min());
    const QVariant suurin = qlonglong(std::numeric_limits<qint64>::max());
    check({
        {pienin, "0", "-9223372036854775808"},
        {pienin, "#,##0.00", "-9 223 372 036 854 775 808,00"},
        {pienin, "0;(0)", "(9223372036854775808)"},
        {pienin, "0;\\m\\i\\i\\n\\u\\s 0;\\n\\o\\l\\l\\a", "miinus 9223372036854775808"},
        {pienin, "0.00E+00", "-9,22E+18"},
        {pienin, "0;", "-9223372036854775808"},
        {pienin, "Standard", "-9 223 372 036 854 775 808,00"},
        {pienin, "Currency", "-9 223 372 036 854 775 808,00 €"},
        {pienin, "", "-9223372036854775808"},
        {suurin, "0;(0)", "9223372036854775807"},
        {suurin, "#,##0", "9 223 372 036 854 775 807"},
    });
}

// With too few characters the leftmost places stay empty: @ prints a blank there and & nothing.
// With too many, the surplus goes before the first place: 22 characters in 20 places begin with
// 1234567. A leading ! fills from the left instead. The second section serves both empty text and
// null.
TEST(FormatText, PlaceholdersFillFromTheRight) {
    check({
        {QStringLiteral("12345678901234567890"), "&&&&& &&&&& &&&&& &&&&&", "12345 67890 12345 67890"},
        {QStringLiteral("1234561"), "&&&&& &&&&& &&&&& &&&&&", "12 34561"},
        {QStringLiteral("123456"), "&&&&& &&&&& &&&&& &&&&&", "1 23456"},
        {QStringLiteral("12345"), "&&&&& &&&&& &&&&& &&&&&", "12345"},
        {QStringLiteral("1234567890123456789012"), "&&&&& &&&&& &&&&& &&&&&", "1234567 89012 34567 89012"},
        {QStringLiteral("ab"), "@@@@", "  ab"},
        {QStringLiteral("ab"), "!@@@@", "ab  "},
        {QStringLiteral("ab"), "&&&&", "ab"},
        {QStringLiteral("abcdef"), "@@@", "abcdef"},
        {QStringLiteral("Äiti"), ">", "ÄITI"},
        {QStringLiteral("ÄITI"), "<", "äiti"},
        {QStringLiteral("123456"), "@@@-@@@", "123-456"},
        {QStringLiteral("1234"), "(@@@) @@@", "(  1) 234"},
        {QStringLiteral(""), "@;\"tyhjä\"", "tyhjä"},
        {QVariant(), "@;\"tyhjä\"", "tyhjä"},
        {QVariant(), "@@@", ""},
        {42, "@@@@", "  42"},
        {12.5, "&&&&&&", "12,5"},
    });
}

// An m means minutes right after an hour and months elsewhere; n is always minutes. An AM/PM or
// A/P mark turns the hours to the twelve-hour clock. The week starts on Sunday for w, so Saturday
// is 7, and y is the day of the year: 31 + 28 + 5 = 64.
TEST(FormatDate, PatternsOfTheSystem) {
    const QDateTime t(QDate(2011, 3, 5), QTime(9, 7, 3));
    const QDateTime pm(QDate(2005, 2, 14), QTime(15, 4, 59));
    check({
        {t, "d.m.yyyy", "5.3.2011"},
        {t, "dd.mm.yyyy", "05.03.2011"},
        {t, "yyyymmdd", "20110305"},
        {t, "hhnnss", "090703"},
        {pm, "yyyymmdd", "20050214"},
        {pm, "hhnnss", "150459"},
        {t, "yyyy-mm-dd", "2011-03-05"},
        {t, "hh:nn:ss", "09:07:03"},
        {t, "hh:mm", "09:07"},
        {t, "h:mm:ss", "9:07:03"},
        {pm, "hh:mm", "15:04"},
        {t, "dddd", "lauantai"},
        {pm, "dddd", "maanantai"},
        {t, "ddd d.m.", "la 5.3."},
        {pm, "mmmm yyyy", "helmikuu 2005"},
        {pm, "mmm", "helmi"},
        {t, "m", "3"},
        {t, "yyyy", "2011"},
        {t, "yy", "11"},
        {t, "d/m/yyyy", "5.3.2011"}, // "/" is the locale's date separator
        {t, "m\\/yyyy", "3/2011"},
        {t, "q", "1"},
        {t, "y", "64"},
        {t, "w", "7"},
        {pm, "h:nn AM/PM", "3:04 PM"},
        {t, "h:nn am/pm", "9:07 am"},
        {pm, "hh A/P", "03 P"},
        {t, "c", "5.3.2011 9:07:03"},
        {t, "ddddd", "5.3.2011"},
        {t, "dddddd", "5. maaliskuuta 2011"},
        {t, "ttttt", "9:07:03"},
        {t, "h d.m.", "9 5.3."}, // a day between hour and month: m is the month again
        {t, "\"pvm \"d.m.", "pvm 5.3."},
        {QDate(2024, 12, 31), "dd.mm.yy", "31.12.24"},
        {QDate(100, 1, 1), "d.m.yyyy", "1.1.100"},
        {QDate(9999, 12, 31), "d.m.yyyy", "31.12.9999"},
    });
}

// Numbers are read as day counts, so 36526.5 is noon on 1.1.2000. Text that is no date comes back
// unchanged.
TEST(FormatDate, ValuesOfOtherKinds) {
    check({
        {36526.5, "d.m.yyyy hh:nn", "1.1.2000 12:00"},
        {0, "d.m.yyyy", "30.12.1899"},
        {QStringLiteral("14.2.2005"), "yyyymmdd", "20050214"},
        {QStringLiteral("ei päivä"), "d.m.yyyy", "ei päivä"},
        {QTime(7, 5), "hh:nn", "07:05"},
        {QVariant(), "d.m.yyyy", ""},
    });
}

// Names match in any letter case, as "yes/no" shows. The two-way names go by zero or not zero, and
// True/False stays in English.
TEST(FormatNamed, NamedFormats) {
    const QDateTime t(QDate(2011, 3, 5), QTime(9, 7, 3));
    check({
        {1234.5, "General Number", "1234,5"},
        {1234.5, "Fixed", "1234,50"},
        {1234.5, "Standard", "1 234,50"},
        {-1234.5, "Currency", "-1 234,50 €"},
        {0.256, "Percent", "25,60%"},
        {1234.5, "Scientific", "1,23E+03"},
        {1, "Yes/No", "Kyllä"},
        {0, "yes/no", "Ei"},
        {true, "True/False", "True"},
        {0, "On/Off", "Ei käytössä"},
        {t, "General Date", "5.3.2011 9:07:03"},
        {t, "Short Date", "5.3.2011"},
        {t, "Long Date", "5. maaliskuuta 2011"},
        {t, "Long Time", "9:07:03"},
        {t, "Short Time", "09:07"},
        {QStringLiteral("abc"), "Fixed", "abc"},
    });
}

// Without a pattern nothing is rounded to two places, and 1e15 turns to exponent form, though "0"
// writes it out in full.
TEST(Format, WithoutPatternIsTheGeneralText) {
    check({
        {12.5, "", "12,5"},
        {2.675, "", "2,675"},
        {1e15, "", "1E+15"},
        {true, "", "True"},
        {QStringLiteral("teksti"), "", "teksti"},
        {QVariant(), "", ""},
        {QDate(2011, 3, 5), "", "5.3.2011"},
    });
    EXPECT_EQ(Format(2.675, QStringLiteral("0.00")), QStringLiteral("2,68"));
    // Here the pattern argument is left out altogether, not given empty as in the rows above.
    EXPECT_EQ(Format(7), QStringLiteral("7"));
    EXPECT_EQ(Format("abc", QStringLiteral(">")), QStringLiteral("ABC"));
}
