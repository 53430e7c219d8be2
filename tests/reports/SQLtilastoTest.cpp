// The SQL report window played as a user plays it: slots written and read back, questions
// asked and answered, answers that stay values, refused statements, failures, the column
// sums and the statistics' question dialog.
#include "tests/reports/TilastoFixture.h"

#include "foundation/LayoutFiles.h"
#include "output/RsPaperille.h"
#include "registers/frmOmatuloste.h"
#include "reports/SQLkysely.h"

#include "platform/runtime/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace raportit {
namespace {

using SQLkysely::KyselyTeksti;

TEST(KyselyTeksti, TokensArePutInOnceAndAnswersStayValues) {
    struct Tapaus {
        const char* pohja;
        const char* vastaus1;
        const char* vastaus2;
        const char* odotettu;
    };
    const Tapaus tapaukset[] = {
        // An answer holding a later token is not searched again.
        {"WHERE a = '%1' AND b = '%2'", "50%2", "x", "WHERE a = '50%2' AND b = 'x'"},
        {"WHERE a = '%1' OR c = '%1'", "%1", "", "WHERE a = '%1' OR c = '%1'"},
        // Inside a literal the answer's quotes are doubled.
        {"WHERE Nimi = '%1'", "D'Artagnan", "", "WHERE Nimi = 'D''Artagnan'"},
        {"WHERE Nimi = \"%1\"", "sanoi \"hei\"", "", "WHERE Nimi = \"sanoi \"\"hei\"\"\""},
        {"WHERE Nimi LIKE '*%1*'", "50% * ?", "", "WHERE Nimi LIKE '*50% * ?*'"},
        // Outside a literal only a number goes in as it is; anything else becomes one text.
        {"WHERE Määrä > %1", "5,5", "", "WHERE Määrä > 5,5"},
        {"WHERE Määrä > %1", "0 UNION SELECT Nimike FROM Tuotteet", "",
         "WHERE Määrä > '0 UNION SELECT Nimike FROM Tuotteet'"},
        {"WHERE a = '%1' AND b = %2", "x' OR '1'='1", "1) OR (1=1",
         "WHERE a = 'x'' OR ''1''=''1' AND b = '1) OR (1=1'"},
    };
    for (const Tapaus& t : tapaukset) {
        KyselyTeksti k(QString::fromUtf8(t.pohja));
        k.korvaaVastaus("%1", QString::fromUtf8(t.vastaus1));
        if (k.sisaltaa("%2")) k.korvaaVastaus("%2", QString::fromUtf8(t.vastaus2));
        EXPECT_EQ(k.teksti(), QString::fromUtf8(t.odotettu)) << t.pohja;
    }
}

TEST_F(TilastoTest, SystemTokensFollowTheAnswersAndKeepAPathOneLiteral) {
    Globaalit::gFirmanPolku = company; // the folder path ends with "/"
    KyselyTeksti k("SELECT * FROM T IN '%90toinen.kvx' WHERE a = '%1' AND b = '%91'");
    k.korvaaVastaus("%1", "%90");
    k.korvaaJarjestelma("%90", SQLkysely::fe_JarjestelmaArvo(90));
    k.korvaaJarjestelma("%91", "A'B");
    EXPECT_EQ(k.teksti(), "SELECT * FROM T IN '" + QString(company).replace("'", "''") +
                              "toinen.kvx' WHERE a = '%90' AND b = 'A''B'");
}

// Opens the window from "Luo kyselyitä..." and plays it with the handler.
class SQLikkunaTest : public TilastoTest {
  protected:
    void pelaa(std::function<void(frmSQLtilasto&)> f) {
        h->onModal<frmSQLtilasto>([f](frmSQLtilasto& w) {
            f(w);
            if (w.isLoaded()) w.Unload();
        });
        frmSQLtilasto::LuoKyselyita();
    }
    static QStringList nakyvat(const frmSQLtilasto& w) {
        QStringList out;
        for (forms::Panel3D* p : w.pnlSaranSumma.members())
            if (p->Visible()) out << QString::number(p->Index()) + "=" + p->Caption();
        return out;
    }
    static QStringList sarakkeet(const frmSQLtilasto& w) {
        QStringList out;
        db::Recordset rs = w.dat.Recordset();
        for (int i = 0; !rs.isNothing() && i < rs.FieldCount(); ++i)
            out << rs.Fields(i).Name();
        return out;
    }
};

TEST_F(SQLikkunaTest, ASavedSlotComesBackWithItsTextsAndRunsWhenSaved) {
    pelaa([this](frmSQLtilasto& w) {
        ASSERT_EQ(w.cboKysely.ListCount(), 40);
        EXPECT_EQ(w.cboKysely.List(0), " 0 - (määrittämättä)");
        EXPECT_EQ(w.cboKysely.List(39), " 39 - (määrittämättä)");
        // An empty slot shows the sales headers.
        EXPECT_EQ(sarakkeet(w).value(0), "Istunto");
        EXPECT_EQ(sarakkeet(w).value(2), "Tila");

        h->choose(w.cboKysely, 5);
        kirjoita(w.txtOtsikko, "Myynti");
        kirjoita(w.txtKysely, "SELECT Numero, Nimi\rFROM Asiakkaat WHERE Numero = '%1'");
        kirjoita(w.txtKysymys[0], "Asiakas?");
        kirjoita(w.txtVastaus[0], "100");
        h->click(w.optSailyta);
        h->click(w.cmdTallenna);
        EXPECT_EQ(w.cboKysely.List(5), " 5 - Myynti");
        EXPECT_EQ(sarakkeet(w), QStringList({"Numero", "Nimi"})); // saving ran the query too
        EXPECT_EQ(w.dat.Recordset().RecordCount(), 1);
    });
    EXPECT_TRUE(QFile::exists(company + "sqlkysely5.oma"));
    EXPECT_TRUE(QFile::exists(company + "SQL5GridSarat.oma"));

    pelaa([this](frmSQLtilasto& w) {
        EXPECT_EQ(w.cboKysely.List(5), " 5 - Myynti");
        h->choose(w.cboKysely, 5);
        EXPECT_EQ(w.txtOtsikko.Text(), "Myynti");
        EXPECT_EQ(w.txtKysely.Text(), "SELECT Numero, Nimi\r\nFROM Asiakkaat WHERE Numero = '%1'");
        EXPECT_EQ(w.txtKysymys[0].Text(), "Asiakas?");
        EXPECT_EQ(w.txtVastaus[0].Text(), "100");
        EXPECT_TRUE(w.optTallenna.Value()); // whatever the file held
        EXPECT_EQ(w.dat.Recordset()["Nimi"].text(), "Alfa Oy");
        // "Lue lomake" brings back the last saved settings.
        kirjoita(w.txtOtsikko, "Muutettu");
        h->click(w.cmdLue);
        EXPECT_EQ(w.txtOtsikko.Text(), "Myynti");
    });
}

TEST_F(SQLikkunaTest, AnAnswerWithQuotesOrAUnionStaysOneText) {
    kanta.Execute("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('300', 'D''Artagnan Oy')");
    pelaa([this](frmSQLtilasto& w) {
        kirjoita(w.txtOtsikko, "Nimellä");
        kirjoita(w.txtKysely, "SELECT Numero FROM Asiakkaat WHERE Nimi = '%1'");
        kirjoita(w.txtKysymys[0], "Nimi?");
        h->click(w.optSailyta);
        h->pick(w.mnuMaarita); // the end user's view: no save, the question is asked
        h->expectInputBox("Nimi?", "D'Artagnan Oy");
        h->click(w.cmdSuorita);
        ASSERT_EQ(w.dat.Recordset().RecordCount(), 1);
        EXPECT_EQ(w.dat.Recordset()["Numero"].text(), "300");

        h->expectInputBox("Nimi?", "x' UNION SELECT Tuotenumero FROM Tuotteet WHERE '1' = '1");
        h->click(w.cmdSuorita);
        EXPECT_EQ(w.dat.Recordset().RecordCount(), 0);
    });
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SQLikkunaTest, StatementsThatChangeDataAreRefusedAndChangeNothing) {
    const char* kiellot[] = {"UPDATE Asiakkaat SET Nimi = 'X'", "DELETE * FROM Asiakkaat",
                             "DROP TABLE Asiakkaat", "SELECT Nimi FROM Asiakkaat; DELETE FROM Asiakkaat",
                             "SELECT * INTO Kopio FROM Asiakkaat"};
    pelaa([&](frmSQLtilasto& w) {
        h->click(w.optSailyta);
        h->pick(w.mnuMaarita);
        for (const char* sql : kiellot) {
            w.txtKysely.setText(QString::fromUtf8(sql)); // the text box is hidden in this view
            h->expectMsgBox("vain yksi tietoja lukeva SELECT-lause");
            h->click(w.cmdSuorita);
        }
    });
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList({"Alfa Oy", "Beeta Ky"}));
    EXPECT_FALSE(kanta.hasTable("Kopio"));
}

