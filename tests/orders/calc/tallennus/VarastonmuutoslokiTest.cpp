// The stock-change log: created with its table when missing, an existing one opened as it
// is, one row per change with a running ID that two workstations never share.
#include "registers/Varastonmuutosloki.h"

#include "TallennusFixture.h"
#include "platform/runtime/Dates.h"
#include "shell/Kaynnistys.h"

#include <QSet>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the stock-change log module against a real vamuutos.log in the fixture's company folder
// and reads the result back from the file. The module keeps its open connection in gVmlDb between
// calls, so the order matters: open the log, append, then vml_Sulje before another connection
// reads the file or a process forks. Failures don't come back to the caller but collect in the
// fixture's `reports`, which is why successful runs end by checking that it is empty. The last
// test repeats the cycle in two forked processes to put the ID numbering under real contention.
class VarastonmuutoslokiTest : public TallennusTest {
  protected:
    void TearDown() override {
        rt::setClockForTests(QDateTime());
        TallennusTest::TearDown();
    }
    // The name is appended directly, so `company` has to end with a separator.
    QString loki() const { return company + "vamuutos.log"; }
};

TEST_F(VarastonmuutoslokiTest, MissingLogIsCreatedWithItsColumnsAndTheFirstRowGetsId1) {
    ASSERT_FALSE(QFile::exists(loki()));
    // The stamp date, 5.3.2026, differs from the 4.3.2026 passed in below, so a mix-up of Päiväys
    // and Leimapäiväys would show.
    rt::setClockForTests(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9)));
    // Through the hook that the opening of a company calls.
    Varastonmuutosloki::asennaVarastonmuutosloki();
    Aloitus::liitokset().alustaVarastonmuutosloki();
    // The connections are global, so they are emptied again and the hook does not stay installed
    // for later tests.
    Aloitus::liitokset() = {};
    ASSERT_TRUE(QFile::exists(loki()));

    // The caller gives the stock before, the change and the stock after (10, -3, 7); the ID, the
    // program name and both stamps are not arguments and come from the module.
    Varastonmuutosloki::vml_KirjaaTapahtuma("T-1", "Ruuvi", 10, -3, 7, "M1235", "4.3.2026",
                                            "lähetetty myyntitilaus", "PienennaTuotetilastoaLahetetyilla");
    // A change of 0 is a change like any other.
    Varastonmuutosloki::vml_KirjaaTapahtuma("T-2", "Mutteri", 5, 0, 5, "O77", "5.3.2026",
                                            "ostotilauksen korjaaminen", "KeskihintaanLisaaUudetRivit");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    Varastonmuutosloki::vml_Sulje();

    db::Database kanta = db::OpenDatabase(loki());
    db::Recordset rs = kanta.OpenRecordset("SELECT * FROM Varastonmuutokset ORDER BY ID", db::dbOpenSnapshot);
    const QStringList sarakkeet{
        "ID",     "Tuotenumero", "Nimike",       "Ennen",           "Muutos",   "Jälkeen",   "Ohjelma",
        "Numero", "Päiväys",     "Leimapäiväys", "Leimakellonaika", "Työvaihe", "Aliohjelma"};
    // Fatal on a mismatch, because the loop below indexes the fields by the expected list and
    // could run past a shorter table.
    ASSERT_EQ(rs.FieldCount(), sarakkeet.size());
    for (int i = 0; i < sarakkeet.size(); ++i)
        EXPECT_EQ(rs.Fields(i).Name(), sarakkeet[i]);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["ID"].asInt(), 1);
    EXPECT_EQ(rs["Tuotenumero"].text(), "T-1");
    EXPECT_EQ(rs["Nimike"].text(), "Ruuvi");
    EXPECT_DOUBLE_EQ(rs["Ennen"].asDouble(), 10);
    EXPECT_DOUBLE_EQ(rs["Muutos"].asDouble(), -3);
    EXPECT_DOUBLE_EQ(rs["Jälkeen"].asDouble(), 7);
    EXPECT_EQ(rs["Ohjelma"].text(), "Korvio Tilaustenkäsittely");
    EXPECT_EQ(rs["Numero"].text(), "M1235");
    EXPECT_EQ(rs["Päiväys"].text(), "4.3.2026");
    EXPECT_EQ(rs["Leimapäiväys"].text(), "5.3.2026");
    // The time is padded to two digits, while the date stamp above is not: 5.3.2026, but 14:07:09.
    EXPECT_EQ(rs["Leimakellonaika"].text(), "14:07:09");
    EXPECT_EQ(rs["Työvaihe"].text(), "lähetetty myyntitilaus");
    EXPECT_EQ(rs["Aliohjelma"].text(), "PienennaTuotetilastoaLahetetyilla");
    rs.MoveNext();
    EXPECT_EQ(rs["ID"].asInt(), 2);
    EXPECT_DOUBLE_EQ(rs["Muutos"].asDouble(), 0);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    kanta.Close();
}

