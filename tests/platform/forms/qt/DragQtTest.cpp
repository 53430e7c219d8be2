// A drag on the Qt backend: the press on a control that starts the drag from its MouseDown
// hands the mouse to that control's widget, and the release lands on the control under the
// pointer, whichever widget Qt delivered it to.
#include "tests/platform/forms/TestWindows.h"

#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/forms/qt/QtInternal.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DragQtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::resetAll();
        forms::qt::install();
    }
    void TearDown() override {
        forms::resetAll();
        QApplication::processEvents();
        forms::setBackend(nullptr);
    }
    // A mouse event as the window system gives it to the widget that holds the mouse.
    static void hiiri(QWidget* vastaanottaja, QEvent::Type tyyppi, QPoint globaali, Qt::MouseButtons napit) {
        const QPointF paikka = vastaanottaja->mapFromGlobal(globaali);
        const Qt::MouseButton nappi = tyyppi == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(tyyppi, paikka, QPointF(globaali), nappi, napit, Qt::NoModifier);
        QApplication::sendEvent(vastaanottaja, &e);
    }
};

TEST_F(DragQtTest, ReleaseOverAnotherControlDropsThereWithItsOwnPoint) {
    formstest::frmKaikki& w = forms::instance<formstest::frmKaikki>();
    w.pnlTila.MouseDown = [&](int, int, double, double) { w.pnlTila.Drag(forms::vbBeginDrag); };
    QStringList pudotukset;
    w.txtNimi.DragDrop = [&](forms::Control& Source, double X, double Y) {
        pudotukset << QStringLiteral("txtNimi %1 %2,%3").arg(Source.Name()).arg(X).arg(Y);
    };
    w.Show();
    QApplication::processEvents();
    QWidget* paneeli = forms::qt::widgetOf(w.pnlTila);
    QWidget* teksti = forms::qt::widgetOf(w.txtNimi);
    ASSERT_TRUE(paneeli && teksti);

    hiiri(paneeli, QEvent::MouseButtonPress, paneeli->mapToGlobal(QPoint(5, 5)), Qt::LeftButton);
    EXPECT_EQ(forms::input::dragSource(), &w.pnlTila);
    EXPECT_EQ(QWidget::mouseGrabber(), paneeli);
    // The moves and the release come to the panel, which holds the mouse; the point is over
    // the text box, 10 pixels from its left and 4 from its top.
    const QPoint kohta = teksti->mapToGlobal(QPoint(10, 4));
    hiiri(paneeli, QEvent::MouseMove, kohta, Qt::LeftButton);
    hiiri(paneeli, QEvent::MouseButtonRelease, kohta, Qt::NoButton);
    EXPECT_EQ(forms::input::dragSource(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(
        pudotukset,
        QStringList{
            QStringLiteral("txtNimi pnlTila %1,%2").arg(forms::qt::toTwips(10)).arg(forms::qt::toTwips(4))});

    // Let go outside the program's windows: no drop, and the drag is over.
    hiiri(paneeli, QEvent::MouseButtonPress, paneeli->mapToGlobal(QPoint(5, 5)), Qt::LeftButton);
    hiiri(paneeli, QEvent::MouseButtonRelease, QPoint(-5000, -5000), Qt::NoButton);
    EXPECT_EQ(forms::input::dragSource(), nullptr);
    EXPECT_EQ(pudotukset.size(), 1);
}

} // namespace
