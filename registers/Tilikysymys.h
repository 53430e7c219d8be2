// The question asked when the account typed into a register's "Tili" field fails the
// domestic account check; the card view and the row view ask it alike.
#pragma once
#include <QString>

namespace Tilikysymys {

// The question for an account that fails the check. A valid IBAN is told to go into the
// register's own "IBAN" field; anything else may be a typing error.
QString kysymys(const QString& tili);

// True when the account may stay: an empty text or a valid domestic account passes without a
// word; otherwise the question is asked (Yes and No, No preselected) and Yes keeps it.
bool hyvaksytaanko(const QString& tili);

} // namespace Tilikysymys
