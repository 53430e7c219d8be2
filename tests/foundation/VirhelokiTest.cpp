/*
 * Checks how a caught error becomes a report: its exact text, the support query made from it, the
 * window that shows it and the record appended to the log. Most tests go through failIn, which
 * raises an error and calls se_Pulma while it is still being handled. The fixture's recordings of
 * windows, messages and queries, and the bytes of the log, are then compared with what is
 * expected. Tests that need the window to behave differently replace the hooks in pulmaHooks().
 */
#include "foundation/EuroBasYht2.h"
#include "tests/foundation/FoundationFixture.h"

#include "platform/runtime/CodePages.h"
#include "platform/runtime/Dates.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <stdexcept>

using namespace EuroBasYht2;

namespace {

class Virheloki : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        // The log states the date and time, so the clock is fixed. The values show the padding:
        // day, month and hour go without a leading zero, minutes and seconds with one, giving
        // 5.3.2026 and 9:07:03.
        rt::setClockForTests(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
        Globaalit::gVersioPvm = "14.12.2026";
    }
    void TearDown() override
    {
        rt::setClockForTests(QDateTime());
        FoundationTest::TearDown();
    }

    // Raises the error and reports it from the catch, as a routine's error tail does.
    static void failIn(int number, const QString& text, int code, const QString& module, const QString& routine)
    {
        try {
            korvio::raise(number, text);
        } catch (...) {
            // The error is not passed on: se_Pulma takes number and text from the exception in
            // flight, so the call has to stay inside the handler.
            se_Pulma(code, module, routine);
        }
    }
};

TEST_F(Virheloki, ReportLinesAreExact)
{
    // A positive line number leaves a blank where the minus would stand: 2008 follows six blanks,
    // -12 only five.
    EXPECT_EQ(fe_Virheraportti(13, "Type mismatch", 2008, "euro", "fe_LueIni"),
              "Type mismatch\r\n(virhe 13)\r\n\r\nKutsurivi      2008\r\nModuulista   euro\r\nRutiinista     fe_LueIni");
    EXPECT_EQ(fe_Virheraportti(5, "x", -12, "m", "r"),
              "x\r\n(virhe 5)\r\n\r\nKutsurivi     -12\r\nModuulista   m\r\nRutiinista     r");
    // In the query a blank becomes a semicolon, plus signs part the fields, and other special
    // characters become percent codes of their single Windows-1252 byte, so ä is %E4 and the
    // underscore %5F.
    EXPECT_EQ(fe_TukikyselyTeksti(13, "Tyyppi ei täsmää", -12, "euro", "fe_Lue Ini"),
              "terms=Tyyppi;ei;t%E4sm%E4%E4+virhe;13+-12+euro+fe%5FLue;Ini");
}

TEST_F(Virheloki, ReportIsShownThenAppendedAsOneRecord)
{
    failIn(53, "File not found", 2008, "euro", "fe_LueIni");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "File not found\r\n(virhe 53)\r\n\r\nKutsurivi      2008\r\nModuulista   euro\r\nRutiinista     fe_LueIni");
    EXPECT_TRUE(queries[0].startsWith("terms=File;not;found+virhe;53+2008+euro+fe%5FLueIni"));

    // The whole file is compared, so the heading, the report and the closing row of 70 dashes must
    // match byte for byte. The three values go in with one arg call, so a percent sign in a folder
    // name is not taken for a place to fill.
    const QString expected = QString("KORVIO TILAUSTENKÄSITTELY - virheraportti\r\n"
                                     "\r\n"
                                     "6.0-versio: 14.12.2026\r\n"
                                     "fe_apppath(): %1\r\n"
                                     "App.EXEName: %2\r\n"
                                     "Työhakemisto: %3\r\n"
                                     "Tulostettu: 5.3.2026\r\n"
                                     "Kello: 9:07:03\r\n"
                                     "\r\n"
                                     "\r\n")
                                 .arg(dataRoot, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(), company)
                             + shown[0] + "\r\n" + QString(70, '-') + "\r\n";
    EXPECT_EQ(logBytes(), rt::encode(expected, rt::CodePage::Windows1252));

    failIn(3021, "No current record", 17, "frmX", "cmdOK_Click");
    EXPECT_EQ(loggedReports(), 2);
    EXPECT_TRUE(logBytes().endsWith("Rutiinista     cmdOK_Click\r\n" + QByteArray(70, '-') + "\r\n"));
}

