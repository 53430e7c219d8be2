// The backup windows drawn by the Qt backend, the path typed as a user types it: a target path
// too long for its line is cut with "…" in its middle and shown whole as the tooltip; a short
// one stands whole with no tooltip. Under Xvfb, KORVIO_SCREENSHOT_DIR keeps a picture of
// each window.
#include "shell/frmMaaritaAutoVarmuusYhteinen.h"
#include "shell/frmVarmuusYhteinen.h"
#include "tests/shell/ShellFixture.h"

#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QThread>
#include <QtTest/QTest>

namespace {

class VarmuusikkunaQt : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        forms::resetAll();
        forms::qt::install();
        Globaalit::gTuotekoodi = "XA";
        Globaalit::gdbkvx = company + "Yritys.kvx";
    }
    void TearDown() override {
        forms::resetAll();
        QApplication::processEvents();
        forms::setBackend(nullptr);
        ShellTest::TearDown();
    }
    static void piirra() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }
    // Clicks into the box, selects its text and types over it, as the user does.
    static void kirjoita(forms::TextBox& box, const QString& teksti) {
        auto* le = qobject_cast<QLineEdit*>(forms::qt::widgetOf(box));
        ASSERT_NE(le, nullptr);
        QTest::mouseClick(le, Qt::LeftButton);
        QTest::keyClick(le, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(le, teksti);
        piirra();
        ASSERT_EQ(box.Text(), teksti);
    }
    static void kuva(QWidget* w, const QString& nimi) {
        const QString kansio = qEnvironmentVariable("KORVIO_SCREENSHOT_DIR");
        if (kansio.isEmpty()) return;
        QDir().mkpath(kansio);
        if (QScreen* s = w->screen()) s->grabWindow(0).save(kansio + "/" + nimi + ".png");
    }
};

// What a panel shows: the text of its caption label, and the tooltip of the panel itself,
// where the mouse rests.
struct Nakyma {
    QString teksti;
    QString vihje;
    bool mahtuu = false;
};
Nakyma nakyma(const forms::Panel3D& p) {
    auto* kehys = qobject_cast<QFrame*>(forms::qt::widgetOf(p));
    if (!kehys) return {};
    auto* label = kehys->findChild<QLabel*>();
    if (!label) return {};
    const int leveys = QFontMetrics(label->font()).horizontalAdvance(label->text());
    return {label->text(), kehys->toolTip(), leveys <= label->contentsRect().width()};
}

TEST_F(VarmuusikkunaQt, ALongTargetPathIsCutInItsMiddleWithTheWholePathAsTooltip) {
    frmVarmuusYhteinen& f = forms::instance<frmVarmuusYhteinen>();
    f.gdbKysely = Globaalit::gdbkvx;
    f.Show();
    piirra();
    const QString pitka =
        "/media/kayttaja/VARMUUSKOPIOT-USB-MUISTI/korvio-tilaustenkasittely/viikottaiset-kopiot-yrityksista";
    kirjoita(f.txtVarmuuspuunPolku, pitka);
    for (forms::Panel3D* p :
         {&f.pnlHakeSuoraan, &f.pnlHakePP, &f.pnlHakeKK, &f.pnlHakeVVVVKKPP, &f.pnlHakeKKPP}) {
        SCOPED_TRACE(p->Name().toStdString());
        const QString koko = p->Caption();
        ASSERT_TRUE(koko.startsWith(pitka) && koko.endsWith("/data/Yritys")) << koko.toStdString();
        const Nakyma n = nakyma(*p);
        EXPECT_TRUE(n.teksti.contains(QChar(0x2026))) << n.teksti.toStdString();
        EXPECT_TRUE(n.mahtuu) << n.teksti.toStdString();
        // Its start and its company folder stay in sight; the whole path is the tooltip.
        EXPECT_TRUE(n.teksti.startsWith("/media/")) << n.teksti.toStdString();
        EXPECT_TRUE(n.teksti.endsWith("/Yritys")) << n.teksti.toStdString();
        EXPECT_EQ(n.vihje, koko);
    }
    kuva(forms::qt::widgetOf(f), "varmuuskopio-pitka-polku");

    // A path that fits stands whole, with no tooltip.
    kirjoita(f.txtVarmuuspuunPolku, "/mnt/usb");
    const Nakyma n = nakyma(f.pnlHakeVVVVKKPP);
    EXPECT_EQ(n.teksti, f.pnlHakeVVVVKKPP.Caption());
    EXPECT_TRUE(n.vihje.isEmpty()) << n.vihje.toStdString();
    f.Unload();
}

// The automatic backup's folder box holds a usual path whole and carries the whole path as
// its tooltip, so a longer one is never cut out of sight.
TEST_F(VarmuusikkunaQt, TheAutomaticBackupFolderBoxShowsItsPathWhole) {
    frmMaaritaAutoVarmuusYhteinen& f = forms::instance<frmMaaritaAutoVarmuusYhteinen>();
    f.Show();
    piirra();
    const QString polku = "/media/kayttaja/VARMUUSKOPIOT/korvio-tilaus/automaattiset";
    kirjoita(f.txtHakemistoon, polku);
    auto* le = qobject_cast<QLineEdit*>(forms::qt::widgetOf(f.txtHakemistoon));
    ASSERT_NE(le, nullptr);
    EXPECT_LE(QFontMetrics(le->font()).horizontalAdvance(polku), le->contentsRect().width() - 8);
    EXPECT_EQ(le->toolTip(), polku);
    kuva(forms::qt::widgetOf(f), "automaattinen-varmuuskopio");
    f.Unload();
}

} // namespace
