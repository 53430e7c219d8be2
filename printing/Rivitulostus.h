// What fills a layout's row slots and sum places on both order windows: the product and
// delivery-note row printers, the column headings, the carried sums, the sum line, the
// totals block and the one-line VAT breakdown, and the VAT fetch before a print.
#pragma once
#include "printing/Lomakesovitus.h"

namespace tulostus {

// Field names of paper columns 0..12 of the side's working rows.
const std::array<QString, 13>& rivikentat(bool myynti);

// One product row at CurrentY in the side's paper columns (the engine moves the cursor on).
void TulostaSeuraavaTuoterivi(Tulostustila& t);
// One delivery-note row in the seven delivery-note columns from 1 cm.
void TulostaSeuraavaLaheterivi(Tulostustila& t);
void TulostaRiviotsikot(Tulostustila& t);
void TulostaLaheteotsikot(Tulostustila& t);
void TulostaSiirtosummat(Tulostustila& t);
void TulostaSummarivi(Tulostustila& t);
void TulostaLoppusummat(Tulostustila& t);
// The VAT breakdown as one line: kind 0 in the document currency, -1 in the other one.
void TulostaALVerittelyRivi(Tulostustila& t, int laji);
// Replaces the VAT breakdown of the last print with the open document's; after a failure
// the breakdown stays empty (the failure is logged).
void LaskeALVerittely(bool osto);
// One value of the rate's row of the breakdown; "" when the rate has none or the last
// fetch failed.
QString alvKannanArvo(double kanta, const QString& sarake);
// The company's VAT rates in stored order.
QVector<double> alvKannat();

// ---- Row fields of the "@Nim(2)" words ---------------------------------------------------------

// The column of the side's working rows that a three-letter code names ("Nim", "Ahi", compared
// with case); any other text stands for the column of that name.
QString lyhenteestaKentannimi(bool myynti, const QString& koodi);
// One column of row n (1 = the first) of the run's rows as the row field words print it: the
// unit price and row amounts formatted, a zero number empty; empty for n below 1, an empty
// name or a row past the last. A column the rows lack is logged and gives an empty text.
QString TuoterivinLuukku(Tulostustila& t, const QString& koodi, int n);
// The text before the first "(" (empty without one).
QString EnnenSulkua(const QString& teksti);
// The number between the first "(" and the first ")", rounded to a 16-bit integer; 0 when
// there is none or it is out of range.
int SulunNumero(const QString& teksti);

// The smallest size the VAT line shrinks to before it is cut.
constexpr double kAlvRivinPieninKoko = 5.0;

} // namespace tulostus
