/*
 * Works out due dates from short rule texts by string search and day arithmetic.
 * fe_MaaraAikaSaannosta picks a base date by keyword, fetching a stage's date through
 * vaiheenPaiva, and hands it to siirra, which reads the sign and the number; without a keyword
 * paivamaarasaanto builds the date from dotted fields. The two EuroBasYht2 functions start from
 * the caller's own date and need no recordset. The public functions run their work inside
 * suojattu, so an error raised in a helper ends the calculation and is reported under that
 * function's number. A stage lookup moves the current row of the caller's recordset.
 */
#include "family/reports/helpers/MaaraAikaSaannot.h"

#include "foundation/EuroBasYht2.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/RuntimeError.h"
#include "platform/runtime/Strings.h"

#include <cmath>

namespace {

// The date n days from the base, as the classic date arithmetic gives it: a fraction of a
// day is a time of day, which the short date leaves out.
QDate paivienPaasta(const QDate& pohja, double n, bool lisaa) {
    // The serial is a day number, so a fractional n can be added directly, and floor then picks
    // the day. From serial 100, n = 1.5 gives 101 forwards but 98 backwards, because 98.5 is
    // rounded down.
    const double sarja = rt::toSerial(pohja) + (lisaa ? n : -n);
    return rt::fromSerial(std::floor(sarja)).date();
}

// The base date of a stage rule: today, or the date of the last matching stage row.
QDate vaiheenPaiva(db::Recordset& vaiheet, const QVariant& vaihenumero, bool tavoitepaiva,
                   const QString& haettava) {
    // A Null stage number is settled here, before the recordset is searched or its row moved.
    if (rt::IsNull(vaihenumero)) return rt::Date();
    QString arvo = haettava;
    // The value stands between single quotes in the search condition, so a quote inside it is
    // doubled; left single it would end the literal early.
    arvo.replace(QLatin1Char('\''), QStringLiteral("''"));
    vaiheet.FindLast(QStringLiteral("Vaihenumero = '") + arvo + QLatin1Char('\''));
    if (vaiheet.NoMatch()) return rt::Date();
    // FindLast has made the matching row current, so the date is read straight from the recordset.
    const QVariant paiva =
        vaiheet[tavoitepaiva ? QStringLiteral("Tavoitepäivä") : QStringLiteral("Määräpäivä")].Value();
    // A matching row without a date does not fall back to today, as a missing row does: the error
    // goes up to suojattu and the rule gives no date.
    if (rt::IsNull(paiva)) korvio::raise(korvio::err::InvalidUseOfNull);
    return rt::DateValue(paiva);
}

// p is the 1-based place of the keyword and pituus its length, so the sign is expected right after
// the keyword and the number right after the sign. For "nyt+14", p = 1 and pituus = 3: the sign is
// character 4 and the number starts at character 5.
QDate siirra(const QString& saanto, int p, int pituus, const QDate& pohja, const char* sana) {
    const QString merkki = rt::Mid(saanto, p + pituus, 1);
    const double n = rt::Val(rt::Mid(saanto, p + pituus + 1));
    if (merkki == QLatin1String("+")) return paivienPaasta(pohja, n, true);
    if (merkki == QLatin1String("-")) return paivienPaasta(pohja, n, false);
    // A missing sign is told to the user but raises nothing: the base date comes back unmoved, so
    // "nyt14" gives today.
    forms::MsgBox(QStringLiteral("Virhe määräaikasäännössä ") + saanto + QLatin1Char('\n') +
                  QString::fromUtf8(sana) +
                  QStringLiteral("-sanan jälkeen pitää olla miinusmerkki tai plusmerkki"));
    return pohja;
}

// The number after the first occurrence of the sign in the field, 0 without the sign.
double merkinJalkeen(const QString& kentta, QChar merkki) {
    const qsizetype i = kentta.indexOf(merkki);
    return i < 0 ? 0.0 : rt::Val(kentta.mid(i + 1));
}

// Example: "15.k+1.v" with reference month 12 and year 2004 keeps the year, makes the month 12 + 1
// = 13, and DateSerial carries that over to 15.1.2005.
QDate paivamaarasaanto(const QString& saanto, const QString& viiteKuukausi, const QString& viiteVuosi) {
    const QString paivaKentta = EuroBasYht2::fe_Kentta(saanto, 1, QStringLiteral("."));
    const QString kuuKentta = EuroBasYht2::fe_Kentta(saanto, 2, QStringLiteral("."));
    const QString vuosiKentta = EuroBasYht2::fe_Kentta(saanto, 3, QStringLiteral("."));
    const int viiteKk = rt::CInt(rt::Val(viiteKuukausi));
    const int viiteV = rt::CInt(rt::Val(viiteVuosi));

    // A year field without a sign adds nothing, even when it holds a number: merkinJalkeen gives 0
    // and the reference year stands.
    const int vuosi = vuosiKentta.contains(QLatin1Char('+'))
                          ? viiteV + rt::CInt(merkinJalkeen(vuosiKentta, QLatin1Char('+')))
                          : viiteV - rt::CInt(merkinJalkeen(vuosiKentta, QLatin1Char('-')));
    int kuukausi;
    // Val reads from the start of the field, so "5" is month 5, while "k+1" reads as 0 and goes on
    // to the signed branches.
    if (rt::Val(kuuKentta) > 0)
        kuukausi = rt::CInt(rt::Val(kuuKentta));
    else if (kuuKentta.contains(QLatin1Char('+')))
        kuukausi = viiteKk + rt::CInt(merkinJalkeen(kuuKentta, QLatin1Char('+')));
    else
        kuukausi = viiteKk - rt::CInt(merkinJalkeen(kuuKentta, QLatin1Char('-')));

    if (rt::Val(paivaKentta) > 0 && paivaKentta != QLatin1String("31"))
        return rt::DateSerial(vuosi, kuukausi, rt::CInt(QVariant(paivaKentta)));
    // Day 0 of the following month: the last day of the month.
    return rt::DateSerial(vuosi, kuukausi + 1, 0);
}

} // namespace

