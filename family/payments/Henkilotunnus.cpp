/*
 * Checks and builds Finnish business and identity codes by recomputing their check characters.
 * Both public checks with user messages first choose a rule, by the value's length or by the field
 * name. They then pass the value to a helper that finds the reason for failure, and another helper
 * puts the value and the reason into one message; an empty reason means the value passed. The same
 * check-character calculation serves both checking and making identity codes, so the generated
 * test codes agree with the check. The helpers index characters directly, so the length must be
 * settled before they are called.
 */
#include "family/payments/Henkilotunnus.h"

#include "family/payments/Pankkitunnisteet.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/TextFile.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString kModuuli = QStringLiteral("EuroBasYht2");
// A remainder of 0 to 30 is a position in this text, so its 31 characters and their order are part
// of the rule. G, I, O, Q and Z are left out.
const QString kTarkistemerkit = QStringLiteral("0123456789ABCDEFHJKLMNPRSTUVWXY");

// Century signs: "+" for the 1800s, "-" and since 2023 Y X W V U for the 1900s, "A" and
// since 2023 B C D E F for the 2000s.
const QString kVuosisatamerkit = QStringLiteral("+-YXWVUABCDEF");
// Used only when the birth date is cut out. Leaving out "+" is what makes a code of the 1800s come
// back whole there.
const QString kVuosisatamerkitIlmanPlussaa = QStringLiteral("-YXWVUABCDEF");

