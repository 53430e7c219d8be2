// The payment routines' dialogs on the Qt backend, driven by real key events: the country
// chooser, the correction-reason dialog and the bank-day question. Each is grabbed to a
// picture under KORVIO_SCREENSHOT_DIR when that is set.
#include "family/payments/Maakoodit.h"
#include "family/payments/Pankkipaivat.h"
#include "family/payments/Veroilmoitus.h"
#include "family/payments/frmKorjausperuste.h"
#include "family/payments/frmMaakoodi.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/runtime/TextFile.h"
#include "shell/frmPerustiedot.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Drives blocking modal dialogs from inside their own event loop. Each test first queues a
// zero-delay timer and then calls the payment routine; the timer's lambda runs once the dialog is
// open, sends the keys that close it, and only then does the routine return its result. Locals
// captured by reference carry what the lambda saw back to the test body. The timer must therefore
// be queued before the call, and the captured locals are compared after it.
class MaksudialogitQt : public ::testing::Test {
  protected:
    void SetUp() override {
        Globaalit::resetSharedState();
        forms::resetAll();
        forms::qt::install();
    }
    void TearDown() override {
        // Forms are unloaded and their pending Qt events handled while the Qt backend is still
        // installed; only then is it taken away.
        forms::resetAll();
        QApplication::processEvents();
        forms::setBackend(nullptr);
        Globaalit::resetSharedState();
    }
    static void settle() {
        // Five rounds with 10 ms pauses, about 50 ms in all, let the window be shown and take
        // focus before keys are sent or a picture is taken.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }
    // Keeps a picture of the window as a person sees it.
    static void kuva(QWidget* w, const QString& nimi) {
        // An unset variable reads as an empty string, so an ordinary run returns here without
        // touching the disk.
        const QString kansio = qEnvironmentVariable("KORVIO_SCREENSHOT_DIR");
        if (kansio.isEmpty() || !w) return;
        QDir().mkpath(kansio);
        const QString tiedosto = kansio + "/paycal-" + nimi + ".png";
        // On a real display the window manager's frame and caption are in the picture too.
        if (QGuiApplication::platformName() == "xcb" && w->screen())
            w->screen()->grabWindow(0).save(tiedosto);
        else
            w->grab().save(tiedosto);
    }
    testsupport::ScratchDir scratch;
};

TEST_F(MaksudialogitQt, CountryChosenByKeysAndEnter) {
    QString otsikko;
    int rivit = 0;
    QTimer::singleShot(0, [&] {
        auto& f = *forms::loadedInstance<frmMaakoodi>();
        settle();
        QWidget* ikkuna = forms::qt::widgetOf(f);
        // ASSERT_NE returns from the function it stands in, here the lambda, so the lambda must
        // return void.
        ASSERT_NE(ikkuna, nullptr);
        otsikko = ikkuna->windowTitle();
        auto* lista = qobject_cast<QListWidget*>(forms::qt::widgetOf(f.lstMaakoodi));
        ASSERT_NE(lista, nullptr);
        rivit = lista->count();
        lista->setFocus(Qt::TabFocusReason);
        // Typing a name's beginning moves to that country, as in any list.
        QTest::keyClicks(lista, "Suom");
        // Lets the list repaint its new current row, so that the picture shows the choice Enter is
        // about to accept.
        settle();
        kuva(ikkuna, "frmMaakoodi");
        QTest::keyClick(lista, Qt::Key_Return);
    });
    EXPECT_EQ(SEPA::fe_ISOMaa("", "3"), "FI");
    EXPECT_EQ(otsikko, "Valitse maakoodi");
    EXPECT_EQ(rivit, 197);

    // Down from Suomi to the next line (the list is in code order: Fidži FJ), then "&Vie!"
    // by its access key.
    QTimer::singleShot(0, [&] {
        auto& f = *forms::loadedInstance<frmMaakoodi>();
        settle();
        auto* lista = qobject_cast<QListWidget*>(forms::qt::widgetOf(f.lstMaakoodi));
        lista->setFocus(Qt::TabFocusReason);
        // The four letters arrive without a pause, so the list searches for them as one beginning
        // and not as four separate letters.
        QTest::keyClicks(lista, "Suom");
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_V, Qt::AltModifier);
    });
    EXPECT_EQ(SEPA::fe_ISOMaa("", "3"), "FJ");
}

