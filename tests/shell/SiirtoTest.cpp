// The sales-order transfer database: a range of orders carried to another company under
// new identifiers, the clash question naming an order number, and one transaction.
#include "shell/siirtoTietokanta.h"
#include "tests/shell/VarmuusTestApu.h"

#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>
#include <QMap>
#include <gmock/gmock.h>

using namespace varmuustest;

namespace {

class Siirto : public VarmuusTest {
  protected:
    void SetUp() override
    {
        VarmuusTest::SetUp();
        QDir(dataRoot).mkpath(QStringLiteral("Toinen"));
        toinen = dataRoot + QStringLiteral("/Toinen/Toinen.kvx");
        // An apostrophe in the path: the path reaches the database only as a bound value.
        siirtotiedosto = scratch.file(QStringLiteral("siirto o'hara.qcx"));
        // Orders 9 .. 13 with a back order and a cash receipt inside the range.
        luoYritys(kanta(), {{1, "9", 1}, {2, "10", 2}, {3, "11", 3}, {4, "12", 1}, {5, "12/2", 2}, {6, "11K", 1},
                            {7, "13", 2}});
    }

    // Headers of a company: Tilausnumero -> (Tunniste, rows under that Tunniste).
    static QMap<QString, QPair<QString, int>> otsikot(const QString& polku)
    {
        QMap<QString, QPair<QString, int>> out;
        db::Database k = db::OpenDatabase(polku);
        db::Recordset rs = k.OpenRecordset(QStringLiteral("Myyntitilausotsikot"), db::dbOpenTable);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString id = rs[QStringLiteral("Tunniste")].Value().toString();
            const int rows = luku(k, QStringLiteral("SELECT Count(*) FROM Myyntitilausrivit WHERE Tunniste = '%1'").arg(id));
            out.insert(rs[QStringLiteral("Tilausnumero")].Value().toString(), {id, rows});
        }
        rs.Close();
        k.Close();
        return out;
    }

    QString toinen;
    QString siirtotiedosto;
};

TEST_F(Siirto, RangeTravelsWithBackOrdersAndReceiptsAndImportsUnderNewIdentifiers)
{
    siirtoTietokanta::VieSiirtotietokantaan(QStringLiteral("10"), QStringLiteral("12"), siirtotiedosto);
    const auto vienti = otsikot(siirtotiedosto);
    EXPECT_EQ(vienti.keys(), (QStringList{"10", "11", "11K", "12", "12/2"}));
    // The file keeps the company's column types.
    EXPECT_THAT(sqlite(siirtotiedosto, ".schema Myyntitilausotsikot").toStdString(),
                ::testing::HasSubstr("\"Loppusumma\" DOUBLE"));

    // The other company already has identifiers up to 40.
    luoYritys(toinen, {{38, "100", 1}, {40, "101", 2}});
    gdbkvx = toinen;
    ASSERT_TRUE(siirtoTietokanta::TuoSiirtotietokannasta(siirtotiedosto));

    const auto tuotu = otsikot(toinen);
    EXPECT_EQ(tuotu.size(), 7);
    // Smallest id in the file is 2: it becomes 41, and every row moved with its header.
    const QMap<QString, QPair<QString, int>> odotettu{{"10", {"41", 2}}, {"11", {"42", 3}}, {"12", {"43", 1}},
                                                      {"12/2", {"44", 2}}, {"11K", {"45", 1}}, {"100", {"38", 1}},
                                                      {"101", {"40", 2}}};
    EXPECT_EQ(tuotu, odotettu);
    db::Database k = db::OpenDatabase(toinen);
    EXPECT_EQ(luku(k, "SELECT Count(*) FROM Myyntitilausrivit"), 3 + 9);
    k.Close();
    // The transfer file itself is unchanged.
    EXPECT_EQ(otsikot(siirtotiedosto), vienti);
}

