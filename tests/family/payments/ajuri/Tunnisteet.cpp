// A workstation drawing payment-file identifiers, run as its own process by the test of
// concurrent draws: one identifier per line on stdout, "PULMA <code>" for a reported
// failure. Usage: korvio-tunnisteet <company folder> <product code> <count>
#include "family/payments/SepaTunnisteet.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"

#include <QCoreApplication>

#include <cstdio>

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
    for (int i = 0; i < n; ++i) {
        std::printf("%s\n", qPrintable(SEPA::SEPA_Tilisiirto_VapaaMsgId()));
        std::fflush(stdout);
    }
    return 0;
}
