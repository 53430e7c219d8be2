// The order-window interface: windows register on load and go on unload, the header
// arrays behave as the grids' rows, and the caption/value blocks are set up anew.
#include "registers/Tilausikkunat.h"
#include "platform/runtime/RuntimeError.h"
#include "tests/orders/calc/rivit/RivitFixture.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"

using namespace rivittest;
using testikkunat::TestMyyntitilaus;
using testikkunat::TestOstotilaus;

// Goes through the whole cycle with both windows: empty slots, loading, choice of window by work
// phase, and unloading one while the other stays.
TEST_F(RivitTest, WindowsRegisterOnLoadAndLeaveOnUnload) {
    EXPECT_EQ(Tilausikkunat::myyntitilaus(), nullptr);
    EXPECT_EQ(Tilausikkunat::ostotilaus(), nullptr);
    auto& my = forms::instance<TestMyyntitilaus>();
    auto& os = forms::instance<TestOstotilaus>();
    ASSERT_EQ(Tilausikkunat::myyntitilaus(), &my.liitos);
    ASSERT_EQ(Tilausikkunat::ostotilaus(), &os.liitos);
    // Checks one field filled by the shared tayta, one filled by the sales window, and the flag
    // that separates the interfaces.
    EXPECT_EQ(my.liitos.ikkuna, &my);
    EXPECT_EQ(my.liitos.grdLaskOs, &my.grdLaskOs);
    EXPECT_FALSE(my.liitos.osto);
    EXPECT_TRUE(os.liitos.osto);

    // The work phase picks the window: "os" gives the purchase window, while "my" and "tk" both
    // give the sales window.
    struct {
        const char* vaihe;
        Tilausikkunat::Tilausikkuna* odotus;
    } const tapaukset[] = {{"my", &my.liitos}, {"os", &os.liitos}, {"tk", &my.liitos}};
    for (const auto& t : tapaukset) {
        Globaalit::gTyovaihe = t.vaihe;
        EXPECT_EQ(Tilausikkunat::vaiheenIkkuna(), t.odotus) << t.vaihe;
    }

    // With the sales window gone, phase "my" must yield null even though the purchase window is
    // still loaded; the lookup does not fall back to the other one.
    ASSERT_TRUE(my.Unload());
    EXPECT_EQ(Tilausikkunat::myyntitilaus(), nullptr);
    Globaalit::gTyovaihe = "my";
    EXPECT_EQ(Tilausikkunat::vaiheenIkkuna(), nullptr);
    EXPECT_EQ(Tilausikkunat::ostotilaus(), &os.liitos);
}

TEST(Otsikkotaulu, CellsOutsideTheArrayAreSubscriptErrors) {
    Tilausikkunat::Otsikkotaulu t;
    // The size is given as columns, then rows, while cells are addressed as row, then column. Here
    // that makes rows 0 to 2 and columns 0 to 1, so (2, 1) is the last cell.
    t.uudelleen(2, 3);
    t(2, 1) = "x";
    EXPECT_EQ(t(2, 1).toString(), "x");
    EXPECT_TRUE(t(0, 0).isNull());
    // One step outside each edge: row 3, column 2, row -1 and column -1. Each must raise.
    for (auto [r, c] : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}}) {
        try {
            (void)t(r, c);
            // Reached only if the access did not throw, so a missing error is reported with its
            // cell.
            ADD_FAILURE() << r << "," << c;
        } catch (const korvio::RuntimeError& e) {
            // Error 9 is the Basic runtime's "Subscript out of range".
            EXPECT_EQ(e.number, 9);
        }
    }
    // The grid side refuses instead of raising.
    EXPECT_FALSE(t.setCell(3, 1, "y"));
    EXPECT_TRUE(t.cell(5, 5).isNull());
}

// The table keeps pointers to the two counters, not their values, so changing a counter later
// alters the grid's view without resizing the array.
TEST(Otsikkotaulu, CountersLimitWhatTheGridSees) {
    short mc = 2, mr = 6;
    Tilausikkunat::Otsikkotaulu t(&mc, &mr);
    t.uudelleen(2, 6);
    t(5, 1) = "viimeinen";
    EXPECT_EQ(t.rowCount(), 6);
    // With the counter at 4 the grid sees rows 0 to 3. Row 5 still exists in the array, but the
    // grid side reads it as Null and refuses to write it.
    mr = 4;
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_TRUE(t.cell(5, 1).isNull());
    EXPECT_FALSE(t.setCell(5, 1, "x"));
    // A counter above the array never reaches past it.
    mr = 40;
    // The smaller of the two limits wins: the counter says 40, the array has 6 rows, so 6 are
    // shown.
    EXPECT_EQ(t.rowCount(), 6);
}

