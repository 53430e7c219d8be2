// The row grid of the order windows (binding, default and saved layout, captions, price
// hiding) and the first header block (captions, next number, date, payment term,
// defaults), played on the stand-in windows.
#include "orders/calc/SyottoGridit.h"
#include "orders/calc/Rivitietokannat.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"
#include "tests/orders/calc/rivit/RivitFixture.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"

#include <QFileInfo>
#include <cstdio>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace rivittest;
using testikkunat::TestMyyntitilaus;
using testikkunat::TestOstotilaus;

namespace {

// Both ends of a pair belong to the range, so {3, 3} is the single column 3, and {0, 13} with {17,
// 23} gives 14 + 7 = 21 columns.
std::set<int> valit(std::initializer_list<std::pair<int, int>> v) {
    std::set<int> s;
    for (auto [a, b] : v)
        for (int i = a; i <= b; ++i)
            s.insert(i);
    return s;
}

// The default layout of each side as the order documents state it.
struct Oletukset {
    bool osto;
    int sarakkeita;
    int koskettu; // columns 0 .. koskettu-1 follow the table
    // Column numbers that are shown, aligned to the right, given the amount format, 1200 wide
    // instead of 1000, and locked. Columns 0 and 2 get measured widths, which the test handles
    // separately.
    std::set<int> nakyvat, oikealle, muoto, leveat, lukitut;
};

// Built once and handed out by reference. On the purchase side the defaults reach columns 0 to 42
// of 55, yet 52 to 54 are locked, so locking has to be checked outside the range of the other
// settings.
const Oletukset& oletukset(bool osto) {
    static const Oletukset myynti{false,
                                  29,
                                  29,
                                  valit({{0, 13}, {17, 23}}),
                                  valit({{3, 3}, {5, 12}, {15, 15}, {17, 19}, {24, 24}}),
                                  valit({{5, 6}, {8, 9}, {11, 12}, {15, 15}, {24, 24}}),
                                  {17, 18, 19, 23},
                                  {}};
    static const Oletukset ostot{true,
                                 55,
                                 43,
                                 valit({{0, 14}, {30, 30}, {32, 34}, {36, 36}}),
                                 valit({{3, 3}, {5, 12}, {16, 27}, {29, 31}}),
                                 valit({{5, 6}, {8, 9}, {11, 12}, {16, 17}, {19, 20}, {22, 27}}),
                                 {},
                                 {52, 53, 54}};
    return osto ? ostot : myynti;
}

// Every test runs for both sides, true being purchases. The helpers choose the window, the files
// and the routines, so the test bodies mention a side only where the expected values differ.
class GridiTest : public RivitTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Role, stage, paper titles and row databases are all in place before a test calls alusta,
    // which binds the grid to those databases. The window is opened last, and the layout file is
    // left missing on purpose.
    void SetUp() override {
        RivitTest::SetUp();
        Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
        osto = GetParam();
        Globaalit::gTyovaihe = osto ? "os" : "my";
        // Paper-column titles of the side, so the captions can be told from the field names.
        QStringList sarat;
        // Thirteen titles, numbered 0 to 12. Number 5 is "a-hinta", the price column that the role
        // test expects to disappear; the others get names that no field has.
        for (int i = 0; i <= 12; ++i)
            sarat << QString("OTSIKKO%1 = %2")
                         .arg(i)
                         .arg(i == 5 ? QString("a-hinta") : QString("Sara%1").arg(i));
        rt::writeLines(firma(osto ? "saratos.oma" : "sarat.oma"), sarat);
        osto ? Syotto::LuoOstotilausriviApuTietokanta() : Syotto::LuoMyyntitilausriviApuTietokanta();
        avaa();
    }
    // Role and batch flag are global and would reach the next test, also when a test stops halfway
    // at a failed assertion.
    void TearDown() override {
        Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
        Aloitus::gSilmukassa = false;
        RivitTest::TearDown();
    }
    // The pointers lead into the window that is open now. After an Unload they have to be fetched
    // again by another call before the grid is used.
    void avaa() {
        if (osto) {
            auto& w = forms::instance<TestOstotilaus>();
            grid = &w.grdTuoterivit;
            dat = &w.datTuoterivit;
            apu = &w.datApuRivit;
            ikkuna = &w;
        } else {
            auto& w = forms::instance<TestMyyntitilaus>();
            grid = &w.grdTuoterivit;
            dat = &w.datTuoterivit;
            apu = &w.datApuRivit;
            ikkuna = &w;
        }
    }
    void alusta() { osto ? Syotto::AlustaTuoteriviGridiOsTi() : Syotto::AlustaTuoteriviGridiMyTi(); }
    void tallenna() { osto ? Syotto::TallennaSaraleveydetOsTi() : Syotto::TallennaSaraleveydetMyTi(); }
    QString asetelma() const { return firma(osto ? "saraosti.oma" : "saramyti.oma"); }

