// Databases and table definitions: the file the layer writes, types read back, shared
// connections, transactions, compact and backup, statements and user queries.
#include "DbTestSupport.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/Lapsiprosessi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

using namespace db;
using dbtest::errorOf;
using dbtest::ScratchDb;

namespace {

QString sqliteCli(const QString& path, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, sql});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString storageClass(Database& d, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.handle(), sql.toUtf8().constData(), -1, &st, nullptr);
    QString r;
    if (sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return r;
}

} // namespace

TEST(DbFile, CreatedDatabasePassesTheSqliteToolsIntegrityCheck)
{
    ScratchDb s;
    s.d.Close();
    EXPECT_EQ(sqliteCli(s.path, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(sqliteCli(s.path, "PRAGMA journal_mode;"), "delete");
    EXPECT_EQ(sqliteCli(s.path, "SELECT count(*) FROM Asiakkaat;"), "3");
}

TEST(DbFile, NewFileGetsItsHeaderWithItsFirstTransactionOrWhenLeftEmpty)
{
    testsupport::ScratchDir dir;
    auto header = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(16) : QByteArray();
    };
    const QByteArray sqlite("SQLite format 3\0", 16);
    // Its header and its first table commit together.
    const QString yksi = dir.file("yksi.kvx");
    Database d = CreateDatabase(yksi);
    d.BeginTrans();
    d.Execute("CREATE TABLE T (A TEXT(10))");
    d.CommitTrans();
    EXPECT_EQ(commitCount(yksi), 1);
    EXPECT_EQ(header(yksi), sqlite);
    // A first transaction rolled back, and a file nothing is written to, still leave a
    // valid database behind.
    const QString peruttu = dir.file("peruttu.kvx");
    d = CreateDatabase(peruttu);
    d.BeginTrans();
    d.Execute("CREATE TABLE T (A TEXT(10))");
    d.Rollback();
    d.Close();
    EXPECT_EQ(header(peruttu), sqlite);
    EXPECT_EQ(sqliteCli(peruttu, "SELECT count(*) FROM sqlite_master;"), "0");
    const QString tyhja = dir.file("tyhja.kvx");
    CreateDatabase(tyhja).Close();
    EXPECT_EQ(header(tyhja), sqlite);
    EXPECT_EQ(sqliteCli(tyhja, "PRAGMA integrity_check;"), "ok");
}

TEST(DbFile, CreatingOverAnExistingFileIsRefused)
{
    ScratchDb s;
    EXPECT_EQ(errorOf([&] { CreateDatabase(s.path); }), korvio::err::DatabaseAlreadyExists);
    EXPECT_EQ(errorOf([&] { OpenDatabase(s.dir.file("puuttuu.kvx")); }), korvio::err::CannotOpenDatabaseFile);
    QFile junk(s.dir.file("roska.kvx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(errorOf([&] { OpenDatabase(junk.fileName()); }), korvio::err::DatabaseNotRecognized);
}

TEST(DbTypes, EveryClassicTypeReadsBackWithItsAffinity)
{
    struct Case {
        const char* name;
        FieldType type;
        int size;
        FieldType back;
        int backSize;
        int attributes;
        const char* affinityProbe; // value stored, then typeof() expected
        const char* storedAs;
    };
    const Case cases[] = {
        {"Teksti", dbText, 40, dbText, 40, 34, "'00100'", "text"},
        {"Muistio", dbMemo, 0, dbMemo, 0, 34, "'00100'", "text"},
        {"Tavu", dbByte, 0, dbByte, 1, 33, "'7'", "integer"},
        {"Lyhyt", dbInteger, 0, dbInteger, 2, 33, "'12'", "integer"},
        {"Pitkä", dbLong, 0, dbLong, 4, 33, "'12'", "integer"},
        {"Yksi", dbSingle, 0, dbSingle, 4, 33, "'1.5'", "real"},
        {"Tupla", dbDouble, 0, dbDouble, 8, 33, "'1.5'", "real"},
        {"Raha", dbCurrency, 0, dbCurrency, 8, 33, "'2'", "real"},
        {"Pvm", dbDate, 0, dbDate, 8, 33, "'2024-12-31'", "text"},
        {"Kyllä", dbBoolean, 0, dbBoolean, 1, 33, "'1'", "integer"},
        {"Kuva", dbLongBinary, 0, dbLongBinary, 0, 34, "x'00'", "blob"},
    };
    ScratchDb s;
    TableDef td = s.d.CreateTableDef("Tyypit");
    for (const auto& c : cases)
        td.Fields().Append(td.CreateField(QString::fromUtf8(c.name), c.type, c.size));
    FieldDef counter = td.CreateField("Laskuri", dbLong);
    counter.setAttributes(dbFixedField | dbAutoIncrField | dbUpdatableField);
    td.Fields().Append(counter);
    s.d.getTableDefs().Append(td);

    Database again = OpenDatabase(s.path);
    TableDef back = again.getTableDefs()["TYYPIT"];
    ASSERT_EQ(back.Fields().Count(), int(std::size(cases)) + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldDef f = back.Fields()[QString::fromUtf8(c.name)];
        EXPECT_EQ(f.Type(), c.back);
        EXPECT_EQ(f.Size(), c.backSize);
        EXPECT_EQ(f.Attributes(), c.attributes);
        again.Execute(QStringLiteral("DELETE FROM Tyypit"));
        // Raw SQL: the probe values are given to SQLite as they are, so that only the
        // declared type decides how they are stored.
        sqlite3_exec(again.handle(), QStringLiteral("INSERT INTO Tyypit (\"%1\") VALUES (%2)").arg(QString::fromUtf8(c.name), c.affinityProbe).toUtf8().constData(), nullptr, nullptr, nullptr);
        EXPECT_EQ(storageClass(again, QStringLiteral("SELECT typeof(\"%1\") FROM Tyypit").arg(QString::fromUtf8(c.name))), c.storedAs);
    }
    EXPECT_EQ(back.Fields()["Laskuri"].Attributes(), 49);
}

TEST(DbTypes, MemoKeepsLeadingZerosAndDatesRoundTrip)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    rs.AddNew();
    rs["Nimi"] = "Uusi";
    rs["Muistio1"] = "00100";
    rs["Toimitettu pvm"] = QDate(2024, 12, 31);
    rs.Update();
    rs.AddNew();
    rs["Nimi"] = "Kello";
    rs["Toimitettu pvm"] = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 58));
    rs.Update();

    Recordset back = OpenDatabase(s.path).OpenRecordset("SELECT * FROM Asiakkaat WHERE Nimi = 'Uusi'", dbOpenSnapshot);
    EXPECT_EQ(back["Muistio1"].Value(), QVariant(QStringLiteral("00100")));
    EXPECT_EQ(back["Toimitettu pvm"].Value(), QVariant(QDate(2024, 12, 31)));
    Recordset clock = s.d.OpenRecordset("SELECT * FROM Asiakkaat WHERE Nimi = 'Kello'");
    EXPECT_EQ(clock["Toimitettu pvm"].Value(), QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 58))));
    EXPECT_EQ(storageClass(s.d, "SELECT \"Toimitettu pvm\" FROM Asiakkaat WHERE Nimi = 'Uusi'"), "2024-12-31");
}

TEST(DbTypes, StoredOrderIsInsertionOrderAlsoAfterInsertSelectOrderBy)
{
    ScratchDb s;
    ScratchDb::makeTable(s.d, "Kopio", {{"Nimi", dbText, 255}, {"Numero", dbText, 255}});
    s.d.Execute("INSERT INTO Kopio (Nimi, Numero) SELECT Nimi, Numero FROM Asiakkaat ORDER BY Numero DESC");
    EXPECT_EQ(s.d.RecordsAffected(), 3);
    Recordset rs = s.d.OpenRecordset("Kopio");
    QStringList order;
    for (; !rs.Eof(); rs.MoveNext())
        order << rs["Numero"].text();
    EXPECT_EQ(order, QStringList({"1003", "1002", "1001"}));
    Recordset orig = s.d.OpenRecordset("Asiakkaat");
    EXPECT_EQ(orig["Nimi"].text(), QString::fromUtf8("Öljy Oy"));
}

