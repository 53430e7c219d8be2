/*
 * Decides from the current role whether a window keeps its statistics and ledger menus, and hides
 * them if not. The role is asked once per call, and a role with access leaves before any control
 * is looked at.
 */
#include "family/reports/statistics/Valikkorajaus.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menu.h"
#include "shell/Roolit.h"

namespace Aloitus {

bool fe_PaaseeTilastoihinJaReskontraan() {
    const Rooli r = nykyinenRooli();
    return r == Rooli::Paakayttaja || r == Rooli::Katsoja;
}

// The same answer for every role, so at present mnuTilasto is hidden along with the other two.
bool fe_SaaTilastot() {
    return false;
}

void PaaseekoTilastoihinJaReskontraan(forms::Form& ikkuna) {
    EuroBasYht2::suojattu(8979, QStringLiteral("TmvAloitus"),
                          QStringLiteral("PaaseekoTilastoihinJaReskontraan"), [&] {
                              if (fe_PaaseeTilastoihinJaReskontraan()) return;
                              const bool tilastot = fe_SaaTilastot();
                              for (forms::Control* c : ikkuna.Controls()) {
                                  // The kind is checked before the name, so a control of another
                                  // kind with one of these names stays visible.
                                  if (c->kind() != forms::ControlKind::Menu) continue;
                                  const QString& nimi = c->Name();
                                  if (nimi == QLatin1String("mnuTyovaihePikakortisto") ||
                                      nimi == QLatin1String("mnuTyovaiheMyyntireskontra") ||
                                      (nimi == QLatin1String("mnuTilasto") && !tilastot))
                                      c->setVisible(false);
                              }
                          });
    // Stands outside the guarded block, so the early return above, which leaves only the lambda,
    // still gets here.
    forms::setMousePointer(forms::vbDefault);
}

} // namespace Aloitus
