// Cent rounding and the order side's number parser: the rounding routines of the Syotto
// module and LsGlobaalit::yleisVal, used by every layer that handles money.
#pragma once
#include <QString>

namespace LsGlobaalit {
double yleisVal(const QString& text);
}

namespace Syotto {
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
