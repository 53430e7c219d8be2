/*
 * Ties six grids to their data controls for viewing, and runs a period dialog whose result is left
 * in its text boxes and the shared gPeruttu. The dialog's heading comes from gJaksoKohde, which
 * must be set before the form loads, because Form_Load copies it into the label.
 */
#include "family/payments/frmReskontra.h"

#include "family/payments/Reskontraluettelot.h"
#include "platform/runtime/Format.h"
#include "shell/frmPerustiedot.h"

#include <QDate>

frmReskontra::frmReskontra() : Form(QStringLiteral("frmReskontra")) {
    setCaption(QStringLiteral("Myyntireskontra"));
    Move(0, 0, 11760, 11200);
    lblOtsikko.setCaption(QStringLiteral("Otsikko:"));
    const std::pair<forms::DBGrid*, forms::DataControl*> parit[] = {
        {&grdKaikki, &datKaikki},
        {&grdAvoimetLaskut, &datAvoimetLaskut},
        {&grdEraantyneetLaskut, &datEraantyneetLaskut},
        {&grdSuoritukset, &datSuoritukset},
        {&grdAvoimetPerPvm, &datAvoimetPerPvm},
        {&grdMyohassaMaksetut, &datMyohassaMaksetut}};
    // Adding, deleting and editing are all turned off, so the ledger's rows can be looked at in
    // the grids but not changed through them.
    for (const auto& [grd, dat] : parit) {
        dat->setConnect(QStringLiteral("Access 2000;"));
        grd->setDataSource(dat);
        grd->setAllowAddNew(false);
        grd->setAllowDelete(false);
        grd->setAllowUpdate(false);
    }
}

frmJakso::frmJakso() : Form(QStringLiteral("frmJakso")) {
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 6000, 2200);
    lblOtsikko.setCaption(QStringLiteral("Otsikko:"));
    lblAlku.setCaption(QStringLiteral("Alkaen:"));
    lblLoppu.setCaption(QStringLiteral("Päättyen:"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] {
        Perusasetukset::gPeruttu = false;
        Hide();
    };
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Hide();
    };
}

void frmJakso::Form_Load() {
    // Cancelled until OK says otherwise, so that a false left by an earlier dialog is not taken
    // for an acceptance of this one.
    Perusasetukset::gPeruttu = true;
    lblKohde.setCaption(KoRsTulosta::gJaksoKohde);
    const QString tanaan = rt::Format(QDate::currentDate(), QStringLiteral("d.m.yyyy"));
    // A date already in the box at loading is kept; only an empty box gets today's, written
    // without leading zeros, as in 5.3.2024.
    if (txtAlku.Text().isEmpty()) txtAlku.setText(tanaan);
    if (txtLoppu.Text().isEmpty()) txtLoppu.setText(tanaan);
}

void frmJakso::Form_QueryUnload(int&, int UnloadMode) {
    // Closed by the user rather than by the caller that read it.
    if (UnloadMode == forms::vbFormControlMenu) Perusasetukset::gPeruttu = true;
}
