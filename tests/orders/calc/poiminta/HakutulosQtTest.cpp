// The search-result window drawn by Qt (offscreen): the hits with their quick keys in a
// table under the caption "Haun tulos", and a double-click on a row picks that hit.
#include "tests/orders/calc/poiminta/PoimintaFixture.h"

#include "orders/calc/Hakutulos.h"
#include "orders/calc/frmLsHakutulos.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

using namespace poimintatest;

namespace {

class HakutulosQtTest : public PoimintaTest {
  protected:
    void SetUp() override {
        PoimintaTest::SetUp();
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }
    void TearDown() override {
        forms::resetAll();
        QApplication::processEvents();
        h = &forms::installHeadless();
        PoimintaTest::TearDown();
    }
};

TEST_F(HakutulosQtTest, HitsAreShownAndADoubleClickPicks) {
    for (const char* n : {"1001", "1002", "1003"})
        lisaa("Asiakkaat", {{"Numero", n}, {"Nimi", QString("Oy Asiakas %1").arg(n)}, {"Paikka", "Turku"}});
    auto& w = myynti();
    Tilausikkunat::gLaskOs(0, 1) = "asiakas";
    Hakutulos::HaeOsapuolta("lask.os.");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    QApplication::processEvents();

    QWidget* ikkuna = forms::qt::widgetOf(*f);
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), "Haun tulos");
    auto* nappi = qobject_cast<QPushButton*>(forms::qt::widgetOf(f->cmdNaytaKaikkiSarat));
    ASSERT_NE(nappi, nullptr);
    EXPECT_EQ(nappi->text(), "Näytä kaikki sarakkeet");
    auto* taulu = qobject_cast<QTableView*>(forms::qt::widgetOf(f->grdHakutulos));
    ASSERT_NE(taulu, nullptr);
    QAbstractItemModel* m = taulu->model();
    ASSERT_GE(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Pikavalinta");
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), "Ctrl A");
    EXPECT_EQ(m->data(m->index(2, 0)).toString(), "Ctrl C");
    EXPECT_EQ(m->data(m->index(1, 2)).toString(), "Oy Asiakas 1002");

    const QPoint p = taulu->visualRect(m->index(1, 2)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, taulu->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(taulu->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, taulu->viewport()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(taulu->viewport(), &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, taulu->viewport()->mapToGlobal(p), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(taulu->viewport(), &dbl);
    QApplication::processEvents();

    EXPECT_EQ(w.txtAsno.Text(), "1002");
    EXPECT_EQ(Tilausikkunat::gLaskOs(0, 1).toString(), "Oy Asiakas 1002");
    EXPECT_FALSE(f->Visible());
    EXPECT_TRUE(reports.isEmpty());
}

// Picked by the keys as the user picks in the real window: Ctrl and a hit's letter, or Down to
// a hit and Enter, each key going to where the focus is when the list opens.
TEST_F(HakutulosQtTest, TheKeysPickAHitFromTheList) {
    for (const char* n : {"1001", "1002", "1003"})
        lisaa("Asiakkaat", {{"Numero", n}, {"Nimi", QString("Oy Asiakas %1").arg(n)}, {"Paikka", "Turku"}});
    const struct {
        const char* nimi;
        std::function<void(QWidget*)> nappaimet;
        const char* odotettu;
    } tapaukset[] = {
        {"Ctrl+B", [](QWidget* w) { QTest::keyClick(w, Qt::Key_B, Qt::ControlModifier); }, "1002"},
        {"Ctrl+C", [](QWidget* w) { QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier); }, "1003"},
        {"Down, Enter",
         [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Down);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "1002"},
    };
    auto& w = myynti();
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        w.txtAsno.setText("");
        Tilausikkunat::gLaskOs(0, 1) = "asiakas";
        Hakutulos::HaeOsapuolta("lask.os.");
        frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
        ASSERT_NE(f, nullptr);
        QApplication::processEvents();
        QWidget* kohdistus = QApplication::focusWidget();
        ASSERT_NE(kohdistus, nullptr);
        EXPECT_EQ(kohdistus, forms::qt::widgetOf(f->grdHakutulos));
        t.nappaimet(kohdistus);
        QApplication::processEvents();
        EXPECT_EQ(w.txtAsno.Text(), t.odotettu);
        EXPECT_FALSE(f->Visible());
    }
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
