// Start-up module: the shared variables that the program's start-up sets once for the
// whole run and that every stage reads.
#pragma once
#include <QString>

namespace Aloitus {

// Table name of the supplier register in the company database; used in square
// brackets in SQL.
extern QString gToimittajaTaulu;

// The user's role, fixed by the start-up password lock for the whole run: exactly one
// flag is true. Before the lock the main user is the default.
extern bool gPaakayttaja;        // main user
extern bool gVarastotyontekija;  // warehouse worker
extern bool gMyyja;              // seller
extern bool gKatsoja;            // viewer

// Key of the scrambler of the role-options file "nakyma.oma"; an installation setting
// read at start-up (see Salasanat.h), shared by every workstation of the data root.
extern QString gSalausavain;

} // namespace Aloitus
