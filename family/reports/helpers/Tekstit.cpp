/*
 * Turns values into text and then tests, filters, counts, cuts or rounds them. Routines that take
 * a QVariant as text mostly go through arvonaTekstina, which makes null an empty string. Many of
 * the EuroBasYht2 routines run their body inside suojattu, giving it their own code and name for
 * error reports. The digit filters share one character test, and the rounding to a field width
 * relies on Log10 of the same group.
 */
#include "family/reports/helpers/Tekstit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Pyoristys.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/SEPA.h"

#include <QRandomGenerator>

#include <cmath>

namespace {

QString arvonaTekstina(const QVariant& arvo) {
    return rt::IsNull(arvo) ? QString() : rt::CStr(arvo);
}

// Val gives 0 both for "0" and for a character that is no number, so "0" needs its own test.
bool onNumeromerkki(QChar c) {
    return c == QLatin1Char('0') || rt::Val(QString(c)) > 0;
}

// The text made plain by the payment-file routine, then only the characters that pass.
template <typename Pitaa> QString suodatettu(const QString& teksti, Pitaa pitaa) {
    return EuroBasYht2::suojattu(9055, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_Vain09AZ"), [&] {
        QString tulos;
        for (const QChar c : SEPA::sepa_IlmanSkandeja(teksti))
            if (pitaa(c)) tulos += c;
        return tulos;
    });
}

// Compares code ranges because QChar::isLetter would also pass letters outside A-Z and a-z.
bool onAsciiKirjain(QChar c) {
    const ushort u = c.unicode();
    return (u >= 65 && u <= 90) || (u >= 97 && u <= 122);
}

} // namespace

namespace EuroBasYhteinen {

QString fe_Viivoja(int n) {
    return n > 0 ? QString(n, QLatin1Char('-')) : QString();
}

// oit("123", 5) gives two blanks and "123", while oit("12345", 3) gives "123". A text of exactly
// the asked length comes back unchanged.
QString oit(const QString& teksti, int pituus) {
    if (pituus < 1) return {};
    if (pituus >= teksti.size()) return teksti.rightJustified(pituus, QLatin1Char(' '));
    return teksti.left(pituus);
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// Negative numbers and other spellings of zero, such as "00", give false.
bool fe_OnkoNumero(const QString& teksti) {
    return suojattu(2048, QStringLiteral("euro"), QStringLiteral("fe_OnkoNumero"),
                    [&] { return rt::Val(teksti) > 0 || teksti == QLatin1String("0"); });
}

// Looks at characters, not at the number: "0,00" passes, but "0.00" does not because of its point.
bool fe_TyhjaTaiNolla(const QVariant& arvo) {
    return suojattu(9308, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_TyhjaTaiNolla"), [&] {
        for (const QChar c : arvonaTekstina(arvo))
            if (c != QLatin1Char(' ') && c != QLatin1Char('0') && c != QLatin1Char(',')) return false;
        return true;
    });
}

int fe_MerkkejaKpl(const QString& teksti, const QString& merkki) {
    return suojattu(9056, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_MerkkejaKpl"), [&] {
        // Also keeps at(0) from being called on an empty string.
        if (merkki.size() != 1) return 0;
        return int(teksti.count(merkki.at(0)));
    });
}

int fe_EsiintymiaKpl(const QString& teksti, const QString& haettava) {
    // An empty search text is found at every position and would never move the loop forward.
    // Otherwise the search resumes after the whole match, so "aa" is counted once in "aaa".
    if (haettava.isEmpty()) return 0;
    int n = 0;
    for (qsizetype i = teksti.indexOf(haettava); i >= 0; i = teksti.indexOf(haettava, i + haettava.size()))
        ++n;
    return n;
}

// Signs and decimal marks go too, so "12,50" becomes "1250".
QString fe_PelkinNumeroin(const QVariant& arvo) {
    return suojattu(8431, QString(), QStringLiteral("fe_PelkinNumeroin"), [&] {
        QString tulos;
        for (const QChar c : arvonaTekstina(arvo))
            if (onNumeromerkki(c)) tulos += c;
        return tulos;
    });
}

QString fe_Vain09(const QString& teksti) {
    return suodatettu(teksti, onNumeromerkki);
}

QString fe_Vain09AZ(const QString& teksti) {
    return suodatettu(teksti, [](QChar c) { return onNumeromerkki(c) || onAsciiKirjain(c); });
}

// A leading minus is removed like any other, so "-5" becomes "5".
QString fe_ilmanMatemaattisiaOperaattoreita(const QVariant& arvo) {
    return suojattu(5259, QString(), QStringLiteral("fe_ilmanMatemaattisiaOperaattoreita"), [&] {
        QString tulos = arvonaTekstina(arvo);
        for (const QChar c : {u'+', u'-', u'*', u'/'})
            tulos.remove(c);
        return tulos;
    });
}