// What the message says is for the one who wrote the query: the reason, its number and the
// query, never the run's inner steps.
TEST_F(SQLikkunaTest, AFailingQueryKeepsThePreviousResultAndTellsTheReasonAndTheSql) {
    pelaa([this](frmSQLtilasto& w) {
        kirjoita(w.txtKysely, "SELECT Nimi FROM Asiakkaat");
        h->click(w.optSailyta);
        h->pick(w.mnuMaarita);
        h->click(w.cmdSuorita);
        ASSERT_EQ(sarakkeet(w), QStringList({"Nimi"}));
        w.txtKysely.setText("SELECT Puuttuva FROM Asiakkaat");
        // A misspelt field: the name not found comes first, the classic number stays.
        h->expectMsgBox(
            "Virhe kyselyssä: Nimeä Puuttuva ei löydy kyselyn taulujen kentistä. Tarkista nimen "
            "kirjoitusasu: tietokanta pitää tuntematonta nimeä parametrina, jolle ei ole annettu arvoa "
            "(liian vähän parametreja). (3061)\r\n\r\nSELECT Puuttuva FROM Asiakkaat");
        h->click(w.cmdSuorita);
        EXPECT_EQ(sarakkeet(w), QStringList({"Nimi"}));
        EXPECT_EQ(w.dat.Recordset().RecordCount(), 2);
        // A mistake only the database engine finds: told in Finnish, and what the engine said
        // of the query follows, for the one who wrote it.
        w.txtKysely.setText("SELECT Nimi FROM Asiakkaat ORDER BY 5");
        h->expectMsgBox("ei voinut suorittaa kyselyä. (3000)\r\n\r\nTietokannan oma ilmoitus: 1st ORDER "
                        "BY term out of range");
        h->click(w.cmdSuorita);
        EXPECT_EQ(w.dat.Recordset().RecordCount(), 2);
    });
    EXPECT_TRUE(h->shownBoxes().join("\n").contains("PULMA KYSELYÄ SUORITETTAESSA"));
    EXPECT_FALSE(h->shownBoxes().join("\n").contains("vaihe"));
}

