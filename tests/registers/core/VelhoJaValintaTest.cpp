/*
 * Drives the register windows through the shell's start routines and simulated clicks, then checks
 * what is on the screen and in the shared globals. The guide tests follow one click after another
 * through the stages, with the sales launcher replaced by one that only notes the database path it
 * is given. The selection tests start from a customer register already open in the row view. All
 * of them share gKortistoRs, gTyovaihe and gdbkvx, so teardown has to put the globals back before
 * the next test.
 */
#include "registers/KoGlobaalit.h"
#include "registers/KoTiedosto.h"
#include "registers/Kortistot.h"
#include "registers/frmRivitila.h"
#include "registers/frmSelaustila.h"

#include "KortistoFixture.h"
#include "platform/runtime/TextFile.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmYritykset.h"

namespace {

using KoGlobaalit::gKortistoRs;

class VelhoTest : public KortistoTest {
  protected:
    void SetUp() override {
        KortistoTest::SetUp();
        Kortistot::asenna();
        Tyovaihe::kaynnistimet().myynti = [this](const QString& kanta) { myyntiin << kanta; };
    }
    void TearDown() override {
        // The windows go first, while the recordset their data controls are bound to still exists;
        // the base teardown comes last.
        forms::resetAll();
        gKortistoRs = db::Recordset();
        // The sales launcher holds a pointer to this fixture, so it must not outlive the test.
        Tyovaihe::kaynnistimet() = {};
        KoAstuote::kortistonAvaus() = nullptr;
        KortistoTest::TearDown();
    }
    QStringList myyntiin;
};

TEST_F(VelhoTest, GuideWalksProductsCustomersSuppliersThenSales) {
    Aloitus::gYritysAvattu = false;
    Tyovaihe::KaynnistaTuotekortistoVelhosta();
    ASSERT_TRUE(QFile::exists(gdbkvx));
    const struct {
        const char* vaihe;
        const char* taulu;
        const char* otsikko;
    } askeleet[] = {{"tk", "Tuotteet", "Tuotekortisto"},
                    {"ak", "Asiakkaat", "Asiakaskortisto"},
                    {"mk", "Myyjät", "Toimittajakortisto"}};
    // Each pass checks one stage and then presses cmdJatka, which brings up the next: tk, ak, mk,
    // and after the third click the sales launcher.
    for (const auto& a : askeleet) {
        SCOPED_TRACE(a.vaihe);
        ASSERT_TRUE(reports.isEmpty()) << raportit();
        EXPECT_EQ(gTyovaihe, a.vaihe);
        ASSERT_FALSE(gKortistoRs.isNothing());
        EXPECT_EQ(gKortistoRs.Name(), a.taulu);
        frmMDI* mdi = forms::loadedInstance<frmMDI>();
        ASSERT_NE(mdi, nullptr);
        EXPECT_TRUE(mdi->pnlJatka.Visible());
        EXPECT_TRUE(mdi->Caption().contains(a.otsikko));
        ASSERT_NE(forms::loadedInstance<frmRivitila>(), nullptr);
        EXPECT_EQ(forms::loadedInstance<frmRivitila>()->datKortisto.Recordset().Name(), a.taulu);
        // The tiled views leave the guide's bar in sight.
        EXPECT_GE(forms::loadedInstance<frmRivitila>()->Top(), mdi->pnlJatka.Height());
        EXPECT_GE(forms::loadedInstance<frmSelaustila>()->Top(), mdi->pnlJatka.Height());
        // During the guide no stage can be chosen from the row view.
        EXPECT_FALSE(forms::loadedInstance<frmRivitila>()->valikot.mnuTyovaihe.Visible());
        // Holds in the third pass too: sales may start only after the last click.
        EXPECT_TRUE(myyntiin.isEmpty());
        h->click(mdi->cmdJatka);
    }
    EXPECT_TRUE(Aloitus::gYritysAvattu);
    EXPECT_EQ(myyntiin, QStringList{gdbkvx});
    EXPECT_EQ(forms::loadedInstance<frmRivitila>(), nullptr);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A company's product register was open when the user went to the company list and made a new
// company: the guide shows the new company's own (empty) register, not the one left open.
TEST_F(VelhoTest, TheGuideOfANewCompanyShowsItsOwnRegister) {
    Aloitus::gYritysAvattu = true;
    KoAstuote::LuoUusiTietokanta(gdbkvx);
    db::Database k = db::OpenDatabase(gdbkvx);
    k.Execute("INSERT INTO Tuotteet (Tuotenumero, Nimike) VALUES ('1', 'Vanha')");
    // Closed before the shell opens the same file. The one row tells this register (1 record) from
    // the new company's (0 records).
    k.Close();
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    ASSERT_EQ(gKortistoRs.RecordCount(), 1);
    rt::writeLines(dataRoot + "/varmuus.oma", {"ei"}); // no backup offer on leaving
    Tyovaihe::VaihdaYritys(QStringLiteral("frmMDI"), 1);
    // Has to be registered before the click, because the click opens the dialog modally and
    // returns only when it is closed.
    h->onModal<frmUusiYritys>([this](frmUusiYritys& d) {
        h->type(d.txtYrityksenNimi, "Uusi Oy");
        h->click(d.cmdOK);
    });
    h->click(forms::loadedInstance<frmYritykset>()->cmdLuoUusiYritys);
    EXPECT_EQ(gdbkvx, dataRoot + "/uusio/uusio.kvx");
    EXPECT_EQ(gTyovaihe, "tk");
    ASSERT_FALSE(gKortistoRs.isNothing());
    EXPECT_EQ(gKortistoRs.RecordCount(), 0);
    ASSERT_NE(forms::loadedInstance<frmRivitila>(), nullptr);
    // The global recordset and the view's data control are checked apart, since either could still
    // hold the old register.
    EXPECT_EQ(forms::loadedInstance<frmRivitila>()->datKortisto.Recordset().RecordCount(), 0);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

class ValintaTest : public VelhoTest {
  protected:
    void SetUp() override {
        VelhoTest::SetUp();
        Aloitus::gYritysAvattu = true;
        KoAstuote::LuoUusiTietokanta(gdbkvx);
        db::Database k = db::OpenDatabase(gdbkvx);
        // Grid row i holds the name A(i+1), so row 1 is A2 and row 5 is A6.
        for (int i = 1; i <= 6; ++i) k.Execute(QString("INSERT INTO Asiakkaat (Nimi, Numero) VALUES ('A%1', '%1')").arg(i));
        k.Close();
        Tyovaihe::KaynnistaAsiakaskortisto(gdbkvx, false);
    }
    // Looks the window up on each call, so it also finds the new one after resetAll; the row view
    // must be loaded.
    frmRivitila& r() { return *forms::loadedInstance<frmRivitila>(); }
    // The names of the selected rows in selection order.
    QStringList valitut() {
        QStringList t;
        // Bookmarks are valid in a clone, and walking the clone leaves the register's current
        // record alone.
        db::Recordset klooni = r().datKortisto.Recordset().Clone();
        for (const QVariant& b : r().grdRivitila.SelBookmarks().items()) {
            klooni.setBookmark(forms::toBookmark(b));
            t << klooni.Fields("Nimi").text();
        }
        return t;
    }
    // Raises the events of a click in order. MouseDown comes first, so its handler gets the Shift
    // state while the old row is still current.
    void napsauta(int rivi, int vaihto) {
        forms::Grid& g = r().grdRivitila;
        g.MouseDown(forms::vbLeftButton, vaihto, 0, 0);
        g.userClickCell(rivi, 0);
        int peru = 0;
        g.SelChange(peru);
    }
};

TEST_F(ValintaTest, ShiftClickSelectsFromTheAnchorInWalkingOrder) {
    napsauta(1, 0);                   // anchor A2
    napsauta(4, forms::vbShiftMask);  // three rows below
    EXPECT_EQ(valitut(), (QStringList{"A2", "A3", "A4", "A5"}));
    EXPECT_FALSE(KoGlobaalit::gVaihtoPohjassa);
    EXPECT_FALSE(KoGlobaalit::gAluevalintaKaynnissa);

    // Without this the first range would still be in the list compared below.
    r().grdRivitila.SelBookmarks().clear();
    napsauta(5, 0);                   // anchor A6
    napsauta(3, forms::vbShiftMask);  // walks upward
    // The order runs from the anchor, row 5, up to row 3, not in table order.
    EXPECT_EQ(valitut(), (QStringList{"A6", "A5", "A4"}));
    // A click without Shift selects no range.
    r().grdRivitila.SelBookmarks().clear();
    napsauta(0, 0);
    EXPECT_TRUE(valitut().isEmpty());
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(ValintaTest, RightClickOffersMethodsOnlyOnTheProductsMethodColumn) {
    // Customers: no menu anywhere.
    r().grdRivitila.MouseDown(forms::vbRightButton, 0, 0, 0);
    EXPECT_EQ(h->lastPopupMenu(), nullptr);

    forms::resetAll();
    Tyovaihe::KaynnistaTuotekortisto(gdbkvx, false);
    forms::Grid& g = r().grdRivitila;
    g.setCol(0);
    g.MouseDown(forms::vbRightButton, 0, 0, 0);
    EXPECT_EQ(h->lastPopupMenu(), nullptr);
    int sarake = -1;
    // The column is found by its field name, so the test does not depend on the column order.
    for (int i = 0; i < g.ColumnCount(); ++i)
        if (g.Columns(i).DataField() == "Täydennysmenetelmä") sarake = i;
    ASSERT_GE(sarake, 0);
    g.userClickCell(0, sarake);
    ASSERT_EQ(g.Col(), sarake) << gTyovaihe.toStdString();
    // The same coordinates as in the click that gave no menu; only the current column differs.
    g.MouseDown(forms::vbRightButton, 0, 0, 0);
    EXPECT_EQ(h->lastPopupMenu(), &r().valikot.mnuTaydennysmenetelma);
}

} // namespace
