// A register exported to a CSV transfer file and imported into another company through the
// merge dialog gives back the same records; a failing line imports nothing.
#include "RaportitFixture.h"

#include "registers/EuroBasYhteinenCsv.h"
#include "registers/frmYhdistaCSV.h"

#include <QDate>
#include <QDateTime>

using namespace raportit;

namespace {

// The tests bring a semicolon-separated file into a table through the merge dialog and compare the
// rows that result. The round trip gets its file from the program's own export, while the other
// tests write theirs by hand to control single lines and values. The helper tuo plays the dialog,
// whose handler must be in place before the import is started because the dialog is modal.
class CsvKierros : public RaportitTest {
  protected:
    // Both companies' tables are made from this one list, so their fields stand in the same order,
    // as the default map by position requires.
    const QString kSarakkeet =
        "Numero TEXT(10), Nimi TEXT(50), Hinta DOUBLE, Kpl LONG, Pvm DATETIME, Voimassa BIT, Muistio MEMO";

    // Imports the file into rs with the dialog's default map (column i into field i).
    void tuo(db::Recordset& rs, const QString& polku) {
        h->onModal<frmYhdistaCSV>([&](frmYhdistaCSV& d) {
            d.txtTiedosto.setText(polku);
            h->click(d.cmdAloita);
        });
        EuroBasYhteinen::se_RsYhdistaCsv(rs);
        h->clearModalHandlers();
    }
};

TEST_F(CsvKierros, ExportThenImportIntoAnotherCompanyGivesTheSameRecords) {
    // The values try what the format can trip over: quotes inside and at the start of a text, the
    // separator within a text, a date with a time, and Nulls.
    db::Recordset rs = taulu(
        kSarakkeet,
        {
            {"1001", "Firma \"A\" Oy", 12.5, 3, QDate(2024, 3, 5), true, "rivi; toinen"},
            {"1002", "\"Lainaus\" alussa", 0.25, 0, QDateTime(QDate(2023, 12, 31), QTime(14, 30)), false, ""},
            {"1003", "Åke Öhman; Äänekoski", QVariant(), QVariant(), QVariant(), false, QVariant()},
        });
    const QString polku = company + "siirto.csv";
    h->expectFileDialog(polku);
    db::Recordset klooni = rs.Clone();
    EuroBasYhteinen::se_RsLevylleCsv(klooni);
    ASSERT_TRUE(reports.isEmpty());

    // The other company: its own folder and database with the same table.
    QDir(dataRoot).mkpath("Toinen");
    const QString toinen = dataRoot + "/Toinen/Toinen.kvx";
    KoAstuote::LuoUusiTietokanta(toinen);
    db::Database kohde = db::OpenDatabase(toinen);
    kohde.Execute("CREATE TABLE T (" + kSarakkeet + ")");
    db::Recordset kohdeRs = kohde.OpenRecordset("T", db::dbOpenDynaset);
    tuo(kohdeRs, polku);
    ASSERT_TRUE(reports.isEmpty());

    // The rows are collected here with the same <Null> mark that rivit uses, because rivit reads
    // the exporting company's table and gives the expected side.
    QList<QStringList> tuodut;
    db::Recordset luku = kohde.OpenRecordset("T", db::dbOpenSnapshot);
    while (!luku.Eof()) {
        QStringList r;
        for (int i = 0; i < luku.FieldCount(); ++i)
            r << (luku.Fields(i).isNull() ? QStringLiteral("<Null>") : luku.Fields(i).text());
        tuodut << r;
        luku.MoveNext();
    }
    // Empty text and Null read back alike as empty; an empty number reads back as 0.
    QList<QStringList> odotettu = rivit("T");
    // Only the two number columns and the memo are adjusted. The date in column 4 is left alone,
    // so a Null date has to come back as Null.
    for (QStringList& r : odotettu) {
        if (r[2] == "<Null>") r[2] = "0";
        if (r[3] == "<Null>") r[3] = "0";
        if (r[6] == "<Null>") r[6] = "";
    }
    EXPECT_EQ(tuodut, odotettu);
}

TEST_F(CsvKierros, FailingLineImportsNothingAndTheMessageNamesIt) {
    db::Recordset rs = taulu("Numero TEXT(10), Nimi TEXT(20)", {});
    kanta.Execute("CREATE UNIQUE INDEX Ainoa ON T (Numero)");
    const QString polku = company + "tuplat.csv";
    kirjoita(polku, "\"Numero\";\"Nimi\";\r\n\"1\";\"a\";\r\n\"2\";\"b\";\r\n\"1\";\"c\";\r\n");
    h->expectMsgBox("rivi 4");
    tuo(rs, polku);
    EXPECT_TRUE(rivit("T").isEmpty());
    EXPECT_EQ(rs.RecordCount(), 0);
}

TEST_F(CsvKierros, DatesAndYesNoValuesAreReadInTheirFinnishAndIsoForms) {
    db::Recordset rs = taulu("Pvm DATETIME, Voimassa BIT", {});
    const QString polku = company + "pvm.csv";
    // There is no heading line: five lines must give five rows. The file is written as single
    // bytes, \xe4 being ä in Latin-1.
    kirjoita(polku, "5.3.2024;Tosi\r\n2024-03-06;Ep\xe4tosi\r\n7.3.2024 12:15:00;True\r\nei pvm;0\r\n;1\r\n");
    tuo(rs, polku);
    const QList<QStringList> r = rivit("T");
    ASSERT_EQ(r.size(), 5);
    EXPECT_TRUE(r[0][0].startsWith("5.3.2024"));
    EXPECT_TRUE(r[1][0].startsWith("6.3.2024"));
    EXPECT_EQ(r[2][0], "7.3.2024 12:15:00");
    // Text that is no date and an empty field both give Null, and the rest of the line is still
    // imported.
    EXPECT_EQ(r[3][0], "<Null>");
    EXPECT_EQ(r[4][0], "<Null>");
    // The rows are compared with each other, not with a fixed wording: Tosi, True and 1 must read
    // alike, as must Epätosi and 0. The last check keeps the two groups apart, since five equal
    // values would pass this one.
    EXPECT_EQ(QStringList({r[0][1], r[1][1], r[2][1], r[3][1], r[4][1]}),
              (QStringList{r[0][1], r[3][1], r[0][1], r[3][1], r[0][1]}));
    EXPECT_NE(r[0][1], r[1][1]);
}

} // namespace
