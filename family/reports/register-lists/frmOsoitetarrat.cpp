/*
 * Offers a sheet of 3 by 8 labels and turns the typed texts into whole numbers. Both buttons
 * record the choice in Perusasetukset::gPeruttu and just hide the window, so that the caller can
 * still read rinnan() and alekkain() before unloading it.
 */
#include "family/reports/register-lists/frmOsoitetarrat.h"

#include "foundation/EuroBasYht2.h"
#include "shell/frmPerustiedot.h"

#include <algorithm>
#include <cmath>

frmOsoitetarrat::frmOsoitetarrat() : Form(QStringLiteral("frmOsoitetarrat")) {
    setCaption(QStringLiteral("Osoitetarrat"));
    Move(0, 0, 3900, 2250);
    lblRinnan.setCaption(QStringLiteral("Tarroja &rinnakkain"));
    txtRinnan.setText(QStringLiteral("3"));
    lblAlekkain.setCaption(QStringLiteral("Tarroja &allekkain"));
    txtAlekkain.setText(QStringLiteral("8"));
    cmdTulosta.setCaption(QStringLiteral("&Tulosta"));
    cmdTulosta.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdTulosta.Click = [this] {
        Perusasetukset::gPeruttu = false;
        Hide();
    };
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Hide();
    };
}

namespace {
// Rounds first and then raises to 1: 2.6 gives 3, while 0 and -4 give 1.
int kappaleina(const QString& teksti) {
    return std::max(1, int(std::lround(EuroBasYht2::fe_yleisval(teksti))));
}
} // namespace

int frmOsoitetarrat::rinnan() const {
    return kappaleina(txtRinnan.Text());
}

int frmOsoitetarrat::alekkain() const {
    return kappaleina(txtAlekkain.Text());
}
