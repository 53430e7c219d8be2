// The family's routines on the kept sales counters: a stored invoice out of its customer's
// counters, the check of the product counters against the invoices with its repair, and two
// small helpers.
#pragma once
#include <QString>

namespace Tilasto {

// Subtracts the invoice `tunniste` of the invoice database `laskut` from its customer's
// counters (the customers of gdbkvx). An invoice without a header changes nothing, silently.
void PienennaAsiakastilastoa2(const QString& laskut, const QString& tunniste);

// "tilaus", "lähete" or "lasku": the document at which stock is reduced, by "varavahe.oma".
QString VarastoaVahentavaAsiakirja();
// Always "1001".
QString EnsimmainenNumero();

// The check of the product counters (Myyty kpl, Myyty mk) against the invoice rows into
// "tiltark.tmp": over a rescaled copy, with the questions to print and to repair; row by row,
// printed at once; and the repair from the last check's list.
void PaivitaMyyntitilastoTuote();
void PaivitaMyyntitilastoTuote2();
void KorjaaTuotekortisto();

} // namespace Tilasto
