/*
 * Gives menus and windows short entry points for help, the company list, order grids and dot
 * copying, and passes the work on to other modules. The three manual commands share avaaOhjekirja,
 * and the two order windows share one template. Those helpers and OhjeAihe run their work under
 * EuroBasYht2::suojattu and then restore the normal mouse pointer.
 */
#include "family/reports/tools/TmvOhjeet.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "registers/KoGlobaalit.h"
#include "shell/frmYritykset.h"

namespace TmvGlobaalit {

namespace {

const QString kModuuli = QStringLiteral("TmvGlobaalit");

// The code and routine name serve only the error log; the page opened is the same for each caller.
void avaaOhjekirja(int koodi, const char* rutiini) {
    EuroBasYht2::suojattu(koodi, kModuuli, QString::fromLatin1(rutiini),
                          [] { EuroBasYhteinen::se_AvaaNettisivu(3); });
    forms::setMousePointer(forms::vbDefault);
}

// A template because the two window classes are separate types. The window gets the focus before
// its grids are committed.
template <class W> void varmistaOtsikkogridit(W& ikkuna) {
    EuroBasYht2::suojattu(5035, kModuuli, QStringLiteral("GlobVarmistaGriditiedot"), [&] {
        ikkuna.SetFocus();
        Tilaussyotto::VarmistaGriditiedot(ikkuna);
    });
    forms::setMousePointer(forms::vbDefault);
}

} // namespace

void OhjeAihe() {
    EuroBasYht2::suojattu(2, kModuuli, QStringLiteral("OhjeAihe"),
                          [] { KoGlobaalit::LahetaNappaimia(QStringLiteral("{F1}"), true); });
    forms::setMousePointer(forms::vbDefault);
}

void OhjeSisallys(forms::Form&) {
    avaaOhjekirja(1, "OhjeSisallys");
}

void OhjeOhje(forms::Form&) {
    avaaOhjekirja(4, "OhjeOhje");
}

void OhjeEtsi(forms::Form&) {
    avaaOhjekirja(3, "OhjeEtsi");
}

void NaytaYritysluettelo() {
    // loadedInstance gives null when the list is not loaded, so nothing is created just to be
    // unloaded. The unloading makes the next line show a newly loaded list.
    if (frmYritykset* luettelo = forms::loadedInstance<frmYritykset>()) luettelo->Unload();
    forms::instance<frmYritykset>().Show();
}

void GlobVarmistaGriditiedot(frmMyyntitilaus& ikkuna) {
    varmistaOtsikkogridit(ikkuna);
}

void GlobVarmistaGriditiedot(frmOstotilaus& ikkuna) {
    varmistaOtsikkogridit(ikkuna);
}

} // namespace TmvGlobaalit

namespace EuroBasYht2 {

// The name passed on is the one the log shows, so it should stay equal to this function's name.
void se_GridPisteellaKopiointi2(forms::Grid& grid) {
    se_TrueGridPisteellaKopiointi2(grid, QStringLiteral("se_GridPisteellaKopiointi2"));
}

void se_GridPisteellaKopiointi(forms::Grid& grid, forms::DataControl& data) {
    se_TrueGridPisteellaKopiointi(grid, data, QStringLiteral("se_GridPisteellaKopiointi"));
}

} // namespace EuroBasYht2
