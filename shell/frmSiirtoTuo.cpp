#include "shell/frmSiirtoTuo.h"

#include "shell/siirtoTietokanta.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"

#include <QFileInfo>

namespace {
QString valinnat() {
    return gFirmanPolku + QStringLiteral("siirtuo.oma");
}
} // namespace

frmSiirtoTuo::frmSiirtoTuo() : Form(QStringLiteral("frmSiirtoTuo")) {
    setCaption(QStringLiteral("Tuo siirtotiedostosta myyntitilauksia"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 7320, 1965);
    lblSiirtoTiedosto.setCaption(
        QStringLiteral("siirtotiedoston polku ja nimi, esim. /media/usb/siirto.qcx"));
    cmdSelaa.setCaption(QStringLiteral("&Selaa..."));
    cmdSelaa.Click = [this] {
        EuroBasYht2::se_ValitseTiedosto(dlgTiedosto, txtSiirtoTiedosto, gFirmanPolku,
                                        QStringLiteral("Valitse tuotava siirtotiedosto"),
                                        QStringLiteral("Siirtotiedostot"), QStringLiteral("qcx"));
    };
    cmdTuo.setCaption(QStringLiteral("&Tuo"));
    cmdTuo.setDefault(true);
    cmdTuo.Click = [this] { cmdTuo_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmSiirtoTuo::avaa() {
    forms::instance<frmSiirtoTuo>().Show(forms::vbModal);
}

void frmSiirtoTuo::Form_Load() {
    if (EuroBasYht2::fe_OnkoTiedosto(valinnat())) EuroBasYht2::se_LueFormi(valinnat(), *this);
}

void frmSiirtoTuo::cmdTuo_Click() {
    EuroBasYht2::suojattu(9110, QStringLiteral("frmSiirtoTuo"), QStringLiteral("cmdTuo_Click"), [&] {
        // The typed name as every typed name is read: "~" is the home folder, a bare name lies
        // in the company folder, a relative name with folders is refused. A link the user
        // picked or typed leads to the file read only when the link rule of a picked name
        // allows: another account's link (a transfer folder is shared) is told, naming it, and
        // nothing is read through it.
        const std::optional<QString> luettu = Dialogit::kirjoitettuPolku(txtSiirtoTiedosto, gFirmanPolku);
        if (!luettu) return;
        const QString lahde = *luettu;
        // Only a missing file is told so here; a pipe or a folder at the name is refused by
        // the import, naming what stands there.
        if (lahde.isEmpty() || !QFileInfo::exists(lahde)) {
            forms::MsgBox(QStringLiteral("Tiedostoa ") +
                          (lahde.isEmpty() ? txtSiirtoTiedosto.Text().trimmed() : lahde) +
                          QStringLiteral(" ei ole olemassa. Syötä oikea siirtotiedoston polku ja nimi."));
            return;
        }
        forms::setMousePointer(forms::vbHourglass);
        EuroBasYht2::se_TallennaFormi(valinnat(), *this);
        // The import asks its own question and shows its own refusal; either way the
        // dialog has done its work.
        siirtoTietokanta::TuoSiirtotietokannasta(lahde);
        Unload();
    });
    forms::setMousePointer(forms::vbDefault);
}
