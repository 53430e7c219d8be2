// A workstation of the delivery-note transfer test, run as its own process: opens the sales
// window of a shared company on the headless backend and transfers a range of delivery notes
// to invoicing as a user would: File|"Lähetteet Korvio Lähetelaskutukseen...", "Lähetenro"
// picked, the bounds and the file's name typed, OK pressed, Yes to replacing an earlier file.
// One line per box and problem window on stdout, then the end:
//   LAATIKKO <text>   a message box
//   PULMA <report>    a problem window
//   VALMIS            the transfer has ended
// Usage: korvio-lahetesiirtaja <program folder> <company folder> <from> <to> <file>
#include "orders/windows/frmLahetteidenSiirto.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include "tests/orders/moniajo/ajuri/Tyoasemaohjelma.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using tyoasemaohjelma::rivi;

class Kayttaja : public forms::HeadlessBackend {
  public:
    int msgBox(const forms::MsgBoxRequest& r) override {
        rivi(QStringLiteral("LAATIKKO ") + QString(r.prompt).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (r.prompt.contains(QStringLiteral("on jo levyllä. Tallennetaanko sen päälle?")))
            return forms::vbYes;
        return r.buttonSet() == forms::vbYesNo || r.buttonSet() == forms::vbYesNoCancel ? forms::vbNo
                                                                                        : forms::vbOK;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 6) {
        std::fprintf(stderr,
                     "usage: korvio-lahetesiirtaja <program folder> <company folder> <from> <to> <file>\n");
        return 2;
    }
    forms::setBackend(std::make_unique<Kayttaja>());
    QString pulma;
    frmMyyntitilaus* w = tyoasemaohjelma::avaaMyyntiikkuna(a[1], a[2], pulma);
    if (!w) return 3;
    auto* kayttaja = static_cast<Kayttaja*>(&forms::backend());
    kayttaja->onModal<frmLahetteidenSiirto>([&](frmLahetteidenSiirto& d) {
        kayttaja->choose(d.lstKentta, QStringLiteral("Lähetenro"));
        for (forms::TextBox* b : {&d.txtAlaraja, &d.txtYlaraja, &d.txtTstoNimi})
            b->setText(QString());
        kayttaja->type(d.txtAlaraja, a[3]);
        kayttaja->type(d.txtYlaraja, a[4]);
        kayttaja->type(d.txtTstoNimi, a[5]);
        kayttaja->click(d.cmdOK);
        if (d.Visible()) kayttaja->click(d.cmdPeruuta);
    });
    kayttaja->pick(w->mnuSiirtotiedosto);
    if (!pulma.isEmpty()) rivi(QStringLiteral("PULMA ") + pulma);
    rivi(QStringLiteral("VALMIS"));
    Varastonmuutosloki::vml_Sulje();
    forms::resetAll();
    return 0;
}
