// The menus of the register windows: stage changes, the order window's size, the menus
// shown only with an open company, and a failing load reported under the window's name.
#include "IkkunatFixture.h"

#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Tyovaihe.h"
#include "shell/frmYritykset.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"

using namespace ikkunatesti;

class RekisterivalikkoTest : public IkkunaTest {
  protected:
    // The launchers installed by a test hold references to its local variables. They are emptied
    // here so that no later test can call into variables that are gone.
    void TearDown() override {
        Tyovaihe::kaynnistimet() = {};
        IkkunaTest::TearDown();
    }
};

TEST_F(RekisterivalikkoTest, StageItemsCallTheStagesLauncherWithTheCompanyDatabase) {
    // Collects a stage mark and the database path for each launch, so one comparison checks the
    // launcher, its argument and the order.
    QStringList kutsut;
    Tyovaihe::kaynnistimet().myynti = [&](const QString& kanta) { kutsut << "my " + kanta; };
    Tyovaihe::kaynnistimet().osto = [&](const QString& kanta) { kutsut << "os " + kanta; };
    frmTuote& t = forms::instance<frmTuote>();
    h->pick(t.mnuTyovaiheOsto);
    // The running stage's own item is marked and disabled; the purchase stage offers sales.
    EXPECT_FALSE(t.mnuTyovaiheMyynti.Enabled());
    // The product window was loaded in the sales stage and stays so. The supplier window is
    // created after this change, and its sales item can therefore be picked.
    gTyovaihe = "os";
    frmToimittaja& s = forms::instance<frmToimittaja>();
    h->pick(s.mnuTyovaiheMyynti);
    EXPECT_EQ(kutsut, QStringList({"os " + gdbkvx, "my " + gdbkvx}));
    gTyovaihe = "my";
    // The mouse pointer must be back to normal once the launches are over.
    EXPECT_EQ(forms::MousePointer(), forms::vbDefault);

    // A seller may not open the purchase stage: the launcher is not called.
    Aloitus::asetaRooli(Aloitus::Rooli::Myyja);
    h->expectMsgBox("Tämä työvaihe ei ole käytettävissä tällä salasanalla.");
    h->pick(t.mnuTyovaiheOsto);
    // Still the two launches from above, so the refused pick has added nothing.
    EXPECT_EQ(kutsut.size(), 2);
}

TEST_F(RekisterivalikkoTest, StageAndCompanyMenusShowOnlyOnceACompanyIsOpen) {
    // The window is loaded anew for each value, because the flag has to be set before the load.
    // The window list of mnuIkkuna does not depend on it.
    for (bool avattu : {true, false}) {
        Aloitus::gYritysAvattu = avattu;
        frmToimittaja& s = forms::instance<frmToimittaja>();
        EXPECT_EQ(s.mnuTyovaihe.Visible(), avattu);
        EXPECT_EQ(s.mnuYritys.Visible(), avattu);
        EXPECT_TRUE(s.mnuIkkuna.WindowList());
        s.Unload();
    }
}

TEST_F(RekisterivalikkoTest, InvoiceEntryOnlyMaximizesTheOrderWindowOfTheRegister) {
    // Both order windows are open, so each pick can be seen to touch just one: the supplier window
    // maximizes the purchase order and the customer window the sales order.
    auto& myynti = forms::instance<testikkunat::TestMyyntitilaus>();
    auto& osto = forms::instance<testikkunat::TestOstotilaus>();
    myynti.Show();
    osto.Show();
    frmToimittaja& s = forms::instance<frmToimittaja>();
    h->pick(s.mnuIkkunaVainLaskunSyotto);
    EXPECT_EQ(osto.WindowState(), forms::vbMaximized);
    EXPECT_EQ(myynti.WindowState(), forms::vbNormal);
    frmAsiakas& a = forms::instance<frmAsiakas>();
    h->pick(a.mnuIkkunaVainLaskunSyotto);
    EXPECT_EQ(myynti.WindowState(), forms::vbMaximized);

    int asetelmat = 0;
    Kortistoikkunat::liitokset().ikkunatSuositusasetelmaan = [&] { ++asetelmat; };
    // Minimized first, so that the return to normal size can be seen. The arranging itself is left
    // to the hook, which is called once.
    a.setWindowState(forms::vbMinimized);
    h->pick(a.mnuIkkunaSyottoJaKortistot);
    EXPECT_EQ(a.WindowState(), forms::vbNormal);
    EXPECT_EQ(asetelmat, 1);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RekisterivalikkoTest, AFailingLoadIsReportedUnderTheWindowsName) {
    // Points the windows at a database that does not exist, so the load fails when the product
    // window opens it.
    gdbkvx = company + "puuttuu.kvx";
    forms::instance<frmTuote>();
    // An ASSERT, since the lines below read reports[0], which needs an entry. One failure must
    // also give one report and no more.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5001);
    EXPECT_EQ(reports[0].moduuli, "frmTuote");
    EXPECT_EQ(reports[0].rutiini, "Form_Load");
}

TEST_F(RekisterivalikkoTest, ChangingTheCompanyUnloadsEveryWindowAndShowsTheCompanyList) {
    frmTuote& t = forms::instance<frmTuote>();
    // A second window is loaded so that the change is seen to close more than the one whose menu
    // was used.
    forms::instance<frmAsiakas>();
    h->pick(t.mnuYritysVaihdaYritys);
    EXPECT_TRUE(Aloitus::gLopetetaan);
    // loadedInstance only looks for a window, whereas forms::instance would load it again and hide
    // the result. After the pick, t refers to an unloaded window and is not used any more.
    EXPECT_EQ(forms::loadedInstance<frmTuote>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmAsiakas>(), nullptr);
    frmYritykset* lista = forms::loadedInstance<frmYritykset>();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->Visible());
    EXPECT_TRUE(reports.isEmpty());
}
