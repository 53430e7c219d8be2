#include "orders/calc/Tilauslaskenta.h"

#include "registers/Kortistot.h"

namespace Tilauslaskenta {

void asenna() {
    Kortistot::asenna();
}

} // namespace Tilauslaskenta
