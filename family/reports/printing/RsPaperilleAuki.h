// EuroBasYht2's open-job, ruled-cell and vertical recordset printers: rows and sums into the
// caller's job, a whole report for journal-like lists, and one record after another with a
// line per field.
#pragma once
#include <QString>

namespace db {
class Recordset;
}

namespace EuroBasYht2 {

// Rows, page breaks, a dashed rule and the sums row into the job the caller started; no
// header before the first row (the caller prints it), the kept-open page header
// (se_RsPaperilleOtsikkoEiEnddoc) on later pages. "0.00" and "r" show two to eight
// decimals; "v", "o" and other codes the value as it is. The print position ends on the sums
// row and the job stays open. Empty widths ((page width - 1.8 - n x 0.1) / n) and formats
// lists are filled and written back. Failures end the job and are reported (2046, "euro",
// "se_RsPaperilleEiEnddocQfx"); a printer error (482) ends it silently.
void se_RsPaperilleEiEnddocQfx(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                               const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                               const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);

// A whole report as se_RsPaperillePerus, for journal-like lists: cells behind a
// right-aligned column move 0.3 cm right (the sums row does not), and a cell beginning
// "-----" is a rule across its column in a row only 0.2 text heights high. The first page
// header is se_RsPaperilleOtsikkoEriPvk. An empty recordset says "Ei tulostettavia rivejä."
// unless hiljaa. Failures: (2029, "euro", "se_RsPaperilleQbxEriPvk").
void se_RsPaperilleQbxEriPvk(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                             const QString& otsikko3, const QString& loppu1, const QString& loppu2,
                             const QString& loppu3, QString& otsikot, QString& leveydet, QString& muodot,
                             const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi,
                             bool hiljaa = false);

// The language of the vertical printer's field labels of product XJ.
enum class Nimikieli { Suomi, Ruotsi };

// Every record as a block of lines into the job the caller started: each field's label at
// 1.5 cm (its name cut to 7 cm) and its value ending at 19 cm (on a line of its own when it
// would start left of 8.5 cm), an empty line after each record; a title block first, and
// a footer and a new page whenever a line would reach the 2 cm bottom margin. Under product
// XJ the labels come from the table Yhdistelmä of "veroh" + vuosi + ".qjx" in the data root
// (vuosi empty: the last two digits of this year) in the given language. Failures (a
// missing label database among them) reach the caller.
void se_RsPaperillePystyEiEndDoc(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                 const QString& otsikko3, int fonttikoko, const QString& fonttinimi,
                                 const QString& vuosi = QString(), Nimikieli kieli = Nimikieli::Suomi);

} // namespace EuroBasYht2