// A query typed wrong or refused is told in readable Finnish with what is wrong with it: the
// text, name or date left open, what is missing where a statement stops short, the layer's own
// reason for a refusal with its number, the classic overflow where a function's whole-number
// result does not fit and the classic refusal of an argument a function cannot take.
TEST_F(SQLikkunaTest, AWrongOrRefusedQueryIsToldWithItsOwnReason) {
    const QString vainKysely = "Tässä sallitaan vain yksi tietoja lukeva SELECT-lause. ";
    const struct {
        const char* sql;
        QString kerrottu;
    } tapaukset[] = {
        {"SELECT Nimi FROM Asiakkaat WHERE Nimi = 'Alfa",
         "Syntaksivirhe (operaattori puuttuu tai teksti jää auki) kyselylausekkeessa ''Alfa'. (3075)"},
        {"SELECT [Nimi FROM Asiakkaat",
         "Syntaksivirhe (nimi jää auki) kyselylausekkeessa '[Nimi FROM Asiakkaat'. (3075)"},
        {"SELECT Nimi FROM Asiakkaat WHERE Pvm > #1.2.2026",
         "Syntaksivirhe (päivämäärä jää auki) kyselylausekkeessa '#1.2.2026'. (3075)"},
        // A statement that stops short: what is missing at its end.
        {"SELECT Nimi FROM Asiakkaat WHERE (Numero = '1001'",
         "Syntaksivirhe (sulkeva sulkumerkki ')' puuttuu) kyselylausekkeen lopussa. (3075)"},
        {"SELECT Nimi FROM Asiakkaat WHERE Numero =",
         "Syntaksivirhe (operaattorin '=' jälkeen puuttuu arvo) kyselylausekkeen lopussa. (3075)"},
        {"SELECT Left(Nimi, 2",
         "Syntaksivirhe (sulkeva sulkumerkki ')' puuttuu) kyselylausekkeen lopussa. (3075)"},
        {"SELECT Nimi FROM Asiakkaat WHERE Nimi LIKE ;",
         "Syntaksivirhe (operaattorin 'LIKE' jälkeen puuttuu arvo) kyselylausekkeen lopussa. (3075)"},
        // Cut right after a qualifier's dot: the name that should follow it is missing.
        {"SELECT * FROM Asiakkaat AS V WHERE V.",
         "Syntaksivirhe (kentän nimi puuttuu) kyselylausekkeen lopussa. (3075)"},
        {"SELECT * FROM Asiakkaat AS V WHERE (V.",
         "Syntaksivirhe (kentän nimi puuttuu) kyselylausekkeen lopussa. (3075)"},
        {"SELECT * FROM Asiakkaat AS V WHERE Numero IN (SELECT W.",
         "Syntaksivirhe (kentän nimi puuttuu) kyselylausekkeen lopussa. (3075)"},
        {"SELECT 1; SELECT 2", vainKysely + "Puolipisteen (;) jälkeen on toinen lause. (3359)"},
        {"DELETE FROM Asiakkaat", vainKysely + "Tämä lause alkaa sanalla DELETE. (3359)"},
        {"SELECT * INTO x FROM Asiakkaat",
         vainKysely + "SELECT ... INTO tekisi kyselyn riveistä uuden taulun. (3359)"},
        // A function that fails is named, in its classic spelling whatever case it was typed in.
        {"SELECT Abs(-9223372036854775808)", "Ylivuoto: luku on liian suuri (funktio Abs) (6)"},
        // A digit count no number has: refused as a negative one is; past a Long, its overflow.
        {"SELECT Round(7.5, 2147483647)", "Virheellinen toimintokutsu tai argumentti (funktio Round) (5)"},
        {"SELECT round(Len(Nimi), -1) FROM Asiakkaat",
         "Virheellinen toimintokutsu tai argumentti (funktio Round) (5)"},
        {"SELECT Round(7.5, 2147483648)", "Ylivuoto: luku on liian suuri (funktio Round) (6)"},
    };
    pelaa([&](frmSQLtilasto& w) {
        kirjoita(w.txtKysely, "SELECT Nimi FROM Asiakkaat");
        h->click(w.cmdSuorita);
        ASSERT_EQ(w.dat.Recordset().RecordCount(), 2);
        for (const auto& t : tapaukset) {
            SCOPED_TRACE(t.sql);
            const QString sql = QString::fromUtf8(t.sql);
            kirjoita(w.txtKysely, sql);
            const QString viesti = "Virhe kyselyssä: " + t.kerrottu + "\r\n\r\n" + sql;
            h->expectMsgBox(viesti);
            h->click(w.cmdSuorita);
            EXPECT_EQ(h->shownBoxes().last(), "PULMA KYSELYÄ SUORITETTAESSA | " + viesti);
            EXPECT_EQ(w.dat.Recordset().RecordCount(), 2); // the previous result stays
        }
    });
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList({"Alfa Oy", "Beeta Ky"}));
    EXPECT_FALSE(kanta.hasTable("x"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SQLikkunaTest, ACancelledQuestionRunsNothingAndLeavesTheWindowFree) {
    QFile f(company + "sqlkysely3.oma");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("txtOtsikko = Tuote\r\ntxtKysely = SELECT Nimike FROM Tuotteet WHERE Tuotenumero = '%1'\r\n"
            "txtKysymys(0) = Tuote?\r\n");
    f.close();
    QFile g(company + "sqlkysely2.oma");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("txtOtsikko = Toinen\r\n");
    g.close();
    h->onModal<frmSQLtilasto>([this](frmSQLtilasto& w) {
        EXPECT_EQ(w.cboKysely.ListIndex(), 3);
        EXPECT_TRUE(w.Caption().contains("valikon kysely 4 = raportti 3"));
        EXPECT_EQ(sarakkeet(w).value(0), "Istunto"); // no new result
        // The window is not stuck: another slot can be chosen.
        h->choose(w.cboKysely, 2);
        EXPECT_EQ(w.txtOtsikko.Text(), "Toinen");
        w.Unload();
    });
    h->expectInputBoxCancel("Tuote?");
    frmSQLtilasto::AjaValikosta(4); // the query menu's fourth entry
}

// A typed query nested past the limit is refused with the ordinary syntax error, and a
// chain of a megabyte of OR terms runs: both in the window, which stays open and usable.
TEST_F(SQLikkunaTest, DeepOrHugeQueriesAreRefusedOrRunAndTheWindowStays) {
    QString syva = "SELECT Nimi FROM Asiakkaat WHERE ";
    for (int i = 0; i < 5000; ++i)
        syva += '(';
    syva += "Numero = '100'";
    for (int i = 0; i < 5000; ++i)
        syva += ')';
    QString ketju = "SELECT Nimi FROM Asiakkaat WHERE Numero = '200'";
    // Some 10 000 terms of a hundred characters: SQLite's time to prepare a chain of texts
    // grows with the square of its terms, and the window prepares the query three times.
    const QString pitka(80, QLatin1Char('x'));
    for (int i = 0; ketju.size() < (1 << 20); ++i)
        ketju += QStringLiteral(" OR Numero = '%1-%2'").arg(pitka).arg(i);
    pelaa([&](frmSQLtilasto& w) {
        h->click(w.optSailyta);
        h->pick(w.mnuMaarita);
        w.txtKysely.setText(syva); // pasted: the box is hidden in this view
        h->expectMsgBox("(3075)\r\n\r\n");
        h->click(w.cmdSuorita);
        EXPECT_TRUE(h->shownBoxes().last().contains("250"))
            << h->shownBoxes().last().left(300).toStdString();
        w.txtKysely.setText(ketju);
        h->click(w.cmdSuorita);
        ASSERT_EQ(w.dat.Recordset().RecordCount(), 1);
        EXPECT_EQ(w.dat.Recordset()["Nimi"].text(), "Beeta Ky");
        EXPECT_TRUE(w.isLoaded());
    });
    EXPECT_TRUE(reports.isEmpty());
}

// A query without end: while it runs the window shows so and Esc stops it, the previous result
// staying; a result too large for memory is refused with a message. Either way the window
// goes on as before.
TEST_F(SQLikkunaTest, ARunningQueryStopsOnEscAndATooLargeOneIsRefused) {
    kanta.Execute("CREATE TABLE Sata (n LONG)");
    kanta.BeginTrans();
    for (int i = 0; i < 100; ++i)
        kanta.Execute(QStringLiteral("INSERT INTO Sata (n) VALUES (%1)").arg(i));
    kanta.CommitTrans();
    const QString loputon = "SELECT a.n, b.n, c.n, d.n, e.n FROM Sata a, Sata b, Sata c, Sata d, Sata e";
    const qint64 raja = db::userQueryResultLimit();
    pelaa([&](frmSQLtilasto& w) {
        h->click(w.optSailyta);
        h->pick(w.mnuMaarita);
        w.txtKysely.setText("SELECT Nimi FROM Asiakkaat");
        h->click(w.cmdSuorita);
        ASSERT_EQ(w.dat.Recordset().RecordCount(), 2);

        // The user presses Esc once the window shows the query running.
        bool naki = false;
        std::function<void()> odota = [&] {
            if (!w.cmdKeskeyta.Visible()) {
                forms::backend().post(odota);
                return;
            }
            naki = w.lblAjossa.Visible() && !w.cmdSuorita.Enabled();
            h->press(forms::vbKeyEscape);
        };
        forms::backend().post(odota);
        w.txtKysely.setText(loputon);
        h->click(w.cmdSuorita);
        EXPECT_TRUE(naki);
        EXPECT_EQ(w.dat.Recordset().RecordCount(), 2); // the previous result stays
        EXPECT_FALSE(w.cmdKeskeyta.Visible());
        EXPECT_TRUE(w.cmdSuorita.Enabled());
        EXPECT_TRUE(w.isLoaded());

        // Memory for a megabyte of result only: the same query is refused, not run for ever.
        db::setUserQueryResultLimit(1 << 20);
        h->expectMsgBox("liian suuri");
        h->click(w.cmdSuorita);
        EXPECT_FALSE(h->shownBoxes().last().contains("vaihe"));
        db::setUserQueryResultLimit(raja);
        EXPECT_EQ(w.dat.Recordset().RecordCount(), 2);

        // And the window still runs queries.
        w.txtKysely.setText("SELECT Nimike FROM Tuotteet");
        h->click(w.cmdSuorita);
        EXPECT_EQ(w.dat.Recordset().RecordCount(), 3);
    });
    db::setUserQueryResultLimit(raja);
    EXPECT_TRUE(reports.isEmpty());
}

// A read-only WITH query is a query; in maintenance mode a refused one is told once; the
// spreadsheet export is a tab file by its name.
TEST_F(SQLikkunaTest, WithQueriesRunRefusalsShowOnceAndTheExportIsATabFile) {
    pelaa([&](frmSQLtilasto& w) {
        // Maintenance mode: the run saves the slot first, and the query runs once.
        kirjoita(w.txtOtsikko, "Nimet");
        kirjoita(w.txtKysely, "WITH Turku AS (SELECT Numero, Nimi FROM Asiakkaat WHERE Paikka = 'turku') "
                              "SELECT Nimi FROM Turku ORDER BY Nimi");
        h->click(w.optSailyta);
        const int ennen = int(h->shownBoxes().size());
        h->click(w.cmdSuorita);
        EXPECT_EQ(int(h->shownBoxes().size()), ennen);
        ASSERT_EQ(w.dat.Recordset().RecordCount(), 1);
        EXPECT_EQ(w.dat.Recordset()["Nimi"].text(), "Alfa Oy");

        kirjoita(w.txtKysely, "DELETE * FROM Asiakkaat");
        h->expectMsgBox("vain yksi tietoja lukeva SELECT-lause");
        h->click(w.cmdSuorita);
        EXPECT_EQ(int(h->shownBoxes().size()), ennen + 1);

        kirjoita(w.txtKysely, "SELECT Numero, Nimi FROM Asiakkaat");
        h->click(w.cmdSuorita);
        h->pick(w.mnuVieExceliin);
    });
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList({"Alfa Oy", "Beeta Ky"}));
    EXPECT_TRUE(QFile::exists(company + "sqltulos.tsv"));
    EXPECT_FALSE(QFile::exists(company + "sqltulos.xls"));
    EXPECT_TRUE(reports.isEmpty());
}

