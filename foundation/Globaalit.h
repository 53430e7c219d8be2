// Shared variables that the foundation library reads and the start-up, the company
// opening and the work stages set, and the one call that resets all shared state.
#pragma once
#include <QString>

#include <functional>

namespace Globaalit {

// Folders. Folder variables end in "/" once set.
extern QString gDataKansio;      // the data root
extern QString gTempKansio;      // the temporary folder
extern QString gFirmanPolku;     // the open company's folder
extern QString gYrityksenNimi;   // the open company's name
extern QString gdbkvx;           // the open company's database file
extern QString gOhjelmanKansio;  // where ainehake.oma is looked for; "" = the program's folder

// Stage code of the work stage: "my", "os", "tk", "ak", "mk", "pk".
extern QString gTyovaihe;

// Currency word of money amounts ("EURO" or "mk") and the markka factor (markkas per
// euro; 0 until EuroBasYht2::fe_Muuntokerroin sets it).
extern QString gRahayksikko;
extern double gMuuntokerroin;

// The application title in reports (follows the main window's caption once a stage
// opens), the version date, and the product code.
extern QString gSovelluksenOtsikko;
extern QString gVersioPvm;
extern QString gTuotekoodi;

// The maker's web site; support paths are appended to it. A setting, never built in.
extern QString gTukisivusto;
// The maker's remote-support page (where its client is fetched). A setting.
extern QString gEtatukiOsoite;

// Puts every shared variable of the program back to its start value. Modules above
// the foundation register their own reset with addSharedStateReset() once.
void resetSharedState();
void addSharedStateReset(std::function<void()> reset);

} // namespace Globaalit

using namespace Globaalit;  // the shared variables are read unqualified, as they were named
