// A workstation drawing payment-file identifiers, run as its own process by the test of
// concurrent draws: one identifier per line on stdout, "PULMA <code>" for a reported
// failure. Usage: korvio-tunnisteet <company folder> <product code> <count> [<per file>]
// With <per file>, the identifiers are drawn as payment files draw them: that many in one
// session, session after session.
#include "family/payments/SepaTunnisteet.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) {
        std::fprintf(stderr, "usage: korvio-tunnisteet <company folder> <product code> <count>\n");
        return 2;
    }
    Globaalit::gFirmanPolku = a[1].endsWith(QLatin1Char('/')) ? a[1] : a[1] + QLatin1Char('/');
    Globaalit::gTuotekoodi = a[2];
    EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& report, const QString&) {
        std::printf("PULMA %s\n",
                    qPrintable(QString(report).replace(QStringLiteral("\r\n"), QStringLiteral(" | "))));
        return true;
    };
    const int n = a[3].toInt();
    const int tiedostoon = a.size() > 4 ? qMax(1, a[4].toInt()) : 0;
    std::unique_ptr<SEPA::Tunnisteistunto> istunto;
    for (int i = 0; i < n; ++i) {
        if (tiedostoon && i % tiedostoon == 0) istunto = std::make_unique<SEPA::Tunnisteistunto>();
        std::printf("%s\n", qPrintable(SEPA::SEPA_Tilisiirto_VapaaMsgId()));
        std::fflush(stdout);
        if (tiedostoon && (i + 1) % tiedostoon == 0) {
            istunto->lopeta();
            istunto.reset();
        }
    }
    if (istunto) istunto->lopeta();
    return 0;
}
