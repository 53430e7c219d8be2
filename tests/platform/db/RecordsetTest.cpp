// Recordsets: moves, counts, bookmarks, clones, edits, finds, Filter and Sort, and the
// key-list behaviour of dynasets against changes made elsewhere.
#include "DbTestSupport.h"
#include "platform/db/SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <sqlite3.h>

using namespace db;
using dbtest::errorOf;
using dbtest::ScratchDb;

namespace {

QStringList column(Recordset rs, const QString& field)
{
    QStringList out;
    if (rs.RecordCount() == 0)
        return out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        out << rs[field].text();
    return out;
}

// Customers n0000 ... with their numbers, the other name l0000 ... and a discount of
// their number, added in one transaction.
void lisaaAsiakkaat(Database& d, int n)
{
    d.BeginTrans();
    for (int i = 0; i < n; ++i)
        d.Execute(QStringLiteral("INSERT INTO Asiakkaat (Nimi, Numero, Lisänimi, Alennus) VALUES ('n%1', '%1', 'l%1', %2)")
                      .arg(i, 4, 10, QLatin1Char('0'))
                      .arg(i));
    d.CommitTrans();
}

} // namespace

TEST(DbRecordset, MovesBofEofPositionsAndCounts)
{
    ScratchDb s;
    for (RecordsetType type : {dbOpenTable, dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        Recordset rs = s.d.OpenRecordset(type == dbOpenTable ? QStringLiteral("Asiakkaat") : QStringLiteral("SELECT * FROM Asiakkaat"), type);
        EXPECT_FALSE(rs.Bof());
        EXPECT_EQ(rs.AbsolutePosition(), 0);
        EXPECT_EQ(rs.RecordCount(), 3);
        rs.MoveLast();
        EXPECT_EQ(rs["Numero"].text(), "1002");
        EXPECT_EQ(rs.AbsolutePosition(), 2);
        rs.MoveNext();
        EXPECT_TRUE(rs.Eof());
        EXPECT_EQ(rs.AbsolutePosition(), -1);
        EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), korvio::err::NoCurrentRecord);
        EXPECT_EQ(errorOf([&] { rs["Nimi"].Value(); }), korvio::err::NoCurrentRecord);
        rs.MovePrevious();
        rs.Move(-2);
        EXPECT_EQ(rs["Numero"].text(), "1003");
        rs.MovePrevious();
        EXPECT_TRUE(rs.Bof());
        EXPECT_EQ(errorOf([&] { rs.MovePrevious(); }), korvio::err::NoCurrentRecord);
        rs.setAbsolutePosition(1);
        EXPECT_EQ(rs["Numero"].text(), "1001");
        rs.Move(5);
        EXPECT_TRUE(rs.Eof());
    }
    Recordset empty = s.d.OpenRecordset("SELECT * FROM Asiakkaat WHERE Numero = 'x'");
    EXPECT_TRUE(empty.Bof() && empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(errorOf([&] { empty.MoveFirst(); }), korvio::err::NoCurrentRecord);

    Recordset fwd = s.d.OpenRecordset("Asiakkaat", dbOpenForwardOnly);
    EXPECT_EQ(fwd.RecordCount(), 1);
    fwd.MoveNext();
    EXPECT_EQ(fwd.RecordCount(), 2);
    EXPECT_EQ(errorOf([&] { fwd.MovePrevious(); }), korvio::err::InvalidOperation);
}

TEST(DbRecordset, FieldsByNameWithoutRegardToCaseAndNullKeptApart)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("asiakkaat");
    EXPECT_EQ(rs["LISÄNIMI"].Name(), QString::fromUtf8("Lisänimi"));
    EXPECT_EQ(rs.Fields("[toimitettu PVM]").Type(), dbDate);
    EXPECT_EQ(rs.Fields(3).Name(), "Alennus");
    EXPECT_EQ(rs.getFields().Count(), 6);
    EXPECT_EQ(errorOf([&] { rs["Puuttuva"]; }), korvio::err::ItemNotInCollection);
    EXPECT_EQ(errorOf([&] { rs.Fields(6); }), korvio::err::ItemNotInCollection);

    rs.MoveLast();
    rs.Edit();
    rs["Lisänimi"] = "";
    rs["Alennus"] = 0;
    rs.Update();
    rs.AddNew();
    rs["Nimi"] = "Tyhjä";
    rs.Update();
    Recordset back = s.d.OpenRecordset("Asiakkaat", dbOpenSnapshot);
    back.MoveLast();
    EXPECT_FALSE(back["Lisänimi"].Value().isValid()); // Null
    EXPECT_FALSE(back["Alennus"].Value().isValid());
    back.MovePrevious();
    EXPECT_EQ(back["Lisänimi"].Value(), QVariant(QString("")));
    EXPECT_EQ(back["Alennus"].Value(), QVariant(0.0));
    EXPECT_TRUE(back["Muistio1"].isNull());
    EXPECT_EQ(back["Muistio1"].text(), "");
    EXPECT_EQ(back["Muistio1"].nz(0).toInt(), 0);
    EXPECT_EQ(errorOf([&] { back["Muistio1"].asString(); }), korvio::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { back["Muistio1"].asDouble(); }), korvio::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { back["Nimi"].asDouble(); }), korvio::err::TypeMismatch);
    back.MoveFirst();
    EXPECT_EQ(back["Alennus"].asDouble(), 5.0);
}

