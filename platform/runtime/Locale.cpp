/*
 * Turns weekday and month numbers into Finnish names, long or short, by indexing constant UTF-16
 * tables. The numbers count from one and the tables from zero, so the lookup functions check the
 * range first and then subtract one; a number outside it gives a null QString instead of a read
 * past the table.
 */
#include "platform/runtime/Locale.h"

#include <array>

namespace rt::fi {

namespace {
// Sunday must stay first: dayName(1) reads entry 0, "sunnuntai", and dayName(7) reads entry 6,
// "lauantai".
const std::array<const char16_t*, 7> kDays = {u"sunnuntai", u"maanantai", u"tiistai", u"keskiviikko",
                                              u"torstai",   u"perjantai", u"lauantai"};
const std::array<const char16_t*, 7> kDaysShort = {u"su", u"ma", u"ti", u"ke", u"to", u"pe", u"la"};
const std::array<const char16_t*, 12> kMonths = {u"tammikuu", u"helmikuu", u"maaliskuu", u"huhtikuu",
                                                 u"toukokuu", u"kesäkuu",  u"heinäkuu",  u"elokuu",
                                                 u"syyskuu",  u"lokakuu",  u"marraskuu", u"joulukuu"};
const std::array<const char16_t*, 12> kMonthsShort = {u"tammi", u"helmi", u"maalis", u"huhti",
                                                      u"touko", u"kesä",  u"heinä",  u"elo",
                                                      u"syys",  u"loka",  u"marras", u"joulu"};
} // namespace

QString dayName(int d) { return (d >= 1 && d <= 7) ? QString::fromUtf16(kDays[d - 1]) : QString(); }
QString dayNameShort(int d) { return (d >= 1 && d <= 7) ? QString::fromUtf16(kDaysShort[d - 1]) : QString(); }
QString monthName(int m) { return (m >= 1 && m <= 12) ? QString::fromUtf16(kMonths[m - 1]) : QString(); }
QString monthNameShort(int m)
{
    return (m >= 1 && m <= 12) ? QString::fromUtf16(kMonthsShort[m - 1]) : QString();
}

} // namespace rt::fi
