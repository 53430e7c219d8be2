/*
 * Reads dates and times out of user text and writes them in fixed digit and title forms.
 * Six-character texts go through kuudestaMerkista, and the digit forms are put together from kaksi
 * and vuosiKahtena, so a change in one of these shows in several public functions. Failures are
 * handled in different ways: some functions return an empty or Null value, those run in suojattu
 * report the error, and fe_KuusiNumeroaPaivaksi lets it through to its caller. No state is kept
 * between calls, and the time stamps take the current moment from the runtime clock.
 */
#include "family/reports/helpers/Paivamaarat.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Controls.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <QStringList>

namespace {

QString lyhytPvm(const QDate& pvm) {
    return rt::Format(QVariant(pvm), QStringLiteral("Short Date"));
}

// Two characters of the text from `alku` (0-based) as a 16-bit whole number.
int pari(const QString& teksti, int alku) {
    return rt::CInt(EuroBasYht2::fe_yleisval(teksti.mid(alku, 2)));
}

// The pairs are day, month and year from the left, and the year goes on as two digits, so the
// runtime's two-digit rule picks the century. Days are carried over, not refused: "310204" is 31
// February 2004 and becomes 2.3.2004.
QDate kuudestaMerkista(const QString& teksti) {
    return rt::DateSerial(pari(teksti, 4), pari(teksti, 2), pari(teksti, 0));
}

QString kaksi(int luku) {
    return rt::Format(luku, QStringLiteral("00"));
}

// The year's last two digits: "00" for none, a single digit padded.
QString vuosiKahtena(const QDate& pvm) {
    // An invalid QDate has the year 0, so it gives "00" here; with a day and month of 0 as well,
    // fe_PPKKVV returns "000000" for it.
    const QString v = QString::number(pvm.year()).right(2);
    return v.isEmpty() ? QStringLiteral("00") : v.rightJustified(2, QLatin1Char('0'));
}

} // namespace

namespace EuroBasYhteinen {

QVariant fe_TekstiPaivamaaraksi(const QString& teksti) {
    const std::optional<QDateTime> luettu = rt::parseDate(teksti);
    if (!luettu) return {};
    // A time of day in the text is dropped. The limit below leaves 2080 itself alone, while 2081
    // becomes 1981.
    QDate paiva = luettu->date();
    // Two-digit years of old files read far into the future; such a year means last century.
    if (paiva.year() > 2080) paiva = paiva.addYears(-100);
    return paiva;
}

QVariant fe_PvmTaiNull(const QString& teksti) {
    return rt::IsDate(teksti) ? QVariant(teksti) : QVariant();
}

QDate fe_DateSerial(int vuosi, int kuukausi, int paiva) {
    // For the year 99 and month 3 the call below asks for month -9 of the year 0. Month 0 is
    // December 1999, so month -9 is March 1999.
    try {
        // The classic callers pass the year 99 on as -1: the year before the two-digit year
        // 0 (2000), which the runtime's two-digit rule reads as 2000, so 1999.
        if (vuosi == 99) return rt::DateSerial(0, kuukausi - 12, paiva);
        return rt::DateSerial(vuosi, kuukausi, paiva);
    } catch (...) {
        EuroBasYht2::se_Pulma(9998, QStringLiteral("euro"), QStringLiteral("fe_DateSerial"));
        return rt::serialBaseDate();
    }
}

QString fe_PvmPlusPaivat(const QVariant& paivia, const QVariant& pvm) {
    // Null days become an empty text, which counts as no days. Negative days are refused on the
    // next line, so this function does not count backwards.
    const double n = EuroBasYht2::fe_yleisval(rt::IsNull(paivia) ? QString() : rt::CStr(paivia));
    if (n <= 0 || !rt::IsDate(pvm)) return {};
    // DateValue takes any time off the date first. 14 days from 20.2.2004 give "5.3.2004", with no
    // leading zeros.
    return rt::Format(QVariant(rt::DateAdd(QStringLiteral("d"), n, rt::DateValue(pvm))),
                      QStringLiteral("d.m.yyyy"));
}

QString fe_KuusiNumeroaPaivamaaraksi(const QString& teksti) {
    // The length alone decides; the characters are not checked to be digits before they are cut
    // into pairs.
    if (teksti.size() != 6) return teksti;
    return lyhytPvm(kuudestaMerkista(teksti));
}

void se_KuusiNumeroaPaivamaaraksiKenttaan(forms::TextBox& kentta) {
    // Any other text leaves the box unwritten. A converted text such as "5.3.2004" has eight
    // characters, so a second call does not change it again.
    if (kentta.Text().size() == 6) kentta.setText(fe_KuusiNumeroaPaivamaaraksi(kentta.Text()));
}

QString fe_PPKKVVVV(const QDate& pvm) {
    return kaksi(pvm.day()) + kaksi(pvm.month()) + rt::Format(pvm.year(), QStringLiteral("0000"));
}

QString fe_PPKKVV(const QDate& pvm) {
    return kaksi(pvm.day()) + kaksi(pvm.month()) + vuosiKahtena(pvm);
}

QString fe_VVKKPP(const QDate& pvm) {
    return vuosiKahtena(pvm) + kaksi(pvm.month()) + kaksi(pvm.day());
}

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

QString fe_tunnistapvm(const QString& teksti) {
    return suojattu(2028, QStringLiteral("euro"), QStringLiteral("fe_tunnistapvm"), [&] {
        return rt::IsDate(teksti) ? lyhytPvm(rt::DateValue(teksti)) : QString();
    });
}

QVariant fe_PvmTaiTyhja(const QString& teksti) {
    // The empty result is a QVariant holding an empty string, not Null, which is the difference
    // from fe_PvmTaiNull.
    return rt::IsDate(teksti) ? teksti : QString();
}

QDate fe_KuusiNumeroaPaivaksi(const QVariant& arvo) {
    const QString teksti = rt::IsNull(arvo) ? QString() : rt::CStr(arvo);
    if (teksti.size() == 6) return kuudestaMerkista(teksti);
    // The original value is converted here, not its text, so a QVariant that already holds a date
    // goes to DateValue as a date.
    return rt::DateValue(arvo);
}

QString fe_Aikaleimateksti() {
    // The clock is read once for both halves; two readings around midnight could join one day's
    // date to the next day's time. In these format codes "nn" is minutes, because "mm" is the
    // month.
    const QVariant nyt = rt::Now();
    return rt::Format(nyt, QStringLiteral("yyyymmdd")) + rt::Format(nyt, QStringLiteral("hhnnss"));
}

QString fe_AikaleimatekstiPaivaEnsin() {
    const QDateTime nyt = rt::Now();
    return kaksi(nyt.date().day()) + kaksi(nyt.date().month()) +
           rt::Format(nyt.date().year(), QStringLiteral("0000")) + kaksi(nyt.time().hour()) +
           kaksi(nyt.time().minute()) + kaksi(nyt.time().second());
}

QString fe_5pvm(const QString& pvm) {
    return suojattu(9309, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_5pvm"), [&] {
        const QStringList osat = pvm.split(QLatin1Char('.'));
        // split gives a single part when the text has no point, so the second field must be known
        // to exist before it is read below.
        if (osat.size() < 2) korvio::raise(korvio::err::SubscriptOutOfRange);
        const int paiva = int(rt::Round(rt::Val(osat[0])));
        const int kuukausi = int(rt::Round(rt::Val(osat[1])));
        return kaksi(paiva) + kaksi(kuukausi) + pvm.right(1);
    });
}

