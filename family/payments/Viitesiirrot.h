// Incoming reference payments from the bank's debit and credit notifications (ISO 20022
// camt.054): the booked credit entries with a structured reference and a euro amount, one
// row per transaction, in the table Saapuneet of a work database of their own. An entry
// that the file holds twice (one account-servicer reference) is imported once, and a
// message tells how many repeats were passed over.
#pragma once
#include "platform/db/Recordset.h"

#include <QString>

namespace SEPA {

// An updatable recordset over Saapuneet (Kirjauspäivä, Arvopäivä, MaksajanNimi, Viite,
// Summa) in a new work database in this program's private temporary folder; Nothing after
// a failure, which is reported to the error logger.
db::Recordset SEPA_ISOsaapuvatToRs(const QString& polku);
// The same with the column IBAN first: the account of each notification.
db::Recordset SEPA_ISOsaapuvatToRsIBAN(const QString& polku);

} // namespace SEPA