TEST(DbTableDefs, NamesWithoutRegardToCaseAndFieldChanges)
{
    ScratchDb s;
    ScratchDb::makeTable(s.d, "Myyjät", {{"Nimi", dbText, 50}});
    ScratchDb::makeTable(s.d, "Asiakaskohtainen hinnasto", {{"Asiakasnumero", dbText, 255}, {"Hinta", dbDouble, 0}});
    TableDefs tds = s.d.getTableDefs();
    EXPECT_EQ(tds.names(), QStringList({"Asiakkaat", "Myyjät", "Asiakaskohtainen hinnasto"}));
    EXPECT_TRUE(tds.contains("MYYJÄT"));
    EXPECT_TRUE(tds.contains("asiakaskohtainen HINNASTO"));
    EXPECT_EQ(s.d.tableName("myyjät"), QString::fromUtf8("Myyjät"));
    EXPECT_EQ(errorOf([&] { tds["Toimittajat"]; }), korvio::err::ItemNotInCollection);

    // Append a field to a table that exists: it lands at the end.
    TableDef myyjat = tds["myyjät"];
    FieldDef kieli = myyjat.CreateField("Kieli", dbText, 255);
    myyjat.Fields().Append(kieli);
    EXPECT_EQ(OpenDatabase(s.path).getTableDefs()["Myyjät"].Fields()[1].Name(), "Kieli");
    EXPECT_EQ(errorOf([&] { myyjat.Fields().Append(myyjat.CreateField("kieli", dbText)); }), korvio::err::FieldAlreadyExists);

    // Rename a field and a table, then drop it.
    myyjat.Fields()["Kieli"].setName("Kielikoodi");
    EXPECT_TRUE(s.d.getTableDefs()["Myyjät"].Fields().contains("Kielikoodi"));
    s.d.getTableDefs()["Myyjät"].setName("Toimittajat");
    EXPECT_TRUE(s.d.hasTable("toimittajat"));
    EXPECT_EQ(errorOf([&] { s.d.getTableDefs().Append(s.d.getTableDefs()["Toimittajat"]); }), korvio::err::TableAlreadyExists);
    s.d.getTableDefs().Delete("TOIMITTAJAT");
    EXPECT_FALSE(s.d.hasTable("Toimittajat"));
    EXPECT_EQ(errorOf([&] { s.d.getTableDefs().Delete("Toimittajat"); }), korvio::err::ItemNotInCollection);
}

TEST(DbTableDefs, RequiredZeroLengthAndDefaultHold)
{
    ScratchDb s;
    TableDef td = s.d.CreateTableDef("Ehdot");
    FieldDef a = td.CreateField("Pakollinen", dbText, 10);
    a.setRequired(true);
    a.setAllowZeroLength(false);
    FieldDef b = td.CreateField("Oletus", dbDouble);
    b.setDefaultValue(7.5);
    td.Fields().Append(a);
    td.Fields().Append(b);
    s.d.getTableDefs().Append(td);

    TableDef back = OpenDatabase(s.path).getTableDefs()["Ehdot"];
    EXPECT_TRUE(back.Fields()["Pakollinen"].Required());
    EXPECT_FALSE(back.Fields()["Pakollinen"].AllowZeroLength());
    EXPECT_TRUE(s.d.getTableDefs()["Asiakkaat"].Fields()["Nimi"].AllowZeroLength());
    EXPECT_EQ(back.Fields()["Oletus"].DefaultValue().toDouble(), 7.5);

    Recordset rs = s.d.OpenRecordset("Ehdot");
    rs.AddNew();
    EXPECT_EQ(errorOf([&] { rs["Pakollinen"] = ""; }), korvio::err::FieldCannotBeZeroLength);
    EXPECT_EQ(errorOf([&] { rs["Pakollinen"] = "liian pitkä teksti"; }), korvio::err::FieldTooSmall);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), korvio::err::FieldRequired);
    rs["Pakollinen"] = "x";
    rs.Update();
    rs.MoveFirst();
    EXPECT_EQ(rs["Oletus"].asDouble(), 7.5);
}

TEST(DbConnection, DatabasesOnOneFileShareTheConnection)
{
    ScratchDb s;
    Database a = OpenDatabase(s.path);
    Database b = OpenDatabase(s.dir.path() + "/./yritys.kvx");
    EXPECT_EQ(a.handle(), b.handle());
    EXPECT_EQ(a.handle(), s.d.handle());
    Recordset rs = a.OpenRecordset("Asiakkaat");
    a.Close();
    // Closing one Database closes its own recordsets but not the file for the others.
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), korvio::err::ObjectInvalid);
    EXPECT_EQ(b.OpenRecordset("Asiakkaat").RecordCount(), 3);
    EXPECT_EQ(errorOf([&] { a.OpenRecordset("Asiakkaat"); }), korvio::err::ObjectInvalid);
}

TEST(DbConnection, ReadOnlyDatabaseRefusesChanges)
{
    ScratchDb s;
    Database ro = OpenDatabase(s.path, false, true);
    EXPECT_EQ(errorOf([&] { ro.Execute("DELETE FROM Asiakkaat"); }), korvio::err::ReadOnlyDatabase);
    Recordset rs = ro.OpenRecordset("Asiakkaat", dbOpenDynaset);
    EXPECT_FALSE(rs.Updatable());
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), korvio::err::NotUpdatable);
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
}

// A folder this user may not write to: a change of a file in it, or of a file attached
// from it to a file elsewhere, cannot make its journal there, and a new file cannot be made
// in it. Each is told in Finnish with the folder to check, and the file stays as it was.
TEST(DbConnection, AFolderThatCannotBeWrittenIsNamedInTheMessage)
{
    ScratchDb muualla;
    ScratchDb s;
    const QString kansio = QFileInfo(s.path).absolutePath();
    const struct {
        const char* nimi;
        std::function<void()> teko;
    } tapaukset[] = {
        {"a change of the file", [&] { s.d.Execute("DELETE FROM Asiakkaat"); }},
        {"a change of the file attached to another",
         [&] {
             muualla.d.immediateTransaction([&] {
                 muualla.d.Execute("DELETE FROM Asiakkaat WHERE Numero = '1001'");
                 muualla.d.Execute(QStringLiteral("DELETE FROM Asiakkaat IN '%1'").arg(s.path));
             });
         }},
        {"a new file", [&] { CreateDatabase(s.dir.file("uusi.kvx")); }},
    };
    const QString ennen = sqliteCli(s.path, ".dump") + sqliteCli(muualla.path, ".dump");
    ASSERT_TRUE(QFile::setPermissions(kansio, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString odotettu = korvio::noWriteAccessMessage(QDir::toNativeSeparators(kansio));
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
            if (QFile koe(s.dir.file("koe")); koe.open(QIODevice::WriteOnly))
                return 100;
            try {
                t.teko();
            } catch (const korvio::RuntimeError& e) {
                if (e.description == odotettu)
                    return 0;
                std::fprintf(stderr, "%d %s\n", e.number, qPrintable(e.description));
                return 1;
            }
            return 2;
        });
        EXPECT_NE(rc, 100) << "the folder could be written to in the child";
        EXPECT_EQ(rc, 0);
    }
    QFile::setPermissions(kansio, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(sqliteCli(s.path, ".dump") + sqliteCli(muualla.path, ".dump"), ennen);
    EXPECT_FALSE(QFile::exists(s.dir.file("uusi.kvx")));
}

// A database file that this account may only read (a copy from a read-only medium, a file
// kept 0444) still opens for reading, as ever: its rows are read, and a change is refused with
// 3027, the file as it was. (Only a link or a swap met at the opening is refused outright.)
TEST(DbFile, AFileThatMayOnlyBeReadOpensForReading)
{
    ScratchDb s;
    s.d.Close();
    const QString ennen = sqliteCli(s.path, ".dump");
    ASSERT_EQ(::chmod(QFile::encodeName(s.path).constData(), 0444), 0);
    const int rc = testsupport::ilmanYlikayttajanOikeuksia([&] {
        if (QFile koe(s.path); koe.open(QIODevice::ReadWrite))
            return 100;
        try {
            Database d = OpenDatabase(s.path);
            if (d.OpenRecordset("Asiakkaat").RecordCount() != 3)
                return 1;
            d.Execute("DELETE FROM Asiakkaat");
            return 2;
        } catch (const korvio::RuntimeError& e) {
            if (e.number == korvio::err::ReadOnlyDatabase)
                return 0;
            std::fprintf(stderr, "%d %s\n", e.number, qPrintable(e.description));
            return 3;
        }
    });
    EXPECT_NE(rc, 100) << "the file could be written in the child";
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(sqliteCli(s.path, ".dump"), ennen);
}

TEST(DbStatements, ErrorsArriveWithTheirClassicNumbers)
{
    ScratchDb s;
    struct Case {
        const char* what;
        std::function<void()> run;
        int number;
    };
    const Case cases[] = {
        {"missing table", [&] { s.d.OpenRecordset("Tuotteet"); }, korvio::err::TableNotFound},
        {"missing table in SQL", [&] { s.d.OpenRecordset("SELECT * FROM Tuotteet"); }, korvio::err::TableNotFound},
        {"missing table in Execute", [&] { s.d.Execute("DELETE FROM Tuotteet"); }, korvio::err::TableNotFound},
        {"unknown field in Execute", [&] { s.d.Execute("UPDATE Asiakkaat SET Nimi = Tuntematon"); }, korvio::err::TooFewParameters},
        {"select through Execute", [&] { s.d.Execute("SELECT * FROM Asiakkaat"); }, korvio::err::CannotExecuteSelect},
        {"second statement", [&] { s.d.Execute("DELETE FROM Asiakkaat; DROP TABLE Asiakkaat"); }, korvio::err::SyntaxErrorInSql},
        {"commit without begin", [&] { s.d.CommitTrans(); }, korvio::err::InvalidOperation},
        {"nothing", [&] { Database().OpenRecordset("Asiakkaat"); }, korvio::err::ObjectVariableNotSet},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.run), c.number) << c.what;
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);

    s.d.Execute("CREATE UNIQUE INDEX ux ON Asiakkaat (Numero)");
    EXPECT_EQ(errorOf([&] { s.d.Execute("INSERT INTO Asiakkaat (Numero) VALUES ('1001')"); }), korvio::err::DuplicateKey);
}

