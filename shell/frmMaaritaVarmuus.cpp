/*
 * Lets the user choose whether a backup is asked for on quitting, and keeps the answer as a single
 * word in varmuus.oma. Form_Load turns the word into a tick and cmdOK_Click turns the tick back
 * into a word.
 */
#include "shell/frmMaaritaVarmuus.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"

namespace {
QString varmuusOma() {
    // The file lies in the program's data root and not in a company folder, so one answer serves
    // every company.
    return EuroBasYht2::fe_apppath() + QStringLiteral("/varmuus.oma");
}
} // namespace

frmMaaritaVarmuus::frmMaaritaVarmuus() : Form(QStringLiteral("frmMaaritaVarmuus")) {
    setCaption(QStringLiteral("Varmuuskopioinnin määritys"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4920, 1755);
    chkKysyVarmuus.setCaption(QStringLiteral("kysy varmuuskopio aina lopetettaessa"));
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
}

void frmMaaritaVarmuus::avaa() {
    forms::instance<frmMaaritaVarmuus>().Show(forms::vbModal);
}

void frmMaaritaVarmuus::Form_Load() {
    // Only "ei" switches the question off; a missing file or anything else keeps it.
    const bool ei = EuroBasYht2::fe_LueEnsimmainenRivi(varmuusOma()).trimmed() == QLatin1String("ei");
    chkKysyVarmuus.setValue(ei ? forms::vbUnchecked : forms::vbChecked);
}

void frmMaaritaVarmuus::cmdOK_Click() {
    // "ei" must be spelled just as Form_Load compares it, or an unticked box would come back
    // ticked.
    EuroBasYht2::se_KirjoitaTiedosto(varmuusOma(), chkKysyVarmuus.Value() == forms::vbChecked
                                                       ? QStringLiteral("kyllä")
                                                       : QStringLiteral("ei"));
    Unload();
}
