// Rows read one at a time (RowReader): the values a snapshot of the same statement reads, rows
// handed over as the statement reaches them, the connection's page cache while they are read,
// and the file's read lock held until the last row.
#include "DbTestSupport.h"

#include <QDate>
#include <sqlite3.h>

using namespace db;
using dbtest::errorOf;
using dbtest::ScratchDb;

namespace {

// The main file's page cache of the connection, as PRAGMA cache_size gives it.
int cacheSize(Database& d)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.handle(), "PRAGMA main.cache_size", -1, &st, nullptr);
    const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

// A value as a test compares it: its type and its text, Null apart.
QString kuvaus(const QVariant& v)
{
    return v.isValid() ? QString(v.typeName()) + ':' + v.toString() : QStringLiteral("<Null>");
}

} // namespace

// Every value of every row reads as the snapshot of the same statement reads it, in the same
// order: stored columns of each type (a text in a number column, a date, a memo, Null among
// them), columns the statement computes (a number, a text, a function of the classic dialect)
// and rows that tie in the order. The fields are found by name as a recordset's are.
TEST(DbRowReader, ReadsWhatASnapshotOfTheSameStatementReads)
{
    ScratchDb s;
    s.d.executeWith("INSERT INTO Asiakkaat (Nimi, Numero, Alennus, Muistio1, [Toimitettu pvm]) "
                    "VALUES (?, ?, ?, ?, ?)",
                    {"Berg", "1002", QVariant(), "00100", QDate(2024, 3, 10)});
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES ('Kaksi', '1004', 'kaksi')");
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES (NULL, '1001')");
    const QString sql = "SELECT *, Nimi & '!' AS Huuto, Val(Numero) + 1 AS Seuraava, Alennus * 2 AS Tupla "
                        "FROM Asiakkaat WHERE Numero >= ? ORDER BY Val(Numero) DESC";
    Recordset rs = s.d.openSnapshotWith(sql, {"1001"});
    RowReader r = s.d.readRows(sql, {"1001"});
    ASSERT_EQ(r.fieldCount(), rs.FieldCount());
    int rivit = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++rivit) {
        ASSERT_TRUE(r.next()) << "row " << rivit;
        for (int i = 0; i < rs.FieldCount(); ++i)
            EXPECT_EQ(kuvaus(r.value(i)), kuvaus(rs.Fields(i).Value()))
                << "row " << rivit << ", " << rs.Fields(i).Name().toStdString();
    }
    EXPECT_EQ(rivit, 6);
    EXPECT_FALSE(r.next());
    EXPECT_FALSE(r.next());

    RowReader n = s.d.readRows(sql, {"1003"});
    EXPECT_EQ(n.fieldIndex("[lisänimi]"), n.fieldIndex("Lisänimi"));
    EXPECT_EQ(n.fieldIndex("TOIMITETTU PVM"), 5);
    EXPECT_EQ(errorOf([&] { n.fieldIndex("Puuttuu"); }), korvio::err::ItemNotInCollection);
    // A value only of a row read.
    EXPECT_EQ(errorOf([&] { n.value(0); }), korvio::err::NoCurrentRecord);
    ASSERT_TRUE(n.next());
    EXPECT_EQ(n.value(n.fieldIndex("Nimi")).toString(), "Kaksi");
    EXPECT_EQ(errorOf([&] { n.value(99); }), korvio::err::ItemNotInCollection);
    ASSERT_TRUE(n.next());
    EXPECT_FALSE(n.next());
    EXPECT_EQ(errorOf([&] { n.value(0); }), korvio::err::NoCurrentRecord);

    EXPECT_EQ(errorOf([&] { s.d.readRows(sql); }), korvio::err::TooFewParameters);
    EXPECT_EQ(errorOf([&] { s.d.readRows("DELETE FROM Asiakkaat WHERE Numero = ?", {"1001"}); }),
              korvio::err::InvalidOperation);
}

// The rows come as the statement reaches them, none kept ahead: rows before one whose reading
// fails are read, and the failure comes with that row, where a snapshot fails as it opens.
TEST(DbRowReader, HandsOverEachRowAsTheStatementReachesIt)
{
    ScratchDb s;
    s.d.defineFunction("kv_tarkista", [](const QVariant& v) -> QVariant {
        if (v.toString() == "1002")
            korvio::raise(korvio::err::TypeMismatch, QStringLiteral("Rivi ") + v.toString());
        return v;
    });
    const QString sql = "SELECT Nimi, kv_tarkista(Numero) AS Tarkistettu FROM Asiakkaat";
    EXPECT_EQ(errorOf([&] { s.d.OpenRecordset(sql, dbOpenSnapshot); }), korvio::err::TypeMismatch);
    RowReader r = s.d.readRows(sql);
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(1).toString(), "1003");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(1).toString(), "1001");
    EXPECT_EQ(errorOf([&] { r.next(); }), korvio::err::TypeMismatch);
    // The statement has ended with its failure.
    EXPECT_FALSE(r.next());
}

// While rows are read the connection's page cache is SQLite's own small one, however many
// readers read; the last one to end, at its last row, closed or gone, gives the connection its
// own cache back.
TEST(DbRowReader, ReadsWithSQLitesSmallCacheAndGivesTheConnectionItsOwnBack)
{
    ScratchDb s;
    const int oma = cacheSize(s.d);
    ASSERT_LT(oma, -2000);
    const QString sql = "SELECT Nimi FROM Asiakkaat";
    {
        RowReader a = s.d.readRows(sql);
        EXPECT_EQ(cacheSize(s.d), -2000);
        RowReader b = s.d.readRows(sql);
        while (a.next()) {
        }
        EXPECT_EQ(cacheSize(s.d), -2000);
        ASSERT_TRUE(b.next());
        b.close();
        EXPECT_EQ(cacheSize(s.d), oma);
        b.close();
        RowReader c = s.d.readRows(sql);
        EXPECT_EQ(cacheSize(s.d), -2000);
        RowReader d = std::move(c);
        EXPECT_EQ(cacheSize(s.d), -2000);
    }
    EXPECT_EQ(cacheSize(s.d), oma);
}

// The statement holds the file's read lock until its last row: another connection's change
// waits meanwhile (here it is refused at once), and is written once the reader is through.
TEST(DbRowReader, HoldsTheFilesReadLockUntilItsLastRow)
{
    ScratchDb s;
    sqlite3* toinen = nullptr;
    ASSERT_EQ(sqlite3_open_v2(s.path.toUtf8().constData(), &toinen, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const char* muutos = "UPDATE Asiakkaat SET Alennus = 7";
    RowReader r = s.d.readRows("SELECT Nimi FROM Asiakkaat ORDER BY Nimi");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(sqlite3_exec(toinen, muutos, nullptr, nullptr, nullptr), SQLITE_BUSY);
    while (r.next()) {
    }
    EXPECT_EQ(sqlite3_exec(toinen, muutos, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(toinen);
}
