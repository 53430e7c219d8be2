// The classic SQL dialect translated and run on SQLite: the real statements of the
// statistics, the register helpers, numbering and the order transfer, checked by the
// rows they give.
#include "SqlTranslatorTestSupport.h"

#include "tests/support/TestSupport.h"

#include <QThread>

using sqltest::Conn;
using sqltest::errorOf;

namespace {

// The company tables as the schema creates them, with a few orders.
class Orders : public ::testing::Test {
protected:
    // Tables are made through the dialect with c.run, while the rows go in with c.raw, which takes
    // several statements in one text; c.run refuses a second statement, as
    // MistakesArriveWithClassicNumbers shows. Each test that uses this fixture starts from these
    // rows, and the expected sums below are worked out from them, so a changed value here changes
    // answers in many tests.
    void SetUp() override
    {
        c.run("CREATE TABLE [Asiakkaat] ([Numero] TEXT(255), [Nimi] TEXT(255), [Paikka] TEXT(255))");
        c.run("CREATE TABLE [Tuotteet] ([Tuotenumero] TEXT(255), [Nimike] TEXT(255), [Varastossa kpl] DOUBLE, "
              "[Keskihinta varastossa] DOUBLE)");
        // Ids, order numbers and dates are kept as TEXT, so the statements must go through Val and
        // CDate to compare or sort them as numbers and dates. As text, '5.3.2024' would sort after
        // '10.2.2024' and '99' after '1300'.
        c.run("CREATE TABLE [Myyntitilausotsikot] ([Tunniste] TEXT(255), [Tilausnumero] TEXT(255), "
              "[Asiakasnumero] TEXT(255), [Toimitusasno] TEXT(255), [Tilaajan asno] TEXT(255), "
              "[Tilauspäivä] TEXT(255), [Tila] TEXT(255), [Myyjämme] TEXT(255), [Loppusumma] DOUBLE, "
              "[Vahvistettu toimituspäiväarvio] TEXT(255))");
        c.run("CREATE TABLE [Myyntitilausrivit] ([Tunniste] TEXT(255), [Tilausnumero] TEXT(255), "
              "[Asiakasnumero] TEXT(255), [Tuotenumero] TEXT(255), [Nimike] TEXT(255), [Määrä] DOUBLE, "
              "[brutto e] DOUBLE, [todellinen netto-a-hinta] DOUBLE, [Keskihinta varastosta otettaessa] DOUBLE, "
              "[Tilauspäivä] TEXT(255), [Tila] TEXT(255), [Vahvistettu toimituspäiväarvio] TEXT(255), "
              "[Yksilöintitieto] TEXT(255))");
        // The five estimates of delivery cover a date, an empty text, Null, a text that is no
        // date, and a second date. Order 4 has no rows, and customer 102 therefore none either, so
        // inner joins to the rows drop both. Two rows lack an average price, which is what
        // separates the two margin statements.
        c.raw(QStringLiteral(
            "INSERT INTO Asiakkaat VALUES ('100','Öljy Oy','00100 Helsinki'), ('101','aalto ky','33100 tampere'),"
            " ('102','Zeta Ab','20100 Turku'), ('103','Äiti Oy','44100 Äänekoski');"
            "INSERT INTO Tuotteet VALUES ('A1','Ruuvi',3,1.339), ('B2','Mutteri',10,0.5);"
            "INSERT INTO Myyntitilausotsikot VALUES"
            " ('1','1235','100','101','102','5.3.2024','lähetetty myyntitilaus','MK',100,'12.3.2024'),"
            " ('2','1235/2','100','100','100','10.2.2024','myyntitilaus','LL',50,''),"
            " ('3','57K','101','101','101','15.3.2024','lähetetty myyntitilaus','MK',20.5,NULL),"
            " ('4','99','102','102','102','1.4.2024','myyntitilaus','LL',10,'ei tiedossa'),"
            " ('5','1300','103','103','103','20.3.2024','myyntitilaus','MK',7.25,'25.3.2024');"
            "INSERT INTO Myyntitilausrivit VALUES"
            " ('1','1235','100','A1','Ruuvi',3,37.2,10,5.5,'5.3.2024','lähetetty myyntitilaus','12.3.2024','x'),"
            " ('1','1235','100','B2','Mutteri',7,62.8,7,4,'5.3.2024','lähetetty myyntitilaus','12.3.2024',''),"
            " ('2','1235/2','100','A1','Ruuvi',2,24.8,10,NULL,'10.2.2024','myyntitilaus','',''),"
            " ('3','57K','101','A1','Ruuvi',1,12.4,10,NULL,'15.3.2024','lähetetty myyntitilaus',NULL,''),"
            " ('5','1300','103','B2','Mutteri',5,40,6.5,4,'20.3.2024','myyntitilaus','25.3.2024','');"));
    }

    Conn c;
};

// One statement and the rows it must give, in order. A row is its columns joined with '|', where
// Null reads NULL and an empty text reads as nothing.
struct Case {
    const char* name;
    const char* sql;
    QStringList rows;
};

} // namespace

