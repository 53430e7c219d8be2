#include "registers/KoGlobaalit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/os/Keyboard.h"

#include <array>

namespace KoGlobaalit {

QString gKortistoSana;
QString gKortistoLajinTaulu;
QString gKortistoTarkenne;
db::Recordset gKortistoRs;

namespace {
const bool g_koGlobaalitNollaus = (Globaalit::addSharedStateReset([] {
                          gKortistoSana.clear();
                          gKortistoLajinTaulu.clear();
                          gKortistoTarkenne.clear();
                          gKortistoRs = db::Recordset();
                      }),
                      true);
} // namespace

void LahetaNappaimia(const QString& nappaimet, bool odota) {
    EuroBasYht2::suojattu(4086, QStringLiteral("KoGlobaalit"), QStringLiteral("LahetaNappaimia"), [&] {
        // Shift with Home and the like can flip a lock key on some keyboards; what the user
        // had set must survive the keys the program sends for him.
        constexpr std::array<os::LockKey, 4> avaimet{os::LockKey::CapsLock, os::LockKey::NumLock,
                                                     os::LockKey::Insert, os::LockKey::ScrollLock};
        std::array<os::LockState, 4> tilat{};
        for (size_t i = 0; i < avaimet.size(); ++i) tilat[i] = os::lockState(avaimet[i]);
        forms::SendKeys(nappaimet, odota);
        for (size_t i = 0; i < avaimet.size(); ++i) {
            // A state that could not be read is left alone rather than guessed.
            if (tilat[i] == os::LockState::Unknown) continue;
            os::setLockState(avaimet[i], tilat[i] == os::LockState::On);
        }
    });
}

} // namespace KoGlobaalit
