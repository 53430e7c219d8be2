// The classic Format function in the fixed Finnish locale: number patterns ("0.00", "### ### ##0.00",
// "0.00##", sections, "%", "E+"), date and time patterns ("d.m.yyyy", "dddd", "hh:nn"), text patterns
// ("@", "&", "<", ">", "!") and the named formats. "." in a pattern prints the decimal comma.
#pragma once
#include <QString>
#include <QVariant>

#include <type_traits>

namespace rt {

// Format with no pattern gives the general text of the value (CStr, and "" for Null).
QString Format(const QVariant& value, const QString& pattern = QString());

template <typename T>
    requires std::is_arithmetic_v<T>
QString Format(T value, const QString& pattern = QString())
{
    if constexpr (std::is_same_v<T, bool>)
        return Format(QVariant(value), pattern);
    else if constexpr (std::is_integral_v<T>)
        return Format(QVariant(static_cast<qlonglong>(value)), pattern);
    else
        return Format(QVariant(static_cast<double>(value)), pattern);
}

inline QString Format(const char* text, const QString& pattern = QString())
{
    return Format(QVariant(QString::fromUtf8(text)), pattern);
}

} // namespace rt
