// The order windows' use of the header-field settings: the mandatory-field check run
// before saving and printing, and where the cursor starts in a new document.
//
//   bool frmMyyntitilaus::PakollisuusSallii() {
//       return Otsikkokentat::pakollisuusSallii(false, [this] { VarmistaGriditiedot(); });
//   }
#pragma once
#include <functional>

namespace Otsikkokentat {

// True when every header row marked mandatory (frmMaaritaMyOts / frmMaaritaOsOts) holds
// something besides blanks. Otherwise shows "Kenttä [<title>] on pakollinen
// täytettäväksi. ..." for the first empty one and returns false. The window's pending grid
// edits are committed first by `varmistaGriditiedot`. A failure is reported (7304, module
// "frmMyyntitilaus" / "frmOstotilaus") and gives false, so nothing is saved or printed.
bool pakollisuusSallii(bool osto, const std::function<void()>& varmistaGriditiedot = {});

// Focus for a new document of the side's window: the party name grid at row 0, column 1
// when the cursor setting says so (kursormy.oma / kursoros.oma), else the party number
// box. Nothing happens when the window is not open; a focus failure reaches the caller.
void kursorinAloituskohta(bool osto);

} // namespace Otsikkokentat
