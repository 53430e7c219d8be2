// Start-up module: the shared variables that the program's start-up sets once for the
// whole run and that every stage reads.
#pragma once
#include <QString>

namespace Aloitus {

// Table name of the supplier register in the company database; used in square
// brackets in SQL.
extern QString gToimittajaTaulu;

} // namespace Aloitus
