/*
 * Defines the shared variables and puts them back to their start values, which stand twice, in the
 * definitions and in resetSharedState(), and must be changed together. Modules hand in their own
 * resets through addSharedStateReset(). A reset restores the variables, the caches and the
 * application title first, then runs those functions in the order they were registered.
 */
#include "foundation/Globaalit.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"

#include <QList>

namespace Globaalit {

QString gDataKansio;
QString gTempKansio;
QString gFirmanPolku;
QString gYrityksenNimi;
QString gdbkvx;
QString gOhjelmanKansio;
QString gTyovaihe;
QString gRahayksikko = QStringLiteral("EURO");
double gMuuntokerroin = 0.0;
QString gSovelluksenOtsikko = QStringLiteral("KORVIO TILAUSTENKÄSITTELY");
QString gVersioPvm;
QString gTuotekoodi = QStringLiteral("XA");
QString gTukisivusto;
QString gEtatukiOsoite;

namespace {
// Built on the first call, so a registration made during another file's static initialisation, as
// in Kirjoitusketju.cpp, finds the list ready.
QList<std::function<void()>>& resets()
{
    static QList<std::function<void()>> list;
    return list;
}
} // namespace

void addSharedStateReset(std::function<void()> reset)
{
    resets().append(std::move(reset));
}

void resetSharedState()
{
    gDataKansio.clear();
    gTempKansio.clear();
    gFirmanPolku.clear();
    gYrityksenNimi.clear();
    gdbkvx.clear();
    gOhjelmanKansio.clear();
    gTyovaihe.clear();
    gRahayksikko = QStringLiteral("EURO");
    gMuuntokerroin = 0.0;
    gSovelluksenOtsikko = QStringLiteral("KORVIO TILAUSTENKÄSITTELY");
    gVersioPvm.clear();
    gTuotekoodi = QStringLiteral("XA");
    gTukisivusto.clear();
    gEtatukiOsoite.clear();
    EuroBasYht2::resetCaches();
    // The title message boxes take: an earlier company's stays no more than its folder.
    forms::setApplicationTitle(QString());
    for (const auto& reset : resets())
        reset();
}

} // namespace Globaalit
