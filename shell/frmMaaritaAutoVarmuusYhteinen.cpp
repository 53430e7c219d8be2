#include "shell/frmMaaritaAutoVarmuusYhteinen.h"
#include "foundation/Dialogit.h"

#include "shell/Varmuuskohde.h"
#include "shell/Varmuuskopio.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"
#include "platform/runtime/TypedPath.h"

#include <QFileInfo>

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
            forms::BrowseForFolder(QStringLiteral("Valitse varmuuskopioiden kansio"),
                                   rt::expandTypedPath(txtHakemistoon.Text(), EuroBasYht2::fe_apppath()));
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
    const auto kielto = [this](const QString& teksti) {
        forms::MsgBox(teksti, forms::vbExclamation);
        txtHakemistoon.SetFocus();
    };
    // The folder is kept as typed ("~/varmuus" is each account's own home folder, the data
    // root being shared), but read now as the backup at exit will read it: a name that is no
    // whole path or names a network share (a bare name included), another account's link on the
    // way, or a folder inside a company's folder (where each backup of that company would carry
    // it), is refused with the reason.
    if (!Dialogit::kirjoitettuPolku(txtHakemistoon, EuroBasYht2::fe_apppath())) return;
    if (const QString syy = Varmuuskohde::fe_NimiIlmanKansiota(txtHakemistoon.Text()); !syy.isEmpty())
        return kielto(syy);
    const QString kansio = Varmuuskohde::fe_AutoVarmuusKansio(txtHakemistoon.Text());
    if (!kansio.isEmpty()) {
        if (const QString syy = Varmuuskohde::fe_Kielto(kansio, QString()); !syy.isEmpty())
            return kielto(syy);
        // The backup makes a missing folder at exit: the user hears of it now.
        if (chkTeeAutomaattinenVarmuuskopio.Value() == forms::vbChecked && !QFileInfo(kansio).isDir() &&
            forms::MsgBox(
                QStringLiteral("Kansiota %1 ei vielä ole. Automaattinen varmuuskopio tekee sen, kun "
                               "poistut yrityksestä. Jos kansion pitäisi olla muistitikulla tai "
                               "verkkolevyllä, sen on oltava silloin kiinni.")
                    .arg(kansio),
                forms::vbOKCancel + forms::vbInformation, Caption()) != forms::vbOK) {
            txtHakemistoon.SetFocus();
            return;
        }
    }
    txtHakemistoon.setText(txtHakemistoon.Text().trimmed());
    EuroBasYht2::se_TallennaFormi(varmautoOma(), *this);
    Unload();
}