TEST(DbRecordset, EditAddNewCancelAndTheirErrors)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    EXPECT_EQ(errorOf([&] { rs["Nimi"] = "x"; }), korvio::err::UpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), korvio::err::UpdateWithoutEdit);
    rs.Edit();
    EXPECT_EQ(errorOf([&] { rs["Alennus"] = "abc"; }), korvio::err::TypeMismatch);
    rs["Alennus"] = "12,5"; // typed with a decimal comma
    EXPECT_EQ(rs["Alennus"].Value(), QVariant(12.5));
    rs.CancelUpdate();
    EXPECT_EQ(rs["Alennus"].asDouble(), 5.0);
    rs.Edit();
    rs["Alennus"] = 7;
    rs.Update();
    EXPECT_EQ(rs.LastModified(), rs.getBookmark());
    EXPECT_EQ(s.d.OpenRecordset("SELECT Alennus FROM Asiakkaat WHERE Numero = '1003'")["Alennus"].asDouble(), 7.0);

    // AddNew keeps the position; the new record is the last one and LastModified.
    rs.MoveFirst();
    rs.AddNew();
    rs["Nimi"] = "Ääkkönen";
    rs["Numero"] = 1004; // a number into a text field reads back as text
    rs.Update();
    EXPECT_EQ(rs["Numero"].text(), "1003");
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["Numero"].Value(), QVariant(QString("1004")));
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());

    Recordset snap = s.d.OpenRecordset("Asiakkaat", dbOpenSnapshot);
    EXPECT_EQ(errorOf([&] { snap.Edit(); }), korvio::err::NotUpdatable);
    Recordset grouped = s.d.OpenRecordset("SELECT Numero, Count(*) AS N FROM Asiakkaat GROUP BY Numero", dbOpenDynaset);
    EXPECT_FALSE(grouped.Updatable());
    EXPECT_EQ(errorOf([&] { grouped.AddNew(); }), korvio::err::NotUpdatable);
}

TEST(DbRecordset, DynasetOverSqlOfOneTableIsUpdatableUnderItsAliases)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("SELECT Numero AS Nro, Nimi FROM Asiakkaat WHERE Alennus > 1 ORDER BY Numero", dbOpenDynaset);
    ASSERT_TRUE(rs.Updatable());
    EXPECT_EQ(column(rs, "Nro"), QStringList({"1002", "1003"}));
    rs.MoveFirst();
    rs.Edit();
    rs["Nimi"] = "Zeta Oy";
    rs.Update();
    EXPECT_EQ(rs["Nimi"].text(), "Zeta Oy");
    EXPECT_EQ(rs["Nro"].SourceField(), "Numero");
    EXPECT_EQ(s.d.OpenRecordset("SELECT Nimi FROM Asiakkaat WHERE Numero = '1002'")["Nimi"].text(), "Zeta Oy");
}

TEST(DbRecordset, DynasetKeepsItsKeyListAgainstOthersChanges)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    Database other = OpenDatabase(s.path);
    other.Execute("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('Uusi', '1009')");
    other.Execute("DELETE FROM Asiakkaat WHERE Numero = '1001'");
    other.Execute("UPDATE Asiakkaat SET Nimi = 'Muutettu' WHERE Numero = '1002'");
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MoveNext();
    EXPECT_EQ(errorOf([&] { rs["Nimi"].Value(); }), korvio::err::RecordDeleted);
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), korvio::err::RecordDeleted);
    rs.MoveNext();
    EXPECT_EQ(rs["Nimi"].text(), "Muutettu"); // changed rows show when read
    rs.Requery();
    EXPECT_EQ(column(rs, "Numero"), QStringList({"1003", "1002", "1009"}));
}

TEST(DbRecordset, DeleteSkipsTheRecordAndClonesShareTheKeys)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    Recordset twin = rs.Clone();
    EXPECT_EQ(errorOf([&] { twin["Nimi"].Value(); }), korvio::err::NoCurrentRecord);
    twin.setBookmark(rs.getBookmark());
    EXPECT_EQ(twin["Numero"].text(), "1003");

    rs.MoveNext(); // 1001
    const Bookmark b1001 = rs.getBookmark();
    rs.Delete();
    EXPECT_EQ(errorOf([&] { rs["Nimi"].Value(); }), korvio::err::RecordDeleted);
    rs.MoveNext();
    EXPECT_EQ(rs["Numero"].text(), "1002");
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.AbsolutePosition(), 1);

    twin.MoveNext(); // the deleted record is skipped in the clone too
    EXPECT_EQ(twin["Numero"].text(), "1002");
    twin.AddNew(); // added through the clone, seen by the original
    twin["Numero"] = "2000";
    twin.Update();
    rs.MoveLast();
    EXPECT_EQ(rs["Numero"].text(), "2000");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_NE(b1001, rs.getBookmark());

    // A snapshot's clone moves on its own over the same rows.
    Recordset snap = s.d.OpenRecordset("SELECT * FROM Asiakkaat", dbOpenSnapshot);
    Recordset snapTwin = snap.Clone();
    snapTwin.MoveLast();
    EXPECT_EQ(snap["Numero"].text(), "1003");
    EXPECT_EQ(snapTwin["Numero"].text(), "2000");
    snap.setBookmark(snapTwin.getBookmark());
    EXPECT_EQ(snap["Numero"].text(), "2000");
}

