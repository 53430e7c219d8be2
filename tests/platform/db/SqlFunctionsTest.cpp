// The classic functions as SQLite functions: each called through the translator on a
// real connection, with the Finnish formats of the classic runtime; the NORDIC
// collation against the runtime's own Text order.
#include "SqlTranslatorTestSupport.h"

#include "platform/runtime/Strings.h"

#include <QRandomGenerator>

using sqltest::Conn;
using sqltest::errorOf;

TEST(SqlFunctions, ClassicFunctionsInQueries)
{
    struct Case {
        const char* expr;
        const char* expected;
    };
    const Case cases[] = {
        {"Val('12/2')", "12"},
        {"Val(' 1 2.5x')", "12.5"},
        {"Val('57K'), Val('1235/2'), Val(''), Val(Null)", "57|1235|0|NULL"},
        {"Format(2.675, '0.00')", "2,68"},
        {"Format(1234.5, '### ### ##0.00')", "1 234,50"},
        {"Format(#3/5/2024#, 'd.m.yyyy'), Format(CDate('5.3.2024'), 'yyyymmdd')", "5.3.2024|20240305"},
        {"Format(Null, '0.00')", "NULL"},
        {"CDate('31.12.9999'), CDate('05.03.24'), CDate('5.3.2024 13:45'), CDate('1.1.100')",
         "9999-12-31|2024-03-05|2024-03-05 13:45:00|0100-01-01"},
        {"DateValue('5.3.2024 13:45'), TimeValue('13:45')", "2024-03-05|1899-12-30 13:45:00"},
        {"IsDate('29.2.2024'), IsDate('30.2.2024'), IsDate(''), IsDate(Null), IsDate('ei')", "-1|0|0|0|0"},
        {"Year(#3/5/2024#), Month('5.3.2024'), Day(CDate('5.3.2024')), Weekday(#3/5/2024#), Weekday(#3/5/2024#, 2)",
         "2024|3|5|3|2"},
        // Date texts as statistics keep them, read from their digits, and texts that only
        // the runtime reads.
        {"Year('05.03.24'), Year('5.3.99'), Month('5.3.2024'), Day('2024-03-05 14:22:00'), "
         "Month('2024-12-05T23:59:59'), Year(Null)",
         "2024|1999|3|5|12|NULL"},
        {"Day(' 5.3.2024'), Month('5.3.2024 13:45'), Year('2024-03-05 14:22')", "5|3|2024"},
        {"Hour(#1/1/2024 13:45:10#), Minute(#1/1/2024 13:45:10#), Second(#1/1/2024 13:45:10#)", "13|45|10"},
        {"DateSerial(2024, 13, 1), DateSerial(2024, 3, 0)", "2025-01-01|2024-02-29"},
        {"DateAdd('m', 1, #1/31/2024#), DateAdd('d', -1, '1.3.2024')", "2024-02-29|2024-02-29"},
        {"DateDiff('d', #1/1/2024#, #3/1/2024#), DateDiff('yyyy', '31.12.2023', '1.1.2024')", "60|1"},
        {"DatePart('q', #8/15/2024#), MonthName(3), WeekdayName(2)", "3|maaliskuu|maanantai"},
        {"Left('Äijä', 2), Right('Äijä', 1), Mid('Äijä', 2), Mid('Äijä', 2, 2), Len('Äijä')", "Äi|ä|ijä|ij|4"},
        {"Trim('  a b  ') & '|' & LTrim('  a') & '|' & RTrim('a  ') & '|'", "a b|a|a|"},
        {"UCase('äö å'), LCase('ÄÖ Å')", "ÄÖ Å|äö å"},
        {"InStr('abcÄ', 'ä'), InStr(3, 'abab', 'AB'), InStr(1, 'abab', 'AB', 0), InStrRev('abab', 'b')", "4|3|0|4"},
        {"Replace('Aaa', 'a', 'x'), Replace('abc', 'b', '')", "xxx|ac"},
        {"CInt(2.5), CInt(3.5), CLng('1 234'), CDbl('12,5'), CStr(12.5), CStr(#3/5/2024#)", "2|4|1234|12.5|12,5|5.3.2024"},
        {"Int(-2.5), Fix(-2.5), Int(7), Round(2.5), Round(0.125, 2), Abs(-3), Sgn(-0.1)", "-3|-2|7|2|0.12|3|-1"},
        {"Str(12), Str(-1.5), Chr(65), Asc('A'), Space(2) & '|', String(3, 'xy')", " 12|-1.5|A|65|  ||xxx"},
        {"Nz(Null, 5), Nz(Null, 'a'), Nz(3, 5)", "5|a|3"},
        {"IIf(1 > 2, 'a', 'b'), IIf(Null, 'a', 'b'), IsNull(Null), IsNull('')", "b|b|-1|0"},
        {"Switch(1 > 2, 'a', 2 > 1, 'b'), Choose(2, 'x', 'y', 'z')", "b|y"},
        {"'a' & Null & 1.5 & True", "a1,5-1"},
        {"StrComp('a', 'A'), StrComp('a', 'A', 1), CBool(0), IsNumeric('12,5'), IsNumeric('x')", "1|0|0|-1|0"},
        {"Sqr(16), 2 ^ 10, 7 Mod -3, -7 Mod 3, 7.5 \\ 2", "4|1024|1|-1|4"},
        {"1 / 0, 5 \\ 0", "NULL|NULL"},
    };
    Conn c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expr);
        try {
            EXPECT_EQ(c.value(QStringLiteral("SELECT ") + QString::fromUtf8(k.expr)).toStdString(), k.expected)
                << c.lastSql.toStdString();
        } catch (const korvio::RuntimeError& e) {
            ADD_FAILURE() << e.number << " " << e.description.toStdString();
        }
    }
}

