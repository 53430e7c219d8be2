// Database, grid and window helpers over real database files and headless windows.
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "tests/foundation/FoundationFixture.h"

#include "platform/db/Database.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/forms/UnboundGrid.h"
#include "platform/os/FakeOs.h"

using namespace EuroBasYht2;
using namespace EuroBasYhteinen;

namespace {

// Gives each test a new database yritys.kvx in the company folder and a headless window backend.
// The handle d stays open during the tests, while many of the helpers get just the path, so they
// work on a file that is also open here. Reports from the helpers collect in shown, which the
// tests check for being empty or for the expected text.
class Tietokantaapu : public FoundationTest {
  protected:
    // The base set-up comes first because the database path is built from company. The failure
    // reporter turns whatever the backend objects to into a failure of the running test.
    void SetUp() override {
        FoundationTest::SetUp();
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        path = company + "yritys.kvx";
        d = db::CreateDatabase(path);
    }
    // Boxes that were queued but not shown fail the test, and this has to be looked at before the
    // forms are reset. The database is closed before the base clean-up, so a test that closes d
    // itself opens it again.
    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        d.Close();
        FoundationTest::TearDown();
    }
    // Returns the first field of all rows as text, with Null written as <null> to keep it apart
    // from an empty string. Most callers give no ORDER BY, so what they check is the order in
    // which the rows are stored.
    QStringList column(const QString& sql) {
        QStringList out;
        db::Recordset rs = d.OpenRecordset(sql, db::dbOpenSnapshot);
        while (!rs.Eof()) {
            out << (rs.Fields(0).isNull() ? QString("<null>") : rs.Fields(0).text());
            rs.MoveNext();
        }
        return out;
    }
    forms::HeadlessBackend* h = nullptr;
    QString path;
    db::Database d;
};

