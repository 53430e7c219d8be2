#include "registers/Tilikysymys.h"

#include "platform/forms/Forms.h"
#include "shell/EuroBasYhteinenTilit.h"
#include "shell/SEPA.h"

namespace Tilikysymys {

QString kysymys(const QString& tili) {
    // An IBAN in the domestic account box is a right number in the wrong place: saying only
    // "a typing error" would send the user looking for a mistake that is not there.
    if (!SEPA::fe_IBAN(tili.trimmed(), 2).isEmpty())
        return QStringLiteral("Tilinumero näyttää IBAN-muotoiselta tilinumerolta. IBAN kirjoitetaan "
                              "IBAN-kenttään. Hyväksytäänkö silti?");
    return QStringLiteral("Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?");
}

bool hyvaksytaanko(const QString& tili) {
    const QString t = tili.trimmed();
    if (t.isEmpty() || EuroBasYhteinen::fe_TarkistaTili(t)) return true;
    return forms::MsgBox(kysymys(t), forms::vbYesNo | forms::vbDefaultButton2) == forms::vbYes;
}

} // namespace Tilikysymys
