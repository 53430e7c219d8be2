/*
 * Rounds money amounts and measurements to fixed decimals, to steps of 0.05 or to significant
 * digits, and parses typed numbers. The two- and four-decimal roundings try the cheapest way
 * first: keep a value that is already rounded, then count whole units from its 15 decimal digits,
 * and only then format to text and parse it back. The other decimal roundings go straight to text.
 * Both ways start from decimal digits, not from the binary value, so they must agree on halves.
 * Most public roundings run their raising code inside EuroBasYht2::suojattu.
 */
#include "foundation/Pyoristys.h"

#include "foundation/EuroBasYht2.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace LsGlobaalit {

double yleisVal(const QString& text)
{
    return EuroBasYht2::suojattu(5001, QStringLiteral("LsGlobaalit"), QStringLiteral("yleisVal"), [&] {
        QString t;
        t.reserve(text.size());
        for (const QChar c : text) {
            // Only the plain space is dropped and a comma becomes a point, so "1 234,50" is read
            // as 1234.50.
            if (c == QLatin1Char(' '))
                continue;
            t += c == QLatin1Char(',') ? QLatin1Char('.') : c;
        }
        const double v = rt::Val(t);
        if (!std::isfinite(v))
            korvio::raise(korvio::err::Overflow);
        return v;
    }, 0.0);
}

} // namespace LsGlobaalit

