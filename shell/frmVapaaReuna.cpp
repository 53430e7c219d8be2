/*
 * Keeps a single choice as one word in a text file instead of saving the whole form state: loading
 * turns the word into one of two option buttons, and OK turns the button back into the word.
 */
#include "shell/frmVapaaReuna.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"

namespace {
QString vapaaOma() {
    return gFirmanPolku + QStringLiteral("vapaa.oma");
}
} // namespace

frmVapaaReuna::frmVapaaReuna() : Form(QStringLiteral("frmVapaaReuna")) {
    setCaption(QStringLiteral("Vapaan tekstin aloituskohta"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4320, 2235);
    fraAloituskohta.setCaption(QString());
    optVasen.setCaption(QStringLiteral("vasemmasta laidasta"));
    optNimike.setCaption(QStringLiteral("nimike-sarakkeen alusta"));
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
}

void frmVapaaReuna::avaa() {
    forms::instance<frmVapaaReuna>().Show(forms::vbModal);
}

// Only the exact text True picks the left margin; False, or any other first line, picks the name
// column.
void frmVapaaReuna::Form_Load() {
    // A missing file reads as empty, which is the name column.
    if (EuroBasYht2::fe_LueEnsimmainenRivi(vapaaOma()) == QLatin1String("True"))
        optVasen.setValue(true);
    else
        optNimike.setValue(true);
}

// Only optVasen is asked, since the two buttons stand for one yes or no: with the left margin
// chosen the file gets True, and the next load selects optVasen again.
void frmVapaaReuna::cmdOK_Click() {
    EuroBasYht2::se_KirjoitaTiedosto(vapaaOma(),
                                     optVasen.Value() ? QStringLiteral("True") : QStringLiteral("False"));
    Unload();
}