// What a user reads of a failed statement is Finnish and names what failed (the table, the
// field, the function, the file); the engine's own words and the statement are the error's
// detail, kept for the error log.
TEST(DbStatements, ErrorsAreToldInFinnishNamingWhatFailed) {
    ScratchDb s;
    s.d.Execute("CREATE UNIQUE INDEX ux ON Asiakkaat (Numero)");
    const QString puuttuu = s.dir.file("puuttuu.kvx");
    struct Case {
        const char* what;
        std::function<void()> run;
        QString told;       // in the description
        QString engineSaid; // in the detail ("" when the layer found it itself)
    };
    const Case cases[] = {
        {"missing table", [&] { s.d.OpenRecordset("SELECT * FROM Tuotteet"); }, "'Tuotteet'", ""},
        {"unknown field", [&] { s.d.Execute("UPDATE Asiakkaat SET Nimi = Tuntematon"); }, "Tuntematon", ""},
        {"syntax", [&] { s.d.OpenRecordset("SELECT Nimi, FROM Asiakkaat"); }, "Syntaksivirhe", ""},
        {"unknown function", [&] { s.d.OpenRecordset("SELECT Puuttuva(Nimi) FROM Asiakkaat"); }, "'Puuttuva'",
         ""},
        {"file of IN missing", [&] { s.d.OpenRecordset("SELECT * FROM Asiakkaat IN '" + puuttuu + "'"); },
         "Tietokantaa " + puuttuu + " ei löydy", ""},
        {"compacting a missing file", [&] { CompactDatabase(puuttuu, s.dir.file("uusi.kvx")); },
         "Tietokantaa " + puuttuu + " ei löydy", ""},
        {"duplicate key", [&] { s.d.Execute("INSERT INTO Asiakkaat (Numero) VALUES ('1001')"); },
         "kenttä Asiakkaat.Numero", "UNIQUE constraint failed: Asiakkaat.Numero"},
    };
    static const QRegularExpression english(
        QStringLiteral(
            "\\b(the|no such|error|cannot|couldn't|expected|missing|unknown|not found|already|too few)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const korvio::RuntimeError& e) {
            EXPECT_TRUE(e.description.contains(c.told, Qt::CaseInsensitive))
                << c.what << ": " << e.description.toStdString();
            EXPECT_FALSE(english.match(e.description).hasMatch())
                << c.what << ": " << e.description.toStdString();
            if (!c.engineSaid.isEmpty())
                EXPECT_TRUE(e.detail.contains(c.engineSaid)) << c.what << ": " << e.detail.toStdString();
        }
    }
}

// A function of the caller's: the classic SQL passes its calls through, Null reaches it as
// Null, and an error it raises ends the statement as that error and changes nothing.
TEST(DbStatements, ACallersFunctionRunsInTheStatementAndItsErrorIsRaisedAsItsOwn)
{
    ScratchDb s;
    s.d.defineFunction("kv_tupla", [](const QVariant& v) -> QVariant {
        if (v.isNull()) return QStringLiteral("tyhjä");
        if (v.toDouble() > 4) korvio::raise(korvio::err::TypeMismatch, QStringLiteral("Liian suuri: ") + v.toString());
        return v.toDouble() * 2;
    });
    s.d.Execute("UPDATE Asiakkaat SET Alennus = kv_tupla(Alennus), Muistio1 = kv_tupla(Muistio1) WHERE Alennus < 4");
    db::Recordset rs = s.d.OpenRecordset("SELECT Numero, Alennus, Muistio1 FROM Asiakkaat ORDER BY Numero");
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows << rs[0].text() + '|' + rs[1].text() + '|' + rs[2].text();
    EXPECT_EQ(rows, QStringList({"1001|0|tyhjä", "1002|5|tyhjä", "1003|5|"}));

    try {
        s.d.Execute("UPDATE Asiakkaat SET Nimi = 'X', Alennus = kv_tupla(Alennus)");
        ADD_FAILURE() << "no error";
    } catch (const korvio::RuntimeError& e) {
        EXPECT_EQ(e.number, korvio::err::TypeMismatch);
        EXPECT_EQ(e.description, "Liian suuri: 5");
    }
    EXPECT_EQ(s.d.OpenRecordset("SELECT * FROM Asiakkaat WHERE Nimi = 'X'").RecordCount(), 0);
    // A later failure of another kind is not taken for the function's.
    EXPECT_EQ(errorOf([&] { s.d.Execute("DELETE FROM Tuotteet"); }), korvio::err::TableNotFound);
}

TEST(DbStatements, UserQueriesRunReadOnlyOrNotAtAll)
{
    ScratchDb s;
    Recordset ok = s.d.openUserQuery("SELECT Numero, Alennus FROM Asiakkaat ORDER BY Numero");
    EXPECT_EQ(ok.RecordCount(), 3);
    EXPECT_EQ(ok["Numero"].text(), "1001");
    EXPECT_FALSE(ok.Updatable());

    const char* refused[] = {"DELETE FROM Asiakkaat", "SELECT 1; DROP TABLE Asiakkaat", "UPDATE Asiakkaat SET Nimi = ''",
                             "DROP TABLE Asiakkaat", "SELECT 1;DELETE FROM Asiakkaat", "ATTACH 'x.db' AS x",
                             "PRAGMA journal_mode = WAL"};
    for (const char* sql : refused)
        EXPECT_EQ(errorOf([&] { s.d.openUserQuery(sql); }), korvio::err::QueryNotReadOnly) << sql;
    EXPECT_TRUE(s.d.hasTable("Asiakkaat"));
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
    EXPECT_EQ(sqliteCli(s.path, "PRAGMA journal_mode;"), "delete");
    // A typing error in one query is reported as the error it is, not as a second statement.
    const int virhe = errorOf([&] { s.d.openUserQuery("SELECT Numero FROM Asiakkaat WHERE"); });
    EXPECT_NE(virhe, korvio::err::QueryNotReadOnly);
    EXPECT_NE(virhe, 0);

    // Another database named in the query is attached read-only, also under a folder
    // whose name holds blanks, Ä and a quote.
    QDir(s.dir.path()).mkpath(QString::fromUtf8("Yritys Ä'n kansio"));
    const QString otherPath = s.dir.file(QString::fromUtf8("Yritys Ä'n kansio/toinen.kvx"));
    ASSERT_TRUE(QFile::copy(s.path, otherPath));
    Recordset counted = s.d.openUserQuery(QStringLiteral("SELECT Count(*) AS N FROM Asiakkaat IN '%1'").arg(QString(otherPath).replace("'", "''")));
    EXPECT_EQ(counted["N"].asInt(), 3);
    EXPECT_EQ(storageClass(s.d, "SELECT count(*) FROM pragma_database_list"), "1");
}

TEST(DbTransactions, AFileAttachedReadOnlyIsReadByPlainNamesAndNeverChanged)
{
    // A work database with a company file attached read-only: the work database's own tables
    // are written, the attached file's tables are read by their plain names and refuse change.
    ScratchDb yritys;
    yritys.d.Execute("CREATE TABLE [Tuoterivit] ([Tuotenumero] TEXT (255), [Määrä] DOUBLE)");
    yritys.d.Execute("INSERT INTO Tuoterivit VALUES ('A', 2)");
    yritys.d.Close();
    testsupport::ScratchDir kansio;
    Database tyo = CreateDatabase(kansio.file("tyo.tmp"));
    tyo.attach(yritys.path, true);
    tyo.Execute("SELECT Tuotenumero, Sum([Määrä]) AS m INTO zzTilasto FROM Tuoterivit GROUP BY Tuotenumero");
    EXPECT_TRUE(tyo.hasTable("zzTilasto"));
    EXPECT_EQ(tyo.OpenRecordset("zzTilasto").Fields("m").asDouble(), 2.0);
    for (const char* muutos : {"DELETE * FROM Tuoterivit", "DROP TABLE Asiakkaat",
                               "INSERT INTO Tuoterivit VALUES ('B', 1)"})
        EXPECT_THROW(tyo.Execute(muutos), korvio::RuntimeError) << muutos;
    tyo.Close();
    Database tarkistus = OpenDatabase(yritys.path);
    EXPECT_EQ(tarkistus.OpenRecordset("Tuoterivit").RecordCount(), 1);
    EXPECT_EQ(tarkistus.OpenRecordset("Asiakkaat").RecordCount(), 3);
    EXPECT_FALSE(tarkistus.hasTable("zzTilasto"));
}