TEST(DbRecordset, FindsWithCriteriaAndNoMatch)
{
    ScratchDb s;
    s.d.Execute("INSERT INTO Asiakkaat (Nimi, Numero, Alennus) VALUES ('aalto', '1004', 5)");
    for (RecordsetType type : {dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        Recordset rs = s.d.OpenRecordset("SELECT * FROM Asiakkaat", type);
        rs.FindFirst("Alennus = 5");
        ASSERT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs["Numero"].text(), "1003");
        rs.FindNext("Alennus = 5");
        EXPECT_EQ(rs["Numero"].text(), "1004");
        rs.FindNext("Alennus = 5");
        EXPECT_TRUE(rs.NoMatch());
        EXPECT_EQ(rs["Numero"].text(), "1004"); // position kept
        rs.FindPrevious("Alennus = 5");
        EXPECT_EQ(rs["Numero"].text(), "1003");
        rs.FindLast("Nimi = 'AALTO'"); // text compares without regard to case
        EXPECT_EQ(rs["Numero"].text(), "1004");
        rs.FindFirst("Nimi = 'AALTO'");
        EXPECT_EQ(rs["Numero"].text(), "1001");
        rs.FindFirst("Numero = 'x'");
        EXPECT_TRUE(rs.NoMatch());
    }
}

TEST(DbRecordset, KeyIndexLeavesFindsAsTheyWere)
{
    // The same finds in a file without and with the key index give the same records:
    // text without regard to case, Ä and ä alike, the first in the recordset's order.
    ScratchDb s;
    for (const char* n : {"abc", "ABC", "Äxy", "äXY", "O'Neill", "1001"})
        s.d.Execute(QStringLiteral("INSERT INTO Asiakkaat (Nimi, Numero) VALUES (%1, %2)")
                        .arg(sql::quote(QStringLiteral("n") + QString::fromUtf8(n)),
                             sql::quote(QString::fromUtf8(n))));
    struct Find {
        const char* criterion;
        const char* direction; // F first, N next, L last, P previous
    };
    const Find finds[] = {
        {"Numero = 'aBc'", "F"},      {"Numero = 'aBc'", "N"},  {"Numero = 'aBc'", "N"},
        {"[Numero] = \"ABC\"", "L"},  {"Numero = 'ÄXY'", "F"},  {"Numero = 'äxy'", "N"},
        {"Numero = 'O''Neill'", "F"}, {"Numero = '1001'", "L"}, {"Numero = '1001'", "P"},
        {"Numero = 'puuttuu'", "F"},
    };
    auto run = [&](const QString& source) {
        Recordset rs = s.d.OpenRecordset(source, dbOpenDynaset);
        QStringList seen;
        for (const Find& f : finds) {
            const QString c = QString::fromUtf8(f.criterion);
            switch (f.direction[0]) {
            case 'F':
                rs.FindFirst(c);
                break;
            case 'N':
                rs.FindNext(c);
                break;
            case 'L':
                rs.FindLast(c);
                break;
            default:
                rs.FindPrevious(c);
                break;
            }
            seen << (rs.NoMatch() ? QStringLiteral("-") : rs["Nimi"].text());
        }
        return seen;
    };
    const QStringList expected = {"nabc", "nABC",     "-",     "nABC",  "nÄxy",
                                  "näXY", "nO'Neill", "n1001", "Aalto", "-"};
    const QString sorted = QStringLiteral("SELECT * FROM Asiakkaat ORDER BY Nimi DESC");
    const QStringList sortedExpected = run(sorted);
    EXPECT_EQ(run("Asiakkaat"), expected);
    EXPECT_TRUE(s.d.ensureKeyIndex("asiakkaat", "NUMERO"));
    EXPECT_FALSE(s.d.ensureKeyIndex("Asiakkaat", "Puuttuu"));
    EXPECT_EQ(run("Asiakkaat"), expected);
    EXPECT_EQ(run(sorted), sortedExpected);
}

