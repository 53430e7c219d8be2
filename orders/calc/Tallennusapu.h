// Small helpers shared by the numbering, the stock postings and the loaders of stored
// documents: values put into their SQL and header values read as text.
#pragma once
#include "platform/runtime/Conversions.h"

#include <QString>
#include <QVariant>

namespace Tallennusapu {

// A text as an SQL text literal: a quote typed into a document number or product
// number stays text.
inline QString sqlTeksti(QString teksti) {
    return QLatin1Char('\'') + teksti.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// A value as text, Null as "" (the classic `x & ""`).
inline QString teksti(const QVariant& arvo) {
    return rt::IsNull(arvo) ? QString() : rt::CStr(arvo);
}

} // namespace Tallennusapu
