// Default column widths that hold their texts, drawn by Qt (offscreen) and measured in the
// grid's own font: the state column of the document choosers holds its longest state, the
// row grid's product number an EAN code and its name column a product name of 30 characters.
// A text that fits shows no tooltip; the measure is the one the screen uses.
#include "tests/orders/windows/TilausikkunaFixture.h"
#include "tests/orders/windows/ruudukko/QtIkkunat.h"

#include "orders/windows/Asiakirjalistat.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

namespace {

class OletusleveydetQtTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }
    void TearDown() override {
        h = &qtikkunat::suljeJaPalaaHeadlessiin();
        Yritys::TearDown();
    }

    // Whether the table shows the text of the cell whole: the column holds the text with the
    // cell's margins, and the cell offers no tooltip of a cut text.
    static void kokonaan(QTableView* t, int rivi, int sarake, const QString& teksti) {
        SCOPED_TRACE(teksti.toStdString());
        const QModelIndex i = t->model()->index(rivi, sarake);
        ASSERT_EQ(i.data().toString(), teksti);
        const int reunat = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        EXPECT_GE(t->columnWidth(sarake), QFontMetrics(t->font()).horizontalAdvance(teksti) + reunat);
        EXPECT_FALSE(i.data(Qt::ToolTipRole).isValid());
    }

    // The list the menu shows, its state column checked while it waits for the user; then
    // the user cancels it.
    template <class V>
    void katso(forms::Menu& valikko, forms::TDBGrid V::*gridi, const QStringList& tilat) {
        bool nahty = false;
        QTimer::singleShot(0, [&] {
            V* v = forms::loadedInstance<V>();
            ASSERT_NE(v, nullptr);
            auto* taulu = qobject_cast<QTableView*>(forms::qt::widgetOf(v->*gridi));
            ASSERT_NE(taulu, nullptr);
            QApplication::processEvents();
            ASSERT_EQ(taulu->model()->rowCount(), tilat.size());
            for (int r = 0; r < tilat.size(); ++r)
                kokonaan(taulu, r, 0, tilat[r]);
            nahty = true;
            QPointer<QWidget> peruuta = forms::qt::widgetOf(v->cmdPeruuta);
            QTimer::singleShot(0, [peruuta] {
                if (peruuta) QTest::mouseClick(peruuta, Qt::LeftButton);
            });
        });
        forms::input::menuPicked(valikko);
        EXPECT_TRUE(nahty);
    }
};

// The choosers list the documents of every state; the Tila column shows each whole.
TEST_F(OletusleveydetQtTest, TheChoosersStateColumnHoldsItsLongestState) {
    const struct {
        const char* taulu;
        const char* tila;
    } tapaukset[] = {{"Myyntitilausotsikot", "tarjous"},
                     {"Myyntitilausotsikot", "lähetetty myyntitilaus"},
                     {"Ostotilausotsikot", "ostoslista"},
                     {"Ostotilausotsikot", "saapunut ostotilaus"}};
    int tunniste = 0;
    for (const auto& t : tapaukset) {
        ++tunniste;
        lisaa(t.taulu, {{"Tunniste", QString::number(tunniste)},
                        {"Tilausnumero", QString::number(100 + tunniste)},
                        {"Tila", QString::fromUtf8(t.tila)}});
    }
    frmMyyntitilaus& m = myynti();
    katso<frmVanhatMyyntitilaukset>(m.mnuTiedostoAvaaMyyntipuolenTapahtuma,
                                    &frmVanhatMyyntitilaukset::grdMyyntitilaukset,
                                    {"lähetetty myyntitilaus", "tarjous"});
    m.Unload();
    frmOstotilaus& o = osto();
    katso<frmVanhatOstotilaukset>(o.mnuTiedostoAvaaOstotilaus, &frmVanhatOstotilaukset::grdOstotilaukset,
                                  {"saapunut ostotilaus", "ostoslista"});
}

// A product whose number is a 13-digit EAN code and whose name has 30 characters, typed on the
// new row of the sales window: both show whole in the default layout.
TEST_F(OletusleveydetQtTest, TheRowGridHoldsAnEanCodeAndAThirtyCharacterName) {
    const QString numero = QStringLiteral("6417881234567");
    const QString nimi = QStringLiteral("Kuusiokoloruuvi M8x40 sinkitty");
    ASSERT_EQ(nimi.size(), 30);
    lisaa("Tuotteet", {{"Tuotenumero", numero},
                       {"Nimike", nimi},
                       {"Yksikkö", "kpl"},
                       {"Myyntihinta", 1.0},
                       {"ALVkoodi", 24.0},
                       {"Varastossa kpl", 10.0}});
    frmMyyntitilaus& w = myynti();
    QApplication::processEvents();
    // No box is expected: one that comes is named and closed, so the test goes on to tell.
    QStringList laatikot;
    QTimer vahti;
    QObject::connect(&vahti, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            laatikot << box->text();
            box->reject();
        }
    });
    vahti.start(10);
    auto* t = qobject_cast<QTableView*>(forms::qt::widgetOf(w.grdTuoterivit));
    ASSERT_NE(t, nullptr);
    const QPoint p = t->visualRect(t->model()->index(0, 0)).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, p);
    QTest::keyClicks(t, numero);
    QTest::keyClick(t, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_TRUE(laatikot.isEmpty()) << laatikot.join("\n").toStdString();
    kokonaan(t, 0, 0, numero);
    kokonaan(t, 0, 2, nimi);
}

} // namespace
