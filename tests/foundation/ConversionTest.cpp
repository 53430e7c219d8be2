/*
 * Fixes the exact results of the routines that turn typed text into numbers and numbers into text:
 * tolerant parsing, rounding, currency conversion, price rules, padding, week numbers and
 * encoding. Most checks compare a single call with a known result. The money routines also depend
 * on the global gRahayksikko, which starts as EURO here and has to be set before the call it
 * should affect. Failures inside the routines show up in `shown` and loggedReports() rather than
 * as exceptions.
 */
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "tests/foundation/FoundationFixture.h"

#include "platform/os/FakeOs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace EuroBasYht2;
using namespace EuroBasYhteinen;

namespace {

// Marks per euro, the fixed conversion rate. Dividing by it turns marks into euros, multiplying
// turns euros into marks.
constexpr double kMk = 5.94573;

using Conversion = FoundationTest;

TEST_F(Conversion, TolerantParseKeepsOnlyTheLastMarkAndConvertsCurrencySuffixes)
{
    // The last comma or point is the decimal mark and earlier ones are dropped, so "1.234,50" and
    // "1,234.50" both give 1234.5. A suffix naming the other currency converts: "100mk" under EURO
    // is 100 / 5.94573, about 16.82. A plus sign means the other currency whichever is in use, so
    // it divides under EURO and multiplies under mk. With no unit set, "100mk" stays 100.
    struct Case {
        const char* unit;
        const char* text;
        double expected;
    } cases[] = {
        {"EURO", "1 234,50", 1234.5},   {"EURO", "1.234,50", 1234.5},   {"EURO", "1,234.50", 1234.5},
        {"EURO", "", 0},                {"EURO", "abc", 0},             {"EURO", "-12,5", -12.5},
        {"EURO", "12,50 e", 12.5},      {"EURO", "100mk", 100 / kMk},   {"EURO", "100 MK", 100 / kMk},
        {"EURO", "100m", 100 / kMk},    {"EURO", "100+", 100 / kMk},    {"mk", "12,50e", 12.5 * kMk},
        {"mk", "12,50 EUR", 12.5 * kMk}, {"mk", "12,50euro", 12.5 * kMk}, {"mk", "100mk", 100},
        {"", "100mk", 100},             {"mk", "3+", 3 * kMk},
    };
    for (const Case& c : cases) {
        gRahayksikko = c.unit;
        EXPECT_DOUBLE_EQ(fe_yleisval(c.text), c.expected) << c.unit << " / " << c.text;
    }
    // Text that holds no number, such as "abc", counts as 0 without any error report.
    EXPECT_EQ(loggedReports(), 0);
}

TEST_F(Conversion, OtherParsersNormaliseDifferently)
{
    // Here a comma becomes a point and no mark is dropped, so "1.234,50" reads as 1.234.50 and the
    // number ends at the second point: 1.234. Money text must therefore not be sent through this
    // parser.
    EXPECT_DOUBLE_EQ(fe_yleisvalEiRaha("1.234,50"), 1.234);
    EXPECT_DOUBLE_EQ(fe_yleisvalEiRaha("1 234,5 kg"), 1234.5);
    EXPECT_EQ(fe_yleisValString("  "), "0");
    EXPECT_EQ(fe_yleisValString(""), "0");
    EXPECT_EQ(fe_yleisValString("1 234,5"), "1234.5");
    EXPECT_DOUBLE_EQ(fe_yleisvalNull(QVariant()), 0);
    EXPECT_DOUBLE_EQ(fe_yleisvalNull(QVariant(12.5)), 12.5);
    EXPECT_DOUBLE_EQ(fe_yleisvalNull(QVariant("1 000,25")), 1000.25);
    EXPECT_DOUBLE_EQ(LsGlobaalit::yleisVal("1 234,5 kpl"), 1234.5);
    EXPECT_DOUBLE_EQ(LsGlobaalit::yleisVal("1.234,5"), 1.234);
    EXPECT_DOUBLE_EQ(LsGlobaalit::yleisVal("x"), 0);
    EXPECT_EQ(fe_LongArvo(QVariant()), 0);
    // The fraction is cut off, not rounded: 12.9 gives 12.
    EXPECT_EQ(fe_LongArvo(QVariant("12.9 kpl")), 12);
    EXPECT_EQ(fe_LongArvo(QVariant(7)), 7);
}

TEST_F(Conversion, CentRoundingGoesThroughTheFifteenDigitDecimalForm)
{
    // Halves go away from zero on both sides, so 0.125 gives 0.13 and -0.125 gives -0.13; rounding
    // half to even would give 0.12.
    struct Case {
        double in;
        double out;
    } cases[] = {
        {2.675, 2.68}, {1.005, 1.01}, {-2.675, -2.68}, {0.125, 0.13}, {-0.125, -0.13},
        {1.115, 1.12}, {2.5, 2.5},    {0, 0},          {1234567.891, 1234567.89},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(fe_KaksDes(c.in), c.out) << c.in;
        EXPECT_DOUBLE_EQ(Syotto::KaksDes(c.in), c.out) << c.in;
    }
    // The binary values lie below the half, so rounding them as they are would go down.
    EXPECT_TRUE(QString::number(2.675, 'f', 20).startsWith("2.67499"));
    EXPECT_TRUE(QString::number(1.005, 'f', 20).startsWith("1.00499"));
}

// Cent and four-decimal rounding give bit for bit what the text round trip gives (the
// classic Format, read back), and a stored number reads as its text reads, whatever the
// value: already rounded amounts, their
// neighbours one step of the double away, sums and products of amounts, signs, zeros and
// values about the size where the 15-digit form starts to count.
TEST_F(Conversion, RoundingEqualsTheTextRoundTripBitForBit)
{
    // The reference result: format with the pattern, then read the text back. The faster routines
    // have to match this.
    auto tekstina = [](double x, const char* malli) {
        return LsGlobaalit::yleisVal(rt::Format(x, QString::fromLatin1(malli)));
    };
    // Compares the stored bits, because == treats 0.0 and -0.0 as equal and would hide a lost
    // sign.
    auto bitit = [](double x) {
        quint64 b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    // The fixed seed draws the same values on every run, so a failing value can be reproduced.
    std::mt19937_64 satunnainen(20261216);
    std::vector<double> arvot = {0.0, -0.0, 0.005, -0.005, 0.00005, 1e11, -1e11, 99999999999.99, 1e9, 999999999.9999,
                                 123456789012.34, 0.1 + 0.2, 3 * 1.1, 2.675, 1.005, 1e-300,
                                 9999999999999.99, -9999999999999.99, 999999999999.995, 99999999999.99995,
                                 9999999999.99995, 0.0049999999999999, 0.000049999999999999, 0.004999999999999999};
    // Every cent amount from -200.00 to 200.00.
    for (int n = -20000; n <= 20000; ++n)
        arvot.push_back(n / 100.0);
    for (int i = 0; i < 20000; ++i) {
        // The exponent runs from -6 to 7, so the drawn numbers go from millionths up to about 1e16
        // before they are rounded to cents or to four decimals.
        const int suuruus = int(satunnainen() % 14);
        const double n = double(qint64(satunnainen() % 2000000001) - 1000000000) * std::pow(10.0, suuruus - 6);
        const double senteissa = std::round(n) / 100.0, neljalla = std::round(n) / 10000.0;
        // Each draw gives eight values. The nextafter pair sits one double step above and below a
        // cent amount, where a shortcut in the rounding would show first.
        for (const double x : {senteissa, neljalla, std::nextafter(senteissa, 1e300), std::nextafter(senteissa, -1e300),
                               senteissa * 3, senteissa + neljalla, senteissa * 0.24, n / 7})
            arvot.push_back(x);
    }
    for (const double x : arvot) {
        // Stops at the first mismatch and prints it with 17 digits, which is enough to identify a
        // double exactly.
        ASSERT_EQ(bitit(Syotto::KaksDes(x)), bitit(tekstina(x, "0.00"))) << QString::number(x, 'g', 17).toStdString();
        ASSERT_EQ(bitit(Syotto::NeljaDes(x)), bitit(tekstina(x, "0.0000"))) << QString::number(x, 'g', 17).toStdString();
        // A stored number read as the row arithmetic reads it: through its text.
        ASSERT_EQ(bitit(fe_yleisvalNull(QVariant(x))), bitit(fe_yleisval(rt::CStr(QVariant(x)))))
            << QString::number(x, 'g', 17).toStdString();
    }
}

TEST_F(Conversion, OrderSideRoundingRoutines)
{
    EXPECT_DOUBLE_EQ(Syotto::YksDes(12.25), 12.3);
    EXPECT_DOUBLE_EQ(Syotto::NeljaDes(1.00005), 1.0001);
    EXPECT_DOUBLE_EQ(Syotto::NeljaDes(10.0 / 3), 3.3333);
    // Rounds to the nearest five cents: 12.37 is 0.02 from 12.35 and 0.03 from 12.40. The exact
    // half 12.375 goes away from zero, to 12.4, and its negative to -12.4.
    EXPECT_DOUBLE_EQ(Syotto::ViisiSenttia(12.37), 12.35);
    EXPECT_DOUBLE_EQ(Syotto::ViisiSenttia(12.375), 12.4);
    EXPECT_DOUBLE_EQ(Syotto::ViisiSenttia(-12.375), -12.4);
    EXPECT_EQ(Syotto::Des(10, 3), "10,000");
    EXPECT_EQ(Syotto::Des(2.675, 2), "2,68");
    EXPECT_DOUBLE_EQ(Syotto::KuusiMerkNum(12345.67), 12345.7);
    EXPECT_DOUBLE_EQ(Syotto::KuusiMerkNum(123.4567), 123.457);
    // Six significant digits are kept whatever the size, so digits before the decimal point are
    // rounded too: 1234567.8 becomes 1234570.
    EXPECT_DOUBLE_EQ(Syotto::KuusiMerkNum(1234567.8), 1234570);
    EXPECT_DOUBLE_EQ(Syotto::KuusiMerkNum(0.0123456789), 0.0123457);
    EXPECT_DOUBLE_EQ(Syotto::ViisiMerkNum(1 / 7.4605), 0.13404);
    // Nothing may have been reported up to here, so the two reports counted below belong to the
    // calls with 0 and -1.
    EXPECT_EQ(loggedReports(), 0);

    // 0 and negative values have no logarithm: reported with their own codes, result 0.
    EXPECT_DOUBLE_EQ(Syotto::KuusiMerkNum(0), 0);
    EXPECT_DOUBLE_EQ(Syotto::ViisiMerkNum(-1), 0);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("Kutsurivi      9011\r\nModuulista   syotto\r\nRutiinista     KuusiMerkNum"));
    EXPECT_TRUE(shown[1].contains("Kutsurivi      9010"));
    EXPECT_EQ(loggedReports(), 2);
}

TEST_F(Conversion, SumWithoutFloatingResidue)
{
    // Compared with EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ allows a few steps of the double and
    // would also pass 0.1 + 0.2, the very residue that must not appear.
    EXPECT_EQ(fe_LiukulukuYhteenlasku(0.1, 0.2), 0.3);
    EXPECT_NE(0.1 + 0.2, 0.3);
    EXPECT_EQ(fe_LiukulukuYhteenlasku(1.25, 2), 3.25);
    EXPECT_EQ(fe_LiukulukuYhteenlasku(3, 4), 7);
    EXPECT_EQ(fe_Desimaaleja(0.125), 3);
    EXPECT_EQ(fe_Desimaaleja(12), 0);
}

TEST_F(Conversion, MoneyTextsAndCurrencyWords)
{
    EXPECT_EQ(fe_rahamaara("12,5"), "12,50");
    EXPECT_EQ(fe_rahamaara("1 234,567"), "1234,57");
    EXPECT_EQ(fe_rahamaara("-0,005"), "-0,01");
    EXPECT_EQ(fe_rahamaara(""), "0,00");
    EXPECT_EQ(fe_rahamaara("100mk"), "16,82");           // 100 / 5.94573
    EXPECT_EQ(fe_RahamaaraTapa("100mk", 1), "100,00");   // no currency step
    EXPECT_EQ(fe_RahamaaraTapa("1.234,50", 0), "1,23");  // every comma is a point here
    EXPECT_EQ(fe_RahamaaraLuvusta(2.675), "2,68");
    // A tiny value has an exponent in its usual text form; it must come out as zero, not as the 1
    // in front of that exponent.
    EXPECT_EQ(fe_RahamaaraLuvusta(1e-7), "0,00");
    EXPECT_EQ(fe_VastaRahamaara("10"), "59,46");
    EXPECT_EQ(fe_VastaRahamaaraVar(QVariant()), "0,00");
    EXPECT_EQ(fe_Rahayksikko(), "euro");
    EXPECT_EQ(fe_VastaRahayksikko(), "mk");
    EXPECT_EQ(fe_ValiRahayksikko(), " EURO");
    EXPECT_EQ(fe_RahayksikkoNimeen("Hinta mk"), "Hinta euro");
    EXPECT_EQ(fe_SarakeRahayksikolla("yht.EURO"), "yht.euro");
    EXPECT_EQ(fe_RahayksikkoNimeen("Määrä"), "Määrä");

    se_VaihdaRahayksikko();
    EXPECT_EQ(gRahayksikko, "mk");
    // After the switch the amount is in marks and the counter-currency is the euro: 59.46 /
    // 5.94573 is about 10.0005, shown as 10,00.
    EXPECT_EQ(fe_VastaRahamaara("59,46"), "10,00");
    EXPECT_EQ(fe_RahayksikkoNimeen("Hinta EURO"), "Hinta mk");
    EXPECT_EQ(fe_Rahayksikko(), "mk");
    EXPECT_EQ(fe_VastaRahayksikko(), "EURO");
    se_VaihdaRahayksikko();
    EXPECT_EQ(gRahayksikko, "EURO");
    // A currency other than the two known ones gives empty words, yet the conversion factor stays
    // the same.
    gRahayksikko = "USD";
    EXPECT_EQ(fe_Rahayksikko(), "");
    EXPECT_EQ(fe_VastaRahayksikko(), "");
    EXPECT_EQ(fe_Muuntokerroin(), kMk);
}

TEST_F(Conversion, PriceRules)
{
    // \5 rounds to five cents, \k to ten cents, \m and \M to whole units, and \l drops the
    // decimals, so 12,99 gives 12,00. The \m case 2,499 gives 3,00, which fits rounding to cents
    // first: 2,50, then 3,00. An unknown rule returns the text untouched, third decimal included.
    struct Case {
        const char* value;
        const char* rule;
        const char* expected;
    } cases[] = {
        {"12,31", "\\5", "12,30"},  {"12,32", "\\5", "12,30"},  {"12,33", "\\5", "12,35"},
        {"12,37", "\\5", "12,35"},  {"12,38", "\\5", "12,40"},  {"12,39", "\\5", "12,40"},
        {"12,35", "\\5", "12,35"},  {"-12,38", "\\5", "-12,40"}, {"2,499", "\\m", "3,00"},
        {"2,4", "\\M", "2,00"},     {"-2,5", "\\m", "-3,00"},   {"12,34", "\\k", "12,30"},
        {"12,36", "\\k", "12,40"},  {"12,99", "\\l", "12,00"},  {"12,345", "\\x", "12,345"},
        {"abc", "", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fe_PyoristaSaannolla(QString(c.value), c.rule), QString(c.expected)) << c.value << " " << c.rule;
}

TEST_F(Conversion, TextHelpers)
{
    // Right-aligns to the width. A number that is too long gets ">" before its last digits, so a
    // cut figure cannot pass for a whole one; other text is simply cut from the left.
    EXPECT_EQ(oi("12345", 4), ">345");
    EXPECT_EQ(oi("abcde", 4), "bcde");
    EXPECT_EQ(oi("12", 4), "  12");
    EXPECT_EQ(oi("12", 0), "");
    EXPECT_EQ(no("7", 3), "007");
    // Pads with zeros, but a longer number loses its leading digits without any mark, unlike in
    // oi.
    EXPECT_EQ(no("12345", 3), "345");
    EXPECT_EQ(no("7", 0), "");
    EXPECT_EQ(va("Äänekoski", 4), "Ääne");
    EXPECT_EQ(va("ab", 4), "ab  ");
    EXPECT_EQ(va("ab", -1), "");
    EXPECT_EQ(fe_Kentta("a;b;c", 2, ";"), "b");
    // Fields count from 1. A position outside the text gives an empty string, the same as an empty
    // field, so the caller cannot tell the two apart.
    EXPECT_EQ(fe_Kentta("a;b;c", 5, ";"), "");
    EXPECT_EQ(fe_Kentta("a;b;c", 0, ";"), "");
    EXPECT_EQ(fe_Kentta("a;;c", 2, ";"), "");
    EXPECT_EQ(fe_Kentta("\\5", 2, "\\"), "5");
    EXPECT_EQ(fe_IlmanProsenttimerkkia("24%%"), "24");
    EXPECT_EQ(fe_IlmanProsenttimerkkia(" 24 % "), "24 ");
    EXPECT_EQ(fe_IsotAlkukirjaimet("matti-pekka o'NEIL"), "Matti-Pekka O'neil");
    EXPECT_EQ(fe_IsotAlkukirjaimet("öljy/äes.oy"), "Öljy/Äes.Oy");
    // Overlapping matches count: "aa" is found at the first and at the second letter.
    EXPECT_EQ(fe_MontakoKertaa("aaa", "aa"), 2);
    EXPECT_EQ(fe_MontakoKertaa("abc", ""), 0);
    EXPECT_EQ(fe_IlmanValilyonteja(" 1 2 3 "), "123");
    EXPECT_EQ(fe_PoistaMerkki("1-2-3", "-"), "123");
}

TEST_F(Conversion, ReplaceAllStartsOverAndAlwaysEnds)
{
    // Removing the inner "ab" leaves a new "ab", which is removed as well, so the search starts
    // over after a replacement.
    EXPECT_EQ(fe_KorvaaKaikki("aabb", "ab", ""), "");
    EXPECT_EQ(fe_KorvaaKaikki("rivi\r\nrivi2", "\r\n", "¿"), "rivi¿rivi2");
    EXPECT_EQ(fe_KorvaaKaikki("Abab", "ab", "x"), "Abx");  // with regard to case
    EXPECT_EQ(fe_KorvaaKaikki("abc", "", "x"), "abc");
    EXPECT_EQ(fe_KorvaaKaikki("a.b", ".", ".."), "a..b");   // replacement holds the search text
    // Traced step by step: aab, abba, bbaba, bbbbaa. Each replacement can form a new match with
    // the letter before it, until no "ab" is left.
    EXPECT_EQ(fe_KorvaaKaikki("aab", "ab", "bba"), "bbbbaa");
    // A replacement that feeds itself forever still ends.
    const QString grown = fe_KorvaaKaikki("aab", "ab", "bbaa");
    // Only a non-empty result is required; the length at which the routine gives up is not fixed
    // here.
    EXPECT_FALSE(grown.isEmpty());
}

TEST_F(Conversion, WeekNumberIsTheClassicRuleNotIso)
{
    // Week 1 begins on the Monday nearest to 1 January, and a Sunday already takes the number of
    // the week after it. Days before week 1 give 0, and the last days of December do not turn into
    // week 1 of the next year, so results run from 0 to 53.
    struct Case {
        QDate day;
        int week;
    } cases[] = {
        {QDate(2024, 1, 1), 1},    // Monday 1 Jan
        {QDate(2024, 1, 6), 1},    // Saturday
        {QDate(2024, 1, 7), 2},    // Sunday counts to the following week (ISO: 1)
        {QDate(2024, 1, 8), 2},
        {QDate(2021, 1, 1), 0},    // Friday: week 1 starts on Monday 4 January (ISO: 53)
        {QDate(2021, 1, 3), 1},    // the Sunday before week 1's Monday
        {QDate(2021, 1, 4), 1},
        {QDate(2020, 1, 1), 1},    // Wednesday: week 1 began on Monday 30 December
        {QDate(2024, 12, 29), 53}, // Sunday (ISO: 52)
        {QDate(2024, 12, 30), 53}, // ISO: 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(viikkonumero(c.day), c.week) << c.day.toString(Qt::ISODate).toStdString();
}

TEST_F(Conversion, WaitingLetsTheEventsRun)
{
    bool ran = false;
    // A zero timer fires only when the event loop turns, so a wait that merely slept would leave
    // `ran` false. The wait is given in seconds and the elapsed time is in milliseconds, hence
    // 0.05 and 50.
    QTimer::singleShot(0, [&] { ran = true; });
    QElapsedTimer t;
    t.start();
    se_Odota(0.05);
    EXPECT_TRUE(ran);
    EXPECT_GE(t.elapsed(), 50);
}

TEST_F(Conversion, ClockTextFromTheTickCount)
{
    os::FakeOs fake;
    // 27 hours, 4 minutes, 5 seconds and 7 milliseconds. The hours do not wrap at 24 and are not
    // padded, while minutes and seconds take two digits and milliseconds three.
    fake.ticks = 3600000 * 27 + 60000 * 4 + 1000 * 5 + 7;
    EXPECT_EQ(fe_KelloTunnisteeksi(), "27_04_05_007");
    fake.ticks = 999;
    EXPECT_EQ(fe_KelloTunnisteeksi(), "0_00_00_999");
}

TEST_F(Conversion, UrlEncodingOfTheSupportQuery)
{
    // A space becomes a semicolon, and ä becomes the single byte E4, where UTF-8 would give two.
    // The euro sign as %80 shows that the code page is Windows-1252 and not Latin-1.
    EXPECT_EQ(fe_UrlKoodaus(QString("Tyyppi ei täsmää")), "Tyyppi;ei;t%E4sm%E4%E4");
    EXPECT_EQ(fe_UrlKoodaus(QString("a/b?c=Ö&€")), "a%2Fb%3Fc%3D%D6%26%80");
    EXPECT_EQ(fe_UrlKoodaus(13), "13");
    EXPECT_EQ(fe_TavuHeksana(10), "0A");
    EXPECT_EQ(fe_TavuHeksana(255), "FF");
}

} // namespace
