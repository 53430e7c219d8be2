#include "shell/Aloitus.h"

#include "foundation/Globaalit.h"

namespace Aloitus {

QString gToimittajaTaulu = QStringLiteral("Myyjät");

namespace {
// Tests put the shared state back between cases; this variable's start value is the
// value start-up gives it, so a reset restores the same name.
const bool g_reset =
    (Globaalit::addSharedStateReset([] { gToimittajaTaulu = QStringLiteral("Myyjät"); }), true);
} // namespace

} // namespace Aloitus
