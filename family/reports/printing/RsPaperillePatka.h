// EuroBasYhteinen, the family's segment printer and page headers: recordsets printed one
// after another in one print job that the caller starts and ends, the headers of the
// family's recordset printers, and small printing helpers.
#pragma once
#include <QString>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// Prints the recordset as a segment where the print position stands, inside the caller's
// job: its own header (title in 12 point, subtitles, headings between rules), one line per
// record (cells fitted without the " mk" to " €" change; a row whose field 0 is "EROTUS"
// prints its last field bold), a page break with footer and the header again, a rule and the
// sums row, then two empty lines. A sums row that finds no room goes to a new page under the
// full page header. Nothing for a recordset without rows; empty widths and formats lists are
// filled and written back. No footer at the end, the job stays open. Failures end the job and
// are reported (2045); a printer error (482) ends it silently.
void se_RsPaperillePatka(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);

// The segment's own header where the print position stands. Failures: 20311.
void se_RsPaperilleOtsikkoQex(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                              const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                              const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);
// The page header whose print date comes from the company's tulpvm.oma for every product,
// and whose headings move 0.3 cm right behind each right-aligned column. Failures: 2031.
void se_RsPaperilleOtsikkoEriPvk(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                 const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                                 const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi);
// The ruled table's page header, all in bold: left margin 1, column gap 0.2, rules of
// `pituus` cm, headings half a gap right of their column's edge. The bold state is put back.
// Failures: 2931.
void se_RsPaperilleOtsikkoIsTod(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                                const QString& eiKaytossa, int fonttikoko, const QString& fonttinimi,
                                double pituus);
// A page header without columns: print date, title, company name, subtitles and a rule.
// Failures: 2031.
void se_PaperilleOtsikko(const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                         const QString& eiKaytossa1 = {}, const QString& eiKaytossa2 = {},
                         const QString& eiKaytossa3 = {}, const QString& eiKaytossa4 = {}, int eiKaytossa5 = 0,
                         const QString& eiKaytossa6 = {});

// PaperilleViiva with a dashed line. Failures: (2033, "euro", "PaperilleViiva").
void PaperilleKatkoviiva(double x, double pituus = -1);
// Two texts on one line at their x, then down gRivivali x the printed width of "dq" (the
// width, as the family's routine always stepped). Failures: 9548.
void se_Print2(const QString& teksti1, double x1, const QString& teksti2, double x2);
// The text line by line with se_Print, lines ended by CR LF; an empty text prints one empty
// line. Failures pass to the caller.
void se_PrintRiveittain(const QString& teksti);
// Today as "d.m.yyyy".
QString fe_TanaanPvm();

// Prints the tables of the sample invoice database named by the key MALLILASKUTIETOKANTA of
// the data root's asennus.oma, and the fields of each table on a page of its own. Without
// the setting the user is told and nothing is printed. Failures pass to the caller.
void se_TulostaTietokannanRakenne();

} // namespace EuroBasYhteinen
