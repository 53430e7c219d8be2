// Register commands that only the hidden menus of the register windows reach (the subset
// window, the row view, the search-result window): the product family's register routines
// install them at start-up. No menu of this program shows these items; a sibling program
// that shows one and finds its routine missing gets the failure in the error logger.
#pragma once
#include <functional>

namespace forms {
class DataControl;
}

namespace KoTiedosto {

struct PiilotetutKomennot {
    std::function<void()> tiedostoUusi;                 // KoTiedosto::TiedostoUusi
    std::function<void()> tallennaHakutulosKortistoksi; // KoTiedosto::TallennaHakutulosKortistoksi
    std::function<void()> rajatutMuokkaaPoista;         // KoMuokkaa::RajatutMuokkaaPoista
    // The temporary-sort dialog, for the subset window (true) or the row view (false).
    std::function<void(bool rajattu)> jarjestaValiaikaisesti;
    std::function<void(forms::DataControl& data)> aakkostaRs; // EuroBasYhteinen::se_aakkostaRs
    std::function<void()> eurolaskin;                         // EuroBasYht2::se_Eurolaskin
};
PiilotetutKomennot& piilotetutKomennot();

// Runs the installed command; a missing one raises (error 3251) for the caller's handler.
void aja(const std::function<void()>& komento);

} // namespace KoTiedosto