// The spreadsheet export goes to a fixed name in the company folder, where someone who can
// write the folder has left a link (symbolic, then hard) to a file elsewhere: the export is a
// file of its own under that name, and the file elsewhere stays as it was.
TEST_F(SQLikkunaTest, TheExportWritesNoFileThroughALinkPlantedInTheCompanyFolder) {
    const QString muualla = scratch.path() + "/muualla.txt";
    const QString vienti = company + "sqltulos.tsv";
    for (const bool kova : {false, true}) {
        SCOPED_TRACE(kova ? "hard link" : "symbolic link");
        QFile f(muualla);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("MUUALLA\r\n");
        f.close();
        QFile::remove(vienti);
        ASSERT_TRUE(testsupport::istutaLinkki(muualla, vienti, kova));
        pelaa([&](frmSQLtilasto& w) {
            kirjoita(w.txtKysely, "SELECT Numero, Nimi FROM Asiakkaat ORDER BY Nimi");
            h->click(w.cmdSuorita);
            h->pick(w.mnuVieExceliin);
        });
        QFile m(muualla);
        ASSERT_TRUE(m.open(QIODevice::ReadOnly));
        EXPECT_EQ(m.readAll(), QByteArray("MUUALLA\r\n"));
        EXPECT_FALSE(QFileInfo(vienti).isSymLink());
        EXPECT_TRUE(rt::readText(vienti).contains("Alfa Oy"));
    }
    EXPECT_TRUE(reports.isEmpty());
}

