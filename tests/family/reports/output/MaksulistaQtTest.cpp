// The payment list drawn by the Qt backend inside the main window: the sum boxes stand under
// their Double columns. With KORVIO_KUVAT set to a folder the window is also saved as a
// picture there, for a person to look at.
#include "family/reports/output/Maksulista.h"

#include "output/frmRuudulle.h"
#include "platform/db/Database.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"
#include "shell/frmMDI.h"
#include "tests/support/YritysFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QThread>
#include <QWidget>

namespace {

class MaksulistaQtTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        forms::qt::install();
        forms::qt::registerDataWidgets();
    }
    void TearDown() override {
        forms::resetAll();
        QApplication::processEvents();
        h = &forms::installHeadless();
        YritysTesti::TearDown();
    }
};

TEST_F(MaksulistaQtTest, TheSumBoxesStandUnderTheirColumns) {
    db::Database kanta = db::CreateDatabase(scratch.file("maksut.db"));
    kanta.Execute(
        "CREATE TABLE Maksut (Tunniste TEXT(10), Laji TEXT(10), Saaja TEXT(50), Tili TEXT(20), "
        "Viite TEXT(20), Summa DOUBLE, Selite TEXT(50), Kulut DOUBLE, Pvm TEXT(10), [Eräpäivä] TEXT(10))");
    const char* rivit[] = {
        "('1', 'L', 'Alfa Oy', 'FI21 1234 5600 0007 85', '13', 1000000, 'Toimitus 1', NULL, '1.2.', "
        "'15.2.2024')",
        "('2', 'L', 'Beta Ky', 'FI79 4006 1020 0031 88', '26', 234567.891, 'Toimitus 2', NULL, '2.2.', "
        "'16.2.2024')",
        "('3', 'H', 'Äänekosken Öljy Oy', 'FI14 1009 3000 1234 58', '39', 1250.5, 'Lämmitysöljy', NULL, "
        "'3.2.', "
        "'17.2.2024')",
    };
    for (const char* r : rivit)
        kanta.Execute(QString("INSERT INTO Maksut VALUES ") + r);
    frmMDI& paa = forms::instance<frmMDI>();
    paa.setCaption("KORVIO OSTORESKONTRA - Testi Oy");
    paa.Show();
    paa.setWindowState(forms::vbNormal);
    paa.Move(0, 0, 18000, 12000);
    QApplication::processEvents();
    db::Recordset rs = kanta.OpenRecordset("SELECT * FROM Maksut", db::dbOpenSnapshot);
    EuroBasYht2::se_RsRuudulleMaksulista(rs);
    QApplication::processEvents();
    frmRuudulle* w = forms::loadedInstance<frmRuudulle>();
    ASSERT_NE(w, nullptr);
    w->setCaption("Maksulista");
    QApplication::processEvents();

    QWidget* ruudukko = forms::qt::widgetOf(w->grdRuudulle);
    ASSERT_NE(ruudukko, nullptr);
    auto* taulu = qobject_cast<QTableView*>(ruudukko);
    if (!taulu) taulu = ruudukko->findChild<QTableView*>();
    ASSERT_NE(taulu, nullptr);
    EXPECT_EQ(taulu->model()->data(taulu->model()->index(0, 5)).toString(), "1000000,00");
    // The slivers stay slivers on screen.
    for (int i : {0, 1, 3})
        EXPECT_LE(taulu->columnWidth(i), 4) << i;
    for (int i : {5, 7}) {
        QWidget* laatikko = forms::qt::widgetOf(w->lblSumma[i]);
        ASSERT_NE(laatikko, nullptr);
        EXPECT_TRUE(laatikko->isVisible());
        // The box's left edge is the column's left edge, in the window's own coordinates (the
        // record selectors are drawn a few pixels narrower than the 320 twips the boxes allow).
        const int sarakkeenVasen =
            taulu->viewport()
                ->mapTo(laatikko->parentWidget(), QPoint(taulu->columnViewportPosition(i), 0))
                .x();
        EXPECT_NEAR(laatikko->x(), sarakkeenVasen, 8) << i;
        // The box shows its whole sum ("1 235 818,39" under Summa), inside its own frame.
        auto* teksti = laatikko->findChild<QLabel*>();
        ASSERT_NE(teksti, nullptr);
        EXPECT_LE(teksti->x() + teksti->width(), laatikko->width());
        EXPECT_GE(teksti->contentsRect().width(), teksti->fontMetrics().horizontalAdvance(teksti->text()))
            << teksti->text().toStdString();
    }
    EXPECT_EQ(w->lblSumma[5].Caption(), "1 235 818,39");
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    const QByteArray kansio = qgetenv("KORVIO_KUVAT");
    if (!kansio.isEmpty()) {
        forms::qt::widgetOf(paa)->grab().save(QString::fromLocal8Bit(kansio) + "/maksulista.png");
        // Held on screen for a screenshot of a real display.
        const int odota = qEnvironmentVariableIntValue("KORVIO_ODOTA_MS");
        for (int t = 0; t < odota; t += 50) {
            QApplication::processEvents();
            QThread::msleep(50);
        }
    }
}

} // namespace