TEST_F(MaksudialogitQt, CountryChooserClosedByTheCloseBoxOrEscIsCancelled) {
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "close box");
        // Cleared in each round, so that a true value afterwards comes from this round's
        // cancelling and not from the previous one.
        Perusasetukset::gPeruttu = false;
        QTimer::singleShot(0, [&] {
            auto& f = *forms::loadedInstance<frmMaakoodi>();
            settle();
            auto* lista = qobject_cast<QListWidget*>(forms::qt::widgetOf(f.lstMaakoodi));
            lista->setFocus(Qt::TabFocusReason);
            // Moves to a country first: the empty result then shows that cancelling drops a choice
            // already made.
            QTest::keyClicks(lista, "Ruot");
            if (esc)
                QTest::keyClick(lista, Qt::Key_Escape);
            else
                forms::qt::widgetOf(f)->close();
        });
        EXPECT_EQ(SEPA::fe_ISOMaa("", "3"), "");
        EXPECT_TRUE(Perusasetukset::gPeruttu);
        // The form must be unloaded after cancelling, not merely hidden.
        EXPECT_EQ(forms::loadedInstance<frmMaakoodi>(), nullptr);
    }
}

TEST_F(MaksudialogitQt, CorrectionReasonByAccessKeyAndEnter) {
    const QString polku = scratch.file("vero.txt");
    const rt::FileNum n = rt::FreeFile();
    rt::Open(polku, rt::OpenMode::Output, n);
    QString otsikko;
    QTimer::singleShot(0, [&] {
        auto& f = *forms::loadedInstance<frmKorjausperuste>();
        settle();
        QWidget* ikkuna = forms::qt::widgetOf(f);
        ASSERT_NE(ikkuna, nullptr);
        otsikko = ikkuna->windowTitle();
        // No widget may have the focus, for example when the platform does not activate the
        // window; the key then goes to the window itself.
        QWidget* kohde = QApplication::focusWidget() ? QApplication::focusWidget() : ikkuna;
        QTest::keyClick(kohde, Qt::Key_K, Qt::AltModifier);
        settle();
        kuva(ikkuna, "frmKorjausperuste");
        // The focus is looked up again because Alt+K may have moved it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ikkuna, Qt::Key_Return);
    });
    // The routine writes to a file number the caller has already opened, and the caller closes it.
    EuroBasYht2::se_KirjoitaKorjausperuste(n);
    // Closed before reading, so that the written line is complete on disk.
    rt::Close(n);
    EXPECT_EQ(otsikko, "Korjausperuste");
    EXPECT_EQ(rt::readLines(polku), QStringList{"334:1"});
    EXPECT_EQ(forms::loadedInstance<frmKorjausperuste>(), nullptr);
}

TEST_F(MaksudialogitQt, BankDayQuestionDefaultsToNo) {
    forms::setApplicationTitle("Korvio");
    QString teksti;
    // Starts as false, so the test passes only if the lambda reached the box and found No as its
    // default button.
    bool oletusEi = false;
    QTimer::singleShot(0, [&] {
        settle();
        // The question is a plain message box and not a loaded form, so it is found as the active
        // modal widget.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        teksti = box->text();
        oletusEi = box->defaultButton() == box->button(QMessageBox::No);
        kuva(box, "pankkipaivakysymys");
        // Enter takes the default answer.
        QTest::keyClick(box, Qt::Key_Return);
    });
    // 12.3.2011 is a Saturday, so the question is asked; Enter picks No, which comes back as
    // false.
    EXPECT_FALSE(SEPA::SEPA_PankkipaivallaJatketaanko("12.3.2011"));
    EXPECT_EQ(teksti,
              "12.3.2011 on lauantai, joka ei ehkä ole pankkipäivä Suomessa.\nMaksetaanko silti silloin?");
    EXPECT_TRUE(oletusEi);
}

} // namespace
