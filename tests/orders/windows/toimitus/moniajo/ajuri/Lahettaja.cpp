// A workstation of the dispatch test, run as its own process: opens the sales window of a
// shared company on the headless backend and dispatches the stored orders it is given,
// one after another, as a user would: open the order from the File menu, click "Kirjaa
// lähetetyksi varastosta" and answer Yes to the delivered-quantity question. One line per
// order on stdout:
//   OK <order> <delivery-note number>
//   PULMA <order> <report>      a problem window
//   LAATIKKO <text>             a box nobody expected
// Usage: korvio-lahettaja <program folder> <company folder> <order> [<order> ...]
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Tilauslaskenta.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Myyntitilaus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"

#include "tests/orders/moniajo/ajuri/Tyoasemaohjelma.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

using tyoasemaohjelma::rivi;

class Kayttaja : public forms::HeadlessBackend {
  public:
    int msgBox(const forms::MsgBoxRequest& r) override {
        const QString& t = r.prompt;
        if (t.contains(QStringLiteral("Merkitsenkö, että ko. tavaroita on lähetetty"))) return forms::vbYes;
        if (t.contains(QStringLiteral("Palautetaanko vanha päivämäärä?"))) return forms::vbYes;
        rivi(QStringLiteral("LAATIKKO ") + QString(t).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return r.buttonSet() == forms::vbYesNo || r.buttonSet() == forms::vbYesNoCancel ? forms::vbNo
                                                                                        : forms::vbOK;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) {
        std::fprintf(stderr, "usage: korvio-lahettaja <program folder> <company folder> <order>...\n");
        return 2;
    }
    forms::setBackend(std::make_unique<Kayttaja>());
    QString pulma;
    frmMyyntitilaus* w = tyoasemaohjelma::avaaMyyntiikkuna(a[1], a[2], pulma);
    if (!w) return 3;
    auto* kayttaja = static_cast<Kayttaja*>(&forms::backend());
    for (int i = 3; i < a.size(); ++i) {
        const QString numero = a[i];
        pulma.clear();
        kayttaja->onModal<frmVanhatMyyntitilaukset>([&](frmVanhatMyyntitilaukset& v) {
            v.datMyyntitilaukset.Recordset().FindFirst(QStringLiteral("Tilausnumero = '") + numero +
                                                       QLatin1Char('\''));
            kayttaja->click(v.cmdAvaaMyyntitilaus);
        });
        kayttaja->pick(w->mnuTiedostoAvaaMyyntitilaus);
        kayttaja->click(w->cmdKirjaaLahetetyksi);
        if (!pulma.isEmpty())
            rivi(QStringLiteral("PULMA %1 %2").arg(numero, pulma));
        else
            rivi(QStringLiteral("OK %1 %2").arg(numero, LsGlobaalit::gAvattuTunniste));
        kayttaja->pick(w->mnuTiedostoTyhjennaLasku);
    }
    Varastonmuutosloki::vml_Sulje();
    forms::resetAll();
    return 0;
}
