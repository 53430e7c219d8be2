/*
 * Names the reason why a date may be no Finnish bank day and, if there is one, asks the user
 * whether to pay anyway. The text is parsed to a date, which is tested against the weekend, the
 * fixed holidays and then the movable ones; the first hit supplies the name. An empty reason is
 * the signal for a bank day, and the question is skipped for it.
 */
#include "family/payments/Pankkipaivat.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Dates.h"

namespace SEPA {

namespace {

// Gregorian Easter Sunday (the anonymous Gregorian algorithm of Meeus, Jones and Butcher).
QDate paasiaispaiva(int vuosi) {
    // For 2024 the steps give h = 4, l = 5 and m = 0, so the sum is 123: 123 / 31 is month 3 and
    // 123 % 31 + 1 is day 31, thus 31 March.
    const int a = vuosi % 19;
    const int b = vuosi / 100;
    const int c = vuosi % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int kuukausi = (h + l - 7 * m + 114) / 31;
    const int paiva = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(vuosi, kuukausi, paiva);
}

// The Friday from 19 to 25 June.
QDate juhannusaatto(int vuosi) {
    const QDate alku(vuosi, 6, 19);
    // Adding 7 keeps the difference from going negative when 19 June is a Saturday: (5 - 6 + 7) %
    // 7 is 6, which gives 25 June.
    return alku.addDays((Qt::Friday - alku.dayOfWeek() + 7) % 7);
}

QString syy(const QDate& pvm) {
    // The weekend comes first, so a holiday that falls on a Sunday is reported as "sunnuntai", and
    // Easter Sunday needs no test of its own below.
    switch (rt::Weekday(pvm, rt::vbSunday)) {
    case rt::vbSunday:
        return "sunnuntai";
    case rt::vbSaturday:
        return "lauantai";
    default:
        break;
    }
    struct Kiintea {
        int kuukausi;
        int paiva;
        const char* nimi;
    };
    static const Kiintea kiinteat[] = {
        {1, 1, "uudenvuodenpäivä"}, {5, 1, "vappu"},      {12, 24, "jouluaatto"},      {12, 25, "joulupäivä"},
        {12, 26, "tapaninpäivä"},   {1, 6, "loppiainen"}, {12, 6, "itsenäisyyspäivä"},
    };
    for (const Kiintea& k : kiinteat)
        if (pvm.month() == k.kuukausi && pvm.day() == k.paiva) return QString::fromUtf8(k.nimi);

    const QDate paasiainen = paasiaispaiva(pvm.year());
    if (pvm == paasiainen.addDays(-2)) return "pitkäperjantai";
    if (pvm == paasiainen.addDays(1)) return "toinen pääsiäispäivä";
    if (pvm == paasiainen.addDays(39)) return "helatorstai";
    if (pvm == juhannusaatto(pvm.year())) return "juhannusaatto";
    return {};
}

} // namespace

QString SEPA_PankkipaivattomyydenSyy(const QString& pvm) {
    return EuroBasYht2::suojattu(9558, "SEPA.bas", "SEPA_PankkipaivattomyydenSyy", [&]() -> QString {
        const std::optional<QDateTime> luettu = rt::parseDate(pvm);
        // A text that is no date is no bank day either; it always gets this one reason.
        if (!luettu) return "virheellinen päivämäärä";
        return syy(luettu->date());
    });
}

bool SEPA_PankkipaivallaJatketaanko(const QString& pvm) {
    return EuroBasYht2::suojattu(
        9559, "SEPA.bas", "SEPA_PankkipaivallaJatketaanko",
        [&] {
            const QString s = SEPA_PankkipaivattomyydenSyy(pvm);
            if (s.isEmpty()) return true;
            // The second button, No, is the default, so a bare Enter declines the date.
            return forms::MsgBox(pvm + " on " + s + ", joka ei ehkä ole pankkipäivä Suomessa." + "\n" +
                                     "Maksetaanko silti silloin?",
                                 forms::vbYesNo + forms::vbDefaultButton2) == forms::vbYes;
        },
        false);
}

} // namespace SEPA
