// Developer checks of the product family: the stock reconciliation of this program's stock
// bookkeeping and the purchase ledger's posting-row repair. Their databases are settings of
// the data root's "asennus.oma".
#pragma once
#include <QString>
#include <QStringList>

namespace Tutkinta {

// Keys of asennus.oma: the purchase-ledger database of the repair; the opening-stock product
// register (".kvt"), the company order database (".kvx") and the result database of the
// reconciliation.
extern const char* const kKorjattavaOstoreskontra;
extern const char* const kAlkuvarasto;
extern const char* const kTarkistettavaYritys;
extern const char* const kTarkistuksenTulos;

// For every product of the company database's Tuotteet, in product-number order: the opening
// stock, the arrived and the dispatched quantities, what the stock should be and the
// difference from the stock held, into the table Varastotarkistus of a new result database,
// printed as a paper report. Failures: logged (8973, "Tutkinta", "se_Varastotarkistus").
void se_Varastotarkistus();

// Sets the amount of the posting row of each purchase invoice that has exactly one posting
// row to the invoice's total, in one transaction. Invoices with several posting rows are
// left as they are and their identifiers returned.
QStringList fe_KorjaaTiliointirivienSummat(const QString& tietokanta);
// The repair on the configured database, with the list of invoices left untouched.
void se_KorjaaTiliointirivienSummat();

// Makes the company list's developer routines run these.
void asennaKehitystyokalut();

} // namespace Tutkinta
