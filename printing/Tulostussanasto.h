// The value words of the sales and purchase layouts: the document header, the parties, the
// company's own data and title texts, the totals, currency words and VAT cells, and the
// register and row fields. The order windows' print sides use them as their vocabulary.
#pragma once
#include "printing/Lomakesovitus.h"

namespace tulostus {

// The value of a layout name on the sales / purchase side; nothing when the side has no
// such name (the caller reports an unknown code).
std::optional<QVariant> myyntisanasto(Tulostustila& t, const QString& nimi);
std::optional<QVariant> ostosanasto(Tulostustila& t, const QString& nimi);

// Register and row field name of an "AS_", "TU_", "TE_" or "TR_" word: the rest after the
// prefix with "_" as blanks, a closing "euro" read as the register's "mk" column.
QString rekisterikentta(const QString& nimi);

} // namespace tulostus