QString fe_SallituksiKentannimeksi(const QVariant& arvo) {
    return suojattu(9304, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_SallituksiKentannimeksi"), [&] {
        QString nimi = arvonaTekstina(arvo);
        // Each forbidden character is replaced by one blank, so the length stays the same until
        // the cut to 60 and blanks may remain at the end.
        for (QChar& c : nimi)
            if (QStringView(u"[]()'!.`=").contains(c)) c = QLatin1Char(' ');
        return nimi.left(60);
    });
}

QVariant fe_OnkoNimiSallittu(const QString& nimi) {
    // The point is among the forbidden characters, so a name with its extension, such as
    // "lista.txt", is refused. The first hit ends the test, giving one message per call.
    const QString kielletyt = QStringLiteral(".![]") + QChar(21);
    for (const QChar c : kielletyt) {
        if (nimi.contains(c)) {
            forms::MsgBox(QStringLiteral("Nimessä ei saa olla erikoismerkkejä ") + kielletyt, forms::vbExclamation,
                          QStringLiteral("Tarkista tiedostonimi"));
            return false;
        }
    }
    return true;
}

double Log10(double luku) {
    return suojattu(9057, QStringLiteral("EuroBasYht2"), QStringLiteral("Log10"),
                    [&] { return Syotto::KymmenkantainenLog(luku); });
}

// Fix(Log10) + 1 is the number of integer digits for values of 1 and above. For 123.456 and width
// 6 that is 3, leaving 6 - 3 - 1 = 2 decimals; for -123.456 the minus takes one more place and
// leaves 1. Zero skips both branches, as Log10 would report it as an error.
double fe_liukuluvustaNumeroa(double luku, int leveys) {
    int desimaaleja = 2;
    if (luku > 0)
        desimaaleja = leveys - (int(rt::Fix(Log10(luku))) + 1) - 1;
    else if (luku < 0)
        desimaaleja = leveys - (int(rt::Fix(Log10(-luku))) + 1) - 1 - 1;
    // A number too wide for the field loses its decimals but keeps all its integer digits: 1234567
    // in width 4 gives 4 - 7 - 1 = -4, raised to 0.
    if (desimaaleja < 0) desimaaleja = 0;
    return fe_yleisval(rt::Format(luku, QStringLiteral("0.") + QString(desimaaleja, QLatin1Char('0'))));
}

QString fe_RahamaaraTaiTyhja(double summa) {
    // Tests for exactly 0; a tiny amount that is not zero is still formatted.
    if (summa == 0) return {};
    return fe_rahamaara(rt::CStr(summa));
}

QString fe_SatunnainenTeksti(int pituus) {
    static const QString aakkosto = QStringLiteral("abcdefghijklmnopqrstuvwxyz"
                                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                   "0123456789"
                                                   "/&%#*'-\\+");
    QString tulos;
    for (int i = 0; i < pituus; ++i)
        tulos += aakkosto.at(int(QRandomGenerator::system()->bounded(aakkosto.size())));
    return tulos;
}

} // namespace EuroBasYht2

namespace EuroBasTuko {

QVariant fe_Kaksidesimaalisena(const QVariant& arvo) {
    return rt::Format(arvo, QStringLiteral("########0.00"));
}

// A text that fits returns the original value, so a number stays a number and null stays null; a
// cut one returns a string. Trailing blanks go only after a cut: "abc  def" cut to 5 gives "abc".
QVariant fe_Katkaise(const QVariant& arvo, int pituus) {
    const QString teksti = arvonaTekstina(arvo);
    if (teksti.size() > pituus) {
        QString osa = teksti.left(pituus);
        while (osa.endsWith(QLatin1Char(' ')))
            osa.chop(1);
        return osa;
    }
    return arvo;
}

// Each discount is taken from what the earlier ones left: "10 5" goes 100, 90, 85.5 and gives
// 14.5, not 15. Signs are ignored, so "-10" counts as 10, and the first empty field ends the list.
double fe_YhdistettyAlennus(const QString& alennukset) {
    if (alennukset.trimmed().isEmpty() || EuroBasYht2::fe_yleisval(alennukset) == 0) return 0;
    double osuus = 100;
    for (int i = 1; i <= 10; ++i) {
        const QString kentta = EuroBasYht2::fe_Kentta(alennukset, i, QStringLiteral(" "));
        if (kentta.isEmpty()) break;
        osuus *= 1 - std::abs(EuroBasYht2::fe_yleisval(kentta)) / 100;
    }
    return Syotto::KaksDes(100 - osuus);
}

} // namespace EuroBasTuko