TEST(DbRecordset, RowsReadShowEveryChangeToTheirOwnTable)
{
    // A dynaset's rows are read in blocks and kept; any change to its table on the same
    // file shows at the next read, however it was made.
    struct Tapaus {
        const char* kuvaus;
        std::function<void(Database&, Recordset&)> muutos;
        const char* nimi; // nullptr: the record is gone (3167)
    };
    const Tapaus tapaukset[] = {
        {"another table", [](Database& d, Recordset&) { d.Execute("INSERT INTO Muut (Nimi) VALUES ('x')"); },
         "Öljy Oy"},
        {"UPDATE",
         [](Database& d, Recordset&) {
             d.Execute("UPDATE Asiakkaat SET Nimi = 'Uusi' WHERE Numero = '1003'");
         },
         "Uusi"},
        {"DELETE of every row", [](Database& d, Recordset&) { d.Execute("DELETE * FROM Asiakkaat"); },
         nullptr},
        {"INSERT OR REPLACE",
         [](Database& d, Recordset&) {
             sqlite3_exec(d.handle(),
                          "INSERT OR REPLACE INTO Asiakkaat (Nimi, Numero) VALUES ('Korvattu', '1003')",
                          nullptr, nullptr, nullptr);
         },
         nullptr},
        {"rolled back after being read",
         [](Database& d, Recordset& rs) {
             d.BeginTrans();
             d.Execute("UPDATE Asiakkaat SET Nimi = 'Hetken' WHERE Numero = '1003'");
             EXPECT_EQ(rs["Nimi"].text(), "Hetken");
             d.Rollback();
         },
         "Öljy Oy"},
        {"through another recordset",
         [](Database& d, Recordset&) {
             Recordset toinen =
                 d.OpenRecordset("SELECT Nimi FROM Asiakkaat WHERE Numero = '1003'", dbOpenDynaset);
             toinen.Edit();
             toinen["Nimi"] = "Toisesta";
             toinen.Update();
         },
         "Toisesta"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        ScratchDb s;
        ScratchDb::makeTable(s.d, "Muut", {{"Nimi", dbText, 50}});
        s.d.Execute("CREATE UNIQUE INDEX Avain ON Asiakkaat (Numero)");
        Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
        EXPECT_EQ(rs["Nimi"].text(), "Öljy Oy");
        t.muutos(s.d, rs);
        if (t.nimi)
            EXPECT_EQ(rs["Nimi"].text(), QString::fromUtf8(t.nimi));
        else
            EXPECT_EQ(errorOf([&] { rs["Nimi"].Value(); }), korvio::err::RecordDeleted);
    }
}

TEST(DbRecordset, AWalkThatEditsItsRowsReadsEachAsStored)
{
    // A loop that edits the rows it walks keeps its block of rows; what it wrote reads
    // back as the file stores it, and changes that others (or a trigger) make on the way
    // still show.
    ScratchDb s;
    ASSERT_EQ(sqlite3_exec(s.d.handle(),
                           "CREATE TRIGGER Laukaisin AFTER UPDATE OF Muistio1 ON Asiakkaat BEGIN "
                           "UPDATE Asiakkaat SET Lisänimi = 'laukaistu' WHERE Numero = '1002'; END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    QStringList luettu;
    for (int i = 0; !rs.Eof(); ++i, rs.MoveNext()) {
        rs.Edit();
        rs["Alennus"] = QStringLiteral("%1,5").arg(i); // a text stored as a number
        rs["Lisänimi"] = QStringLiteral("oma %1").arg(i);
        if (i == 0)
            rs["Muistio1"] = "laukaisee";
        rs.Update();
        luettu << rs["Alennus"].text() + "|" + rs["Lisänimi"].text();
        if (i == 0) // another writer changes the next row before the walk reaches it
            s.d.Execute("UPDATE Asiakkaat SET Nimi = 'Muutettu' WHERE Numero = '1001'");
        if (i == 1)
            EXPECT_EQ(rs["Nimi"].text(), "Muutettu");
    }
    EXPECT_EQ(luettu, (QStringList{"0,5|oma 0", "1,5|oma 1", "2,5|oma 2"}));
    EXPECT_EQ(column(rs, "Alennus"), (QStringList{"0,5", "1,5", "2,5"}));

    // The trigger's change to a row already read shows too.
    Recordset toinen = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    toinen.MoveLast();
    EXPECT_EQ(toinen["Lisänimi"].text(), "oma 2");
    toinen.MoveFirst();
    toinen.Edit();
    toinen["Muistio1"] = "taas";
    toinen.Update();
    toinen.MoveLast();
    EXPECT_EQ(toinen["Lisänimi"].text(), "laukaistu");
    // A deleted row of the walk is reported as deleted, the others read on.
    toinen.MoveFirst();
    toinen.Delete();
    EXPECT_EQ(errorOf([&] { toinen["Nimi"].Value(); }), korvio::err::RecordDeleted);
    toinen.MoveNext();
    EXPECT_EQ(toinen["Nimi"].text(), "Muutettu");
}

TEST(DbRecordset, AWrittenRowReadsAsStoredWhateverItsColumnsDeclare)
{
    // A row the recordset has just written reads back as the file keeps it, also where
    // another program declared the columns with types whose SQLite affinity is not their
    // classic type's (a MEMO or a DATETIME alone is numeric to SQLite, no type at all keeps
    // whatever is written). Before the Update, a field tells that stored form of what was
    // assigned wherever it does not depend on SQLite's own conversion, and always where the
    // affinity is the classic type's.
    ScratchDb s;
    ASSERT_EQ(sqlite3_exec(s.d.handle(),
                           "CREATE TABLE Vieras (Muistio MEMO, Teksti TEXT, Vapaa, Luku NUMBER, Kokonainen INTEGER, "
                           "Liuku DOUBLE, Reaali REAL, Totuus BOOLEAN, Aika DATETIME, Pvm DATETIME TEXT, Raha CURRENCY); "
                           "INSERT INTO Vieras (Teksti) VALUES ('a'), ('b')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const struct {
        const char* kentta;
        QVariant arvo;
    } tapaukset[] = {
        {"Muistio", "00100"}, {"Muistio", "1,5"}, {"Muistio", "abc"}, {"Muistio", 2.5},
        {"Teksti", "00100"}, {"Teksti", 2.5}, {"Teksti", QDate(2026, 1, 5)},
        {"Vapaa", "00100"}, {"Vapaa", 7}, {"Vapaa", 2.0},
        {"Luku", 2.0}, {"Luku", 2.5}, {"Luku", "3"}, {"Luku", -0.0},
        {"Kokonainen", 4.0}, {"Kokonainen", 12}, {"Kokonainen", "13"},
        {"Liuku", 3}, {"Liuku", 0.1}, {"Liuku", 1e300}, {"Liuku", -0.0}, {"Liuku", "-0"},
        {"Reaali", 5}, {"Reaali", 4.0}, {"Reaali", -0.0}, {"Totuus", true}, {"Totuus", false},
        {"Aika", QDate(2026, 1, 5)}, {"Aika", "5.1.2026 12:30"}, {"Pvm", QDateTime(QDate(2026, 1, 5), QTime(8, 0))},
        {"Raha", 1.23456}, {"Raha", 10.0}, {"Muistio", QVariant()},
    };
    const QStringList tavalliset = {"Teksti", "Kokonainen", "Liuku", "Reaali", "Totuus", "Pvm"};
    // Equal to the bit: a -0 that the file keeps as 0 differs.
    auto sama = [](const QVariant& a, const QVariant& b) {
        return a.typeId() == b.typeId() && a == b &&
               (a.typeId() != QMetaType::Double || std::signbit(a.toDouble()) == std::signbit(b.toDouble()));
    };
    Recordset rs = s.d.OpenRecordset("Vieras", dbOpenDynaset);
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::string(t.kentta) + " = " + t.arvo.toString().toStdString());
        rs.MoveFirst();
        rs.Edit();
        rs[t.kentta] = t.arvo;
        rs["Teksti"] = rs["Teksti"].Value(); // an unchanged value written again
        QVariant ennen;
        const bool tiedossa = rs[t.kentta].storedValue(ennen);
        EXPECT_TRUE(tiedossa || !tavalliset.contains(t.kentta));
        rs.Update();
        const QVariant luettu = rs[t.kentta].Value();
        Recordset tuore = s.d.OpenRecordset("SELECT * FROM Vieras", dbOpenSnapshot);
        const QVariant tallennettu = tuore[t.kentta].Value();
        EXPECT_EQ(luettu.typeId(), tallennettu.typeId());
        EXPECT_EQ(luettu, tallennettu);
        EXPECT_TRUE(sama(luettu, tallennettu)) << luettu.toString().toStdString();
        if (tiedossa)
            EXPECT_TRUE(sama(ennen, tallennettu)) << ennen.toString().toStdString();
        rs.MoveNext(); // the other row as it was
        EXPECT_EQ(rs["Teksti"].text(), "b");
    }
    // A field left unassigned in a new record is what the file makes of it.
    rs.AddNew();
    rs["Teksti"] = "c";
    QVariant arvo;
    EXPECT_TRUE(rs["Teksti"].storedValue(arvo));
    EXPECT_FALSE(rs["Liuku"].storedValue(arvo));
    rs.CancelUpdate();

    // A whole row set at once is the row set field by field; its stored forms are known
    // when every field is assigned and plain, not while one is left to the file or one is
    // SQLite's own conversion.
    const QVariant rivi[11] = {"m", "t", 7, 2.0, 12, 0.5, 4.0, true, QVariant(), QVariant(), 10.0};
    rs.AddNew();
    rs.setFields(0, rivi, 3);
    QVector<QVariant> arvot;
    EXPECT_FALSE(rs.storedValues(arvot));
    rs.setFields(3, rivi + 3, 8);
    bool kaikki = true;
    for (int i = 0; i < 11; ++i)
        kaikki = rs.Fields(i).storedValue(arvo) && kaikki;
    EXPECT_FALSE(kaikki); // some of these columns keep a form that only SQLite tells
    EXPECT_FALSE(rs.storedValues(arvot));
    EXPECT_EQ(dbtest::errorOf([&] { rs.setFields(9, rivi, 3); }), korvio::err::ItemNotInCollection);
    EXPECT_EQ(rs["Pvm"].Value(), QVariant()); // nothing of the range past the fields was set
    rs.CancelUpdate();

    ASSERT_EQ(sqlite3_exec(s.d.handle(), "CREATE TABLE Tavallinen (Teksti TEXT, Kokonainen INTEGER, Liuku DOUBLE)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Recordset t = s.d.OpenRecordset("Tavallinen", dbOpenDynaset);
    const QVariant tavallinen[3] = {"t", 12, -0.0};
    t.AddNew();
    t.setFields(0, tavallinen, 3);
    ASSERT_TRUE(t.storedValues(arvot));
    ASSERT_EQ(arvot.size(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.Fields(i).storedValue(arvo));
        EXPECT_TRUE(sama(arvot[i], arvo)) << i;
    }
    t.Update();
    Recordset tuore = s.d.OpenRecordset("SELECT * FROM Tavallinen", dbOpenSnapshot);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(sama(tuore.Fields(i).Value(), arvot[i])) << i;
}

TEST(DbRecordset, AWalkReadingSomeColumnsReadsTheOthersAsStored)
{
    // A long walk that reads one column, in the stored order and in a sorted one: a column
    // first read half-way, a row another writer changed ahead of the walk and a row edited
    // on the way all read as the file holds them, and the edit keeps the columns the walk
    // had not read.
    ScratchDb s;
    const int n = 1500;
    lisaaAsiakkaat(s.d, n);
    const struct {
        const char* sql;
        bool descending; // the added rows in the order of their numbers, backwards
    } tapaukset[] = {{"Asiakkaat", false}, {"SELECT * FROM Asiakkaat WHERE Lisänimi IS NOT NULL ORDER BY Nimi DESC", true}};
    int kierros = 0;
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.sql);
        ++kierros;
        Recordset rs = s.d.OpenRecordset(QString::fromUtf8(t.sql), dbOpenDynaset);
        auto numero = [&](int p) { return QStringLiteral("%1").arg(t.descending ? n - 1 - p : p, 4, 10, QLatin1Char('0')); };
        if (!t.descending)
            for (int i = 0; i < 3; ++i)
                rs.MoveNext(); // past the three customers of the scratch database
        for (int p = 0; p < n; ++p, rs.MoveNext()) {
            ASSERT_FALSE(rs.Eof());
            ASSERT_EQ(rs["Numero"].text(), numero(p));
            if (p == 700) {
                EXPECT_EQ(rs["Nimi"].text(), "n" + numero(p));
                EXPECT_EQ(rs["Lisänimi"].text(), "l" + numero(p));
            }
            if (p == 900)
                s.d.Execute(QStringLiteral("UPDATE Asiakkaat SET Lisänimi = 'toinen %1' WHERE Numero = '%2'")
                                .arg(kierros)
                                .arg(numero(p + 1)));
            if (p == 901)
                EXPECT_EQ(rs["Lisänimi"].text(), QStringLiteral("toinen %1").arg(kierros));
            if (p == 1200) {
                rs.Edit();
                rs["Alennus"] = -kierros;
                rs.Update();
                EXPECT_EQ(rs["Alennus"].text(), QString::number(-kierros));
                EXPECT_EQ(rs["Nimi"].text(), "n" + numero(p));
            }
        }
        EXPECT_TRUE(rs.Eof());
        Recordset muokattu = s.d.OpenRecordset(
            QStringLiteral("SELECT Nimi, Lisänimi, Alennus FROM Asiakkaat WHERE Alennus = %1").arg(-kierros), dbOpenSnapshot);
        ASSERT_EQ(muokattu.RecordCount(), 1);
        EXPECT_EQ(muokattu["Nimi"].text(), "n" + numero(1200));
        EXPECT_EQ(muokattu["Lisänimi"].text(), "l" + numero(1200));
    }
}

TEST(DbRecordset, AWalkInASortedOrderShowsAnotherConnectionsCommitsAsItReachesThem)
{
    // A long walk through a register in another order than the stored one, reading one
    // column: rows that another connection (another workstation) changes or deletes ahead
    // of the walk, once and again later, read as the file holds them when the walk gets
    // there, and the rest of the walk reads on in order.
    ScratchDb s;
    const int n = 3000;
    lisaaAsiakkaat(s.d, n);
    sqlite3* toinen = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(s.path).constData(), &toinen, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(toinen, 5000);
    auto numero = [&](int p) { return QStringLiteral("%1").arg(n - 1 - p, 4, 10, QLatin1Char('0')); };
    // At a position of the walk, what the other connection commits, by the position of the
    // row it changes.
    const struct {
        int kohta;
        const char* sql;
        int rivi; // the position the change shows at
        bool poistettu;
    } muutokset[] = {
        {700, "UPDATE Asiakkaat SET Numero = 'toinen' WHERE Numero = '%1'", 1500, false},
        {700, "DELETE FROM Asiakkaat WHERE Numero = '%1'", 2000, true},
        {1600, "UPDATE Asiakkaat SET Numero = 'kolmas' WHERE Numero = '%1'", 2600, false},
    };
    Recordset rs =
        s.d.OpenRecordset("SELECT * FROM Asiakkaat WHERE Lisänimi IS NOT NULL ORDER BY Nimi DESC", dbOpenDynaset);
    for (int p = 0; p < n; ++p, rs.MoveNext()) {
        ASSERT_FALSE(rs.Eof());
        QString odotettu = numero(p);
        bool poistettu = false;
        for (const auto& m : muutokset) {
            if (m.kohta == p)
                ASSERT_EQ(sqlite3_exec(toinen, QString::fromUtf8(m.sql).arg(numero(m.rivi)).toUtf8().constData(),
                                       nullptr, nullptr, nullptr),
                          SQLITE_OK);
            if (m.rivi == p) {
                odotettu = QString::fromUtf8(m.sql).section(QLatin1Char('\''), 1, 1);
                poistettu = m.poistettu;
            }
        }
        if (poistettu)
            ASSERT_EQ(errorOf([&] { rs["Numero"].Value(); }), korvio::err::RecordDeleted) << p;
        else
            ASSERT_EQ(rs["Numero"].text(), odotettu) << p;
    }
    EXPECT_TRUE(rs.Eof());
    sqlite3_close(toinen);
}

TEST(DbWorkFiles, WorkFilesAreWrittenWithoutSyncs)
{
    // Files of a work folder, or named as work files, skip every sync; the company file
    // keeps its own.
    testsupport::ScratchDir dir;
    QDir(dir.path()).mkpath("tyo");
    addWorkFolder(dir.file("tyo/"));
    struct Tapaus {
        QString polku;
        bool tyotiedosto;
    };
    const Tapaus tapaukset[] = {
        {dir.file("tyo/rivit.tmp"), true},
        {dir.file("erittely.tmp"), true},
        {dir.file("yritys.kvx"), false},
    };
    addWorkFile(dir.file("erittely.tmp"));
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.polku.toStdString());
        Database d = CreateDatabase(t.polku);
        d.Execute("CREATE TABLE Rivit (Nimi TEXT(20))");
        const qint64 ennen = syncCount();
        for (int i = 0; i < 3; ++i)
            d.Execute("INSERT INTO Rivit (Nimi) VALUES ('x')");
        d.BeginTrans();
        d.Execute("UPDATE Rivit SET Nimi = 'y'");
        d.CommitTrans();
        if (t.tyotiedosto)
            EXPECT_EQ(syncCount(), ennen);
        else
            EXPECT_GE(syncCount() - ennen, 4);
        Recordset rs = d.OpenRecordset("SELECT Count(*) FROM Rivit WHERE Nimi = 'y'", dbOpenSnapshot);
        EXPECT_EQ(rs.Fields(0).text(), "3");
    }
    // A file already open is switched when its folder is named.
    QDir(dir.path()).mkpath("myohemmin");
    Database auki = CreateDatabase(dir.file("myohemmin/auki.tmp"));
    auki.Execute("CREATE TABLE T (N LONG)");
    addWorkFolder(dir.file("myohemmin"));
    const qint64 ennen = syncCount();
    auki.Execute("INSERT INTO T (N) VALUES (1)");
    EXPECT_EQ(syncCount(), ennen);
}

