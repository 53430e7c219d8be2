/*
 * Writes the field lines of a tax return and answers related questions. An amount is turned once
 * into whole cents, and the digits of its line, and whether a minus is shown, follow from that
 * count. The kind-specific writer only filters and then hands over to the plain one. The other
 * functions stand alone and share no state.
 */
#include "family/payments/Veroilmoitus.h"

#include "family/payments/frmKorjausperuste.h"
#include "foundation/EuroBasYht2.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"

#include <cmath>

namespace EuroBasYht2 {

namespace {

bool onNull(const QVariant& arvo) {
    return !arvo.isValid() || arvo.isNull();
}

// Null is read as an empty string and so never reaches CStr.
double luku(const QVariant& arvo) {
    return fe_yleisval(onNull(arvo) ? QString() : rt::CStr(arvo));
}

// The absolute amount in whole cents, rounded once: euros and cents are both taken from
// this one value, so a sum such as 0.995 can never come out as a euro too many.
qint64 senttia(double summa) {
    return std::llround(fe_KaksDes(std::fabs(summa)) * 100.0);
}

// Expects a count that is not negative, as senttia gives. The cents are padded to two digits: with
// a comma, 5 gives 0,05 and 1234 gives 12,34.
QString eurotJaSentit(qint64 sentit, const QString& erotin) {
    return QString::number(sentit / 100) + erotin + QString::number(sentit % 100).rightJustified(2, '0');
}

// An index with no control, or with one that is neither a list box nor a combo box, raises an
// error.
QString vuokrapaikanTeksti(forms::Form& ikkuna, int i) {
    forms::Control* c = ikkuna.findControl("lstVuokrapaikat", i);
    if (auto* lista = dynamic_cast<forms::ListBox*>(c)) return lista->Text();
    if (auto* yhdistelma = dynamic_cast<forms::ComboBox*>(c)) return yhdistelma->Text();
    korvio::raise(korvio::err::ControlArrayElementDoesNotExist);
}

} // namespace

void se_KirjoitaKoodiSumma(rt::FileNum tiedosto, const QString& koodi, const QVariant& summa) {
    const double a = luku(summa);
    const qint64 sentit = senttia(a);
    // The sign comes from the rounded amount: a few thousandths below zero are ":0,00".
    rt::Print(tiedosto, koodi + (a < 0 && sentit > 0 ? ":-" : ":") + eurotJaSentit(sentit, ","));
}

void se_KirjoitaKoodiSummaLajille(rt::FileNum tiedosto, const QString& koodi, const QVariant& summa,
                                  const QString& laji) {
    if (onNull(summa)) return;
    const double a = luku(summa);
    if (laji == "ALV" || laji == "TAS") {
        if (std::fabs(a) < 0.01) return;
        // Amounts nearer zero than a cent have already left without a message, so the user is not
        // troubled by a rounding remainder such as -0.004.
        if (laji == "TAS" && a < 0) {
            forms::MsgBox("Kenttään " + koodi + " tulisi negatiivinen luku (" + rt::CStr(summa) +
                          "), joten jätän sen tiedon pois. Tarkista, onko aineistosi oikein, ennen kuin "
                          "lähetät sitä eteenpäin.");
            return;
        }
    }
    se_KirjoitaKoodiSumma(tiedosto, koodi, summa);
}

bool fe_PilkkuDesimaalina() {
    return true;
}

QString fe_SummaNumeroina(double summa) {
    return eurotJaSentit(senttia(summa), QString());
}

void se_KirjoitaKorjausperuste(rt::FileNum tiedosto) {
    auto& ikkuna = forms::instance<frmKorjausperuste>();
    ikkuna.Show(forms::vbModal);
    const QString rivi = ikkuna.ValitunPerusteenRivi();
    if (ikkuna.isLoaded()) ikkuna.Unload();
    if (!rivi.isEmpty()) rt::Print(tiedosto, rivi);
}

bool OnkoRakPalvKaannAlvErapaiva(const QString& erapaiva) {
    return suojattu(
        9050, "euro.bas", "OnkoRakPalvKaannAlvErapaiva",
        [&] {
            const QDate pvm = rt::CDate(erapaiva).date();
            // Only year and month count: 31 May 2011 gives false, 1 June 2011 true.
            return pvm.year() > 2011 || (pvm.year() == 2011 && pvm.month() >= 6);
        },
        false);
}

bool OnkoRakPalvKaannAlvKohdekausi(const QString& vuosi, const QString& kausi, const QString& laji) {
    return suojattu(
        9051, "euro.bas", "OnkoRakPalvKaannAlvKohdekausi",
        [&] {
            const double v = rt::Val(vuosi);
            if (v > 2011) return true;
            if (v != 2011) return false;
            const double k = rt::Val(kausi);
            // Reached only for 2011; later years have returned true whatever the kind. Month 3
            // gives false and 4 true, and an unknown kind gives false.
            return (laji == "K" && k >= 4) || (laji == "Q" && k >= 2) || laji == "V";
        },
        false);
}

bool fe_VuokrapaikkaKahdesti(forms::Form& ikkuna) {
    for (int i = 0; i <= 5; ++i) {
        const QString valinta = vuokrapaikanTeksti(ikkuna, i);
        if (valinta.isEmpty()) continue;
        // Starting after i compares each pair once and no list with itself.
        for (int j = i + 1; j <= 6; ++j) {
            if (vuokrapaikanTeksti(ikkuna, j) == valinta) {
                forms::setMousePointer(forms::vbDefault);
                forms::MsgBox("Valitse siten, että kahdessa sarakkeessa ei ole samaa vuokrapaikkaa!");
                return true;
            }
        }
    }
    return false;
}

} // namespace EuroBasYht2
