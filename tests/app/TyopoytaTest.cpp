// The real program's windows on the Qt backend, driven in-process with real key events: the
// company list opens the highlighted company with Enter, the sales stage then has the focus
// in its order window, and the boxes carry the company's name.
#include "app/Sovellus.h"
#include "foundation/Globaalit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Salasanat.h"
#include "shell/frmYritykset.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class TyopoytaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globaalit::resetSharedState();
        forms::resetAll();
        Sovellus::valmistele();
        juuri = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + "/korvio";
        // Plays the user at every modal box: the worker's name is left empty; any other box
        // is noted and answered with its default button.
        vastaaja = new QTimer;
        QObject::connect(vastaaja, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* d = qobject_cast<QInputDialog*>(m)) {
                QTest::keyClick(d, Qt::Key_Return);
            } else if (auto* b = qobject_cast<QMessageBox*>(m)) {
                laatikot << b->text();
                QTest::keyClick(b, Qt::Key_Return);
            }
        });
        vastaaja->start(20);
    }
    void TearDown() override {
        delete vastaaja;
        forms::resetAll();
        QApplication::processEvents();
        forms::setBackend(nullptr);
        Globaalit::resetSharedState();
    }
    // A company in a data root whose first run has written the no-password file.
    void teeYritys(const QString& kansio, const QString& nimi) {
        QDir().mkpath(juuri);
        if (!QFile::exists(juuri + "/konavok.oma")) Aloitus::se_KirjoitaSalasana(juuri + "/konavok.oma", {});
        const QString polku = juuri + "/" + kansio;
        QDir().mkpath(polku);
        QFile f(polku + "/perus.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("NIMI = " + nimi + "\r\n").toLatin1());
        f.close();
        KoAstuote::LuoUusiTietokanta(polku + "/" + kansio + ".kvx");
    }
    static void settle() {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
    }
    QString juuri;
    QTimer* vastaaja = nullptr;
    QStringList laatikot;
};

TEST_F(TyopoytaTest, EnterInTheCompanyListOpensTheCompanyAndTheOrderWindowHasTheFocus) {
    teeYritys("makinen", "Makisen Puutarha Oy");
    ASSERT_TRUE(Aloitus::Main(QString()));
    settle();
    frmYritykset* lista = forms::loadedInstance<frmYritykset>();
    ASSERT_NE(lista, nullptr);
    auto* taulukko = qobject_cast<QTableView*>(forms::qt::widgetOf(lista->grdYritykset));
    ASSERT_NE(taulukko, nullptr);
    taulukko->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClick(taulukko, Qt::Key_Return);
    settle();

    ASSERT_TRUE(Aloitus::gYritysAvattu);
    EXPECT_EQ(Globaalit::gYrityksenNimi, "Makisen Puutarha Oy");
    // Boxes of the sales stage carry the company, not a title left from an earlier stage.
    EXPECT_EQ(forms::applicationTitle(),
              QStringLiteral("KORVIO TILAUSTENKÄSITTELY - Makisen Puutarha Oy"));
    // The user's first keys go to the order window, not into a register's grid.
    frmMyyntitilaus* tilaus = forms::loadedInstance<frmMyyntitilaus>();
    ASSERT_NE(tilaus, nullptr);
    EXPECT_EQ(forms::ActiveForm(), tilaus);
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_NE(fokus, nullptr);
    EXPECT_TRUE(forms::qt::widgetOf(*tilaus)->isAncestorOf(fokus)) << fokus->objectName().toStdString();
    EXPECT_TRUE(laatikot.isEmpty()) << laatikot.join(" | ").toStdString();
}

} // namespace