TEST_F(Siirto, NonNumericRangeGivesEmptyTables)
{
    siirtoTietokanta::VieSiirtotietokantaan(QStringLiteral("abc"), QString(), siirtotiedosto);
    EXPECT_TRUE(otsikot(siirtotiedosto).isEmpty());
    gdbkvx = toinen;
    luoYritys(toinen, {});
    EXPECT_FALSE(siirtoTietokanta::TuoSiirtotietokannasta(siirtotiedosto));
}

TEST_F(Siirto, ClashIsFoundByNumericValueAndNamed)
{
    siirtoTietokanta::VieSiirtotietokantaan(QStringLiteral("10"), QStringLiteral("12"), siirtotiedosto);
    struct Case {
        QVector<std::tuple<int, QString, int>> company;
        QString clash;
    };
    const Case cases[] = {
        {{{1, "100", 1}}, ""},
        {{{1, "12", 1}}, "12"},        // the file's 12 comes before 12/2 in table order
        {{{1, "11/3", 1}}, "11"},      // 11/3 has the numeric value 11
        {{{1, "10K", 1}, {2, "2", 1}}, "10"},
        // Identifiers that coincide are no clash: the import renumbers them anyway.
        {{{2, "500", 1}, {3, "501", 1}}, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString polku = dataRoot + QStringLiteral("/Toinen/k%1.kvx").arg(n++);
        luoYritys(polku, c.company);
        db::Database s = db::OpenDatabase(siirtotiedosto);
        db::Database y = db::OpenDatabase(polku);
        EXPECT_EQ(siirtoTietokanta::fe_EnsimmainenSamaNumero(s, y), c.clash) << polku.toStdString();
        s.Close();
        y.Close();
    }
}

TEST_F(Siirto, ClashQuestionNamesTheOrderAndNoImportsNothing)
{
    siirtoTietokanta::VieSiirtotietokantaan(QStringLiteral("10"), QStringLiteral("12"), siirtotiedosto);
    luoYritys(toinen, {{1, "11/3", 1}});
    gdbkvx = toinen;
    ui->expectMsgBox(QStringLiteral("samannumeroinen tilaus (11) kuin siirtotiedostossa"), forms::vbNo);
    ui->expectMsgBox(QStringLiteral("Ei tuotu aineistoa!"));
    EXPECT_FALSE(siirtoTietokanta::TuoSiirtotietokannasta(siirtotiedosto));
    EXPECT_EQ(otsikot(toinen).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(siirronKopio()));

    ui->expectMsgBox(QStringLiteral("samannumeroinen tilaus (11)"), forms::vbYes);
    EXPECT_TRUE(siirtoTietokanta::TuoSiirtotietokannasta(siirtotiedosto));
    EXPECT_EQ(otsikot(toinen).size(), 6);
    EXPECT_FALSE(QFileInfo::exists(siirronKopio()));
}

TEST_F(Siirto, FailedRowInsertLeavesNoHeadersBehind)
{
    siirtoTietokanta::VieSiirtotietokantaan(QStringLiteral("10"), QStringLiteral("12"), siirtotiedosto);
    // The other company refuses every row, so the header insert succeeds and the row
    // insert after it fails.
    luoYritys(toinen, {{1, "100", 1}});
    {
        QProcess p;
        p.start("sqlite3", {toinen, "CREATE TRIGGER ei_riveja BEFORE INSERT ON Myyntitilausrivit "
                                    "BEGIN SELECT RAISE(ABORT, 'ei riveja'); END;"});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    gdbkvx = toinen;
    EXPECT_THROW(siirtoTietokanta::TuoSiirtotietokannasta(siirtotiedosto), korvio::RuntimeError);
    EXPECT_EQ(otsikot(toinen).keys(), QStringList{"100"});
    // Nor is the import's copy of the file left behind.
    EXPECT_FALSE(QFileInfo::exists(siirronKopio()));
}

} // namespace
