// The product family's help commands, the company-list helper, the module-level commit of
// an order window's header grids, and the dot-copy entry points of grid editing.
#pragma once

namespace forms {
class Form;
class Grid;
class DataControl;
} // namespace forms
class frmMyyntitilaus;
class frmOstotilaus;

namespace TmvGlobaalit {

// Help on the current topic: the key F1 to the active window, waiting until it is handled.
// Failures: logged (2, "TmvGlobaalit").
void OhjeAihe();
// The help file's contents, its search and help on help. This program's help is its manual,
// so each opens the manual as "Avaa ohjekirja" does. Failures: logged (1, 3, 4).
void OhjeSisallys(forms::Form& ikkuna);
void OhjeOhje(forms::Form& ikkuna);
void OhjeEtsi(forms::Form& ikkuna);
// Unloads the company list and shows it anew. Failures reach the caller.
void NaytaYritysluettelo();
// Activates the order window and commits the pending cell edits of its header grids
// (Tilaussyotto::VarmistaGriditiedot). Failures: logged (5035, "TmvGlobaalit").
void GlobVarmistaGriditiedot(frmMyyntitilaus& ikkuna);
void GlobVarmistaGriditiedot(frmOstotilaus& ikkuna);

} // namespace TmvGlobaalit

namespace EuroBasYht2 {

// The dot copy ("." or "," typed first takes the text of the row or record above) under the
// family's names; failures are logged with 8961 under these names.
void se_GridPisteellaKopiointi2(forms::Grid& grid);
void se_GridPisteellaKopiointi(forms::Grid& grid, forms::DataControl& data);

} // namespace EuroBasYht2
