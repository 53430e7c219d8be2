// Smoke test on Qt (offscreen): the stand-in sales window drawn with its row grid set up
// over the working rows and its first header block filled.
#include "foundation/Globaalit.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/SyottoGridit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/runtime/TextFile.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QTableView>
#include <gtest/gtest.h>

// Uses plain TEST without the fixture, so the test itself prepares the folders, the database, the
// shared globals and the Qt backend before it creates a window.
TEST(TilausikkunaQt, RowGridAndHeaderBlockAreDrawn) {
    testsupport::ScratchDir scratch;
    Globaalit::resetSharedState();
    // Both folders are made before the database, since the path of Yritys.kvx lies inside Yritys.
    QDir(scratch.path()).mkpath("temp");
    QDir(scratch.path()).mkpath("Yritys");
    Globaalit::gTempKansio = scratch.path() + "/temp/";
    Globaalit::gFirmanPolku = scratch.path() + "/Yritys/";
    Globaalit::gdbkvx = Globaalit::gFirmanPolku + "Yritys.kvx";
    Globaalit::gTyovaihe = "my";
    KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
    // The last used order number is 41, so the header block filled further down has to show 42,
    // the next one.
    gViimeisinMyyntitilausnumero = "41";
    // The Qt backend is installed before the first form is created, as the test later asks for the
    // real widgets behind the controls.
    forms::qt::install();
    forms::qt::registerDataWidgets();

    Syotto::LuoMyyntitilausriviApuTietokanta();
    auto& w = forms::instance<testikkunat::TestMyyntitilaus>();
    w.Show();
    Syotto::AlustaTuoteriviGridiMyTi();
    Syotto::AlustaMyOts1Gridi();
    // Lets Qt handle the pending events before the views are inspected.
    QApplication::processEvents();

    auto* rivit = qobject_cast<QTableView*>(forms::qt::widgetOf(w.grdTuoterivit));
    ASSERT_NE(rivit, nullptr);
    EXPECT_EQ(rivit->model()->columnCount(), 29);
    EXPECT_EQ(rivit->model()->headerData(13, Qt::Horizontal).toString(), "kp-tili");
    // Hidden columns still count: column 14 is among the 29 in the model although the view does
    // not show it.
    EXPECT_TRUE(rivit->isColumnHidden(14));
    EXPECT_FALSE(rivit->isColumnHidden(0));

    auto* otsikot = qobject_cast<QTableView*>(forms::qt::widgetOf(w.grdMyOts1));
    ASSERT_NE(otsikot, nullptr);
    ASSERT_EQ(otsikot->model()->rowCount(), 15);
    EXPECT_EQ(otsikot->model()->index(0, 0).data().toString(), "Tilausnumero");
    EXPECT_EQ(otsikot->model()->index(0, 1).data().toString(), "42");

    // The forms go first, while the header arrays their grids read are still in place; the shared
    // state is reset after them.
    forms::resetAll();
    Globaalit::resetSharedState();
}
