/*
 * Runs three small dialogs of the work-time stamp: one edits the worker name, one the setting for
 * asking it at start-up, and one stands on screen during a break. The first two share their layout
 * helpers and explanation text, load their stored value in Form_Load and write it only on OK. The
 * name is kept as the first line of its file, whereas the asking dialog stores its whole form. The
 * break window stores nothing and only waits for a confirmed end.
 */
#include "foundation/frmTyontekijanNimi.h"

#include "foundation/Aikaleima.h"
#include "foundation/EuroBasYht2.h"

#include "platform/forms/Forms.h"

namespace {

void fixedDialog(forms::Form& form, const QString& caption, int width, int height) {
    form.setCaption(caption);
    form.setBorderStyle(forms::vbFixedDialog);
    form.setMinButton(false);
    form.setMaxButton(false);
    form.setStartUpPosition(1);
    form.Move(0, 0, width, height);
}

// Makes OK the default button and Peruuta the cancel button, for Enter and Esc. The Click actions
// are left to each dialog, as their ways of saving differ.
void okAndCancel(forms::CommandButton& ok, forms::CommandButton& cancel) {
    ok.setCaption(QStringLiteral("&OK"));
    ok.setDefault(true);
    cancel.setCaption(QStringLiteral("&Peruuta"));
    cancel.setCancel(true);
}

} // namespace

QString aikaleimanSelitys() {
    return QStringLiteral(
        "Tämä ohjelma merkitsee aikaleiman, kun menet johonkin yritykseen tai tulet sieltä pois. Aikaleimoja "
        "käytetään "
        "työskentelyajan raportointiin Korvio Tehtäväseuranta -ohjelmassa. Aikaleimaan voit määrittää "
        "työntekijän nimen. "
        "Määritys on konekohtainen (verkkokäytössä työasemakohtainen), kaikille Korvio-ohjelmille yhteinen.");
}

frmTyontekijanNimi::frmTyontekijanNimi() : Form(QStringLiteral("frmTyontekijanNimi")) {
    fixedDialog(*this, QStringLiteral("Aikaleiman työntekijännimen syöttäminen"), 6840, 2745);
    lblSelitys.setWordWrap(true);
    lblSelitys.setCaption(aikaleimanSelitys());
    lblNimi.setCaption(QStringLiteral("Tällä koneella työntekijän nimi on"));
    okAndCancel(cmdOK, cmdPeruuta);
    cmdOK.Click = [this] { tallenna(); };
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmTyontekijanNimi::Form_Load() {
    txtTyontekijanNimi.setText(
        EuroBasYht2::fe_LueEnsimmainenRivi(EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto()));
}

void frmTyontekijanNimi::tallenna() {
    // The worker folder is made as the start-up question makes it; a name that could not
    // be stored is said so and the dialog stays open.
    const QString virhe = aikaleima::tallennaTyontekijanNimi(txtTyontekijanNimi.Text());
    // An empty string means the name was stored; any other text is the reason to show. Returning
    // before Unload keeps the typed name for another try.
    if (!virhe.isEmpty()) {
        forms::MsgBox(virhe, forms::vbExclamation, Caption());
        return;
    }
    Unload();
}

frmTyontekijanNimenKysyminen::frmTyontekijanNimenKysyminen()
    : Form(QStringLiteral("frmTyontekijanNimenKysyminen")) {
    fixedDialog(*this, QStringLiteral("Aikaleiman työntekijännimen kysymisen määritys"), 6840, 2745);
    lblSelitys.setWordWrap(true);
    lblSelitys.setCaption(aikaleimanSelitys());
    chkKysyAinaUudelleen.setCaption(
        QStringLiteral("Kysy aikaleiman työntekijän nimi uudelleen jokaisella käynnistyskerralla"));
    okAndCancel(cmdOK, cmdPeruuta);
    // The form is stored before Unload, while the check box still holds the user's choice.
    cmdOK.Click = [this] {
        EuroBasYht2::se_TallennaFormi(EuroBasYht2::fe_AikaleimaTyontekijanKysymistiedosto(), *this);
        Unload();
    };
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmTyontekijanNimenKysyminen::Form_Load() {
    // A worker folder that is not there yet only means that nothing is stored.
    const QString path = EuroBasYht2::fe_AikaleimaTyontekijanKysymistiedosto();
    // Without a file the check box keeps the state the constructor left it in.
    if (EuroBasYht2::fe_OnkoTiedosto(path)) EuroBasYht2::se_LueFormi(path, *this);
}

frmTauko::frmTauko() : Form(QStringLiteral("frmTauko")) {
    fixedDialog(*this, QStringLiteral("Tauko"), 4440, 1740);
    // Must follow fixedDialog(), which sets the start position to 1; the later value wins.
    setStartUpPosition(2);
    lblTauko.setAlignment(forms::vbCenter);
    lblTauko.setCaption(QStringLiteral("Olet kirjautunut tauolle."));
    cmdLopetaTauko.setCaption(QStringLiteral("Lopeta tauko"));
    cmdLopetaTauko.Click = [this] {
        // The second button, No, is the default, so a stray Enter does not end the break. Only Yes
        // unloads the window and so ends its modal showing; the handler itself writes no stamp.
        if (forms::MsgBox(QStringLiteral("Leimaanko tauon päättyneeksi?"),
                          forms::vbYesNo | forms::vbDefaultButton2,
                          QStringLiteral("Aikaleima tauolta")) == forms::vbYes)
            Unload();
    };
}
