/*
 * Recalculates one order row after a cell changes and stores the amounts that depend on it
 * together. The window entry points pick the sales or purchase side and go through eteenpain or
 * taaksepain, which fetch that window's recordset, read the settings afresh, run the shared
 * arithmetic on the current record and then refresh the document totals. The arithmetic routines
 * work only on the recordset they are given, so code that fills rows itself can call them
 * directly, but must then see to the totals.
 */
#include "orders/calc/SyottoRivilaskenta.h"

#include "orders/calc/SyottoSummat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "foundation/Pyoristys.h"
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "registers/KoAstuoteVarasto.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"

#include <optional>

namespace Syotto {
namespace {

// Column places shared by the sales and purchase working tables.
enum Sarake : int {
    // These are field indexes of the working table, and the same numbers arrive as `sarake`, so a
    // change in the table's field order must be matched here.
    cTuotenumero = 0,
    cMaara = 3,
    cYksikko = 4,
    cAHinta = 5,
    cYhteensa = 6,
    cAlePros = 7,
    cAleE = 8,
    cNetto = 9,
    cAlvPros = 10,
    cAlvE = 11,
    cBrutto = 12,
};

double rivinLuku(const db::Recordset& rs, int sarake) {
    return LsGlobaalit::yleisVal(rs.Fields(sarake).text());
}

// Serves values not yet stored in the row, such as a VAT rate just defaulted; an invalid value is
// read as empty text.
double rivinLuku(const QVariant& arvo) {
    return LsGlobaalit::yleisVal(arvo.isValid() ? rt::CStr(arvo) : QString());
}

// Tells an empty cell from a stored 0, a difference that rivinLuku loses and maaraRivilta depends
// on.
bool tyhja(const db::Recordset& rs, int sarake) {
    return rs.Fields(sarake).isNull();
}

// A free-text row has no product number; an emptied cell is stored as Null, and a blank
// text is taken the same way.
bool tekstirivi(const db::Recordset& rs) {
    return rs.Fields(cTuotenumero).text().trimmed().isEmpty();
}

// Division of the row arithmetic: a zero divisor is an error of the calculation (the row
// stays as it was), never an infinite amount.
double jaa(double osoittaja, double nimittaja) {
    if (nimittaja == 0) korvio::raise(korvio::err::DivisionByZero);
    return osoittaja / nimittaja;
}

// The quantity of the row: an empty quantity on a row that holds any amount is 1, an
// explicit 0 stays 0.
double maaraRivilta(const db::Recordset& rs) {
    const double q = rivinLuku(rs, cMaara);
    if (q != 0) return q;
    if (!tyhja(rs, cMaara)) return q;
    // The unit is left out because it alone does not make a row count as sold. A stored VAT rate
    // does count, so a row holding only a rate gets quantity 1.
    for (int c : {cMaara, cAHinta, cYhteensa, cAlePros, cAleE, cNetto, cAlvPros, cAlvE, cBrutto}) {
        if (!tyhja(rs, c) && rivinLuku(rs, c) != 0) return 1;
    }
    return 0;
}

// A record already being added or edited stays in that state, which lets
// laskeRiviEteenpainKenttiin write into a row its caller has begun.
void muokkaa(db::Recordset& rs) {
    if (rs.getEditMode() == db::dbEditNone) rs.Edit();
}

forms::DataRecordset ikkunanRivit(bool osto) {
    Tilausikkunat::Tilausikkuna* w =
        osto ? static_cast<Tilausikkunat::Tilausikkuna*>(Tilausikkunat::ostotilaus())
             : static_cast<Tilausikkunat::Tilausikkuna*>(Tilausikkunat::myyntitilaus());
    // A missing window or data control is raised as an error, so the calculation never runs
    // without rows.
    if (!w || !w->datTuoterivit) korvio::raise(korvio::err::ObjectVariableNotSet);
    return w->datTuoterivit->Recordset();
}

QString nettoAHintaTeksti(double arvo, int k) {
    if (k == -1) return rt::CStr(arvo);
    // A setting of 0 gives two decimals like 2, not a whole number.
    if (k == 0 || k == 2) return rt::Format(KaksDes(arvo), QStringLiteral("0.00"));
    return Des(arvo, k);
}

// The stock panels of the sales window follow the stock-display option (ticked unless its
// form-state file says 0) and show the state of the row's product.
void paivitaVarastopaneelit(const QString& tuotenumero) {
    Tilausikkunat::Myyntitilausikkuna* w = Tilausikkunat::myyntitilaus();
    if (!w) return;
    const bool nayta = EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("maarvana.oma"), {},
                                              QStringLiteral("chkNayta")) != QLatin1String("0");
    if (w->pnlMyytavissa) w->pnlMyytavissa->setVisible(nayta);
    if (w->pnlLoppuuKesken) w->pnlLoppuuKesken->setVisible(nayta);
    // Hidden panels skip the stock query.
    if (nayta)
        KoAstuote::VarastotilanneTuotteelle(tuotenumero, {}, {}, {},
                                            QStringLiteral("ei varastotilanneformia"));
}

void eteenpain(bool osto, int sarake, bool eiSummia) {
    const QString rutiini =
        osto ? QStringLiteral("LaskeTuoterivinLuvutOsTi") : QStringLiteral("LaskeTuoterivinLuvut");
    EuroBasYht2::suojattu(5016, QStringLiteral("syotto"), rutiini, [&] {
        forms::DataRecordset rivit = ikkunanRivit(osto);
        laskeRiviEteenpain(rivit, sarake, lueRiviAsetukset());
        forms::DataControl::recordsetChanged(rivit);
        // Totals are left out when the caller asks for it or a batch run is on. An error in the
        // row arithmetic leaves the lambda earlier, so neither totals nor stock panels are
        // touched.
        if (!eiSummia && !Aloitus::gSilmukassa) LaskeSummat();
        if (!osto) paivitaVarastopaneelit(rivit.Fields(cTuotenumero).text());
    });
}

void taaksepain(bool osto, int sarake) {
    const QString rutiini =
        osto ? QStringLiteral("LaskeTuoterivinLuvutALVosTi") : QStringLiteral("LaskeTuoterivinLuvutALV");
    EuroBasYht2::suojattu(5004, QStringLiteral("syotto"), rutiini, [&] {
        forms::DataRecordset rivit = ikkunanRivit(osto);
        laskeRiviTaaksepain(rivit, sarake, lueRiviAsetukset().netto);
        forms::DataControl::recordsetChanged(rivit);
        // Unlike the forward path, this one refreshes the totals with no exception for batch runs.
        LaskeSummat();
    });
}

} // namespace