    bool osto = false;
    forms::Form* ikkuna = nullptr;
    forms::TDBGrid* grid = nullptr;
    forms::DataControl* dat = nullptr;
    forms::DataControl* apu = nullptr;
};

} // namespace

// There is no layout file, so alusta has to set the defaults, write them to disk and bind both
// data controls: the rows to the working database and datApuRivit to its copy.
TEST_P(GridiTest, FirstLoadBindsTheRowsAndWritesTheDefaultLayout) {
    ASSERT_FALSE(QFileInfo::exists(asetelma()));
    alusta();
    ASSERT_TRUE(reports.isEmpty()) << reports[0].rutiini.toStdString();
    const Oletukset& o = oletukset(osto);
    EXPECT_EQ(dat->DatabaseName(), temp(osto ? "osrividb.tmp" : "myrividb.tmp"));
    EXPECT_EQ(dat->RecordSource(), osto ? "Ostotilausrivit" : "Myyntitilausrivit");
    EXPECT_EQ(apu->DatabaseName(), temp(osto ? "osrivi2.tmp" : "myrivi2.tmp"));
    ASSERT_EQ(grid->ColumnCount(), o.sarakkeita);

    const QStringList rivit = rt::readLines(asetelma());
    ASSERT_EQ(rivit.size(), 2 * o.sarakkeita);
    // The product number holds a 13-digit EAN code and the name a product name of 30
    // characters, as the backend measures them in the grid's font.
    const int numeronLeveys = std::max(1000, forms::textColumnWidth(*grid, {"6417881234567"}));
    const int nimenLeveys = std::max(3000, forms::textColumnWidth(*grid, {"Kuusiokoloruuvi M8x40 sinkitty"}));
    // The measured width has to exceed the floor of 1000 here, since otherwise the check of column
    // 0 would pass without any measuring.
    EXPECT_GT(numeronLeveys, 1000);
    EXPECT_EQ(rivit[0], "LEVEYS0 = " + QString::number(numeronLeveys));
    EXPECT_EQ(rivit[1], "NÄKYY0 = 0");
    // Index 29 is the visibility line of column 14. 0 means shown and -1 hidden, so the two sides
    // differ: column 14 is shown for purchases and hidden for sales.
    EXPECT_EQ(rivit[2 * 14 + 1], osto ? "NÄKYY14 = 0" : "NÄKYY14 = -1");

    const QStringList kentat = Syotto::tyoriviSarakenimet(osto);
    for (int i = 0; i < o.sarakkeita; ++i) {
        SCOPED_TRACE(i);
        const forms::GridColumn& c = grid->Columns(i);
        // Checked before the columns past koskettu are skipped, because three of the purchase
        // columns there are the locked ones.
        EXPECT_EQ(c.Locked(), o.lukitut.count(i) == 1);
        // The captions: paper titles, the account column, then the field names.
        EXPECT_EQ(c.Caption(), i == 5    ? QString("a-hinta")
                               : i <= 12 ? QString("Sara%1").arg(i)
                               : i == 13 ? QString("kp-tili")
                                         : kentat[i]);
        // Past the default range only columns 43 to 51 are checked, and they must be visible.
        // Width, alignment and format are left to the grid.
        if (i >= o.koskettu) {
            // The purchase cost columns keep what the grid gives them.
            if (i < 52) EXPECT_TRUE(c.Visible());
            continue;
        }
        EXPECT_EQ(c.Visible(), o.nakyvat.count(i) == 1);
        EXPECT_EQ(c.Width(), i == 0 ? numeronLeveys : i == 2 ? nimenLeveys : o.leveat.count(i) ? 1200 : 1000);
        EXPECT_EQ(c.Alignment(), o.oikealle.count(i) ? forms::dbgRight : forms::dbgLeft);
        EXPECT_EQ(c.NumberFormat(), o.muoto.count(i) ? QString("###########0.00###") : QString());
    }
}

