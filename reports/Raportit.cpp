#include "reports/Raportit.h"

#include "orders/windows/TilausikkunaYhteiset.h"
#include "printing/Tulostuspalvelut.h"
#include "reports/SQLtilastot.h"
#include "output/RsPaperille.h"

namespace Raportit {

void asenna() {
    EuroBasYhteinen::tulostuksenAloitus() = [] { return EuroBasYht2::fe_AloitaTulostus(); };
    // The order windows' statistics and query menus run the statistics and the SQL reports.
    Tilausikkunayhteiset::tilastovalikonAlustus() = [](forms::Form& w) {
        SQLtilastot::AlustaTilastoValikko(w);
    };
}

} // namespace Raportit
