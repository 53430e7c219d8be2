#include "shell/frmMaaritaAutoVarmuusYhteinen.h"
#include "foundation/Dialogit.h"

#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"

namespace {
QString varmautoOma() {
    return EuroBasYht2::fe_apppath() + QStringLiteral("/varmauto.oma");
}
} // namespace

frmMaaritaAutoVarmuusYhteinen::frmMaaritaAutoVarmuusYhteinen()
    : Form(QStringLiteral("frmMaaritaAutoVarmuusYhteinen")) {
    setCaption(QStringLiteral("Määritä automaattinen varmuuskopiointi"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    // The folder box holds a usual path whole; the whole path is also its tooltip.
    Move(0, 0, 9360, 2115);
    chkTeeAutomaattinenVarmuuskopio.setCaption(
        gTuotekoodi == QLatin1String("XF")
            ? QStringLiteral("Tee automaattinen varmuuskopio aina taloyhtiöstä poistuttaessa")
            : QStringLiteral("Tee automaattinen varmuuskopio aina yrityksestä poistuttaessa"));
    chkTeeAutomaattinenVarmuuskopio.setValue(forms::vbChecked);
    lblHakemistoon.setCaption(QStringLiteral("hakemistoon"));
    cmdSelaa.setCaption(QStringLiteral("&Selaa..."));
    txtHakemistoon.Change = [this] { txtHakemistoon.setToolTipText(txtHakemistoon.Text()); };
    // The folder is typed or picked: a USB stick or a network folder is as good as a drive.
    cmdSelaa.Click = [this] {
        const QString kansio =
            forms::BrowseForFolder(QStringLiteral("Valitse varmuuskopioiden kansio"), txtHakemistoon.Text());
        if (!kansio.isEmpty()) txtHakemistoon.setText(kansio);
    };
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
}

void frmMaaritaAutoVarmuusYhteinen::avaa() {
    forms::instance<frmMaaritaAutoVarmuusYhteinen>().Show(forms::vbModal);
}

void frmMaaritaAutoVarmuusYhteinen::Form_Load() {
    if (EuroBasYht2::fe_OnkoTiedosto(varmautoOma())) EuroBasYht2::se_LueFormi(varmautoOma(), *this);
    if (txtHakemistoon.Text().trimmed().isEmpty())
        txtHakemistoon.setText(EuroBasYht2::fe_OletusAutoVarmuusKansio());
}

void frmMaaritaAutoVarmuusYhteinen::cmdOK_Click() {
    EuroBasYht2::se_TallennaFormi(varmautoOma(), *this);
    Unload();
}
