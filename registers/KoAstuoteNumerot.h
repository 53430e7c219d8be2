// Next free numbers of the registers: the register keys, customer and supplier numbers
// and the identifier fields of the order tables. They read and do not reserve.
#pragma once
#include <QString>

namespace KoAstuote {

// The largest leading-number value (Val) of the field over the table's rows whose value
// is neither Null nor empty, plus one, in the general number format ("1006", "13,5").
// Without such rows "1" for a field whose name contains "unniste", else "1001". Raises
// korvio::RuntimeError when the database, table or field is missing.
QString VapaaNumero(const QString& tietokanta, const QString& taulu, const QString& kentta);

// The largest Val of the field over its non-empty values, as a number; Null when there is none.
QVariant SuurinArvo(const QString& tietokanta, const QString& taulu, const QString& kentta);

// The twin used for new register rows and new suppliers: no "unniste" rule (no numbered
// row always gives "1001"), a point as the decimal separator, and its own failures go to
// the error logger (1010, "KoAsTuote", "VapaaMyyjanumero") with an empty result.
QString VapaaMyyjanumero(const QString& tietokanta, const QString& taulu, const QString& kentta);

} // namespace KoAstuote
