/*
 * Converts between what a control holds and what a field stores, choosing the conversion by field
 * type one way and by format the other.
 */
#include "platform/forms/BoundValue.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeError.h"

namespace forms {

namespace {

bool isNumberType(db::FieldType t) {
    switch (t) {
    case db::dbByte:
    case db::dbInteger:
    case db::dbLong:
    case db::dbCurrency:
    case db::dbSingle:
    case db::dbDouble:
        return true;
    default:
        return false;
    }
}

} // namespace

QVariant valueForField(db::FieldType type, const QVariant& value) {
    // Only strings are converted; a value of another type passes through as it is, whatever the
    // field type.
    if (!value.isValid() || value.typeId() != QMetaType::QString) return value;
    const QString text = value.toString();
    // Tested before the blank check, so text and memo fields keep empty text and spaces instead of
    // Null.
    if (type == db::dbText || type == db::dbMemo) return text;
    if (text.trimmed().isEmpty()) return QVariant();
    if (isNumberType(type)) {
        double d = 0;
        QString t = text.trimmed();
        if (!rt::parseFinnishNumber(t, &d)) {
            // A point typed as the decimal separator is read as the comma.
            if (t.count(QLatin1Char('.')) == 1 && !t.contains(QLatin1Char(',')))
                t.replace(QLatin1Char('.'), QLatin1Char(','));
            // A refused "1.2.3" has two points, so it is retried unchanged and raises the error.
            if (!rt::parseFinnishNumber(t, &d)) korvio::raise(korvio::err::TypeMismatch);
        }
        if (type == db::dbByte || type == db::dbInteger || type == db::dbLong)
            return QVariant(static_cast<qlonglong>(rt::Round(d)));
        return d;
    }
    if (type == db::dbDate) return rt::CDate(text);
    if (type == db::dbBoolean) return rt::CBool(value);
    return value;
}

QString displayText(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return QString();
    if (value.typeId() == QMetaType::QString && format.isEmpty()) return value.toString();
    try {
        return rt::Format(value, format);
    } catch (const korvio::RuntimeError&) {
        // A value the format cannot take is shown as plain text, so the error never reaches the
        // cell or box.
        return value.toString();
    }
}

} // namespace forms