// A watched query: WITH queries are queries; the watch is asked while an endless one runs and
// stops it; meanwhile nothing else may run on the file (SQLite allows it not), and what the
// watch throws comes out whole; a result past its memory limit is refused. The file serves
// on afterwards.
TEST(DbStatements, AWatchedUserQueryStopsWhenAskedAndStaysWithinItsMemory)
{
    ScratchDb s;
    EXPECT_EQ(s.d.openUserQuery("WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) SELECT i FROM n")
                  .RecordCount(),
              5);
    EXPECT_EQ(errorOf([&] { s.d.openUserQuery("WITH x AS (SELECT 1) DELETE FROM Asiakkaat"); }),
              korvio::err::SyntaxErrorInQuery);
    const QString loputon = "WITH n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i, i * 2 FROM n";
    int kysytty = 0, sisalla = 0;
    QueryWatch vahti;
    vahti.keepGoing = [&] {
        sisalla = errorOf([&] { s.d.OpenRecordset("SELECT Count(*) FROM Asiakkaat"); });
        return ++kysytty < 3;
    };
    EXPECT_EQ(errorOf([&] { s.d.openUserQuery(loputon, vahti); }), korvio::err::OperationCancelled);
    EXPECT_EQ(kysytty, 3);
    EXPECT_EQ(sisalla, korvio::err::CouldNotLock);

    vahti.keepGoing = []() -> bool { throw std::runtime_error("keskeytys"); };
    EXPECT_THROW(s.d.openUserQuery(loputon, vahti), std::runtime_error);

    QueryWatch raja;
    raja.maxBytes = 1 << 20;
    EXPECT_EQ(errorOf([&] { s.d.openUserQuery(loputon, raja); }), korvio::err::OutOfMemory);
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
}

TEST(DbTransactions, RollbackUndoesEverythingIncludingAnAttachedFile)
{
    ScratchDb s;
    ScratchDb other; // a second file, as the stock-change log is
    other.d.Close();
    s.d.attach(other.path);
    s.d.BeginTrans();
    s.d.Execute("DELETE FROM Asiakkaat WHERE Numero = '1001'");
    s.d.Execute(QStringLiteral("INSERT INTO Asiakkaat IN '%1' (Nimi) VALUES ('Loki')").arg(other.path));
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    rs.AddNew();
    rs["Nimi"] = "Kesken";
    rs.Update();
    EXPECT_EQ(s.d.transactionDepth(), 1);
    s.d.Rollback();
    s.d.detach(other.path);
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
    EXPECT_EQ(OpenDatabase(other.path).OpenRecordset("Asiakkaat").RecordCount(), 3);

    // Without attaching first: the first statement of the transaction attaches the file,
    // and it stays attached until the transaction ends.
    s.d.BeginTrans();
    s.d.Execute(QStringLiteral("INSERT INTO Asiakkaat IN '%1' (Nimi) VALUES ('Loki')").arg(other.path));
    s.d.Execute(QStringLiteral("DELETE FROM Asiakkaat IN '%1' WHERE Numero = '1002'").arg(other.path));
    s.d.CommitTrans();
    EXPECT_EQ(OpenDatabase(other.path).OpenRecordset("Asiakkaat").RecordCount(), 3);
    EXPECT_EQ(OpenDatabase(other.path).openUserQuery("SELECT Count(*) AS N FROM Asiakkaat WHERE Nimi = 'Loki'")["N"].asInt(), 1);

    // Nested: the inner rollback keeps the outer work.
    s.d.BeginTrans();
    s.d.Execute("DELETE FROM Asiakkaat WHERE Numero = '1001'");
    s.d.BeginTrans();
    s.d.Execute("DELETE FROM Asiakkaat");
    s.d.Rollback();
    s.d.CommitTrans();
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 2);
}

// A disk that fills up inside a nested transaction (the first page the journal keeps does
// not fit): SQLite rolls the whole transaction back by itself, and the rollbacks that
// follow end both levels without errors of their own, so the one error the caller
// reports is the full disk.
TEST(DbTransactions, AFullDiskInsideANestedTransactionIsTheOnlyErrorAndLeavesTheDataWhole)
{
    ScratchDb s;
    const QString long_(200000, QLatin1Char('x'));
    korvio::RuntimeError full;
    std::vector<int> later; // errors of the rollbacks
    s.d.BeginTrans();
    s.d.BeginTrans();
    try {
        testsupport::FileSizeLimit limit(1000);
        s.d.Execute(QStringLiteral("INSERT INTO Asiakkaat (Nimi, Muistio1) VALUES ('Iso', '%1')").arg(long_));
    } catch (const korvio::RuntimeError& e) {
        full = e;
    }
    later.push_back(errorOf([&] { s.d.Rollback(); }));
    later.push_back(errorOf([&] { s.d.Rollback(); }));
    EXPECT_EQ(full.number, korvio::err::DiskFull);
    EXPECT_TRUE(full.description == korvio::diskFullMessage()) << full.description.left(200).toStdString();
    EXPECT_EQ(later, std::vector<int>({0, 0}));
    EXPECT_EQ(s.d.transactionDepth(), 0);
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);

    // The connection goes on as before.
    s.d.BeginTrans();
    s.d.Execute("DELETE FROM Asiakkaat WHERE Numero = '1001'");
    s.d.CommitTrans();
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 2);
}

// A disk that fills at the commit: the commit rolls the work back and tells the full disk; the
// rollback the caller makes after it does nothing more and raises nothing, so the full disk is
// what the caller reports. A rollback with no transaction at all still raises its classic error.
TEST(DbTransactions, ARollbackAfterAFailedCommitKeepsTheCommitsReason)
{
    testsupport::ScratchDir dir;
    testsupport::OwnFileSystem levy(dir.path(), 1 << 20);
    if (!levy.ok())
        GTEST_SKIP() << "no rights to mount a file system of its own here";
    Database d = CreateDatabase(dir.file("yritys.kvx"));
    d.Execute("CREATE TABLE Asiakkaat (Nimi TEXT(255), Muistio1 MEMO)");
    d.Execute("INSERT INTO Asiakkaat (Nimi) VALUES ('Aalto')");
    EXPECT_EQ(errorOf([&] { d.Rollback(); }), korvio::err::InvalidOperation);
    const QString long_(200000, QLatin1Char('x'));
    for (int nested = 0; nested < 2; ++nested) {
        SCOPED_TRACE(nested ? "followed by the caller's own transaction" : "alone");
        Database routine = OpenDatabase(dir.file("yritys.kvx")); // a routine's own, on the shared connection
        korvio::RuntimeError failed;
        int rollback = -1;
        routine.BeginTrans();
        routine.Execute(QStringLiteral("INSERT INTO Asiakkaat (Nimi, Muistio1) VALUES ('Iso', '%1')").arg(long_));
        levy.fill(64 << 10);
        try {
            routine.CommitTrans();
        } catch (const korvio::RuntimeError& e) {
            failed = e;
            rollback = errorOf([&] { routine.Rollback(); });
        }
        levy.unfill();
        EXPECT_EQ(failed.number, korvio::err::DiskFull) << failed.description.toStdString();
        EXPECT_EQ(rollback, 0);
        EXPECT_EQ(d.transactionDepth(), 0);
        EXPECT_EQ(d.OpenRecordset("Asiakkaat").RecordCount(), 1);
        // Only the rollback that follows the failed commit is let pass.
        EXPECT_EQ(errorOf([&] { routine.Rollback(); }), korvio::err::InvalidOperation);
        // Closing the routine's Database later ends nothing of another transaction.
        if (nested) {
            d.BeginTrans();
            d.Execute("INSERT INTO Asiakkaat (Nimi) VALUES ('Beeta')");
        }
        routine.Close();
        if (nested) {
            EXPECT_EQ(d.transactionDepth(), 1);
            d.CommitTrans();
            EXPECT_EQ(d.OpenRecordset("Asiakkaat").RecordCount(), 2);
        }
    }
    d.Close();
}

TEST(DbTransactions, ADatabaseClosedInsideItsTransactionRollsItBack)
{
    ScratchDb s;
    {
        Database routine = OpenDatabase(s.path); // shares the connection with s.d
        routine.BeginTrans();
        routine.Execute("DELETE FROM Asiakkaat");
    } // the routine ended without CommitTrans
    EXPECT_EQ(s.d.transactionDepth(), 0);
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
}

TEST(DbTransactions, ImmediateTransactionRollsBackWhenTheWorkThrows)
{
    ScratchDb s;
    EXPECT_THROW(s.d.immediateTransaction([&] {
        s.d.Execute("DELETE FROM Asiakkaat");
        korvio::raise(korvio::err::Overflow);
    }),
                 korvio::RuntimeError);
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
    EXPECT_EQ(s.d.transactionDepth(), 0);
}