TEST_F(Tietokantaapu, TableLookupIgnoresCase) {
    d.Execute("CREATE TABLE Asiakkaat (Nimi TEXT(50))");
    EXPECT_TRUE(fe_OnkoTaulu(path, "asiakkaat"));
    EXPECT_FALSE(fe_OnkoTaulu(path, "Tuotteet"));
    EXPECT_TRUE(shown.isEmpty());
    // A missing table is a quiet False, but a missing database is reported as well. The report
    // ends with the path and the table name, joined by a colon.
    EXPECT_FALSE(fe_OnkoTaulu(company + "puuttuu.kvx", "Asiakkaat"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith("Kutsurivi      2024\r\nModuulista   euro:fe_OnkoTaulu\r\nRutiinista     " +
                                  company + "puuttuu.kvx:Asiakkaat"));
}

// Every column is copied with its own type, so a permanent sort that refills its table
// from the copy loses no yes/no, currency, byte, single or binary value.
TEST_F(Tietokantaapu, RecordsetCopiedIntoANewTableWithEveryColumnAndItsType) {
    d.Execute("CREATE TABLE Lahde (Eka TEXT(20), Kylla BIT, Toka TEXT(20), Maara LONG, Pvm DATETIME, "
              "Hinta CURRENCY, Pieni BYTE, Osuus SINGLE, Kuva LONGBINARY, Muistio MEMO)");
    d.Execute("INSERT INTO Lahde VALUES ('b', True, 'x', 3, #2024-05-06#, 12.5, 7, 0.25, Null, '00100')");
    // The second row leaves all but the first three columns Null, so the copy also has to carry
    // missing values through each of those types.
    d.Execute("INSERT INTO Lahde VALUES ('a', False, 'y', Null, Null, Null, Null, Null, Null, Null)");
    // The target exists already with a different column. The copy has to replace it, layout
    // included, not add rows to it.
    d.Execute("CREATE TABLE Kohde (Vanha TEXT(5))");
    db::Recordset rs = d.OpenRecordset("Lahde", db::dbOpenDynaset);
    EXPECT_TRUE(fe_OnnistuikoKopioiRsTauluksi(rs, path, "Kohde"));
    // Copying moves the caller's recordset to its end; anyone who goes on using it must reposition
    // it first.
    EXPECT_TRUE(rs.Eof());
    rs.Close();
    db::Recordset out = d.OpenRecordset("Kohde", db::dbOpenSnapshot);
    db::Recordset lahde = d.OpenRecordset("Lahde", db::dbOpenSnapshot);
    ASSERT_EQ(out.FieldCount(), lahde.FieldCount());
    for (int i = 0; i < out.FieldCount(); ++i) {
        SCOPED_TRACE(lahde.Fields(i).Name().toStdString());
        EXPECT_EQ(out.Fields(i).Name(), lahde.Fields(i).Name());
        EXPECT_EQ(out.Fields(i).Type(), lahde.Fields(i).Type());
    }
    EXPECT_EQ(out.RecordCount(), 2);
    // Both are closed before the sort, which rewrites Lahde and removes Kohde.
    out.Close();
    lahde.Close();

    // The permanent sort's refill from that copy: by Eka, every value back in its column.
    se_JarjestaTaulu(path, "Lahde", "Kohde", "Eka", "ASC");
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
    // The & operator treats Null as empty text, so row a gives "a|0" and four bare bars. True is
    // stored as -1, the decimals follow the comma setting, and the memo text keeps its leading
    // zeros.
    EXPECT_EQ(
        column(
            "SELECT Eka & '|' & Kylla & '|' & Hinta & '|' & Pieni & '|' & Osuus & '|' & Muistio FROM Lahde"),
        QStringList({"a|0||||", "b|-1|12,5|7|0,25|00100"}));
    // The sort uses the copy up: once the rows are back in Lahde, the copy table is dropped.
    EXPECT_FALSE(d.hasTable("Kohde"));
    // A name the engine refuses is reported and gives False.
    db::Recordset taas = d.OpenRecordset("Lahde", db::dbOpenDynaset);
    EXPECT_FALSE(fe_OnnistuikoKopioiRsTauluksi(taas, path, "Huono]nimi"));
    EXPECT_EQ(shown.size(), 1);
}

// The copy holds the rows the recordset holds, in its order: a recordset over a query, or
// one whose table gained or lost rows after it opened, is copied as it stands.
TEST_F(Tietokantaapu, CopyHoldsTheRowsOfTheRecordsetAsItStands) {
    d.Execute("CREATE TABLE Lahde (Nimi TEXT(20), Nro LONG)");
    for (const char* r : {"('c', 3)", "('a', 1)", "('b', 2)"})
        d.Execute(QString("INSERT INTO Lahde VALUES ") + r);
    // afterOpening is a statement run between opening the recordset and copying it; an empty
    // string means none.
    struct Tapaus {
        const char* source;
        const char* afterOpening;
        QStringList rows;
    };
    // In the second case Nro > 1 leaves c and b, and the query's order makes them b, c. The third
    // case must stay last, because its row d remains in Lahde and would change what the first one
    // expects.
    const Tapaus tapaukset[] = {
        {"Lahde", "", {"c", "a", "b"}},
        {"SELECT * FROM Lahde WHERE Nro > 1 ORDER BY Nimi", "", {"b", "c"}},
        {"Lahde", "INSERT INTO Lahde VALUES ('d', 4)", {"c", "a", "b"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(QString("%1 / %2").arg(t.source, t.afterOpening).toStdString());
        db::Recordset rs = d.OpenRecordset(t.source, db::dbOpenDynaset);
        // Looks at the first character, so the empty string runs nothing.
        if (*t.afterOpening) d.Execute(t.afterOpening);
        EXPECT_TRUE(fe_OnnistuikoKopioiRsTauluksi(rs, path, "Kopio"));
        EXPECT_TRUE(rs.Eof());
        rs.Close();
        EXPECT_EQ(column("SELECT Nimi FROM Kopio"), t.rows);
    }
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
    // A row deleted under the recordset is reported, and the copy stays empty.
    db::Recordset rs = d.OpenRecordset("Lahde", db::dbOpenDynaset);
    // The recordset is already open and still counts on row a, so the copy runs into a row that no
    // longer exists.
    d.Execute("DELETE * FROM Lahde WHERE Nimi = 'a'");
    EXPECT_FALSE(fe_OnnistuikoKopioiRsTauluksi(rs, path, "Kopio"));
    rs.Close();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("3167"));
    // Row c comes before a and can be read, so an empty copy means that rows handled before the
    // error do not stay behind.
    EXPECT_TRUE(column("SELECT Nimi FROM Kopio").isEmpty());
}

TEST_F(Tietokantaapu, TableRewrittenInTheChosenOrder) {
    d.Execute("CREATE TABLE Asiakkaat (Nimi TEXT(30), Paikka TEXT(30), Nro TEXT(10))");
    const char* rows[][3] = {{"Ville", "20100 TURKU", "10"},
                             {"Bertta", "00100 HELSINKI", "9"},
                             {"Aatu", "00100 HELSINKI", "100"},
                             {"Cecilia", "20100 TURKU", "abc"}};
    for (auto& r : rows)
        d.Execute(QString("INSERT INTO Asiakkaat VALUES ('%1', '%2', '%3')").arg(r[0], r[1], r[2]));
    // Each sort consumes its copy, so a new zzKopio is made for every call.
    const auto copyAndSort = [&](const QString& field, const QString& word) {
        d.Execute("SELECT * INTO zzKopio FROM Asiakkaat");
        se_PalautaTauluAakkostettuna(path, "Asiakkaat", "zzKopio", field, "", word);
    };
    copyAndSort("Paikka", "PAIKKANOUSEVA");
    // Rows that share a place come out by name: Cecilia is before Ville although she was inserted
    // after him.
    EXPECT_EQ(column("SELECT Nimi FROM Asiakkaat"), QStringList({"Aatu", "Bertta", "Cecilia", "Ville"}));
    EXPECT_FALSE(d.hasTable("zzKopio"));
    // Numeric order gives 9, 10, 100, where text order would give 10, 100, 9. The text "abc" is no
    // number and goes to the front.
    copyAndSort("Nro", "NUMEERINEN");
    EXPECT_EQ(column("SELECT Nro FROM Asiakkaat"), QStringList({"abc", "9", "10", "100"}));
    copyAndSort("Nimi", "DESC");
    EXPECT_EQ(column("SELECT Nimi FROM Asiakkaat"), QStringList({"Ville", "Cecilia", "Bertta", "Aatu"}));
    // The table must not be emptied before the copy is known to exist; here all four rows stay.
    // The report names se_PalautaTauluAakkostettuna although the call was to se_JarjestaTaulu.
    se_JarjestaTaulu(path, "Asiakkaat", "zzKopio", "Nimi", "ASC"); // no copy: nothing is lost
    EXPECT_EQ(column("SELECT Nimi FROM Asiakkaat").size(), 4);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("Moduulista   euro:se_PalautaTauluAakkostettuna"));
}

TEST_F(Tietokantaapu, TypedReplacements) {
    d.Execute("CREATE TABLE T (Teksti TEXT(30), Luku LONG, Desi DOUBLE, Pvm DATETIME)");
    d.Execute("INSERT INTO T VALUES ('O''Brien', Null, 1.5, #2024-01-02#)");
    d.Execute("INSERT INTO T VALUES ('', 7, Null, Null)");
    d.Execute("INSERT INTO T VALUES (Null, Null, 0, #2024-01-03#)");
    // The apostrophe and the brackets have meaning in SQL, so the values must reach the field as
    // data, not as part of a statement.
    se_RsMuutaString(path, "T", "Teksti", "O'Brien", "O'Neill [x]");
    // An empty old value matches both the empty string and Null, so the second and third rows
    // change together.
    se_RsMuutaString(path, "T", "Teksti", "", "tyhjä");
    EXPECT_EQ(column("SELECT Teksti FROM T"), QStringList({"O'Neill [x]", "tyhjä", "tyhjä"}));
    se_RsMuutaInteger(path, "T", "Luku", "", "5");
    EXPECT_EQ(column("SELECT Luku FROM T"), QStringList({"5", "7", "5"}));
    // An empty new value writes Null into a number field, not 0.
    se_RsMuutaInteger(path, "T", "Luku", "7", "");
    EXPECT_EQ(column("SELECT Luku FROM T"), QStringList({"5", "<null>", "5"}));
    // Numbers are given as text with a decimal comma: "1,5" finds the stored 1.5.
    se_RsMuutaDouble(path, "T", "Desi", "1,5", "2,25");
    se_RsMuutaDouble(path, "T", "Desi", "", "9"); // an empty old value matches 0 and Null
    EXPECT_EQ(column("SELECT Desi FROM T"), QStringList({"2,25", "9", "9"}));
    // The day comes first, so this is 2 January. It empties the first row, and the next call then
    // fills that row together with the second, which was Null from the start.
    se_RsMuutaDate(path, "T", "Pvm", "2.1.2024", "");
    se_RsMuutaDate(path, "T", "Pvm", "", "31.12.2025");
    EXPECT_EQ(column("SELECT Format(Pvm, 'd.m.yyyy') FROM T"),
              QStringList({"31.12.2025", "31.12.2025", "3.1.2024"}));
    EXPECT_TRUE(shown.isEmpty());
    // A search text that is no number is reported and changes nothing.
    se_RsMuutaInteger(path, "T", "Luku", "ei luku", "1");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("Kutsurivi      8285"));
}

