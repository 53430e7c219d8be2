// korvio-tilaus: the desktop program. Puts the Qt windows in place, then hands over to
// the shell's start-up, which shows the company list (or opens a company straight from the
// command line "<database path under the data root>*<mode>").
#include "foundation/EuroBasYht2.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Myyntitilaus.h"
#include "platform/forms/qt/GridView.h"
#include "platform/forms/qt/QtBackend.h"
#include "printing/Tulostus.h"
#include "shell/Kaynnistys.h"
#include "shell/frmYritykset.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("korvio-tilaus"));
    // The program ends through its own Lopeta routines, never because a window closed.
    app.setQuitOnLastWindowClosed(false);
    forms::qt::install();
    forms::qt::registerDataWidgets();
    EuroBasYht2::se_AsennaPulmaIkkuna();
    Aloitus::liitokset().lopetaOhjelma = [] { QCoreApplication::quit(); };
    // The password prompt, and the windows that the company list and the exit offer open.
    Aloitus::asennaYritysluettelonIkkunat();
    // The registers and the order calculation hook themselves into the shell.
    Tilauslaskenta::asenna();
    // The sales and purchase stages open the order windows.
    Myyntitilaus::asenna();
    // Printing joins the company list's printer question.
    Tulostus::asenna();

    // The classic command line is one text; arguments split at blanks are joined back.
    const QString komentorivi = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    if (!Aloitus::Main(komentorivi)) return 0;
    return app.exec();
}
