/*
 * Offers a list of table names and hands the chosen one over through the global
 * KoTiedosto::gYhdistettavaTaulu. The form puts nothing into lstTaulut itself; that is left to
 * whoever opens it. Both ways out set the global before hiding the window, so no name from an
 * earlier merge is left behind.
 */
#include "registers/frmYhdistaTaulu.h"

#include "foundation/EuroBasYht2.h"
#include "registers/KoSiirto.h"

frmYhdistaTaulu::frmYhdistaTaulu() : Form(QStringLiteral("frmYhdistaTaulu")) {
    setCaption(QStringLiteral("Yhdistä kortisto"));
    setBorderStyle(forms::vbFixedDialog);
    // Without the control box the window is left through its own buttons or a double click, which
    // all set the global.
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 5340, 3360);
    lblValitse.setCaption(QStringLiteral("Valitse yhdistettävä taulukko"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdPeruuta.Click = [this] { cmdPeruuta_Click(); };
    lstTaulut.DblClick = [this] { cmdOK_Click(); };
}

void frmYhdistaTaulu::cmdOK_Click() {
    EuroBasYht2::suojattu(81, QStringLiteral("frmYhdistaTaulu"), QStringLiteral("cmdOK_Click"), [this] {
        KoTiedosto::gYhdistettavaTaulu = lstTaulut.Text();
        Hide();
    });
}

void frmYhdistaTaulu::cmdPeruuta_Click() {
    EuroBasYht2::suojattu(82, QStringLiteral("frmYhdistaTaulu"), QStringLiteral("cmdPeruuta_Click"), [this] {
        KoTiedosto::gYhdistettavaTaulu.clear();
        Hide();
    });
}