TEST_F(Tietokantaapu, EmptyRecordInsertedBeforeTheCurrentOne) {
    d.Execute("CREATE TABLE R (Id COUNTER, Nimi TEXT(10), Maara LONG)");
    for (auto n : {"a", "b", "c"})
        d.Execute(QString("INSERT INTO R (Nimi, Maara) VALUES ('%1', 1)").arg(n));
    EXPECT_TRUE(fe_OnkoLaskuri(d.getTableDefs()["R"].Fields()["Id"].Attributes()));
    db::Recordset rs = d.OpenRecordset("R", db::dbOpenDynaset);
    rs.MoveFirst();
    // The current record decides the place, so the recordset is moved to the first row beforehand
    // and the empty record lands in front of "a".
    se_RsLisaaEteen(rs);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(column("SELECT Nimi FROM R"), QStringList({"<null>", "a", "b", "c"}));
    // The counter values stay in rising order while the contents move one row down: "a" had Id 1
    // and now has 2. A reference kept by Id would therefore point to another record.
    EXPECT_EQ(column("SELECT Id FROM R"), QStringList({"1", "2", "3", "4"}));
    // Afterwards the caller's recordset stands on the new empty record, ready to be filled in.
    EXPECT_TRUE(rs["Nimi"].isNull());
}

