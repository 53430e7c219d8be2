// The purchase ledger's six default query slots: written as the form-state lines they are,
// read back into the SQL report window, and run there on a small purchase ledger.
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "platform/db/Database.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/TextFile.h"
#include "reports/frmSQLtilasto.h"
#include "tests/support/YritysFixture.h"

#include <QFile>

namespace {

// Pins the clock to June 2031 on top of the company fixture, so the dates written into the default
// query slots are known in advance. One test compares the slot files line by line. The other fills
// a small ledger, writes the slots and runs them through the report window. The ledger is built
// only in the test that needs it, and its dates are chosen to fit the pinned year.
class OletuskyselytTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        // The slots' default answers follow this date: 2031 here becomes 1.1.2031 and 31.12.2031
        // in slot 1. Moving the clock to another year means changing the expected lines and the
        // ledger's invoice dates as well.
        rt::setClockForTests(QDateTime(QDate(2031, 6, 15), QTime(12, 0)));
    }
    void TearDown() override {
        // A null QDateTime replaces the pinned one, so the 2031 date is not carried into later
        // tests.
        rt::setClockForTests(QDateTime());
        YritysTesti::TearDown();
    }
    // The name is joined straight onto company with no separator between them, giving company +
    // "sqlkysely3.oma" for slot 3.
    QString slot(int n) const { return company + "sqlkysely" + QString::number(n) + ".oma"; }

    // A purchase ledger of two invoices of the year, one posted to two accounts, and an older one.
    static void luoOstoreskontra() {
        // The path comes from a global and not from a parameter, so it must be set before this
        // helper runs.
        db::Database d = db::CreateDatabase(Globaalit::gdbkvx);
        // Laskun pvm is text in day.month.year form, which is why slot 1's query passes it through
        // CDate before comparing it with the two dates.
        d.Execute(
            "CREATE TABLE Ostolaskut (Laskuntunniste LONG, [Myyjän nro] TEXT(20), [Myyjän nimi] TEXT(50), "
            "[Laskun pvm] TEXT(20), Summa DOUBLE, Tositenumero TEXT(20), [Tavaran selostus] TEXT(50), "
            "Laskunnumero TEXT(20), Eräpäivä TEXT(20))");
        d.Execute("CREATE TABLE Tiliöintirivit (Laskuntunniste LONG, Debet TEXT(10), Kredit TEXT(10), Summa "
                  "DOUBLE, "
                  "Selite TEXT(50), [ostor kp] TEXT(10), [kirjanp kp] TEXT(10))");
        d.Execute(
            "INSERT INTO Ostolaskut VALUES (1, '1001', 'Alfa Oy', '15.3.2031', 124, '5', 'Paperia', 'L-1', "
            "'14.4.2031')");
        d.Execute("INSERT INTO Ostolaskut VALUES (2, '1002', 'Beta Oy', '2.5.2031', 62, '6', 'Kyniä', 'B-7', "
                  "'1.6.2031')");
        // Out of every default answer: the year before, voucher 25.
        d.Execute(
            "INSERT INTO Ostolaskut VALUES (3, '1001', 'Alfa Oy', '1.12.2030', 10, '25', 'Vanha', 'L-0', "
            "'31.12.2030')");
        // Account 4000 is debited on all three invoices, so the account alone cannot keep this row
        // out of an answer; the date or the voucher number has to.
        d.Execute("INSERT INTO Tiliöintirivit VALUES (3, '4000', '2871', 10, 'Vanha', 'K3', 'K3')");
        // Invoice 1 is split over two accounts, 100 + 24 = 124, which matches its Summa. Invoice 2
        // has the single row of 62.
        d.Execute("INSERT INTO Tiliöintirivit VALUES (1, '4000', '2871', 100, 'Paperi', 'K1', 'K1')");
        d.Execute("INSERT INTO Tiliöintirivit VALUES (1, '2939', '2871', 24, 'ALV', 'K1', 'K1')");
        d.Execute("INSERT INTO Tiliöintirivit VALUES (2, '4000', '2871', 62, 'Kynät', 'K2', 'K2')");
        d.Close();
    }
};

