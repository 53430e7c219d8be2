/*
 * Skips leading zeros by index: "00120" gives "120", "000" the empty text.
 */
#include "family/reports/Rahayksikot.h"

namespace EuroBasYht2 {

QString fe_IlmanEtunollia(const QString& teksti) {
    qsizetype i = 0;
    while (i < teksti.size() && teksti.at(i) == QLatin1Char('0'))
        ++i;
    return teksti.mid(i);
}

} // namespace EuroBasYht2