namespace EuroBasYhteinen {

QString fe_MaaraAikaSaannosta(const QString& saanto, const QString& viiteKuukausi, const QString& viiteVuosi,
                              db::Recordset& vaiheet, const QVariant& vaihenumero, bool tavoitepaiva,
                              const QString& vaihenumeroTeksti) {
    return EuroBasYht2::suojattu(
        8102, QStringLiteral("EuroBasYhteinen"), QStringLiteral("fe_MaaraAikaSaannosta"), [&]() -> QString {
            QDate tulos;
            // The order of these tests sets the precedence, not the keyword's place in the text: a
            // rule holding both "nyt" and "et" counts from today.
            if (const int p = rt::InStr(saanto, QStringLiteral("nyt")); p > 0) {
                tulos = saanto.size() < 4 ? rt::Date() : siirra(saanto, p, 3, rt::Date(), "nyt");
            } else if (const int p = rt::InStr(saanto, QStringLiteral("ed")); p > 0) {
                // A bare keyword has no room for a sign, so it gives today without a stage lookup
                // or a message.
                if (saanto.size() < 3) {
                    tulos = rt::Date();
                } else {
                    // The Null test must come before CInt, which needs a number. Stage 3 searches
                    // for "2"; for stage 1 the search is for "0", and today stays the base when no
                    // such row exists.
                    QDate pohja = rt::Date();
                    if (!rt::IsNull(vaihenumero))
                        pohja = vaiheenPaiva(vaiheet, vaihenumero, tavoitepaiva,
                                             QString::number(rt::CInt(vaihenumero) - 1));
                    tulos = siirra(saanto, p, 2, pohja, "ed");
                }
            } else if (const int p = rt::InStr(saanto, QStringLiteral("et")); p > 0) {
                if (saanto.size() < 3) {
                    tulos = rt::Date();
                } else {
                    const QDate pohja = vaiheenPaiva(vaiheet, vaihenumero, tavoitepaiva, vaihenumeroTeksti);
                    tulos = siirra(saanto, p, 2, pohja, "et");
                }
            } else {
                tulos = paivamaarasaanto(saanto, viiteKuukausi, viiteVuosi);
            }
            return rt::CStr(QVariant(tulos));
        });
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

QDate fe_MaaraAikaViikkoSaannosta(const QString& saanto, const QDate& paiva) {
    return suojattu(
        3659, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_MaaraAikaViikkoSaannosta"),
        [&]() -> QDate {
            static const QStringList paivat{QStringLiteral("ma"), QStringLiteral("ti"), QStringLiteral("ke"),
                                            QStringLiteral("to"), QStringLiteral("pe"), QStringLiteral("la"),
                                            QStringLiteral("su")};
            // indexOf gives -1 for an unknown name, so 0 marks no weekday and 1 to 7 run from
            // Monday to Sunday, the same numbering as Weekday with vbMonday below.
            const int haluttu = int(paivat.indexOf(saanto.left(2))) + 1;
            const QString loppu = saanto.mid(2);
            // Rules of no known form leave the date as it is, every time.
            if (haluttu < 1 ||
                (!loppu.isEmpty() && loppu != QLatin1String("1") && loppu != QLatin1String("2")))
                return paiva;
            // Tested after the rule's form, so an invalid date raises an error just for a rule
            // that needs to calculate with it.
            if (!paiva.isValid()) korvio::raise(korvio::err::TypeMismatch);
            const int nyt = rt::Weekday(paiva, rt::vbMonday);
            // From Friday 5.3.2004 "ti" gives 2 - 5 + 7 = 4 days, Tuesday 9.3.2004; a date already
            // on the wanted weekday moves 0 days.
            QDate ehdokas = paiva.addDays(haluttu - nyt + (haluttu < nyt ? 7 : 0));
            if (!loppu.isEmpty()) {
                // The rules' own week numbers: Monday first, week 1 the first week with four
                // days of the new year (the older week rule of the date helpers starts weeks on
                // Sunday and has a week 0, and serves other callers as it is).
                const bool pariton = ehdokas.weekNumber() % 2 == 1;
                // 9.3.2004 lies in week 11, so "ti1" keeps it and "ti2" moves it to 16.3.2004 in
                // week 12.
                if (pariton != (loppu == QLatin1String("1"))) ehdokas = ehdokas.addDays(7);
            }
            return ehdokas;
        },
        rt::serialBaseDate());
}

QDate fe_MaaraAikaMaarapaivasta(const QString& saanto, const QDate& paiva) {
    return suojattu(
        3660, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_MaaraAikaMaarapaivasta"),
        [&]() -> QDate {
            if (!saanto.startsWith(QLatin1String("mp"))) return paiva;
            if (!paiva.isValid()) korvio::raise(korvio::err::TypeMismatch);
            // The third character is taken as the sign whatever it is, and the number starts at
            // the fourth: "mp-14" gives n = 14. A bare "mp" reads as 0 and leaves the date where
            // it was.
            const int n = rt::CInt(rt::Val(rt::Mid(saanto, 4)));
            return rt::Mid(saanto, 3, 1) == QLatin1String("-") ? paiva.addDays(-n) : paiva.addDays(n);
        },
        rt::serialBaseDate());
}

} // namespace EuroBasYht2