// The window is unloaded between saving and loading, so the settings can come back only through
// the layout file.
TEST_P(GridiTest, SavedWidthsAndVisibilityComeBackOnTheNextLoad) {
    alusta();
    // 2500 is below the default of at least 3000 for this column, so it cannot be mistaken for a
    // default that was set again.
    ASSERT_TRUE(grid->userResizeColumn(2, 2500));
    grid->Columns(4).setVisible(false);
    // This changes something only on the sales side; for purchases column 14 is already shown by
    // default.
    grid->Columns(14).setVisible(true);
    tallenna();
    const QStringList rivit = rt::readLines(asetelma());
    EXPECT_TRUE(rivit.contains("LEVEYS2 = 2500"));
    EXPECT_TRUE(rivit.contains("NÄKYY4 = -1"));
    EXPECT_TRUE(rivit.contains("NÄKYY14 = 0"));

    // Without the unload the same grid would still hold the changes in memory and the test would
    // prove nothing about the file.
    ASSERT_TRUE(ikkuna->Unload());
    avaa();
    alusta();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(grid->Columns(2).Width(), 2500);
    EXPECT_FALSE(grid->Columns(4).Visible());
    EXPECT_TRUE(grid->Columns(14).Visible());
    // A column nobody touched keeps its default width through the saving.
    EXPECT_EQ(grid->Columns(3).Width(), 1000);
}

// The first load runs as a warehouse worker and also writes the layout file. The price column must
// be back for the main user, so the hiding by role must not be stored there as if the user had
// chosen it.
TEST_P(GridiTest, PriceColumnsAreHiddenByRole) {
    Aloitus::asetaRooli(Aloitus::Rooli::Varastotyontekija);
    alusta();
    EXPECT_FALSE(grid->Columns(5).Visible()); // "a-hinta"
    EXPECT_TRUE(grid->Columns(0).Visible());
    EXPECT_TRUE(grid->Columns(2).Visible());
    ASSERT_TRUE(ikkuna->Unload());
    Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
    avaa();
    alusta();
    EXPECT_TRUE(grid->Columns(5).Visible());
}

