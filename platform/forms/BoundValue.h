// How a typed text becomes a field value when a bound control or grid writes it: the
// conversions the classic engine made on assignment, in the Finnish locale.
#pragma once
#include "platform/db/FieldTypes.h"

#include <QString>
#include <QVariant>

namespace forms {

// The value to store into a field of `type` for what a control holds. Texts into number
// fields are read as Finnish numbers ("2,5", "1 234,5"; "2.5" too), an empty or blank text
// into a number, date or yes/no field is Null, date texts are read as Finnish dates.
// A text that cannot be read raises error 13 (type mismatch).
QVariant valueForField(db::FieldType type, const QVariant& value);

// A value as a cell or box shows it: "" for Null, else its general text (or `format`).
QString displayText(const QVariant& value, const QString& format = QString());

} // namespace forms
