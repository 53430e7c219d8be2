/*
 * Moves the options of one dialog between its state file and its controls: loading fills the
 * controls, OK writes them back, and cancel discards them by unloading. Each step passes through
 * ansassa with its own code, so a derived dialog decides which steps are trapped. The path is put
 * together on every call and so follows a change of company folder.
 */
#include "orders/windows/OptioDialogi.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Constants.h"

namespace {

// Runs a step under the dialog's own trap when it has one.
template <typename F> void ansassa(int koodi, const QString& moduuli, const QString& rutiini, F&& askel) {
    if (koodi == 0)
        askel();
    else
        EuroBasYht2::suojattu(koodi, moduuli, rutiini, std::forward<F>(askel));
}

} // namespace

OptioDialogi::OptioDialogi(const QString& nimi, const QString& otsikko, const QString& tiedostonimi,
                           Virhekoodit koodit)
    : Form(nimi), m_tiedostonimi(tiedostonimi), m_koodit(koodit) {
    setCaption(otsikko);
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
}

QString OptioDialogi::tiedosto() const {
    return Globaalit::gFirmanPolku + m_tiedostonimi;
}

void OptioDialogi::asetaPainikkeet(forms::CommandButton& ok, forms::CommandButton& peruuta) {
    Dialogit::asetaOkJaPeruuta(*this, ok, peruuta, [this] { cmdOK_Click(); });
    peruuta.Click = [this] { cmdPeruuta_Click(); };
}

void OptioDialogi::Form_Load() {
    // A missing file leaves the design values, which are the defaults of the options.
    ansassa(m_koodit.lataus, Name(), QStringLiteral("Form_Load"),
            [this] { EuroBasYht2::se_LueFormi(tiedosto(), *this); });
}

void OptioDialogi::cmdOK_Click() {
    ansassa(m_koodit.ok, Name(), QStringLiteral("cmdOK_Click"), [this] {
        // Saving reads the live controls and therefore precedes Unload. If it throws, Unload is
        // skipped and the typed choices stay on screen.
        EuroBasYht2::se_TallennaFormi(tiedosto(), *this);
        Unload();
    });
}

void OptioDialogi::cmdPeruuta_Click() {
    ansassa(m_koodit.peruuta, Name(), QStringLiteral("cmdPeruuta_Click"), [this] { Unload(); });
}
