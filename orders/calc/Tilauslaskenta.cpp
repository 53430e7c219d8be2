/*
 * Gathers the installers of the register and order calculation modules behind a single call.
 */
#include "orders/calc/Tilauslaskenta.h"

#include "orders/calc/ALV.h"
#include "orders/calc/PoiminnanAsennus.h"
#include "registers/KoHaku.h"
#include "registers/Kortistot.h"
#include "registers/Varastonmuutosloki.h"

namespace Tilauslaskenta {

// The calls run in sequence, so an exception from one leaves the later ones uninstalled.
void asenna() {
    Kortistot::asenna();
    KoRajaus::asenna();
    Varastonmuutosloki::asennaVarastonmuutosloki();
    ALV::asenna();
    Poiminta::asenna();
}

} // namespace Tilauslaskenta
