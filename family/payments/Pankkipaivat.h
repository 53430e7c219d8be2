// Bank-day calendar of Finland: whether a payment date falls on a weekend or a bank
// holiday (the fixed ones and those counted from Easter, for any year), and the question
// whether to pay on such a date all the same.
#pragma once
#include <QString>

namespace SEPA {

// The reason why the date may not be a bank day in Finland ("lauantai", "sunnuntai" or the
// holiday's name), "" for a bank day. A text that is not a date gets
// "virheellinen päivämäärä".
QString SEPA_PankkipaivattomyydenSyy(const QString& pvm);

// True when the payment may go on with the date: a bank day, or the user answered Yes to
// the question; False when the user declined.
bool SEPA_PankkipaivallaJatketaanko(const QString& pvm);

} // namespace SEPA
