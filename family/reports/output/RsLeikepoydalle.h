// EuroBasYht2, recordsets as clipboard text for the family's programs: a day-column table
// with its dates as headings, the rows selected in a grid, and the same tab text handed back
// to the caller. Cells are separated by one TAB (a TAB inside a value starts a new cell) and
// every line ends in CR LF; the text is built whole before the clipboard is touched.
#pragma once
#include <QString>

namespace db {
class Recordset;
}
namespace forms {
class Grid;
}

namespace EuroBasYht2 {

// A heading line (field names; fields from the fifth on, named ddmmyyyy, headed by their
// date; a heading ending in "mk" of a euro company ends in "euro"), then one line per record
// (line breaks in values become blanks). The fourth field is in no line; ilmanViimeista
// leaves the last field out of the record lines. An empty recordset shows "Ei tulostettavia
// rivejä." unless hiljaa. Failures: (2014, "euro", "se_RsLeikepoydallePaivittain").
void se_RsLeikepoydallePaivittain(db::Recordset& rs, bool hiljaa = false, bool ilmanViimeista = false,
                                  bool eiKaytossa = false);
// The lines of the rows selected in the grid, in the order they were selected; the grid's
// selection is cleared afterwards and the recordset left on the last selected record.
// Failures: (2014, "euro", "se_RsLeikepoydalleValitut").
void se_RsLeikepoydalleValitut(db::Recordset& rs, forms::Grid& grid, bool hiljaa = false);
// The record lines returned, values as they are (line breaks kept). fe_RsLeikepoydallePatka
// may leave the last field out and expects a record (failures: 8274, ""); fe_RsStringiksi
// writes every field and says "Ei tulostettavia rivejä." for an empty recordset (failures:
// 20141, "").
QString fe_RsLeikepoydallePatka(db::Recordset& rs, bool ilmanViimeista = false);
QString fe_RsStringiksi(db::Recordset& rs);

} // namespace EuroBasYht2
