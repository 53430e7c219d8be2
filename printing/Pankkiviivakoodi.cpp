// The bank barcode of a sales document, placed where viivakdi.oma of the company says: on a
// page of one document, or in one third of a sheet that holds three documents.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "platform/forms/Forms.h"
#include "platform/print/Printer.h"
#include "printing/Viivakoodit.h"
#include "registers/Tilausikkunat.h"
#include "shell/EuroBasYhteinenTilit.h"

namespace tulostus {

namespace {

QString moduuli() {
    return QStringLiteral("frmMyyntitilaus");
}

QString arvo(const Tilausikkunat::Otsikkotaulu& taulu, int rivi) {
    if (rivi >= taulu.riveja() || taulu.sarakkeita() < 2) return {};
    const QVariant& v = taulu(rivi, 1);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QString asetus(const char* avain) {
    return EuroBasYht2::fe_IniLue(Globaalit::gFirmanPolku + QStringLiteral("viivakdi.oma"), QString(),
                                  QLatin1String(avain));
}

// The modules of the sales document's barcode, or the empty text when none is to be
// printed: switched off (tila 0 and chkViivakoodi not "1"), an invalid account, or a
// reference the barcode cannot carry (the user is told). The account is PANKKI1, the
// reference header row 4; the amount is the final total and the due date header row 3,
// unless header row 7 holds a delivery method (then 0 and none).
QString laskunViivakoodi(int tila) {
    if (tila <= 0 && asetus("chkViivakoodi") != QLatin1String("1")) return {};
    const QString tili = LsPerustiedot::Perustieto_ex(QStringLiteral("PANKKI1"));
    if (!EuroBasYhteinen::fe_TarkistaTili(tili)) return {};
    using Tilausikkunat::gMyOts1;
    const QString viite = arvo(gMyOts1, 4);
    if (!EuroBasYhteinen::fe_ViiteKelpaa(viite)) {
        forms::MsgBox(
            QStringLiteral("Viitenumero \"") + viite +
                QStringLiteral("\" ei kelpaa pankkiviivakoodiin (vain numeroita ja oikea tarkiste). "
                               "Viivakoodia ei tulosteta."),
            forms::vbExclamation);
        return {};
    }
    double summa = 0;
    QString erapaiva;
    if (arvo(gMyOts1, 7).trimmed().isEmpty()) {
        summa = EuroBasYht2::fe_yleisval(arvo(Tilausikkunat::gMySummat, 5));
        erapaiva = arvo(gMyOts1, 3);
    }
    return EuroBasYhteinen::fe_Code128Bitit(
        EuroBasYhteinen::fe_Pankkiviivakoodi(tili, viite, summa, erapaiva));
}

} // namespace

void ViivakoodiLaskuun(int tila) {
    EuroBasYht2::suojattu(4076, moduuli(), QStringLiteral("ViivakoodiLaskuun"), [&] {
        EuroBasYhteinen::se_PiirraViivakoodi(laskunViivakoodi(tila),
                                             EuroBasYht2::fe_yleisval(asetus("txtViivakoodiX")),
                                             EuroBasYht2::fe_yleisval(asetus("txtViivakoodiY")));
    });
}

void ViivakoodiLaskuun3ps(int tila, int paikka) {
    EuroBasYht2::suojattu(4076, moduuli(), QStringLiteral("ViivakoodiLaskuun3ps"), [&] {
        const QString bitit = laskunViivakoodi(tila);
        if (bitit.isEmpty()) return;
        print::Printer& p = print::printer();
        // The sheet is measured in millimetres, whatever scale the document printed in.
        p.setScaleMode(print::vbMillimeters);
        const double kolmannes = p.ScaleHeight() / 3;
        double x = EuroBasYht2::fe_yleisval(asetus("txtViivakoodiX"));
        double y = (paikka * kolmannes - 15) / 10;
        double korkeus = 0, leveys = 0;
        // Only the line width is put back; the rest of the sheet goes on in millimetres.
        const int viiva = p.DrawWidth();
        EuroBasYhteinen::piirraModuulitCm(bitit, x, y, korkeus, leveys);
        p.setDrawWidth(viiva);
        p.setScaleMode(print::vbMillimeters);
    });
}

} // namespace tulostus
