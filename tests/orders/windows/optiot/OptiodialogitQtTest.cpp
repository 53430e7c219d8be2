// Smoke test on Qt (offscreen): two option dialogs drawn with their captions, the stored
// choice shown, and the header-field dialog with one line of controls per header row.
#include "foundation/Globaalit.h"
#include "orders/windows/Optiodialogit.h"
#include "orders/windows/frmMaaritaOtsikkokentat.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/runtime/TextFile.h"
#include "shell/KoAstuote.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

// Runs two option dialogs on the real Qt backend and checks the widgets behind their controls. A
// scratch company gets a new database and two option files, the dialogs are created and shown, and
// widgetOf then gives the Qt widget of a form or control to compare with the stored values. The
// order matters: the files come before the dialogs, which read them on load, and the backend is
// installed before the first form is created.
TEST(OptiodialogitQt, DialogsAreDrawnWithTheirStoredChoices) {
    testsupport::ScratchDir scratch;
    Globaalit::resetSharedState();
    QDir(scratch.path()).mkpath("Yritys");
    Globaalit::gFirmanPolku = scratch.path() + "/Yritys/";
    Globaalit::gdbkvx = Globaalit::gFirmanPolku + "Yritys.kvx";
    KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
    // With no file, option 4 is the chosen one; clearing it and choosing 1 proves that the drawn
    // choice came from the file.
    rt::writeLines(Globaalit::gFirmanPolku + "vkonpva.oma",
                   {"optViikonpaiva(4) = False", "optViikonpaiva(1) = True"});
    rt::writeLines(Globaalit::gFirmanPolku + "myots.oma",
                   {"txtOtsikko(5) = Tilaajan viite", "chkPakollinen(5) = 1"});
    forms::qt::install();

    auto& paiva = forms::instance<frmToimitusViikonpaiva>();
    paiva.Show();
    auto& otsikot = forms::instance<frmMaaritaMyOts>();
    otsikot.Show();
    QApplication::processEvents();

    QWidget* ikkuna = forms::qt::widgetOf(paiva);
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), "Toimitusviikonpäivä");
    auto* tiistai = qobject_cast<QRadioButton*>(forms::qt::widgetOf(paiva.optViikonpaiva[1]));
    ASSERT_NE(tiistai, nullptr);
    EXPECT_TRUE(tiistai->isChecked());
    // Qt keeps the mnemonic marker & in the button's text, so it is dropped before comparing.
    EXPECT_EQ(tiistai->text().remove('&'), "tiistai");

    QWidget* ots = forms::qt::widgetOf(otsikot);
    ASSERT_NE(ots, nullptr);
    EXPECT_EQ(ots->windowTitle(), "Määritä myyntitilauksen otsikkokentät");
    auto* pakollinen = qobject_cast<QCheckBox*>(forms::qt::widgetOf(otsikot.chkPakollinen[5]));
    ASSERT_NE(pakollinen, nullptr);
    EXPECT_TRUE(pakollinen->isChecked());
    auto* kentta = qobject_cast<QComboBox*>(forms::qt::widgetOf(otsikot.cboAkKentta[14]));
    ASSERT_NE(kentta, nullptr);
    // In Qt isVisible is true only when the parent widgets are shown too, so this relies on the
    // Show above.
    EXPECT_TRUE(kentta->isVisible());
    EXPECT_GT(kentta->count(), 10);
    EXPECT_FALSE(forms::qt::widgetOf(otsikot.cboAkKentta[9])->isVisible());

    forms::resetAll();
    Globaalit::resetSharedState();
}