// Every block of both windows: captions in column 0, Null values, the grid showing them
// with its current cell on row 0, column 1; a second set-up clears the values again.
TEST_F(RivitTest, BlocksAreRecreatedWithCaptionsAndNulls) {
    auto& my = forms::instance<TestMyyntitilaus>();
    auto& os = forms::instance<TestOstotilaus>();
    // One expected block: the array, the grid that shows it, the captions in row order and the
    // column count. laskuri is the row counter that the set-up must update, or null where the
    // block is set up without one. nimi labels failures and also selects the caption function
    // below.
    struct Lohko {
        const char* nimi;
        Tilausikkunat::Otsikkotaulu* taulu;
        forms::UnboundGrid* grid;
        QStringList otsikot;
        int sarakkeita;
        short* laskuri;
    };
    const Lohko lohkot[] = {
        {"TilOs",
         &gTilOs,
         &my.grdTilOs,
         {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"},
         2,
         nullptr},
        {"LaskOs",
         &gLaskOs,
         &my.grdLaskOs,
         {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"},
         2,
         &LaskMR},
        {"ToimOs", &gToimOs, &my.grdToimOs, {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin"}, 2, &ToimMR},
        {"MySummat",
         &gMySummat,
         &my.grdSummat,
         {"Tuoterivit yht", "Alennus %", "Alennus " + EuroBasYht2::fe_Rahayksikko(), "Alennettu", "Pyöristys",
          "Loppusumma"},
         2,
         nullptr},
        {"TavToim",
         &gTavToim,
         &os.grdTavToim,
         {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin", "Y-tunnus"},
         2,
         nullptr},
        {"Nouto", &gNouto, &os.grdNouto, {"Nimi", "Lisänimi", "Osoite", "Paikka", "Puhelin"}, 2, nullptr},
        {"OsSummat",
         &gOsSummat,
         &os.grdSummat,
         {"Tuoterivit yht", "Alennus %", "Alennus", "Alennettu", "Pyöristys", "Loppusumma"},
         2,
         nullptr},
        {"Rahti", &gRahti, &os.grdRahti, {"Rahti", "Tulli", "Muut kustannukset", "Yhteensä"}, 4, nullptr},
    };
    const QStringList osoite6 = Tilausikkunat::osoiteOtsikot(true);
    for (const Lohko& l : lohkot) {
        SCOPED_TRACE(l.nimi);
        // Fetches the captions from the production functions and compares them with the list
        // written out in the table. For address blocks the argument decides whether the sixth
        // caption, Y-tunnus, is included, so the length of the expected list gives the right
        // value.
        QStringList otsikot = QString(l.nimi) == "MySummat"   ? Tilausikkunat::summaOtsikotMyTi()
                              : QString(l.nimi) == "OsSummat" ? Tilausikkunat::summaOtsikotOsTi()
                              : QString(l.nimi) == "Rahti"
                                  ? Tilausikkunat::rahtiOtsikot()
                                  : Tilausikkunat::osoiteOtsikot(l.otsikot.size() == 6);
        EXPECT_EQ(otsikot, l.otsikot);
        // The first round plants a value at the end; the second must find that cell Null again,
        // which shows that the set-up clears old contents.
        for (int kierros = 0; kierros < 2; ++kierros) {
            Tilausikkunat::alustaLohko(*l.taulu, otsikot, l.sarakkeita, l.grid, l.laskuri);
            // The set-up writes the caption count into the counter: 6 for LaskMR and 5 for ToimMR.
            if (l.laskuri) EXPECT_EQ(*l.laskuri, l.otsikot.size());
            ASSERT_EQ(l.taulu->riveja(), l.otsikot.size());
            ASSERT_EQ(l.taulu->sarakkeita(), l.sarakkeita);
            ASSERT_EQ(l.grid->ColumnCount(), l.sarakkeita);
            ASSERT_EQ(l.grid->ApproxCount(), l.otsikot.size());
            for (int r = 0; r < l.otsikot.size(); ++r) {
                EXPECT_EQ((*l.taulu)(r, 0).toString(), l.otsikot[r]);
                EXPECT_EQ(l.grid->cellText(r, 0), l.otsikot[r]);
                // Column 0 holds the caption, so value cells start at 1. Most blocks have just
                // that one, while Rahti has columns 1 to 3.
                for (int c = 1; c < l.sarakkeita; ++c)
                    EXPECT_TRUE((*l.taulu)(r, c).isNull()) << r << "," << c;
            }
            EXPECT_EQ(l.grid->currentRow(), 0);
            EXPECT_EQ(l.grid->Col(), 1);
            // Values put in now must be gone after the next set-up.
            (*l.taulu)(l.otsikot.size() - 1, 1) = "arvo";
        }
    }
}

// Typing into a header grid's value cell stores the value in the array.
TEST_F(RivitTest, TypedHeaderCellGoesIntoTheArray) {
    auto& my = forms::instance<TestMyyntitilaus>();
    my.Show();
    // The block is set up before typing, so that the array has rows and the grid has a cell to
    // edit.
    Tilausikkunat::alustaLohko(gLaskOs, Tilausikkunat::osoiteOtsikot(true), 2, &my.grdLaskOs, &LaskMR);
    // Row 2 is the third caption, "Osoite", and column 1 is its value cell.
    my.grdLaskOs.setCurrentRow(2);
    my.grdLaskOs.setCol(1);
    h->type(my.grdLaskOs, "Katu 1");
    // Return ends the edit, after which the typed text is expected in the array. The caption
    // beside it must be unchanged.
    h->press(forms::vbKeyReturn);
    EXPECT_EQ(gLaskOs(2, 1).toString(), "Katu 1");
    EXPECT_EQ(gLaskOs(2, 0).toString(), "Osoite");
}

TEST_F(RivitTest, SharedResetClearsArraysGuardsAndNumbers) {
    // Called without a grid or a counter, so only the array is set up. It gets six rows, which
    // gives the later check for zero rows something to detect; the globals below are likewise
    // moved off their reset values first.
    Tilausikkunat::alustaLohko(gMySummat, Tilausikkunat::summaOtsikotMyTi(), 2);
    gAlennusPros = 5;
    gAsetetaanLahete = true;
    gVarastotilanneRivilta = true;
    gViimeisinMyyntitilausnumero = "1234";
    Globaalit::resetSharedState();
    EXPECT_EQ(gMySummat.riveja(), 0);
    EXPECT_EQ(gAlennusPros, 0);
    EXPECT_FALSE(gAsetetaanLahete);
    EXPECT_FALSE(gVarastotilanneRivilta);
    EXPECT_TRUE(gViimeisinMyyntitilausnumero.isEmpty());
}