// Accepts only 0 to 9; QChar::isDigit would also let through the digits of other scripts.
bool onNumero(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString viesti(const QString& johdanto, const QString& arvo, const QString& syy) {
    return johdanto + arvo + QStringLiteral(" ei kelpaa.") + QLatin1Char('\n') + syy;
}

// The weighted sum of a business ID's seven digits modulo 11.
int ytunnuksenJaannos(const QString& t) {
    // Needs seven digits in front, since digitValue gives -1 for anything else. For 1234567 the
    // sum is 7+18+30+20+40+24+14 = 153, and 153 modulo 11 is 10.
    static constexpr int painot[] = {7, 9, 10, 5, 8, 4, 2};
    int summa = 0;
    for (int i = 0; i < 7; ++i)
        summa += t.at(i).digitValue() * painot[i];
    return summa % 11;
}

// The reason a 9-character business ID fails, or the empty text.
QString ytunnuksenSyy(const QString& t) {
    // Position 7 is skipped because it holds the hyphen, tested next. The digits must be proved
    // before the remainder is computed from them.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8})
        if (!onNumero(t.at(i)))
            return QStringLiteral("Y-tunnuksessa on oltava seitsemän numeroa, väliviiva ja yksi numero.");
    if (t.at(7) != QLatin1Char('-'))
        return QStringLiteral("Y-tunnuksen kahdeksannen merkin on oltava väliviiva -");
    const int r = ytunnuksenJaannos(t);
    // Remainder 1 would call for the check digit 10, which does not fit in one character, so it is
    // refused before the comparison.
    if (r == 1) return QStringLiteral("Jakojäännös 1. Kyseinen yksilöintinumero ei ole käytössä.");
    // Remainder 0 gives check digit 0, otherwise it is 11 minus the remainder: 1234567 leaves 10,
    // so 1234567-1 passes.
    if ((r == 0 ? 0 : 11 - r) != t.at(8).digitValue()) return QStringLiteral("Tarkistemerkki ei täsmää.");
    return {};
}

// The check character of an identity code: the birth date and the individual number as
// one number, read up to the first character that is not a digit, modulo 31.
QChar hetunTarkistemerkki(const QString& t) {
    // Mid counts from 1, so this joins characters 1-6 and 8-10 and leaves out the century sign.
    // From 010190-002 comes 010190002; as a number 10190002, modulo 31 it is 23, the character R.
    const QString numerot = rt::Left(t, 6) + rt::Mid(t, 8, 3);
    long long n = 0;
    for (QChar c : numerot) {
        if (!onNumero(c)) break;
        n = n * 10 + c.digitValue();
    }
    return kTarkistemerkit.at(int(n % 31));
}

// The reason an 11-character identity code fails, or the empty text.
QString hetunSyy(const QString& t) {
    if (t != rt::UCase(t))
        return QStringLiteral("Henkilötunnuksessa käytettävien kirjainten on oltava suuraakkosia.");
    if (!kVuosisatamerkit.contains(t.at(6)))
        return QStringLiteral(
            "Henkilötunnuksen syntymävuosisatamerkin on oltava +, -, Y, X, W, V, U, A, B, C, D, E tai F");
    // A code ending in UUUU passes without its check character being compared.
    if (rt::Right(t, 4) != QLatin1String("UUUU") && t.at(10) != hetunTarkistemerkki(t))
        return QStringLiteral("Henkilötunnuksen tarkistemerkki ei täsmää.");
    return {};
}

// Reads up to the ninth character, so callers pass exactly nine.
QString ytunnuksenViesti(const QString& t) {
    const QString syy = ytunnuksenSyy(t);
    return syy.isEmpty() ? QString() : viesti(QStringLiteral("Y-tunnus "), t, syy);
}

QString hetunViesti(const QString& t) {
    const QString syy = hetunSyy(t);
    return syy.isEmpty() ? QString() : viesti(QStringLiteral("Henkilötunnus "), t, syy);
}

int satunnainen(int alin, int ylin) {
    // Both ends can come up: generateDouble stays below 1, so for 1 to 28 the value stays below 29
    // before the fraction is cut off.
    return int(QRandomGenerator::global()->generateDouble() * (ylin - alin + 1) + alin);
}

QString kaksi(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace EuroBasYht2 {

QString fe_HetunTarkistus(const QString& tunnus) {
    return suojattu(3002, kModuuli, QStringLiteral("fe_HetunTarkistus"), [&]() -> QString {
        if (tunnus.length() == 9) return ytunnuksenViesti(tunnus);
        if (tunnus.length() == 11) return hetunViesti(tunnus);
        return viesti(QStringLiteral("Henkilötunnus "), tunnus,
                      QStringLiteral("Henkilötunnuksen on oltava 11 merkin pituinen, muotoa PPKKVVXNNNY"));
    });
}

QString fe_HetunYnAlitpnTarkistus(const QString& arvo, const QString& kentta) {
    return suojattu(3002, kModuuli, QStringLiteral("fe_HetunYnAlitpnTarkistus"), [&]() -> QString {
        const QString k = rt::UCase(kentta);
        // Must come before the search for YTUNNUS below, which this name would also match.
        if (k == QLatin1String("YTUNNUS_AN2")) return {};
        if (k.contains(QLatin1String("IBAN")))
            return SEPA::fe_TarkistaIBAN(arvo)
                       ? QString()
                       : QStringLiteral("IBAN ") + arvo + QStringLiteral(" ei kelpaa.\n");
        if (k.contains(QLatin1String("BIC")))
            return arvo.length() == 8 ? QString()
                                      : QStringLiteral("BIC ") + arvo +
                                            QStringLiteral(" ei kelpaa. Sen pitää olla 8 merkin pituinen.\n");
        // A name may hold several of these words, and then each kind it names is accepted by its
        // own length. An empty value fails with the length message.
        const bool ytunnus = k.contains(QLatin1String("YTUNNUS"));
        const bool alitp = k.contains(QLatin1String("ALITP"));
        const bool hetu = k.contains(QLatin1String("HETU"));
        if (!ytunnus && !alitp && !hetu) return {};
        const int n = int(arvo.length());
        // A sub-remittance point ID is judged by its first nine characters, the business ID; the
        // last four are not examined.
        if ((ytunnus && n == 9) || (alitp && n == 13)) return ytunnuksenViesti(rt::Left(arvo, 9));
        if (hetu && n == 11) return hetunViesti(arvo);
        return viesti(QStringLiteral("Y-tunnus, alitilityspisteen tunnus tai henkilötunnus "), arvo,
                      QStringLiteral("Tunnuksen pituus on väärä."));
    });
}

QString fe_YtunnuksenVirhe(const QString& ytunnus) {
    if (ytunnus.length() != 9)
        return QStringLiteral("Y-tunnus ei ole 9 merkin mittainen. Ilmoita Y-tunnus väliviivan kanssa.");
    if (ytunnus.at(7) != QLatin1Char('-'))
        return QStringLiteral(
            "Y-tunnuksesta puuttuu väliviiva erottimena. Ilmoita Y-tunnus väliviivan kanssa.");
    for (int i = 0; i < 7; ++i)
        if (!onNumero(ytunnus.at(i)))
            return QStringLiteral("Y-tunnuksessa on kiellettu merkki ") + ytunnus.at(i);
    const int r = ytunnuksenJaannos(ytunnus);
    // Remainder 1 gives the text "10", which can never equal the single ninth character, so such
    // IDs fail here without a case of their own. A ninth character that is not a digit fails the
    // same way.
    const QString tarkiste = QString::number(r > 0 ? 11 - r : 0);
    if (tarkiste != ytunnus.mid(8, 1))
        return QStringLiteral("Y-tunnuksen tarkistusnumero ") + tarkiste + QStringLiteral(" ei täsmää");
    return {};
}

QString fe_HetuLuoMalliTarkisteineen(const QString& alku) {
    return suojattu(9305, kModuuli, QStringLiteral("fe_HetuLuoMalliTarkisteineen"),
                    [&]() -> QString { return alku + hetunTarkistemerkki(alku); });
}

QString fe_LuonnollisenHenkilonSyntymaAika(const QString& tunnus) {
    return suojattu(9302, kModuuli, QStringLiteral("fe_LuonnollisenHenkilonSyntymaAika"), [&]() -> QString {
        const QString t = rt::Trim(tunnus);
        // A hyphen second from the end marks a business ID such as 1234567-1; in an 11-character
        // identity code that place belongs to the individual number.
        if (t.length() > 2 && t.at(t.length() - 2) == QLatin1Char('-')) return {};
        // Guards the reading of the seventh character below.
        if (t.length() < 7) return t;
        return kVuosisatamerkitIlmanPlussaa.contains(t.at(6)) ? rt::Left(t, 6) : t;
    });
}

QString fe_TestihenkilotunnustenTiedosto() {
    return EuroBasYhteinen::fe_TempHakemisto() + QStringLiteral("hetuja.txt");
}

void se_LuoTestihenkilotunnukset() {
    QStringList rivit;
    for (int i = 0; i < 100; ++i) {
        // Days stop at 28 so that the date exists in every month. The years 1918 to 1988 shrink to
        // 18 to 88, which the hyphen places in the 1900s. Rows are drawn independently, so
        // duplicates are possible.
        const QString alku = kaksi(satunnainen(1, 28)) + kaksi(satunnainen(1, 12)) +
                             kaksi(satunnainen(1918, 1988) % 100) + QLatin1Char('-') +
                             QStringLiteral("%1").arg(satunnainen(1, 239), 3, 10, QLatin1Char('0'));
        rivit << fe_HetuLuoMalliTarkisteineen(alku);
    }
    const QString polku = fe_TestihenkilotunnustenTiedosto();
    rt::writeLines(polku, rivit);
    EuroBasYhteinen::fe_AvaaTiedostoTaiOsoite(polku);
}

} // namespace EuroBasYht2