TEST(DbTransactions, ReadTransactionSeesOneStateOfTheFileAndRefusesWrites)
{
    ScratchDb s;
    sqlite3* toinen = nullptr;
    ASSERT_EQ(sqlite3_open(s.path.toUtf8().constData(), &toinen), SQLITE_OK);
    const char* lisays = "INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Uusi', '1004')";
    const qint64 commits = commitCount(s.path);
    int ensin = -1, sitten = -1, toisenTulos = -1;
    s.d.readTransaction([&] {
        ensin = s.d.OpenRecordset("SELECT Numero FROM Asiakkaat", dbOpenSnapshot).RecordCount();
        // Another workstation's write waits for the transaction to end (here it gives up).
        toisenTulos = sqlite3_exec(toinen, lisays, nullptr, nullptr, nullptr);
        sitten = s.d.OpenRecordset("SELECT Numero FROM Asiakkaat", dbOpenSnapshot).RecordCount();
        EXPECT_EQ(errorOf([&] { s.d.Execute("DELETE FROM Asiakkaat"); }), korvio::err::ReadOnlyDatabase);
        EXPECT_EQ(errorOf([&] { s.d.immediateTransaction([&] { s.d.Execute("DELETE FROM Asiakkaat"); }); }),
                  korvio::err::ReadOnlyDatabase);
    });
    EXPECT_EQ(ensin, 3);
    EXPECT_EQ(sitten, 3);
    EXPECT_EQ(toisenTulos, SQLITE_BUSY);
    EXPECT_EQ(commitCount(s.path), commits);
    EXPECT_EQ(s.d.transactionDepth(), 0);
    // After it, both write again; work that throws ends it as well.
    EXPECT_EQ(sqlite3_exec(toinen, lisays, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(toinen);
    EXPECT_THROW(s.d.readTransaction([] { korvio::raise(korvio::err::Overflow); }), korvio::RuntimeError);
    EXPECT_EQ(s.d.transactionDepth(), 0);
    s.d.Execute("DELETE FROM Asiakkaat WHERE Numero = '1004'");
    EXPECT_EQ(s.d.OpenRecordset("Asiakkaat").RecordCount(), 3);
}

TEST(DbMaintenance, CompactAndBackupMakeCompleteCopies)
{
    ScratchDb s;
    Recordset live = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset); // open while copied
    const QString compacted = s.dir.file("tiivis.kvx");
    CompactDatabase(s.path, compacted, ";LANGID=0x041D;CP=1252;COUNTRY=0");
    EXPECT_EQ(OpenDatabase(compacted).OpenRecordset("Asiakkaat").RecordCount(), 3);
    EXPECT_EQ(errorOf([&] { CompactDatabase(s.path, compacted); }), korvio::err::DatabaseAlreadyExists);
    EXPECT_EQ(errorOf([&] { CompactDatabase(s.dir.file("ei.kvx"), s.dir.file("t.kvx")); }), korvio::err::CannotOpenDatabaseFile);

    const QString copy = s.dir.file("kopio.kvx");
    s.d.backupTo(copy);
    EXPECT_EQ(sqliteCli(copy, "PRAGMA integrity_check;"), "ok");
    EXPECT_EQ(sqliteCli(copy, "SELECT count(*) FROM Asiakkaat;"), "3");
    const QString copy2 = s.dir.file("kopio2.kvx");
    backupDatabase(compacted, copy2);
    EXPECT_EQ(OpenDatabase(copy2).getTableDefs()["Asiakkaat"].Fields()["Muistio1"].Type(), dbMemo);
    EXPECT_EQ(live.RecordCount(), 3);
}

// Another account that can write a shared folder may leave a link, symbolic or hard, under
// the name of a database (or of its journal) that the program opens or makes there. The layer
// never opens a file through one: the user is told in Finnish which file it is, and the file
// the link leads to stays as it was (or is never made).
TEST(DbFile, ALinkAtADatabaseNameIsRefusedAndWhatItLeadsToStaysAsItWas)
{
    enum class Ulkona { Tietokanta, Tyhja, Puuttuu };
    const struct {
        const char* nimi;
        const char* linkki; // the name the link is left under, beside the program's database
        bool kova;
        Ulkona ulkona;
        std::function<void(const QString& kanta, const QString& linkki)> teko;
    } tapaukset[] = {
        {"opened through a symbolic link", "toinen.kvx", false, Ulkona::Tietokanta,
         [](const QString&, const QString& l) { OpenDatabase(l).Execute("INSERT INTO T VALUES ('uusi')"); }},
        {"opened through a second name", "toinen.kvx", true, Ulkona::Tietokanta,
         [](const QString&, const QString& l) { OpenDatabase(l).Execute("INSERT INTO T VALUES ('uusi')"); }},
        {"opened read-only through a symbolic link", "toinen.kvx", false, Ulkona::Tietokanta,
         [](const QString&, const QString& l) { OpenDatabase(l, false, true).OpenRecordset("T"); }},
        {"made at a link to no file", "uusi.kvx", false, Ulkona::Puuttuu,
         [](const QString&, const QString& l) { CreateDatabase(l).Execute("CREATE TABLE U (A TEXT(5))"); }},
        {"attached for writing through a symbolic link", "loki.log", false, Ulkona::Tietokanta,
         [](const QString& k, const QString& l) {
             OpenDatabase(k).Execute(QStringLiteral("INSERT INTO T IN '%1' VALUES ('uusi')").arg(l));
         }},
        {"attached for writing through a second name", "loki.log", true, Ulkona::Tietokanta,
         [](const QString& k, const QString& l) { OpenDatabase(k).attach(l); }},
        {"copied into a link to no file", "kopio.tmp", false, Ulkona::Puuttuu,
         [](const QString& k, const QString& l) { backupDatabase(k, l); }},
        {"compacted into a link to no file", "tiivis.tmp", false, Ulkona::Puuttuu,
         [](const QString& k, const QString& l) { CompactDatabase(k, l); }},
        {"changed with its journal a second name of another file", "kanta.kvx-journal", true, Ulkona::Tyhja,
         [](const QString& k, const QString&) { OpenDatabase(k).Execute("INSERT INTO T VALUES ('uusi')"); }},
        {"changed with its journal a link to no file", "kanta.kvx-journal", false, Ulkona::Puuttuu,
         [](const QString& k, const QString&) { OpenDatabase(k).Execute("INSERT INTO T VALUES ('uusi')"); }},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        testsupport::ScratchDir dir;
        QDir(dir.path()).mkpath("muualla");
        QDir(dir.path()).mkpath("yhteinen");
        const QString ulkona = dir.file("muualla/oma.kvx");
        if (t.ulkona == Ulkona::Tietokanta) {
            Database d = CreateDatabase(ulkona);
            d.Execute("CREATE TABLE T (A TEXT(10))");
            d.Execute("INSERT INTO T VALUES ('oma')");
            d.Close();
        } else if (t.ulkona == Ulkona::Tyhja) {
            QFile f(ulkona);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const auto sisalto = [&] {
            QFile f(ulkona);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ei tiedostoa)");
        };
        const QByteArray ennen = sisalto();
        const QString kanta = dir.file("yhteinen/kanta.kvx");
        {
            Database d = CreateDatabase(kanta);
            d.Execute("CREATE TABLE T (A TEXT(10))");
            d.Close();
        }
        const QString linkki = dir.file(QStringLiteral("yhteinen/") + QString::fromUtf8(t.linkki));
        ASSERT_TRUE(testsupport::istutaLinkki(ulkona, linkki, t.kova));

        korvio::RuntimeError virhe;
        try {
            t.teko(kanta, linkki);
        } catch (const korvio::RuntimeError& e) {
            virhe = e;
        }
        EXPECT_EQ(virhe.number, korvio::err::CouldNotOpenFile) << virhe.description.toStdString();
        EXPECT_TRUE(virhe.description.contains(linkki) && virhe.description.contains("linkki"))
            << virhe.description.toStdString();
        // A second name is told with what to do: a copy of the file's own in its place.
        if (t.kova)
            EXPECT_TRUE(virhe.description.contains("cp -p \"" + linkki + "\" \"" + linkki +
                                                   ".uusi\" ja mv \"" + linkki + ".uusi\" \"" + linkki +
                                                   "\""))
                << virhe.description.toStdString();
        EXPECT_TRUE(sisalto() == ennen) << "the file the link leads to changed";
    }
}

// Below the data root another account can swap the company folder for its link to a private
// folder of the user. No database is opened, made or copied into through it; the refusal names
// the link. A company open before the swap keeps the folder it was opened in: a change goes
// into that database, its journal beside it there, and nothing into the private folder. The
// user's own link (the company on another disk) is followed.
TEST(DbFile, AnotherAccountsLinkOnTheWayBelowTheDataRootIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another account is made by the superuser";
    constexpr uid_t kToinenTili = 65534;
    const struct {
        const char* nimi;
        uid_t omistaja;
        bool auki; // the company is open before the swap, as `auki`
        std::function<void(const QString& kanta, const QString& ulkona, Database& auki)> teko;
    } tapaukset[] = {
        {"opened", kToinenTili, false,
         [](const QString& k, const QString&, Database&) {
             OpenDatabase(k).Execute("INSERT INTO T VALUES ('uusi')");
         }},
        {"opened read-only", kToinenTili, false,
         [](const QString& k, const QString&, Database&) {
             OpenDatabase(k, false, true).OpenRecordset("T");
         }},
        {"made", kToinenTili, false,
         [](const QString& k, const QString&, Database&) {
             CreateDatabase(QFileInfo(k).path() + "/uusi.kvx");
         }},
        {"copied into", kToinenTili, false,
         [](const QString& k, const QString& u, Database&) {
             backupDatabase(u, QFileInfo(k).path() + "/kopio.kvx");
         }},
        {"changed while open", kToinenTili, true,
         [](const QString&, const QString&, Database& auki) {
             auki.Execute("INSERT INTO T VALUES ('uusi')");
         }},
        {"opened through the user's own link", ::geteuid(), false,
         [](const QString& k, const QString&, Database&) {
             OpenDatabase(k).Execute("INSERT INTO T VALUES ('uusi')");
         }},
    };
    const auto luo = [](const QString& polku, const char* arvo) {
        Database d = CreateDatabase(polku);
        d.Execute("CREATE TABLE T (A TEXT(10))");
        d.Execute(QStringLiteral("INSERT INTO T VALUES ('%1')").arg(QLatin1String(arvo)));
        d.Close();
    };
    const auto rivit = [](const QString& polku) { return sqliteCli(polku, "SELECT group_concat(A) FROM T"); };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        testsupport::ScratchDir dir;
        const QString juuri = dir.file("data");
        const QString oma = dir.file("oma");
        QDir().mkpath(juuri + "/Yritys");
        QDir().mkpath(oma);
        luo(juuri + "/Yritys/Yritys.kvx", "yritys");
        luo(oma + "/Yritys.kvx", "oma");
        luo(dir.file("lahde.kvx"), "lahde");
        rt::setSharedRoot(juuri);
        // Cleared also when an assertion below ends the case early.
        const auto eiJuurta = qScopeGuard([] { rt::setSharedRoot(QString()); });
        Database auki;
        if (t.auki) auki = OpenDatabase(juuri + "/Yritys/Yritys.kvx");
        ASSERT_TRUE(QDir().rename(juuri + "/Yritys", juuri + "/vanha"));
        ASSERT_EQ(
            ::symlink(QFile::encodeName(oma).constData(), QFile::encodeName(juuri + "/Yritys").constData()),
            0);
        ASSERT_EQ(::lchown(QFile::encodeName(juuri + "/Yritys").constData(), t.omistaja, t.omistaja), 0);
        const QStringList omaEnnen =
            QDir(oma).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        korvio::RuntimeError virhe;
        try {
            t.teko(juuri + "/Yritys/Yritys.kvx", dir.file("lahde.kvx"), auki);
        } catch (const korvio::RuntimeError& e) {
            virhe = e;
        }
        auki.Close();
        rt::setSharedRoot(QString());
        if (t.omistaja != kToinenTili) {
            EXPECT_EQ(virhe.number, 0) << virhe.description.toStdString();
            EXPECT_EQ(rivit(oma + "/Yritys.kvx"), "oma,uusi");
            continue;
        }
        if (t.auki) {
            EXPECT_EQ(virhe.number, 0) << virhe.description.toStdString();
            EXPECT_EQ(QDir(oma).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), omaEnnen);
            EXPECT_EQ(rivit(oma + "/Yritys.kvx"), "oma");
            EXPECT_EQ(rivit(juuri + "/vanha/Yritys.kvx"), "yritys,uusi");
            continue;
        }
        EXPECT_EQ(virhe.number, korvio::err::CouldNotOpenFile) << virhe.description.toStdString();
        EXPECT_EQ(virhe.description.toStdString(), rt::foreignLinkMessage(juuri + "/Yritys").toStdString());
        EXPECT_EQ(QDir(oma).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), omaEnnen);
        EXPECT_EQ(rivit(oma + "/Yritys.kvx"), "oma");
        EXPECT_EQ(rivit(juuri + "/vanha/Yritys.kvx"), "yritys");
    }
}