double fe_TunnitKymmenjarjestelmaan(const QString& teksti) {
    return suojattu(2000, QStringLiteral("euro"), QStringLiteral("fe_TunnitKymmenjarjestelmaan "), [&] {
        const qsizetype kaksoispiste = teksti.indexOf(QLatin1Char(':'));
        if (kaksoispiste < 0) return fe_yleisval(teksti);
        // The part after the colon is minutes, sixtieths of an hour: "7:30" is 7 + 30 / 60.
        // Without a colon the text was already read above as a decimal number.
        return fe_yleisval(teksti.left(kaksoispiste)) + fe_yleisval(teksti.mid(kaksoispiste + 1)) / 60.0;
    });
}

QString fe_SekunnitHHMMSS(const QVariant& sekunnit) {
    return suojattu(8104, QStringLiteral("EuroBasYht2"), QStringLiteral("fe_SekunnitHHMMSS"), [&] {
        const qint64 s = rt::IsNull(sekunnit) ? 0 : rt::CLng(sekunnit);
        // Whole hours come off first, then whole minutes, and the rest is seconds: 3725 gives 1
        // hour, 125 seconds left, so 2 minutes and 5 seconds, "1:02:05".
        const qint64 tunnit = qint64(rt::Int(double(s) / 3600));
        const qint64 minuutit = qint64(rt::Int(double(s - 3600 * tunnit) / 60));
        const qint64 loput = s - 3600 * tunnit - 60 * minuutit;
        return QString::number(tunnit) + QLatin1Char(':') + kaksi(int(minuutit)) + QLatin1Char(':') +
               kaksi(int(loput));
    });
}

bool fe_OnkoWindowsinPaivamaaramuotoSuomalainen() {
    return true;
}

} // namespace EuroBasYht2

namespace EuroBasTuko {

QString fe_KuukausiOtsikko(const QVariant& pvm, int siirto, int tila) {
    if (!rt::IsDate(pvm)) return {};
    const QDate paiva = rt::DateValue(pvm);
    // The step is added to the month number and a year's end is settled below: December 2004 with
    // siirto 2 makes 14, which becomes month 2 of 2005.
    int kuukausi = paiva.month() + siirto;
    int vuosi = paiva.year();
    if (kuukausi > 12) {
        kuukausi -= 12;
        ++vuosi;
    } else if (kuukausi < 1) {
        kuukausi += 12;
        --vuosi;
    }
    // The title is formatted from the first of the month, not from the day of pvm: stepping from
    // 31 January to February with the day kept would land in March.
    const QVariant eka = rt::DateSerial(vuosi, kuukausi, 1);
    if (tila == 2)
        return rt::Format(eka, QStringLiteral("m")) + QLatin1Char('/') + rt::Format(eka, QStringLiteral("yyyy"));
    return rt::Format(eka, QStringLiteral("mmmm yyyy"));
}

} // namespace EuroBasTuko
