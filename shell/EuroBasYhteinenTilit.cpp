/*
 * Turns a written account number into 14 digits, then recomputes the last digit from the other
 * thirteen and compares the two. The reference number's check digit is computed separately with
 * its own weights. The public functions run their work inside suojattu and share no state, but the
 * conversion can rewrite the text it is handed.
 */
#include "shell/EuroBasYhteinenTilit.h"

#include "foundation/EuroBasYht2.h"

#include "platform/runtime/Strings.h"

namespace EuroBasYhteinen {
namespace {

// Digits outside ASCII also pass isDigit, hence the 128 bound. Any other character counts as 0 but
// still takes up a weight position in the sums.
int numero(QChar c) {
    return c.isDigit() && c.unicode() < 128 ? c.unicode() - '0' : 0;
}

bool vainNumeroita(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

QString konetili(QString& tili) {
    // Returned as it stands, so callers that need digits only must check that themselves.
    if (tili.length() == 14 && !tili.contains(QLatin1Char('-'))) return tili;
    if (tili.length() >= 9 && tili.length() <= 15) {
        tili = EuroBasYht2::fe_IlmanValilyonteja(tili);
        // The written form: six digits, the dash, the rest; banks 4 and 5 keep the
        // digit after the dash in front of the zeros.
        QString alku, loppu;
        if (tili.startsWith(QLatin1Char('4')) || tili.startsWith(QLatin1Char('5'))) {
            // 423456-7815 gives 4234567 and 815, with four zeros between them.
            alku = rt::Left(tili, 6) + rt::Mid(tili, 8, 1);
            loppu = rt::Mid(tili, 9);
        } else {
            alku = rt::Left(tili, 6);
            // The seventh character is skipped without being looked at.
            loppu = rt::Mid(tili, 8);
        }
        return alku + rt::String(14 - alku.length() - loppu.length(), QLatin1Char('0')) + loppu;
    }
    if (tili.length() > 15) {
        tili = EuroBasYht2::fe_IlmanValilyonteja(tili);
        return tili.startsWith(QLatin1String("FI")) ? rt::Mid(tili, 5) : QString();
    }
    return {};
}

bool tarkistaTili(const QString& tili) {
    if (tili.length() < 9 || tili.length() > 15) return false;
    int viivoja = 0;
    for (QChar c : tili) {
        if (c == QLatin1Char('-'))
            ++viivoja;
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    if (viivoja > 1) return false;
    QString kone;
    if (viivoja == 1) {
        // konetili strips blanks in place, so it works on a copy.
        QString kopio = tili;
        kone = konetili(kopio);
    } else {
        // Without a dash only the full machine form is accepted; konetili would drop the seventh
        // digit of a shorter text.
        if (tili.length() != 14) return false;
        kone = tili;
    }
    // A dash in another place than after the sixth digit leaves it in the machine
    // form; such a text is no account number.
    if (kone.length() != 14 || !vainNumeroita(kone)) return false;

    int summa = 0;
    if (!kone.startsWith(QLatin1String("888888"))) {
        for (int i = 0; i < 13; ++i) {
            int tulo = numero(kone.at(i)) * (i % 2 == 0 ? 2 : 1);
            // A two-digit product counts as the sum of its digits: 8 * 2 = 16 adds 7. For
            // 12345600000785 the sum is 35, so the check digit is 5.
            if (tulo > 9) tulo = tulo / 10 + tulo % 10;
            summa += tulo;
        }
    } else {
        static const int painot[] = {7, 1, 3, 7, 1, 3, 7};
        for (int i = 0; i < 7; ++i)
            summa += numero(kone.at(6 + i)) * painot[i];
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    const int tarkiste = (10 - summa % 10) % 10;
    return numero(kone.at(13)) == tarkiste;
}

} // namespace

bool fe_TarkistaTili(const QString& tili) {
    return EuroBasYht2::suojattu(
        2044, QStringLiteral("euro:fe_TarkistaTili"), QStringLiteral("Tarkistettava tili:") + tili,
        [&] { return tarkistaTili(tili); }, false);
}

QString fe_konetili(QString& tili) {
    return EuroBasYht2::suojattu(2043, QStringLiteral("euro"), QStringLiteral("fe_konetili"),
                                 [&] { return konetili(tili); });
}

QString fe_konetili(const QString& tili) {
    QString kopio = tili;
    return fe_konetili(kopio);
}

QString fe_ViitteenTarkiste(const QString& perusosa) {
    return EuroBasYht2::suojattu(
        5007, QStringLiteral("euro"), QStringLiteral("fe_ViitteenTarkiste"), [&]() -> QString {
            if (perusosa.isEmpty()) return {};
            // Weights run from the last digit backwards: 1234 gives 28 + 9 + 2 + 7 = 46.
            static const int painot[] = {7, 3, 1};
            int summa = 0;
            for (int i = 0; i < perusosa.length(); ++i)
                summa += numero(perusosa.at(perusosa.length() - 1 - i)) * painot[i % 3];
            // Distance to the next ten: 46 gives 50 - 46 = 4, while 50 gives 10, returned as 0.
            const int tarkiste = (10 * (summa / 10) + 10) - summa;
            return QString::number(tarkiste == 10 ? 0 : tarkiste);
        });
}

} // namespace EuroBasYhteinen