RiviAsetukset lueRiviAsetukset() {
    RiviAsetukset a;
    // Any value other than exactly "netto" selects prices that include VAT.
    a.netto = LsPerustiedot::Perustieto_ex(QStringLiteral("HINNOITTELUTAPA")) == QLatin1String("netto");
    a.oletusAlv =
        EuroBasYht2::fe_IlmanProsenttimerkkia(LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSALVKOODI")));
    a.oletusYksikko = LsPerustiedot::Perustieto_ex(QStringLiteral("OLETUSYKSIKKÖKOODI"));
    a.tekstiriviNolla = EuroBasYht2::fe_LueIni(gFirmanPolku + QStringLiteral("alvkaytt.oma"), {},
                                               QStringLiteral("optTekstirivi")) != QLatin1String("False");
    a.kolmenKertolasku = EuroBasYht2::fe_IniLue(gFirmanPolku + QStringLiteral("kolmkert.oma"), {},
                                                QStringLiteral("chkKolmenKertolasku")) == QLatin1String("1");
    const QString ntoahin = gFirmanPolku + QStringLiteral("ntoahin.oma");
    a.nettoAHinta = EuroBasYht2::fe_IniLue(ntoahin, {}, QStringLiteral("chkLaske")) == QLatin1String("1");
    if (a.nettoAHinta) {
        a.nettoAHintaKentta = EuroBasYht2::fe_IniLue(ntoahin, {}, QStringLiteral("lstKentta"));
        a.nettoAHintaDesimaalit = int(rt::Int(
            EuroBasYht2::fe_yleisval(EuroBasYht2::fe_IniLue(ntoahin, {}, QStringLiteral("txtDesim")))));
    }
    return a;
}

void laskeRiviEteenpain(db::Recordset& rs, int sarake, const RiviAsetukset& as) {
    laskeRiviEteenpainKenttiin(rs, sarake, as);
    rs.Update();
}

void laskeRiviEteenpainKenttiin(db::Recordset& rs, int sarake, const RiviAsetukset& as) {
    // VAT and unit as they will be stored: a row without a rate gets one here.
    QVariant alv = rs.Fields(cAlvPros).Value();
    QVariant yksikko = rs.Fields(cYksikko).Value();
    const bool teksti = tekstirivi(rs);
    // Only an empty rate is defaulted; a stored 0 passes through.
    if (!alv.isValid()) {
        if (teksti && as.tekstiriviNolla) {
            alv = QStringLiteral("0");
        } else {
            alv = as.oletusAlv;
            // The default unit goes only to a free-text row that also takes the default rate; a
            // product row with an empty unit keeps it empty.
            if (teksti && !yksikko.isValid()) yksikko = as.oletusYksikko;
        }
    }

    const double q = maaraRivilta(rs);
    const double p = rivinLuku(rs, cAHinta);
    const double u = rivinLuku(rs, cYksikko); // a defaulted unit is not a factor yet
    // A unit that reads as 0 drops out of the product, since it would otherwise zero the total.
    // With the setting on, 3 at price 5 and unit 2 gives 30.
    const double t = (as.kolmenKertolasku && u != 0) ? KaksDes(q * p * u) : KaksDes(q * p);

    double d = 0;
    double a = 0;
    // A typed discount amount sets the percentage: 15 on a total of 60 gives 25. After a change in
    // any other column the percentage is kept and the amount follows from it.
    if (sarake == cAleE) {
        a = rivinLuku(rs, cAleE);
        d = KaksDes(jaa(100 * a, t));
    } else {
        d = rivinLuku(rs, cAlePros);
        a = KaksDes(t * d / 100);
    }
    const double r = KaksDes(t - a);

    double v = rivinLuku(alv);
    // A free-text row that gets an amount becomes a sold row: it takes the default rate,
    // unless the user has typed a rate of its own into it.
    if ((sarake == cMaara || sarake == cYksikko || sarake == cAHinta) && r != 0 && teksti && v == 0)
        v = LsGlobaalit::yleisVal(as.oletusAlv);

    double n = 0;
    double x = 0;
    double g = 0;
    // With net pricing the discounted total is the net and VAT is added on top: 90 at 25 % gives
    // VAT 22.50 and gross 112.50.
    if (as.netto) {
        n = r;
        x = KaksDes(n * v / 100);
        g = KaksDes(n + x);
    } else {
        g = r;
        // The discounted total already contains VAT, so the tax is extracted: 125 at 25 % gives
        // 125 * 25 / 125 = 25. The net is the remainder, so that net and VAT add up to the gross.
        x = KaksDes(jaa(g * v, 100 + v));
        n = KaksDes(g - x);
    }

    std::optional<QString> nettoAHinta;
    int nettoAHintaSarake = -1;
    if (as.nettoAHinta) {
        // Looked up before the record is edited, so an unknown column name fails with the row
        // unchanged.
        nettoAHintaSarake = rs.getFields().indexOf(as.nettoAHintaKentta);
        if (nettoAHintaSarake < 0) korvio::raise(korvio::err::ItemNotInCollection);
        nettoAHinta = nettoAHintaTeksti(jaa(p, 1 + v / 100), as.nettoAHintaDesimaalit);
    }

    muokkaa(rs);
    rs.Fields(cMaara) = q;
    rs.Fields(cYksikko) = yksikko;
    rs.Fields(cAHinta) = p;
    if (nettoAHinta) rs.Fields(nettoAHintaSarake) = *nettoAHinta;
    rs.Fields(cYhteensa) = t;
    rs.Fields(cAlePros) = d;
    rs.Fields(cAleE) = a;
    rs.Fields(cNetto) = n;
    rs.Fields(cAlvPros) = v;
    rs.Fields(cAlvE) = x;
    rs.Fields(cBrutto) = g;
}

void laskeRiviTaaksepain(db::Recordset& rs, int sarake, bool netto) {
    double n = 0;
    double v = rivinLuku(rs, cAlvPros);
    double g = 0;
    switch (sarake) {
    case cNetto:
        n = rivinLuku(rs, cNetto);
        g = KaksDes(n * (100 + v) / 100);
        break;
    case cAlvPros:
        // When the rate changes, the amount on the pricing basis stays and the other side moves:
        // net 80 going to 25 % gives gross 100 under net pricing.
        if (netto) {
            n = rivinLuku(rs, cNetto);
            g = KaksDes(n * (100 + v) / 100);
        } else {
            g = rivinLuku(rs, cBrutto);
            n = KaksDes(jaa(g * 100, 100 + v));
        }
        break;
    case cBrutto:
        g = rivinLuku(rs, cBrutto);
        n = KaksDes(jaa(g * 100, 100 + v));
        break;
    default:
        // Only the net, VAT rate and gross columns can start a back-calculation.
        korvio::raise(korvio::err::InvalidProcedureCall);
    }
    const double x = KaksDes(g - n);
    // The discounted total on the pricing basis, compared below with the undiscounted total to
    // find the discount.
    const double b = netto ? n : g;
    const double q = maaraRivilta(rs);

    double p = rivinLuku(rs, cAHinta);
    double t = 0;
    double a = 0;
    double d = 0;
    if (sarake == cAlvPros) {
        // A rate change rebuilds the total from quantity and price; with price 0 the total and
        // discount are stored as 0.
        if (p != 0) {
            p = NeljaDes(p);
            const double u = rivinLuku(rs, cYksikko);
            t = u != 0 ? KaksDes(q * p * u) : KaksDes(q * p);
            a = KaksDes(t - b);
            d = KaksDes(jaa(100 * a, t));
        }
    } else {
        t = rivinLuku(rs, cYhteensa);
        // The stored total is kept and the discount absorbs the difference: total 100 with a typed
        // net of 80, under net pricing, gives discount 20 and 20 %. A typed amount above the total
        // gives a negative discount. A total of 0 leaves the discount at 0, avoiding the division.
        if (t != 0) {
            a = KaksDes(t - b);
            d = KaksDes(100 * a / t);
        }
    }

    muokkaa(rs);
    rs.Fields(cMaara) = q;
    rs.Fields(cAHinta) = p;
    rs.Fields(cYhteensa) = t;
    rs.Fields(cAlePros) = d;
    rs.Fields(cAleE) = a;
    rs.Fields(cNetto) = n;
    rs.Fields(cAlvPros) = v;
    rs.Fields(cAlvE) = x;
    rs.Fields(cBrutto) = g;
    rs.Update();
}

void LaskeTuoterivinLuvut(int sarake, bool eiSummia) {
    eteenpain(false, sarake, eiSummia);
}

void LaskeTuoterivinLuvutOsTi(int sarake, bool eiSummia) {
    eteenpain(true, sarake, eiSummia);
}

void LaskeTuoterivinLuvutALV(int sarake) {
    taaksepain(false, sarake);
}

void LaskeTuoterivinLuvutALVosTi(int sarake) {
    taaksepain(true, sarake);
}

} // namespace Syotto
