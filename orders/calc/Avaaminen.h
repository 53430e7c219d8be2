// Reopening stored documents in the order windows: a stored sales document, purchase
// document or delivery note loaded into the window's boxes, header arrays, state options
// and working rows, for correction (keep) or as the base of a new document; and the row
// command that opens an empty row before the current one.
#pragma once
#include <QString>

namespace LsTiedosto {

// Loads the sales document with the Tunniste into the sales window. sailyta: opened for
// correction (its number, and the stored date when the user wants it, come back; the next
// save replaces it); false: as the base of a new document. eraajo: read the header from
// gSilmukkaOtsikot and the rows from gSilmukkaRivit (batch printing). An identifier that
// no header carries loads nothing. Failures: error logger 5006.
void PohjaksiVanhaMyyntitilaus(const QString& tunniste, bool sailyta, bool eraajo = false);
// The purchase twin, into the purchase window.
void PohjaksiVanhaOstotilaus(const QString& tunniste, bool sailyta, bool eraajo = false);
// A delivery note by Laskuntunniste into the sales window (state "Lähete").
void PohjaksiVanhaLahete(const QString& laskuntunniste, bool sailyta, bool eraajo = false);

// An empty row before the current row of the sales (purchase) row grid; nothing when the
// document has no rows. Failures: error logger 5004 (4574).
void LisaaEteenTuoterivi();
void LisaaEteenTuoteriviOsTi();

} // namespace LsTiedosto
