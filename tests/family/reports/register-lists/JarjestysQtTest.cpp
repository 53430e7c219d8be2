// The temporary-sort dialog of the hidden register commands drawn by the Qt backend over the
// register's row view. With KORVIO_KUVAT set to a folder the screen is saved there as a
// picture, for a person to look at.
#include "family/reports/register-lists/Piilokomennot.h"
#include "shell/Kaynnistys.h"

#include "platform/db/Database.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoTiedosto.h"
#include "registers/Kortistot.h"
#include "registers/PiilotetutKomennot.h"
#include "registers/frmRivitila.h"
#include "shell/KoAstuote.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "tests/support/YritysFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// Runs one hidden sort command from menu click to sorted rows with real Qt widgets. SetUp puts the
// Qt backend in after the base set-up, and the test fills a company database and opens the
// register's row view. A timer armed beforehand then answers the dialog from inside the menu
// click. The state set here is global, so TearDown has to undo it before the next test.
class JarjestysQtTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        forms::qt::install();
        forms::qt::registerDataWidgets();
        Kortistot::asenna();
        KoRajaus::asenna();
        Piilokomennot::asenna();
    }
    void TearDown() override {
        // Forms go first, while the Qt backend is still in place, and the event loop then runs
        // once for what their closing left queued. The headless backend comes back only after
        // that, before the base class tears down.
        forms::resetAll();
        QApplication::processEvents();
        KoGlobaalit::gKortistoRs = db::Recordset();
        // These four are reached through accessors that return references to shared state, so they
        // outlive the fixture unless emptied here.
        Tyovaihe::kaynnistimet() = {};
        KoTiedosto::piilotetutKomennot() = {};
        KoRajaus::liitokset() = {};
        KoAstuote::kortistonAvaus() = nullptr;
        h = &forms::installHeadless();
        YritysTesti::TearDown();
    }
};

TEST_F(JarjestysQtTest, TheDialogListsTheRegistersFieldsAndSortsTheRowView) {
    Aloitus::gYritysAvattu = true;
    luoYritystietokanta();
    for (const char* nimi : {"Alfa Oy", "Öljy-Äijät Ky", "Beta Ab", "Gamma Oyj"})
        lisaa("Asiakkaat", {{"Nimi", nimi}, {"Paikka", "Turku"}});
    Globaalit::gTyovaihe = "ak";
    KoGlobaalit::gdbKortisto = Globaalit::gdbkvx;
    KoGlobaalit::gKortistoTaulu = "Asiakkaat";
    KoGlobaalit::gKortistoSana = "asiakas";
    frmMDI& paa = forms::instance<frmMDI>();
    paa.setCaption("KORVIO - Asiakaskortisto - Testi Oy");
    paa.Show();
    paa.setWindowState(forms::vbNormal);
    paa.Move(0, 0, 16000, 11000);
    KoTiedosto::OtaKortistoKayttoon(false);
    QApplication::processEvents();
    frmRivitila& rivit = forms::instance<frmRivitila>();

    const QByteArray kansio = qgetenv("KORVIO_KUVAT");
    // Set only after the dialog's checks have passed, so a callback that never ran or stopped
    // early shows after the click.
    bool nahty = false;
    // Armed before the click because the click returns only once the dialog is closed; the
    // callback runs in the dialog's own event loop.
    QTimer::singleShot(100, [&] {
        frmJarjestaValiaikaisesti* d = forms::loadedInstance<frmJarjestaValiaikaisesti>();
        ASSERT_NE(d, nullptr);
        QWidget* dw = forms::qt::widgetOf(*d);
        ASSERT_NE(dw, nullptr);
        EXPECT_TRUE(dw->isVisible());
        auto* kentat = qobject_cast<QComboBox*>(forms::qt::widgetOf(d->lstKentat));
        ASSERT_NE(kentat, nullptr);
        EXPECT_EQ(kentat->itemText(0), "Nimi");
        nahty = true;
        if (!kansio.isEmpty()) {
            QApplication::processEvents();
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(kansio) +
                                                                 "/jarjesta.png");
            dw->grab().save(QString::fromLocal8Bit(kansio) + "/jarjesta-dialogi.png");
            // Unset reads as 0 and skips the wait; 200 gives four rounds of 50 ms, with events
            // handled so the windows keep painting.
            const int odota = qEnvironmentVariableIntValue("KORVIO_ODOTA_MS");
            for (int t = 0; t < odota; t += 50) {
                QApplication::processEvents();
                QThread::msleep(50);
            }
        }
        d->lstKentat.setListIndex(0);
        d->optLaskeva.setValue(true);
        // Accepting the dialog lets the menu click below return.
        d->cmdOK.Click();
    });
    // A sibling program shows the hidden item; the user picks it.
    rivit.mnuMuokkaa.setVisible(true);
    rivit.mnuMuokkaaJarjesta.setVisible(true);
    rivit.mnuMuokkaaJarjesta.Click();
    EXPECT_TRUE(nahty);
    db::Recordset rs = rivit.datKortisto.Recordset();
    rs.MoveFirst();
    // Ascending order, like the order of insertion, would put "Alfa Oy" first, so this row shows
    // that the descending choice took effect.
    EXPECT_EQ(rs["Nimi"].text(), "Öljy-Äijät Ky"); // Finnish order, descending
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