// A classic function or operator that fails stops the query with the classic error, told with
// what failed: the function by its classic name, whatever case it was typed in, or the operator.
TEST(SqlFunctions, ClassicErrorsStopTheQueryNamingWhatFailed)
{
    Conn c;
    const QString toimintokutsu = korvio::errorText(korvio::err::InvalidProcedureCall);
    const QString ylivuoto = korvio::errorText(korvio::err::Overflow);
    const QString tyypit = korvio::errorText(korvio::err::TypeMismatch);
    const struct {
        const char* sql;
        QString told;
    } cases[] = {
        {"SELECT CDate('ei päivä')", tyypit + " (funktio CDate)"},
        {"SELECT CInt(40000)", ylivuoto + " (funktio CInt)"},
        {"SELECT Year('31.2.2024')", tyypit + " (funktio Year)"},
        {"SELECT Month('2024-02-30 10:00:00')", tyypit + " (funktio Month)"},
        {"SELECT 'a' LIKE '[b'", korvio::errorText(korvio::err::InvalidPatternString) + " (operaattori Like)"},
        {"SELECT Left('abc', -1)", toimintokutsu + " (funktio Left)"},
        // A digit count no number has, as a negative one: the classic refusal, whatever the
        // number, not a count wrapped round; past a Long, the Long's overflow.
        {"SELECT Round(7.5, -1)", toimintokutsu + " (funktio Round)"},
        {"SELECT round(7.5, 339)", toimintokutsu + " (funktio Round)"},
        {"SELECT Round(7.5, 2147483647)", toimintokutsu + " (funktio Round)"},
        {"SELECT Round(7, 2147483647)", toimintokutsu + " (funktio Round)"},
        {"SELECT Round(7.5, 2147483648)", ylivuoto + " (funktio Round)"},
        // The one whole-number quotient that does not fit in 64 bits.
        {"SELECT (-9223372036854775807 - 1) \\ -1", ylivuoto + " (operaattori \\)"},
        {"SELECT (-9223372036854775807 - 1) Mod -1", ylivuoto + " (operaattori Mod)"},
        // Whole-number operands beyond the 64-bit range stop the query with Overflow, not
        // with a wrapped answer.
        {"SELECT 1E+20 Mod 7", ylivuoto + " (operaattori Mod)"},
        {"SELECT 1E+20 \\ 7", ylivuoto + " (operaattori \\)"},
        {"SELECT -1E+20 Mod 7", ylivuoto + " (operaattori Mod)"},
        {"SELECT 7 \\ 9.3E+18", ylivuoto + " (operaattori \\)"},
        {"SELECT 9.2233720368547758E+18 Mod 2", ylivuoto + " (operaattori Mod)"},
        // So does Abs of the smallest whole number, whose positive does not fit either.
        {"SELECT Abs(-9223372036854775808)", ylivuoto + " (funktio Abs)"},
        {"SELECT Abs(-9223372036854775807 - 1)", ylivuoto + " (funktio Abs)"},
        // A date that a calculation takes past the last day, and a text that is no date
        // compared with one: no function of the user's own, so what failed is said in words.
        {"SELECT #12/31/9999# + 1", ylivuoto + " (laskutoimitus päivämäärällä)"},
        {"SELECT 1 WHERE #1/1/2024# > 'ei päivä'", tyypit + " (päivämäärään verrattu teksti)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sql);
        QString virhe;
        try {
            c.run(k.sql);
        } catch (const korvio::RuntimeError& e) {
            // The engine's message is the function's own text; this bare connection adds the
            // statement after it.
            virhe = e.description.section(QStringLiteral(" in: "), 0, 0);
        }
        EXPECT_EQ(virhe.toStdString(), k.told.toStdString());
    }
    // The largest whole numbers that fit still divide, and have their absolute value.
    EXPECT_EQ(errorOf([&] { c.run("SELECT 9.2E+18 \\ 7, -9.2E+18 Mod 7"); }), 0);
    EXPECT_EQ(c.value("SELECT Abs(-9223372036854775807), Abs(9223372036854775807)"),
              "9223372036854775807|9223372036854775807");
}

// A sum of whole numbers past the 64-bit range is the double that SQLite's own + gives, also
// where the translator cannot tell the columns for numbers (a table made by another tool) and
// adds through the dialect's + that joins texts: never a wrapped negative.
TEST(SqlFunctions, WholeNumberSumsBeyondTheRangeAreDoublesWhateverTheColumnsAre)
{
    Conn c;
    c.raw(QStringLiteral("CREATE TABLE u (a, b)"));
    c.raw(QStringLiteral("INSERT INTO u VALUES (9223372036854775807, -9223372036854775807)"));
    EXPECT_EQ(c.value("SELECT a + 1, b + (-2), a + b, a + (-1) FROM u"),
              "9.22337203685478e+18|-9.22337203685478e+18|0|9223372036854775806");
    EXPECT_EQ(c.value("SELECT x + 1 FROM (SELECT 9223372036854775807 AS x)"), "9.22337203685478e+18");
}

TEST(SqlFunctions, AggregatesOfTheClassicEngine)
{
    Conn c;
    c.run("CREATE TABLE r (Ryhmä TEXT(5), Arvo DOUBLE)");
    c.raw(QStringLiteral("INSERT INTO r VALUES ('a', 2), ('a', 4), ('a', NULL), ('a', 9), ('b', 5)"));
    EXPECT_EQ(c.run("SELECT Ryhmä, First(Arvo), Last(Arvo), Count(Arvo), Count(*), Avg(Arvo), StDevP(Arvo), VarP(Arvo) "
                    "FROM r GROUP BY Ryhmä"),
              QStringList({"a|2|9|3|4|5|2.94392028877595|8.66666666666667", "b|5|5|1|1|5|0|0"}));
    EXPECT_EQ(c.value("SELECT StDev(Arvo), Var(Arvo) FROM r WHERE Ryhmä = 'b'"), "NULL|NULL");
}

// The collation compares in the database exactly as the runtime's Text mode does, fast
// path for plain ASCII included.
TEST(SqlFunctions, NordicCollationAgreesWithTheRuntime)
{
    Conn c;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c.h, "SELECT CASE WHEN ?1 < ?2 COLLATE NORDIC THEN -1 WHEN ?1 = ?2 COLLATE NORDIC "
                                      "THEN 0 ELSE 1 END",
                                 -1, &st, nullptr),
              SQLITE_OK);
    const QString alphabet = QStringLiteral("aAbBzZ019 -.,_åÅäÄöÖéÉüæø€");
    QRandomGenerator rng(12345);
    auto randomText = [&] {
        QString s;
        const int n = int(rng.bounded(6));
        for (int i = 0; i < n; ++i)
            s += alphabet[int(rng.bounded(alphabet.size()))];
        return s;
    };
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        QString a = randomText(), b = randomText();
        if (rng.bounded(3) == 0) // shared beginnings reach the later characters
            b = a.left(int(rng.bounded(a.size() + 1))) + b;
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        sqlite3_bind_text(st, 1, ua.constData(), int(ua.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, ub.constData(), int(ub.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const int got = sqlite3_column_int(st, 0);
        const int want = rt::compareText(a, b);
        if (got != want && ++mismatches < 5)
            ADD_FAILURE() << "'" << a.toStdString() << "' vs '" << b.toStdString() << "': " << got << " expected " << want;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    EXPECT_EQ(mismatches, 0);
}