// A database named in the user's own query (IN 'file') is read only where the link rule lets
// the way lead: below the data root another account's link, at the file's name or as a folder
// on the way, is refused naming it, and the file it leads to is not even opened; the user's own
// link leads on.
TEST(DbFile, AQueryReadsNoDatabaseThroughAnotherAccountsLinkBelowTheDataRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another account is made by the superuser";
    constexpr uid_t kToinenTili = 65534;
    testsupport::ScratchDir dir;
    const QString pohja = QFileInfo(dir.path()).canonicalFilePath();
    const QString juuri = pohja + "/data";
    const QString oma = pohja + "/oma";
    QDir().mkpath(juuri + "/Yritys");
    QDir().mkpath(oma);
    {
        Database d = CreateDatabase(oma + "/salainen.kvx");
        d.Execute("CREATE TABLE T (A TEXT(10))");
        d.Execute("INSERT INTO T VALUES ('salainen')");
    }
    Database yritys = CreateDatabase(juuri + "/Yritys/Yritys.kvx");
    yritys.Execute("CREATE TABLE U (A TEXT(10))");
    const auto linkki = [](const QString& kohde, const QString& nimi, uid_t omistaja) {
        QFile::remove(nimi);
        ASSERT_EQ(::symlink(QFile::encodeName(kohde).constData(), QFile::encodeName(nimi).constData()), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(nimi).constData(), omistaja, omistaja), 0);
    };
    const struct {
        const char* nimi;
        QString luettava;      // the name in the query
        QString linkki, kohde; // the link made for the case
        uid_t omistaja;
    } tapaukset[] = {
        {"another account's link at the name", juuri + "/Yritys/toinen.kvx", juuri + "/Yritys/toinen.kvx",
         oma + "/salainen.kvx", kToinenTili},
        {"another account's link as a folder on the way", juuri + "/Muut/salainen.kvx", juuri + "/Muut", oma,
         kToinenTili},
        {"the user's own link at the name", juuri + "/Yritys/toinen.kvx", juuri + "/Yritys/toinen.kvx",
         oma + "/salainen.kvx", ::geteuid()},
        {"the user's own link as a folder on the way", juuri + "/Muut/salainen.kvx", juuri + "/Muut", oma,
         ::geteuid()},
    };
    rt::setSharedRoot(juuri);
    const auto eiJuurta = qScopeGuard([] { rt::setSharedRoot(QString()); });
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        linkki(t.kohde, t.linkki, t.omistaja);
        const int ilmoitukset = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(ilmoitukset, QFile::encodeName(oma).constData(), IN_OPEN), 0);
        QString luettu;
        korvio::RuntimeError virhe;
        try {
            Recordset rs = yritys.openUserQuery(
                QStringLiteral("SELECT A FROM T IN '%1'").arg(QString(t.luettava).replace("'", "''")));
            luettu = rs.Fields(0).text();
        } catch (const korvio::RuntimeError& e) {
            virhe = e;
        }
        char tapahtumat[4096];
        const bool avattu = ::read(ilmoitukset, tapahtumat, sizeof tapahtumat) > 0;
        ::close(ilmoitukset);
        if (t.omistaja == kToinenTili) {
            EXPECT_EQ(virhe.number, korvio::err::CouldNotOpenFile) << virhe.description.toStdString();
            EXPECT_EQ(virhe.description.toStdString(), rt::foreignLinkMessage(t.linkki).toStdString());
            EXPECT_FALSE(avattu) << "the file behind the link was opened";
        } else {
            EXPECT_EQ(virhe.number, 0) << virhe.description.toStdString();
            EXPECT_EQ(luettu, "salainen");
        }
        QFile::remove(t.linkki);
    }
}

TEST(DbMaintenance, IntegrityCheckPassesOnlyAWholeDatabase)
{
    ScratchDb s;
    s.d.Execute("CREATE INDEX Nimet ON Asiakkaat (Nimi)");
    for (int i = 0; i < 300; ++i)
        s.d.Execute(QStringLiteral("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Asiakas %1 %2', '%1')")
                        .arg(i)
                        .arg(QString(200, QLatin1Char('x'))));
    s.d.Close();
    EXPECT_TRUE(passesIntegrityCheck(s.path));

    QFile f(s.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    const int pageSize = (uchar(whole[16]) << 8) | uchar(whole[17]);
    ASSERT_GT(whole.size() / pageSize, 4);
    // A page in the middle read back as zeros, as a bad sector gives it.
    QByteArray zeroed = whole;
    zeroed.replace(pageSize * (whole.size() / pageSize / 2), pageSize, QByteArray(pageSize, '\0'));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"damaged.kvx", zeroed},
        {"cut.kvx", whole.left(whole.size() - pageSize)},
        {"text.kvx", "NIMI = Yritys Oy\r\n"},
        {"empty.kvx", ""},
    };
    for (const auto& c : cases) {
        const QString path = s.dir.file(c.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        EXPECT_FALSE(passesIntegrityCheck(path)) << c.name;
    }
    EXPECT_FALSE(passesIntegrityCheck(s.dir.file("missing.kvx")));
    EXPECT_NE(sqliteCli(s.dir.file("damaged.kvx"), "PRAGMA integrity_check;"), "ok");
}

TEST(DbStatements, CounterFieldsDrawTheNextNumber)
{
    ScratchDb s;
    TableDef td = s.d.CreateTableDef("Laskurit");
    FieldDef id = td.CreateField("Id", dbLong);
    id.setAttributes(dbFixedField | dbAutoIncrField | dbUpdatableField);
    td.Fields().Append(id);
    td.Fields().Append(td.CreateField("Nimi", dbText, 20));
    s.d.getTableDefs().Append(td);
    s.d.Execute("INSERT INTO Laskurit (Nimi) VALUES ('a')");
    Recordset rs = s.d.OpenRecordset("Laskurit");
    rs.AddNew();
    EXPECT_EQ(errorOf([&] { rs["Id"] = 5; }), korvio::err::FieldCannotBeUpdated);
    rs["Nimi"] = "b";
    rs.Update();
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["Id"].asInt(), 2);
    EXPECT_EQ(rs["Id"].Attributes(), 49);
}

