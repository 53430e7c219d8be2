// Clipboard tab text written into an open recordset by the family's shared modules: appended
// after a question, overwriting records in place (with a typed voucher number under XB), or
// into fields 3 to 6 of the records from the first on. The three share the reader and the
// one-transaction writer of the live paste.
#pragma once

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// Asks "Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?"; on Yes appends one
// record per line, a counter field passing its cell on to the next field, and ends on the
// last record. Failures: (2015, "euro:se_RsLeikepoydalta", "Rivillä:" and the line).
void se_RsLeikepoydalta(db::Recordset& rs);

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// Overwrites records from the current one on, cell k into field k, and ends one record past
// the last one written. More lines than records fail the whole paste. Under product code XB
// a first cell that reads as 0 asks for the voucher number that every line's first cell
// gets. Failures: (2915, "euro:se_RsLeikepoydaltaPaallekirjoittaen", "Rivillä:" and the line).
void se_RsLeikepoydaltaPaallekirjoittaen(db::Recordset& rs);

// Overwrites fields 3 to 6 (indexes 2 to 5) of the records from the first on with the first
// four cells of each line; lines past the last record are left out, an empty recordset
// takes nothing. Failures: (2015, "euro", "se_RsLeikepoydaltaTasaus, rivillä:" and the line).
void se_RsLeikepoydaltaTasaus(db::Recordset& rs);

} // namespace EuroBasYht2
