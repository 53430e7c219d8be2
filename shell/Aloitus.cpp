#include "shell/Aloitus.h"

#include "foundation/Globaalit.h"

namespace Aloitus {

QString gToimittajaTaulu = QStringLiteral("Myyjät");
bool gPaakayttaja = true;
bool gVarastotyontekija = false;
bool gMyyja = false;
bool gKatsoja = false;
QString gSalausavain;

namespace {
// Tests put the shared state back between cases; this variable's start value is the
// value start-up gives it, so a reset restores the same name.
const bool g_reset =
    (Globaalit::addSharedStateReset([] {
         gToimittajaTaulu = QStringLiteral("Myyjät");
         gPaakayttaja = true;
         gVarastotyontekija = false;
         gMyyja = false;
         gKatsoja = false;
         gSalausavain.clear();
     }),
     true);
} // namespace

} // namespace Aloitus
