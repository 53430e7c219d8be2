// The SQL report window drawn by Qt (offscreen): a query without end is stopped by a real
// Esc key press while it runs, the window showing meanwhile that it runs; the question dialog
// of a statistic answered from the keyboard alone.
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

// A statistic's questions answered by keys alone: the period typed into its two boxes with Tab
// between them, and Enter in the last one presses OK, with or without the party search whose
// "Hae ensimmäinen" Enter presses in the other boxes.
TEST_F(SQLtilastoQt, EnterInTheLastDateBoxPressesOK) {
    const struct {
        short indeksi;
        const char* otsikko;
        bool osapuoli;
        int rivit;
    } tapaukset[] = {
        {0, "Asiakkaan tilaukset", true, 1},
        {6, "Myynti tuotteittain", false, 2},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.otsikko);
        QString otsikko, haettu;
        bool jaiAuki = false;
        int rivit = -1;
        // Where the keys go: the focused widget, else the active window.
        const auto kohde = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        };
        QTimer::singleShot(0, [&] {
            auto* d = forms::loadedInstance<frmSQLkysymys>();
            ASSERT_NE(d, nullptr);
            QApplication::processEvents();
            otsikko = d->Caption();
            if (t.osapuoli) {
                // Enter in the search box finds the party, as "Hae ensimmäinen" does.
                ASSERT_EQ(forms::ActiveControl(), &d->txtNimi);
                QTest::keyClicks(kohde(), "Alfa");
                QTest::keyClick(kohde(), Qt::Key_Return);
                QApplication::processEvents();
                haettu = d->txtVastaus[0].Text();
                d->txtVastaus[1].SetFocus();
                QApplication::processEvents();
            }
            ASSERT_EQ(forms::ActiveControl(), &d->txtVastaus[1]);
            QTest::keyClicks(kohde(), "1.1.2005");
            QTest::keyClick(kohde(), Qt::Key_Tab);
            QTest::keyClicks(kohde(), "31.12.2005");
            QTest::keyClick(kohde(), Qt::Key_Return);
            QApplication::processEvents();
            // A dialog that Enter left open is closed here, so that the test goes on to tell.
            if (auto* auki = forms::loadedInstance<frmSQLkysymys>(); auki && auki->Visible()) {
                jaiAuki = true;
                auki->cmdPeruuta.Click();
                return;
            }
            // The report window that OK leads to is read and closed once it shows.
            QTimer* odotus = new QTimer(qApp);
            QObject::connect(odotus, &QTimer::timeout, [&, odotus] {
                auto* r = forms::loadedInstance<frmSQLtilasto>();
                if (!r || !r->Visible()) return;
                odotus->deleteLater();
                const db::Recordset rs = r->dat.Recordset();
                rivit = rs.isNothing() ? -1 : rs.RecordCount();
                r->Unload();
            });
            odotus->start(10);
        });
        SQLtilastot::AjaSQL(t.indeksi, "myynti");
        QApplication::processEvents();
        EXPECT_EQ(otsikko, t.otsikko);
        if (t.osapuoli) EXPECT_EQ(haettu, "100");
        EXPECT_FALSE(jaiAuki);
        EXPECT_EQ(rivit, t.rivit);
        EXPECT_EQ(SQLtilastot::gTilasto.Vastaus[2], jaiAuki ? QString() : QStringLiteral("31.12.2005"));
    }
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
} // namespace raportit
