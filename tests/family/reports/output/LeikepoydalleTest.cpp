// The family's clipboard texts on the fake clipboard: the day-column table with its heading,
// the rows selected in a grid, the texts returned to a caller, and the partial copy when the
// clipboard does not take everything.
#include "tests/reports/RaportitFixture.h"

#include "family/reports/output/RsLeikepoydalle.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"

using namespace raportit;

namespace {

class frmValitut : public forms::Form {
  public:
    frmValitut() : Form(QStringLiteral("frmValitut")) {}
    forms::DataControl dat{this, "dat", {0, 0, 3000, 345}};
    forms::TDBGrid grd{this, "grd", {0, 450, 9000, 4000}};
};

class Leikepoydalle : public RaportitTest {};

TEST_F(Leikepoydalle, DayColumnsGetTheirDatesAndTheFourthFieldIsInNoLine) {
    db::Recordset rs = taulu("Toimittaja TEXT(20), Numero LONG, [Summa mk] DOUBLE, Tunniste TEXT(5), [15032004] DOUBLE",
                             {{"Oy A\r\nB", 1, 10.5, "t1", 2.25}, {"Tab\tbed", QVariant(), 3.0, "t2", QVariant()}});
    const struct {
        const char* rahayksikko;
        bool ilmanViimeista;
        const char* odotettu;
    } tapaukset[] = {
        {"EURO", false,
         "Toimittaja\tNumero\tSumma euro\t15.3.2004\r\n"
         "Oy A  B\t1\t10,5\t2,25\r\n"
         "Tab\tbed\t\t3\t\r\n"},
        {"mk", false,
         "Toimittaja\tNumero\tSumma mk\t15.3.2004\r\n"
         "Oy A  B\t1\t10,5\t2,25\r\n"
         "Tab\tbed\t\t3\t\r\n"},
        // The heading names every field but the fourth; the rows lose their last one too.
        {"EURO", true,
         "Toimittaja\tNumero\tSumma euro\t15.3.2004\r\n"
         "Oy A  B\t1\t10,5\r\n"
         "Tab\tbed\t\t3\r\n"},
    };
    for (const auto& t : tapaukset) {
        Globaalit::gRahayksikko = t.rahayksikko;
        EuroBasYht2::se_RsLeikepoydallePaivittain(rs, false, t.ilmanViimeista);
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_EQ(fake.clipboard, QString::fromUtf8(t.odotettu)) << t.rahayksikko << t.ilmanViimeista;
    }
}

TEST_F(Leikepoydalle, EmptyRecordsetLeavesTheClipboardAndSpeaksUnlessQuiet) {
    db::Recordset rs = taulu("A TEXT(5), B TEXT(5), C TEXT(5), D TEXT(5)", {});
    fake.clipboard = "ennallaan";
    EuroBasYht2::se_RsLeikepoydallePaivittain(rs, true);
    EXPECT_TRUE(h->shownBoxes().isEmpty());
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EuroBasYht2::se_RsLeikepoydallePaivittain(rs);
    EXPECT_EQ(h->shownBoxes().value(0), "Tulostus ruudulle | Ei tulostettavia rivejä.");
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EXPECT_EQ(EuroBasYht2::fe_RsStringiksi(rs), "");
    EXPECT_EQ(h->shownBoxes().value(1), "Kopiointi leikepöydälle | Ei tulostettavia rivejä.");
    EXPECT_EQ(fake.clipboard, "ennallaan");
    // The piece builder expects a record: without one it reports and gives nothing.
    EXPECT_EQ(EuroBasYht2::fe_RsLeikepoydallePatka(rs), "");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 8274);
    EXPECT_EQ(reports[0].rutiini, "fe_RsLeikepoydallePatka");
}

TEST_F(Leikepoydalle, ReturnedTextsKeepTheValuesAsTheyAre) {
    db::Recordset rs = taulu("Nimi TEXT(20), Muistio MEMO, Arvo DOUBLE",
                             {{"a\r\nb", "x\ty", 1.5}, {QVariant(), QVariant(), QVariant()}});
    fake.clipboard = "ennallaan";
    EXPECT_EQ(EuroBasYht2::fe_RsStringiksi(rs), "a\r\nb\tx\ty\t1,5\r\n\t\t\r\n");
    EXPECT_EQ(EuroBasYht2::fe_RsLeikepoydallePatka(rs), "a\r\nb\tx\ty\t1,5\r\n\t\t\r\n");
    EXPECT_EQ(EuroBasYht2::fe_RsLeikepoydallePatka(rs, true), "a\r\nb\tx\ty\r\n\t\r\n");
    EXPECT_EQ(fake.clipboard, "ennallaan");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Leikepoydalle, SelectedRowsInTheOrderTheUserPickedThem) {
    QList<QVariantList> r;
    for (int i = 1; i <= 10; ++i)
        r << QVariantList{QString("Rivi %1").arg(i), i};
    taulu("Nimi TEXT(20), Kpl LONG", r);
    frmValitut& f = forms::instance<frmValitut>();
    f.dat.setDatabaseName(Globaalit::gdbkvx);
    f.dat.setRecordSource("T");
    f.dat.Refresh();
    f.grd.setDataSource(&f.dat);
    f.Show();
    f.grd.userSelectRow(4, false);
    f.grd.userSelectRow(1, true);
    f.grd.userSelectRow(8, true);
    ASSERT_EQ(f.grd.SelBookmarks().Count(), 3);
    db::Recordset rs = f.dat.Recordset();
    EuroBasYht2::se_RsLeikepoydalleValitut(rs, f.grd);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(fake.clipboard, "Rivi 5\t5\r\nRivi 2\t2\r\nRivi 9\t9\r\n");
    EXPECT_EQ(f.grd.SelBookmarks().Count(), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(f.grd.isRowSelected(i)) << i;
    EXPECT_EQ(rs.Fields("Nimi").text(), "Rivi 9");
}

TEST_F(Leikepoydalle, ClipboardThatTakesOnlyPartGetsTheWholeLinesItCanHold) {
    db::Recordset rs = [&] {
        kanta.Execute("CREATE TABLE Suuri (Toimittaja TEXT(20), Numero LONG, Summa DOUBLE, Tunniste TEXT(5))");
        kanta.BeginTrans();
        for (int i = 1; i <= 10000; ++i)
            kanta.executeWith("INSERT INTO Suuri VALUES (?, ?, ?, ?)", {QString("Oy %1").arg(i, 5, 10, QChar('0')), i, 1.5, "x"});
        kanta.CommitTrans();
        return kanta.OpenRecordset("Suuri", db::dbOpenSnapshot);
    }();
    // Every record line is "Oy nnnnn\tn\t1,5\r\n"; the clipboard refuses the 10 000th.
    QString odotettu = "Toimittaja\tNumero\tSumma\r\n";
    for (int i = 1; i < 10000; ++i)
        odotettu += QString("Oy %1\t%2\t1,5\r\n").arg(i, 5, 10, QChar('0')).arg(i);
    fake.clipboardLimit = odotettu.size() + 10;
    h->expectMsgBox("Leikepöydälle mahtui vain aineiston alkuosa.");
    EuroBasYht2::se_RsLeikepoydallePaivittain(rs);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(fake.clipboard.size(), odotettu.size());
    EXPECT_TRUE(fake.clipboard == odotettu);
    // Without a limit everything goes, without a message.
    fake.clipboardLimit.reset();
    EuroBasYht2::se_RsLeikepoydallePaivittain(rs);
    EXPECT_EQ(fake.clipboard.count("\r\n"), 10001);
}

} // namespace