TEST_F(Tietokantaapu, DatabaseRebuiltWithoutScratchTables) {
    d.Execute("CREATE TABLE Tuotteet (Koodi TEXT(10), Hinta DOUBLE)");
    d.Execute("CREATE TABLE zzTyo (X TEXT(5))");
    d.Execute("INSERT INTO Tuotteet VALUES ('00100', 2.5)");
    d.Execute("INSERT INTO Tuotteet VALUES ('', Null)");
    // The copy leaves out tables whose names begin with zz. It is made while d still has the
    // source open.
    se_PelastaTietokanta(path, company + "uusi.kvx");
    db::Database n = db::OpenDatabase(company + "uusi.kvx");
    EXPECT_EQ(n.getTableDefs().names(), QStringList({"Tuotteet"}));
    db::Recordset rs = n.OpenRecordset("SELECT Koodi FROM Tuotteet", db::dbOpenSnapshot);
    EXPECT_EQ(rs.Fields(0).text(), "00100");
    EXPECT_EQ(rs.RecordCount(), 2);
    n.Close();
    // The rebuild in place replaces this very file, so the test's own handle has to be closed
    // first.
    d.Close();
    se_PelastaTietokantaPaikallaan(path);
    EXPECT_FALSE(QFile::exists(company + "~pelapu.tmp"));
    // Opened again both to look at the result and because TearDown closes d.
    d = db::OpenDatabase(path);
    EXPECT_EQ(d.getTableDefs().names(), QStringList({"Tuotteet"}));
    EXPECT_TRUE(shown.isEmpty());
}

// The grids have no data behind them; these tests look at column widths, visibility and sizes.
class frmRekisteri : public forms::Form {
  public:
    frmRekisteri() : Form("frmRekisteri") {
        Move(0, 0, 6000, 5000);
        grdTaulu.setColumnCount(3);
    }
    forms::TDBGrid grdTaulu{this, "grdTaulu", {120, 120, 4000, 3000}};
    forms::DBGrid grdToinen{this, "grdToinen", {120, 3200, 4000, 1000}};
};

