#include "tests/app/Kayttaja.h"

#include "app/Sovellus.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kayttaja {

namespace {

QAction* valikonKohta(QWidget* ikkuna, const QString& valikko, const QString& kohta) {
    auto* palkki = ikkuna->findChild<QMenuBar*>();
    if (!palkki) return nullptr;
    for (QAction* a : palkki->actions())
        if (a->text() == valikko && a->menu())
            for (QAction* b : a->menu()->actions())
                if (b->text() == kohta) return b;
    return nullptr;
}

// One look at the screen: true when the script is over.
bool katso(bool& lopetusValittu) {
    QWidget* modaali = QApplication::activeModalWidget();
    if (auto* kysymys = qobject_cast<QInputDialog*>(modaali)) {
        // The worker's name for the time stamps: left empty.
        QTest::keyClick(kysymys, Qt::Key_Return);
        return false;
    }
    if (auto* laatikko = qobject_cast<QMessageBox*>(modaali)) {
        if (laatikko->text() == QStringLiteral("Lopetetaanko Korvio Tilaustenkäsittely?")) {
            laatikko->button(QMessageBox::Yes)->click();
            return true;
        }
        std::fprintf(stderr, "odottamaton laatikko: %s\n", qPrintable(laatikko->text()));
        std::_Exit(kOdottamatonIkkuna);
    }
    if (modaali) return false;
    if (lopetusValittu) return false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        QWidget* ikkuna = w;
        if (!ikkuna->isVisible() || !ikkuna->windowTitle().endsWith(QStringLiteral(" - Yritykset"))) continue;
        if (QAction* lopeta = valikonKohta(ikkuna, QStringLiteral("&Tiedosto"), QStringLiteral("&Lopeta"))) {
            lopetusValittu = true;
            // Picked the way the menu does it: the action is triggered from the event loop.
            QTimer::singleShot(0, lopeta, &QAction::trigger);
        }
    }
    return false;
}

} // namespace

int ajaOhjelma(int argc, char** argv) {
    // The program sees its own name and whatever follows "--ohjelma".
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    return Sovellus::aja(n, args.data(), [] {
        auto* kello = new QElapsedTimer;
        kello->start();
        auto* lopetusValittu = new bool(false);
        auto* ajastin = new QTimer(qApp);
        QObject::connect(ajastin, &QTimer::timeout, [=] {
            if (kello->elapsed() > 60000) {
                std::fprintf(stderr, "ohjelma ei päättynyt\n");
                std::_Exit(kAikaLoppui);
            }
            if (katso(*lopetusValittu)) ajastin->stop();
        });
        ajastin->start(50);
    });
}

} // namespace kayttaja
