#include "orders/windows/frmLahetteidenSiirto.h"

#include "foundation/Dialogit.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Kokonaisena.h"
#include "foundation/Globaalit.h"
#include "orders/windows/LaheteSiirto.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/FileRefusals.h"
#include "platform/runtime/TextFile.h"

#include <QFile>
#include <QFileInfo>

frmLahetteidenSiirto::frmLahetteidenSiirto() : Form(QStringLiteral("frmLahetteidenSiirto")) {
    setCaption(QStringLiteral("Lähetteiden siirto Korvio Lähetelaskutus - ohjelmaan"));
    setBorderStyle(forms::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setStartUpPosition(1);
    Label1.setWordWrap(true);
    Label1.setCaption(
        QStringLiteral("Tällä toiminnolla luot lähetteistä siirtotiedoston, josta voit lukea lähetteet "
                       "Korvio Lähetelaskutus -ohjelmaan ko. ohjelman toiminnolla "
                       "Tiedosto|Siirtotiedosto|Tuo."));
    Label6.setCaption(QStringLiteral("Nimeä siirtotiedosto"));
    cmdSelaa.setCaption(QStringLiteral("&Selaa..."));
    Label2.setCaption(QStringLiteral("Rajaa siirrettävät lähetteet"));
    Label3.setCaption(QStringLiteral("Kenttä"));
    lstKentta.setStyle(forms::vbComboDropdownList);
    Label4.setCaption(QStringLiteral("on vähintään"));
    Label5.setCaption(QStringLiteral("ja enintään"));
    chkVieMyosLaskutetut.setCaption(
        QStringLiteral("siirrä myös ne lähetteet, jotka on jo aiemmin siirretty"));
    cmdOK.setCaption(QStringLiteral("&OK"));
    cmdPeruuta.setCaption(QStringLiteral("&Peruuta"));
    Move(0, 0, 6720, 4200);
    Dialogit::asetaOkJaPeruuta(*this, cmdOK, cmdPeruuta, [this] { cmdOK_Click(); });
    cmdSelaa.Click = [this] { cmdSelaa_Click(); };
}

QString frmLahetteidenSiirto::tiedosto() {
    return Globaalit::gFirmanPolku + QStringLiteral("lahsiirt.oma");
}

void frmLahetteidenSiirto::Form_Load() {
    lstKentta.Clear();
    for (const QString& k : LaheteSiirto::rajauskentat())
        lstKentta.AddItem(k);
    EuroBasYht2::se_LueFormi(tiedosto(), *this);
}

void frmLahetteidenSiirto::cmdSelaa_Click() {
    EuroBasYht2::se_SyotaTiedosto(CommonDialog1, txtTstoNimi, Globaalit::gFirmanPolku,
                                  QStringLiteral("Syötä luotavan siirtotiedoston nimi"),
                                  QStringLiteral("Siirtotiedostot"), QStringLiteral("qcx"));
}

void frmLahetteidenSiirto::cmdOK_Click() {
    if (txtAlaraja.Text().contains(QLatin1Char('/')) || txtYlaraja.Text().contains(QLatin1Char('/'))) {
        forms::MsgBox(
            QStringLiteral("Älä käytä ala- tai ylärajassa /-merkkiä.\nJos haluat rajata jälkitoimituksia, "
                           "katso Lähetenumero kohdasta Tiedosto|Avaa lähete ja rajaa lähetenumeron "
                           "perusteella."));
        return;
    }
    try {
        const QString nimi = txtTstoNimi.Text();
        if (nimi.trimmed().isEmpty())
            throw korvio::RuntimeError(korvio::err::BadFileNameOrNumber,
                                       QStringLiteral("Siirtotiedoston nimi puuttuu"));
        // "~" is the home folder and a bare name lies in the company folder; a relative name
        // with folders, or another account's link, is told and the dialog stays open.
        const std::optional<QString> luettu = Dialogit::kirjoitettuPolku(txtTstoNimi, Globaalit::gFirmanPolku);
        if (!luettu) return;
        const QString polku = *luettu;
        // Nothing is made on the way: a folder that is not there (a stick not in) is named.
        if (const QString kansio = QFileInfo(polku).absolutePath(); !QFileInfo(kansio).isDir()) {
            forms::MsgBox(
                QStringLiteral("Siirtotiedostoa %1 ei tallennettu, koska kansiota %2 ei ole. Tarkista "
                               "polku (onko muistitikku tai verkkolevy kiinni?) ja yritä sitten "
                               "uudelleen.")
                    .arg(polku, kansio),
                forms::vbExclamation);
            txtTstoNimi.SetFocus();
            return;
        }
        if (QFileInfo(polku).isDir()) {
            forms::MsgBox(QStringLiteral("Kansio %1 ei kelpaa siirtotiedoston nimeksi.").arg(polku),
                          forms::vbExclamation);
            txtTstoNimi.SetFocus();
            return;
        }
        // A company's database is never replaced by the transfer file: the user is told,
        // nothing changes.
        if (const QString kielto = rt::protectedFileRefusal(polku); !kielto.isEmpty()) {
            forms::MsgBox(kielto, forms::vbExclamation);
            return;
        }
        if (QFile::exists(polku)) {
            const int vastaus =
                forms::MsgBox(QStringLiteral("Tiedosto ") + polku +
                                  QStringLiteral(" on jo levyllä. Tallennetaanko sen päälle?"),
                              forms::vbYesNo + forms::vbDefaultButton2);
            if (vastaus != forms::vbYes) return;
        }
        forms::setMousePointer(forms::vbHourglass);
        EuroBasYht2::se_TallennaFormi(tiedosto(), *this);
        txtTstoNimi.setText(polku);

        LaheteSiirto::Rajaus rajaus;
        rajaus.kentta = lstKentta.Text();
        rajaus.alaraja = txtAlaraja.Text();
        rajaus.ylaraja = txtYlaraja.Text();
        rajaus.myosSiirretyt = chkVieMyosLaskutetut.Value() == 1;
        // The bounds are checked before anything is written, so a typing error changes nothing.
        const std::optional<int> siirretty = LaheteSiirto::siirraValilta(polku, rajaus);
        forms::setMousePointer(forms::vbDefault);
        if (!siirretty) {
            // Another workstation transferred some of these notes meanwhile: nothing changed,
            // and the dialog stays for another try.
            forms::MsgBox(LaheteSiirto::kSiirrettyValilla, forms::vbExclamation);
            return;
        }
        const int n = *siirretty;
        if (n == 0)
            forms::MsgBox(QStringLiteral("Ei lähetteitä ko. rajoitusehdoilla"));
        else
            forms::MsgBox(QStringLiteral("Kopioitu ") + QString::number(n) +
                          QStringLiteral(" lähetettä tiedostoon ") + polku);
        Unload();
    } catch (const EuroBasYhteinen::Kokonaisena::MuistiLoppui& e) {
        // The user's to mend (a narrower range, other programs closed): told in a box naming the
        // file and what was kept, no note marked, the dialog left for another try.
        forms::setMousePointer(forms::vbDefault);
        forms::MsgBox(e.description, forms::vbExclamation);
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5427, QStringLiteral("frmLahetteidenSiirto"), QStringLiteral("cmdOK_Click"));
    }
}