TEST_F(VarastonmuutoslokiTest, ExistingLogIsKeptAsItIsAndIdsGoOnAfterReopening) {
    {
        // An older log with rows of its own and an ID gap.
        db::Database kanta = db::CreateDatabase(loki());
        kanta.Execute(
            "CREATE TABLE Varastonmuutokset (ID LONG, Tuotenumero TEXT(255), Nimike TEXT(255), Ennen DOUBLE, "
            "Muutos DOUBLE, [Jälkeen] DOUBLE, Ohjelma TEXT(255), Numero TEXT(255), [Päiväys] TEXT(255), "
            "[Leimapäiväys] TEXT(255), Leimakellonaika TEXT(255), [Työvaihe] TEXT(255), "
            "Aliohjelma TEXT(255), Vanha TEXT(255))");
        kanta.Execute("INSERT INTO Varastonmuutokset (ID, Tuotenumero, Vanha) VALUES (41, 'A', 'x')");
        // A row without an ID must not disturb the numbering. The next ID follows the largest one,
        // 41 + 1 = 42; counting the two rows would give 3 instead.
        kanta.Execute("INSERT INTO Varastonmuutokset (ID, Tuotenumero) VALUES (Null, 'B')");
        kanta.Close();
    }
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    Varastonmuutosloki::vml_KirjaaTapahtuma("C", "", 1, 1, 2, "O1", "", "saapunut ostotilaus",
                                            "MuutaOstotilausSaapuneeksi");
    // The automatic backup closes the log and opens it again.
    Varastonmuutosloki::vml_Sulje();
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    Varastonmuutosloki::vml_KirjaaTapahtuma("D", "", 2, 1, 3, "O1", "", "saapunut ostotilaus",
                                            "MuutaOstotilausSaapuneeksi");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    Varastonmuutosloki::vml_Sulje();
    // C was written before the log was closed and D after it was reopened, so 42 and 43 show that
    // the sequence carries on from the file.
    EXPECT_EQ(arvo("SELECT ID FROM Varastonmuutokset WHERE Tuotenumero = 'C'", loki()).toInt(), 42);
    EXPECT_EQ(arvo("SELECT ID FROM Varastonmuutokset WHERE Tuotenumero = 'D'", loki()).toInt(), 43);
    // The extra column of the old layout is still there, untouched.
    EXPECT_EQ(arvo("SELECT Vanha FROM Varastonmuutokset WHERE ID = 41", loki()).toString(), "x");
}

