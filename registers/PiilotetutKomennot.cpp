/*
 * Keeps one program-wide set of optional command hooks and runs a given hook, turning an empty one
 * into a runtime error.
 */
#include "registers/PiilotetutKomennot.h"

#include "platform/runtime/RuntimeError.h"

#include <QString>

namespace KoTiedosto {

PiilotetutKomennot& piilotetutKomennot() {
    static PiilotetutKomennot k;
    return k;
}

void aja(const std::function<void()>& komento) {
    if (!komento)
        korvio::raise(korvio::err::OperationNotSupported,
                      QStringLiteral("Toimintoa ei ole tässä ohjelmassa."));
    komento();
}

} // namespace KoTiedosto