TEST_F(OletuskyselytTest, SlotsAreWrittenOnceInTheFormStateLayout) {
    // Slot 3 exists before the first run while the others do not, which shows that the check for
    // an existing file is made slot by slot.
    rt::writeLines(slot(3), {"txtOtsikko = Oma kysely"});
    Aloitus::LuoOletuskyselyt();
    EXPECT_EQ(rt::readLines(slot(3)), QStringList({"txtOtsikko = Oma kysely"})); // kept
    // The order of the lines matters, because the checks below pick lines by index: 3 is the
    // title, 4 the third answer, 8 the query, 9 the list text and 11 the first question. Answers 0
    // and 1 hold the start and end dates, in the same order as %1 and %2 in the query.
    EXPECT_EQ(
        rt::readLines(slot(1)),
        QStringList(
            {"optTallenna = False", "optSijoita = False", "optSailyta = True", "txtOtsikko = Ostot myyjiltä",
             "txtVastaus(2) =", "txtVastaus(1) = 31.12.2031", "txtKysymys(2) =", "txtKysymys(1) = Loppupäivä",
             "txtKysely = SELECT [Myyjän nro], Max([Myyjän nimi]) AS Nimi, Sum([Summa]) AS Ostot FROM "
             "Ostolaskut WHERE CDate([Laskun pvm]) BETWEEN DateValue('%1') AND DateValue('%2') GROUP "
             "BY [Myyjän nro] ORDER BY Max([Myyjän nimi])",
             "cboKysely =  1 - Ostot myyjiltä", "txtVastaus(0) = 1.1.2031", "txtKysymys(0) = Alkupäivä"}));
    // value() gives an empty string for an index past the end, so a file that is too short fails
    // the comparison instead of stopping the program.
    const QStringList viisi = rt::readLines(slot(5));
    EXPECT_EQ(viisi.value(3), "txtOtsikko = Ostolaskupäiväkirja yhdestä tilistä");
    EXPECT_EQ(viisi.value(9), "cboKysely =  5 - Ostolaskupäiväkirja yhdetä tilistä");
    EXPECT_EQ(viisi.value(4), "txtVastaus(2) = 4000");
    EXPECT_TRUE(rt::readLines(slot(4)).value(8).endsWith("GROUP BY Tiliöintirivit.[ostor kp]¿"));
    EXPECT_EQ(rt::readLines(slot(6)).value(11), "txtKysymys(0) = Tositenumerosta");
    EXPECT_FALSE(QFile::exists(slot(7)));
    // Written once: a second run changes nothing.
    rt::writeLines(slot(2), {"muutettu"});
    Aloitus::LuoOletuskyselyt();
    EXPECT_EQ(rt::readLines(slot(2)), QStringList({"muutettu"}));
}

TEST_F(OletuskyselytTest, TheSixQueriesRunInTheSQLReportWindowWithTheirDefaultAnswers) {
    luoOstoreskontra();
    Aloitus::LuoOletuskyselyt();
    // Entry 0 is only a filler that lets the slot number serve as the index. In slot 1 the two
    // rows are sellers, 1001 and 1002, since the query groups by seller number.
    const int odotetut[7] = {0, 2, 2, 2, 2, 2, 2};
    // The handler has to be registered before LuoKyselyita opens the window. It runs inside that
    // call, so capturing the locals by reference is enough.
    h->onModal<frmSQLtilasto>([&](frmSQLtilasto& w) {
        h->choose(w.cboKysely, 1);
        // Slot 1 read back through the form-state reader.
        EXPECT_EQ(w.txtOtsikko.Text(), "Ostot myyjiltä");
        EXPECT_EQ(w.cboKysely.Text(), " 1 - Ostot myyjiltä");
        EXPECT_EQ(w.txtKysymys[2].Text(), "");
        EXPECT_EQ(w.txtVastaus[2].Text(), "");
        EXPECT_EQ(w.txtVastaus[0].Text(), "1.1.2031");
        for (int n = 1; n <= 6; ++n) {
            h->choose(w.cboKysely, n);
            h->click(w.cmdSuorita);
            const db::Recordset rs = w.dat.Recordset();
            // ASSERT returns from the lambda only, so a missing recordset skips the remaining
            // slots and the Unload below, while the test body carries on after LuoKyselyita.
            ASSERT_FALSE(rs.isNothing()) << n;
            EXPECT_EQ(rs.RecordCount(), odotetut[n])
                << "slot " << n << ": " << w.txtKysely.Text().toStdString();
        }
        // Closes the window from inside the handler so that the modal call can return.
        w.Unload();
    });
    frmSQLtilasto::LuoKyselyita();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
