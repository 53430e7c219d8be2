// Date helpers of the product family's shared modules.
#pragma once
#include <QString>
#include <QVariant>

namespace EuroBasYhteinen {

// The date a text holds as a date text of the Finnish locale, as a QDate; a year after
// 2080 is taken 100 years back (same month and day). Null (an invalid QVariant) when the
// text is not a date.
QVariant fe_TekstiPaivamaaraksi(const QString& teksti);

} // namespace EuroBasYhteinen
