// The product and customer windows drawn by the Qt backend on the offscreen platform: the
// register grid shows the table's rows and columns, the window its caption and menus.
#include "IkkunatFixture.h"

#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"
#include "registers/frmAsiakas.h"
#include "registers/frmTuote.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

using namespace ikkunatesti;

namespace {
QTableView* taulukko(const forms::Control& grid) {
    QWidget* w = forms::qt::widgetOf(grid);
    if (!w) return nullptr;
    if (auto* t = qobject_cast<QTableView*>(w)) return t;
    return w->findChild<QTableView*>();
}
} // namespace

class QtSavutesti : public IkkunaTest {
  protected:
    void SetUp() override {
        IkkunaTest::SetUp();
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }
    void TearDown() override {
        forms::resetAll();
        QApplication::processEvents();
        // The fixture's headless backend went away with the Qt one in place; a fresh one.
        h = &forms::installHeadless();
        IkkunaTest::TearDown();
    }
};

TEST_F(QtSavutesti, TheRegisterWindowsDrawTheirGridsWithTheTablesRows) {
    aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('T1', 'Ruuvi', 12)",
         "INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) VALUES ('T2', 'Mutteri', 3)",
         "INSERT INTO Asiakkaat (Numero, Nimi) VALUES ('1001', 'Äänekosken Öljy Oy')"});
    frmTuote& t = forms::instance<frmTuote>();
    frmAsiakas& a = forms::instance<frmAsiakas>();
    QApplication::processEvents();

    auto* tuotteet = taulukko(t.grdTuote);
    ASSERT_NE(tuotteet, nullptr);
    ASSERT_NE(tuotteet->model(), nullptr);
    // The records and the new-row line; one column per field.
    EXPECT_EQ(tuotteet->model()->rowCount(), 3);
    EXPECT_EQ(tuotteet->model()->columnCount(), t.grdTuote.ColumnCount());
    EXPECT_EQ(tuotteet->model()->data(tuotteet->model()->index(1, 2)).toString(), "Mutteri");
    EXPECT_EQ(tuotteet->model()->headerData(12, Qt::Horizontal).toString(), "Myyty euro");

    auto* asiakkaat = taulukko(a.grdAsiakas);
    ASSERT_NE(asiakkaat, nullptr);
    EXPECT_EQ(asiakkaat->model()->data(asiakkaat->model()->index(0, 0)).toString(), "Äänekosken Öljy Oy");
    QWidget* ikkuna = forms::qt::widgetOf(a);
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_TRUE(ikkuna->windowTitle().contains("Asiakas: 1001"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(QtSavutesti, PricesShowTwoDecimalsAndHeadingsAreNotClipped) {
    aja({"INSERT INTO Tuotteet (Tuotenumero, Nimike, Myyntihinta, Ostohinta) VALUES ('T1', 'Ruuvi', 2.9, "
         "1.2)"});
    frmTuote& t = forms::instance<frmTuote>();
    QApplication::processEvents();
    auto* tuotteet = taulukko(t.grdTuote);
    ASSERT_NE(tuotteet, nullptr);
    const QFontMetrics fm(tuotteet->horizontalHeader()->font());
    for (int c = 0; c < t.grdTuote.ColumnCount(); ++c) {
        const forms::GridColumn& sarake = t.grdTuote.Columns(c);
        const QString teksti = tuotteet->model()->data(tuotteet->model()->index(0, c)).toString();
        if (sarake.DataField() == "Myyntihinta") EXPECT_EQ(teksti, "2,90");
        if (sarake.DataField() == "Ostohinta") EXPECT_EQ(teksti, "1,20");
        if (sarake.DataField() == "Nimike") EXPECT_EQ(teksti, "Ruuvi");
        if (!tuotteet->isColumnHidden(c))
            EXPECT_GE(tuotteet->columnWidth(c), fm.horizontalAdvance(sarake.Caption()))
                << sarake.Caption().toStdString();
    }
    EXPECT_TRUE(reports.isEmpty());
}
