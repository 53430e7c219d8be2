// Databases from outside the company: nothing their schema carries runs, a file that cannot
// be read without it is refused in Finnish, the outside connection is never the program's own,
// and the plain copy of tables holds only columns and rows.
#include "tests/platform/db/DbTestSupport.h"
#include "tests/support/Lapsiprosessi.h"
#include "tests/support/MuutosKeskenLukemisen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace db;
using namespace dbtest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

QByteArray tavut(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void sql(sqlite3* h, const char* text) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(h, text, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << text;
}

// A file of the kind that comes from another company: a table with rows and a marker table
// that each of its triggers writes into, on every change of the table.
struct Laukaisimin {
    testsupport::ScratchDir dir;
    QString path = dir.file("siirto.qcx");
    Laukaisimin() {
        Database d = CreateDatabase(path);
        sql(d.handle(),
            "CREATE TABLE Tilaukset (Tunniste TEXT(255), Summa DOUBLE);"
            "CREATE TABLE merkki (mista TEXT);"
            "INSERT INTO Tilaukset VALUES ('1', 10), ('2', 20);"
            "CREATE TRIGGER lisays AFTER INSERT ON Tilaukset BEGIN INSERT INTO merkki VALUES ('lisays'); "
            "  UPDATE Tilaukset SET Tunniste = '1' WHERE rowid = NEW.rowid; END;"
            "CREATE TRIGGER muutos AFTER UPDATE ON Tilaukset BEGIN INSERT INTO merkki VALUES ('muutos'); "
            "  INSERT INTO Tilaukset VALUES ('1', 0); END;"
            "CREATE TRIGGER poisto BEFORE DELETE ON Tilaukset BEGIN INSERT INTO merkki VALUES ('poisto'); "
            "END;");
        d.Close();
    }
    // The marker rows and the table's rows as the program's own opening reads them.
    QStringList merkit() {
        Database d = OpenDatabase(path, false, true);
        QStringList out;
        for (Recordset rs = d.OpenRecordset("SELECT mista FROM merkki", dbOpenSnapshot); !rs.Eof();
             rs.MoveNext())
            out << rs[0].text();
        d.Close();
        return out;
    }
    QStringList tilaukset() {
        Database d = OpenDatabase(path, false, true);
        QStringList out;
        for (Recordset rs = d.OpenRecordset("Tilaukset", dbOpenSnapshot); !rs.Eof(); rs.MoveNext())
            out << rs[0].text() + '=' + rs[1].text();
        d.Close();
        return out;
    }
};

TEST(DbOutside, NoTriggerOfTheFileFiresAndItsTablesReadAndWriteAsPlainData) {
    Laukaisimin f;
    {
        Database d = openOutsideDatabase(f.path, false);
        d.Execute("UPDATE Tilaukset SET Tunniste = Tunniste & 'x'");
        d.Execute("INSERT INTO Tilaukset (Tunniste, Summa) VALUES ('3', 30)");
        d.Execute("DELETE FROM Tilaukset WHERE Tunniste = '2x'");
        Recordset rs = d.OpenRecordset("Tilaukset", dbOpenDynaset);
        rs.AddNew();
        rs["Tunniste"] = "4";
        rs.Update();
        rs.Close();
        d.Close();
    }
    EXPECT_EQ(f.merkit(), QStringList());
    EXPECT_EQ(f.tilaukset(), (QStringList{"1x=10", "3=30", "4="}));

    // The program's own opening of the same file, at the same time, keeps its triggers: the
    // two openings never share a connection.
    Database oma = OpenDatabase(f.path);
    Database ulko = openOutsideDatabase(f.path, false);
    EXPECT_NE(oma.handle(), ulko.handle());
    ulko.Execute("UPDATE Tilaukset SET Summa = 1 WHERE Tunniste = '3'");
    EXPECT_EQ(f.merkit(), QStringList());
    oma.Execute("UPDATE Tilaukset SET Summa = 2 WHERE Tunniste = '3'");
    EXPECT_EQ(f.merkit(), (QStringList{"muutos", "lisays"}));
    // And a second outside opening for writing shares the first's.
    EXPECT_EQ(openOutsideDatabase(f.path, false).handle(), ulko.handle());
    ulko.Close();
    oma.Close();
}

TEST(DbOutside, AFileThatNeedsItsSchemaToRunIsRefusedInFinnishNamingWhat) {
    // What a read-only opening never writes needs no refusal there: a check or a default runs
    // only with a write, and then the statement is refused before anything runs.
    const struct {
        const char* nimi;
        const char* rakenne; // made on the program's own connection, where our functions exist
        bool lukuKielletty, kirjoitusKielletty;
        const char* sanoo; // in the refusal after the file's name
    } tapaukset[] = {
        {"nakyma",
         "CREATE TABLE t (a TEXT, b TEXT); CREATE VIEW Tilaukset AS SELECT abs(random()) AS Tunniste", true,
         true, "siinä on näkymä (view) \"Tilaukset\""},
        {"laskettu", "CREATE TABLE t (a TEXT, b TEXT AS (kv_cat(a, a)))", true, true,
         "kutsuu funktiota kv_cat()"},
        {"tarkistus", "CREATE TABLE t (a TEXT CHECK (kv_cat(a, 'x') <> 'yx'), b TEXT)", false, true,
         "kutsuu funktiota kv_cat()"},
        {"oletus", "CREATE TABLE t (a TEXT DEFAULT (kv_datetext('2020-01-01')), b TEXT)", false, false, ""},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        testsupport::ScratchDir dir;
        const QString path = dir.file(QString::fromUtf8(t.nimi) + ".kvx");
        {
            Database d = CreateDatabase(path);
            sql(d.handle(), t.rakenne);
            d.Close();
        }
        const QByteArray ennen = tavut(path);
        for (bool lukuun : {true, false}) {
            SCOPED_TRACE(lukuun ? "luku" : "kirjoitus");
            try {
                Database d = openOutsideDatabase(path, lukuun);
                EXPECT_FALSE(lukuun ? t.lukuKielletty : t.kirjoitusKielletty);
                // Nothing of the schema runs: a write that needs the default is refused.
                if (!lukuun) EXPECT_NE(errorOf([&] { d.Execute("INSERT INTO t (b) VALUES ('x')"); }), 0);
                d.Close();
            } catch (const OutsideDatabaseRefused& e) {
                EXPECT_TRUE(lukuun ? t.lukuKielletty : t.kirjoitusKielletty);
                EXPECT_EQ(e.number, korvio::err::DatabaseNotRecognized);
                EXPECT_THAT(e.description.toStdString(),
                            HasSubstr(("Tietokantaa " + path + " ei luettu: ").toStdString()));
                EXPECT_THAT(e.description.toStdString(), HasSubstr(t.sanoo));
            }
        }
        EXPECT_EQ(errorOf([&] { copyOutsideTables(path, dir.file("kopio.tmp"), {"t"}); }),
                  t.lukuKielletty ? korvio::err::DatabaseNotRecognized : 0);
        EXPECT_EQ(QFile::exists(dir.file("kopio.tmp")), !t.lukuKielletty);
        EXPECT_EQ(tavut(path), ennen);
        // The program's own files open as ever.
        EXPECT_NO_THROW(OpenDatabase(path).Close());
    }
}

TEST(DbOutside, OutsideConnectionsOnlyReadWhatTheyAttachAndAReadingLeavesTheFileAsItWas) {
    ScratchDb yritys; // the program's own file, with counters and their triggers
    ScratchDb::makeTable(yritys.d, "Numerot", {{"Nro", dbLong, 0}});
    yritys.d.Execute("CREATE TABLE Laskuri (Id COUNTER, Nimi TEXT(20))");
    yritys.d.Close();
    Laukaisimin f;
    const QByteArray ennen = tavut(f.path);
    Database d = openOutsideDatabase(f.path);
    EXPECT_FALSE(d.Updatable());
    EXPECT_EQ(errorOf([&] { d.Execute("UPDATE Tilaukset SET Summa = 0"); }), korvio::err::ReadOnlyDatabase);
    const QString in = " IN '" + yritys.path + "'";
    EXPECT_EQ(errorOf([&] { d.Execute("INSERT INTO Laskuri" + in + " (Nimi) VALUES ('x')"); }),
              korvio::err::ReadOnlyDatabase);
    Recordset rs = d.OpenRecordset("SELECT Count(*) FROM Asiakkaat" + in, dbOpenSnapshot);
    EXPECT_EQ(rs[0].Value().toInt(), 3);
    rs.Close();
    d.Close();
    Database w = openOutsideDatabase(f.path, false);
    EXPECT_EQ(errorOf([&] { w.Execute("INSERT INTO Laskuri" + in + " (Nimi) VALUES ('x')"); }),
              korvio::err::ReadOnlyDatabase);
    w.Close();
    EXPECT_EQ(tavut(f.path), ennen);
    Database tarkistus = OpenDatabase(yritys.path);
    EXPECT_EQ(tarkistus.getTableDefs()["Laskuri"].RecordCount(), 0);
    tarkistus.Close();
}

TEST(DbOutside, ThePlainCopyHoldsTheTablesColumnsAndRowsAndNothingElse) {
    testsupport::ScratchDir dir;
    const QString lahde = dir.file("lahde.kvx");
    {
        Database d = CreateDatabase(lahde);
        d.Execute(
            "CREATE TABLE [Myyntitilausotsikot] (Tunniste TEXT(20), Muistio MEMO, Summa DOUBLE, Id COUNTER)");
        sql(d.handle(),
            "CREATE TABLE Vapaa (a, b INTEGER, c BLOB);"
            "CREATE TABLE merkki (x);"
            "CREATE INDEX i ON Vapaa (b);"
            "CREATE TRIGGER t AFTER INSERT ON Vapaa BEGIN INSERT INTO merkki VALUES (1); END;"
            "INSERT INTO Myyntitilausotsikot (Tunniste, Muistio, Summa) VALUES ('5', '00100', 1.5), "
            "  ('6', NULL, -2);"
            "INSERT INTO Vapaa VALUES (7, '8', x'00ff'), ('teksti', 9.5, NULL);"
            "DELETE FROM merkki;");
        d.Close();
    }
    const QByteArray ennen = tavut(lahde);
    const QString kopio = dir.file("kopio.tmp");
    copyOutsideTables(lahde, kopio, {"myyntitilausotsikot", "Vapaa"});
    EXPECT_EQ(tavut(lahde), ennen);

    Database d = OpenDatabase(kopio);
    EXPECT_EQ(d.getTableDefs().names(), (QStringList{"Myyntitilausotsikot", "Vapaa"}));
    QStringList kaava;
    {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(d.handle(),
                                     "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master", -1, &st,
                                     nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            kaava << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    EXPECT_EQ(kaava,
              (QStringList{
                  "table Myyntitilausotsikot: CREATE TABLE \"Myyntitilausotsikot\" (\"Tunniste\" TEXT(20), "
                  "\"Muistio\" MEMO TEXT, \"Summa\" DOUBLE, \"Id\" COUNTER INTEGER)",
                  "table Vapaa: CREATE TABLE \"Vapaa\" (\"a\", \"b\" LONG INTEGER, \"c\" LONGBINARY BLOB)",
              }));
    QStringList rivit;
    for (Recordset rs =
             d.OpenRecordset("SELECT Tunniste, Muistio, Summa, Id FROM Myyntitilausotsikot", dbOpenSnapshot);
         !rs.Eof(); rs.MoveNext())
        rivit << QStringList{rs[0].text(), rs[1].text(), rs[2].text(), rs[3].text()}.join('|');
    // The stored kinds of the values, as SQLite keeps them.
    {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(
                      d.handle(),
                      "SELECT typeof(Muistio) || '|' || typeof(a) || '|' || a || '|' || typeof(b) || '|' "
                      "|| b || '|' || hex(c) FROM Myyntitilausotsikot, Vapaa",
                      -1, &st, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW)
            rivit << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    EXPECT_EQ(rivit, (QStringList{"5|00100|1,5|1", "6||-2|2", "text|integer|7|integer|8|00FF",
                                  "text|text|teksti|real|9.5|", "null|integer|7|integer|8|00FF",
                                  "null|text|teksti|real|9.5|"}));
    d.Close();

    // A missing table, or a target already there: no copy made, nothing replaced.
    EXPECT_EQ(errorOf([&] {
                  copyOutsideTables(lahde, dir.file("puuttuu.tmp"), {"Vapaa", "Ei ole"});
              }),
              korvio::err::TableNotFound);
    EXPECT_FALSE(QFile::exists(dir.file("puuttuu.tmp")));
    const QByteArray kopioEnnen = tavut(kopio);
    EXPECT_EQ(errorOf([&] { copyOutsideTables(lahde, kopio, {"Vapaa"}); }),
              korvio::err::DatabaseAlreadyExists);
    EXPECT_EQ(tavut(kopio), kopioEnnen);
}

// The names in a folder.
QStringList nimet(const QString& kansio) {
    return QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A computed column's expression is its maker's: one computed at each reading (VIRTUAL) would
// here make 20 MB per row. The plain copy leaves it out and keeps the stored columns, a stored
// computed column's value as the file holds it (its expression, rewritten in the schema, is
// never run again); a statement that would read the computed column is refused in Finnish,
// naming it; and what the schema may still compute on a write (a default of 20 MB) is refused
// for its length. Played in a child with limited memory and time, so that a computation fails
// the test instead of stopping it.
TEST(DbOutside, AComputedColumnOfTheFileIsNeverComputed) {
    testsupport::ScratchDir dir;
    const QString lahde = dir.file("rivit.kvx");
    {
        Database d = CreateDatabase(lahde);
        sql(d.handle(),
            "CREATE TABLE Rivit (Tunniste TEXT(20), Summa DOUBLE, "
            "  Iso TEXT AS (printf('%.*c', 20000000, 'x')), Kaksin DOUBLE AS (Summa * 2) STORED,"
            "  Oletus TEXT DEFAULT (zeroblob(20000000)));"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
            "  INSERT INTO Rivit (Tunniste, Summa, Oletus) SELECT i, i + 0.5, 'o' FROM n;"
            "PRAGMA writable_schema = ON;"
            "UPDATE sqlite_master SET sql = replace(sql, '(Summa * 2)', '(printf(''%.*c'', 20000000, ''z''))') "
            "  WHERE name = 'Rivit';"
            // A table of a module this program lacks, which no reading here touches.
            "INSERT INTO sqlite_master VALUES ('table', 'Muu', 'Muu', 0, 'CREATE VIRTUAL TABLE Muu USING eiole(a)');");
        d.Close();
    }
    const QByteArray ennen = tavut(lahde);
    const QString kopio = dir.file("kopio.tmp");
    const QString rivit = dir.file("rivit.txt");
    const int rc = testsupport::rajatullaMuistilla(qint64(256) << 20, [&] {
        ::alarm(20);
        QStringList out;
        copyOutsideTables(lahde, kopio, {"Rivit"});
        Database k = OpenDatabase(kopio, false, true);
        for (Recordset rs = k.OpenRecordset("Rivit", dbOpenSnapshot); !rs.Eof(); rs.MoveNext()) {
            QStringList rivi;
            for (int i = 0; i < rs.getFields().Count(); ++i)
                rivi << rs[i].Name() + '=' + rs[i].text().left(10);
            out << rivi.join(' ');
        }
        k.Close();
        Database d = openOutsideDatabase(lahde);
        for (const char* lause : {"Rivit", "SELECT * FROM Rivit WHERE Summa > 5"}) {
            try {
                d.OpenRecordset(lause, dbOpenSnapshot).Close();
                out << "luettu";
            } catch (const OutsideDatabaseRefused& e) {
                out << e.description;
            }
        }
        Recordset rs = d.OpenRecordset("SELECT Count(*), Sum(Summa) FROM Rivit", dbOpenSnapshot);
        out << rs[0].text() + ' ' + rs[1].text();
        rs.Close();
        d.Close();
        // A write: the default its schema computes.
        Database w = openOutsideDatabase(lahde, false);
        try {
            w.Execute("INSERT INTO Rivit (Tunniste, Summa) VALUES ('11', 1)");
            out << "kirjoitettu";
        } catch (const OutsideDatabaseRefused& e) {
            out << e.description;
        }
        w.Close();
        QFile f(rivit);
        if (!f.open(QIODevice::WriteOnly)) return 101;
        f.write(out.join('\n').toUtf8());
        return 0;
    });
    ASSERT_EQ(rc, 0);
    const QStringList saatu = QString::fromUtf8(tavut(rivit)).split('\n');
    ASSERT_EQ(saatu.size(), 14) << saatu.join("\n").toStdString();
    EXPECT_EQ(saatu[0], "Tunniste=1 Summa=1,5 Kaksin=3 Oletus=o");
    EXPECT_EQ(saatu[9], "Tunniste=10 Summa=10,5 Kaksin=21 Oletus=o");
    const QString laskettu = "Tietokantaa " + lahde + " ei luettu: sen taulun \"Rivit\" sarake \"Iso\" on laskettu sarake.";
    // The layer's recordset of a table reads its stored columns only.
    EXPECT_EQ(saatu[10], "luettu");
    EXPECT_THAT(saatu[11].toStdString(), HasSubstr(laskettu.toStdString()));
    EXPECT_EQ(saatu[12], "10 60");
    EXPECT_EQ(saatu[13], "Tietokannan " + lahde +
                             " käsittely keskeytyi: arvo olisi pitempi kuin 16 Mt, eikä ohjelma käsittele niin "
                             "pitkiä arvoja muualta tulleessa tietokannassa. Tietokanta on ennallaan.");
    EXPECT_LT(QFileInfo(kopio).size(), 64 * 1024);
    EXPECT_EQ(tavut(lahde), ennen);
}

// A file in WAL mode read from outside, in a folder this account may not write: read as it
// stands, nothing made beside it, the file unchanged. While a WAL beside it holds changes that
// are not in the file yet, reading the file alone would miss them: refused in Finnish, naming
// the WAL, and nothing made beside it either.
TEST(DbOutside, AFileInWalModeIsReadWithNothingWrittenBesideIt) {
    testsupport::ScratchDir dir;
    const QString kansio = dir.file("vain-luku");
    QDir().mkpath(kansio);
    const QString tyhjana = kansio + "/wal.kvx";
    const QString muutoksin = kansio + "/muutoksin.kvx";
    {
        Database d = CreateDatabase(tyhjana);
        sql(d.handle(), "CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('1'), ('2'); PRAGMA journal_mode = WAL;"
                        "INSERT INTO t VALUES ('3');");
        d.Close();
        // A writer in WAL mode still at work: its last rows only in the WAL, copied with it.
        const QString elossa = dir.file("elossa.kvx");
        QFile::copy(tyhjana, elossa);
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(elossa).constData(), &h), SQLITE_OK);
        sql(h, "PRAGMA wal_autocheckpoint = 0; INSERT INTO t VALUES ('4');");
        ASSERT_TRUE(QFile::copy(elossa, muutoksin));
        ASSERT_TRUE(QFile::copy(elossa + "-wal", muutoksin + "-wal"));
        sqlite3_close(h);
    }
    ASSERT_EQ(nimet(kansio), (QStringList{"muutoksin.kvx", "muutoksin.kvx-wal", "wal.kvx"}));
    ASSERT_EQ(tavut(tyhjana).mid(18, 2), QByteArray("\x02\x02"));
    const QByteArray ennen = tavut(tyhjana) + tavut(muutoksin) + tavut(muutoksin + "-wal");
    ASSERT_EQ(::chmod(QFile::encodeName(kansio).constData(), 0555), 0);
    const QString tulos = dir.file("tulos.txt");
    const QString kopio = dir.file("kopio.tmp");
    const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
        QStringList out;
        try {
            Database d = openOutsideDatabase(tyhjana);
            Recordset rs = d.OpenRecordset("SELECT Count(*) FROM t", dbOpenSnapshot);
            out << rs[0].text();
            rs.Close();
            d.Close();
            copyOutsideTables(tyhjana, kopio, {"t"});
            Database k = OpenDatabase(kopio);
            Recordset kr = k.OpenRecordset("SELECT Count(*) FROM t", dbOpenSnapshot);
            out << kr[0].text();
            kr.Close();
            k.Close();
        } catch (const korvio::RuntimeError& e) {
            out << QString::number(e.number) + ' ' + e.description;
        }
        try {
            openOutsideDatabase(muutoksin).Close();
            out << "luettu";
        } catch (const OutsideDatabaseRefused& e) {
            out << e.description;
        }
        QFile f(tulos);
        if (!f.open(QIODevice::WriteOnly)) return 101;
        f.write(out.join('\n').toUtf8());
        return 0;
    });
    ::chmod(QFile::encodeName(kansio).constData(), 0755);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(QString::fromUtf8(tavut(tulos)).split('\n'),
              (QStringList{"3", "3",
                           "Tietokantaa " + muutoksin + " ei luettu: osa sen tiedoista on vielä sen vieressä "
                               "olevassa tiedostossa " + muutoksin + "-wal (WAL), ja sen lukeminen kirjoittaisi "
                               "tiedostoja tietokannan viereen. Avaa tietokanta ohjelmassa, jolla se on tehty, ja "
                               "sulje ohjelma, jolloin tiedot siirtyvät tietokantaan; yritä sitten uudelleen. "
                               "Tietokanta on ennallaan."}));
    EXPECT_EQ(nimet(kansio), (QStringList{"muutoksin.kvx", "muutoksin.kvx-wal", "wal.kvx"}));
    EXPECT_EQ(tavut(tyhjana) + tavut(muutoksin) + tavut(muutoksin + "-wal"), ennen);
}

// A file that another program changes while this one reads it (here, once the schema is read
// and before any row is, a sound file of another layout copied over it) is refused in Finnish,
// naming the file and saying that it changed while it was read; tried again, the file reads as
// it now stands. So for a file in rollback mode and for one in WAL mode (read as it stands). A
// file that is malformed from the start is not told so: SQLite's own finding stands for it.
TEST(DbOutside, AFileChangedWhileReadIsToldSoAndAMalformedOneIsNot) {
    testsupport::ScratchDir dir;
    // Another file: its first table keeps its rows in a tree of another kind (WITHOUT ROWID),
    // where the file read keeps the orders.
    const QString toinen = dir.file("toinen.qcx");
    {
        Database t = CreateDatabase(toinen);
        sql(t.handle(), "CREATE TABLE Asetukset (Avain TEXT PRIMARY KEY, Arvo TEXT) WITHOUT ROWID;"
                        "INSERT INTO Asetukset VALUES ('versio', '2');"
                        "CREATE TABLE Tilaukset (Tunniste TEXT(255), Summa DOUBLE);"
                        "INSERT INTO Tilaukset VALUES ('7', 70);");
        t.Close();
    }
    ASSERT_TRUE(passesIntegrityCheck(toinen));
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "WAL" : "rollback");
        const QString polku = dir.file(wal ? "wal.qcx" : "siirto.qcx");
        const QString rikki = dir.file(wal ? "wal-rikki.qcx" : "rikki.qcx");
        {
            Database d = CreateDatabase(polku);
            sql(d.handle(), "CREATE TABLE Tilaukset (Tunniste TEXT(255), Summa DOUBLE);"
                            "INSERT INTO Tilaukset VALUES ('1', 10), ('2', 20), ('3', 30);");
            if (wal) sql(d.handle(), "PRAGMA journal_mode = WAL");
            d.Close();
        }
        // Malformed from the start: the orders' first page (the second of the file, after the
        // schema's) is of no kind.
        ASSERT_TRUE(QFile::copy(polku, rikki));
        {
            QFile f(rikki);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QByteArray otsake = f.read(100);
            ASSERT_TRUE(f.seek(quint8(otsake[16]) << 8 | quint8(otsake[17])));
            ASSERT_EQ(f.write(QByteArray(1, '\x00')), 1);
        }
        ASSERT_FALSE(passesIntegrityCheck(rikki));

        Database d;
        {
            testsupport::MuutosKeskenLukemisen muutos(polku, [&] {
                ASSERT_TRUE(testsupport::MuutosKeskenLukemisen::kirjoitaPaalle(polku, tavut(toinen)));
            });
            d = openOutsideDatabase(polku);
            try {
                Recordset rs = d.OpenRecordset("SELECT Summa FROM Tilaukset", dbOpenSnapshot);
                ADD_FAILURE() << "read " << rs.RecordCount() << " rows";
            } catch (const OutsideDatabaseRefused& e) {
                EXPECT_EQ(e.number, korvio::err::DatabaseNotRecognized);
                EXPECT_EQ(e.description,
                          "Tietokantaa " + polku +
                              " ei luettu: se muuttui kesken lukemisen, kun sitä kirjoitettiin tai "
                              "sen päälle kopioitiin toista tiedostoa. Yritä uudelleen, kun "
                              "tiedosto on valmis.");
            }
            EXPECT_TRUE(muutos.tehty());
        }
        // Tried again, as the message says.
        d.Close();
        d = openOutsideDatabase(polku);
        Recordset rs = d.OpenRecordset("SELECT Summa FROM Tilaukset", dbOpenSnapshot);
        EXPECT_EQ(rs[0].text(), "70");
        rs.Close();
        d.Close();

        Database r = openOutsideDatabase(rikki);
        try {
            r.OpenRecordset("SELECT Summa FROM Tilaukset", dbOpenSnapshot).Close();
            ADD_FAILURE() << "a malformed file read";
        } catch (const korvio::RuntimeError& e) {
            EXPECT_EQ(e.number, korvio::err::DatabaseNotRecognized);
            // Told in Finnish, naming the file; the engine's words go to the error log.
            EXPECT_THAT(e.description.toStdString(),
                        HasSubstr(rikki.toStdString() + " ei ole ohjelman tuntema"));
            EXPECT_THAT(e.detail.toStdString(), HasSubstr("database disk image is malformed"));
            EXPECT_THAT(e.description.toStdString(), Not(HasSubstr("muuttui")));
        }
        r.Close();
    }
}

} // namespace
