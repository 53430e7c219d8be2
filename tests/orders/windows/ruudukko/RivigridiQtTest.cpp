// The row grid of the order windows drawn by Qt (offscreen) and played with real keys: the
// user moves the cursor right until the grid scrolls sideways, types a delivered quantity and
// dispatches (or lets the goods arrive). Then the grid shows its first column again, each total
// box stands under its own column on screen, and the boxes follow the user's sideways scroll.
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/orders/windows/ruudukko/QtIkkunat.h"

#include "orders/calc/Rivitietokannat.h"
#include "orders/windows/Asiakirjalistat.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

class RivigridiQtTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        for (const char* nro : {"A", "B"})
            tuote(nro, 100, 5, 10, 6);
    }
    void TearDown() override {
        m_vastaaja.reset();
        h = &qtikkunat::suljeJaPalaaHeadlessiin();
        Yritys::TearDown();
    }

    // From here on the windows are drawn by Qt.
    static void qtNakyviin() {
        forms::resetAll();
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }

    // While the program waits in a modal window, plays the user there: the chooser of stored
    // documents takes the row of `numero` and its "Avaa korjattavaksi", a message box its Yes.
    void vastaaModaaleihin(const QString& numero) {
        m_vastaaja = std::make_unique<QTimer>();
        m_vastaaja->setInterval(10);
        QObject::connect(m_vastaaja.get(), &QTimer::timeout, [this, numero] {
            QWidget* modaali = QApplication::activeModalWidget();
            if (!modaali) return;
            if (auto* box = qobject_cast<QMessageBox*>(modaali)) {
                kysymykset << box->text();
                if (QAbstractButton* kylla = box->button(QMessageBox::Yes))
                    kylla->click();
                else
                    box->defaultButton()->click();
                return;
            }
            auto avaa = [&](forms::Form* valitsin, forms::DataControl& dat, forms::CommandButton& nappi) {
                if (modaali != forms::qt::widgetOf(*valitsin)->window()) return;
                dat.Recordset().FindFirst("Tilausnumero = '" + numero + "'");
                // Clicked once this round is over: the opening waits in boxes of its own.
                QPointer<QWidget> painike = forms::qt::widgetOf(nappi);
                QTimer::singleShot(0, [painike] {
                    if (painike) QTest::mouseClick(painike, Qt::LeftButton);
                });
            };
            if (auto* v = forms::loadedInstance<frmVanhatMyyntitilaukset>())
                avaa(v, v->datMyyntitilaukset, v->cmdAvaaMyyntitilaus);
            if (auto* v = forms::loadedInstance<frmVanhatOstotilaukset>())
                avaa(v, v->datOstotilaukset, v->cmdAvaaOstotilaus);
        });
        m_vastaaja->start();
    }

    static QTableView* taulu(forms::TDBGrid& g) { return qobject_cast<QTableView*>(forms::qt::widgetOf(g)); }

    // The x of a column's left edge and of a box's left edge, in the window's pixels.
    static int sarakkeenX(QTableView* t, int sarake) {
        return t->viewport()->mapTo(t->window(), QPoint(t->columnViewportPosition(sarake), 0)).x();
    }
    static int laatikonX(forms::Panel3D& p) {
        QWidget* w = forms::qt::widgetOf(p);
        return w->mapTo(w->window(), QPoint(0, 0)).x();
    }

    // Every total box shown stands under its own column (3, 6, 8, 9, 11, 12) as the screen
    // shows it, as wide as the column; a box whose column is out of sight is hidden.
    template <class W> void laatikotSarakkeidenAlla(W& w, bool jokinNakyy = true) {
        QApplication::processEvents();
        QTableView* t = taulu(w.grdTuoterivit);
        const std::pair<forms::Panel3D*, int> laatikot[] = {{&w.pnlMaaraYht, 3},  {&w.pnlYhtMkYht, 6},
                                                            {&w.pnlAleMkYht, 8},  {&w.pnlNtoMkYht, 9},
                                                            {&w.pnlAlvMkYht, 11}, {&w.pnlLoppusumma, 12}};
        int nakyvia = 0;
        for (const auto& [p, sarake] : laatikot) {
            SCOPED_TRACE(p->Name().toStdString());
            const int x = t->columnViewportPosition(sarake);
            const bool sarakeNakyy = x >= 0 && x + t->columnWidth(sarake) <= t->viewport()->width();
            if (x + t->columnWidth(sarake) <= 0) EXPECT_FALSE(forms::qt::widgetOf(*p)->isVisible());
            if (!sarakeNakyy) continue;
            ++nakyvia;
            ASSERT_TRUE(forms::qt::widgetOf(*p)->isVisible());
            EXPECT_NEAR(laatikonX(*p), sarakkeenX(t, sarake), 1);
            EXPECT_NEAR(forms::qt::widgetOf(*p)->width(), t->columnWidth(sarake), 1);
        }
        if (jokinNakyy) EXPECT_GT(nakyvia, 0);
    }

    // The user clicks the first row's first cell and moves right with the arrow key to the
    // delivered quantity, types it and presses Enter: the grid has scrolled sideways.
    template <class W> void toimitettuNappaimin(W& w, const QString& maara) {
        QTableView* t = taulu(w.grdTuoterivit);
        const QPoint p = t->visualRect(t->model()->index(0, 0)).center();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
        const int toimitettu = Syotto::tyoriviSarakenimet(w.liitos.osto).indexOf("Toimitettu kpl");
        ASSERT_GT(toimitettu, 3);
        for (int i = 0; i < 40 && w.grdTuoterivit.Col() < toimitettu; ++i)
            QTest::keyClick(t, Qt::Key_Right);
        ASSERT_EQ(w.grdTuoterivit.Col(), toimitettu);
        QTest::keyClicks(t, maara);
        QTest::keyClick(t, Qt::Key_Return);
        QApplication::processEvents();
    }

    // The header blocks (captions in the first column, values in the second, no scroll bar)
    // show their captions: the cursor in the values column moves the block only the few pixels
    // by which its columns overrun it on this screen, never a whole column of captions away.
    static void otsikotNakyvat(std::initializer_list<forms::UnboundGrid*> lohkot) {
        QApplication::processEvents();
        for (forms::UnboundGrid* g : lohkot) {
            SCOPED_TRACE(g->Name().toStdString());
            auto* t = qobject_cast<QTableView*>(forms::qt::widgetOf(*g));
            ASSERT_NE(t, nullptr);
            EXPECT_GE(t->columnViewportPosition(0), -4);
        }
    }

    template <class W> void tarkistaEnsimmainenSarakeJaLaatikot(W& w, const QString& vaihe) {
        QTableView* t = taulu(w.grdTuoterivit);
        QApplication::processEvents();
        EXPECT_EQ(w.pnlVaihe.Caption(), vaihe);
        // The first column shows whole at the left edge, with the cursor on it.
        EXPECT_EQ(t->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(t->columnViewportPosition(0), 0);
        EXPECT_EQ(w.grdTuoterivit.LeftCol(), 0);
        EXPECT_EQ(w.grdTuoterivit.Col(), 0);
        laatikotSarakkeidenAlla(w);

        // The user scrolls sideways with the scroll bar: the boxes come along.
        t->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        t->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
        EXPECT_EQ(w.grdTuoterivit.LeftCol(), 2);
        EXPECT_FALSE(forms::qt::widgetOf(w.pnlMaaraYht)->isVisible() &&
                     t->columnViewportPosition(3) < 0);
        laatikotSarakkeidenAlla(w);
        // ... and by keys to the end of the row and back to its start.
        QTest::keyClick(t, Qt::Key_End);
        QApplication::processEvents();
        EXPECT_GT(w.grdTuoterivit.LeftCol(), 12);
        laatikotSarakkeidenAlla(w, false);
        QTest::keyClick(t, Qt::Key_Home);
        QApplication::processEvents();
        EXPECT_EQ(w.grdTuoterivit.LeftCol(), 0);
        laatikotSarakkeidenAlla(w);
    }

    QStringList kysymykset;

  private:
    std::unique_ptr<QTimer> m_vastaaja;
};

