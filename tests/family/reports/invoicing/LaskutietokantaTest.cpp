// The invoice database as the plain sqlite3 shell sees it, and the two row databases.
#include "family/reports/invoicing/Laskutietokanta.h"

#include "tests/support/YritysFixture.h"

#include <QCryptographicHash>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The files are read back with the sqlite3 command-line program, which must be found on the path,
// so the checks don't lean on the database layer that wrote them.
class Laskutietokanta : public testsupport::YritysTesti {
  protected:
    // The shell's answer to one statement, lines of "|"-separated columns.
    static QStringList sqlite3(const QString& polku, const QString& sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), polku, sql});
        // A shell that cannot be started fails here too, as does one still running after 30
        // seconds.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        // Skipping empty parts drops the piece after the last line break, so a statement without
        // result rows gives an empty list.
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    // The hash covers the file's every byte, so two equal hashes mean that nothing was written in
    // between, not even a change that leaves the rows alike.
    static QByteArray tiiviste(const QString& polku) {
        QFile f(polku);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

TEST_F(Laskutietokanta, FourTablesInTheirOrderWithExactColumnsAndNothingElse) {
    const QString polku = company + "laskut.qcx";
    Syotto::LuoSaveTietokanta(polku);
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    // Sorting by rowid gives the tables in the order they were created. As the type is listed and
    // nothing is filtered out, an extra index or view would also break the comparison.
    EXPECT_EQ(sqlite3(polku, "SELECT type || ' ' || name FROM sqlite_master ORDER BY rowid"),
              (QStringList{"table Laskuotsikot", "table Tuoterivit", "table ALV-erittely", "table Reskontra"}));
    // Only chosen columns are named here. Together with the column count, their places reveal a
    // column that was added, lost or moved before them.
    const struct {
        const char* taulu;
        int sarakkeita;
        // Columns by their place (1-based) and declared type.
        QList<QPair<int, QString>> otteet;
    } taulut[] = {
        {"Laskuotsikot",
         33,
         {{1, "Istunto|TEXT(255)"}, {4, "Päivämäärä|TEXT(255)"}, {25, "Ale %|DOUBLE"}, {26, "Ale mk|DOUBLE"},
          {27, "Loppusumma|DOUBLE"}, {28, "Lisätieto1|TEXT(255)"}, {33, "Lisätieto6|TEXT(255)"}}},
        {"Tuoterivit",
         19,
         {{6, "Tuotenumero|TEXT(255)"}, {9, "Määrä|DOUBLE"}, {11, "a-hinta|DOUBLE"}, {13, "ale %|DOUBLE"},
          {14, "ale mk|DOUBLE"}, {19, "kp-tili|TEXT(255)"}}},
        {"ALV-erittely",
         26,
         {{5, "Asiakasnumero|TEXT(255)"}, {6, "Kanta 1: peruste|DOUBLE"}, {18, "Kanta 0: peruste|DOUBLE"},
          {21, "Kanta veroton: peruste|DOUBLE"}, {26, "Yhteensä: brutto|DOUBLE"}}},
        {"Reskontra",
         39,
         {{3, "Reskontratunniste|TEXT(255)"}, {4, "Tila|TEXT(255)"}, {7, "Laskunnumero|TEXT(255)"},
          {12, "Kassa-mk|DOUBLE"}, {17, "Viimeisin suorituspäivä|TEXT(255)"}, {39, "Korkoprosentti|TEXT(255)"}}},
    };
    for (const auto& t : taulut) {
        SCOPED_TRACE(t.taulu);
        // Spaces are taken out of the declared type, so "TEXT (255)" and "TEXT(255)" compare as
        // equal.
        const QStringList sarakkeet =
            sqlite3(polku, QString("SELECT name || '|' || replace(type, ' ', '') FROM pragma_table_info('%1')")
                               .arg(t.taulu));
        // Has to be an ASSERT: the loop below indexes the list by place, up to 39 for Reskontra,
        // and would run past the end of a shorter one.
        ASSERT_EQ(sarakkeet.size(), t.sarakkeita);
        for (const auto& [paikka, odotettu] : t.otteet)
            EXPECT_EQ(sarakkeet[paikka - 1], odotettu) << paikka;
        // The brackets are needed because a name such as ALV-erittely has a hyphen in it.
        EXPECT_EQ(sqlite3(polku, QString("SELECT count(*) FROM [%1]").arg(t.taulu)), QStringList{"0"});
        // No column is required and none has a default.
        EXPECT_EQ(sqlite3(polku, QString("SELECT count(*) FROM pragma_table_info('%1') WHERE \"notnull\" "
                                         "OR dflt_value IS NOT NULL OR pk")
                                     .arg(t.taulu)),
                  QStringList{"0"});
    }
    // The tables are written in the order of the layout, column by column.
    const Syotto::Laskutaulu& reskontra = Syotto::laskutietokannanTaulut()[3];
    // Compares the whole column list, in order, with the layout the program itself holds. value(0)
    // gives an empty text if the shell answered nothing, so the check fails instead of reading out
    // of range.
    EXPECT_EQ(sqlite3(polku, "SELECT group_concat(name, ';') FROM pragma_table_info('Reskontra')").value(0),
              [&] {
                  QStringList n;
                  for (const auto& s : reskontra.sarakkeet)
                      n << s.nimi;
                  return n.join(';');
              }());
}

TEST_F(Laskutietokanta, CreatingOverAnExistingFileIsRefusedAndTheFileKept) {
    const QString polku = company + "laskut.qcx";
    Syotto::LuoSaveTietokanta(polku);
    {
        // The block stores a row that a newly created file would not have and closes the database
        // before the hash is taken, so the file is at rest when it is measured.
        db::Database d = db::OpenDatabase(polku);
        d.Execute("INSERT INTO Laskuotsikot (Laskuntunniste, Loppusumma) VALUES ('1', 12.5)");
        d.Close();
    }
    const QByteArray ennen = tiiviste(polku);
    Syotto::LuoSaveTietokanta(polku);
    // The refusal comes as one report and not as an exception, with the code and the routine's
    // name in it.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5020);
    EXPECT_EQ(reports[0].moduuli, "syotto");
    EXPECT_EQ(reports[0].rutiini, "LuoSaveTietokanta");
    EXPECT_EQ(tiiviste(polku), ennen);
    EXPECT_EQ(sqlite3(polku, "SELECT Laskuntunniste, Loppusumma FROM Laskuotsikot"), QStringList{"1|12.5"});
}

TEST_F(Laskutietokanta, RowDatabasesKeptOrEmptied) {
    // The two files differ in what a second creation does: the one in the company folder keeps its
    // rows, the one in the temporary folder is emptied.
    const QString lisa = company + "lasklisa.tmp";
    const QString rivit = Globaalit::gTempKansio + "trividb.tmp";
    Syotto::LuoLaskutuslisaApuTietokanta();
    Syotto::LuoTuoteriviApuTietokanta();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    for (const QString& polku : {lisa, rivit}) {
        EXPECT_EQ(sqlite3(polku, "SELECT name FROM sqlite_master"), QStringList{"Tuoterivit"});
        const QStringList sarakkeet = sqlite3(polku, "SELECT name FROM pragma_table_info('Tuoterivit')");
        ASSERT_EQ(sarakkeet.size(), 14);
        EXPECT_EQ(sarakkeet.first(), "Tuotenumero");
        EXPECT_EQ(sarakkeet.last(), "kp-tili");
        // Gives both files one row, so that kept and emptied can be told apart below. The helper
        // checks the exit code, so a failed insert does not go unnoticed.
        sqlite3(polku, "INSERT INTO Tuoterivit (Tuotenumero, [Määrä]) VALUES ('A1', 2)");
    }
    // Unlike LuoSaveTietokanta, these two accept a file that is already there: the second round
    // must leave no report.
    Syotto::LuoLaskutuslisaApuTietokanta();
    Syotto::LuoTuoteriviApuTietokanta();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(sqlite3(lisa, "SELECT Tuotenumero FROM Tuoterivit"), QStringList{"A1"});
    EXPECT_EQ(sqlite3(rivit, "SELECT count(*) FROM Tuoterivit"), QStringList{"0"});

    // A row file without its table cannot be emptied: reported, the file left as it is.
    QFile::remove(rivit);
    // The shell creates the missing file itself, here with a table of another name, so that the
    // file exists but Tuoterivit does not.
    sqlite3(rivit, "CREATE TABLE Muu (a TEXT)");
    const QByteArray ennen = tiiviste(rivit);
    Syotto::LuoTuoteriviApuTietokanta();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5021);
    EXPECT_EQ(reports[0].rutiini, "LuoTuoteriviApuTietokanta");
    EXPECT_EQ(tiiviste(rivit), ennen);
}

} // namespace
