/*
 * Puts up and takes down one shared waiting window through nayta(), which the code doing the copy
 * has to call in pairs, since the user has no button to close it.
 */
#include "shell/frmVarmuusAutoOdota.h"

#include "platform/forms/Forms.h"

frmVarmuusAutoOdota::frmVarmuusAutoOdota() : Form(QStringLiteral("frmVarmuusAutoOdota")) {
    setCaption(forms::applicationTitle());
    setBorderStyle(forms::vbFixedDialog);
    // Nothing to press: the window goes when the copy is done.
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4800, 1620);
    lblTeen.setCaption(QStringLiteral("Teen automaattista varmuuskopiota."));
    lblTeen.setAlignment(forms::vbCenter);
    lblOdota.setCaption(QStringLiteral("Odota..."));
    lblOdota.setAlignment(forms::vbCenter);
}

void frmVarmuusAutoOdota::nayta(bool show) {
    if (show) {
        frmVarmuusAutoOdota& f = forms::instance<frmVarmuusAutoOdota>();
        // The constructor's caption may be older than the current title when the instance already
        // exists.
        f.setCaption(forms::applicationTitle());
        f.Show();
        // Show returns at once, so without this a copy that keeps the thread busy could leave the
        // window unpainted.
        f.Refresh();
    } else if (frmVarmuusAutoOdota* f = forms::loadedInstance<frmVarmuusAutoOdota>()) {
        // Reached only for a window that is loaded, so hiding twice does nothing and never creates
        // one.
        f->Unload();
    }
}