TEST_F(RivigridiQtTest, AfterADispatchTheGridShowsItsFirstColumnAndTheBoxesStandUnderTheirColumns) {
    const QString n = kirjoitaJaTallenna(myynti(), {{"A", "5"}, {"B", "2"}});
    qtNakyviin();
    frmMyyntitilaus& w = myynti();
    forms::qt::widgetOf(w)->window()->resize(1024, 768);
    QApplication::processEvents();
    vastaaModaaleihin(n);
    forms::input::menuPicked(w.mnuTiedostoAvaaMyyntitilaus);
    QApplication::processEvents();
    ASSERT_EQ(gMyOts1(0, 1).toString(), n);
    ASSERT_TRUE(w.cmdKirjaaLahetetyksi.Visible());
    otsikotNakyvat({&w.grdMyOts1, &w.grdLaskOs, &w.grdToimOs, &w.grdTilOs, &w.grdSummat});

    toimitettuNappaimin(w, "5");
    QTableView* t = taulu(w.grdTuoterivit);
    // Scrolled sideways: the product number is out of sight, and the boxes still stand under
    // their columns.
    ASSERT_GT(t->horizontalScrollBar()->value(), 0);
    EXPECT_LT(t->columnViewportPosition(0), 0);
    EXPECT_GT(w.grdTuoterivit.LeftCol(), 0);
    laatikotSarakkeidenAlla(w);

    QTest::mouseClick(forms::qt::widgetOf(w.cmdKirjaaLahetetyksi), Qt::LeftButton);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    tarkistaEnsimmainenSarakeJaLaatikot(w, "Lähete");
    otsikotNakyvat({&w.grdMyOts1, &w.grdLaskOs, &w.grdToimOs, &w.grdTilOs, &w.grdSummat});
}

TEST_F(RivigridiQtTest, AfterAnArrivalTheGridShowsItsFirstColumnAndTheBoxesStandUnderTheirColumns) {
    const QString n = kirjoitaJaTallenna(osto(), {{"A", "5"}});
    qtNakyviin();
    frmOstotilaus& w = osto();
    forms::qt::widgetOf(w)->window()->resize(1024, 768);
    QApplication::processEvents();
    vastaaModaaleihin(n);
    forms::input::menuPicked(w.mnuAvaaOstotilaus);
    QApplication::processEvents();
    ASSERT_EQ(gOsOts1(0, 1).toString(), n);
    ASSERT_TRUE(w.cmdKirjaaSaapuneeksi.Visible());
    otsikotNakyvat({&w.grdOsOts1, &w.grdTavToim, &w.grdNouto, &w.grdSummat});

    toimitettuNappaimin(w, "3");
    ASSERT_GT(taulu(w.grdTuoterivit)->horizontalScrollBar()->value(), 0);
    laatikotSarakkeidenAlla(w);

    QTest::mouseClick(forms::qt::widgetOf(w.cmdKirjaaSaapuneeksi), Qt::LeftButton);
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    tarkistaEnsimmainenSarakeJaLaatikot(w, "Saapunut ostotilaus");
}

} // namespace
