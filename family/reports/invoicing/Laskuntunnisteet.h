// Maintenance of the invoice database's identifiers: giving rows without one the identifier
// of their invoice, numbering the unidentified invoices of the main table, rebuilding the
// identifiers from the invoice numbers, rescuing a damaged invoice database, and the last
// cash-receipt number. Each routine that changes the database does it in one transaction:
// a failure leaves the database as it was.
#pragma once
#include <QString>

#include <functional>

namespace LsTiedosto {

// Gives every row of the four tables without an identifier the first identifier that a row
// of its invoice number has (tables in the order ALV-erittely, Laskuotsikot, Reskontra,
// Tuoterivit), or a new one after the largest. An unidentified invoice number whose rows
// carry more than one invoice date may be two invoices: the routine then names the numbers
// in a message and changes nothing. Failures: (4089, "LsTiedosto",
// "TaydennaLaskuntunnisteet").
void TaydennaLaskuntunnisteet(const QString& polku);

// Numbers the unidentified invoices of the main table (the table holding the largest
// identifier) in the text order of their numbers, one new identifier per number, and gives
// the other tables' unidentified rows the main table's identifier of their number (a number
// the main table lacks is told in a message and its row left). Failures, also when no table
// has an identifier: (4089, "LsTiedosto", "TaydennaLaskuntunnisteet").
void TaydennaLaskuntunnisteetPaataulusta(const QString& polku);

// Replaces every identifier by its invoice number and numbers the ledger entries from "0" in
// the order of their old numbers; data where one invoice number has two identifiers in a
// table is told of and left as it is. `laskuri` is told the count of rows checked.
// Failures: (4089, "LsTiedosto", "KorjaaTunnisteet").
void KorjaaTunnisteet(const QString& polku, const std::function<void(int)>& laskuri = {});

// Asks for a damaged invoice database and a new file and copies its tables into the new one.
// Failures: (174, "Tietokanta", "PelastaTietokanta").
void PelastaTietokanta();

// The first line of kuino.oma of the company folder: the last cash-receipt number.
// Failures: (5008, "LsTiedosto", "SuurinKuitinnumero").
QString SuurinKuitinnumero();

} // namespace LsTiedosto
