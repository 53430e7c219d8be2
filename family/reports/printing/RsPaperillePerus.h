// EuroBasYht2, the family's whole recordset report and its page-heading routines. The report
// is the live report of output/RsPaperille.h on the same engine, with five differences: it
// never turns the paper, says nothing of an empty recordset, has no "0.00##" code, fits its
// sums row like its cells, and may leave the company name out of its page headers.
#pragma once
#include <QString>

namespace db {
class Recordset;
}

namespace EuroBasYht2 {

// The whole report as one print job (started with fe_AloitaTulostus and ended here). The
// lists are those of the live report; empty widths and formats lists are filled with their
// defaults and written back. ilmanYritysta: no page shows the company name. Failures end
// the job and are reported (2029, "euro", "se_RsPaperille"); a printer error (482) ends it
// silently.
void se_RsPaperillePerus(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, const QString& loppu1, const QString& loppu2,
                         const QString& loppu3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi,
                         bool ilmanYritysta = false);
// The same without closing lines.
void se_RsPaperillePerusLyhyt(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                              const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi,
                              bool ilmanYritysta = false);

// The page-heading routines print on the current page of the caller's job. Their headings
// are fitted to the column widths without turning " mk" into " €".

// A complete page header where the print position stands: the date and currency notes,
// margins, an empty widths list filled ((page width - 1.5 - n x 0.1) / n, "0.00######")
// and written back, the font, the title in bold 14 point, the company name, the subtitles
// and the headings between two rules. An empty formats list stays empty (left-aligned
// headings); the code "2" right-aligns a heading here. Failures: 2031.
void se_RsPaperilleOtsikko(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                           const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);
// The headings alone at the print position with a rule under them from x = 1, after the
// notes, the font, the margins and the default lists (widths (page width - 1.8 - n x 0.1) / n,
// both written back). Failures: 2047.
void se_RsPaperilleOtsikkoEiEnddocQfx(db::Recordset& rs, const QString& eiKaytossa1, const QString& eiKaytossa2,
                                      const QString& eiKaytossa3, QString& otsikot, QString& leveydet,
                                      QString& muodot, const QString& eiKaytossa, int fonttikoko,
                                      const QString& fonttinimi);
// The headings between two rules in place of the next row of the page. Failures: 2031.
void se_RsPaperilleOtsikkoRivi(db::Recordset& rs, const QString& eiKaytossa1, const QString& eiKaytossa2,
                               const QString& eiKaytossa3, QString& otsikot, QString& leveydet, QString& muodot,
                               const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);
// The same in bold for the ruled table: rules of `pituus` cm from the left margin, every
// heading half a column gap right of its column's edge; the bold state is put back.
// Failures: 2931.
void se_RsPaperilleOtsikkoRiviIsTod(db::Recordset& rs, const QString& eiKaytossa1, const QString& eiKaytossa2,
                                    const QString& eiKaytossa3, QString& otsikot, QString& leveydet,
                                    QString& muodot, const QString& eiKaytossa, int fonttikoko,
                                    const QString& fonttinimi, double pituus);

} // namespace EuroBasYht2
