// Shared state of saving and reopening stored documents, read and set by the order
// windows, the numbering, the stock postings and the loaders of stored documents.
#pragma once
#include "platform/db/Recordset.h"

#include <QString>

namespace LsGlobaalit {

// The window holds a stored document opened for correction: the next save replaces it
// under gAvattuTunniste and skips the free-number search.
extern bool gTallennettuAuki;
// Tunniste (a delivery note: Laskuntunniste) of the last document loaded into a window.
extern QString gAvattuTunniste;
// The stored document of the sales window is a delivery note (Läheteotsikot), not an order:
// gAvattuTunniste names a note, whatever kind the window shows now.
extern bool gAvattuLahete;
// The open document has changes that are not saved.
extern bool gMuutoksiaTallentamatta;
// The user gave a save up (answered No to the number-in-use question).
extern bool gTallennusPeruttu;
// Click counters of the dispatch and arrival buttons.
extern int gLahetetyksiPainettu;
extern int gSaapuneeksiPainettu;

// Batch work (batch printing, imports): the header and row recordsets the batch reads
// from instead of the company database, and the flag of a batch print (stored numbers and
// dates are taken without questions). A document a batch saves draws its Tunniste through
// the ordinary save, as any other save does.
extern db::Recordset gSilmukkaOtsikot;
extern db::Recordset gSilmukkaRivit;
extern bool gEraajoTulostus;

} // namespace LsGlobaalit
