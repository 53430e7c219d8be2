#include "printing/Tulostus.h"

#include "platform/forms/Forms.h"
#include "printing/Tulostuspalvelut.h"
#include "printing/frmTulostin.h"
#include "shell/frmYritykset.h"

namespace Tulostus {

void asenna() {
    Aloitus::yritysluettelonIkkunat().tulostimenKysyminen = [] {
        forms::instance<frmTulostimenKysyminen>().Show(forms::vbModal);
    };
}

void avaaFontit() {
    forms::instance<frmFontit>().Show(forms::vbModal);
}

void avaaLogot() {
    forms::instance<frmLogo>().Show(forms::vbModal);
}

void kysyVasenMarginaali() {
    LsTulosta::se_KysyVasenMarginaali();
}

} // namespace Tulostus
