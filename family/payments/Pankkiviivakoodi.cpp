/*
 * Builds the 54-digit content of two bank barcode versions, turns it into Code 128 C text, draws
 * finished module strings on the printer and renders reference-payment records as readable lines.
 * Both number builders join fixed-width fields for account, amount, reference and due date, and a
 * last filter turns any result that is not exactly 54 digits into an empty text. The drawing
 * functions share piirraModuulitCm and differ in which printer settings they restore and whether
 * they end the job.
 */
#include "family/payments/Pankkiviivakoodi.h"

#include "family/payments/Pankkitunnisteet.h"
#include "family/reports/tools/Rahayksikot.h"
#include "foundation/EuroBasYht2.h"
#include "platform/print/Printer.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TextFile.h"
#include "printing/Viivakoodit.h"

#include <QDate>
#include <QStringList>

#include <cmath>

namespace {

using EuroBasYht2::fe_IlmanValilyonteja;

// The IBAN's check digits and account, blanks removed, in 16 places; empty when the IBAN
// fails its check.
QString ibanNumerot(const QString& iban) {
    const QString t = fe_IlmanValilyonteja(iban);
    if (!SEPA::fe_TarkistaIBAN(t)) return {};
    // Only the two country letters are dropped: two check digits and a 14-digit account fill the
    // 16 places.
    return EuroBasYht2::va(rt::Mid(t, 3), 16);
}

QString sentit(double summa) {
    // Written as a negated range so that a NaN also ends up as zeros. The upper limit keeps
    // whole-cent amounts to eight digits: 999999.99 is 99999999 cents.
    if (!(summa > 0 && summa < 1000000)) return QStringLiteral("00000000");
    return EuroBasYht2::no(QString::number(static_cast<long long>(std::floor(summa * 100 + 0.5))), 8);
}

QString erapaivana(const QString& erapaiva) {
    const QString t = rt::Trim(erapaiva);
    if (t.isEmpty() || !rt::IsDate(t)) return QStringLiteral("000000");
    return rt::DateValue(t).toString(QStringLiteral("yyMMdd"));
}

// A barcode is only made of 54 digits: a reference that brings in anything else (the "x"
// of an invalid RF reference, a blank, a letter) or a short IBAN gives none.
QString vain54Numeroa(const QString& numerot) {
    // The fields add up to 54 in both versions: 1 + 16 + 8 + 3 + 20 + 6 in version 4, and 1 + 16 +
    // 8 + 23 + 6 in version 5.
    if (numerot.length() != 54) return {};
    for (QChar c : numerot)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    return numerot;
}

// yymmdd as d.m.20yy.
QString paivays(const QString& yymmdd) {
    // Going through a number drops the leading zeros: 240305 becomes 5.3.2024.
    return QString::number(int(rt::Val(rt::Mid(yymmdd, 5, 2)))) + QLatin1Char('.') +
           QString::number(int(rt::Val(rt::Mid(yymmdd, 3, 2)))) + QStringLiteral(".20") + rt::Left(yymmdd, 2);
}

QString rahana(const QString& senttiKentta) {
    return EuroBasYht2::fe_RahamaaraLuvusta(rt::Val(senttiKentta) / 100);
}

QString ilmanLoppupilkkua(QString t) {
    if (t.endsWith(QLatin1String(", "))) t.chop(2);
    return t;
}

} // namespace