TEST(DbStatements, ClassicDialectThroughExecute)
{
    ScratchDb s;
    // Classic DDL reads back with its classic types.
    s.d.Execute("CREATE TABLE [Tuotteiden kappalehinnasto] ([Tuotenumero] TEXT(20), [Pienin kpl] DOUBLE, [Muistio] MEMO, [Pvm] DATETIME)");
    TableDef td = s.d.getTableDefs()["tuotteiden KAPPALEHINNASTO"];
    EXPECT_EQ(td.Fields()["Tuotenumero"].Type(), dbText);
    EXPECT_EQ(td.Fields()["Tuotenumero"].Size(), 20);
    EXPECT_EQ(td.Fields()["Pienin kpl"].Type(), dbDouble);
    EXPECT_EQ(td.Fields()["Muistio"].Type(), dbMemo);
    EXPECT_EQ(td.Fields()["Pvm"].Type(), dbDate);

    // SELECT ... INTO makes the table from the result, typed from the source columns.
    s.d.Execute("SELECT Nimi, Numero, Alennus INTO [Alennusasiakkaat] FROM Asiakkaat WHERE Alennus > 1");
    EXPECT_EQ(s.d.RecordsAffected(), 2);
    TableDef into = s.d.getTableDefs()["Alennusasiakkaat"];
    EXPECT_EQ(into.Fields().Count(), 3);
    EXPECT_EQ(into.Fields()["Alennus"].Type(), dbDouble);
    EXPECT_EQ(into.RecordCount(), 2);
    EXPECT_EQ(errorOf([&] { s.d.Execute("SELECT Nimi INTO Alennusasiakkaat FROM Asiakkaat"); }), korvio::err::TableAlreadyExists);

    // IN 'other database': attached for the statement only, the path never spliced.
    ScratchDb other;
    other.d.Close();
    s.d.Execute(QStringLiteral("DELETE * FROM Asiakkaat"));
    s.d.Execute(QStringLiteral("INSERT INTO [Asiakkaat] SELECT * FROM [Asiakkaat] IN '%1'").arg(other.path));
    EXPECT_EQ(s.d.RecordsAffected(), 3);
    EXPECT_EQ(storageClass(s.d, "SELECT count(*) FROM pragma_database_list"), "1");
    EXPECT_EQ(errorOf([&] { s.d.Execute(QStringLiteral("DELETE FROM Asiakkaat IN '%1'").arg(s.dir.file("ei.kvx"))); }),
              korvio::err::CannotOpenDatabaseFile);

    // Classic date literals find DATETIME values.
    s.d.Execute("UPDATE Asiakkaat SET [Toimitettu pvm] = #12/31/2024# WHERE Numero = '1002'");
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    rs.FindFirst("[Toimitettu pvm] = #12/31/2024#");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Numero"].text(), "1002");
    EXPECT_EQ(rs["Toimitettu pvm"].Value(), QVariant(QDate(2024, 12, 31)));
}

TEST(DbStatements, SnapshotWithBoundValuesKeepsThemForRequeryAndSort)
{
    ScratchDb s;  // already holds Öljy Oy (5), Aalto (0) and Zeta Ab (2.5)
    const QString lisaa = "INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES (?, ?, ?)";
    s.d.executeWith(lisaa, {"O'Brien", "2", 1.0});
    s.d.executeWith(lisaa, {"Aalto", "1", 2.0});
    s.d.executeWith(lisaa, {"Berg", "3", 10.0});
    auto nimet = [](Recordset r) {
        QStringList n;
        for (; !r.Eof(); r.MoveNext())
            n << r["Nimi"].text();
        return n;
    };
    auto jarjestetty = [](QStringList n) {
        n.sort();
        return n;
    };
    // A typed text is a value of the condition, never part of its text. The number is
    // compared as a number: 10 > 2.5 (as text "10" would sort before "2.5") and 2.5 is not.
    const QString ehto = "SELECT Nimi FROM Asiakkaat WHERE Nimi = ? OR Alennus > ?";
    Recordset rs = s.d.openSnapshotWith(ehto, {"O'Brien", 2.5});
    EXPECT_EQ(jarjestetty(nimet(rs)), jarjestetty({"O'Brien", "Berg", "Öljy Oy"}));
    EXPECT_EQ(s.d.openSnapshotWith(ehto, {"x' OR '1'='1", 99.0}).RecordCount(), 0);
    // The values stay bound when the rows are read again, sorted or filtered.
    s.d.executeWith(lisaa, {"Cedar", "4", 4.0});
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.setSort("Nimi DESC");
    EXPECT_EQ(nimet(rs.OpenRecordset()), QStringList({"Öljy Oy", "O'Brien", "Cedar", "Berg"}));
    EXPECT_EQ(rs.Clone().RecordCount(), 4);
    EXPECT_EQ(errorOf([&] { s.d.openSnapshotWith(ehto, {"Vain nimi"}); }), korvio::err::TooFewParameters);
    EXPECT_EQ(errorOf([&] { s.d.openSnapshotWith("DELETE FROM Asiakkaat WHERE Nimi = ?", {"Aalto"}); }),
              korvio::err::InvalidOperation);
}

