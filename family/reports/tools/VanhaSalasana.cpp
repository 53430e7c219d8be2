// The older single-password start-up question.
#include "family/reports/tools/AloitusOstoreskontra.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Helpers.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
#include "shell/frmSalasana.h"

#include <QFileInfo>

namespace Aloitus {

// Decides whether the program may start, with three outcomes: true to go on, false when the user
// has been told why not, and nullopt when the check itself failed. A missing konavok.oma refuses
// the start; a stored no-password state lets it through without a question.
std::optional<bool> SaaKaynnistaa_vanha() {
    try {
        const QString polku = foundation::joinPath(EuroBasYht2::fe_apppath(), QStringLiteral("konavok.oma"));
        if (!QFileInfo::exists(polku)) {
            forms::MsgBox(QStringLiteral("En löydä tiedostoa 'konavok.oma'. En voi käynnistää ohjelmaa."),
                          forms::vbExclamation);
            return false;
        }
        // The file holds the main user's salted hash or the no-password state; the password
        // itself is never kept anywhere.
        const TallennettuSalasana tallennettu = fe_LueSalasana(polku);
        switch (tallennettu.tila) {
        case SalasanaTila::EiSalasanaa:
            return true;
        // Leaves only the switch: this is the one state that goes on to the password question
        // below.
        case SalasanaTila::Salasana:
            break;
        case SalasanaTila::Puuttuu:
        case SalasanaTila::Vioittunut:
            // Raised inside the try, so an empty or damaged file ends in the catch as nullopt, not
            // as false, and never counts as having no password.
            korvio::raise(korvio::err::InputPastEndOfFile,
                          QStringLiteral("Salasanatiedosto 'konavok.oma' on tyhjä tai vioittunut."));
        }
        forms::setMousePointer(forms::vbDefault);
        QString kirjoitettu = kysySalasanaIkkunalla();
        const bool oikein = fe_SalasanaTasmaa(tallennettu, kirjoitettu);
        // Done before the result is acted on, so a right and a wrong answer both pass through it.
        se_Pyyhi(kirjoitettu);
        if (oikein) return true;
        forms::MsgBox(QStringLiteral("Väärä salasana. En voi käynnistää ohjelmaa."), forms::vbExclamation);
        return false;
    } catch (...) {
        // A failure while reading the file comes before the pointer reset above, so it is repeated
        // here.
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(4033, QStringLiteral("Aloitus"), QStringLiteral("SaaKaynnistaa_vanha"));
        return std::nullopt;
    }
}

} // namespace Aloitus