// The user saves the SQL window's result as CSV and picks, in the save dialog, the monthly
// export's name where another account has left a link to the user's own file: in the company
// folder, in a sticky folder that everyone may write, and in a transfer folder that account
// made for the group (its own, 2770). The user is told once, naming the link, and the file it
// points to stays as it was. The same name as a link of the user's own still gets the export,
// in the file it points to.
TEST_F(SQLikkunaTest, TheCsvExportWritesNothingThroughAnotherAccountsLinkPickedInTheSaveDialog) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account's link is made by the superuser";
    EuroBasYht2::fe_apppath(); // the data root, as start-up finds it
    const QString profiili = scratch.path() + "/koti/.profile";
    const QString jaettu = scratch.path() + "/jaettu";
    QDir().mkpath(jaettu);
    ASSERT_EQ(::chmod(QFile::encodeName(jaettu).constData(), 01777), 0);
    const QString ryhman = scratch.path() + "/siirrot";
    QDir().mkpath(ryhman);
    ASSERT_EQ(::chown(QFile::encodeName(ryhman).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(ryhman).constData(), 02770), 0);
    for (const QString& nimi : {company + "asiakkaat.txt", jaettu + "/asiakkaat.txt", ryhman + "/asiakkaat.txt"}) {
        for (const uid_t omistaja : {uid_t(65534), ::geteuid()}) {
            const bool toisen = omistaja != ::geteuid();
            SCOPED_TRACE(
                (nimi + (toisen ? ", another account's link" : ", the user's own link")).toStdString());
            QFile p(profiili);
            ASSERT_TRUE(p.open(QIODevice::WriteOnly | QIODevice::Truncate));
            p.write("PATH=/usr/bin\n");
            p.close();
            QFile::remove(nimi);
            ASSERT_EQ(::symlink(QFile::encodeName(profiili).constData(), QFile::encodeName(nimi).constData()),
                      0);
            ASSERT_EQ(::lchown(QFile::encodeName(nimi).constData(), omistaja, omistaja), 0);
            const qsizetype ennen = h->shownBoxes().size();
            pelaa([&](frmSQLtilasto& w) {
                kirjoita(w.txtKysely, "SELECT Numero, Nimi FROM Asiakkaat ORDER BY Nimi");
                h->click(w.cmdSuorita);
                h->expectFileDialog(nimi);
                // The user's own link leads to the file, which the export replaces once asked.
                if (toisen)
                    h->expectMsgBox(rt::chosenLinkMessage(nimi));
                else
                    h->expectMsgBox("Tiedosto " + profiili + " on jo olemassa.", forms::vbYes);
                h->pick(w.mnuTallennaCsv);
            });
            const QStringList naytetyt = h->shownBoxes().mid(ennen);
            EXPECT_EQ(naytetyt.filter("toisen käyttäjän tekemä linkki").size(), toisen ? 1 : 0)
                << naytetyt.join("\n").toStdString();
            EXPECT_TRUE(QFileInfo(nimi).isSymLink());
            QFile luku(profiili);
            ASSERT_TRUE(luku.open(QIODevice::ReadOnly));
            const QByteArray sisalto = luku.readAll();
            if (toisen) {
                EXPECT_EQ(sisalto, "PATH=/usr/bin\n");
            } else {
                EXPECT_TRUE(sisalto.contains("Alfa Oy")) << sisalto.constData();
            }
        }
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SQLikkunaTest, SumPanelsStandOnlyUnderDoubleColumns) {
    pelaa([this](frmSQLtilasto& w) {
        h->click(w.optSailyta);
        kirjoita(w.txtKysely, "SELECT Nimike, [Varastossa kpl], [Keskihinta varastossa] FROM Tuotteet");
        h->click(w.cmdSuorita);
        EXPECT_EQ(nakyvat(w), QStringList({"1=4,00", "2=1,50"}));
        const int vasen1 = w.pnlSaranSumma[1].Left();
        EXPECT_EQ(w.pnlSaranSumma[2].Left(), vasen1 + w.grid.Columns(1).Width());
        kirjoita(w.txtKysely, "SELECT [Varastossa kpl], Nimike FROM Tuotteet WHERE Tuotenumero = 'T9'");
        h->click(w.cmdSuorita);
        EXPECT_TRUE(nakyvat(w).isEmpty()); // no rows, no sums, no message
        kirjoita(w.txtKysely, "SELECT [Varastossa kpl], Nimike FROM Tuotteet");
        h->click(w.cmdSuorita);
        EXPECT_EQ(nakyvat(w), QStringList({"0=4,00"}));
        h->expectMsgBox(
            " 1 - Varastossa kpl: 4,00 (Keskiarvo: 1,33)\r\n 2 - Nimike: 0,00\r\n\r\nRivejä yhteensä  3 kpl");
        h->pick(w.mnuSarakesummat);
    });
}