TEST(DbStatements, BoundValuesAndStatementsKeptUntilASchemaTheyReadChanges)
{
    ScratchDb s;
    // Values bound to the ? parameters: a quote, Null and a date among them.
    const QString lisaa = "INSERT INTO Asiakkaat (Nimi, Numero, Alennus, [Toimitettu pvm]) VALUES (?, ?, ?, ?)";
    s.d.executeWith(lisaa, {"O'Brien", QVariant(), 1.25, QDate(2025, 3, 1)});
    Recordset rs = s.d.OpenRecordset("SELECT * FROM Asiakkaat WHERE Nimi = 'O''Brien'", dbOpenSnapshot);
    ASSERT_FALSE(rs.Eof());
    EXPECT_TRUE(rs["Numero"].isNull());
    EXPECT_DOUBLE_EQ(rs["Alennus"].asDouble(), 1.25);
    EXPECT_EQ(rs["Toimitettu pvm"].Value(), QVariant(QDate(2025, 3, 1)));
    EXPECT_EQ(errorOf([&] { s.d.executeWith(lisaa, {"Vain nimi"}); }), korvio::err::TooFewParameters);

    // INSERT ... SELECT * fills the fields the two tables share: a field that another
    // workstation adds meanwhile is filled by the next run of the same statement.
    auto summa = [&](const QString& taulu) {
        return s.d.OpenRecordset("SELECT Sum(Alennus) AS S FROM " + taulu, dbOpenSnapshot)["S"].Value();
    };
    s.d.Execute("CREATE TABLE Kopio (Nimi TEXT(255), Numero TEXT(255))");
    const QString kopioi = "INSERT INTO Kopio SELECT * FROM Asiakkaat";
    s.d.Execute(kopioi);
    sqlite3* toinen = nullptr;
    ASSERT_EQ(sqlite3_open(s.path.toUtf8().constData(), &toinen), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(toinen, "ALTER TABLE Kopio ADD COLUMN Alennus DOUBLE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(toinen);
    s.d.Execute("DELETE * FROM Kopio");
    s.d.Execute(kopioi);
    EXPECT_DOUBLE_EQ(summa("Kopio").toDouble(), 5 + 2.5 + 1.25);

    // A statement naming another file, which is made anew with another layout between runs.
    ScratchDb toinenTiedosto;
    toinenTiedosto.d.Close();
    const QString vie = QStringLiteral("INSERT INTO Asiakkaat IN '%1' SELECT * FROM Kopio").arg(toinenTiedosto.path);
    s.d.Execute(vie);
    ASSERT_TRUE(QFile::remove(toinenTiedosto.path));
    {
        Database uusi = CreateDatabase(toinenTiedosto.path);
        uusi.Execute("CREATE TABLE Asiakkaat (Numero TEXT(20), Nimi TEXT(255))");
        uusi.Close();
    }
    s.d.Execute(vie);
    EXPECT_EQ(s.d.RecordsAffected(), 4);
    EXPECT_EQ(sqliteCli(toinenTiedosto.path, "SELECT Nimi FROM Asiakkaat WHERE Numero = '1002'"), "Zeta Ab");
}

TEST(DbStatements, NulCharactersOfTextsNeverReachTheFile)
{
    ScratchDb s;
    const QString nul = QStringLiteral("Öl%1jy").arg(QChar(0));
    s.d.Execute("DELETE * FROM Asiakkaat");
    // Through a statement's text, a recordset's new and edited record, and a memo.
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('" + nul + "', '1')");
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    rs.AddNew();
    rs["Nimi"] = nul;
    rs["Numero"] = "2";
    rs["Muistio1"] = QString(nul).repeated(3);
    rs.Update();
    rs.MoveFirst();
    rs.Edit();
    rs["Lisänimi"] = nul;
    rs.Update();
    rs.Close();
    s.d.Close();
    EXPECT_EQ(sqliteCli(s.path, "SELECT Numero || ':' || Nimi || ':' || ifnull(Lisänimi, '') || ':' || "
                                "ifnull(Muistio1, '') FROM Asiakkaat ORDER BY Numero;"),
              "1:Öljy:Öljy:\n2:Öljy::ÖljyÖljyÖljy");
    EXPECT_EQ(sqliteCli(s.path, "SELECT count(*) FROM Asiakkaat WHERE instr(Nimi || ifnull(Lisänimi, '') || "
                                "ifnull(Muistio1, ''), char(0)) > 0;"),
              "0");
}

// Texts are written in the database's UTF-8 byte for byte, whatever characters they hold,
// and dates in their stored form, as Qt's own formatting gives it.
TEST(DbStatements, TextsAndDatesAreStoredInTheirExactForm)
{
    ScratchDb s;
    s.d.Execute("DELETE * FROM Asiakkaat");
    const QString texts[] = {
        QStringLiteral("Aalto"),
        QStringLiteral("Öljy ja äes"),
        QStringLiteral("Hinta 5 € ¤ ß"),
        QString(QChar(0x07FF)) + QChar(0x0800) + QChar(0xFFFD) + QChar(0xFFFF),
        QStringLiteral("Kala 🐟 ja 😀"),
        QStringLiteral("Öl%1jy 🐟").arg(QChar(0)),
        QString(QChar(0x7F)) + QChar(0x80),
    };
    const QDateTime dates[] = {
        QDateTime(QDate(2026, 12, 16), QTime(0, 0)), QDateTime(QDate(1, 1, 1), QTime(0, 0)),
        QDateTime(QDate(999, 3, 4), QTime(7, 8, 9)), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
        QDateTime(QDate(2000, 2, 29), QTime(12, 0, 0, 999)), QDateTime(QDate(10000, 1, 1), QTime(0, 0)),
        QDateTime(QDate(-44, 3, 15), QTime(0, 0)),
    };
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    for (int i = 0; i < int(std::size(texts)); ++i) {
        rs.AddNew();
        rs["Numero"] = QString::number(i);
        rs["Nimi"] = texts[i];
        rs["Toimitettu pvm"] = dates[i];
        rs.Update();
    }
    rs.Close();
    for (int i = 0; i < int(std::size(texts)); ++i) {
        SCOPED_TRACE(i);
        const QString where = QStringLiteral(" FROM Asiakkaat WHERE Numero = '%1'").arg(i);
        EXPECT_EQ(storageClass(s.d, "SELECT hex(Nimi)" + where),
                  QString::fromLatin1(QString(texts[i]).remove(QChar(0)).toUtf8().toHex().toUpper()));
        const QDateTime& d = dates[i];
        const QString stored = d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                                        : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(storageClass(s.d, "SELECT \"Toimitettu pvm\"" + where), stored);
    }
}

// A database in memory grows as rows come until its buffer may grow no further (in the program
// just below 2 GB, the largest block the engine allocates; here the limit is lowered to 80 MB,
// above the block the buffer starts with): the statement that would take it further is refused
// as memory that ran out (7), never as a full disk.
TEST(DbMemory, ADatabaseInMemoryThatCannotGrowIsToldAsMemoryNotAsADisk)
{
    Database d = createMemoryDatabase();
    d.Execute("CREATE TABLE Rivit (Teksti TEXT(255))");
    d.Execute("INSERT INTO Rivit (Teksti) VALUES ('" + QString(200, QLatin1Char('x')) + "')");
    sqlite3_int64 raja = 80 << 20;
    ASSERT_EQ(sqlite3_file_control(d.handle(), "main", SQLITE_FCNTL_SIZE_LIMIT, &raja), SQLITE_OK);
    int virhe = 0;
    for (int kerta = 0; kerta < 24 && virhe == 0; ++kerta)
        virhe = errorOf([&] { d.Execute("INSERT INTO Rivit (Teksti) SELECT Teksti FROM Rivit"); });
    EXPECT_EQ(virhe, korvio::err::OutOfMemory);
    d.Close();
}

// Memory that runs out in the engine while a statement's names are looked up in the schema is
// told as memory (7), never as a table that is not there; and once there is memory again every
// table is known. (The engine's own limit on its memory, stepped up a page at a time, in a
// child.)
TEST(DbMemory, MemoryThatRunsOutWhileNamesAreLookedUpIsToldAsMemory)
{
    ScratchDb s;
    for (int i = 0; i < 300; ++i)
        s.d.Execute(QStringLiteral("CREATE TABLE [Taulu %1 %2] (Nimi TEXT(255), Numero TEXT(255))")
                        .arg(i)
                        .arg(QString(150, QLatin1Char('x'))));
    s.d.Close();
    const QString viimeinen = QStringLiteral("Taulu 299 ") + QString(150, QLatin1Char('x'));
    int kerrottuja = 0;
    int tulos = -1;
    for (int lisaa = 0; lisaa <= 512 << 10 && tulos != 0; lisaa += 4 << 10) {
        SCOPED_TRACE(QString("%1 kB more memory for the engine").arg(lisaa >> 10).toStdString());
        tulos = testsupport::lapsessa([] {}, [&] {
            Database d = OpenDatabase(s.path);
            const auto avaa = [&] {
                d.openSnapshotWith("SELECT Nimi FROM [" + viimeinen + "] WHERE Numero = ?", {"1"}).Close();
            };
            sqlite3_hard_heap_limit64(sqlite3_memory_used() + lisaa);
            int virhe = errorOf(avaa);
            if (virhe == 0)
                virhe = errorOf([&] { d.hasTable(viimeinen); });
            sqlite3_hard_heap_limit64(0);
            if (virhe != 0 && virhe != korvio::err::OutOfMemory)
                return 1;
            if (errorOf(avaa) != 0 || !d.hasTable("Asiakkaat") || !d.hasTable(viimeinen))
                return 2;
            return virhe == 0 ? 0 : 3;
        });
        ASSERT_TRUE(tulos == 0 || tulos == 3) << tulos << " (1: another error than 7, 2: a table unknown afterwards)";
        kerrottuja += tulos == 3;
    }
    EXPECT_GT(kerrottuja, 0);
    EXPECT_EQ(tulos, 0);
}

// A database in memory needs no room on any disk: on a disk with none left, where the temporary
// folder lies too, it takes a table and its rows through a recordset in one transaction and
// gives them back in the Finnish order, and a recordset open on it sees what a statement changes
// later. It opens again by its name while it lives, and its bytes written out are a database
// file that reads as it was. Each one is a database of its own, gone with its last handle, and
// nothing of it is written anywhere.
TEST(DbMemory, AMemoryDatabaseNeedsNoRoomOnAnyDisk)
{
    testsupport::ScratchDir dir;
    testsupport::OwnFileSystem levy(dir.path(), 1 << 20);
    if (!levy.ok())
        GTEST_SKIP() << "no rights to mount a file system of its own here";
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const auto takaisin = qScopeGuard([&] { qputenv("TMPDIR", tmp); });
    levy.fill();

    Database d = createMemoryDatabase();
    d.Execute("CREATE TABLE Yritysluettelo ([Yrityksen nimi] TEXT(255), Hakemisto TEXT(255))");
    Recordset rs = d.OpenRecordset("Yritysluettelo", dbOpenTable);
    d.immediateTransaction([&] {
        for (const char* nimi : {"Öljy Oy", "aalto", "Zeta"}) {
            rs.AddNew();
            rs.Fields("Yrityksen nimi") = QString::fromUtf8(nimi);
            rs.Update();
        }
    });
    rs.Close();
    QStringList nimet;
    Recordset lajiteltu =
        d.OpenRecordset("SELECT [Yrityksen nimi] FROM Yritysluettelo ORDER BY [Yrityksen nimi]", dbOpenSnapshot);
    for (; !lajiteltu.Eof(); lajiteltu.MoveNext())
        nimet << lajiteltu.Fields(0).text();
    EXPECT_EQ(nimet, (QStringList{"aalto", "Zeta", QString::fromUtf8("Öljy Oy")}));

    Recordset auki = d.OpenRecordset("Yritysluettelo", dbOpenDynaset);
    auki.MoveLast();
    EXPECT_TRUE(auki.Fields("Hakemisto").isNull());
    d.Execute("UPDATE Yritysluettelo SET Hakemisto = '/data/zeta' WHERE [Yrityksen nimi] = 'Zeta'");
    auki.MoveFirst();
    auki.MoveLast();
    EXPECT_EQ(auki.Fields("Hakemisto").text(), "/data/zeta");

    Database toinen = createMemoryDatabase();
    EXPECT_FALSE(toinen.hasTable("Yritysluettelo"));
    EXPECT_NE(toinen.path(), d.path());
    EXPECT_FALSE(QFileInfo::exists(d.path()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".fill"});
    levy.unfill();

    Database uudelleen = OpenDatabase(d.path());
    EXPECT_EQ(uudelleen.OpenRecordset("Yritysluettelo", dbOpenSnapshot).RecordCount(), 3);
    uudelleen.Close();
    const QString tiedosto = dir.file("luettelo.kvx");
    {
        QFile f(tiedosto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArrayView tavut = d.fileBytes();
        f.write(tavut.data(), tavut.size());
    }
    EXPECT_TRUE(passesIntegrityCheck(tiedosto));
    Database luettu = openOutsideDatabase(tiedosto);
    EXPECT_EQ(luettu.OpenRecordset("SELECT Hakemisto FROM Yritysluettelo WHERE Hakemisto <> ''", dbOpenSnapshot)
                  .Fields(0)
                  .text(),
              "/data/zeta");
    luettu.Close();
    const QString nimi = d.path();
    auki.Close();
    lajiteltu.Close();
    d.Close();
    EXPECT_NE(errorOf([&] { OpenDatabase(nimi); }), 0);
}
