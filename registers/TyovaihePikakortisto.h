// The quick register's launchers: any table of the company database, with the lookup
// windows its price and companion tables need, or any table of a database the user picks.
#pragma once

namespace Tyovaihe {

// Quick register over a table of the company database (the caller has unloaded the main
// window). Failures go to the error logger (8079, "Työvaihe", "KaynnistaPikakortistoTasta").
void KaynnistaPikakortistoTasta();
// Quick register over a table of a database chosen in a file dialog (8980).
void KaynnistaPikakortistoValitusta();

} // namespace Tyovaihe
