#include "registers/Kortistot.h"

namespace Kortistot {

void asenna() {
}

} // namespace Kortistot
