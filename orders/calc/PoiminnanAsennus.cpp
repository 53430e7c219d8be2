/*
 * Fills two shared hook tables with small functions that forward to the order calculation, so that
 * the register side can call it without including its headers. The hooks must be in place before a
 * register uses them; running this again merely assigns the same functions.
 */
#include "orders/calc/PoiminnanAsennus.h"

#include "orders/calc/Hinnat.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/SyottoRivilaskenta.h"
#include "registers/Kortistoikkuna.h"
#include "registers/Poiminta.h"

namespace Poiminta {

void asenna() {
    Liitokset& l = liitokset();
    l.asiakkaanAlennusLaskulle = [] { Syotto::AsiakkaanAlennusLaskulle(); };
    // The result struct is unpacked into a plain pair, price first and discount percentage second.
    l.hintaJaAle = [](const QString& tuote, const QString& asiakas, double maara) {
        const Syotto::HintaJaAlennus h = Syotto::HintaJaAle(tuote, asiakas, maara);
        return std::make_pair(h.hinta, h.alennusprosentti);
    };
    l.ostonimike = [](db::Recordset& tuote) { return LsTiedosto::fkvx_Ostonimike(tuote); };
    l.laskeTuoterivinLuvut = [](int sarake) { Syotto::LaskeTuoterivinLuvut(sarake); };
    l.laskeTuoterivinLuvutOsTi = [](int sarake) { Syotto::LaskeTuoterivinLuvutOsTi(sarake); };

    Kortistoikkunat::Liitokset& k = Kortistoikkunat::liitokset();
    k.uudistaAsiakkaatIkkuna = [] { Syotto::UudistaAsiakkaatIkkuna(); };
}

} // namespace Poiminta
