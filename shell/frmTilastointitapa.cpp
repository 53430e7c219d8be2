/*
 * Carries the choice between two option buttons through a form-state file: loading reads the file
 * into the controls, and OK writes the controls back and closes.
 */
#include "shell/frmTilastointitapa.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"

namespace {
// Built anew on each call, so it follows the company open at that moment; the folder must already
// end in a separator.
QString tilatapaOma() {
    return gFirmanPolku + QStringLiteral("tilatapa.oma");
}
} // namespace

frmTilastointitapa::frmTilastointitapa() : Form(QStringLiteral("frmTilastointitapa")) {
    setCaption(QStringLiteral("Määritä tilastointitapa"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4920, 2235);
    fraTallennetaan.setCaption(QStringLiteral("Tallennetaan asiakas- ja tuotekortistoihin"));
    optBrutto.setCaption(QStringLiteral("&verollisin hinnoin"));
    optNetto.setCaption(QStringLiteral("v&erottomin hinnoin"));
    // Set before Form_Load runs, so this stands as the choice when the company has no saved file.
    optBrutto.setValue(true);
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
}

void frmTilastointitapa::avaa() {
    forms::instance<frmTilastointitapa>().Show(forms::vbModal);
}

void frmTilastointitapa::Form_Load() {
    if (EuroBasYht2::fe_OnkoTiedosto(tilatapaOma())) EuroBasYht2::se_LueFormi(tilatapaOma(), *this);
}

void frmTilastointitapa::cmdOK_Click() {
    // Saved before Unload, while the controls still hold the choice.
    EuroBasYht2::se_TallennaFormi(tilatapaOma(), *this);
    Unload();
}
