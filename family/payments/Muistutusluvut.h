// How many item rows a reminder or an account statement of the receivables ledger takes per
// page and how many pages, counted from the row lines of its layout template.
#pragma once
#include "platform/db/Recordset.h"

#include <QString>

namespace KoRsTulosta {

// The figures that the ledger's template printing reads.
extern int gRivejaEnsimmaisella; // item rows on the first page
extern int gRivejaSeuraavilla;   // item rows on each following page
extern int gLisarivit;           // rows reserved besides the item rows
extern int gSivujaYhteensa;      // pages of the document, at least 1
// The item rows of the document to print, set by the ledger's print code.
extern db::Recordset gLomakeRivit;

// Counts the "@MUISTUTUSRIVI" lines of the reminder template at `pohja` (blocks between
// "@000MUISTUTUSRIVI" lines count again on following pages), reserves 4 rows and finds the
// least page count that takes the rows of gLomakeRivit. A template whose first page is too
// small while each following page takes 2 rows or fewer has no page count: that, an
// unreadable template or no recordset ends through the error logger (288, "KoRsTulosta",
// "AlustaMuistutusLuvut") with the figures reached so far.
void AlustaMuistutusLuvut(const QString& pohja);
// The statement twin: "@TILIOTERIVI", "@000TILIOTERIVI", 2 reserved rows, failures (286,
// "KoRsTulosta", "AlustaTilioteLuvut").
void AlustaTilioteLuvut(const QString& pohja);

} // namespace KoRsTulosta
