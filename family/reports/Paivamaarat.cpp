#include "family/reports/Paivamaarat.h"

#include "platform/runtime/Dates.h"

namespace EuroBasYhteinen {

QVariant fe_TekstiPaivamaaraksi(const QString& teksti) {
    const std::optional<QDateTime> luettu = rt::parseDate(teksti);
    if (!luettu) return {};
    QDate paiva = luettu->date();
    // Two-digit years of old files read far into the future; such a year means last century.
    if (paiva.year() > 2080) paiva = paiva.addYears(-100);
    return paiva;
}

} // namespace EuroBasYhteinen
