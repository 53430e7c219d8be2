// The Finnish text order without a collation stored in the file: the layer's statements
// sort and compare as the classic engine did, the sqlite3 shell reads and sorts the same
// file without our extension, keyed lookups of texts still seek in an index, and files of
// earlier versions (text columns declared COLLATE NORDIC) are converted on opening.
#include "DbTestSupport.h"
#include "platform/db/DbInternal.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Strings.h"

#include <QFile>
#include <QProcess>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

using namespace db;

namespace {

// Output rows of the plain sqlite3 shell; a failure shows in the exit code.
QStringList shell(const QString& path, const QString& sql, int* exitCode = nullptr) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, sql});
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    else
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QStringList column(Database& d, const QString& sql) {
    Recordset rs = d.OpenRecordset(sql, dbOpenSnapshot);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext())
        out << rs.Fields(0).text();
    return out;
}

struct Nimet {
    testsupport::ScratchDir dir;
    QString path = dir.file("yritys.kvx");
    Database d = CreateDatabase(path);
    Nimet() {
        dbtest::ScratchDb::makeTable(d, "Tuotteet",
                                     {{"Nimike", dbText, 50},
                                      {"Tuotenumero", dbText, 20},
                                      {"Muistio", dbMemo, 0},
                                      {"Hinta", dbDouble, 0}});
        const char* rows[][2] = {{"Öljy", "p-1"}, {"Äes", "P-2"},  {"Åland", "p-3"},
                                 {"Zeta", "P-4"}, {"auto", "ä-5"}, {"AUTO", "Ä-6"}};
        for (auto& r : rows)
            d.Execute(
                QStringLiteral(
                    "INSERT INTO Tuotteet (Nimike, Tuotenumero, Muistio, Hinta) VALUES ('%1', '%2', '%1', 1)")
                    .arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1])));
    }
};

} // namespace

TEST(DbCollation, ProgramSortsAndComparesFinnishWhileTheShellReadsTheFile) {
    Nimet n;
    // Nothing of our collation is in the file.
    EXPECT_EQ(shell(n.path, "SELECT name FROM sqlite_master WHERE sql LIKE '%NORDIC%'"), QStringList());
    EXPECT_EQ(
        shell(n.path, "SELECT Nimike FROM Tuotteet ORDER BY Nimike, Tuotenumero, Muistio, Hinta").size(), 6);

    struct Tapaus {
        const char* sql;
        QStringList odotettu;
    };
    const Tapaus tapaukset[] = {
        {"SELECT Nimike FROM Tuotteet WHERE Nimike <> 'AUTO' ORDER BY Nimike",
         {"Zeta", "Åland", "Äes", "Öljy"}},
        {"SELECT Nimike FROM Tuotteet WHERE Nimike <> 'auto' ORDER BY Nimike DESC",
         {"Öljy", "Äes", "Åland", "Zeta"}},
        {"SELECT Nimike FROM Tuotteet WHERE Nimike = 'ÄES'", {"Äes"}},
        {"SELECT Nimike FROM Tuotteet WHERE Tuotenumero = 'P-1'", {"Öljy"}},
        {"SELECT Nimike FROM Tuotteet WHERE Tuotenumero = 'Ä-5'", {"auto"}},
        {"SELECT Nimike FROM Tuotteet WHERE Nimike > 'zeta' ORDER BY Nimike", {"Åland", "Äes", "Öljy"}},
        {"SELECT Nimike FROM Tuotteet WHERE Nimike BETWEEN 'Z' AND 'åz' ORDER BY Nimike", {"Zeta", "Åland"}},
        {"SELECT Nimike FROM Tuotteet WHERE Nimike IN ('öljy', 'ZETA') ORDER BY Nimike", {"Zeta", "Öljy"}},
        {"SELECT Nimike FROM Tuotteet WHERE Muistio = 'åLAND'", {"Åland"}},
        {"SELECT Count(*) FROM (SELECT DISTINCT Nimike FROM Tuotteet)", {"5"}},
        {"SELECT Count(*) FROM Tuotteet GROUP BY Nimike ORDER BY Count(*) DESC, Nimike",
         {"2", "1", "1", "1", "1"}},
        {"SELECT Max(Nimike) FROM Tuotteet", {"Öljy"}},
        {"SELECT Count(*) FROM (SELECT Nimike FROM Tuotteet UNION SELECT 'ZETA' FROM Tuotteet)", {"5"}},
        {"SELECT Min(Nimike) FROM Tuotteet WHERE Nimike > 'Zeta'", {"Åland"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.sql);
        EXPECT_EQ(column(n.d, QString::fromUtf8(t.sql)), t.odotettu);
    }

    // A recordset's own sort and find follow the same order and case rule.
    Recordset rs = n.d.OpenRecordset("Tuotteet", dbOpenDynaset);
    rs.setSort("Nimike DESC");
    Recordset lajiteltu = rs.OpenRecordset();
    QStringList nimet;
    for (; !lajiteltu.Eof(); lajiteltu.MoveNext())
        nimet << lajiteltu["Nimike"].text();
    EXPECT_EQ(nimet.mid(0, 4), (QStringList{"Öljy", "Äes", "Åland", "Zeta"}));
    rs.FindFirst("Nimike = 'öLJY'");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Tuotenumero"].text(), "p-1");
}

TEST(DbCollation, TextKeyLookupSeeksInItsIndex) {
    Nimet n;
    n.d.Execute("CREATE INDEX Tuotenumero ON Tuotteet (Tuotenumero)");
    EXPECT_EQ(shell(n.path, "SELECT count(*) FROM Tuotteet WHERE Tuotenumero = 'P-2'"), QStringList{"1"});
    const sql::Translation t =
        sql::translate(n.d.handle(), "SELECT * FROM Tuotteet WHERE Tuotenumero = 'p-2'");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(n.d.handle(), ("EXPLAIN QUERY PLAN " + t.sql).toUtf8().constData(), -1, &st,
                                 nullptr),
              SQLITE_OK);
    QString plan;
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + ' ';
    sqlite3_finalize(st);
    EXPECT_TRUE(plan.contains("USING INDEX")) << plan.toStdString();
    EXPECT_EQ(column(n.d, "SELECT Nimike FROM Tuotteet WHERE Tuotenumero = 'p-2'"), QStringList{"Äes"});
}

