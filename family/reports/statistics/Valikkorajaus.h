// The product family's limit of a window's statistics and ledger menus by the user's role.
#pragma once

namespace forms {
class Form;
}

namespace Aloitus {

// Whether the role of this run gets into the statistics and the ledger (the main user and
// the viewer), and whether it keeps the statistics menu without that access (no role does).
bool fe_PaaseeTilastoihinJaReskontraan();
bool fe_SaaTilastot();

// Without access, hides the window's menus "mnuTyovaihePikakortisto" and
// "mnuTyovaiheMyyntireskontra", and "mnuTilasto" too unless the role keeps the statistics.
// Only hides, never shows; other controls (a statistics item of "mnuTilasto" among them)
// are left alone. Failures: logged (8979, "TmvAloitus").
void PaaseekoTilastoihinJaReskontraan(forms::Form& ikkuna);

} // namespace Aloitus
