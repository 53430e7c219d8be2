#include "family/payments/frmMaakoodi.h"

#include "family/payments/Maakoodit.h"
#include "platform/forms/Constants.h"
#include "shell/frmPerustiedot.h"

frmMaakoodi::frmMaakoodi() : Form(QStringLiteral("frmMaakoodi")) {
    setCaption(QStringLiteral("Valitse maakoodi"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(3);
    Move(0, 0, 5175, 5520);
    cmdVie.setCaption(QStringLiteral("&Vie!"));
    cmdVie.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdVie.Click = [this] {
        Perusasetukset::gPeruttu = false;
        Hide();
    };
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Hide();
    };
    // A double click on a country takes it, as "&Vie!" would.
    lstMaakoodi.DblClick = [this] { cmdVie.Click(); };
}

void frmMaakoodi::TaytaLista() {
    lstMaakoodi.Clear();
    for (const QString& rivi : SEPA::fe_Maataulukko())
        lstMaakoodi.AddItem(rivi.mid(3) + " " + rivi.left(2));
}

void frmMaakoodi::Form_QueryUnload(int& Cancel, int UnloadMode) {
    (void)Cancel;
    // Closing by the close box is a cancel, whatever an earlier dialog left in the flag.
    if (UnloadMode == forms::vbFormControlMenu) Perusasetukset::gPeruttu = true;
}
