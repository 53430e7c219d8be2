#include "shell/frmSiirtoVie.h"

#include "shell/siirtoTietokanta.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/Kokonaisena.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/RuntimeError.h"

#include <QFileInfo>

namespace {
QString vientiValinnat() {
    return gFirmanPolku + QStringLiteral("siirtoti.oma");
}
} // namespace

frmSiirtoVie::frmSiirtoVie() : Form(QStringLiteral("frmSiirtoVie")) {
    setCaption(QStringLiteral("Vie siirtotiedostoon myyntitilauksia"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(2);
    Move(0, 0, 7320, 2925);
    lblNumerosta.setCaption(QStringLiteral("tilausnumerosta"));
    lblNumeroon.setCaption(QStringLiteral("tilausnumeroon"));
    lblSiirtoTiedosto.setCaption(
        QStringLiteral("luotavan siirtotiedoston polku ja nimi, esim. /media/usb/siirto.qcx"));
    cmdSelaa.setCaption(QStringLiteral("&Selaa..."));
    cmdSelaa.Click = [this] {
        EuroBasYht2::se_SyotaTiedosto(dlgTiedosto, txtSiirtoTiedosto, gFirmanPolku,
                                      QStringLiteral("Valitse luotava siirtotiedosto"),
                                      QStringLiteral("Siirtotiedostot"), QStringLiteral("qcx"));
    };
    cmdVie.setCaption(QStringLiteral("&Vie"));
    cmdVie.setDefault(true);
    cmdVie.Click = [this] { cmdVie_Click(); };
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    cmdPeruuta.setCancel(true);
    cmdPeruuta.Click = [this] { Unload(); };
}

void frmSiirtoVie::avaa() {
    forms::instance<frmSiirtoVie>().Show(forms::vbModal);
}

void frmSiirtoVie::Form_Load() {
    if (EuroBasYht2::fe_OnkoTiedosto(vientiValinnat())) EuroBasYht2::se_LueFormi(vientiValinnat(), *this);
}

void frmSiirtoVie::cmdVie_Click() {
    EuroBasYht2::suojattu(9109, QStringLiteral("frmSiirtoVie"), QStringLiteral("cmdVie_Click"), [&] {
        const auto kielto = [this](const QString& teksti) {
            forms::MsgBox(teksti, forms::vbExclamation);
            txtSiirtoTiedosto.SetFocus();
        };
        if (txtSiirtoTiedosto.Text().trimmed().isEmpty())
            return kielto(QStringLiteral("Syötä siirtotiedoston polku ja nimi."));
        // The typed name as every typed name is read: "~" is the home folder, a bare name lies
        // in the company folder, a relative name with folders is refused; the user's own link
        // leads to the file it points to, which the export then replaces.
        const std::optional<QString> luettu = Dialogit::kirjoitettuPolku(txtSiirtoTiedosto, gFirmanPolku);
        if (!luettu) return;
        const QString polku = *luettu;
        // Nothing is made on the way: a folder that is not there (a stick not in) is named.
        if (const QString kansio = QFileInfo(polku).absolutePath(); !QFileInfo(kansio).isDir())
            return kielto(
                QStringLiteral("Siirtotiedostoa %1 ei tallennettu, koska kansiota %2 ei ole. Tarkista "
                               "polku (onko muistitikku tai verkkolevy kiinni?) ja yritä sitten "
                               "uudelleen.")
                    .arg(polku, kansio));
        if (QFileInfo(polku).isDir()) {
            forms::MsgBox(QStringLiteral("Kansio ") + polku +
                              QStringLiteral(" ei kelpaa siirtotiedoston nimeksi."),
                          forms::vbExclamation);
            return;
        }
        // A company's database is never replaced by an export: the user is told, nothing changes.
        if (const QString kielto = rt::protectedFileRefusal(polku); !kielto.isEmpty()) {
            forms::MsgBox(kielto, forms::vbExclamation);
            txtSiirtoTiedosto.SetFocus();
            return;
        }
        // Enter keeps the old file.
        if (QFileInfo::exists(polku) &&
            forms::MsgBox(QStringLiteral("Tiedosto ") + polku +
                              QStringLiteral(" on jo levyllä.\nHaluatko varmasti viedä sen tilalle?"),
                          forms::vbYesNo + forms::vbDefaultButton2,
                          QStringLiteral("Tiedosto on jo levyllä")) != forms::vbYes)
            return;
        forms::setMousePointer(forms::vbHourglass);
        EuroBasYht2::se_TallennaFormi(vientiValinnat(), *this);
        // The database is built whole in memory and written over its place in one go: a failed
        // export, or one killed midway, leaves an older file as it was and no half file at its
        // name that an import could take.
        try {
            EuroBasYhteinen::Kokonaisena tyo(polku);
            tyo.rakenna([&](const QString& uusi) {
                db::Database siirto = db::OpenDatabase(uusi);
                siirtoTietokanta::VieSiirtotietokantaan(txtNumerosta.Text(), txtNumeroon.Text(), siirto);
                siirto.Close();
            });
            tyo.paikalleen();
        } catch (const EuroBasYhteinen::Kokonaisena::MuistiLoppui& e) {
            // The user's to mend (a shorter range, other programs closed): told in a box that
            // names the file and what was kept, with the dialog left open for another try.
            forms::setMousePointer(forms::vbDefault);
            kielto(e.description);
            return;
        }
        Unload();
    });
    forms::setMousePointer(forms::vbDefault);
}