namespace Syotto {
namespace {

// Formats through the classic Format (half away from zero on the 15-digit decimal form,
// so 2.675 is 2.68) and reads the text back.
double viaPattern(double value, const QString& pattern)
{
    if (!std::isfinite(value))
        korvio::raise(korvio::err::Overflow);
    return LsGlobaalit::yleisVal(rt::Format(value, pattern));
}

// The same without the text for a value whose rounded form is a whole number of units
// (cents, ten-thousandths) below 2^53: the units divided back (the division rounds to the
// nearest double, as reading the text does). False for any other value, which then goes
// through the text.
bool suoraan(double value, int desimaalit, double& tulos)
{
    quint64 yksikot = 0;
    // With two decimals the limit falls near 9.0e13; above it a count of units may not fit a
    // double exactly.
    if (!yksikoina(value, desimaalit, yksikot) || yksikot >= (quint64(1) << 53))
        return false;
    // Any count other than 2 is divided as four decimals, so callers may pass only 2 or 4.
    tulos = double(yksikot) / (desimaalit == 2 ? 100.0 : 10000.0);
    // A small negative such as -0.001 rounds to plain 0, not to negative zero.
    if (value < 0 && yksikot != 0)
        tulos = -tulos;
    return true;
}

QString zeros(int n)
{
    return n < 1 ? QString() : QString(n, QLatin1Char('0'));
}

double significant(double value, int digitsAfterFirst)
{
    const double e = std::floor(KymmenkantainenLog(value));
    // More whole digits than are kept: 12345678 with 5 is scaled to 1.2345678, rounded to 1.23457
    // and scaled back to 12345700.
    if (e > digitsAfterFirst) {
        const double scale = std::pow(10.0, e);
        return significant(value / scale, digitsAfterFirst) * scale;
    }
    const int ie = int(e);
    // For 1234.567 with 5, ie is 3 and the pattern "0000.00" gives 1234.57. Below 1 the exponent
    // is negative, which adds decimals: 0.01234567 gets seven and becomes 0.0123457.
    const QString pattern = zeros(ie + 1) + QLatin1Char('.') + zeros(digitsAfterFirst - ie);
    return EuroBasYht2::fe_yleisval(rt::Format(value, pattern));
}

} // namespace

ViisitoistaNumeroa viisitoistaNumeroa(double x)
{
    char mj[32];
    const char* const loppu = std::to_chars(mj, mj + sizeof mj, x, std::chars_format::scientific, 14).ptr;
    // d.dddddddddddddde±x
    ViisitoistaNumeroa n{};
    n.numerot[0] = mj[0];
    // Skips the point at mj[1]; the digits are stored without a terminating null.
    std::memcpy(n.numerot + 1, mj + 2, 14);
    const char* e = std::find(static_cast<const char*>(mj), loppu, 'e') + 1;
    // std::from_chars accepts a minus sign but not a plus.
    if (*e == '+')
        ++e;
    std::from_chars(e, loppu, n.eksponentti);
    return n;
}

bool yksikoina(double value, int desimaalit, quint64& yksikot)
{
    const double x = std::fabs(value);
    yksikot = 0;
    // Written as a negation so that NaN is refused too. With up to four decimals the limit also
    // keeps the units within 64 bits.
    if (!(x < 1e15))
        return false;
    if (x == 0)
        return true;
    const ViisitoistaNumeroa n = viisitoistaNumeroa(x);
    // 2.675 to two decimals keeps 3 digits, 267; the next digit is 5, so the result is 268.
    const int pidetaan = n.eksponentti + 1 + desimaalit; // digits down to the last decimal kept
    for (int i = 0; i < std::min(pidetaan, 15); ++i)
        yksikot = yksikot * 10 + quint64(n.numerot[i] - '0');
    // Places beyond the 15 known digits count as zeros.
    for (int i = 15; i < pidetaan; ++i)
        yksikot *= 10;
    // At 0 no digit is kept, yet the first still decides: 0.005 gives 1 cent and 0.004 gives 0.
    // Below 0 the value is under a tenth of a unit and stays 0.
    if (pidetaan >= 0 && pidetaan < 15 && n.numerot[pidetaan] >= '5')
        ++yksikot;
    return true;
}

bool joPyoristetty(double value, int desimaalit)
{
    // Below 10^(13 - decimals) the rounded number has at most 13 significant digits, so
    // the 15-digit form cannot round it.
    const double scale = desimaalit == 2 ? 100.0 : desimaalit == 4 ? 10000.0 : std::pow(10.0, desimaalit);
    const double raja = desimaalit == 2 ? 1e11 : desimaalit == 4 ? 1e9 : std::pow(10.0, 13 - desimaalit);
    if (value == 0 || !(std::fabs(value) < raja))
        return false;
    // 2.68 becomes 268 and divides back to the same double, while 2.675 does not.
    return std::round(value * scale) / scale == value;
}

double KaksDes(double value)
{
    if (joPyoristetty(value, 2))
        return value;
    if (double tulos; suoraan(value, 2, tulos))
        return tulos;
    // Reached by NaN, infinities and amounts too large for exact units; viaPattern raises for the
    // first two inside the guard.
    return EuroBasYht2::suojattu(5012, QStringLiteral("syotto"), QStringLiteral("KaksDes"),
                                 [&] { return viaPattern(value, QStringLiteral("0.00")); }, 0.0);
}

double ViisiDes(double value)
{
    return EuroBasYht2::suojattu(9009, QStringLiteral("syotto"), QStringLiteral("ViisiDes"),
                                 [&] { return viaPattern(value, QStringLiteral("0.00000")); }, 0.0);
}

double YksDes(double value)
{
    return EuroBasYht2::suojattu(5011, QStringLiteral("syotto"), QStringLiteral("YksDes"),
                                 [&] { return viaPattern(value, QStringLiteral("0.0")); }, 0.0);
}

double NeljaDes(double value)
{
    if (joPyoristetty(value, 4))
        return value;
    if (double tulos; suoraan(value, 4, tulos))
        return tulos;
    return EuroBasYht2::suojattu(5005, QStringLiteral("syotto"), QStringLiteral("NeljaDes"),
                                 [&] { return viaPattern(value, QStringLiteral("0.0000")); }, 0.0);
}

double ViisiSenttia(double value)
{
    return EuroBasYht2::suojattu(5999, QStringLiteral("syotto"), QStringLiteral("ViisiSenttia"), [&] {
        if (!std::isfinite(value))
            korvio::raise(korvio::err::Overflow);
        // Halves go away from zero on both sides, computed in binary without text: 1.03 gives 21
        // steps and 1.05, -1.03 gives -21 and -1.05.
        const double steps = value >= 0 ? std::floor(20 * value + 0.5) : std::trunc(20 * value - 0.5);
        return steps / 20;
    }, 0.0);
}

QString Des(double value, int decimals)
{
    return EuroBasYht2::suojattu(5012, QStringLiteral("syotto"), QStringLiteral("Des"), [&] {
        // zeros() returns an empty text for a negative count, so without this check it would
        // format as if 0 decimals were asked for.
        if (decimals < 0)
            korvio::raise(korvio::err::InvalidProcedureCall);
        return rt::Format(value, QStringLiteral("0.") + zeros(decimals));
    }, QString());
}

double KymmenkantainenLog(double value)
{
    // NaN fails this test as well. The raise is not guarded here, so it goes to the caller;
    // significant() relies on it to refuse zero and negatives.
    if (!(value > 0))
        korvio::raise(korvio::err::InvalidProcedureCall);
    return std::log(value) / std::log(10.0);
}

double KuusiMerkNum(double value)
{
    // One digit before the point and 5 after make the six kept.
    return EuroBasYht2::suojattu(9011, QStringLiteral("syotto"), QStringLiteral("KuusiMerkNum"),
                                 [&] { return significant(value, 5); }, 0.0);
}

double ViisiMerkNum(double value)
{
    return EuroBasYht2::suojattu(9010, QStringLiteral("syotto"), QStringLiteral("ViisiMerkNum"),
                                 [&] { return significant(value, 4); }, 0.0);
}

} // namespace Syotto
