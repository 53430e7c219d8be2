// The sales and purchase stages in the window runtime: the launchers open the order window
// beside its register windows over a fresh company, the window's load sets up its blocks
// and menus, and the shared commands (arrangement, keyboard command, resize, settings
// dialogs) act on the real windows.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Aloitus.h"
#include "shell/KoAstuote.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"
#include "shell/frmVapaaReuna.h"
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <unistd.h>

using namespace Globaalit;

namespace {

class TilausikkunaTest : public tilausikkunatesti::Yritys {
  protected:

};

TEST_F(TilausikkunaTest, SalesStageOpensTheOrderWindowBesideProductsAndCustomers) {
    // Menu entry n opens slot n - 1: slot 6 has a saved query; slot 11 has a file with an
    // empty title.
    rt::writeText(gFirmanPolku + "sqlkysely6.oma", QStringLiteral("txtOtsikko = Myynti kuukausittain\r\n"));
    rt::writeText(gFirmanPolku + "sqlkysely11.oma", QStringLiteral("txtOtsikko = \r\n"));
    frmMyyntitilaus& w = myynti();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(gTyovaihe, "my");
    ASSERT_NE(forms::loadedInstance<frmTuote>(), nullptr);
    ASSERT_NE(forms::loadedInstance<frmAsiakas>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmToimittaja>(), nullptr);
    EXPECT_EQ(Tilausikkunat::myyntitilaus(), &w.liitos);
    EXPECT_EQ(forms::loadedInstance<frmMDI>()->Caption(), "KORVIO TILAUSTENKÄSITTELY - Testi Oy");

    // No number file and no stored orders: the first document is number 1.
    EXPECT_EQ(Tilausikkunat::gMyOts1(0, 1).toString(), "1");
    EXPECT_EQ(Tilausikkunat::gLaskOs(0, 0).toString(), "Nimi");
    EXPECT_EQ(Tilausikkunat::gLaskOs(5, 0).toString(), "Y-tunnus");
    EXPECT_EQ(Tilausikkunat::gToimOs.riveja(), 5);
    EXPECT_EQ(Tilausikkunat::gMySummat(5, 0).toString(), "Loppusumma");
    EXPECT_FALSE(Tilausikkunat::gMySummat(5, 1).isValid());

    EXPECT_EQ(w.mnuSQLKysely.Count(), 40);
    EXPECT_EQ(w.mnuSQLKysely[7].Caption(), "7 - Myynti kuukausittain");
    EXPECT_EQ(w.mnuSQLKysely[12].Caption(), "Kysely 12 (määrittämättä)");
    EXPECT_EQ(w.mnuSQLKysely[40].Caption(), "Kysely 40 (määrittämättä)");
    EXPECT_FALSE(w.cmdKirjaaLahetetyksi.Visible());
    // The memo captions come from field 41 of Asiakkaat.
    EXPECT_EQ(w.lblAsiakkaanMuistio1.Caption(), "Asiakkaan Muistio1:");
    EXPECT_TRUE(w.pnlSummat.Visible());

    // The stage is saved as a form-state file of window places when the window closes.
    forms::loadedInstance<frmMDI>()->Unload();
    EXPECT_TRUE(QFile::exists(gFirmanPolku + "mymdikk.oma"));
    EXPECT_EQ(Tilausikkunat::myyntitilaus(), nullptr);
}

TEST_F(TilausikkunaTest, PurchaseStageOpensBesideProductsAndSuppliers) {
    rt::writeText(gFirmanPolku + "ostino.oma", QStringLiteral("1234/2\r\n"));
    Myyntitilaus::KaynnistaOstotilaus(gdbkvx);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    frmOstotilaus* w = forms::loadedInstance<frmOstotilaus>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gTyovaihe, "os");
    EXPECT_NE(forms::loadedInstance<frmToimittaja>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmAsiakas>(), nullptr);
    EXPECT_EQ(Tilausikkunat::gOsOts1(0, 1).toString(), "1235");
    EXPECT_EQ(Tilausikkunat::gRahti(3, 0).toString(), "Yhteensä");
    EXPECT_EQ(Tilausikkunat::gRahti.sarakkeita(), 4);
    EXPECT_EQ(w->grdRahti.Columns(0).Width(), 1500);
    EXPECT_FALSE(w->cmdKirjaaSaapuneeksi.Visible());
    EXPECT_FALSE(w->mnu2tilasto.Visible());
    // The sales window's column and option items have no command here: greyed, with why.
    for (forms::Menu* m : {&w->mnuMaaritaKaikkiSaratNakyy, &w->mnuMaaritaALVvapaa, &w->mnuMaaritaKolmenKertolasku}) {
        SCOPED_TRACE(m->Name().toStdString());
        EXPECT_FALSE(m->Enabled());
        EXPECT_FALSE(m->ToolTipText().isEmpty());
    }
}

