/*
 * Shows the order proposals in a grid and tells the caller the user's choice through the shared
 * flag gPeruttu. Accepting clears the flag and hides the form, while cancelling sets the flag and
 * unloads the form. An edited supplier cell goes through a register lookup that fills in its
 * companion cell.
 */
#include "orders/windows/frmTilataan.h"

#include "orders/windows/Tilausehdotukset.h"
#include "shell/frmPerustiedot.h"

frmTilataan::frmTilataan() : Form(QStringLiteral("frmTilataan")) {
    setCaption(QStringLiteral("Tilattavat tuotteet"));
    Move(0, 0, 11760, 6300);
    dat.setVisible(false);
    cmdTilaa.setCaption(QStringLiteral("&Luo ostotilaukset"));
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    // The caller sets the cancel flag before showing the window, so that closing it by its
    // title bar gives the proposals up as "&Peruuta" does.
    cmdTilaa.Click = [this] {
        Perusasetukset::gPeruttu = false;
        Hide();
    };
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Unload();
    };
    grd.AfterColUpdate = [this](int c) { grd_AfterColUpdate(c); };
}

void frmTilataan::grd_AfterColUpdate(int ColIndex) {
    const QString kentta = grd.Columns(ColIndex).DataField();
    std::optional<Tilausehdotukset::Toimittaja> t;
    if (kentta.compare(QStringLiteral("Toimittajanumero"), Qt::CaseInsensitive) == 0) {
        // A number without a match leaves the name cell as it was.
        t = Tilausehdotukset::toimittajaNumerolla(grd.Columns(ColIndex).Text().trimmed());
        if (t) grd.Columns(QStringLiteral("Toimittajannimi")).setText(t->nimi);
    } else if (kentta.compare(QStringLiteral("Toimittajannimi"), Qt::CaseInsensitive) == 0) {
        t = Tilausehdotukset::toimittajaNimenOsalla(grd.Columns(ColIndex).Text().trimmed());
        if (t) {
            // The search accepts part of a name, so the register's full name replaces the typed
            // text.
            grd.Columns(QStringLiteral("Toimittajanumero")).setText(t->numero);
            grd.Columns(QStringLiteral("Toimittajannimi")).setText(t->nimi);
        }
    }
}

void frmTilataan::Form_Resize() {
    const int w = ScaleWidth(), h = ScaleHeight();
    // Below this size the last layout stays: a height of 720, for instance, would leave the grid 0
    // high.
    if (w < 3000 || h < 1500) return;
    grd.Move(120, 120, w - 240, h - 720);
    cmdPeruuta.Move(w - 1680, h - 495, 1560, 375);
    cmdTilaa.Move(w - 3960, h - 495, 2160, 375);
}