// The table of characters that tie for the key lookups is the one that a plain stable sort
// of every character by the Text comparison gives: checked for every character.
TEST(DbCollation, TiesOfEveryCharacterAreThoseOfTheTextComparison) {
    auto cmp = [](char16_t a, char16_t b) { return rt::compareText(QStringView(&a, 1), QStringView(&b, 1)); };
    std::vector<char16_t> all;
    for (char32_t c = 0; c < 0x10000; ++c)
        if (c < 0xD800 || c >= 0xE000)
            all.push_back(char16_t(c));
    std::stable_sort(all.begin(), all.end(), [&](char16_t a, char16_t b) { return cmp(a, b) < 0; });
    QHash<char16_t, QVector<char16_t>> expected;
    for (size_t i = 0; i < all.size();) {
        size_t j = i + 1;
        while (j < all.size() && cmp(all[i], all[j]) == 0)
            ++j;
        QVector<char16_t> cls;
        for (size_t k = i; k < j; ++k) {
            const char16_t c = all[k];
            const bool pairTaken = (c >= u'a' && c <= u'z' && cls.contains(char16_t(c - 32))) ||
                                   (c >= u'A' && c <= u'Z' && cls.contains(char16_t(c + 32)));
            if (!pairTaken)
                cls << c;
        }
        if (cls.size() > 1)
            for (size_t k = i; k < j; ++k)
                expected.insert(all[k], cls);
        i = j;
    }
    const QHash<char16_t, QVector<char16_t>>& ties = textTies();
    EXPECT_EQ(ties.size(), expected.size());
    for (char32_t c = 0; c < 0x10000; ++c) {
        const auto want = expected.constFind(char16_t(c));
        const auto got = ties.constFind(char16_t(c));
        ASSERT_EQ(got == ties.constEnd(), want == expected.constEnd()) << "U+" << std::hex << unsigned(c);
        if (want != expected.constEnd())
            ASSERT_EQ(*got, *want) << "U+" << std::hex << unsigned(c);
    }
    // Some classes as the Finnish order has them: ä with Ä, é with É, ı with I; e only with E,
    // which NOCASE finds already.
    EXPECT_EQ(ties.value(u'ä'), (QVector<char16_t>{u'Ä', u'ä'}));
    EXPECT_EQ(ties.value(u'é'), (QVector<char16_t>{u'É', u'é'}));
    EXPECT_EQ(ties.value(u'ı'), (QVector<char16_t>{u'I', u'ı'}));
    EXPECT_FALSE(ties.contains(u'e'));
    // ASCII keys are told their forms without the whole table: the same classes.
    for (char16_t c = 0; c < 128; ++c) {
        const QVector<char16_t>* ascii = asciiTextTies(c);
        EXPECT_EQ(ascii != nullptr, ties.contains(c)) << int(c);
        if (ascii)
            EXPECT_EQ(*ascii, ties.value(c)) << int(c);
    }
    EXPECT_EQ(nocaseForms(QStringLiteral("Pisa")), (QStringList{"PISa", "PIſa", "PıSa", "Pıſa"}));
    EXPECT_EQ(nocaseForms(QStringLiteral("öljy")).size(), 2);
}