TEST_F(TilausikkunaTest, RecommendedArrangementFollowsTheMainWindowHeight) {
    frmMyyntitilaus& w = myynti();
    frmMDI* mdi = forms::loadedInstance<frmMDI>();
    struct Tapaus {
        int korkeus;
        int tilauksenKorkeus;
    };
    for (Tapaus t : {Tapaus{9000, 7000}, Tapaus{9500, 7500}, Tapaus{12000, 7500}}) {
        mdi->setWindowState(forms::vbNormal);
        mdi->Move(0, 0, 16000, t.korkeus + (mdi->Height() - mdi->ScaleHeight()));
        ASSERT_EQ(mdi->ScaleHeight(), t.korkeus);
        Myyntitilaus::IkkunatSuositusasetelmaan();
        const int W = mdi->ScaleWidth();
        EXPECT_EQ(w.Height(), t.tilauksenKorkeus) << t.korkeus;
        EXPECT_EQ(w.Width(), W);
        frmTuote* tuote = forms::loadedInstance<frmTuote>();
        frmAsiakas* asiakas = forms::loadedInstance<frmAsiakas>();
        EXPECT_EQ(tuote->Top(), t.tilauksenKorkeus);
        EXPECT_EQ(tuote->Width(), W / 2);
        EXPECT_EQ(asiakas->Left(), W / 2);
        EXPECT_EQ(asiakas->Height(), t.korkeus - t.tilauksenKorkeus);
    }
    // Too low a main window: the arrangement reports and the windows stay where they were.
    mdi->Move(0, 0, 16000, 1500 + (mdi->Height() - mdi->ScaleHeight()));
    const int ennen = w.Height();
    raportit.clear();
    Myyntitilaus::IkkunatSuositusasetelmaan();
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("IkkunatSuositusasetelmaan"));
    EXPECT_EQ(w.Height(), ennen);
}

TEST_F(TilausikkunaTest, F7AndShiftEnterGoToTheNewRowAndResizeKeepsTheTotalStrip) {
    frmMyyntitilaus& w = myynti();
    // F7 in the billing number box: the row grid, column 0.
    w.txtAsno.SetFocus();
    h->press(forms::vbKeyF7);
    EXPECT_TRUE(w.grdTuoterivit.hasFocus());
    EXPECT_EQ(w.grdTuoterivit.Col(), 0);
    // Shift+Enter in the number box is its Enter (the number lookup), never the row
    // grid's command: the box passes no shift state.
    w.txtAsno.SetFocus();
    h->press(forms::vbKeyReturn, 1);
    EXPECT_FALSE(w.grdTuoterivit.hasFocus());

    w.setWindowState(forms::vbNormal);
    w.Move(0, 0, 15000, 9000);
    const int sisa = w.ScaleHeight();
    EXPECT_EQ(w.pnlTuoterivit.Height(), sisa - 300 - w.pnlTuoterivit.Top());
    EXPECT_EQ(w.pnlLoppusumma.Top(), sisa - 300);
    EXPECT_EQ(w.pnlLoppusumma.Height(), 275);
    EXPECT_EQ(w.pnlTuoterivit.Width(), w.ScaleWidth());
    // The stock lines end inside the window, so their centred text is seen whole.
    for (forms::Panel3D* p : {&w.pnlMyytavissa, &w.pnlLoppuuKesken})
        EXPECT_LE(p->Left() + p->Width(), w.ScaleWidth()) << p->Name().toStdString();
    // Lower than the row panel's top + the strip: panel and strip vanish, and come back.
    w.Move(0, 0, 15000, w.pnlTuoterivit.Top() + 200 + (w.Height() - w.ScaleHeight()));
    EXPECT_EQ(w.pnlTuoterivit.Height(), 0);
    EXPECT_EQ(w.pnlMaaraYht.Height(), 0);
    w.Move(0, 0, 15000, 9000);
    EXPECT_EQ(w.pnlMaaraYht.Height(), 275);
}

