/*
 * Keeps the chosen drive in the controls themselves: the constructor sets the texts and starting
 * values, loading fills the letter list and then reads the stored form over it, and OK writes the
 * form back. Both directions take their path from tilatiedosto(), so they meet in one file.
 * Peruuta only unloads and leaves that file as it was.
 */
#include "foundation/frmKayttajakohtainenLevyasema.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Helpers.h"

frmKayttajakohtainenLevyasema::frmKayttajakohtainenLevyasema()
    : Form(QStringLiteral("frmKayttajakohtainenLevyasema")) {
    setCaption(QStringLiteral("Määritä käyttäjäkohtainen levyasema"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
    Move(0, 0, 6120, 3645);
    lblSelitys.setWordWrap(true);
    lblSelitys.setCaption(
        QStringLiteral("Määritä, mihin levyasemakirjaimeen tehdään aikaleiman työntekijänimen tallennus "
                       "ja muut käyttäjäkohtaiset määritykset ja väliaikaistiedostot."));
    lblVerkko.setCaption(QStringLiteral("Tämä määritys on erityisen tärkeä verkkokäytössä ja pilvessä."));
    fraLevyasema.setCaption(QStringLiteral("Käyttäjäkohtainen levyasema on"));
    optC.setCaption(QStringLiteral("oletuslevyasema eli yleensä c"));
    optC.setValue(true);
    optMuu.setCaption(QStringLiteral("levyasema"));
    lstLevyasema.setStyle(forms::vbComboDropdownList);
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdOK.setDefault(true);
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);

    cmdOK.Click = [this] {
        EuroBasYht2::se_TallennaFormi(tilatiedosto(), *this);
        Unload();
    };
    cmdPeruuta.Click = [this] { Unload(); };
}

QString frmKayttajakohtainenLevyasema::tilatiedosto() {
    return foundation::joinPath(EuroBasYht2::fe_apppath(), QStringLiteral("korvioxh.oma"));
}

void frmKayttajakohtainenLevyasema::Form_Load() {
    lstLevyasema.Clear();
    for (char c = 'A'; c <= 'Z'; ++c)
        lstLevyasema.AddItem(QString(QLatin1Char(c)));
    // Rows run from A = 0, so 'O' - 'A' = 14 selects O. The row must exist first, and the stored
    // form is read afterwards so that this default does not overwrite it.
    lstLevyasema.setListIndex(int('O' - 'A'));
    EuroBasYht2::se_LueFormi(tilatiedosto(), *this);
}