// The statements of the statistics, numbering, register helpers and transfer, with the
// answers put in as the report window puts them.
TEST_F(Orders, RealStatementsGiveTheirRows)
{
    // Customer 100 has margin 3*(10-5.5) + 7*(7-4) = 34.5 on sales of 3*10 + 7*7 = 79, and
    // Int(4367.08...)/100 gives 43.67. Customer 101 drops out there because its average price is
    // Null. The short form has no such guard: Sum skips the Null margin of that A1 row but counts
    // its sale, so A1 is 13.5 of 30 + 10 = 40, or 33.75. In the stock list 100*3*1.339 = 401.7 is
    // cut to 401, hence 4.01.
    const Case cases[] = {
        {"sales by customer: join, Nordic order of names",
         "SELECT Myyntitilausrivit.Asiakasnumero, Asiakkaat.Nimi, Sum(Myyntitilausrivit.Määrä) AS MääräYht, "
         "Sum(Myyntitilausrivit.[brutto e]) AS Summa FROM Myyntitilausrivit INNER JOIN Asiakkaat ON "
         "Myyntitilausrivit.Asiakasnumero = Asiakkaat.Numero WHERE  CDate([Tilauspäivä]) BETWEEN "
         "DateValue('1.1.2024') AND DateValue('31.12.2024') GROUP BY Myyntitilausrivit.Asiakasnumero, "
         "Asiakkaat.Nimi ORDER BY Asiakkaat.Nimi",
         {"101|aalto ky|1|12.4", "103|Äiti Oy|5|40", "100|Öljy Oy|12|124.8"}},
        {"customer's orders by product with a state filter and Max over text",
         "SELECT Tuotenumero, Max([Nimike]) AS Tuotenimike, Sum([Määrä]) AS MääräYht, Sum([brutto e]) AS Summa "
         "FROM Myyntitilausrivit WHERE Myyntitilausrivit.Tila = 'lähetetty myyntitilaus' AND Asiakasnumero = '100' "
         "AND CDate([Tilauspäivä]) BETWEEN DateValue('1.3.2024') AND DateValue('31.3.2024') GROUP BY Tuotenumero "
         "ORDER BY Tuotenumero",
         {"A1|Ruuvi|3|37.2", "B2|Mutteri|7|62.8"}},
        {"product sales by seller over a nested join",
         "SELECT Myyjämme, Sum([brutto e]) AS BruttoYht FROM Myyntitilausotsikot INNER JOIN (Myyntitilausrivit "
         "INNER JOIN Tuotteet ON Myyntitilausrivit.Tuotenumero = Tuotteet.Tuotenumero) ON "
         "Myyntitilausotsikot.Tunniste = Myyntitilausrivit.Tunniste WHERE  Myyntitilausrivit.Tuotenumero = 'A1' "
         "AND CDate(Myyntitilausrivit.Tilauspäivä) BETWEEN DateValue('1.1.2024') AND DateValue('31.12.2024') "
         "GROUP BY Myyjämme ORDER BY Sum([brutto e]) DESC",
         {"MK|49.6", "LL|24.8"}},
        {"sales per day, ordered by date not by text",
         "SELECT Tilauspäivä, Sum(Loppusumma) AS Summa FROM Myyntitilausotsikot WHERE  CDate(Tilauspäivä) BETWEEN "
         "DateValue('1.1.2024') AND DateValue('31.3.2024') GROUP BY Tilauspäivä ORDER BY CDate(Tilauspäivä)",
         {"10.2.2024|50", "5.3.2024|100", "15.3.2024|20.5", "20.3.2024|7.25"}},
        {"margin by customer: alias reuse, Int(...)/100, Null guards",
         "SELECT Myyntitilausrivit.Asiakasnumero, Max(Asiakkaat.Nimi) AS Asiakas, Sum(Myyntitilausrivit.[Määrä] * "
         "(Myyntitilausrivit.[todellinen netto-a-hinta] - Myyntitilausrivit.[Keskihinta varastosta otettaessa])) AS "
         "KateYhtEuroa, Sum(Myyntitilausrivit.[Määrä] * Myyntitilausrivit.[todellinen netto-a-hinta]) AS "
         "MyyntihintaEuroa , Int(100 * 100 * KateYhtEuroa/MyyntihintaEuroa) / 100 AS Kateprosentti FROM "
         "Myyntitilausrivit INNER JOIN Asiakkaat ON Myyntitilausrivit.Asiakasnumero = Asiakkaat.Numero WHERE "
         "Myyntitilausrivit.Tila = 'lähetetty myyntitilaus' AND Myyntitilausrivit.[Määrä] <> 0 AND "
         "Myyntitilausrivit.[todellinen netto-a-hinta] <> 0 AND (NOT ISNULL(Myyntitilausrivit.Määrä)) AND (NOT "
         "ISNULL(Myyntitilausrivit.[todellinen netto-a-hinta])) AND (NOT ISNULL(Myyntitilausrivit.[Keskihinta "
         "varastosta otettaessa])) AND (CDate(Myyntitilausrivit.Tilauspäivä) BETWEEN DateValue('1.3.2024') AND "
         "DateValue('31.3.2024')) GROUP BY Myyntitilausrivit.Asiakasnumero ORDER BY "
         "Sum(Myyntitilausrivit.[Määrä] * (Myyntitilausrivit.[todellinen netto-a-hinta] - "
         "Myyntitilausrivit.[Keskihinta varastosta otettaessa])) DESC",
         {"100|Öljy Oy|34.5|79|43.67"}},
        {"margin by product, short form: a row without average price counts in sales only",
         "SELECT Tuotenumero, Max(Nimike) AS Tuote, Sum([Määrä] * ([todellinen netto-a-hinta] - [Keskihinta "
         "varastosta otettaessa])) AS KateEuroa, Sum([Määrä] * [todellinen netto-a-hinta]) AS MyyntihintaEuroa, "
         "Int(100 * 100 * KateEuroa / MyyntihintaEuroa) / 100 AS Kateprosentti FROM Myyntitilausrivit WHERE "
         "Myyntitilausrivit.Tila = 'lähetetty myyntitilaus' AND Myyntitilausrivit.[Määrä] <> 0 AND "
         "Myyntitilausrivit.[todellinen netto-a-hinta] <> 0 AND CDate(Myyntitilausrivit.Tilauspäivä) BETWEEN "
         "DateValue('1.3.2024') AND DateValue('31.3.2024') GROUP BY Tuotenumero ORDER BY Sum([Määrä] * "
         "([todellinen netto-a-hinta] - [Keskihinta varastosta otettaessa])) DESC",
         {"B2|Mutteri|21|49|42.85", "A1|Ruuvi|13.5|40|33.75"}},
        {"orders due: ISDATE('' & ...) drops empty, missing and non-date estimates",
         "SELECT Tunniste FROM Myyntitilausotsikot WHERE Tila = 'myyntitilaus' AND ISDATE('' & [Vahvistettu "
         "toimituspäiväarvio]) AND CDate([Vahvistettu toimituspäiväarvio]) BETWEEN DateValue('1.3.2024') AND "
         "DateValue('31.3.2024')",
         {"5"}},
        {"rows due with an alias holding a slash",
         "SELECT Myyntitilausrivit.[Vahvistettu toimituspäiväarvio], Myyntitilausrivit.Tuotenumero, "
         "Myyntitilausrivit.Yksilöintitieto AS [Kone/Yksilöintitieto] FROM Myyntitilausrivit INNER JOIN "
         "Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste WHERE "
         "Myyntitilausrivit.Tila = 'myyntitilaus' AND ISDATE('' & Myyntitilausrivit.[Vahvistettu "
         "toimituspäiväarvio]) AND CDate(Myyntitilausrivit.[Vahvistettu toimituspäiväarvio]) BETWEEN "
         "DateValue('1.1.2024') AND DateValue('31.12.2024') ORDER BY CDate(Myyntitilausrivit.[Vahvistettu "
         "toimituspäiväarvio]), Myyntitilausrivit.Nimike",
         {"25.3.2024|B2|"}},
        {"stock list: value truncated to cents",
         "SELECT Tuotenumero, Nimike, [Varastossa kpl] AS Määrä, Int(100 * [Varastossa kpl] * [Keskihinta "
         "varastossa]) / 100 AS Arvo FROM Tuotteet",
         {"A1|Ruuvi|3|4.01", "B2|Mutteri|10|5"}},
        {"next sales number: Val and Right",
         "SELECT Max(Val([Tilausnumero])) FROM Myyntitilausotsikot WHERE Right([Tilausnumero],1) <> 'K'",
         {"1300"}},
        {"next receipt number",
         "SELECT Max(Val([Tilausnumero])) FROM Myyntitilausotsikot WHERE Right([Tilausnumero],1) = 'K'",
         {"57"}},
        {"smallest header id of a transfer copy", "SELECT Min(Val([Tunniste])) FROM Myyntitilausotsikot", {"1"}},
        {"register search over a field taken as text",
         "SELECT Numero FROM Asiakkaat WHERE '' & [Nimi] LIKE '*oy*' OR '' & [Paikka] LIKE '*oy*' ORDER BY Numero",
         {"100", "103"}},
    };
    // An error raised by one statement is recorded and the loop goes on, so a single run shows
    // each statement that fails.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QStringList rows;
        try {
            rows = c.run(QString::fromUtf8(k.sql));
        } catch (const korvio::RuntimeError& e) {
            ADD_FAILURE() << e.number << " " << e.description.toStdString();
            continue;
        }
        // The translated SQL is printed with the rows, since a wrong answer is usually explained
        // by what the translator wrote.
        EXPECT_EQ(rows, k.rows) << "got:\n" << rows.join(u'\n').toStdString() << "\nSQL: " << c.lastSql.toStdString();
    }
}

