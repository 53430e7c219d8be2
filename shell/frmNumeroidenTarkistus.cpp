/*
 * Lets the user choose which of three card numbers are checked for being in use already, and keeps
 * the ticks as a form-state file in the company folder. The constructor ticks the boxes, Form_Load
 * lays the saved state over them, and cmdOK_Click saves the state again.
 */
#include "shell/frmNumeroidenTarkistus.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"

namespace {
QString numtarkOma() {
    // No separator is added, so gFirmanPolku must already end with one.
    return gFirmanPolku + QStringLiteral("numtark.oma");
}
} // namespace

frmNumeroidenTarkistus::frmNumeroidenTarkistus() : Form(QStringLiteral("frmNumeroidenTarkistus")) {
    setCaption(QStringLiteral("Numeroiden tarkistus"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4920, 2715);
    fraTarkista.setCaption(QStringLiteral("Tarkista kortistoon lisättäessä, että ei ole ennestään käytössä"));
    chkAsiakasnumero.setCaption(QStringLiteral("asiakasnumero"));
    chkTuotenumero.setCaption(QStringLiteral("tuotenumero"));
    chkToimittajanumero.setCaption(QStringLiteral("toimittajanumero"));
    for (forms::CheckBox* chk : {&chkAsiakasnumero, &chkTuotenumero, &chkToimittajanumero})
        chk->setValue(forms::vbChecked);
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
}

void frmNumeroidenTarkistus::avaa() {
    forms::instance<frmNumeroidenTarkistus>().Show(forms::vbModal);
}

void frmNumeroidenTarkistus::Form_Load() {
    // Without the file the boxes keep their ticks.
    if (EuroBasYht2::fe_OnkoTiedosto(numtarkOma())) EuroBasYht2::se_LueFormi(numtarkOma(), *this);
}

void frmNumeroidenTarkistus::cmdOK_Click() {
    // The state is taken from the live controls, so it is saved before Unload.
    EuroBasYht2::se_TallennaFormi(numtarkOma(), *this);
    Unload();
}