class frmApuLapsi : public forms::Form {
  public:
    frmApuLapsi() : Form("frmLapsi") { setMDIChild(true); }
};
// A type of its own gives forms::instance a second child window to create.
class frmLapsi2 : public frmApuLapsi {};
class frmApuMDI : public forms::MDIForm {
  public:
    frmApuMDI() : MDIForm("frmMDI") {}
};

TEST_F(Tietokantaapu, ShowAllColumnsAndFitControls) {
    auto& f = forms::instance<frmRekisteri>();
    f.grdTaulu.Columns(0).setVisible(false);
    f.grdTaulu.Columns(1).setWidth(5);
    f.grdTaulu.Columns(2).setWidth(800);
    // Hidden columns come back and a column squeezed to 5 is widened to 1500, while 800 counts as
    // usable and is kept.
    se_AvaaGridSarat(f);
    EXPECT_TRUE(f.grdTaulu.Columns(0).Visible());
    EXPECT_EQ(f.grdTaulu.Columns(0).Width(), 1500);
    EXPECT_EQ(f.grdTaulu.Columns(1).Width(), 1500);
    EXPECT_EQ(f.grdTaulu.Columns(2).Width(), 800);

    // The grid starts 120 from the left and top edges, so a size of the inner area less 120 takes
    // it exactly to the right and bottom edges.
    se_SovitaKontrolli(f.grdTaulu, f);
    EXPECT_EQ(f.grdTaulu.Width(), f.ScaleWidth() - 120);
    EXPECT_EQ(f.grdTaulu.Height(), f.ScaleHeight() - 120);
    // The variant with a margin leaves a further 420 free at the bottom.
    se_SovitaKontrolliMarginaalilla(f.grdTaulu, f);
    EXPECT_EQ(f.grdTaulu.Height(), f.ScaleHeight() - 120 - 420);
    f.grdToinen.Move(f.ScaleWidth() - 300, 100, 100, 100); // no room for the margin: unchanged
    se_SovitaKontrolliMarginaalilla(f.grdToinen, f);
    EXPECT_EQ(f.grdToinen.Width(), 100);
}

TEST_F(Tietokantaapu, ChildWindowsUnloadedAndWindowsCentredOnOneMonitor) {
    auto& rekisteri = forms::instance<frmRekisteri>();
    forms::instance<frmApuMDI>().Show();
    forms::instance<frmApuLapsi>();
    forms::instance<frmLapsi2>();
    se_UnloadMDIchildren();
    // The first window stays; the children and the main window itself go.
    ASSERT_EQ(forms::Forms().size(), 1u);
    EXPECT_EQ(forms::Forms()[0], &rekisteri);

    os::FakeOs fake;
    fake.monitors = 2;
    rekisteri.Move(10, 20, 6000, 5000);
    // With two monitors the window stays where it was put. The same call with one monitor moves it
    // to half of what the screen leaves over, (width - 6000) / 2 and (height - 5000) / 2.
    se_KeskitaLomake(rekisteri);
    EXPECT_EQ(rekisteri.Left(), 10);
    fake.monitors = 1;
    se_KeskitaLomake(rekisteri);
    const forms::Geometry screen = forms::backend().screenArea();
    EXPECT_EQ(rekisteri.Left(), (screen.Width - 6000) / 2);
    EXPECT_EQ(rekisteri.Top(), (screen.Height - 5000) / 2);
    EXPECT_EQ(fe_NaytotKpl(), 1);
}

// A register grid over a fixed table, copying from the row above in BeforeColUpdate.
class Taulukko : public forms::GridRowProvider {
  public:
    QList<QStringList> rows{{"a1", "b1"}, {"a2", "b2"}, {"a3", "b3"}};
    int rowCount() const override { return rows.size(); }
    int columnCount() const override { return 2; }
    // value() gives an empty result for a row or column outside the table, so reading there is
    // harmless. setCell below indexes directly and needs a row and column that exist.
    QVariant cell(int r, int c) const override { return rows.value(r).value(c); }
    bool setCell(int r, int c, const QVariant& v) override {
        rows[r][c] = v.toString();
        return true;
    }
};

