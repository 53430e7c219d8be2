/*
 * Sets captions, sizes and starting visibility of the two windows in their constructors; the
 * controls themselves are members that exist before those bodies run.
 */
#include "family/reports/invoicing/frmLasku.h"

frmLasku::frmLasku() : Form(QStringLiteral("frmLasku")) {
    setCaption(QStringLiteral("Lasku"));
    Move(0, 0, 14000, 5000);
    Label1.setCaption(QStringLiteral("Asiakas"));
    chkNaytetaan.setCaption(QStringLiteral("Näytä avoimet laskut"));
    chkPiilota.setCaption(QStringLiteral("Piilota toimitusosoite"));
    lblAvoimet.setVisible(false);
}

frmLaskunOtsikot::frmLaskunOtsikot()
    : Form(QStringLiteral("frmLaskunOtsikot")), txtOtsikko(this, QStringLiteral("txtOtsikko"), 6) {
    setCaption(QStringLiteral("Otsikkotietojen nimet"));
    Move(0, 0, 4000, 2700);
    // Rows stand 375 apart, so the last box starts at 1995.
    for (int i = 0; i < 6; ++i)
        txtOtsikko[i].Move(120, 120 + i * 375, 3600, 315);
}