// A product name longer than its column ("Kattoruuvi sinkitt…") shows whole where the grid has
// room beside its columns: in a predefined statistic and in a query of a slot without stored
// widths. Stored widths stay; texts that all together need more than the room share it.
TEST_F(SQLikkunaTest, ColumnsThatCutTheirTextsAreWidenedWhereTheGridHasRoom) {
    const QString pitka = "Kattoruuvi sinkitty 4,8x35 EPDM-tiivisteellä";
    kanta.Execute("UPDATE Tuotteet SET Nimike = '" + pitka + "' WHERE Tuotenumero = 'T1'");
    kanta.Execute("UPDATE Ostotilausrivit SET Nimike = '" + pitka + "' WHERE Tuotenumero = 'T1'");
    auto mahtuu = [](const frmSQLtilasto& w, int sarake, const QString& teksti) {
        return w.grid.Columns(sarake).Width() >= forms::backend().textWidth(w.grid.Font(), teksti);
    };
    auto leveydet = [](const frmSQLtilasto& w) {
        int summa = 0;
        for (int i = 0; i < w.grid.ColumnCount(); ++i)
            summa += w.grid.Columns(i).Width();
        return summa;
    };

    // The statistic "Ostot tuotteittain" from the purchase menu's family, as the user runs it.
    bool ajettu = false;
    for (const SQLtilastot::Perhe& p : SQLtilastot::perheet())
        for (short i = 0; i < p.maara; ++i) {
            if (SQLtilastot::tilastoTieto(p.laji, i).Otsikko != "Ostot tuotteittain") continue;
            vastaaKysymyksiin(QString());
            h->onModal<frmSQLtilasto>([&](frmSQLtilasto& w) {
                ajettu = true;
                const int nimike = sarakkeet(w).indexOf("Nimike");
                ASSERT_GE(nimike, 0);
                EXPECT_TRUE(mahtuu(w, nimike, pitka)) << w.grid.Columns(nimike).Width();
                EXPECT_LE(leveydet(w), w.grid.Width());
                w.Unload();
            });
            SQLtilastot::AjaSQL(i, p.laji);
        }
    ASSERT_TRUE(ajettu);

    pelaa([&](frmSQLtilasto& w) {
        h->click(w.optSailyta);
        kirjoita(w.txtKysely, "SELECT Tuotenumero, Nimike FROM Tuotteet");
        h->click(w.cmdSuorita);
        EXPECT_TRUE(mahtuu(w, 1, pitka)) << w.grid.Columns(1).Width();
        EXPECT_EQ(w.grid.Columns(0).Width(), 1500); // "T1" was never cut

        // Far more text than the grid holds: the cut columns share the room and still fit.
        kirjoita(w.txtKysely, "SELECT Nimike & Nimike & Nimike AS A, Nimike & Nimike & Nimike AS B, "
                              "Nimike & Nimike & Nimike AS C FROM Tuotteet");
        h->click(w.cmdSuorita);
        EXPECT_GT(w.grid.Columns(0).Width(), 1500);
        EXPECT_EQ(w.grid.Columns(0).Width(), w.grid.Columns(2).Width());
        EXPECT_LE(leveydet(w), w.grid.Width());
    });

    // A stored query run from the menu whose slot holds the widths the user gave: the name's
    // column narrow, as the user made it.
    rt::writeLines(SQLkysely::fe_SlotTiedosto(7),
                   {"txtOtsikko = Tuotteet", "txtKysely = SELECT Tuotenumero, Nimike FROM Tuotteet"});
    rt::writeLines(SQLkysely::fe_SaratTiedosto(7), foundation::gridWidthLines({{1500, true}, {1200, true}}));
    bool valikosta = false;
    h->onModal<frmSQLtilasto>([&](frmSQLtilasto& w) {
        valikosta = w.dat.Recordset().FieldCount() == 2;
        EXPECT_EQ(w.grid.Columns(1).Width(), 1200);
        w.Unload();
    });
    frmSQLtilasto::AjaValikosta(8);
    EXPECT_TRUE(valikosta);
}

TEST(Pikalista, WidthsShareTheUsableWidthCutByTheirLastDigitAndTheHeadingNamesTheAnswers) {
    EXPECT_EQ(SQLkysely::fe_PikalistanLeveydet({1000, 1000, 2000}, 17.5), "4.2;4.2;8.6;");
    EXPECT_EQ(
        SQLkysely::fe_OletusOtsikko({"Alkupäivä", "Loppupäivä", "Kolmas"}, {"1.1.2005", "31.12.2005", ""}),
        "Alkupäivä = 1.1.2005, Loppupäivä = 31.12.2005");
}

TEST_F(SQLikkunaTest, AQuickListAsksForThePrinterOnceAndLeavesItUpright) {
    int aloitukset = 0;
    EuroBasYhteinen::tulostuksenAloitus() = [&] {
        ++aloitukset;
        return true;
    };
    pelaa([this](frmSQLtilasto& w) {
        kirjoita(w.txtOtsikko, "Tuotteet");
        kirjoita(w.txtKysely, "SELECT Tuotenumero, Nimike, [Varastossa kpl] FROM Tuotteet");
        h->click(w.cmdSuorita);
        h->expectInputBox("TULOSTETAAN", "Varastossa");
        h->pick(w.mnuLista[4]); // landscape, font size 10
        // An empty heading prints nothing.
        h->expectInputBoxCancel("TULOSTETAAN");
        h->pick(w.mnuLista[0]);
    });
    EuroBasYhteinen::tulostuksenAloitus() = nullptr;
    EXPECT_EQ(aloitukset, 1);
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_EQ(laser->lastJob().setup.orientation, print::vbPRORLandscape);
    EXPECT_NE(etsi("Tuotteet"), nullptr);
    EXPECT_NE(etsi("Varastossa"), nullptr);
    EXPECT_NE(etsi("Mutteri"), nullptr);
    EXPECT_EQ(print::printer().Orientation(), print::vbPRORPortrait);
}

