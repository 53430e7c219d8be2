// The payment list in the screen grid, with its column layout and sum boxes, and the tab
// list finished into a file the caller opened.
#include "family/reports/output/Maksulista.h"

#include "output/frmRuudulle.h"
#include "platform/db/Database.h"
#include "platform/os/FakeOs.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/YritysFixture.h"

namespace {

// Runs two payment outputs over a small table that the fixture builds anew for each test. The
// first test opens the grid form above a bare MDI main window and reads back widths, formats, sum
// boxes and placement. The second opens a text file itself, hands its path and number to the
// exporter and reads the result once the exporter has closed it. Errors caught inside the tested
// code land in the inherited reports list, so both tests check that it is empty.
class frmPaa : public forms::MDIForm {
  public:
    frmPaa() : MDIForm("frmPaa") {}
};

class MaksulistaTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        kanta = db::CreateDatabase(scratch.file("maksut.db"));
        // The tests address columns by position: Summa is 5 and Kulut 7, the two DOUBLE columns,
        // and Pvm is 8. A column added or moved here shifts those expectations.
        kanta.Execute(
            "CREATE TABLE Maksut (Tunniste TEXT(10), Laji TEXT(10), Saaja TEXT(50), Tili TEXT(20), "
            "Viite TEXT(20), Summa DOUBLE, Selite TEXT(50), Kulut DOUBLE, Pvm TEXT(10), Huom TEXT(50))");
        // The two sums add up to 1234567.891, shown as "1 234 567,89". Kulut is NULL in both rows,
        // so its box must read "0,00" instead of staying empty.
        kanta.Execute("INSERT INTO Maksut VALUES ('1', 'L', 'Alfa Oy', 'FI12', '123', 1000000, 'a', NULL, "
                      "'1.1.', 'x')");
        kanta.Execute("INSERT INTO Maksut VALUES ('2', 'L', 'Beta Oy', 'FI34', '456', 234567.891, 'b', NULL, "
                      "'2.1.', 'y')");
    }
    // The database file lies in the scratch folder, so it is closed before the base class tears
    // down.
    void TearDown() override {
        kanta.Close();
        YritysTesti::TearDown();
    }
    os::FakeOs fake;
    db::Database kanta;
};

TEST_F(MaksulistaTest, ThePaymentListGetsItsColumnsAndSumsUnderTheDoubleColumns) {
    // The main window gets its size first, because the list form is placed by the inner measures
    // of this window.
    frmPaa& paa = forms::instance<frmPaa>();
    paa.Move(0, 0, 15000, 11000);
    paa.Show();
    db::Recordset rs = kanta.OpenRecordset("SELECT * FROM Maksut", db::dbOpenSnapshot);
    EuroBasYht2::se_RsRuudulleMaksulista(rs);
    frmRuudulle* w = forms::loadedInstance<frmRuudulle>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->Visible());
    forms::DBGrid& g = w->grdRuudulle;
    ASSERT_EQ(g.ColumnCount(), 10);
    for (int i : {0, 1, 3, 8})
        EXPECT_EQ(g.Columns(i).Width(), 50) << i;
    // Double: not doubled, only as much wider than 1000 as its sum "1 234 567,89" needs.
    EXPECT_GE(g.Columns(5).Width(), 1000);
    EXPECT_LT(g.Columns(5).Width(), 2000);
    EXPECT_EQ(g.Columns(7).Width(), 1000); // Double wins over the sliver
    EXPECT_EQ(g.Columns(5).NumberFormat(), "0.00");
    EXPECT_EQ(g.Columns(4).Width(), 2 * g.Columns(2).Width());
    EXPECT_EQ(g.Columns(6).Width(), g.Columns(2).Width());
    // Gathering only the visible boxes lets one comparison check both the sums and that the other
    // eight boxes are hidden.
    QStringList sumat;
    for (int i = 0; i < 10; ++i)
        if (w->lblSumma[i].Visible()) sumat << QString::number(i) + "=" + w->lblSumma[i].Caption();
    EXPECT_EQ(sumat, QStringList({"5=1 234 567,89", "7=0,00"}));
    // Each box sits under its column.
    int vasen = w->lblSumma[0].Left();
    // Starting from box 0 and adding the widths of columns 0 to 4 gives the left edge of column 5,
    // whatever room is left before the first column.
    for (int i = 0; i < 5; ++i)
        vasen += g.Columns(i).Width();
    EXPECT_EQ(w->lblSumma[5].Left(), vasen);
    EXPECT_EQ(w->lblSumma[5].Width(), g.Columns(5).Width());
    // Placed over the main window's inner area with a 1 % margin (the width's, also on top).
    const int W = paa.ScaleWidth(), H = paa.ScaleHeight();
    EXPECT_EQ(w->WindowState(), forms::vbNormal);
    // The divisions drop the fraction: an inner width of 14950 would give a margin of 149 and a
    // form width of 14651.
    EXPECT_EQ(w->Left(), W / 100);
    EXPECT_EQ(w->Top(), W / 100);
    EXPECT_EQ(w->Width(), W * 98 / 100);
    EXPECT_EQ(w->Height(), H * 98 / 100);
    // A resize keeps the layout.
    w->Move(0, 0, 9000, 6000);
    EXPECT_EQ(g.Columns(0).Width(), 50);
    // Position 0 is the first record, so adding up the rows must not leave the grid at the end.
    EXPECT_EQ(w->datRuudulle.Recordset().AbsolutePosition(), 0);
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // The condition is true for no row, which gives a recordset with all its columns but no
    // records.
    db::Recordset tyhja = kanta.OpenRecordset("SELECT * FROM Maksut WHERE 1 = 0", db::dbOpenSnapshot);
    h->expectMsgBox("Ei tulostettavia rivejä.");
    EuroBasYht2::se_RsRuudulleMaksulista(tyhja);
}