// The register helper that rewrites a table in order: empty it, refill it from the copy
// (which has its fields in another order and one more), in each order word's clause.
TEST_F(Orders, TableRewrittenInOrderFromItsCopy)
{
    // The fields stand in another order than in Asiakkaat, so an INSERT ... SELECT * that went by
    // position would put places in Numero. Lisä has no counterpart in the target and must be left
    // out without an error.
    c.run("CREATE TABLE [Asiakkaat_kopio] ([Paikka] TEXT(255), [Lisä] TEXT(255), [Nimi] TEXT(255), [Numero] TEXT(255))");
    // This fill does go by position, so its SELECT list follows the field order of the copy.
    c.raw(QStringLiteral("INSERT INTO Asiakkaat_kopio SELECT Paikka, 'x', Nimi, Numero FROM Asiakkaat"));
    // Asiakkaat is refilled from the copy alone, so a call does not depend on the order the
    // previous one left behind, and changes made to the copy between calls show in the next
    // result. The final SELECT has no ORDER BY on purpose: it must see the order in which the rows
    // were written.
    auto rewrite = [&](const QString& order) {
        c.run("DELETE * FROM [Asiakkaat]");
        EXPECT_EQ(c.value("SELECT Count(*) FROM Asiakkaat"), "0");
        c.run("INSERT INTO [Asiakkaat] SELECT * FROM [Asiakkaat_kopio] " + order);
        // Stored order is row order.
        return c.run("SELECT Numero FROM Asiakkaat");
    };
    // Place without its postal code, case ignored, Ä after T.
    EXPECT_EQ(rewrite("ORDER BY Trim(Mid([Paikka],6)) ASC, [Nimi] ASC"), QStringList({"100", "101", "102", "103"}));
    // DESC belongs to the place alone. The four places differ (Helsinki, tampere, Turku,
    // Äänekoski), so the name never decides and the result is the exact reverse of the one above.
    EXPECT_EQ(rewrite("ORDER BY Trim(Mid([Paikka],6)) DESC, [Nimi] ASC"), QStringList({"103", "102", "101", "100"}));
    // The name still stands beside its own number after two rewrites, which shows that the fields
    // were matched by name and not shifted.
    EXPECT_EQ(c.value("SELECT Nimi FROM Asiakkaat WHERE Numero = '101'"), "aalto ky");

    // The new numbers tell a numeric order from a text order. Val reads 'x7' as 0, so the rows
    // come as x7, 3, 20, 100, where a text order would begin with 100, 20, 3.
    c.raw(QStringLiteral("UPDATE Asiakkaat_kopio SET Numero = CASE Numero WHEN '100' THEN '20' WHEN '101' THEN '3' "
                         "WHEN '102' THEN '100' ELSE 'x7' END"));
    EXPECT_EQ(rewrite("ORDER BY VAL('' & [Numero]) ASC"), QStringList({"x7", "3", "20", "100"}));

    // The places now hold two dates, a text that is no date and a Null, keyed by the numbers given
    // just above.
    c.raw(QStringLiteral("UPDATE Asiakkaat_kopio SET Paikka = CASE Numero WHEN '20' THEN '1.2.2023' WHEN '3' THEN "
                         "'ei' WHEN '100' THEN '31.12.2022' ELSE NULL END"));
    // Rows without a date take 1.1.100 and so come first. CDATE fails on a text such as 'ei', so
    // the query can finish only if IIF leaves the branch not chosen without effect. Joining with
    // '' turns the Null into an empty text, which is no date either.
    EXPECT_EQ(rewrite("ORDER BY IIF(ISDATE('' & [Paikka]), CDATE('' & [Paikka]), CDATE('1.1.100')) ASC"),
              QStringList({"3", "x7", "100", "20"}));
    // Rows 3 and x7 tie on 1.1.100 and keep the order they have in the copy in both directions;
    // DESC does not turn ties round.
    EXPECT_EQ(rewrite("ORDER BY IIF(ISDATE('' & [Paikka]), CDATE('' & [Paikka]), CDATE('1.1.100')) DESC"),
              QStringList({"20", "100", "3", "x7"}));
}