TEST(DbRecordset, CommitsAreCountedPerFile)
{
    ScratchDb s;
    const qint64 alussa = commitCount(s.path);
    s.d.Execute("UPDATE Asiakkaat SET Alennus = 1");
    EXPECT_EQ(commitCount(s.path), alussa + 1);
    s.d.immediateTransaction([&] {
        Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
        for (int i = 0; i < 5; ++i) {
            rs.AddNew();
            rs["Numero"] = QString::number(i);
            rs.Update();
        }
    });
    EXPECT_EQ(commitCount(s.path), alussa + 2);
    s.d.BeginTrans();
    s.d.Execute("DELETE * FROM Asiakkaat");
    s.d.Rollback();
    EXPECT_EQ(commitCount(s.path), alussa + 2);
}

TEST(DbRecordset, FilterAndSortOpenANewRecordset)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("Asiakkaat", dbOpenDynaset);
    rs.setFilter("Alennus > 0");
    rs.setSort("Nimi DESC");
    Recordset filtered = rs.OpenRecordset();
    EXPECT_EQ(column(filtered, "Nimi"), QStringList({QString::fromUtf8("Öljy Oy"), "Zeta Ab"}));
    EXPECT_EQ(rs.RecordCount(), 3); // the original is unchanged
    EXPECT_TRUE(filtered.Updatable());
    filtered.MoveFirst();
    filtered.Edit();
    filtered["Alennus"] = 9;
    filtered.Update();

    Recordset sorted = s.d.OpenRecordset("SELECT Nimi, Alennus FROM Asiakkaat", dbOpenSnapshot);
    sorted.setSort("Nimi");
    EXPECT_EQ(column(sorted.OpenRecordset(), "Nimi"), QStringList({"Aalto", "Zeta Ab", QString::fromUtf8("Öljy Oy")}));
    sorted.setFilter("Alennus = 9");
    EXPECT_EQ(column(sorted.OpenRecordset(dbOpenSnapshot), "Nimi"), QStringList({QString::fromUtf8("Öljy Oy")}));
}

