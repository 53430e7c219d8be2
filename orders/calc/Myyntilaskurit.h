// The kept sales counters of the customer register (Ostanut kpl, Ostanut mk): the counting
// mode of "tilatapa.oma", the figures of one stored invoice, and one edit of a customer's
// counters. The order windows and the family's statistics both count through these.
#pragma once
#include "platform/db/Database.h"

#include <QString>

namespace Tilasto {

// True when "tilatapa.oma" of the company folder holds exactly "True" for optNetto: money
// is then counted without VAT. Read at every call.
bool fe_LaskuritVerottomina();

// Net mode's money of a document: the net sum carried by its final total over its gross sum
// (ratio 1 when the gross sum is 0), rounded to cents.
double fe_VerotonLaskurisumma(double nettosumma, double bruttosumma, double loppusumma);

// The figures of one stored invoice of the invoice database: quantity, money by the counting
// mode and the customer number. False, and nothing read, when the invoice has no header.
struct Laskuriluvut {
    double kpl = 0;
    double summa = 0;
    QString asiakas;
};
bool fe_LaskunLaskuriluvut(db::Database& laskut, const QString& tunniste, Laskuriluvut& luvut);

// Adds quantity and money (negative to subtract) to the counters of the first record whose
// Numero equals the number, in the recordset given (one of Asiakkaat). False when the
// recordset is empty or has no such customer; nothing changes then.
bool se_LisaaAsiakkaanLaskureihin(db::Recordset& asiakkaat, const QString& numero, double kpl, double summa);

} // namespace Tilasto