// The order transfer: ids moved past the company's own, then the copy's rows inserted
// from the other file, matched by field name.
TEST_F(Orders, TransferFromAnotherDatabase)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file("siirto's kopio.kvx"); // a quote in the path is data
    {
        // The second connection lives in this block alone, so it has gone out of scope before c
        // reaches the same file through the IN clause.
        Conn other(path);
        other.run("CREATE TABLE [Myyntitilausotsikot] ([Tilausnumero] TEXT(255), [Tunniste] TEXT(255), "
                  "[Asiakasnumero] TEXT(255), [Vanha] TEXT(255))");
        other.raw(QStringLiteral("INSERT INTO Myyntitilausotsikot VALUES ('700','1','200','x'), ('701','2','201','y')"));
        const QString mn = other.value("SELECT Min(Val([Tunniste])) FROM Myyntitilausotsikot");
        const QString mx = c.value("SELECT Max(Val([Tunniste])) FROM Myyntitilausotsikot");
        EXPECT_EQ(mn, "1");
        EXPECT_EQ(mx, "5");
        // The shift is largest own id - smallest copied id + 1, here 5 - 1 + 1 = 5, so ids 1 and 2
        // become 6 and 7. The smallest one lands just past the company's last, and the gaps
        // between ids are kept. '' & makes the number a text again for the TEXT field.
        other.run(QStringLiteral("UPDATE [Myyntitilausotsikot] SET Tunniste = '' & (Val([Tunniste]) + %1)").arg(5 - 1 + 1));
        EXPECT_EQ(other.run("SELECT Tunniste FROM Myyntitilausotsikot"), QStringList({"6", "7"}));
    }
    // The path stands inside a quoted SQL text, so its own quote has to be doubled; the translator
    // must give it back single, as the attachment's path shows.
    const QString quotedPath = QString(path).replace("'", "''");
    // Translated without being run, to see what the caller gets: the SQL and, apart from it, the
    // list of files to attach.
    const db::sql::Translation t = db::sql::translate(
        c.h, "INSERT INTO [Myyntitilausotsikot] SELECT * FROM [Myyntitilausotsikot] IN '" + quotedPath + "'");
    // The next check reads the first attachment, so the test stops here if there is none.
    ASSERT_EQ(t.attachments.size(), 1);
    EXPECT_EQ(t.attachments[0].path, dir.file("siirto's kopio.kvx"));
    EXPECT_FALSE(t.sql.contains("kopio")) << "the path is bound, never spliced";
    c.run("INSERT INTO [Myyntitilausotsikot] SELECT * FROM [Myyntitilausotsikot] IN '" + quotedPath + "'");
    // Myyjämme is not in the other file and comes out Null, while that file's Vanha has no field
    // here and is dropped. Val compares the ids as numbers.
    EXPECT_EQ(c.run("SELECT Tunniste, Tilausnumero, Asiakasnumero, Myyjämme FROM Myyntitilausotsikot WHERE "
                    "Val(Tunniste) > 5"),
              QStringList({"6|700|200|NULL", "7|701|201|NULL"}));
    // The connection has no table t either, yet the error is that of the file: the file is opened
    // before the table is looked for.
    EXPECT_EQ(errorOf([&] { c.run("SELECT * FROM t IN '/no/such/file.kvx'"); }), korvio::err::CannotOpenDatabaseFile);

    // Rows written into the other file, and a field qualified by its table there.
    c.run("INSERT INTO [myyntitilausotsikot] IN '" + quotedPath + "' SELECT Tunniste, Tilausnumero FROM "
          "Myyntitilausotsikot WHERE Tunniste = '5'");
    // Both files have a table of this name. Order 5 has the id '5' there only because the
    // statement above wrote it, and Vanha is Null since that statement gave just two fields.
    EXPECT_EQ(c.run("SELECT Myyntitilausotsikot.Tilausnumero, [Vanha] FROM Myyntitilausotsikot IN '" + quotedPath
                    + "' WHERE Myyntitilausotsikot.Tunniste = '5'"),
              QStringList({"1300|NULL"}));
}

TEST_F(Orders, SelectIntoReportsTheTargetTable)
{
    // SQLite has no SELECT INTO, so the translator takes the INTO part out, hands the target's
    // name over in intoTable and leaves a plain SELECT. The caller creates the table from it, as
    // done below with CREATE TABLE ... AS. The statement does not count as a select, because it
    // gives its caller no rows to read.
    const db::sql::Translation t =
        db::sql::translate(c.h, "SELECT Numero, Nimi INTO [Hakutulos] FROM Asiakkaat WHERE Nimi Like '*oy'");
    EXPECT_EQ(t.intoTable, "Hakutulos");
    EXPECT_FALSE(t.isSelect);
    EXPECT_FALSE(t.sql.contains("INTO"));
    c.raw("CREATE TABLE Hakutulos AS " + t.sql);
    // The pattern '*oy' finds 'Öljy Oy' and 'Äiti Oy' in spite of the capital O, and passes over
    // 'aalto ky'.
    EXPECT_EQ(c.run("SELECT Numero FROM Hakutulos ORDER BY Numero"), QStringList({"100", "103"}));
}

TEST_F(Orders, ResultColumnsAreNamedAndTyped)
{
    QStringList names;
    // Both tables have a Tunniste, so under a bare * each gets its table's name in front, while
    // fields found in one table alone, such as Loppusumma, keep their plain names.
    c.run("SELECT * FROM Myyntitilausrivit INNER JOIN Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = "
          "Myyntitilausotsikot.Tunniste",
          &names);
    EXPECT_TRUE(names.contains("Myyntitilausrivit.Tunniste"));
    EXPECT_TRUE(names.contains("Myyntitilausotsikot.Tunniste"));
    EXPECT_TRUE(names.contains("Tuotenumero"));
    EXPECT_TRUE(names.contains("Loppusumma"));

    names.clear();
    c.run("SELECT Max(Val([Tunniste])), Asiakkaat.Numero, Myyntitilausotsikot.Asiakasnumero FROM Myyntitilausotsikot "
          "INNER JOIN Asiakkaat ON Asiakkaat.Numero = Myyntitilausotsikot.Asiakasnumero",
          &names);
    // A computed column without an alias is named Expr1000. The two qualified fields lose their
    // table name, as nothing else in the result is called the same.
    EXPECT_EQ(names, QStringList({"Expr1000", "Numero", "Asiakasnumero"}));

    using K = db::sql::ColumnKind;
    // Kinds come from the expression, not from the rows, as nothing is run here: CDate over a text
    // field is a date, a number joined to '' is a text, and IIf with a Double in one branch and a
    // whole number in the other is a Double.
    const auto t = db::sql::translate(
        c.h, "SELECT Tuotenumero, Sum([brutto e]) AS Summa, CDate(Tilauspäivä), Count(*), Int(100 * [Määrä]) / 100, "
             "'' & [Määrä], IIf([Määrä] > 1, [Määrä], 0) FROM Myyntitilausrivit GROUP BY Tuotenumero, Tilauspäivä, [Määrä]");
    EXPECT_EQ(t.columnKinds,
              QVector<K>({K::Text, K::Double, K::Date, K::Integer, K::Double, K::Text, K::Double}));
    EXPECT_TRUE(t.isSelect);
}

// Table and field names are found without regard to case, Ä and Ö included.
TEST_F(Orders, NamesIgnoreCase)
{
    // SQLite itself folds only ASCII letters in names, so MÄÄRÄ finds Määrä only because the
    // translator resolves it. The value 'a1' matches 'A1' as well, and the sum is 3 + 2 + 1 = 6.
    EXPECT_EQ(c.value("select sum([MÄÄRÄ]) from myyntitilausrivit where TUOTENUMERO = 'a1'"), "6");
    EXPECT_EQ(c.value("SELECT Count(*) FROM [ASIAKKAAT] WHERE asiakkaat.nimi = 'ÖLJY OY'"), "1");
    c.run("UPDATE asiakkaat SET [paikka] = 'Oulu' WHERE NUMERO = '102'");
    EXPECT_EQ(c.value("SELECT Paikka FROM Asiakkaat WHERE Numero = '102'"), "Oulu");
}

