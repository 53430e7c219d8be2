// The real program on the Qt backend, driven in-process with real key events: a company
// in a data root of the test's own, opened from the company list, and the user's keys sent
// where the user's would go, with every modal box answered as the test says.
#pragma once
#include "app/Sovellus.h"
#include "foundation/Globaalit.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Salasanat.h"
#include "shell/frmYritykset.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tyopoyta {

class Tyopoyta : public ::testing::Test {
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
            } else if (m && ikkunassa) {
                // A window of the program's own: the test's script plays the user there once.
                auto kasikirjoitus = std::move(ikkunassa);
                ikkunassa = nullptr;
                kasikirjoitus(m);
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
    // Opens the company from the list with Enter: the sales stage with its order window.
    // `ennen` may put files into the company folder first.
    frmMyyntitilaus* avaaMyyntivaihe(const std::function<void(const QString& kansio)>& ennen = {}) {
        // A company of this test's own, not one an earlier test left in the data root.
        QDir(juuri).removeRecursively();
        teeYritys("makinen", "Makisen Puutarha Oy");
        if (ennen) ennen(juuri + "/makinen/");
        if (!Aloitus::Main(QString())) return nullptr;
        settle();
        frmYritykset* lista = forms::loadedInstance<frmYritykset>();
        if (!lista) return nullptr;
        QWidget* taulukko = forms::qt::widgetOf(lista->grdYritykset);
        taulukko->setFocus(Qt::MouseFocusReason);
        settle();
        QTest::keyClick(taulukko, Qt::Key_Return);
        settle();
        return forms::loadedInstance<frmMyyntitilaus>();
    }
    void sql(const QString& lause) {
        db::Database d = db::OpenDatabase(Globaalit::gdbkvx);
        d.Execute(lause);
        d.Close();
    }
    // A key as the user presses it: into the open menu, else the focused widget, else the
    // active window.
    static void paina(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* w = QApplication::activePopupWidget();
        if (!w) w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        ASSERT_NE(w, nullptr) << "no window takes the keys";
        QTest::keyClick(w, static_cast<Qt::Key>(key), mods);
        settle();
    }
    // Enter on the focused widget once the script's own turn is over, so that the boxes it
    // brings up are answered (a timer does not fire again inside its own turn).
    static void enterPian() {
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::focusWidget()) QTest::keyClick(w, Qt::Key_Return);
        });
    }
    static std::string nimi(QWidget* w) {
        return w ? w->objectName().toStdString() : std::string("(ei mitään)");
    }
    QString juuri;
    QTimer* vastaaja = nullptr;
    QStringList laatikot;
    std::function<void(QWidget*)> ikkunassa;
};

} // namespace tyopoyta