TEST_P(GridiTest, BatchModeKeepsTheBindingButAppliesTheLayout) {
    alusta();
    // The auxiliary copy serves as a binding that differs from the normal one, so it is visible
    // whether alusta sets the database name again.
    const QString muu = temp(osto ? "osrivi2.tmp" : "myrivi2.tmp");
    dat->setDatabaseName(muu);
    dat->Refresh();
    // The column is turned to the opposite of its saved state, which works for both sides although
    // their defaults differ.
    grid->Columns(14).setVisible(!grid->Columns(14).Visible());
    const bool nakyi14 = grid->Columns(14).Visible();
    // In batch mode alusta leaves the data control where it is but still reads the layout; once
    // the flag is off, the same call binds the working database again.
    Aloitus::gSilmukassa = true;
    alusta();
    EXPECT_EQ(dat->DatabaseName(), muu);
    // The saved layout wins over the change made since.
    EXPECT_EQ(grid->Columns(14).Visible(), !nakyi14);
    Aloitus::gSilmukassa = false;
    alusta();
    EXPECT_EQ(dat->DatabaseName(), temp(osto ? "osrividb.tmp" : "myrividb.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Puolet, GridiTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "osto" : "myynti"; });

// Reading a layout value: the first line beginning with the key, the rest after " = ".
TEST_F(RivitTest, LayoutValueIsTheFirstLineStartingWithTheKey) {
    // The file has decimals with a comma and with a point, and a line for column 30 but none for
    // column 3, which brings out the matching by beginning.
    rt::writeLines(firma("saramyti.oma"),
                   {"LEVEYS0 = 1000", "NÄKYY0 = 0", "LEVEYS1 = 1500,5", "NÄKYY1 = 1", "LEVEYS2 = 2000.25",
                    "LEVEYS12 = 700", "LEVEYS30 = 1800", "NÄKYY7 = -1"});
    // "LEVEYS1" finds its own line only because that stands before the line of LEVEYS12. A key
    // that matches nothing gives 0, which for a visibility key means shown.
    struct {
        const char* avain;
        double arvo;
    } const tapaukset[] = {
        {"LEVEYS0", 1000}, {"LEVEYS1", 1500.5}, {"LEVEYS2", 2000.25}, {"LEVEYS12", 700},
        {"LEVEYS3", 1800}, // no line of its own: the line of column 30 begins with the key
        {"LEVEYS4", 0},    {"NÄKYY1", 1},       {"NÄKYY7", -1},       {"NÄKYY9", 0},
    };
    for (const auto& t : tapaukset)
        EXPECT_DOUBLE_EQ(LsPerustiedot::RuutuSaratietoMyTi(QString::fromUtf8(t.avain)), t.arvo) << t.avain;
    EXPECT_TRUE(reports.isEmpty());
}

// The program writes -1 for a hidden column, but here column 1 has 1 and must be hidden as well.
// Column 25, hidden by default, is shown because its saved value is 0.
TEST_F(RivitTest, HiddenByAnyVisibilityValueButZero) {
    Globaalit::gTyovaihe = "my";
    Syotto::LuoMyyntitilausriviApuTietokanta();
    QStringList rivit;
    for (int i = 0; i < 29; ++i)
        rivit << QString("LEVEYS%1 = 900").arg(i) << QString("NÄKYY%1 = %2").arg(i).arg(i == 1 ? "1" : "0");
    rt::writeLines(firma("saramyti.oma"), rivit);
    auto& w = forms::instance<TestMyyntitilaus>();
    Syotto::AlustaTuoteriviGridiMyTi();
    EXPECT_FALSE(w.grdTuoterivit.Columns(1).Visible());
    EXPECT_TRUE(w.grdTuoterivit.Columns(25).Visible());
    // The default width of column 17 is 1200, so 900 shows that the file takes the place of the
    // defaults.
    EXPECT_EQ(w.grdTuoterivit.Columns(17).Width(), 900);
}

// The first two calls come before any window is open. The third has a sales window but a stage
// with no order window of its own. Each must end in its own report, in the order of the calls.
TEST_F(RivitTest, GridRoutinesWithoutAWindowOrStageAreLogged) {
    Globaalit::gTyovaihe = "my";
    Syotto::AlustaTuoteriviGridiMyTi();
    Syotto::TallennaSaraleveydetOsTi();
    forms::instance<TestMyyntitilaus>();
    Globaalit::gTyovaihe = "tk";
    Syotto::UudistaRuutusaraotsikot();
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(reports[0].koodi, 5057);
    EXPECT_EQ(reports[0].moduuli, "syotto");
    EXPECT_EQ(reports[0].rutiini, "AlustaTuoteriviGridiMyTi");
    EXPECT_EQ(reports[1].koodi, 5006);
    EXPECT_EQ(reports[1].moduuli, "frmOstotilaus");
    EXPECT_EQ(reports[1].rutiini, "TallennaSaraleveydetOsTi");
    EXPECT_EQ(reports[2].koodi, 5006);
    EXPECT_EQ(reports[2].moduuli, "syotto");
    EXPECT_EQ(reports[2].rutiini, "UudistaRuutusaraotsikot");
}

// ---- First header block ----------------------------------------------------------------

namespace {

// The header block is drawn from several sources: the payment terms of the company database,
// perus.oma, the global date and the last order number. This fixture supplies all but the terms
// and the last number, which each test sets as it needs them.
class OtsikkoTest : public RivitTest {
  protected:
    void SetUp() override {
        RivitTest::SetUp();
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        // These two values end up in rows 3 and 4 of the block. They do not come from the
        // database, so they also show whether the setup went on when the database could not be
        // read.
        rt::writeLines(firma("perus.oma"), {"HUOMAUTUSAIKA = 8 pv", "VIIVEKORKO = 11,5"});
        Aloitus::gUudenTilauksenPvm = "14.12.2026";
    }
    // The text is a QVariant so that a term with a Null text can be stored too.
    void lisaaMaksuehto(const QString& koodi, const QVariant& teksti) {
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = d.OpenRecordset("Maksuehdot", db::dbOpenDynaset);
        rs.AddNew();
        rs.Fields("Koodi").setValue(koodi);
        rs.Fields("Teksti").setValue(teksti);
        rs.Update();
        rs.Close();
        d.Close();
    }
};

} // namespace

// Rows 0 to 4 get values and the other ten must be Null, while the captions come from the defaults
// with the company's own on top. The window's grid is checked after the array, since it shows the
// same cells.
TEST_F(OtsikkoTest, SalesHeaderBlockGetsCaptionsNumberDateTermAndDefaults) {
    lisaaMaksuehto("1", "14 pv netto");
    lisaaMaksuehto("2", "7 pv -2 %");
    // Caption 11 is replaced by the file, but caption 3 is empty there and must fall back to
    // "Huomautusaika" instead of leaving the row without a name.
    rt::writeLines(firma("myots.oma"), {"txtOtsikko(11) = Myyjä", "txtOtsikko(3) = "});
    gViimeisinMyyntitilausnumero = "1235/2";
    auto& w = forms::instance<TestMyyntitilaus>();
    // The array is filled beforehand as if an earlier order had used it. Row 7 has no default
    // value, so a text left there would show up in the new order.
    gMyOts1.uudelleen(2, 15);
    gMyOts1(7, 1) = "jäänyt edellisestä";
    Syotto::AlustaMyOts1Gridi();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(MyOts1MC, 2);
    EXPECT_EQ(MyOts1MR, 15);
    const QStringList otsikot{"Tilausnumero",     "Päivämäärä",          "Maksuehto",   "Huomautusaika",
                              "Viivekorko",       "Viitteenne",          "Viitteemme",  "Toimitustapa",
                              "Toivottu toim.pv", "Vahvistettu toim.pv", "Toim.viikko", "Myyjä",
                              "Alennusperusteet", "Erikoisehdot",        "Lavamäärä"};
    const QVariantList arvot{"1236", "14.12.2026", "14 pv netto", "8 pv", "11,5"};
    ASSERT_EQ(gMyOts1.riveja(), 15);
    for (int r = 0; r < 15; ++r) {
        EXPECT_EQ(gMyOts1(r, 0).toString(), otsikot[r]) << r;
        if (r < arvot.size())
            EXPECT_EQ(gMyOts1(r, 1), arvot[r]) << r;
        else
            EXPECT_TRUE(gMyOts1(r, 1).isNull()) << r;
    }
    forms::UnboundGrid& g = w.grdMyOts1;
    ASSERT_EQ(g.ColumnCount(), 2);
    EXPECT_EQ(g.ApproxCount(), 15);
    EXPECT_EQ(g.cellText(11, 0), "Myyjä");
    EXPECT_EQ(g.cellText(0, 1), "1236");
    EXPECT_EQ(g.Columns(0).Width(), 1500);
    EXPECT_EQ(g.Columns(1).Width(), 1450);
    EXPECT_TRUE(g.Columns(0).Locked());
    EXPECT_FALSE(g.Columns(1).Locked());
    EXPECT_EQ(g.Columns(0).Alignment(), forms::dbgLeft);
    EXPECT_EQ(g.Columns(1).Alignment(), forms::dbgLeft);
    // The cursor starts on the first value, not on the caption column, which is locked.
    EXPECT_EQ(g.currentRow(), 0);
    EXPECT_EQ(g.Col(), 1);
}

// Without the seller row everything after row 10 moves up by one, so key 11 of osots.oma names the
// discount terms here and the block has 14 rows. The sales file myots.oma is present only to show
// that it is not read.
TEST_F(OtsikkoTest, PurchaseHeaderBlockHasNoSellerRow) {
    rt::writeLines(firma("osots.oma"), {"txtOtsikko(11) = Perusteet"});
    rt::writeLines(firma("myots.oma"), {"txtOtsikko(0) = Ei tämä"});
    gViimeisinOstotilausnumero = "57K";
    auto& w = forms::instance<TestOstotilaus>();
    Syotto::AlustaOsOts1Gridi();
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(OsOts1MR, 14);
    ASSERT_EQ(gOsOts1.riveja(), 14);
    EXPECT_EQ(gOsOts1(0, 0).toString(), "Tilausnumero");
    EXPECT_EQ(gOsOts1(10, 0).toString(), "Toim.viikko");
    EXPECT_EQ(gOsOts1(11, 0).toString(), "Perusteet");
    EXPECT_EQ(gOsOts1(13, 0).toString(), "Lavamäärä");
    EXPECT_EQ(gOsOts1(0, 1).toString(), "58");
    // No payment terms in the company: the term stays Null.
    EXPECT_TRUE(gOsOts1(2, 1).isNull());
    EXPECT_EQ(w.grdOsOts1.ApproxCount(), 14);
}

// The digits at the beginning count and the rest is dropped: "1235/2" gives 1235 + 1 = 1236.
// Leading blanks are skipped, and a text without a number counts as 0, so the first order gets 1.
// No window is open here, and the block must still be filled without a report.
TEST_F(OtsikkoTest, NextNumberIsTheLeadingNumberPlusOne) {
    struct {
        const char* viimeisin;
        const char* seuraava;
    } const tapaukset[] = {{"1235/2", "1236"}, {"57K", "58"},   {"", "1"},
                           {"abc", "1"},       {"999", "1000"}, {" 41", "42"}};
    for (const auto& t : tapaukset) {
        gViimeisinMyyntitilausnumero = t.viimeisin;
        Syotto::AlustaMyOts1Gridi();
        EXPECT_EQ(gMyOts1(0, 1).toString(), t.seuraava) << t.viimeisin;
    }
    EXPECT_TRUE(reports.isEmpty());
}

// The first term exists but its text is Null. The cell must then be a valid empty text, unlike the
// Null that stands for no terms at all, and the second term must not step in.
TEST_F(OtsikkoTest, PaymentTermWithoutTextGivesAnEmptyText) {
    lisaaMaksuehto("1", QVariant());
    lisaaMaksuehto("2", "30 pv");
    Syotto::AlustaMyOts1Gridi();
    ASSERT_TRUE(gMyOts1(2, 1).isValid());
    EXPECT_EQ(gMyOts1(2, 1).toString(), "");
}

// The terms come from the recordset handed in, although the company database has one of its own.
// The routine only borrows the recordset; the test closes it afterwards.
TEST_F(OtsikkoTest, BatchModeTakesTheTermFromTheGivenRecordset) {
    lisaaMaksuehto("1", "14 pv netto");
    db::Database erillinen = db::CreateDatabase(temp("silmukka.tmp"));
    erillinen.Execute("CREATE TABLE Maksuehdot (Koodi TEXT(255), Teksti TEXT(255))");
    erillinen.Execute("INSERT INTO Maksuehdot VALUES ('9', 'silmukan ehto')");
    erillinen.Execute("INSERT INTO Maksuehdot VALUES ('8', 'toinen')");
    db::Recordset rs = erillinen.OpenRecordset("Maksuehdot", db::dbOpenSnapshot);
    // Left on the last row on purpose: getting "silmukan ehto" shows that the routine moves to the
    // first row itself.
    rs.MoveLast();
    Syotto::AlustaMyOts1Gridi(&rs);
    EXPECT_EQ(gMyOts1(2, 1).toString(), "silmukan ehto");
    rs.Close();
    erillinen.Close();
}

// The file name points to nothing, so one message is expected and no report. The term stays Null
// while the values from perus.oma still arrive, which shows that the setup goes on after the
// message.
TEST_F(OtsikkoTest, MissingCompanyDatabaseIsToldAndTheRestIsSetUp) {
    Globaalit::gdbkvx = firma("puuttuu.kvx");
    h->expectMsgBox("En löydä tiedostoa " + Globaalit::gdbkvx +
                    "\nTarkista toimittajakortiston polkumääritys valitsemalla Määritä|Perustiedot.\n"
                    "Tarkista myös, onko tiedostoa olemassa ja tarvittaessa kopioi se toisesta yrityksestä.");
    Syotto::AlustaOsOts1Gridi();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(gOsOts1(2, 1).isNull());
    EXPECT_EQ(gOsOts1(3, 1).toString(), "8 pv");
    EXPECT_EQ(gOsOts1(4, 1).toString(), "11,5");
}

// A database that is there but cannot be opened is not reported as missing: a link at its
// name and another workstation's hold each get their own message, and the rest of the block
// is set up as without the file.
TEST_F(OtsikkoTest, ACompanyDatabaseThatIsThereButCannotBeOpenedIsNotToldAsMissing) {
    const QString oikea = Globaalit::gdbkvx;
    // The real database has a term, so a Null term in the checks below means the database was not
    // read, not that it was empty.
    lisaaMaksuehto("1", "14 pv netto");

    {
        SCOPED_TRACE("a link at the database's name");
        const QString muualla = temp("muualla.kvx");
        // The link leads to a complete copy of the database, so the only thing wrong with it is
        // that it is a link.
        ASSERT_TRUE(QFile::copy(oikea, muualla));
        Globaalit::gdbkvx = firma("linkki.kvx");
        ASSERT_TRUE(QFile::link(muualla, Globaalit::gdbkvx));
        h->expectMsgBox("Tiedostoa " + Globaalit::gdbkvx + " ei avattu: sen nimellä on linkki");
        Syotto::AlustaMyOts1Gridi();
        EXPECT_TRUE(reports.isEmpty());
        // Asserted first because last() must not be called on an empty list.
        ASSERT_FALSE(h->shownBoxes().isEmpty());
        EXPECT_FALSE(h->shownBoxes().last().contains("En löydä")) << h->shownBoxes().last().toStdString();
        EXPECT_TRUE(gMyOts1(2, 1).isNull());
        EXPECT_EQ(gMyOts1(3, 1).toString(), "8 pv");
    }
    {
        SCOPED_TRACE("held by another workstation");
        Globaalit::gdbkvx = oikea;
        // Another process opens the file for itself alone and keeps it until told to go.
        int auki[2], lopeta[2];
        // The first pipe carries the child's word that it has the file, the second carries the
        // parent's word that it may go. They fix the order of the two processes without any
        // waiting by time.
        ASSERT_EQ(::pipe(auki), 0);
        ASSERT_EQ(::pipe(lopeta), 0);
        // Output still in the stdio buffers would be copied into the child by the fork, so it is
        // written out first.
        std::fflush(nullptr);
        // A separate process is used because the case to play is another workstation, not a second
        // handle inside this one.
        const pid_t toinen = ::fork();
        if (toinen == 0) {
            // Stays 0 if the opening fails. The byte is sent either way, so the parent never waits
            // in vain for an answer.
            char c = 0;
            // Declared outside the try block, so the database stays open until the child exits.
            db::Database d;
            try {
                d = db::OpenDatabase(oikea, /*exclusive=*/true);
                c = 1;
            } catch (...) {
            }
            (void)!::write(auki[1], &c, 1);
            (void)!::read(lopeta[0], &c, 1);
            ::_exit(0);
        }
        char pidossa = 0;
        // The read blocks until the child has tried to open the file; the next assertion then
        // makes sure that it succeeded, before the sales block is set up against the hold.
        ASSERT_EQ(::read(auki[0], &pidossa, 1), 1);
        ASSERT_EQ(pidossa, 1);
        h->expectMsgBox(korvio::fileInUseMessage(oikea));
        Syotto::AlustaMyOts1Gridi();
        EXPECT_TRUE(reports.isEmpty());
        EXPECT_TRUE(gMyOts1(2, 1).isNull());
        (void)!::write(lopeta[1], &pidossa, 1);
        ::waitpid(toinen, nullptr, 0);
        for (int fd : {auki[0], auki[1], lopeta[0], lopeta[1]})
            ::close(fd);
        // The same call after the other process has ended finds the term, so the refusal left
        // nothing behind that would block a later try.
        Syotto::AlustaMyOts1Gridi();
        EXPECT_EQ(gMyOts1(2, 1).toString(), "14 pv netto");
    }
}
