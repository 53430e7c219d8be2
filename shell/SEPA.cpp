#include "shell/SEPA.h"

#include "shell/EuroBasYhteinenTilit.h"

#include "foundation/EuroBasYht2.h"

#include "platform/runtime/Dates.h"
#include "platform/runtime/Strings.h"

#include <QDate>

#include <array>

namespace SEPA {
namespace {

const QString kModuuli = QStringLiteral("SEPA");

QString siistitty(const QString& tili) {
    return rt::UCase(EuroBasYht2::fe_IlmanValilyonteja(rt::Trim(tili)));
}

bool onNumero(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool onIsoKirjain(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// The outward shape of an IBAN: a two-letter country code, two check digits and a
// national part, 15 to 34 characters of letters and digits in all. Without it any
// short string of digits whose value happens to be 1 modulo 97 ("1", "0001") would pass
// as an IBAN.
bool ibaninMuoto(const QString& s) {
    if (s.length() < 15 || s.length() > 34) return false;
    if (!onIsoKirjain(s.at(0)) || !onIsoKirjain(s.at(1)) || !onNumero(s.at(2)) || !onNumero(s.at(3)))
        return false;
    for (QChar c : s)
        if (!onNumero(c) && !onIsoKirjain(c)) return false;
    return true;
}

QString iban(const QString& tili, int tapa) {
    QString s = siistitty(tili);
    if (tapa == 2) {
        if (!ibaninMuoto(s)) return {};
        const int r = jakojaannos97(kirjaimetNumeroiksi(rt::Mid(s, 5) + rt::Left(s, 4)));
        return r == 1 ? tili : QString();
    }
    if (!EuroBasYhteinen::fe_TarkistaTili(s)) return {};
    const QString kone = EuroBasYhteinen::fe_konetili(s);
    const int r = jakojaannos97(kone + QStringLiteral("151800")); // F = 15, I = 18, check 00
    if (r < 0) return {};
    const QString tulos =
        QStringLiteral("FI") + QStringLiteral("%1").arg(98 - r, 2, 10, QLatin1Char('0')) + kone;
    return tapa == 1 ? fe_ryhmittele(tulos, 4) : tulos;
}

struct Pankki {
    const char* bic;
    const char16_t* nimi;
    const char16_t* lyhyt;
};

// Banks by the leading digits of the account. Savings banks, POP banks and Aktia share
// the leading 4; which of them an account belongs to changed on 2.11.2014 and again on
// 7.2.2015, so the choice goes by today's date.
Pankki pankki(const QString& s) {
    static const Pankki nordea{"NDEAFIHH", u"Nordea Pankki", u"NORDEA"};
    static const Pankki aktia{"HELSFIHH", u"Aktia", u"AKTIA"};
    static const Pankki saastopankki{"ITELFIHH", u"Säästöpankki", u"Sp"};
    static const Pankki pop{"POPFFI22", u"POP Pankki", u"POP"};
    static const Pankki tuntematon{"", u"", u""};

    const QChar eka = s.at(0);
    if (eka == QLatin1Char('1') || eka == QLatin1Char('2')) return nordea;
    if (eka == QLatin1Char('3')) {
        switch (s.length() > 1 ? s.at(1).unicode() : 0) {
        case '1':
            return {"HANDFIHH", u"Handelsbanken", u"SHB"};
        case '3':
            return {"ESSEFIHX", u"Skandinaviska Enskilda Banken", u"SEB"};
        case '4':
            return {"DABAFIHX", u"Danske Bank", u"DANSKE BANK"};
        case '6':
            return {"TAPIFI22", u"Tapiola Pankki", u"TAPIOLA PANKKI"};
        case '7':
            return {"DNBAFIHX", u"DnB NOR Bank ", u"DnB NOR"};
        case '8':
            return {"SWEDFIHH", u"Swedbank", u"SWEDBANK"};
        case '9':
            return {"SBANFIHH", u"S-Pankki", u"S-PANKKI"};
        default:
            return tuntematon;
        }
    }
    if (eka == QLatin1Char('4')) {
        const QDate tanaan = rt::Date();
        const bool aktianTili = s.startsWith(QLatin1String("405")) || s.startsWith(QLatin1String("497"));
        const bool popTili = s.startsWith(QLatin1String("47"));
        if (tanaan < QDate(2014, 11, 2)) return aktia;
        if (tanaan < QDate(2015, 2, 7)) return aktianTili || popTili ? aktia : saastopankki;
        if (aktianTili) return aktia;
        return popTili ? pop : saastopankki;
    }
    if (eka == QLatin1Char('5'))
        return {"OKOYFIHH", u"OKO Pankki Oyj (OP-Pohjola-ryhmän pankkien keskusrahalaitos)", u"OP"};
    if (eka == QLatin1Char('6')) return {"AABAFI22", u"Ålandsbanken", u"ÅAB"};
    if (eka == QLatin1Char('8')) return {"DABAFIHH", u"Danske Bank ", u"DANSKE BANK"};
    return tuntematon;
}

QString bic(const QString& tili, int tapa) {
    QString s = siistitty(tili);
    if (s.startsWith(QLatin1String("FI"))) s = rt::Mid(s, 5);
    if (!EuroBasYhteinen::fe_TarkistaTili(s)) return {};
    const Pankki p = pankki(s);
    if (tapa == 1) return QString::fromUtf16(p.nimi);
    if (tapa == 2) return QString::fromUtf16(p.lyhyt);
    return QString::fromLatin1(p.bic);
}

QString suomitili(const QString& iban) {
    const QString trimmattu = rt::Trim(iban);
    if (rt::UCase(rt::Left(trimmattu, 2)) != QLatin1String("FI")) return {};
    const QString t = EuroBasYht2::fe_IlmanValilyonteja(rt::Mid(trimmattu, 5));
    if (t.length() == 14) {
        if (t.startsWith(QLatin1Char('4')) || t.startsWith(QLatin1Char('5')))
            return rt::Left(t, 6) + QLatin1Char('-') + rt::Mid(t, 7, 1) + fe_etunollatpois(rt::Mid(t, 8));
        return rt::Left(t, 6) + QLatin1Char('-') + fe_etunollatpois(rt::Mid(t, 7));
    }
    return t.contains(QLatin1Char('-')) ? t : QString();
}

} // namespace

QString kirjaimetNumeroiksi(const QString& teksti) {
    QString tulos;
    tulos.reserve(teksti.length() * 2);
    for (QChar c : teksti) {
        if (onIsoKirjain(c))
            tulos += QString::number(c.unicode() - 'A' + 10);
        else
            tulos += c;
    }
    return tulos;
}

int jakojaannos97(const QString& numerot) {
    for (QChar c : numerot)
        if (!onNumero(c)) return -1;
    // Nine digits at a time, so that every intermediate number fits comfortably.
    QString s = numerot;
    int r = 0;
    while (true) {
        r = int(rt::Left(s, 9).toLongLong() % 97);
        if (s.length() < 10) break;
        s = QString::number(r) + rt::Mid(s, 10);
    }
    return r;
}

QString fe_IBAN(const QString& tili, int tapa) {
    return EuroBasYht2::suojattu(6021, kModuuli, QStringLiteral("fe_IBAN"), [&] { return iban(tili, tapa); });
}

QString fe_BIC(const QString& tili, int tapa) {
    return EuroBasYht2::suojattu(6022, kModuuli, QStringLiteral("fe_BIC"), [&] { return bic(tili, tapa); });
}

QString fe_suomitili(const QString& iban) {
    return EuroBasYht2::suojattu(6920, kModuuli, QStringLiteral("fe_suomitili"),
                                 [&] { return suomitili(iban); });
}

QString fe_ryhmittele(const QString& teksti, int n) {
    return EuroBasYht2::suojattu(6024, kModuuli, QStringLiteral("fe_ryhmittele"), [&]() -> QString {
        // A group length below 1 would never use the text up.
        if (n < 1) return {};
        QString loput = EuroBasYht2::fe_IlmanValilyonteja(teksti);
        QString tulos;
        while (loput.length() > n) {
            tulos += loput.left(n) + QLatin1Char(' ');
            loput = loput.mid(n);
        }
        tulos += loput;
        return rt::Trim(tulos);
    });
}

QString fe_etunollatpois(const QString& teksti) {
    return EuroBasYht2::suojattu(6018, kModuuli, QStringLiteral("fe_etunollatpois"), [&]() -> QString {
        QString s = rt::Trim(teksti);
        int i = 0;
        while (i < s.length() && s.at(i) == QLatin1Char('0'))
            ++i;
        return s.mid(i);
    });
}

QString sepa_IlmanSkandeja(const QString& teksti) {
    // Each row's letters become its plain letter; the marks of the last row become an
    // entity, as the files' escaped texts already hold entities.
    static const struct {
        const char16_t* kirjaimet;
        const char16_t* korvaus;
    } taulu[] = {
        {u"ÅÄ", u"A"},   {u"Ö", u"O"},    {u"åä", u"a"},   {u"ö", u"o"},          {u"áàâ", u"a"},
        {u"éèëê", u"e"}, {u"ïíìî", u"i"}, {u"óòõô", u"o"}, {u"üúùû", u"u"},       {u"ýÿ", u"y"},
        {u"ñ", u"n"},    {u"ÁÀÂ", u"A"},  {u"ÉÈËÊ", u"E"}, {u"ÏÍÌÎ", u"I"},       {u"ÓÒÕÔ", u"O"},
        {u"ÜÚÙÛ", u"U"}, {u"ÝŸ", u"Y"},   {u"Ñ", u"N"},    {u"´`¨~^", u"&apos;"},
    };
    // The first row that holds a character gives its replacement.
    const auto rivista = [](char16_t c) -> const char16_t* {
        for (const auto& rivi : taulu)
            if (QStringView(rivi.kirjaimet).contains(QChar(c))) return rivi.korvaus;
        return nullptr;
    };
    // The same for the Latin letters, looked up once: payment files pass every name and
    // message through here, character by character.
    constexpr char16_t kLatinalaiset = 0x180;
    static const auto korvaukset = [&] {
        std::array<const char16_t*, kLatinalaiset> k{};
        for (char16_t c = 0; c < kLatinalaiset; ++c)
            k[c] = rivista(c);
        return k;
    }();
    QString tulos;
    tulos.reserve(teksti.size());
    for (const QChar c : teksti) {
        const char16_t u = c.unicode();
        const char16_t* korvaus = u < kLatinalaiset ? korvaukset[u] : rivista(u);
        if (korvaus)
            tulos += QStringView(korvaus);
        else
            tulos += c;
    }
    return tulos;
}

} // namespace SEPA
