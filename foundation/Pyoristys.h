// Cent rounding and the order side's number parser: the rounding routines of the Syotto
// module and LsGlobaalit::yleisVal, used by every layer that handles money.
#pragma once
#include <QString>
#include <QtGlobal>

namespace LsGlobaalit {
double yleisVal(const QString& text);
}

namespace Syotto {
// The 15 significant digits of a positive finite number as the classic runtime writes
// numbers (d.dddddddddddddd × 10^eksponentti), the first before the point.
struct ViisitoistaNumeroa {
    char numerot[15];
    int eksponentti;
};
ViisitoistaNumeroa viisitoistaNumeroa(double x);
// `value`'s 15-significant-digit decimal form (the form the classic Format writes) rounded
// half away from zero to `desimaalit` decimals, as a whole number of those units, without
// its sign; false for a value not finite or of 10^15 or more.
bool yksikoina(double value, int desimaalit, quint64& yksikot);
// True when `value` already is the nearest double to a number of `desimaalit` decimals
// (2 or 4), small enough that its 15-digit text is that number exactly: the rounding and
// reading routines that go through the text give it back unchanged. False for zero (its
// sign may not survive the text) and for everything else.
bool joPyoristetty(double value, int desimaalit);
double KaksDes(double value);
double ViisiDes(double value); // five decimals by the same text round trip
double YksDes(double value);
double NeljaDes(double value);
double ViisiSenttia(double value);
QString Des(double value, int decimals);
double KuusiMerkNum(double value);
double ViisiMerkNum(double value);
double KymmenkantainenLog(double value);  // raises 5 for 0 and below
} // namespace Syotto