TEST(DbCollation, OlderFileWithTheCollationInItsSchemaIsConvertedOnOpening) {
    testsupport::ScratchDir dir;
    const QString path = dir.file("vanha.kvx");
    {
        // As earlier versions wrote a company: text columns and their index with NORDIC.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        sql::registerFunctions(h);
        const char* ddl = "CREATE TABLE \"Asiakkaat\" (\"Numero\" TEXT(20) COLLATE NORDIC NOT NULL, "
                          "\"Nimi\" TEXT(255) COLLATE NORDIC CHECK (\"Nimi\" <> ''), \"Alennus\" DOUBLE, "
                          "\"Id\" COUNTER);"
                          "CREATE UNIQUE INDEX \"Asiakkaat.Numero\" ON \"Asiakkaat\" (\"Numero\");"
                          "CREATE TABLE \"Vakiot\" (\"Arvo\" LONG);"
                          "INSERT INTO Asiakkaat VALUES ('10', 'Öljy Oy', 5, 1), ('11', 'poistettu', 0, 2), "
                          "('12', 'auto Ab', 1, 3), ('13', 'Zeta', 0, 4);"
                          "DELETE FROM Asiakkaat WHERE Numero = '11';"
                          "INSERT INTO Vakiot VALUES (7);";
        ASSERT_EQ(sqlite3_exec(h, ddl, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    }
    int rc = 0;
    shell(path, "SELECT Nimi FROM Asiakkaat ORDER BY Nimi", &rc);
    ASSERT_NE(rc, 0); // what the shell said of such a file

    Database d = OpenDatabase(path);
    EXPECT_EQ(column(d, "SELECT Nimi FROM Asiakkaat ORDER BY Nimi"),
              (QStringList{"auto Ab", "Zeta", "Öljy Oy"}));
    d.Close();
    // Readable and sortable by the shell, rows with their row ids, the index and the
    // checks kept; the file as it was beside it.
    EXPECT_EQ(shell(path, "SELECT rowid, Numero, Nimi FROM Asiakkaat ORDER BY Nimi"),
              (QStringList{"4|13|Zeta", "3|12|auto Ab", "1|10|Öljy Oy"}));
    EXPECT_EQ(shell(path, "SELECT name FROM sqlite_master WHERE sql LIKE '%NORDIC%'"), QStringList());
    EXPECT_EQ(shell(path, "SELECT name FROM sqlite_master WHERE type = 'index'"),
              QStringList{"Asiakkaat.Numero"});
    EXPECT_EQ(shell(path, "PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_EQ(shell(path, "SELECT Arvo FROM Vakiot"), QStringList{"7"});
    EXPECT_NE(shell(path + ".ennen-muunnosta", "SELECT name FROM sqlite_master WHERE sql LIKE '%NORDIC%'"),
              QStringList());
    Database again = OpenDatabase(path);
    EXPECT_EQ(dbtest::errorOf(
                  [&] { again.Execute("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('10', 'kaksi')"); }),
              korvio::err::DuplicateKey);
    EXPECT_EQ(
        dbtest::errorOf([&] { again.Execute("INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('20', '')"); }),
        korvio::err::FieldCannotBeZeroLength);
}
