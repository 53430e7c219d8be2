/*
 * Turns the register stage code into the shared word, table, file pattern and kind globals, so
 * that routines reading them need not test the code themselves. The work runs inside suojattu,
 * which takes any failure to the error logger. The globals change when this is called and not when
 * gTyovaihe does, so call it after each change of stage.
 */
#include "registers/KoAstuoteSanat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "registers/KoGlobaalit.h"

namespace KoAstuote {

void AsetaSanat() {
    EuroBasYht2::suojattu(23, QStringLiteral("KoAstuote"), QStringLiteral("AsetaSanat"), [] {
        using namespace KoGlobaalit;
        if (gTyovaihe == QLatin1String("tk")) {
            gKortistoSana = QStringLiteral("tuote");
            gKortistoLajinTaulu = QStringLiteral("Tuotteet");
            gKortistoTarkenne = QStringLiteral("kvx");
            gKortistoTyyppi = QStringLiteral("tuote");
        } else if (gTyovaihe == QLatin1String("ak")) {
            gKortistoSana = QStringLiteral("asiakas");
            gKortistoLajinTaulu = QStringLiteral("Asiakkaat");
            gKortistoTarkenne = QStringLiteral("kvx");
            gKortistoTyyppi = QStringLiteral("asiakas");
        } else if (gTyovaihe == QLatin1String("mk")) {
            gKortistoSana = QStringLiteral("tavarantoimittaja");
            gKortistoLajinTaulu = QStringLiteral("Toimittajat");
            gKortistoTarkenne = QStringLiteral("kvx");
            gKortistoTyyppi = QStringLiteral("toimittaja");
        } else {
            // gKortistoTyyppi stays untouched here: after "tk" and then an unknown code it still
            // reads "tuote".
            gKortistoSana.clear();
            gKortistoLajinTaulu = QStringLiteral("Myyntitilausotsikot");
            gKortistoTarkenne = QString::fromLatin1(kPikakortistonTarkenne);
        }
    });
}

} // namespace KoAstuote
