// The runtime's reading of dates and numbers from text, as a user types them into a date or
// number box: CDate/IsDate/DateValue/TimeValue, the database layer's serial reading,
// Val, CDbl/IsNumeric, CInt/CLng, and Format of the whole number read. Promises checked:
// IsDate agrees with CDate; the two readings of a date give one moment; a date read back from
// its own text is the same second; a number is finite and a whole-number conversion stays in
// its type's range; a 64-bit whole number formats to its own digits, in either section.
#include "tests/fuzz/FuzzSupport.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::alusta();
    // A fixed day, so that "d.m." (this year) reads the same on every run.
    rt::setClockForTests(QDateTime(QDate(2026, 3, 14), QTime(12, 0)));
    return 0;
}

namespace {

void paivays(const QString& t) {
    const bool onPaiva = rt::IsDate(t);
    const std::optional<QDateTime> luettu = rt::parseDate(t);
    const std::optional<double> sarja = rt::parseDateSerial(t);
    VAATII(onPaiva == luettu.has_value(), "IsDate and the date reader disagree on \"" + t + '"');
    VAATII(luettu.has_value() == sarja.has_value(), "the serial reader disagrees on \"" + t + '"');
    QDateTime cdate;
    bool cdateOk = true;
    try {
        cdate = rt::CDate(t);
    } catch (const korvio::RuntimeError& e) {
        VAATII(e.number == korvio::err::TypeMismatch, QStringLiteral("CDate raised %1").arg(e.number));
        cdateOk = false;
    }
    VAATII(cdateOk == onPaiva, "CDate and IsDate disagree on \"" + t + '"');
    if (!onPaiva) return;
    VAATII(cdate.isValid(), "CDate gave an invalid date for \"" + t + '"');
    const double s = rt::toSerial(cdate);
    VAATII(s >= rt::MinDateSerial && s <= rt::MaxDateSerial + 1.0 / 86400.0,
           QStringLiteral("serial %1 out of range").arg(s));
    VAATII(std::fabs(s - *sarja) < 0.5 / 86400.0,
           QStringLiteral("CDate %1 and the database reading %2 of \"%3\" differ").arg(s, 0, 'f', 9).arg(*sarja, 0, 'f', 9).arg(t));
    // The date's own text reads back to the same second.
    const QString oma = rt::CStr(QVariant(cdate));
    QDateTime takaisin;
    try {
        takaisin = rt::CDate(oma);
    } catch (const korvio::RuntimeError&) {
        VAATII(false, "CDate refuses its own text \"" + oma + "\" of \"" + t + '"');
    }
    const QDateTime sekunnit = cdate.addMSecs(-cdate.time().msec());
    VAATII(takaisin == sekunnit, "\"" + t + "\" -> \"" + oma + "\" -> " + takaisin.toString(Qt::ISODate));
    (void)rt::DateValue(t);
    (void)rt::TimeValue(t);
}

void luku(const QString& t) {
    try {
        const double v = rt::Val(t);
        VAATII(std::isfinite(v), "Val gave a non-finite value for \"" + t + '"');
    } catch (const korvio::RuntimeError& e) {
        // A number beyond the double range is Overflow, as in the classic Val.
        VAATII(e.number == korvio::err::Overflow, QStringLiteral("Val raised %1").arg(e.number));
    }
    bool numeerinen = rt::IsNumeric(QVariant(t));
    double d = 0;
    try {
        d = rt::CDbl(QVariant(t));
        VAATII(numeerinen, "CDbl read \"" + t + "\" that IsNumeric refuses");
        VAATII(std::isfinite(d), "CDbl gave a non-finite value for \"" + t + '"');
    } catch (const korvio::RuntimeError& e) {
        VAATII(e.number == korvio::err::TypeMismatch || e.number == korvio::err::Overflow,
               QStringLiteral("CDbl raised %1").arg(e.number));
        VAATII(!numeerinen || e.number == korvio::err::Overflow, "IsNumeric accepts \"" + t + "\" that CDbl refuses");
        return;
    }
    // A whole number of the 64-bit range, as the database hands one to Format: its digits,
    // the smallest one's too, which has no positive of its kind.
    if (d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
        const qlonglong w = static_cast<qlonglong>(d);
        const QString numerot = QString::number(w);
        VAATII(rt::Format(QVariant(w), QStringLiteral("0")) == numerot, "Format(" + numerot + ", \"0\")");
        const QString sulkeissa = w < 0 ? '(' + numerot.mid(1) + ')' : numerot;
        VAATII(rt::Format(QVariant(w), QStringLiteral("0;(0)")) == sulkeissa, "Format(" + numerot + ", \"0;(0)\")");
    }
    try {
        const int i = rt::CInt(QVariant(t));
        VAATII(i >= -32768 && i <= 32767, QStringLiteral("CInt %1").arg(i));
        VAATII(std::fabs(i - d) <= 0.5, QStringLiteral("CInt %1 of %2").arg(i).arg(d));
    } catch (const korvio::RuntimeError& e) {
        VAATII(e.number == korvio::err::Overflow, QStringLiteral("CInt raised %1").arg(e.number));
        VAATII(!(std::fabs(d) < 32767.0), QStringLiteral("CInt refused %1").arg(d));
    }
    try {
        const int l = rt::CLng(QVariant(t));
        VAATII(std::fabs(l - d) <= 0.5, QStringLiteral("CLng %1 of %2").arg(l).arg(d));
    } catch (const korvio::RuntimeError& e) {
        VAATII(e.number == korvio::err::Overflow, QStringLiteral("CLng raised %1").arg(e.number));
        VAATII(!(std::fabs(d) < 2147483647.0), QStringLiteral("CLng refused %1").arg(d));
    }
    // The number's own text reads back to the same number (15 significant digits).
    const QString oma = rt::CStr(QVariant(d));
    double takaisin = 0;
    VAATII(rt::parseFinnishNumber(oma, &takaisin), "its own text \"" + oma + "\" is no number");
    VAATII(takaisin == d || std::fabs(takaisin - d) <= std::fabs(d) * 1e-14,
           QStringLiteral("\"%1\" -> %2 -> \"%3\" -> %4").arg(t).arg(d, 0, 'g', 17).arg(oma).arg(takaisin, 0, 'g', 17));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QString t = fuzz::teksti(data, size);
    try {
        paivays(t);
        luku(t);
    } catch (const korvio::RuntimeError& e) {
        VAATII(false, QStringLiteral("unexpected error %1 %2 for \"%3\"").arg(e.number).arg(e.description, t));
    }
    return 0;
}