TEST_F(VarastonmuutoslokiTest, AnOlderLogGainsTheIndexOnIdOnceWhateverItsOwnIsCalled) {
    // An older log without the index on ID gains it when opened; one whose index another
    // tool or the classic dialect made keeps that one and gains no second.
    const struct {
        const char* kuvaus;
        const char* indeksi; // SQLite's own statement, nullptr: none
        bool murre;          // made through the classic dialect instead
    } tapaukset[] = {
        {"none", nullptr, false},
        {"another tool's", "CREATE INDEX ID ON Varastonmuutokset (ID)", false},
        {"the classic dialect's", nullptr, true},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        // Each case builds its own log. The previous one was closed at the end of the loop body,
        // so the file can be removed here.
        QFile::remove(loki());
        {
            db::Database kanta = db::CreateDatabase(loki());
            kanta.Execute("CREATE TABLE Varastonmuutokset (ID LONG, Tuotenumero TEXT(255))");
            kanta.Execute("INSERT INTO Varastonmuutokset (ID, Tuotenumero) VALUES (7, 'A')");
            // Run straight through SQLite on the raw handle, so the index is made without the
            // classic dialect having any part in it.
            if (t.indeksi)
                ASSERT_EQ(sqlite3_exec(kanta.handle(), t.indeksi, nullptr, nullptr, nullptr), SQLITE_OK);
            if (t.murre)
                kanta.Execute("CREATE INDEX ID ON Varastonmuutokset (ID)");
            kanta.Close();
        }
        // Opened twice with no close between: the second opening finds the index already there and
        // must not add another.
        for (int avaus = 0; avaus < 2; ++avaus) {
            Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
            ASSERT_FALSE(Varastonmuutosloki::gVmlDb.isNothing());
        }
        sqlite3* h = Varastonmuutosloki::gVmlDb.handle();
        sqlite3_stmt* st = nullptr;
        // Joining the indexes to their columns gives one row per indexed column. A single index on
        // ID yields 1 and "ID"; a second one on the same column would yield 2 and "ID,ID".
        ASSERT_EQ(sqlite3_prepare_v2(h,
                                     "SELECT count(*), group_concat(i.name) FROM pragma_index_list('Varastonmuutokset') l, "
                                     "pragma_index_info(l.name) i",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 1);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "ID");
        // The text pointer from the statement is valid only until this call, so the checks come
        // first. The statement must also be finalized before the log closes, as SQLite does not
        // fully close a connection with statements pending.
        sqlite3_finalize(st);
        Varastonmuutosloki::vml_Sulje();
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastonmuutoslokiTest, FailuresAreReportedWithTheirCodes) {
    // Not opened: the append is lost and reported.
    Varastonmuutosloki::vml_KirjaaTapahtuma("A", "", 0, 1, 1, "M1", "", "x", "y");
    // A file that is no database.
    kirjoita("vamuutos.log", "ei tietokanta");
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    EXPECT_TRUE(Varastonmuutosloki::gVmlDb.isNothing());
    // Exactly one report per failure, in the order of the calls: the append to the unopened log,
    // then the failed opening.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].koodi, 7603);
    EXPECT_EQ(reports[0].moduuli, "Varastonmuutosloki");
    EXPECT_EQ(reports[0].rutiini, "vml_KirjaaTapahtuma");
    EXPECT_EQ(reports[1].koodi, 7601);
    EXPECT_EQ(reports[1].rutiini, "vml_AlustaVarastonmuutosloki");
}

TEST_F(VarastonmuutoslokiTest, FolderFollowsTheProductCode) {
    struct Tapaus {
        QString tuotekoodi;
        QByteArray tuotteet; // TUOTTEET of perus.oma ("" none)
        QString odotettu;    // "@" stands for the company folder
    };
    // XA stays in the company folder even when TUOTTEET points elsewhere. XC follows the path,
    // with the file name cut off and backslashes turned into slashes, and falls back to the
    // company folder when there is no path or no entry. XB gets an empty folder.
    const Tapaus tapaukset[] = {
        {"XA", "C:\\Yhteiset\\Tuotteet.kvx", "@"},
        {"XC", "C:\\Yhteiset\\Tuotteet.kvx", "C:/Yhteiset/"},
        {"XC", "Tuotteet.kvx", "@"},
        {"XC", "", "@"},
        {"XB", "C:\\Yhteiset\\Tuotteet.kvx", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tuotekoodi.toStdString() + " " + t.tuotteet.toStdString());
        Globaalit::gTuotekoodi = t.tuotekoodi;
        // An empty value leaves the TUOTTEET line out altogether, rather than writing it with
        // nothing after the equals sign.
        kirjoita("perus.oma", t.tuotteet.isEmpty() ? QByteArray("NIMI = Yritys\r\n")
                                                   : "NIMI = Yritys\r\nTUOTTEET = " + t.tuotteet + "\r\n");
        const QString odotettu = t.odotettu == "@" ? company : t.odotettu;
        EXPECT_EQ(Varastonmuutosloki::vml_Kansio(), odotettu);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(VarastonmuutoslokiTest, TwoWorkstationsAppendingAtOnceNeverShareAnId) {
    // The table is created before the fork, so the children compete only over appending rows, not
    // over making the log.
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    // Each process keeps its own connection: nothing may stay open across the fork.
    Varastonmuutosloki::vml_Sulje();
    constexpr int kRiveja = 60;
    pid_t lapset[2];
    for (pid_t& lapsi : lapset) {
        lapsi = ::fork();
        ASSERT_GE(lapsi, 0);
        if (lapsi == 0) {
            Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
            for (int i = 0; i < kRiveja; ++i)
                Varastonmuutosloki::vml_KirjaaTapahtuma(QString::number(::getpid()), "", 0, 1, 1, "M1", "",
                                                        "x", "y");
            // The child then leaves with _exit, which skips the rest of the test and the fixture's
            // teardown; those belong to the parent. Its exit code is the only way its reports
            // reach the parent, whose own `reports` is a separate copy.
            Varastonmuutosloki::vml_Sulje();
            ::_exit(reports.isEmpty() ? 0 : 1);
        }
    }
    for (pid_t lapsi : lapset) {
        int tila = 0;
        ASSERT_EQ(::waitpid(lapsi, &tila, 0), lapsi);
        // The exit status means something only after a normal exit; a child ended by a signal
        // fails here.
        ASSERT_TRUE(WIFEXITED(tila));
        EXPECT_EQ(WEXITSTATUS(tila), 0);
    }
    db::Database kanta = db::OpenDatabase(loki());
    db::Recordset rs = kanta.OpenRecordset("SELECT ID FROM Varastonmuutokset", db::dbOpenSnapshot);
    // The set drops repeated IDs, so a shared one shows as fewer entries than rows: 120 rows but
    // 119 IDs.
    QSet<int> idt;
    int rivit = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++rivit)
        idt.insert(rs["ID"].asInt());
    kanta.Close();
    EXPECT_EQ(rivit, 2 * kRiveja);
    EXPECT_EQ(idt.size(), 2 * kRiveja);
    EXPECT_TRUE(idt.contains(1));
    // Finding both 1 and 2 * 60 = 120 shows that the numbering began at 1 and rose by one per row
    // across both processes.
    EXPECT_TRUE(idt.contains(2 * kRiveja));
}

} // namespace
