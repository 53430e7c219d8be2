/*
 * Works out what a stored invoice adds to a customer's sales counters and writes such amounts to
 * the customer's record. The figures come from the invoice header and the sums of its rows, and
 * the counting mode decides whether the money is the final total or its net share. Reading and
 * adding are separate calls, so a caller can pass negated figures to take an invoice back out.
 */
#include "orders/calc/Myyntilaskurit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Pyoristys.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace Tilasto {

namespace {
double laskuriLuku(const db::Field& f) {
    return f.isNull() ? 0.0 : EuroBasYhteinen::fe_yleisvalNull(f.Value());
}
} // namespace

bool fe_LaskuritVerottomina() {
    return EuroBasYht2::fe_LueIni(Globaalit::gFirmanPolku + QStringLiteral("tilatapa.oma"), QString(),
                                  QStringLiteral("optNetto")) == QLatin1String("True");
}

double fe_VerotonLaskurisumma(double nettosumma, double bruttosumma, double loppusumma) {
    // The ratio carries changes made to the total over to the net sum: net 100, gross 124 and
    // final total 111.60 give 0.9 and so 90.00.
    const double suhde = bruttosumma == 0 ? 1.0 : loppusumma / bruttosumma;
    return Syotto::KaksDes(suhde * nettosumma);
}

bool fe_LaskunLaskuriluvut(db::Database& laskut, const QString& tunniste, Laskuriluvut& luvut) {
    const QString avain = db::sql::quote(tunniste);
    db::Recordset otsikko = laskut.OpenRecordset(
        QStringLiteral("SELECT Asiakasnumero, Loppusumma FROM Laskuotsikot WHERE Laskuntunniste = ") + avain,
        db::dbOpenSnapshot);
    if (otsikko.Eof()) return false;
    db::Recordset rivit = laskut.OpenRecordset(
        QStringLiteral("SELECT Sum([Määrä]) AS k, Sum([netto mk]) AS n, Sum([brutto mk]) AS b FROM Tuoterivit "
                       "WHERE Laskuntunniste = ") +
            avain,
        db::dbOpenSnapshot);
    // Without rows the sums are Null and count as 0. In net mode the money is then 0 whatever the
    // header's total says.
    luvut.kpl = laskuriLuku(rivit.Fields(0));
    const double loppusumma = laskuriLuku(otsikko.Fields(1));
    luvut.summa = fe_LaskuritVerottomina()
                      ? fe_VerotonLaskurisumma(laskuriLuku(rivit.Fields(1)), laskuriLuku(rivit.Fields(2)), loppusumma)
                      : loppusumma;
    luvut.asiakas = otsikko.Fields(0).isNull() ? QString() : otsikko.Fields(0).text();
    return true;
}

bool se_LisaaAsiakkaanLaskureihin(db::Recordset& asiakkaat, const QString& numero, double kpl, double summa) {
    if (asiakkaat.RecordCount() == 0) return false;
    // FindFirst moves the caller's recordset, which stays on the customer's record after a
    // successful update.
    asiakkaat.FindFirst(QStringLiteral("Numero = ") + db::sql::quote(numero));
    if (asiakkaat.NoMatch()) return false;
    const double vanhaKpl = laskuriLuku(asiakkaat.Fields(QStringLiteral("Ostanut kpl")));
    const double vanhaSumma = laskuriLuku(asiakkaat.Fields(QStringLiteral("Ostanut mk")));
    asiakkaat.Edit();
    asiakkaat.Fields(QStringLiteral("Ostanut kpl")) = EuroBasYhteinen::fe_LiukulukuYhteenlasku(vanhaKpl, kpl);
    asiakkaat.Fields(QStringLiteral("Ostanut mk")) = Syotto::KaksDes(vanhaSumma + summa);
    asiakkaat.Update();
    return true;
}

} // namespace Tilasto