namespace EuroBasYhteinen {

QString fe_Pankkiviivakoodi4Numerot(const QString& iban, const QString& viite, double summa,
                                    const QString& erapaiva) {
    // An RF reference is accepted here as well: it is reduced to its domestic part, and the "x"
    // given for an invalid one makes the final digit filter return nothing.
    const QString tili = ibanNumerot(iban);
    if (tili.isEmpty()) return {};
    // A reference is written in groups of five (or four) for the eye: the digits count.
    return vain54Numeroa(QStringLiteral("4") + tili + sentit(summa) + QStringLiteral("000") +
                         EuroBasYht2::no(SEPA::rf_FIviitteena(fe_IlmanValilyonteja(viite)), 20) +
                         erapaivana(erapaiva));
}

QString fe_Pankkiviivakoodi5Numerot(const QString& iban, const QString& viite, double summa,
                                    const QString& erapaiva) {
    // Blanks are stripped twice below: first so that the RF prefix and the digits are recognised,
    // then again because a converted domestic reference comes back grouped by four.
    const QString tili = ibanNumerot(iban);
    if (tili.isEmpty()) return {};
    // An RF reference whose check digits do not hold would pay to a reference nobody gave.
    const QString rfViite =
        rt::UCase(fe_IlmanValilyonteja(SEPA::rf_RFviitteena(fe_IlmanValilyonteja(viite))));
    if (!SEPA::rf_OnkoRFviiteOK(rfViite)) return {};
    const QString rf = rt::Mid(rfViite, 3);
    // A reference with letters has no digit form, so its 23 places are zeros. Otherwise the check
    // digits lead and the rest takes 21 places: RF341234561 gives 34 and then 1234561 in its
    // field.
    const QString viiteosa = SEPA::rf_SisaltaaKirjaimia(rf)
                                 ? QString(23, QLatin1Char('0'))
                                 : rt::Left(rf, 2) + EuroBasYht2::no(rt::Mid(rf, 3), 21);
    return vain54Numeroa(QStringLiteral("5") + tili + sentit(summa) + viiteosa + erapaivana(erapaiva));
}

QString fe_Pankkiviivakoodi4(const QString& iban, const QString& viite, double summa,
                             const QString& erapaiva) {
    return fe_Code128C(fe_Pankkiviivakoodi4Numerot(iban, viite, summa, erapaiva));
}

QString fe_Pankkiviivakoodi5(const QString& iban, const QString& viite, double summa,
                             const QString& erapaiva) {
    return fe_Code128C(fe_Pankkiviivakoodi5Numerot(iban, viite, summa, erapaiva));
}

void se_TulostaViivakoodiSivu(const QString& bitit, double& x, double& y, double& korkeus, double& leveys) {
    // Returning before EndDoc matters: without a barcode the current print job is not ended.
    if (bitit.isEmpty()) return;
    EuroBasYhteinen::piirraModuulitCm(bitit, x, y, korkeus, leveys);
    print::printer().EndDoc();
}

void se_PiirraViivakoodiCm(const QString& bitit, double& x, double& y, double& korkeus, double& leveys) {
    if (bitit.isEmpty()) return;
    print::Printer& p = print::printer();
    // Read before drawing, because piirraModuulitCm changes these three settings and the job goes
    // on with other output afterwards.
    const int viiva = p.DrawWidth();
    const int mittakaava = p.ScaleMode();
    const bool lapinakyva = p.FontTransparent();
    EuroBasYhteinen::piirraModuulitCm(bitit, x, y, korkeus, leveys);
    p.setDrawWidth(viiva);
    p.setScaleMode(mittakaava);
    p.setFontTransparent(lapinakyva);
}

QString fe_ViitesiirtoRiviTekstiksi(const QString& rivi) {
    using EuroBasYht2::va;
    const QString laji = rt::Left(rivi, 1);
    if (laji == QLatin1String("0")) {
        // Positions in the record count from 1. A record too short for the last field would leave
        // the text ending in a comma, which the helper cuts off.
        return ilmanLoppupilkkua(paivays(rt::Mid(rivi, 2, 6)) + QStringLiteral(", ") + rt::Mid(rivi, 14, 9) +
                                 QStringLiteral(", ") + rt::Mid(rivi, 24, 9));
    }
    if (laji == QLatin1String("3") || laji == QLatin1String("5")) {
        // The columns of 12, 20, 10, 2 and 2 with four blanks between them make 50 characters, and
        // the amount's 11 bring the line to 61.
        const QStringList kentat = {
            va(rt::Mid(rivi, 64, 12), 12), va(EuroBasYht2::fe_IlmanEtunollia(rt::Mid(rivi, 44, 20)), 20),
            va(paivays(rt::Mid(rivi, 22, 6)), 10), va(rt::Mid(rivi, 88, 1), 2), va(rt::Mid(rivi, 90, 1), 2)};
        return kentat.join(QLatin1Char(' ')) + EuroBasYht2::oi(rahana(rt::Mid(rivi, 78, 10)), 11);
    }
    if (laji == QLatin1String("9")) {
        // A side effect beside the returned text: the caller must have file number 2 open for
        // output before passing a totals record.
        rt::Print(2, QString(80, QLatin1Char('-')));
        const auto luku = [&](int alku, int pituus) { return rt::Val(rt::Mid(rivi, alku, pituus)); };
        const auto kpl = [](double n) { return QString::number(static_cast<long long>(n)); };
        QString t;
        // Counts of 6 digits and amounts of 11 alternate without gaps from position 2 on. Zero
        // values are left out, so totals that are all zero give an empty text.
        if (luku(2, 6) != 0) t += QStringLiteral("Tapahtumia ") + kpl(luku(2, 6)) + QStringLiteral(" kpl, ");
        if (luku(8, 11) != 0)
            t += QStringLiteral("maksuja ") + rahana(rt::Mid(rivi, 8, 11)) + QStringLiteral("e, ");
        if (luku(19, 6) != 0) t += QStringLiteral("oikaisuja ") + kpl(luku(19, 6)) + QStringLiteral(" kpl, ");
        if (luku(25, 11) != 0) t += rahana(rt::Mid(rivi, 25, 11)) + QStringLiteral("e, ");
        if (luku(36, 6) != 0)
            t += QStringLiteral("epäonnistuneita suoraveloituksia ") + kpl(luku(36, 6)) +
                 QStringLiteral(" kpl, ");
        if (luku(42, 11) != 0) t += rahana(rt::Mid(rivi, 42, 11)) + QStringLiteral("e ");
        return ilmanLoppupilkkua(t);
    }
    return rivi;
}

} // namespace EuroBasYhteinen

namespace raamit {

void se_PiirraViivakoodiCm(const QString& bitit, double& x, double& y, double& korkeus, double& leveys) {
    if (bitit.isEmpty()) return;
    print::Printer& p = print::printer();
    // The scale mode and font background are not saved here, so code that prints after this
    // variant must set its own.
    const int viiva = p.DrawWidth();
    EuroBasYhteinen::piirraModuulitCm(bitit, x, y, korkeus, leveys);
    p.setDrawWidth(viiva);
}

} // namespace raamit
