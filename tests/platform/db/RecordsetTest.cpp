// Recordsets: moves, counts, bookmarks, clones, edits, finds, Filter and Sort, and the
// key-list behaviour of dynasets against changes made elsewhere.
#include "DbTestSupport.h"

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