// What a lower layer said in its own words (the database engine, a library) is for support: the
// window shows the Finnish report, and the log keeps the words on a line of their own after it.
TEST_F(Virheloki, TheEnginesOwnWordsGoToTheLogAndNotOnScreen) {
    // The third argument is the lower layer's wording. Its line break must turn into a blank in
    // the log, so that the detail stays on one line.
    try {
        throw korvio::RuntimeError(3078, "Tietokannasta ei löydy kyselyn taulua. (Tuotteet)",
                                   "no such table: Tuotteet [SELECT *\r\nFROM Tuotteet]");
    } catch (...) {
        se_Pulma(8309, "frmSQLtilasto", "cmdSuorita_Click");
    }
    // An exception that is not the program's own gets number 1004 and that number's standard text,
    // and its what() goes to the log only.
    try {
        throw std::out_of_range("vector::_M_range_check: __n (which is 3) >= this->size() (which is 3)");
    } catch (...) {
        se_Pulma(17, "m", "r");
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[0].contains("no such table"));
    EXPECT_TRUE(shown[1].startsWith(korvio::errorText(1004) + "\r\n(virhe 1004)"));
    EXPECT_FALSE(shown[1].contains("range_check"));
    const QString log = rt::decode(logBytes(), rt::CodePage::Windows1252);
    EXPECT_TRUE(
        log.contains("Rutiinista     cmdSuorita_Click\r\nLisätieto: no such table: Tuotteet [SELECT * FROM "
                     "Tuotteet]\r\n" +
                     QString(70, '-')));
    EXPECT_TRUE(log.contains("Rutiinista     r\r\nLisätieto: vector::_M_range_check"));
    // The window's "Lopeta" logs the report it shows with its detail too.
    pulmaHooks().naytaPulma = [&](const QString& report, const QString&) {
        // The hook is handed only the report text, yet the record must still end with the detail.
        // The count of three below shows that se_Pulma does not log the report again after the
        // hook returns false.
        se_LisaaVirhelokiin(report);
        return false;
    };
    try {
        throw korvio::RuntimeError(3000, "Tietokannan käsittely ei onnistunut.", "disk I/O error");
    } catch (...) {
        se_Pulma(1, "m", "lopeta");
    }
    EXPECT_EQ(loggedReports(), 3);
    EXPECT_TRUE(
        rt::decode(logBytes(), rt::CodePage::Windows1252)
            .endsWith("Rutiinista     lopeta\r\nLisätieto: disk I/O error\r\n" + QString(70, '-') + "\r\n"));
}

TEST_F(Virheloki, SecondErrorWhileTheWindowIsUpIsLoggedAllTheSame)
{
    int calls = 0;
    pulmaHooks().naytaPulma = [&](const QString&, const QString&) {
        ++calls;
        // Something the window does while it is up fails in turn.
        failIn(11, "Division by zero", 99, "frmPulma", "cmdTulosta_Click");
        return true;
    };
    failIn(6, "Overflow", 1, "m", "r");
    // The hook fails every time it runs, so a nested error that opened the window again would
    // recurse without end. One call and two records show that the inner error went straight to the
    // log.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loggedReports(), 2);
    const QByteArray log = logBytes();
    // The inner error is logged while the window is up, the outer one only after the hook has
    // returned, so 11 comes before 6.
    EXPECT_LT(log.indexOf("(virhe 11)"), log.indexOf("(virhe 6)"));
}

TEST_F(Virheloki, WithoutAWindowRuntimeTheReportIsStillLogged)
{
    pulmaHooks() = {};
    failIn(75, "Path/File access error", 4, "m", "r");
    EXPECT_EQ(loggedReports(), 1);
}

TEST_F(Virheloki, NullAndRestartMessagesAroundTheWindow)
{
    failIn(94, "Invalid use of Null", 1, "m", "r");
    failIn(3014, "Can't open any more tables.", 2, "m", "r");
    failIn(13, "Type mismatch", 3, "m", "r");
    // Three errors give five events: 94 has its message before the window, 3014 has its message
    // after it, and 13 has the window alone.
    ASSERT_EQ(events.size(), 5);
    EXPECT_TRUE(events[0].startsWith("message:Pulma 94. Invalid use of null.\nJossain taulukossa"));
    EXPECT_EQ(events[1], "window");
    EXPECT_EQ(events[2], "window");
    EXPECT_EQ(events[3], "message:Pulma 3014. Sammuta ohjelma ja käynnistä se uudelleen, niin pääset jatkamaan työskentelyä.");
    EXPECT_EQ(events[4], "window");
}

TEST_F(Virheloki, GuardedRoutineReportsAndReturnsItsFallback)
{
    // The lambda only raises, so its return type must be spelled out or it would be void. The last
    // argument is what the caller gets when the routine fails.
    const int r = suojattu(5006, "LsPerustiedot", "SaraJarjestyksessa", []() -> int { korvio::raise(9); }, 0);
    EXPECT_EQ(r, 0);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(korvio::errorText(9) + "\r\n(virhe 9)\r\n"));
    const QString ok = suojattu(1, "m", "r", [] { return QString("fine"); }, QString());
    EXPECT_EQ(ok, "fine");
    // Still one record: the successful call returned its own value and logged nothing.
    EXPECT_EQ(loggedReports(), 1);
}

} // namespace