// The total boxes stand under their columns only where the row grid shows them: none reaches
// past the grid's edge (the window would scroll for it), and the box of a column scrolled out
// on the left is hidden until the column is back.
TEST_F(TilausikkunaTest, TotalBoxesStandOnlyUnderTheColumnsTheGridShows) {
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    forms::Panel3D* laatikot[] = {&w.pnlMaaraYht, &w.pnlYhtMkYht, &w.pnlAleMkYht,
                                  &w.pnlNtoMkYht, &w.pnlAlvMkYht, &w.pnlLoppusumma};
    for (int vasen : {0, 4, 0}) {
        SCOPED_TRACE(vasen);
        g.setLeftCol(vasen);
        w.SijoitaSummaluukutMyTi();
        for (forms::Panel3D* p : laatikot) {
            SCOPED_TRACE(p->Name().toStdString());
            if (!p->Visible()) continue;
            EXPECT_GE(p->Left(), g.Left() + 250); // the row selectors' strip
            EXPECT_LE(p->Left() + p->Width(), g.Left() + g.Width());
        }
        // The quantity column (3) is out of sight once the grid starts from column 4.
        EXPECT_EQ(w.pnlMaaraYht.Visible(), vasen == 0);
        if (vasen == 0) {
            int x = g.Left() + 250;
            for (int c = 0; c < 3; ++c)
                x += g.Columns(c).Width();
            EXPECT_EQ(w.pnlMaaraYht.Left(), x);
            EXPECT_EQ(w.pnlMaaraYht.Width(), g.Columns(3).Width());
        }
    }
}

TEST_F(TilausikkunaTest, SettingsMenuOpensTheCompanyDialogsModally) {
    frmMyyntitilaus& w = myynti();
    bool perustiedot = false;
    h->onModal<frmPerustiedot>([&](frmPerustiedot& d) {
        perustiedot = true;
        h->type(d.txtOsoite, "Kauppakatu 5");
        h->click(d.cmdOK);
    });
    h->pick(w.mnuMaaritaPerustiedot);
    EXPECT_TRUE(perustiedot);
    EXPECT_EQ(LsPerustiedot::Perustieto_ex("OSOITE"), "Kauppakatu 5");

    bool reuna = false;
    h->onModal<frmVapaaReuna>([&](frmVapaaReuna& d) {
        reuna = true;
        d.Unload();
    });
    h->pick(w.mnuMaaritaVapTxtAlku);
    EXPECT_TRUE(reuna);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(TilausikkunaTest, RoleRulesOfTheWindowLoad) {
    // A warehouse worker sees no totals in the sales window.
    Aloitus::asetaRooli(Aloitus::Rooli::Varastotyontekija);
    frmMyyntitilaus& w = myynti();
    EXPECT_FALSE(w.pnlSummat.Visible());
    EXPECT_FALSE(w.mnu2tilasto.Visible());
    forms::loadedInstance<frmMDI>()->Unload();

    // A seller sees the sales totals but not the purchase totals, costs or row pricing.
    Aloitus::asetaRooli(Aloitus::Rooli::Myyja);
    frmMyyntitilaus& m = myynti();
    EXPECT_TRUE(m.pnlSummat.Visible());
    forms::loadedInstance<frmMDI>()->Unload();
    Myyntitilaus::KaynnistaOstotilaus(gdbkvx);
    frmOstotilaus* o = forms::loadedInstance<frmOstotilaus>();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->pnlSummat.Visible());
    EXPECT_FALSE(o->pnlRahti.Visible());
    EXPECT_FALSE(o->cmdHinnoitaRiveittain.Visible());
}

TEST(Tilausikkunayhteiset, SellerStatisticsMenusAreTheOnesSpeakingOfSellers) {
    struct Tapaus {
        const char* nimi;
        const char* otsikko;
        bool piiloon;
    };
    for (Tapaus t : {Tapaus{"mnuMyyntitilasto", "Myyjän myynti", true}, Tapaus{"mnuTilasto", "Ti&lasto", false},
                     Tapaus{"mnu2tilastoX", "Myyjät", false}, Tapaus{"mnuKateTILASTO", "MYYJITTÄIN", true},
                     Tapaus{"mnuTiedosto", "Myyjä", false}})
        EXPECT_EQ(Tilausikkunayhteiset::myyjatilastoValikko(t.nimi, t.otsikko), t.piiloon) << t.nimi;
}

} // namespace

namespace {

// The resident memory of this process in kB.
long resident() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> osat = f.readAll().split(' ');
    return osat.size() > 1 ? osat[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

class Avaukset : public tilausikkunatesti::Yritys {};

// A window closed and opened again is a new window: the closed one is freed, not kept for
// the life of the program.
TEST_F(Avaukset, SalesWindowOpenedAndClosedTwoHundredTimesKeepsMemoryFlat) {
    for (int i = 0; i < 20; ++i)
        h->close(myynti());
    const long ennen = resident();
    ASSERT_GT(ennen, 0);
    for (int i = 0; i < 200; ++i)
        h->close(myynti());
    const long kasvu = resident() - ennen;
    EXPECT_LT(kasvu, 5 * 1024) << "kB grown over 200 openings";
}

} // namespace