TEST(DbRecordset, ClosedRecordsetAndNothingRaise)
{
    ScratchDb s;
    Recordset rs = s.d.OpenRecordset("Asiakkaat");
    Recordset same = rs; // one recordset, two references
    rs.Close();
    EXPECT_FALSE(same.isOpen());
    EXPECT_EQ(errorOf([&] { same.MoveFirst(); }), korvio::err::ObjectInvalid);
    EXPECT_EQ(errorOf([&] { Recordset().Eof(); }), korvio::err::ObjectVariableNotSet);
}

// A statistic's GROUP BY groups texts in the Finnish way (case and Å Ä Ö) and sums each
// group, alike in a small file and in one larger than the page cache, where the sort runs
// with SQLite's default cache and the layer's cache is set again once the rows are read.
TEST(DbRecordset, GroupByGivesTheSameRowsWhateverTheFileSize)
{
    ScratchDb s;
    ScratchDb::makeTable(s.d, "Rivit", {{"Tuotenumero", dbText, 50}, {"Määrä", dbDouble, 0}});
    s.d.BeginTrans();
    const char* const numerot[] = {"b-1", "Ä-2", "a-1", "B-1", "ä-2", "Å-3", "z", "A-1"};
    for (int i = 0; i < 400; ++i)
        s.d.Execute(QStringLiteral("INSERT INTO Rivit (Tuotenumero, Määrä) VALUES ('%1', %2)")
                        .arg(QString::fromUtf8(numerot[i % 8]))
                        .arg(i % 5));
    s.d.CommitTrans();
    const QString tilasto = "SELECT Tuotenumero, Sum(Määrä) AS Yht, Count(*) AS Kpl FROM Rivit "
                            "GROUP BY Tuotenumero ORDER BY Tuotenumero";
    auto rivit = [&] {
        QStringList out;
        for (Recordset rs = s.d.OpenRecordset(tilasto, dbOpenSnapshot); !rs.Eof(); rs.MoveNext())
            out << rs[0].text().toUpper() + '|' + rs[1].text() + '|' + rs[2].text();
        return out;
    };
    const QStringList odotetut = {"A-1|200|100", "B-1|200|100", "Z|100|50", "Å-3|100|50", "Ä-2|200|100"};
    auto cacheSize = [&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s.d.handle(), "PRAGMA main.cache_size", -1, &st, nullptr);
        sqlite3_step(st);
        const int n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        return n;
    };
    {
        dbtest::StatementLog log(s.d.handle());
        EXPECT_EQ(rivit(), odotetut);
        EXPECT_TRUE(log.containing("cache_size").isEmpty());
    }
    // Some 40 MB of other data.
    s.d.Execute("CREATE TABLE Liitteet (Data BLOB)");
    sqlite3_exec(s.d.handle(),
                 "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 40) "
                 "INSERT INTO Liitteet SELECT zeroblob(1048576) FROM k",
                 nullptr, nullptr, nullptr);
    ASSERT_GT(QFileInfo(s.path).size(), 32 << 20);
    {
        dbtest::StatementLog log(s.d.handle());
        EXPECT_EQ(rivit(), odotetut);
        const QStringList cache = log.containing("cache_size");
        ASSERT_EQ(cache.size(), 2) << log.statements.join('\n').toStdString();
        EXPECT_GT(log.statements.indexOf(cache[1]), log.statements.indexOf(cache[0]) + 1);
        // A lookup by key sorts nothing, and a sort of the rows an index finds sorts few:
        // both keep the cache as it is.
        log.statements.clear();
        Recordset rs = s.d.OpenRecordset("SELECT Count(*) FROM Rivit WHERE Tuotenumero = 'z'", dbOpenSnapshot);
        EXPECT_EQ(rs[0].text(), "50");
        s.d.Execute("CREATE INDEX Rivit_Tuotenumero ON Rivit (Tuotenumero)");
        EXPECT_EQ(column(s.d.OpenRecordset("SELECT DISTINCT Määrä FROM Rivit WHERE Tuotenumero = 'z' ORDER BY Määrä DESC",
                                           dbOpenSnapshot),
                         "Määrä"),
                  (QStringList{"4", "3", "2", "1", "0"}));
        EXPECT_TRUE(log.containing("cache_size").isEmpty()) << log.statements.join('\n').toStdString();
    }
    EXPECT_EQ(cacheSize(), -32768);
}
