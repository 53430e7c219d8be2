/*
 * Holds the one copy of the state shared by saving and reopening documents, and registers a reset
 * that returns it to its starting values.
 */
#include "orders/calc/LsGlobaalitTallennus.h"

#include "foundation/Globaalit.h"

namespace LsGlobaalit {

bool gTallennettuAuki = false;
QString gAvattuTunniste;
bool gAvattuLahete = false;
bool gMuutoksiaTallentamatta = false;
bool gTallennusPeruttu = false;
int gLahetetyksiPainettu = 0;
int gSaapuneeksiPainettu = 0;
db::Recordset gSilmukkaOtsikot;
db::Recordset gSilmukkaRivit;
bool gEraajoTulostus = false;

namespace {
// Initializing this constant registers the reset at program start; a variable added above needs
// its own line in the lambda.
const bool s_nollaus = [] {
    Globaalit::addSharedStateReset([] {
        gTallennettuAuki = false;
        gAvattuTunniste.clear();
        gAvattuLahete = false;
        gMuutoksiaTallentamatta = false;
        gTallennusPeruttu = false;
        gLahetetyksiPainettu = 0;
        gSaapuneeksiPainettu = 0;
        gSilmukkaOtsikot = {};
        gSilmukkaRivit = {};
        gEraajoTulostus = false;
    });
    return true;
}();
} // namespace

} // namespace LsGlobaalit