TEST_F(Orders, OperatorsAndPredicates)
{
    EXPECT_EQ(c.value("SELECT 7 / 2, 7 \\ 2, 7 Mod 3, 2 ^ 3, -7 \\ 2, 'a' & Null & 1.5, 'ab' + 'cd', 1 + 2, True, "
                      "False, Not True, 'x' + Null"),
              "3.5|3|1|8|-3|a1,5|abcd|3|-1|0|0|NULL");
    // Orders 2 and 4 match with sums 50 and 10, the two ends of the range, so Between includes
    // both. Order 2 also shows that an empty text is not Null.
    EXPECT_EQ(c.value("SELECT Count(*) FROM Myyntitilausotsikot WHERE Loppusumma Between 10 And 50 AND Tila In "
                      "('MYYNTITILAUS', 'x') AND [Vahvistettu toimituspäiväarvio] Is Not Null"),
              "2");
    // Only order 1 passes the first two conditions, and its estimate is a date; the single Null
    // belongs to order 3, whose sum 20.5 is inside the range.
    EXPECT_EQ(c.value("SELECT Count(*) FROM Myyntitilausotsikot WHERE Loppusumma Not Between 10 And 50 AND Tila Not In "
                      "('myyntitilaus') AND [Vahvistettu toimituspäiväarvio] Is Null"),
              "0");
    // TOP takes its rows after the sorting: the first two by name, not the first two stored.
    EXPECT_EQ(c.run("SELECT DISTINCTROW TOP 2 Nimi FROM Asiakkaat ORDER BY Nimi"), QStringList({"aalto ky", "Zeta Ab"}));
    // The grouped expression is not the selected one, which the classic dialect accepts here, and
    // ORDER BY 1 means the first result column.
    EXPECT_EQ(c.run("SELECT UCase(Left(Nimi, 1)), Count(*) FROM Asiakkaat GROUP BY Left(Nimi, 1) & '' ORDER BY 1"),
              QStringList({"A|1", "Z|1", "Ä|1", "Ö|1"}));
    // The new name begins with a small ö, which must join the group of 'Öljy Oy'. Five customers
    // then make four groups, since grouping ignores case as comparison does.
    c.raw(QStringLiteral("INSERT INTO Asiakkaat VALUES ('104', 'öljynen', '')"));
    EXPECT_EQ(c.value("SELECT Count(*) FROM (SELECT Left(Nimi, 1) FROM Asiakkaat GROUP BY Left(Nimi, 1))"), "4");
    EXPECT_EQ(c.run("SELECT DISTINCT Tila FROM Myyntitilausrivit ORDER BY Tila DESC"),
              QStringList({"myyntitilaus", "lähetetty myyntitilaus"}));
    // Seller 'mk' has orders 1, 3 and 5, with 2 + 1 + 1 rows.
    EXPECT_EQ(c.value("SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste IN (SELECT Tunniste FROM "
                      "Myyntitilausotsikot WHERE Myyjämme = 'mk')"),
              "4");
    // Nz without a second argument turns the Null into an empty text, so the second column is just
    // '|', and the separator before it makes the result 5||.
    EXPECT_EQ(c.value("SELECT Nz(Null, 5), Nz([Vahvistettu toimituspäiväarvio]) & '|' FROM Myyntitilausotsikot WHERE "
                      "Tunniste = '3'"),
              "5||");
    EXPECT_EQ(c.value("SELECT IIf(Loppusumma > 50, 'iso', IIf(IsNull(Loppusumma), 'ei', 'pieni')) FROM "
                      "Myyntitilausotsikot WHERE Tunniste = '2'"),
              "pieni");
}

TEST(SqlDialect, LikeFoldsCaseLikeNordic)
{
    Conn c;
    // Double quotes enclose a text in this dialect, while in SQLite they normally mark a name.
    EXPECT_EQ(c.value("SELECT \"ä\" LIKE \"Ä*\""), "-1");
    // Each wildcard once: * for any run, ? for one character, # for one digit, and a range whose
    // upper end Ö is included. Like over Null gives Null, neither true nor false.
    EXPECT_EQ(c.value("SELECT 'Äiti' LIKE '*ITI', 'Öljy' LIKE '[Ä-Ö]*', 'abc' LIKE 'a?c', 'a1' LIKE 'a#', "
                      "'ab' LIKE 'a#', IIf('x' NOT LIKE 'y*', 'yes', 'no'), Null LIKE '*'"),
              "-1|-1|-1|-1|0|yes|NULL");
}

TEST(SqlDialect, NordicOrderPutsNordicLettersAfterZ)
{
    Conn c;
    c.run("CREATE TABLE Nimet (Nimi TEXT(50))");
    c.raw(QStringLiteral("INSERT INTO Nimet VALUES ('Öljy'), ('Åke'), ('Zeta'), ('Äiti'), ('aapo'), ('ÄITI'), ('Oiva')"));
    // Case is ignored, so 'aapo' leads; by character codes it would come after the names with an
    // ASCII capital.
    EXPECT_EQ(c.run("SELECT Nimi FROM Nimet ORDER BY Nimi").mid(0, 3), QStringList({"aapo", "Oiva", "Zeta"}));
    const QStringList rows = c.run("SELECT Nimi FROM Nimet ORDER BY Nimi");
    // Only places 0 to 3 and the last are checked, because 'Äiti' and 'ÄITI' between them compare
    // as equal and their mutual order means nothing.
    EXPECT_EQ(rows.mid(3, 1), QStringList({"Åke"}));
    EXPECT_EQ(rows.last(), "Öljy");
    EXPECT_EQ(c.value("SELECT Count(*) FROM Nimet WHERE Nimi = 'äiti'"), "2");
    // A computed text sorts the same way.
    EXPECT_EQ(c.run("SELECT Nimi FROM Nimet WHERE Nimi <> 'ÄITI' ORDER BY '' & Nimi DESC").first(), "Öljy");
}

