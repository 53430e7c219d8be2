// EuroBasYht2, money units: the text routine the family's payment routines use to read
// account and reference numbers without their leading zeros.
#pragma once
#include <QString>

namespace EuroBasYht2 {

// The text without its leading "0" characters; a text of zeros only gives the empty text.
// Blanks are kept as they are.
QString fe_IlmanEtunollia(const QString& teksti);

} // namespace EuroBasYht2
