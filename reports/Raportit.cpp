#include "reports/Raportit.h"

#include "printing/Tulostuspalvelut.h"
#include "reports/output/RsPaperille.h"

namespace Raportit {

void asenna() {
    EuroBasYhteinen::tulostuksenAloitus() = [] { return EuroBasYht2::fe_AloitaTulostus(); };
}

} // namespace Raportit
