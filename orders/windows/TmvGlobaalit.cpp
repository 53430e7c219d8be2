/*
 * Runs import callbacks held in one shared, replaceable pair.
 */
#include "orders/windows/TmvGlobaalit.h"

namespace TmvGlobaalit {

Tuontikohdat& tuontikohdat() {
    // Built on first call, so other static initialisers can already install callbacks.
    static Tuontikohdat kohdat;
    return kohdat;
}

void TuontiAlkaa() {
    if (tuontikohdat().alkaa) tuontikohdat().alkaa();
}

void TuontiPaattyy() {
    if (tuontikohdat().paattyy) tuontikohdat().paattyy();
}

} // namespace TmvGlobaalit
