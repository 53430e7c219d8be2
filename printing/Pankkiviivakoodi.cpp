// The bank barcode of a sales document, placed where viivakdi.oma of the company says.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/forms/Forms.h"
#include "printing/Viivakoodit.h"
#include "registers/Tilausikkunat.h"
#include "shell/EuroBasYhteinenTilit.h"

namespace tulostus {

namespace {
QString arvo(const Tilausikkunat::Otsikkotaulu& taulu, int rivi) {
    if (rivi >= taulu.riveja() || taulu.sarakkeita() < 2) return {};
    const QVariant& v = taulu(rivi, 1);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}
} // namespace

void ViivakoodiLaskuun(int tila) {
    EuroBasYht2::suojattu(4076, QStringLiteral("frmMyyntitilaus"), QStringLiteral("ViivakoodiLaskuun"), [&] {
        const QString asetukset = Globaalit::gFirmanPolku + QStringLiteral("viivakdi.oma");
        const auto asetus = [&](const char* avain) {
            return EuroBasYht2::fe_IniLue(asetukset, QString(), QLatin1String(avain));
        };
        if (tila <= 0 && asetus("chkViivakoodi") != QLatin1String("1")) return;
        const QString tili = LsPerustiedot::Perustieto_ex(QStringLiteral("PANKKI1"));
        if (!EuroBasYhteinen::fe_TarkistaTili(tili)) return;
        using Tilausikkunat::gMyOts1;
        const QString viite = arvo(gMyOts1, 4);
        if (!EuroBasYhteinen::fe_ViiteKelpaa(viite)) {
            forms::MsgBox(
                QStringLiteral("Viitenumero \"") + viite +
                    QStringLiteral("\" ei kelpaa pankkiviivakoodiin (vain numeroita ja oikea tarkiste). "
                                   "Viivakoodia ei tulosteta."),
                forms::vbExclamation);
            return;
        }
        double summa = 0;
        QString erapaiva;
        if (arvo(gMyOts1, 7).trimmed().isEmpty()) {
            summa = EuroBasYht2::fe_yleisval(arvo(Tilausikkunat::gMySummat, 5));
            erapaiva = arvo(gMyOts1, 3);
        }
        const QString bitit = EuroBasYhteinen::fe_Code128Bitit(
            EuroBasYhteinen::fe_Pankkiviivakoodi(tili, viite, summa, erapaiva));
        EuroBasYhteinen::se_PiirraViivakoodi(bitit, EuroBasYht2::fe_yleisval(asetus("txtViivakoodiX")),
                                             EuroBasYht2::fe_yleisval(asetus("txtViivakoodiY")));
    });
}

} // namespace tulostus
