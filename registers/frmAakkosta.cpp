/*
 * Lays out a dialog that asks for a sort field and a direction, and turns the chosen option button
 * into an order word. The answer leaves it by two routes: the shared flag Perusasetukset::gPeruttu
 * tells whether OK was clicked, and jarjestysSana() reads the option buttons. OK and Peruuta hide
 * the form without unloading it, so its controls can still be read afterwards.
 */
#include "registers/frmAakkosta.h"

#include "shell/frmPerustiedot.h"

frmAakkosta::frmAakkosta() : Form(QStringLiteral("frmAakkosta")) {
    setCaption(QStringLiteral("Aakkosta pysyvästi"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 4560, 3900);
    lblKentat.setCaption(QStringLiteral("Kenttä, jonka mukaan järjestän"));
    lstKentat.setStyle(forms::vbComboDropdownList);
    fraSuunta.setCaption(QStringLiteral("Järjestys"));
    optNouseva.setCaption(QStringLiteral("&Nouseva (0..9, A..Ö)"));
    optLaskeva.setCaption(QStringLiteral("&Laskeva (9..0, Ö..A)"));
    optNumeerinen.setCaption(QStringLiteral("Numeerisesti (1,2,3,10,21...)"));
    optPaikkaNouseva.setCaption(QStringLiteral("&Postitoimipaikan mukaan (nouseva)"));
    optPaikkaLaskeva.setCaption(QStringLiteral("Postitoimipaikan &mukaan (laskeva)"));
    optNouseva.setValue(true);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdOK.Click = [this] {
        // The flag is written before Hide(), so code that runs once the form is hidden already
        // finds the answer.
        Perusasetukset::gPeruttu = false;
        Hide();
    };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] {
        Perusasetukset::gPeruttu = true;
        Hide();
    };
}

void frmAakkosta::Form_Activate() {
    // Closing the dialog any other way than OK counts as cancelled.
    Perusasetukset::gPeruttu = true;
}

// Tests the other four options in turn and falls back to ASC, so the word is never empty.
QString frmAakkosta::jarjestysSana() const {
    if (optNumeerinen.Value()) return QStringLiteral("NUMEERINEN");
    if (optLaskeva.Value()) return QStringLiteral("DESC");
    if (optPaikkaNouseva.Value()) return QStringLiteral("PAIKKANOUSEVA");
    if (optPaikkaLaskeva.Value()) return QStringLiteral("PAIKKALASKEVA");
    return QStringLiteral("ASC");
}