TEST(SqlDialect, DateLiteralsMatchStoredDates)
{
    Conn c;
    c.run("CREATE TABLE Tapahtumat (Pvm DATETIME, Nimi TEXT(20))");
    // Dates are stored in ISO form, and one at midnight has no time part. Rows a and b share a day
    // but not a moment, and d has no date, so no comparison below finds it.
    c.raw(QStringLiteral("INSERT INTO Tapahtumat VALUES ('2024-12-31', 'a'), ('2024-12-31 13:45:00', 'b'), "
                         "('2025-01-01', 'c'), (NULL, 'd')"));
    // With slashes the month comes first. A literal without a time means midnight, so b at 13:45
    // is not equal to it.
    EXPECT_EQ(c.run("SELECT Nimi FROM Tapahtumat WHERE Pvm = #12/31/2024#"), QStringList({"a"}));
    // With dots the day comes first. The half-open range takes in the whole of the last day, b
    // included, and leaves out c at the next midnight.
    EXPECT_EQ(c.run("SELECT Nimi FROM Tapahtumat WHERE Pvm >= #31.12.2024# AND Pvm < #1/1/2025#"), QStringList({"a", "b"}));
    EXPECT_EQ(c.run("SELECT Nimi FROM Tapahtumat WHERE Pvm = #12/31/2024 1:45 PM#"), QStringList({"b"}));
    // A plain text compared with a date field is read as a date in the Finnish form; as a text it
    // would never equal the stored '2024-12-31'.
    EXPECT_EQ(c.run("SELECT Nimi FROM Tapahtumat WHERE Pvm = '31.12.2024'"), QStringList({"a"}));
    EXPECT_EQ(c.run("SELECT Nimi FROM Tapahtumat WHERE Pvm BETWEEN '30.12.2024' AND #2024-12-31 23:00#"),
              QStringList({"a", "b"}));
    EXPECT_EQ(c.value("SELECT Year(Pvm) & '/' & Month(Pvm) & ' ' & Pvm FROM Tapahtumat WHERE Nimi = 'b'"),
              "2024/12 31.12.2024 13:45:00");
    // Adding 1 moves a date by one day and gives a date; the difference of two dates is a number
    // of days.
    EXPECT_EQ(c.value("SELECT Pvm + 1, Pvm - #12/30/2024# FROM Tapahtumat WHERE Nimi = 'a'"), "2025-01-01|1");
    // Neither order of day and month makes 13/45 a date, so the literal is refused while
    // translating, before anything runs.
    EXPECT_EQ(errorOf([&] { db::sql::translate(c.h, "SELECT * FROM Tapahtumat WHERE Pvm = #13/45/2024#"); }),
              korvio::err::SyntaxErrorInQuery);
}

