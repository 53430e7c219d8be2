/*
 * Builds a dialog of four options and turns the chosen one into a text line. OK sets m_hyvaksytty
 * and only hides the form, so the caller can still read the choice through ValitunPerusteenRivi
 * afterwards.
 */
#include "family/payments/frmKorjausperuste.h"

#include "foundation/Dialogit.h"

frmKorjausperuste::frmKorjausperuste() : Form(QStringLiteral("frmKorjausperuste")) {
    setCaption(QStringLiteral("Korjausperuste"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4695, 2880);
    fraPeruste.setCaption(QStringLiteral("Aiemman ilmoituksen korjauksen peruste"));
    optLaskuvirhe.setCaption(QStringLiteral("&Laskuvirhe"));
    optVerotarkastus.setCaption(QStringLiteral("&Verotarkastus"));
    optOikeuskaytannonMuutos.setCaption(QStringLiteral("Oikeus&käytännön muutos"));
    optLaintulkintavirhe.setCaption(QStringLiteral("La&intulkintavirhe"));
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] {
        m_hyvaksytty = true;
        Hide();
    });
}

QString frmKorjausperuste::ValitunPerusteenRivi() const {
    // Without this test an option picked before leaving by Peruuta or the close box would still
    // give its line.
    if (!m_hyvaksytty) return {};
    if (optLaskuvirhe.Value()) return QStringLiteral("332:1");
    if (optVerotarkastus.Value()) return QStringLiteral("333:1");
    if (optOikeuskaytannonMuutos.Value()) return QStringLiteral("334:1");
    if (optLaintulkintavirhe.Value()) return QStringLiteral("335:1");
    return {};
}
