#include "tests/app/Kayttaja.h"

#include "app/Sovellus.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/os/FakeOs.h"
#include "platform/forms/Forms.h"
#include "platform/forms/qt/QtBackend.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/Kaynnistys.h"
#include "shell/frmYritykset.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The way out the script takes: "valikko" (Tiedosto|Lopeta), "pulma" (Lopeta in the problem
// window of a failed routine) or "paivitys" (Ohje|Päivitä ohjelma netistä). "avaa" is a
// workstation that opens the highlighted company of the list with Enter once the file named by
// KORVIO_TESTI_LAHTO is there (so that several open at once), and then ends.
QString tapa = QStringLiteral("valikko");

// What the workstation of "avaa" saw, a line each on the standard output: "LISTA" once the
// company list is up, "LAATIKKO <text>" for each box, "PULMA <report>" for each problem window,
// and at the end "AVATTU 1" or "AVATTU 0".
void kerro(const QString& rivi) {
    QString r = rivi;
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stdout, "%s\n", qPrintable(r));
    std::fflush(stdout);
}

// One look of the workstation of "avaa": boxes are told and answered with Enter; the company is
// opened once the start is given, and the process ends when the opening is over.
void avaaKatso(bool& painettu) {
    QWidget* modaali = QApplication::activeModalWidget();
    if (auto* laatikko = qobject_cast<QMessageBox*>(modaali)) {
        kerro(QStringLiteral("LAATIKKO ") + laatikko->text());
        QTest::keyClick(laatikko, Qt::Key_Return);
        return;
    }
    if (auto* kysymys = qobject_cast<QInputDialog*>(modaali)) {
        QTest::keyClick(kysymys, Qt::Key_Return);
        return;
    }
    if (modaali || painettu) return;
    frmYritykset* lista = forms::loadedInstance<frmYritykset>();
    if (!lista || !lista->Visible()) return;
    static bool kerrottu = false;
    if (!kerrottu) kerro(QStringLiteral("LISTA"));
    kerrottu = true;
    if (!QFileInfo::exists(QFile::decodeName(qgetenv("KORVIO_TESTI_LAHTO")))) return;
    painettu = true;
    QTimer::singleShot(0, [] {
        frmYritykset* l = forms::loadedInstance<frmYritykset>();
        QWidget* taulukko = l ? forms::qt::widgetOf(l->grdYritykset) : nullptr;
        if (taulukko) {
            taulukko->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(taulukko, Qt::Key_Return);
        }
        kerro(QStringLiteral("AVATTU ") + (Aloitus::gYritysAvattu ? QStringLiteral("1") : QStringLiteral("0")));
        std::_Exit(0);
    });
}

QAbstractButton* painike(QWidget* ikkuna, const QString& teksti) {
    for (QAbstractButton* b : ikkuna->findChildren<QAbstractButton*>())
        if (b->text() == teksti && b->isVisible()) return b;
    return nullptr;
}

// One look at the screen: true when the script is over.
bool katso(bool& lopetusValittu) {
    QWidget* modaali = QApplication::activeModalWidget();
    if (auto* laatikko = qobject_cast<QMessageBox*>(modaali)) {
        const QString t = laatikko->text();
        if (t.startsWith(QStringLiteral("Tämä valinta lopettaa ohjelman ajon")) ||
            t == QStringLiteral("Vahvista vielä lopetus") ||
            t.startsWith(QStringLiteral("Ohjelma sammutetaan, jotta päivitys"))) {
            laatikko->button(QMessageBox::Yes)->click();
            return false;
        }
    }
    if (modaali && !qobject_cast<QMessageBox*>(modaali) && !qobject_cast<QInputDialog*>(modaali)) {
        // The problem window: its Lopeta.
        if (QAbstractButton* lopeta = painike(modaali, QStringLiteral("&Lopeta"))) {
            QTimer::singleShot(0, lopeta, &QAbstractButton::click);
            return false;
        }
    }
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
        if (tapa == QLatin1String("pulma")) {
            // A routine fails: the error logger shows the problem window.
            lopetusValittu = true;
            QTimer::singleShot(0, [] {
                EuroBasYht2::suojattu(1, QStringLiteral("testi"), QStringLiteral("kaatuva"),
                                      [] { korvio::raise(korvio::err::InvalidProcedureCall); });
            });
            continue;
        }
        const QString valikko = tapa == QLatin1String("paivitys") ? QStringLiteral("&Ohje") : QStringLiteral("&Tiedosto");
        const QString kohta =
            tapa == QLatin1String("paivitys") ? QStringLiteral("&Päivitä ohjelma netistä") : QStringLiteral("&Lopeta");
        if (QAction* lopeta = valikonKohta(ikkuna, valikko, kohta)) {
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
    int i = 2;
    if (argc > 2 && std::strncmp(argv[2], "--tapa=", 7) == 0) tapa = QString::fromLatin1(argv[i++] + 7);
    for (; i < argc; ++i)
        args.push_back(argv[i]);
    // The update path opens the download page in the browser: recorded, never opened.
    static os::FakeOs* selain = nullptr;
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    return Sovellus::aja(n, args.data(), [] {
        if (tapa == QLatin1String("paivitys")) {
            selain = new os::FakeOs;
            // The maker's site, as an installation configures it.
            Globaalit::gTukisivusto = QStringLiteral("https://tuki.example.fi/");
        }
        auto* kello = new QElapsedTimer;
        kello->start();
        auto* lopetusValittu = new bool(false);
        auto* ajastin = new QTimer(qApp);
        if (tapa == QLatin1String("avaa"))
            EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& raportti, const QString&) {
                kerro(QStringLiteral("PULMA ") + raportti);
                return true;
            };
        QObject::connect(ajastin, &QTimer::timeout, [=] {
            if (kello->elapsed() > 60000) {
                std::fprintf(stderr, "ohjelma ei päättynyt\n");
                std::_Exit(kAikaLoppui);
            }
            if (tapa == QLatin1String("avaa"))
                avaaKatso(*lopetusValittu);
            else if (katso(*lopetusValittu))
                ajastin->stop();
        });
        ajastin->start(50);
    });
}

} // namespace kayttaja
