// EuroBasYht2's segment printers: recordsets printed one after another in one print job that
// the caller starts (fe_AloitaTulostus) and ends, each continuing where the previous one
// stopped, and the ruled table with its frame and continuation pages. They print no sums.
#pragma once
#include <QString>

namespace db {
class Recordset;
}

namespace EuroBasYht2 {

// A plain segment where the print position stands: the full page header (with the company
// name) only when the segment starts at the top of a page; one line per record with the
// segment's codes ("0.00" and "r" two to eight decimals, "2" exactly two, text as it is; a
// row whose field 0 is "EROTUS" prints its last field bold); page breaks with footer and the
// full header. ekaRiviKokonaan: the cells of the first row are printed whole. The print
// position ends on the last row. "Ei tulostettavia rivejä." (the title as caption) for a
// recordset without rows. Empty widths ((page width - 1.8 - n x 0.1) / n) and formats lists
// are filled and written back. Failures end the job and are reported (2045, "euro",
// "se_RsPaperillePatka"); a printer error (482) ends it silently.
void se_RsPaperillePatka(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi,
                         bool ekaRiviKokonaan = false);
// The same, where a segment on a page already begun gets its own headings between two
// rules, every cell is cut to its width, and text cells beginning "Mittari_" lose their
// first 11 characters. Failures: (2045, "euro", "se_RsPaperillePatkaLukema").
void se_RsPaperillePatkaLukema(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                               const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);
// The segment as a ruled table from x = 1: headings in bold (the full header at the top of a
// page), a dashed rule under every row, column lines at the column edges and a closing
// line; a page that fills while rows remain ends in "jatkuu..." and the next begins with
// the continuation title, "Sivu n" and the headings. Empty widths ((18, or 25.5 in
// landscape, - n x 0.2) / n) and formats lists are filled and written back. Failures:
// (2945, "euro", "se_RsPaperillePatkaIsTod").
void se_RsPaperillePatkaIsTod(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                              const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi,
                              const QString& jatkoOtsikko);

} // namespace EuroBasYht2