TEST_F(MaksulistaTest, TheTabListIsFinishedClosedAndOpened) {
    const QString polku = company + "lista.txt";
    db::Recordset rs = kanta.OpenRecordset("SELECT Tunniste, Saaja, Kulut FROM Maksut", db::dbOpenSnapshot);
    int n = rt::FreeFile();
    rt::Open(polku, rt::OpenMode::Output, n);
    EuroBasYht2::se_RsRuudulleMuistioonTabPatka(rs, polku, n, std::nullopt, QString("Vain toinen"),
                                                std::nullopt, QStringList({"Nro", "Nimi", "Kulut"}));
    // An argument left as nullopt writes no line at all, so the second title comes first. Each
    // field is followed by a tab, the last one too, and the NULL in Kulut leaves nothing between
    // two tabs.
    EXPECT_EQ(rt::readLines(polku),
              QStringList({"Vain toinen", "Nro\tNimi\tKulut\t", "1\tAlfa Oy\t\t", "2\tBeta Oy\t\t"}));
    rt::Open(polku, rt::OpenMode::Append, n); // the number is free again: the file was closed
    rt::Close(n);

    db::Recordset tyhja = kanta.OpenRecordset("SELECT * FROM Maksut WHERE 1 = 0", db::dbOpenSnapshot);
    n = rt::FreeFile();
    rt::Open(polku, rt::OpenMode::Output, n);
    EuroBasYht2::se_RsRuudulleMuistioonTabPatka(tyhja, polku, n, QString("Otsikko"), std::nullopt,
                                                QString("Kolmas"));
    // With no headings given and no rows, an empty line still follows the two titles.
    EXPECT_EQ(rt::readLines(polku), QStringList({"Otsikko", "Kolmas", ""}));
    // Both runs open the editor, the one without rows included, so index 1 is the second run.
    const auto avatut = fake.effects(os::EffectKind::EditorOpened);
    ASSERT_EQ(avatut.size(), 2);
    EXPECT_EQ(avatut[1].target, polku);
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // A file number that is not open fails into the logger.
    EuroBasYht2::se_RsRuudulleMuistioonTabPatka(rs, polku, 77);
    // The error does not reach the caller as an exception; it shows only as this single report.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 8103);
}

} // namespace