class frmTaulu : public forms::Form {
  public:
    frmTaulu() : Form("frmTaulu") {
        grd.setRowProvider(&data);
        // The hook's own arguments are not used: the helper reads the typed text from the grid and
        // changes it there before the grid stores it.
        grd.BeforeColUpdate = [this](int, const QVariant&, int&) { se_TrueGridPisteellaKopiointi2(grd); };
    }
    // Declared before grd, which keeps a pointer to it: members are destroyed in reverse order, so
    // the rows outlive the grid.
    Taulukko data;
    forms::UnboundGrid grd{this, "grd", {120, 120, 4000, 2000}};
};

TEST_F(Tietokantaapu, DotCopiesTheCellOfTheRowAbove) {
    auto& f = forms::instance<frmTaulu>();
    f.Show();
    f.grd.SetFocus();
    f.grd.setCurrentRow(2);
    f.grd.setCol(1);
    // Rows count from 0, so row 2 takes its value from row 1, "b2". ENTER ends the edit and so
    // brings on the copying.
    h->keys(".{ENTER}");
    EXPECT_EQ(f.data.rows[2][1], "b2");
    f.grd.setCurrentRow(0);
    f.grd.setCol(0);
    // A comma works like the dot, and the text after it is ignored. With no row above, the cell
    // becomes empty and its old "a1" is lost.
    h->keys(",x{ENTER}");
    EXPECT_EQ(f.data.rows[0][0], ""); // the topmost row has nothing above
    f.grd.setCurrentRow(1);
    h->keys("uusi{ENTER}");
    EXPECT_EQ(f.data.rows[1][0], "uusi");
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Tietokantaapu, F2PutsTheCellIntoEditingWithItsText) {
    auto& f = forms::instance<frmTaulu>();
    // The plus sign and the braces are control characters in key strings, so text passed on as
    // keystrokes would come out changed.
    f.data.rows[1][1] = "a+b{1}";
    f.Show();
    // The F2 helper is given just the key and the shift state, not a grid, so the grid must have
    // the focus for it to be found.
    f.grd.SetFocus();
    f.grd.setCurrentRow(1);
    f.grd.setCol(1);
    se_F2MuokkaaSolua(forms::vbKeyF2, forms::vbShiftMask); // only F2 alone
    EXPECT_FALSE(f.grd.EditActive());
    se_F2MuokkaaSolua(forms::vbKeyF2, 0);
    EXPECT_TRUE(f.grd.EditActive());
    EXPECT_EQ(f.grd.Text(), "a+b{1}");
    // The text is six characters long, so the caret stands at its end and the "!" typed next is
    // appended, not put in its place.
    EXPECT_EQ(f.grd.SelStart(), 6);
    h->keys("!{ENTER}");
    EXPECT_EQ(f.data.rows[1][1], "a+b{1}!");
}

} // namespace

