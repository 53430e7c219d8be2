// The stock-status list's settings dialog.
#include "registers/frmVarastotilanneluettelonAsetukset.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"

namespace {
// The path is put together anew at each call, so saving and loading both follow the company folder
// set in gFirmanPolku at that moment.
QString asetustiedosto() {
    return gFirmanPolku + QStringLiteral("vartilas.oma");
}
} // namespace

frmVarastotilanneluettelonAsetukset::frmVarastotilanneluettelonAsetukset()
    : Form(QStringLiteral("frmVarastotilanneluettelonAsetukset")) {
    setCaption(QStringLiteral("Varastotilanneluettelon asetukset"));
    setBorderStyle(forms::vbFixedDialog);
    setStartUpPosition(1);
    Move(0, 0, 7200, 2700);
    chkSuodatus.setCaption(QStringLiteral(
        "Tulosta vain ne, joita on varastossa tai joita on myytävissä eli tulossa riittävästi"));
    fraJarjestys.setCaption(QStringLiteral("Minkä mukaan järjestetään?"));
    optTuotenumeroJarjestyksessa.setCaption(QStringLiteral("Tuotenumeron"));
    optNimikeJarjestyksessa.setCaption(QStringLiteral("Nimikkeen"));
    // Set before Form_Load reads the stored values, so a stored choice of order can still replace
    // this default.
    optTuotenumeroJarjestyksessa.setValue(true);
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] {
        // The values are saved from the live controls, so this has to come before Unload. Peruuta
        // gets no save step here.
        EuroBasYht2::se_TallennaFormi(asetustiedosto(), *this);
        Unload();
    });
}

void frmVarastotilanneluettelonAsetukset::Form_Load() {
    EuroBasYht2::se_LueFormi(asetustiedosto(), *this);
}