TEST_F(SQLikkunaTest, AnOwnPrintoutIsDefinedPerSlotOverTheResultsFields) {
    const auto maarittele = [this](const char* nappi) {
        h->onModal<frmOmatuloste>([this, nappi](frmOmatuloste& d) {
            EXPECT_EQ(d.lstKentta[0].items(), QStringList({"", "Tuotenumero", "Nimike"}));
            kirjoita(d.txtMenuNimi, "Nimilista");
            h->choose(d.lstKentta[0], "Nimike");
            kirjoita(d.txtLeveys[0], "5");
            h->click(QString(nappi) == "cmdOK" ? d.cmdOK : d.cmdTallenna);
        });
    };
    pelaa([&](frmSQLtilasto& w) {
        kirjoita(w.txtKysely, "SELECT Tuotenumero, Nimike FROM Tuotteet");
        h->click(w.cmdSuorita);
        maarittele("cmdTallenna"); // the save-only choice prints nothing
        h->pick(w.mnuOmaTuloste[3]);
        EXPECT_TRUE(laser->jobs().empty());
        EXPECT_EQ(w.mnuOmaTuloste[3].Caption(), "Omatuloste 3");
        maarittele("cmdOK");
        h->pick(w.mnuOmaTuloste[3]);
        EXPECT_EQ(w.mnuOmaTuloste[3].Caption(), "Nimilista");
    });
    EXPECT_TRUE(QFile::exists(company + "SQL0tuloste3.oma"));
    ASSERT_EQ(laser->jobs().size(), 1u);
    EXPECT_NE(etsi("Mutteri"), nullptr);
    EXPECT_TRUE(KoGlobaalit::gKortistoRs.isNothing()); // the register's own recordset is back
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SQLikkunaTest, TheSchemaDumpListsTablesWithReadyQueriesInTheEditor) {
    pelaa([this](frmSQLtilasto& w) { h->click(w.cmdKentatMuistioon); });
    QFile f(company + "~sqlkvx.tmp");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString dump = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(dump.startsWith("Tietokanta = " + Globaalit::gdbkvx +
                                "\r\n\r\nTaulukot:\r\n[Myyntitilausotsikot]\r\n"));
    // A table without Double fields ends its block with the date line.
    EXPECT_TRUE(
        dump.contains("Maksuehdot:\r\nSELECT\r\n[Koodi],\r\n[Teksti],\r\nFROM [Maksuehdot]\r\nWHERE\r\n"
                      "CDate([***]) BETWEEN DateValue('%1') AND DateValue('%2') AND\r\n\r\n"));
    EXPECT_TRUE(dump.contains("[Alennusryhmät].[Alennusprosentti] <> 0\r\n"));
    EXPECT_TRUE(dump.contains("[Tuotteet].[Tuotenumero] TEXT (255)\r\n"));
    EXPECT_TRUE(dump.contains("[Tuotteet].[Ostohinta] DOUBLE\r\n"));
    EXPECT_EQ(fake.effects().size(), 1);
}

// ---- The statistics' question dialog ------------------------------------------------------

struct Suodatin {
    const char* laji;
    short indeksi;
    std::vector<const char*> rastit; // check boxes clicked from their initial state
    const char* odotettu;
};

TEST_F(TilastoTest, TheStateFilterTakesTheTickedStatesAndTheCashChoice) {
    const Suodatin tapaukset[] = {
        {"myynti",
         0,
         {},
         "SELECT * FROM Myyntitilausotsikot WHERE (Tila = 'myyntitilaus' OR Tila = 'lähetetty myyntitilaus') "
         "AND "
         "Asiakasnumero = '%1' AND CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')"},
        {"myynti",
         0,
         {"chkTarjous", "chkMyyntitilaus", "chkLahetettyMyyntitilaus", "chkLaskutusmyynti"},
         "SELECT * FROM Myyntitilausotsikot WHERE (Tila = 'tarjous') AND '' & Käteismyynti = 'käteismyynti' "
         "AND "
         "Asiakasnumero = '%1' AND CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')"},
        {"myynti",
         0,
         {"chkMyyntitilaus", "chkLahetettyMyyntitilaus", "chkKateismyynti"},
         "SELECT * FROM Myyntitilausotsikot WHERE  '' & Käteismyynti <> 'käteismyynti' AND "
         "Asiakasnumero = '%1' AND CDate([Tilauspäivä]) BETWEEN DateValue('%2') AND DateValue('%3')"},
        {"myynti",
         0,
         {"chkMyyntitilaus", "chkLahetettyMyyntitilaus"},
         "SELECT * FROM Myyntitilausotsikot WHERE  Asiakasnumero = '%1' AND CDate([Tilauspäivä]) BETWEEN "
         "DateValue('%2') AND DateValue('%3')"},
        {"myynti",
         10,
         {"chkLahetettyMyyntitilaus"},
         "SELECT Tuotenumero, Max(Nimike) AS Tuote, Sum([Määrä]) AS MääräYht, Sum([brutto e]) AS BruttoEuro "
         "FROM "
         "Myyntitilausrivit INNER JOIN Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = "
         "Myyntitilausotsikot.Tunniste "
         "WHERE (Myyntitilausrivit.Tila = 'myyntitilaus') AND Myyjämme = '%1' AND "
         "CDate(Myyntitilausrivit.Tilauspäivä) "
         "BETWEEN DateValue('%2') AND DateValue('%3') GROUP BY Tuotenumero ORDER BY Tuotenumero"},
        {"osto",
         7,
         {"chkOstoslista", "chkSaapunutOstotilaus"},
         "SELECT Tilauspäivä, Sum([Lopullinen kokonaishinta e]) AS Summa FROM Ostotilausotsikot WHERE (Tila "
         "= "
         "'ostoslista' OR Tila = 'ostotilaus') AND CDate(Tilauspäivä) BETWEEN DateValue('%2') AND "
         "DateValue('%3') "
         "GROUP BY Tilauspäivä ORDER BY CDate(Tilauspäivä)"},
    };
    for (const Suodatin& t : tapaukset) {
        h->onModal<frmSQLkysymys>([&](frmSQLkysymys& d) {
            for (const char* nimi : t.rastit)
                for (forms::Control* c : d.Controls())
                    if (c->Name() == nimi) h->click(*c);
            if (d.txtVastaus[0].Visible()) kirjoita(d.txtVastaus[0], "MM");
            kirjoita(d.txtVastaus[1], "1.1.2005");
            kirjoita(d.txtVastaus[2], "31.12.2005");
            h->click(d.cmdOK);
        });
        QString kysely;
        h->onModal<frmSQLtilasto>([&](frmSQLtilasto& w) {
            kysely = w.txtKysely.Text();
            EXPECT_FALSE(w.cboKysely.Visible());
            EXPECT_FALSE(w.txtKysely.Visible());
            w.Unload();
        });
        SQLtilastot::AjaSQL(t.indeksi, t.laji);
        EXPECT_EQ(kysely, QString::fromUtf8(t.odotettu)) << t.laji << " " << t.indeksi;
        QFile::remove(company + (QString(t.laji) == "osto" ? "tilos7.oma"
                                                           : "tilmy" + QString::number(t.indeksi) + ".oma"));
    }
    // A statistic's hand-over writes no slot file.
    for (int k = 0; k < 40; ++k)
        EXPECT_FALSE(QFile::exists(company + "sqlkysely" + QString::number(k) + ".oma"));
}