namespace {

class frmRivit : public forms::Form {
  public:
    frmRivit() : Form("frmRivit") {
        grdRivit.setDataSource(&datRivit);
        grdRivit.setAllowAddNew(true);
        grdRivit.BeforeColUpdate = [this](int, const QVariant&, int&) {
            // This variant also takes the data control, since the value to copy comes from the
            // previous record behind the grid.
            se_TrueGridPisteellaKopiointi(grdRivit, datRivit);
        };
    }
    forms::DataControl datRivit{this, "datRivit", {120, 2400, 3000, 300}};
    // Declared after datRivit, its data source, so the grid is destroyed before it.
    forms::TDBGrid grdRivit{this, "grdRivit", {120, 120, 5000, 2200}};
};

TEST_F(Tietokantaapu, DotInAnOrderRowGridCopiesThePreviousRecord) {
    d.Execute("CREATE TABLE Rivit (Koodi TEXT(10), Maara DOUBLE)");
    d.Execute("INSERT INTO Rivit VALUES ('A-1', 2.5)");
    auto& f = forms::instance<frmRivit>();
    f.datRivit.setDatabaseName(path);
    f.datRivit.setRecordSource("Rivit");
    f.datRivit.Refresh();
    f.Show();
    f.grdRivit.SetFocus();
    // The new row below the only stored one: "." takes the stored row's value.
    f.grdRivit.setCurrentRow(1);
    f.grdRivit.setCol(0);
    // The dot fills Koodi with "A-1", and the comma in the next column fetches the number 2.5, so
    // the shortcut serves text and number fields alike.
    h->keys(".{TAB}");
    f.grdRivit.setCol(1);
    h->keys(",{ENTER}");
    // ENTER finishes the cell; the new record is written to the table with this call.
    f.grdRivit.Update();
    EXPECT_EQ(column("SELECT Koodi & '/' & Maara FROM Rivit"), QStringList({"A-1/2,5", "A-1/2,5"}));
    // In the first stored row there is nothing above.
    f.grdRivit.setCurrentRow(0);
    f.grdRivit.setCol(0);
    h->keys(".{ENTER}");
    f.grdRivit.Update();
    // The dot itself must not be stored: with no record above, the field ends up empty.
    EXPECT_EQ(column("SELECT Koodi FROM Rivit"), QStringList({"", "A-1"}));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Tietokantaapu, DateOrderPutsTextsThatAreNoDatesFirst) {
    d.Execute("CREATE TABLE T (Pvm TEXT(20))");
    for (auto v : {"3.2.2024", "ei pvm", "1.12.2023", "15.1.2024"})
        d.Execute(QString("INSERT INTO T VALUES ('%1')").arg(v));
    d.Execute("SELECT * INTO zzT FROM T");
    // Plain text order would put "ei pvm" last, after the digits. Here a text that is no date
    // comes before all dates, and in the descending order below it comes after them.
    se_PalautaTauluAakkostettuna(path, "T", "zzT", "Pvm", "", "PÄIVÄMÄÄRÄ");
    EXPECT_EQ(column("SELECT Pvm FROM T"), QStringList({"ei pvm", "1.12.2023", "15.1.2024", "3.2.2024"}));
    // The first sort dropped zzT, so the second one needs a new copy.
    d.Execute("SELECT * INTO zzT FROM T");
    se_PalautaTauluAakkostettuna(path, "T", "zzT", "Pvm", "", "PÄIVÄMÄÄRÄLASKEVA");
    EXPECT_EQ(column("SELECT Pvm FROM T"), QStringList({"3.2.2024", "15.1.2024", "1.12.2023", "ei pvm"}));
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace

namespace {

class frmKortti : public forms::Form {
  public:
    frmKortti() : Form("frmKortti") {}
    // The box with index i belongs to field i of the recordset, which is how the helper knows what
    // type a text has to become.
    forms::ControlArray<forms::TextBox> Text1{this, "Text1", 4};
};

TEST_F(Tietokantaapu, CardViewNumbersAndScrollingToAColumn) {
    d.Execute("CREATE TABLE K (Nimi TEXT(10), Kpl LONG, Hinta DOUBLE, Tyhja DOUBLE)");
    db::Recordset rs = d.OpenRecordset("K", db::dbOpenDynaset);
    auto& k = forms::instance<frmKortti>();
    const QStringList typed{"1 234,5", "12abc", "1 234,50", ""};
    for (int i = 0; i < 4; ++i)
        k.Text1[i].setText(typed[i]);
    // Number fields are tidied by type: "12abc" keeps its leading 12, "1 234,50" loses the space
    // and the last zero, and an empty box stays empty instead of turning into 0.
    se_SelaustilaLuvuiksi(rs, k);
    EXPECT_EQ(k.Text1[0].Text(), "1 234,5"); // a text field is left as typed
    EXPECT_EQ(k.Text1[1].Text(), "12");
    EXPECT_EQ(k.Text1[2].Text(), "1234,5");
    EXPECT_EQ(k.Text1[3].Text(), "");

    auto& f = forms::instance<frmRekisteri>();
    f.grdTaulu.setColumnCount(12);
    f.grdTaulu.Columns(1).setVisible(false);
    // The view starts at column 6, so column 4 is out of sight to the left and the grid has to
    // scroll back. The hidden column 1 must not be shown on the way.
    f.grdTaulu.setLeftCol(6);
    se_KelaaKentta(f.grdTaulu, 4);
    EXPECT_EQ(f.grdTaulu.LeftCol(), 4);
    EXPECT_FALSE(f.grdTaulu.Columns(1).Visible());
    EXPECT_TRUE(shown.isEmpty());
}

} // namespace
