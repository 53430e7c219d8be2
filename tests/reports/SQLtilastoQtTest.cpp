// The SQL report window drawn by Qt (offscreen): a query without end is stopped by a real
// Esc key press while it runs, the window showing meanwhile that it runs.
#include "tests/reports/TilastoFixture.h"

#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace raportit {
namespace {

class SQLtilastoQt : public TilastoTest {
  protected:
    void SetUp() override {
        TilastoTest::SetUp();
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }
    void TearDown() override {
        forms::resetAll();
        QApplication::processEvents();
        h = &forms::installHeadless();
        TilastoTest::TearDown();
    }
};

TEST_F(SQLtilastoQt, EscPressedWhileAQueryRunsStopsIt) {
    kanta.Execute("CREATE TABLE Sata (n LONG)");
    kanta.BeginTrans();
    for (int i = 0; i < 100; ++i)
        kanta.Execute(QStringLiteral("INSERT INTO Sata (n) VALUES (%1)").arg(i));
    kanta.CommitTrans();

    bool nakyiAjossa = false, poistuiAjosta = false, ikkunaJai = false;
    QString nappi;
    int tulosrivit = -1;
    QTimer::singleShot(0, [&] {
        auto* w = forms::loadedInstance<frmSQLtilasto>();
        ASSERT_NE(w, nullptr);
        QApplication::processEvents();
        w->txtKysely.setText("SELECT a.n, b.n, c.n, d.n, e.n FROM Sata a, Sata b, Sata c, Sata d, Sata e");
        // While the query runs: the running line and its button show; then Esc, as a key.
        QTimer::singleShot(400, [&, w] {
            auto* keskeyta = qobject_cast<QPushButton*>(forms::qt::widgetOf(w->cmdKeskeyta));
            auto* ajossa = qobject_cast<QLabel*>(forms::qt::widgetOf(w->lblAjossa));
            nakyiAjossa = keskeyta && keskeyta->isVisible() && ajossa && ajossa->isVisible();
            nappi = keskeyta ? keskeyta->text() : QString();
            QWidget* kohde =
                QApplication::focusWidget() ? QApplication::focusWidget() : forms::qt::widgetOf(*w);
            QTest::keyClick(kohde, Qt::Key_Escape);
        });
        auto* suorita = qobject_cast<QPushButton*>(forms::qt::widgetOf(w->cmdSuorita));
        ASSERT_NE(suorita, nullptr);
        QTest::mouseClick(suorita, Qt::LeftButton);
        // Back here once the query stopped.
        poistuiAjosta = !w->cmdKeskeyta.Visible() && w->cmdSuorita.Enabled();
        ikkunaJai = w->isLoaded() && forms::qt::widgetOf(*w) && forms::qt::widgetOf(*w)->isVisible();
        tulosrivit = w->dat.Recordset().isNothing() ? -1 : w->dat.Recordset().RecordCount();
        w->Unload();
    });
    frmSQLtilasto::LuoKyselyita();
    EXPECT_TRUE(nakyiAjossa);
    EXPECT_EQ(nappi, "&Keskeytä");
    EXPECT_TRUE(poistuiAjosta);
    EXPECT_TRUE(ikkunaJai);
    EXPECT_LT(tulosrivit, 1000000); // nothing like the whole cross join was kept
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
} // namespace raportit