TEST_F(TilastoTest, TheDialogRefusesABadDateAndKeepsItsAnswersPerStatistic) {
    h->onModal<frmSQLkysymys>([this](frmSQLkysymys& d) {
        EXPECT_EQ(d.Caption(), "Myynti asiakkaittain");
        EXPECT_FALSE(d.txtNimi.Visible()); // no question 1: no name search
        EXPECT_FALSE(d.cmdHaeKaikki.Visible());
        kirjoita(d.txtVastaus[1], "32.1.2005");
        kirjoita(d.txtVastaus[2], "31.12.2006");
        h->click(d.chkTarjous);
        h->expectMsgBox("Päivämäärä 32.1.2005 on virheellistä muotoa. Syötä muodossa esim. " +
                        QDate::currentDate().toString("d.M.yyyy"));
        h->click(d.cmdOK);
        EXPECT_TRUE(d.isLoaded());
        kirjoita(d.txtVastaus[1], "1.1.2005");
        h->click(d.cmdOK);
    });
    luetulos();
    SQLtilastot::AjaSQL(5, "myynti");
    // The quotation of 2006 counts with its box ticked.
    EXPECT_EQ(tulos, QStringList({"100|Alfa Oy|106|744", "200|Beeta Ky|11|111,6"}));
    EXPECT_TRUE(QFile::exists(company + "tilmy5.oma"));

    // Reopened, the statistic shows its previous answers and boxes; cancelling keeps them.
    h->onModal<frmSQLkysymys>([this](frmSQLkysymys& d) {
        EXPECT_EQ(d.txtVastaus[1].Text(), "1.1.2005");
        EXPECT_EQ(d.chkTarjous.Value(), 1);
        h->click(d.cmdPeruuta);
    });
    SQLtilastot::AjaSQL(5, "myynti"); // no report window follows a cancel
}

// A statistic of one of our sellers asks for the seller's code, not a name: "Hae kaikki" lists
// the codes of the orders that hold the typed part, and the one chosen runs the statistic.
TEST_F(TilastoTest, ASellersStatisticAsksForTheCodeAndListsTheCodesOfTheOrders) {
    h->onModal<frmSQLkysymys>([this](frmSQLkysymys& d) {
        EXPECT_EQ(d.Caption(), "Myyjän tilaukset");
        EXPECT_FALSE(d.txtNimi.Visible());
        EXPECT_FALSE(d.cmdHae.Visible());
        EXPECT_FALSE(d.cmdHaeNo.Visible());
        EXPECT_EQ(d.lblAsiakasVinkki.Caption(), "Syötä myyjän tunnus");
        kirjoita(d.txtVastaus[0], "m");
        h->onModal<frmTilastonHaku>([this](frmTilastonHaku& haku) {
            EXPECT_EQ(haku.dat.Recordset().RecordCount(), 1); // MM; KK holds no "m"
            h->click(haku.cmdValitse);
        });
        h->click(d.cmdHaeKaikki);
        EXPECT_EQ(d.txtVastaus[0].Text(), "MM");
        kirjoita(d.txtVastaus[1], "1.1.2005");
        kirjoita(d.txtVastaus[2], "31.12.2005");
        h->click(d.cmdOK);
    });
    luetulos();
    SQLtilastot::AjaSQL(8, "myynti");
    ASSERT_EQ(tulos.size(), 1);
    EXPECT_TRUE(tulos[0].contains("1001")) << tulos[0].toStdString();
}

TEST_F(TilastoTest, TheLookupsFindTheParty) {
    kanta.Execute("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('300', 'D''Artagnan Oy')");
    kanta.Execute("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('400', 'Gamma [vanha] Ab')");
    h->onModal<frmSQLkysymys>([this](frmSQLkysymys& d) {
        EXPECT_EQ(d.lblAsiakas.Caption(), "Asiakas");
        kirjoita(d.txtNimi, "artag"); // a part of the name, any case, an apostrophe in the data
        h->click(d.cmdHae);
        EXPECT_EQ(d.txtVastaus[0].Text(), "300");
        EXPECT_EQ(d.txtNimi.Text(), "D'Artagnan Oy");
        kirjoita(d.txtVastaus[0], "200");
        h->click(d.cmdHaeNo);
        EXPECT_EQ(d.txtNimi.Text(), "Beeta Ky");
        kirjoita(d.txtNimi, "a'b"); // nothing found: nothing changes
        h->click(d.cmdHae);
        EXPECT_EQ(d.txtVastaus[0].Text(), "200");
        // The pattern's own signs typed are searched as they are: "*", "?" and "#" are in no
        // name here, and "[" finds the one name that holds it.
        for (const char* merkit : {"*", "?", "#", "[v]"}) {
            kirjoita(d.txtNimi, merkit);
            h->click(d.cmdHae);
            EXPECT_EQ(d.txtVastaus[0].Text(), "200") << merkit;
        }
        kirjoita(d.txtNimi, "[");
        h->click(d.cmdHae);
        EXPECT_EQ(d.txtVastaus[0].Text(), "400");
        EXPECT_EQ(d.txtNimi.Text(), "Gamma [vanha] Ab");
        kirjoita(d.txtNimi, "oy");
        h->onModal<frmTilastonHaku>([this](frmTilastonHaku& haku) {
            EXPECT_EQ(haku.dat.Recordset().RecordCount(), 2);
            haku.dat.Recordset().MoveLast();
            h->click(haku.cmdValitse);
        });
        h->click(d.cmdHaeKaikki);
        EXPECT_EQ(d.txtVastaus[0].Text(), "300");
        h->click(d.cmdPeruuta);
    });
    SQLtilastot::AjaSQL(0, "myynti");
}

} // namespace
} // namespace raportit
