/*
 * Builds a dashed line: 3 gives "---", -1 the empty text.
 */
#include "family/reports/Tekstit.h"

namespace EuroBasYhteinen {

QString fe_Viivoja(int n) {
    return n > 0 ? QString(n, QLatin1Char('-')) : QString();
}

} // namespace EuroBasYhteinen