TEST(SqlDialect, DefinitionsUseTheClassicTypes)
{
    Conn c;
    c.run("CREATE TABLE [Testi taulu] ([Nimi] TEXT (50), [Muistio] MEMO, [Määrä] DOUBLE, [Pvm] DATETIME, [Lkm] SHORT, "
          "[Iso] LONG, [Kyllä] BIT, [Raha] CURRENCY)");
    c.run("ALTER TABLE [testi TAULU] ADD COLUMN [Uusi] TEXT(10)");
    QStringList types;
    sqlite3_stmt* st = nullptr;
    // The types are read from SQLite itself, past the translator, since the declared text is what
    // decides how SQLite stores values in the column.
    sqlite3_prepare_v2(c.h, "SELECT type FROM pragma_table_info('Testi taulu')", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        types << Conn::valueText(st, 0);
    sqlite3_finalize(st);
    // Eight fields created and one added; the checks below index into the list and need it to be
    // full.
    ASSERT_EQ(types.size(), 9);
    EXPECT_EQ(types[0], "TEXT(50)");
    EXPECT_TRUE(types[1].startsWith("MEMO"));
    EXPECT_TRUE(types[3].startsWith("DATETIME"));
    EXPECT_TRUE(types[4].startsWith("SHORT"));
    EXPECT_EQ(types[8], "TEXT(10)");
    // The leading zeros test the memo's type. SQLite gives a column declared with the bare word
    // MEMO numeric affinity, which would turn '00100' into 100, so the declaration has to carry
    // something that makes it a text column. The text '12' in the Double field comes back as 12.
    c.run("INSERT INTO [Testi taulu] ([Nimi], [Muistio], [Määrä]) VALUES ('00100', '00100', '12')");
    EXPECT_EQ(c.value("SELECT Nimi, Muistio, Määrä FROM [Testi taulu]"), "00100|00100|12");
    EXPECT_EQ(c.value("SELECT Count(*) FROM [Testi taulu] WHERE Nimi = '00100' AND Muistio = '00100'"), "1");
    // The name clash is found without regard to case, and likewise for the field added below.
    EXPECT_EQ(errorOf([&] { c.run("CREATE TABLE [TESTI TAULU] (a TEXT)"); }), korvio::err::TableAlreadyExists);
    EXPECT_EQ(errorOf([&] { c.run("ALTER TABLE [Testi taulu] ADD COLUMN [nimi] TEXT(5)"); }),
              korvio::err::FieldAlreadyExists);
    c.run("DROP TABLE [testi taulu]");
    EXPECT_EQ(errorOf([&] { c.run("DROP TABLE [Testi taulu]"); }), korvio::err::TableDoesNotExist);
}

TEST(SqlDialect, MistakesArriveWithClassicNumbers)
{
    Conn c;
    c.run("CREATE TABLE t (a TEXT(5))");
    EXPECT_EQ(errorOf([&] { c.run("SELECT * FROM Puuttuva"); }), korvio::err::TableNotFound);
    EXPECT_EQ(errorOf([&] { c.run("SELECT FROM t"); }), korvio::err::SyntaxErrorInQuery);
    EXPECT_EQ(errorOf([&] { c.run("SELECT a FROM t WHERE a = 'x"); }), korvio::err::SyntaxErrorInQuery);
    // The second statement must not run: the lines after this one still use t.
    EXPECT_EQ(errorOf([&] { c.run("SELECT 1; DROP TABLE t"); }), korvio::err::SyntaxErrorInSql);
    EXPECT_EQ(errorOf([&] { c.run("SELECT Puuttuva(a) FROM t"); }), korvio::err::UndefinedFunction);
    // A wrong number of arguments is a syntax error, unlike a function nobody has defined.
    EXPECT_EQ(errorOf([&] { c.run("SELECT Left(a) FROM t"); }), korvio::err::SyntaxErrorInQuery);
    EXPECT_EQ(errorOf([&] { c.run("SELEKT * FROM t"); }), korvio::err::InvalidSqlStatement);
    // A misspelt field is the classic missing parameter, never a text of its name.
    EXPECT_EQ(errorOf([&] { c.run("SELECT [b] FROM t"); }), korvio::err::TooFewParameters);
    EXPECT_EQ(errorOf([&] { c.run("SELECT a FROM t WHERE t.b = 1"); }), korvio::err::TooFewParameters);
    // The same unknown name gives another number here: a whole query reports a missing parameter,
    // a lone criterion over a row source an unrecognized name.
    EXPECT_EQ(errorOf([&] { db::sql::translateExpression(c.h, "b = 1", "t"); }), korvio::err::UnrecognizedName);
    // Yes and No are constants and not misspelt fields, so the query runs and gives no rows from
    // the empty table.
    EXPECT_EQ(c.run("SELECT a, Yes, No FROM t"), QStringList());
    c.raw("INSERT INTO t VALUES ('x')");
    EXPECT_EQ(c.value("SELECT a, Yes, No FROM t"), "x|-1|0");
}

TEST(SqlDialect, CriteriaAndSortOverARowSource)
{
    Conn c;
    c.run("CREATE TABLE [Asiakkaat] ([Nimi] TEXT(50), [Alennus] DOUBLE, [Toimitettu pvm] DATETIME)");
    // The exact text is compared because the caller puts it into SQL of its own: names come out
    // quoted and spelled as in the table, and the pattern keeps its classic wildcards for kv_like
    // to read.
    EXPECT_EQ(db::sql::translateExpression(c.h, "[nimi] Like 'A*' And alennus > 10", "Asiakkaat"),
              "(kv_like(\"Nimi\", 'A*') AND (\"Alennus\" > 10))");
    // The row source may be a SELECT as well as a table name. Beside a date field the text is
    // wrapped so that it is compared as a date.
    EXPECT_EQ(db::sql::translateExpression(c.h, "[Toimitettu PVM] = '5.3.2024'", "SELECT * FROM Asiakkaat"),
              "(\"Toimitettu pvm\" = kv_textasdate('5.3.2024'))");
    // Only the text field gets the NORDIC collation; the date field is ordered as stored.
    EXPECT_EQ(db::sql::translateOrderBy(c.h, "NIMI DESC, [toimitettu pvm]", "Asiakkaat"),
              "\"Nimi\" COLLATE NORDIC DESC, \"Toimitettu pvm\"");
    // A filter may carry its own ORDER BY. The two parts come back separately, without their
    // keywords, and orderBy is empty when there is none.
    const db::sql::FilterTranslation f =
        db::sql::translateFilter(c.h, "[NIMI] LIKE 'Pelkola*' ORDER BY [alennus] DESC", "Asiakkaat");
    EXPECT_EQ(f.where, "kv_like(\"Nimi\", 'Pelkola*')");
    EXPECT_EQ(f.orderBy, "\"Alennus\" DESC");
    EXPECT_EQ(db::sql::translateFilter(c.h, "Alennus > 1", "Asiakkaat").orderBy, "");
    EXPECT_EQ(db::sql::quote("O'Brien"), "'O''Brien'");
}

TEST_F(Orders, CrosstabTurnsValuesIntoColumns)
{
    QStringList names;
    // Each product found becomes a column named by its value. Customer 100 has A1 twice, 37.2 +
    // 24.8 = 62, and a pair with no rows is Null.
    EXPECT_EQ(c.run("TRANSFORM Sum([brutto e]) SELECT Asiakasnumero FROM Myyntitilausrivit GROUP BY Asiakasnumero "
                    "PIVOT Tuotenumero",
                    &names),
              QStringList({"100|62|62.8", "101|12.4|NULL", "103|NULL|40"}));
    EXPECT_EQ(names, QStringList({"Asiakasnumero", "A1", "B2"}));
    names.clear();
    // An IN list fixes the columns and their order. Seller LL is left out though he has orders,
    // and XX gets a column though it has none; its Count is Null, not 0.
    EXPECT_EQ(c.run("TRANSFORM Count(*) AS Lkm SELECT Tila FROM Myyntitilausotsikot GROUP BY Tila PIVOT Myyjämme "
                    "IN ('MK', 'XX')",
                    &names),
              QStringList({"lähetetty myyntitilaus|2|NULL", "myyntitilaus|1|NULL"}));
    EXPECT_EQ(names, QStringList({"Tila", "MK", "XX"}));
}

// "T.*" beside another table's field names its fields plainly, so the rows go by name to
// a work table whose fields stand in another order.
TEST_F(Orders, StarOfOneTableInAJoinKeepsPlainNames)
{
    // These are the 13 fields of the rows and Myyjämme in exactly reversed order, so an insert by
    // position would put the id in Myyjämme.
    c.run("CREATE TABLE zzTilasto ([Myyjämme] TEXT(255), [Yksilöintitieto] TEXT(255), "
          "[Vahvistettu toimituspäiväarvio] TEXT(255), [Tila] TEXT(255), [Tilauspäivä] TEXT(255), "
          "[Keskihinta varastosta otettaessa] DOUBLE, [todellinen netto-a-hinta] DOUBLE, [brutto e] DOUBLE, "
          "[Määrä] DOUBLE, [Nimike] TEXT(255), [Tuotenumero] TEXT(255), [Asiakasnumero] TEXT(255), "
          "[Tilausnumero] TEXT(255), [Tunniste] TEXT(255))");
    QStringList names;
    c.run("SELECT Myyntitilausrivit.*, Myyntitilausotsikot.Myyjämme FROM Myyntitilausrivit INNER JOIN "
          "Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste",
          &names);
    // The header has a Tunniste too, but the star covers one table, so the name stays plain,
    // unlike under a bare * over the same join. The insert below depends on this to find its
    // fields.
    EXPECT_EQ(names.first(), "Tunniste");
    EXPECT_EQ(names.last(), "Myyjämme");
    c.run("INSERT INTO zzTilasto SELECT Myyntitilausrivit.*, Myyntitilausotsikot.Myyjämme FROM Myyntitilausrivit "
          "INNER JOIN Myyntitilausotsikot ON Myyntitilausrivit.Tunniste = Myyntitilausotsikot.Tunniste WHERE "
          "Myyntitilausrivit.Tunniste = '1'");
    EXPECT_EQ(c.run("SELECT Myyjämme, Tuotenumero, Tunniste, [Määrä] FROM zzTilasto"),
              QStringList({"MK|A1|1|3", "MK|B2|1|7"}));
}

namespace {

QString repeated(const QString& part, int times, const QString& separator = QString())
{
    // The separator goes between the parts and not after the last: three of "1" with " + " give "1
    // + 1 + 1".
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << part;
    return parts.join(separator);
}

QString nested(const QString& open, const QString& inner, const QString& close, int levels)
{
    // Two levels of "(" and ")" round "1" give "((1))".
    return repeated(open, levels) + inner + repeated(close, levels);
}

// " OR " chains of comparisons of the customer number, about `bytes` long.
QString orChain(int bytes)
{
    // The chain stops after the term that reaches the length, so it ends with a whole comparison
    // and may run slightly over. No customer number begins with x, so the terms match nobody.
    QString s;
    for (int i = 0; s.size() < bytes; ++i)
        s += (i ? QStringLiteral(" OR ") : QString()) + QStringLiteral("Numero = 'x%1'").arg(i);
    return s;
}

} // namespace

// Typed queries nest as deep as the user likes: past 250 levels they are refused with the
// ordinary syntax error instead of running the translator out of stack, and a long chain of
// one AND or OR is no nesting at all, neither for the translator nor for SQLite.
TEST_F(Orders, DeepNestingIsRefusedAndLongChainsRun)
{
    const QString deepParens = "SELECT " + nested("(", "1", ")", 5000) + " AS x FROM Asiakkaat";
    ASSERT_GE(deepParens.size(), 10000);
    struct Deep {
        const char* name;
        QString sql;
    };
    // Each shape deepens the translation by a different way: brackets, prefix operators, calls,
    // subqueries, joins, UNION, and also + and &, whose long chains count as nesting, unlike those
    // of AND and OR.
    const Deep refused[] = {
        {"5000 levels of parentheses", deepParens},
        {"5000 nested subqueries", "SELECT " + nested("(SELECT ", "1", ")", 5000) + " FROM Asiakkaat"},
        {"5000 Nots", "SELECT Count(*) FROM Asiakkaat WHERE " + repeated("Not ", 5000) + "Numero = '1'"},
        {"5000 signs", "SELECT " + repeated("- ", 5000) + "1 FROM Asiakkaat"},
        {"5000 nested calls", "SELECT " + nested("Abs(", "1", ")", 5000) + " FROM Asiakkaat"},
        {"1 MB of additions", "SELECT " + repeated("1", 500000, " + ") + " FROM Asiakkaat"},
        {"1 MB of joined texts", "SELECT " + repeated("'a'", 200000, " & ") + " FROM Asiakkaat"},
        {"2000 UNION terms", repeated("SELECT Numero FROM Asiakkaat", 2000, " UNION ")},
        {"5000 parenthesised joins", "SELECT * FROM " + nested("(", "Asiakkaat", ")", 5000)},
    };
    for (const Deep& d : refused) {
        try {
            c.run(d.sql);
            ADD_FAILURE() << d.name << ": not refused";
        } catch (const korvio::RuntimeError& e) {
            EXPECT_EQ(e.number, korvio::err::SyntaxErrorInQuery) << d.name;
            // The message has to name the limit, so that the user sees why a query that looks
            // right is refused.
            EXPECT_TRUE(e.description.contains("250")) << d.name << ": " << e.description.toStdString();
        }
    }
    EXPECT_EQ(errorOf([&] { db::sql::translateExpression(c.h, nested("(", "Numero = '1'", ")", 5000)); }),
              korvio::err::SyntaxErrorInQuery);

    // Below the limit the same shapes work.
    EXPECT_EQ(c.value("SELECT " + nested("(", "1", ")", 240) + " AS x FROM Asiakkaat WHERE Numero = '100'"), "1");
    EXPECT_EQ(errorOf([&] { db::sql::translateExpression(c.h, repeated("1", 240, " + ") + " = 240"); }), 0);
    EXPECT_EQ(errorOf([&] { db::sql::translateExpression(c.h, nested("Abs(", "1", ")", 240) + " = 1"); }), 0);
    // Subqueries are tried at 60 levels only, so this says nothing about where between 60 and 5000
    // they begin to be refused.
    EXPECT_EQ(errorOf([&] { db::sql::translateExpression(c.h, nested("(SELECT ", "1", ")", 60) + " = 1"); }), 0);

    // Chains of one operator, of any length: the 1 MB one translates, one of 20 000 terms
    // (past SQLite's own depth of 1000) runs. (SQLite's time to prepare a chain grows with
    // the square of its terms: the windows' tests run the megabyte.)
    const QString megabyte = orChain(1 << 20);
    ASSERT_GE(megabyte.size(), 1 << 20);
    // Two brackets at the start, one round the chain and one round its first comparison, show that
    // it is written flat; nested pair by pair it would open with one bracket per term.
    EXPECT_TRUE(db::sql::translateExpression(c.h, megabyte, "Asiakkaat").startsWith("(("));
    EXPECT_EQ(c.value("SELECT Count(*) FROM Asiakkaat WHERE Numero = '101' OR " + orChain(400000)), "1");
    // The lengths lie below the limit of 250, above it, and above SQLite's 1000. No number equals
    // an 'x...' text, so the AND chain keeps all four customers, and the OR chain counts up from
    // 100, so even 90 terms reach 100 to 103.
    for (int terms : {90, 400, 5000}) {
        QStringList ands, ors;
        for (int i = 0; i < terms; ++i) {
            ands << "Numero <> 'x" + QString::number(i) + "'";
            ors << "Numero = '" + QString::number(100 + i) + "'";
        }
        EXPECT_EQ(c.value("SELECT Count(*) FROM Asiakkaat WHERE " + ands.join(" AND ")), "4") << terms;
        EXPECT_EQ(c.value("SELECT Count(*) FROM Asiakkaat WHERE " + ors.join(" OR ")), "4") << terms;
    }
    // A chain is written flat, a group in parentheses keeps its meaning.
    EXPECT_EQ(db::sql::translateExpression(c.h, "Numero = '1' Or Numero = '2' Or (Nimi = 'a' And Paikka = 'b')",
                                           "Asiakkaat"),
              "((\"Numero\" = '1' COLLATE NOCASE) OR (\"Numero\" = '2' COLLATE NOCASE) OR "
              "((\"Nimi\" = 'a' COLLATE NOCASE) AND (\"Paikka\" = 'b' COLLATE NOCASE)))");
    // And binds tighter than Or: customer 100 matches by itself. Read from left to right, the name
    // would be demanded of both and the count would be 0.
    EXPECT_EQ(c.value("SELECT Count(*) FROM Asiakkaat WHERE Numero = '100' Or Numero = '101' And Nimi = 'x'"), "1");
}

// A thread with a small stack: every deep shape is refused with the same error, never a crash,
// and an ordinary query still translates there.
TEST_F(Orders, DeepNestingOnASmallStackIsRefused)
{
    // Shapes of 240 levels pass in the test above on the ordinary stack. Here they must be refused
    // as well, so the translator has to heed the stack it has left and not just count levels.
    const QStringList deep = {
        nested("(", "Numero = '1'", ")", 240),
        nested("(", "Numero = '1'", ")", 5000),
        repeated("Not ", 5000) + "Numero = '1'",
        nested("Abs(", "1", ")", 240) + " = 1",
    };
    QList<int> errors;
    // Starts at a value that is neither success nor an expected error, so a worker that never got
    // this far cannot pass.
    int shallow = -1;
    // The worker uses the fixture's connection and writes to these locals by reference. That works
    // because this thread touches none of them until wait has returned.
    QThread* worker = QThread::create([&] {
        for (const QString& text : deep)
            errors << errorOf([&] { db::sql::translateExpression(c.h, text, "Asiakkaat"); });
        shallow = errorOf([&] { db::sql::translateExpression(c.h, nested("(", "Numero = '1'", ")", 20), "Asiakkaat"); });
    });
    // The stack size has to be set before start; a running thread keeps the one it was given.
    worker->setStackSize(512 * 1024);
    worker->start();
    ASSERT_TRUE(worker->wait(60000));
    delete worker;
    // One result per shape is required before the results are read by index.
    ASSERT_EQ(errors.size(), deep.size());
    for (int i = 0; i < errors.size(); ++i)
        EXPECT_EQ(errors[i], korvio::err::SyntaxErrorInQuery) << i;
    EXPECT_EQ(shallow, 0);
}
