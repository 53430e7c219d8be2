// What a user reads of a statement the layer refuses or the engine cannot run: Finnish that
// names what is wrong (the word a statement begins with, the date, the kind of object and its
// name), with the engine's own words kept in the detail. And a database made or opened where
// its folder is not: the folder named, or the file that stands where a folder should be.
#include "DbTestSupport.h"
#include "platform/db/DbInternal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <optional>

using namespace db;

namespace {

// English words that a description must not hold (the names of objects and SQL's own words
// aside, which the check leaves out).
const QRegularExpression& englishWords() {
    static const QRegularExpression english(
        QStringLiteral("\\b(the|no such|error|cannot|expected|missing|unknown|not|found|already|exists|"
                       "too few|invalid|statement|query|more than|one|index|table|view|trigger|date|time|"
                       "operator|read-only|named|there is)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return english;
}

// The description without the names it quotes ('table x already' is a name, not English).
QString withoutNames(QString text) {
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    return text.remove(quoted);
}

// Runs `run`, which must raise the error `number` told as `told`; the error raised, for what a
// case checks further (none when nothing was).
std::optional<korvio::RuntimeError> expectRaised(const std::function<void()>& run, int number, const QString& told) {
    const std::optional<korvio::RuntimeError> e = dbtest::raisedBy(run);
    if (!e) {
        ADD_FAILURE() << "no error";
        return e;
    }
    EXPECT_EQ(e->number, number);
    EXPECT_EQ(e->description, told);
    return e;
}

} // namespace

TEST(DbErrorTexts, RefusedAndFailedStatementsAreToldInFinnishNamingWhatIsWrong) {
    dbtest::ScratchDb s;
    s.d.Execute("CREATE INDEX ix ON Asiakkaat (Numero)");
    s.d.Execute("CREATE INDEX [table x already] ON Asiakkaat (Nimi)");
    const QString vainKysely = QStringLiteral("Tässä sallitaan vain yksi tietoja lukeva SELECT-lause. ");
    const QString alku = QStringLiteral(
        ". Lauseen pitää alkaa sanalla SELECT, INSERT, UPDATE, DELETE, CREATE, ALTER, DROP tai TRANSFORM.");
    // A register's own SQL condition runs as this query (the condition after WHERE).
    const auto ehto = [&](const QString& e) {
        s.d.openUserQuery("SELECT * FROM [Asiakkaat] WHERE " + e, UserTyped::Condition);
    };
    const QString ehdossa =
        QStringLiteral("Ehdossa ei voi olla toista lausetta. Puolipisteen (;) jälkeen on toinen lause.");
    // A statement that stops short: what it lacks at its end.
    const auto lopussa = [](const char* puuttuu) {
        return QStringLiteral("Syntaksivirhe (%1) kyselylausekkeen lopussa.").arg(QString::fromUtf8(puuttuu));
    };
    const struct {
        const char* what;
        std::function<void()> run;
        int number;
        QString told;       // the whole description
        QString engineSaid; // in the detail ("" when the layer found it itself)
    } cases[] = {
        // A second statement: after a condition told as such, with the number of a filter's.
        {"a second statement after a register's condition", [&] { ehto("Numero = 1; DELETE FROM Asiakkaat"); },
         korvio::err::SyntaxErrorInSql, ehdossa, ""},
        {"a second statement after a search's filter",
         [&] {
             Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
             rs.setFilter("Numero = 1; SELECT 2");
             rs.OpenRecordset();
         },
         korvio::err::SyntaxErrorInSql, ehdossa, ""},
        {"a second statement after a criterion",
         [&] { s.d.OpenRecordset("Asiakkaat", dbOpenDynaset).FindFirst("Numero = 1; SELECT 2"); },
         korvio::err::SyntaxErrorInSql, ehdossa, ""},
        // After a query of the user's own, or a statement of the program, told as such.
        {"a second statement after a user's query",
         [&] { s.d.openUserQuery("SELECT 1; DELETE FROM Asiakkaat"); }, korvio::err::QueryNotReadOnly,
         vainKysely + "Puolipisteen (;) jälkeen on toinen lause.", ""},
        {"a second statement after a statement",
         [&] { s.d.Execute("DELETE FROM Asiakkaat WHERE 1 = 0; SELECT 2"); }, korvio::err::SyntaxErrorInSql,
         "Tässä sallitaan vain yksi lause. Puolipisteen (;) jälkeen on toinen lause.", ""},
        {"a bracket left open", [&] { ehto("(Numero = '1001'"); }, korvio::err::SyntaxErrorInQuery,
         lopussa("sulkeva sulkumerkki ')' puuttuu"), ""},
        {"a function's bracket left open", [&] { s.d.openUserQuery("SELECT Left(Nimi, 2"); },
         korvio::err::SyntaxErrorInQuery, lopussa("sulkeva sulkumerkki ')' puuttuu"), ""},
        {"no value after an operator", [&] { ehto("Numero ="); }, korvio::err::SyntaxErrorInQuery,
         lopussa("operaattorin '=' jälkeen puuttuu arvo"), ""},
        {"no value after a word operator, the ';' aside", [&] { ehto("Nimi like ;"); },
         korvio::err::SyntaxErrorInQuery, lopussa("operaattorin 'like' jälkeen puuttuu arvo"), ""},
        {"no value after a comma", [&] { s.d.openUserQuery("SELECT Nimi,"); },
         korvio::err::SyntaxErrorInQuery, lopussa("pilkun jälkeen puuttuu arvo"), ""},
        {"no value after a bracket", [&] { ehto("Left("); }, korvio::err::SyntaxErrorInQuery,
         lopussa("sulkumerkin '(' jälkeen puuttuu arvo"), ""},
        {"nothing after WHERE", [&] { s.d.openUserQuery("SELECT Nimi FROM Asiakkaat WHERE"); },
         korvio::err::SyntaxErrorInQuery, lopussa("sanan WHERE jälkeen puuttuu lauseke"), ""},
        {"no table after FROM", [&] { s.d.openUserQuery("SELECT Nimi FROM"); },
         korvio::err::SyntaxErrorInQuery, lopussa("taulun nimi puuttuu"), ""},
        {"BETWEEN without its AND", [&] { ehto("Alennus BETWEEN 1"); }, korvio::err::SyntaxErrorInQuery,
         lopussa("sana AND puuttuu"), ""},
        // Cut right after a qualifier's dot or bang: the name that follows it is missing.
        {"nothing after a qualifier's dot", [&] { s.d.openUserQuery("SELECT * FROM Asiakkaat AS V WHERE V."); },
         korvio::err::SyntaxErrorInQuery, lopussa("kentän nimi puuttuu"), ""},
        {"nothing after a qualifier's dot in brackets", [&] { ehto("([Asiakkaat]. ;"); },
         korvio::err::SyntaxErrorInQuery, lopussa("kentän nimi puuttuu"), ""},
        {"nothing after a qualifier in a subquery",
         [&] { ehto("Numero IN (SELECT W!"); }, korvio::err::SyntaxErrorInQuery, lopussa("kentän nimi puuttuu"), ""},
        // Short of the end, the fault is quoted from where it is.
        {"no value after an operator before ORDER BY", [&] { ehto("Numero = ORDER BY Nimi"); },
         korvio::err::SyntaxErrorInQuery,
         "Syntaksivirhe (operandi puuttuu) kyselylausekkeessa 'ORDER BY Nimi'.", ""},
        {"no name after a qualifier's dot before an operator", [&] { ehto("Asiakkaat. = 1"); },
         korvio::err::SyntaxErrorInQuery, "Syntaksivirhe (odotettiin: kentän nimi) kyselylausekkeessa '= 1'.", ""},
        // A ";" that is part of a text is no second statement.
        {"text after a text that holds a ';'", [&] { ehto("Nimi = 'a;b' Nimi"); }, korvio::err::SyntaxErrorInSql,
         "SQL-lauseen lopun jälkeen on merkkejä.", ""},
        {"a date that is none in a register's condition", [&] { ehto("Numero > #32/13/2024#"); },
         korvio::err::SyntaxErrorInQuery,
         "Syntaksivirhe kyselylausekkeessa: virheellinen päivämäärä #32/13/2024# (muoto #kk/pp/vvvv#, "
         "#pp.kk.vvvv# tai #vvvv-kk-pp#).",
         ""},
        {"not a query", [&] { s.d.openUserQuery("DELETE FROM Asiakkaat"); }, korvio::err::QueryNotReadOnly,
         vainKysely + "Tämä lause alkaa sanalla DELETE.", ""},
        {"an empty query", [&] { s.d.openUserQuery("  "); }, korvio::err::QueryNotReadOnly,
         vainKysely + "Kysely on tyhjä.", ""},
        {"SELECT ... INTO", [&] { s.d.openUserQuery("SELECT Nimi INTO Kopio FROM Asiakkaat"); },
         korvio::err::QueryNotReadOnly, vainKysely + "SELECT ... INTO tekisi kyselyn riveistä uuden taulun.", ""},
        {"COMMIT", [&] { s.d.Execute("COMMIT"); }, korvio::err::InvalidSqlStatement,
         "Virheellinen SQL-lause: se alkaa sanalla COMMIT" + alku, ""},
        {"PARAMETERS", [&] { s.d.OpenRecordset("PARAMETERS [Alku] Text"); }, korvio::err::InvalidSqlStatement,
         "Virheellinen SQL-lause: se alkaa sanalla PARAMETERS" + alku, ""},
        {"a time that is none", [&] { s.d.OpenRecordset("SELECT * FROM Asiakkaat WHERE [Toimitettu pvm] > #25:99#"); },
         korvio::err::SyntaxErrorInQuery,
         "Syntaksivirhe kyselylausekkeessa: virheellinen kellonaika #25:99# (muoto #tt:mm# tai #tt:mm:ss#).", ""},
        // The classic engine named an index within its table; the file keeps it as "table.name".
        {"an index made twice", [&] { s.d.Execute("CREATE INDEX ix ON Asiakkaat (Alennus)"); },
         korvio::err::TableAlreadyExists, "Taulussa 'Asiakkaat' on jo indeksi 'ix'.",
         "index Asiakkaat.ix already exists"},
        {"an index whose name holds the engine's words",
         [&] { s.d.Execute("CREATE INDEX [table x already] ON Asiakkaat (Alennus)"); },
         korvio::err::TableAlreadyExists, "Taulussa 'Asiakkaat' on jo indeksi 'table x already'.",
         "index Asiakkaat.table x already already exists"},
        {"a table made twice", [&] { s.d.Execute("CREATE TABLE Asiakkaat (Nimi TEXT(10))"); },
         korvio::err::TableAlreadyExists, "Taulu 'Asiakkaat' on jo olemassa.", ""},
        {"a table named as an index", [&] { s.d.Execute("CREATE TABLE [Asiakkaat.ix] (Nimi TEXT(10))"); },
         korvio::err::TableAlreadyExists, "Tietokannassa on jo indeksi 'Asiakkaat.ix'.",
         "there is already an index named Asiakkaat.ix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<korvio::RuntimeError> e = expectRaised(c.run, c.number, c.told);
        if (!e)
            continue;
        EXPECT_FALSE(englishWords().match(withoutNames(e->description)).hasMatch()) << e->description.toStdString();
        if (!c.engineSaid.isEmpty())
            EXPECT_TRUE(e->detail.contains(c.engineSaid)) << e->detail.toStdString();
    }
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
}

// A name of the query that is in none of its tables leads the text: the user misspelt it, and
// "too few parameters" is only how the engine took it. The number stays the classic one.
TEST(DbErrorTexts, AMisspeltFieldLeadsWithTheNameNotFound) {
    dbtest::ScratchDb s;
    const std::function<void()> runs[] = {
        [&] { s.d.openUserQuery("SELECT Nimi, Ostohnta FROM Asiakkaat"); },
        [&] { s.d.Execute("UPDATE Asiakkaat SET Nimi = Ostohnta"); },
    };
    for (const auto& run : runs) {
        const std::optional<korvio::RuntimeError> e = dbtest::raisedBy(run);
        if (!e) {
            ADD_FAILURE() << "no error";
            continue;
        }
        EXPECT_EQ(e->number, korvio::err::TooFewParameters);
        EXPECT_TRUE(e->description.startsWith("Nimeä Ostohnta ei löydy kyselyn taulujen kentistä.")) << e->description.toStdString();
        EXPECT_TRUE(e->description.contains("(liian vähän parametreja)")) << e->description.toStdString();
    }
}

// The engine names a view, a trigger or a table whose name is taken in its own way, quoting the
// name as the statement wrote it: told with the kind of object and the bare name.
TEST(DbErrorTexts, WhatTheEngineSaysOfATakenNameIsReadForItsKindAndName) {
    dbtest::ScratchDb s;
    sqlite3* h = s.d.handle();
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE VIEW \"v already\" AS SELECT 1; CREATE TABLE \"T \"\"a\"\"\" (x);"
                           "CREATE TRIGGER [tr table] AFTER INSERT ON Asiakkaat BEGIN SELECT 1; END;"
                           "CREATE INDEX \"x.y\" ON Asiakkaat (Nimi);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const struct {
        const char* sql;
        QString told;
    } cases[] = {
        {"CREATE VIEW \"v already\" AS SELECT 2", "Näkymä 'v already' on jo olemassa."},
        {"CREATE TABLE [v already] (x)", "Näkymä 'v already' on jo olemassa."},
        {"CREATE TABLE \"T \"\"a\"\"\" (y)", "Taulu 'T \"a\"' on jo olemassa."},
        {"CREATE TRIGGER `tr table` AFTER DELETE ON Asiakkaat BEGIN SELECT 1; END",
         "Laukaisin 'tr table' on jo olemassa."},
        {"CREATE TABLE u (x); ALTER TABLE u RENAME TO [T \"a\"]", "Tietokannassa on jo taulu tai indeksi 'T \"a\"'."},
        {"CREATE INDEX [T \"a\"] ON Asiakkaat (Numero)", "Tietokannassa on jo taulu 'T \"a\"'."},
        // An index of a table whose name is not of the form "table.name" is told by its own name.
        {"CREATE INDEX 'x.y' ON Asiakkaat (Numero)", "Indeksi 'x.y' on jo olemassa."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const int rc = sqlite3_exec(h, c.sql, nullptr, nullptr, nullptr);
        ASSERT_NE(rc, SQLITE_OK);
        const QString engine = QString::fromUtf8(sqlite3_errmsg(h));
        try {
            raiseSqlite(h, rc, QString::fromUtf8(c.sql));
        } catch (const korvio::RuntimeError& e) {
            EXPECT_EQ(e.number, korvio::err::TableAlreadyExists);
            EXPECT_EQ(e.description, c.told);
            EXPECT_TRUE(e.detail.startsWith(engine)) << e.detail.toStdString();
        }
    }
}

// A database made in a folder that is not there names that folder (not the file as a folder);
// one made or opened through a file (teksti.txt/x) names that file as standing where a folder
// is needed; a missing database is told with what to check.
TEST(DbErrorTexts, ADatabaseWhereNoFolderIsNamesTheFolderOrTheFileInItsPlace) {
    testsupport::ScratchDir dir;
    const QString teksti = dir.file("teksti.txt");
    {
        QFile f(teksti);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    const QString tarkista = QStringLiteral("Tarkista nimi (onko muistitikku tai verkkolevy kiinni?) ja yritä uudelleen.");
    const QString tiedostoPolulla = "Tiedosto " + teksti +
                                    " on polulla kansion paikalla, eikä sen sisään voi tehdä tiedostoja. "
                                    "Tarkista nimi ja yritä uudelleen.";
    const struct {
        const char* what;
        std::function<void()> run;
        int number;
        QString told;
    } cases[] = {
        {"made in a missing folder", [&] { CreateDatabase(dir.file("puuttuu/uusi.kvx")); }, korvio::err::PathNotFound,
         "Tietokantaa " + dir.file("puuttuu/uusi.kvx") + " ei voitu luoda. Kansiota " + dir.file("puuttuu") +
             " ei löydy. " + tarkista},
        {"made through a file", [&] { CreateDatabase(teksti + "/uusi.kvx"); }, korvio::err::PathNotFound,
         "Tietokantaa " + teksti + "/uusi.kvx ei voitu luoda. " + tiedostoPolulla},
        {"made in a folder below a file", [&] { CreateDatabase(teksti + "/a/uusi.kvx"); }, korvio::err::PathNotFound,
         "Tietokantaa " + teksti + "/a/uusi.kvx ei voitu luoda. " + tiedostoPolulla},
        {"opened through a file", [&] { OpenDatabase(teksti + "/x.kvx"); }, korvio::err::CannotOpenDatabaseFile,
         "Tietokantaa " + teksti + "/x.kvx ei löydy. " + tiedostoPolulla},
        {"opened and missing", [&] { OpenDatabase(dir.file("puuttuu.kvx")); }, korvio::err::CannotOpenDatabaseFile,
         "Tietokantaa " + dir.file("puuttuu.kvx") + " ei löydy. " + tarkista},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectRaised(c.run, c.number, c.told);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"teksti.txt"});
}
