// LsTulosta's lists of the family's invoicing program, printed from the invoice database at
// gdbkvx with fixed column positions: the receivables list, the invoice list, the cash-sales
// lists and the page headers of the VAT lists, with the small engine they share (margins,
// header rule, page footer, totals block).
#pragma once
#include <QString>
#include <QVariantList>
#include <array>

namespace LsTulosta {

// The lists' margins in cm: the footer rule's left end, its distance from the right edge of
// the page, and the bottom margin (footer place and page-break limit).
extern double gLsVasenMarginaali;
extern double gLsOikeaMarginaali;
extern double gLsAlamarginaali;

// 1, 1 and 2.5, for every list. Failures: (5004, "LsTulosta", "AsetaMLEV").
void AsetaMLEV();
// 1, 0 and 2.5, for a VAT list. Failures: (5003, "LsTulosta", "AsetaMLEValv").
void AsetaMLEValv();
// The header rule: 1.1 text heights down, a line from 1 to 19.8 cm, 0.2 text heights down.
// Failures: (5005, "LsTulosta", "PiirraViiva"); the job stays open.
void PiirraViiva();
// The page footer: a rule at the bottom margin between the margins and "Sivu n" centred
// between them in 14-point italic. Failures end the job: (5007, "LsTulosta",
// "TulostaFooter").
void TulostaFooter();

// A list's selection: the condition of a WHERE clause over the list's table, with a ?
// for each value, and the values in order. Values are bound, never written into the
// statement. An empty condition selects every row.
struct Valinta {
    QString ehto;
    QVariantList arvot;
};

// The receivables list of Reskontra in the order of the invoice numbers' values, with the
// total of the printed amounts double-underlined; the key chkNimiLeveana of the company's
// lasklist.oma = "1" gives the customer name 6.7 cm and drops the cash-discount columns.
// "Ei tulostettavaa" when nothing is selected. Failures end the job: (5010, "LsTulosta",
// "TulostaKasireskontraLista").
void TulostaKasireskontraLista(const QString& otsikko, const Valinta& valinta);
// Its page header. Failures end the job: (5009, "LsTulosta", "TulostaHeaderKasiresk").
void TulostaHeaderKasiresk(const QString& otsikko);
// The invoice list of Laskuotsikot, as the receivables list. Failures: (5182, "LsTulosta",
// "TulostaKasireskontraListaAf").
void TulostaKasireskontraListaAf(const QString& otsikko, const Valinta& valinta);
// Its page header. Failures: (5183, "LsTulosta", "TulostaHeaderKasireskAf").
void TulostaHeaderKasireskAf(const QString& otsikko);

// The cash receipts of Reskontra one per line; the total is the database's sum over the
// selection. Failures end the job: (5002, "LsTulosta", "TulostaKateisLista").
void TulostaKateisLista(const QString& otsikko, const Valinta& valinta);
// Its page header with a rule between the margins. Failures: (5001, "LsTulosta",
// "TulostaHeaderKateislista").
void TulostaHeaderKateislista(const QString& otsikko);
// The cash sales summed per invoice date, in date order (dates that are not dates last, as
// stored), through the recordset report (its own job). Failures: (5002, "LsTulosta",
// "TulostaKateisPaivittain").
void TulostaKateisPaivittain(const QString& otsikko, const Valinta& valinta);

// The VAT lists' page headers on the current page of the list's job. The settings-based one
// names its first four VAT columns after KANTA1 to KANTA4 of perus.oma and lays its columns
// out from the right by the widths of columns 0 to 5 (cm; 0 or less: no heading).
// Failures end the job: (5008, "LsTulosta", the routine's name).
void TulostaHeaderALVlista(const QString& otsikko, const std::array<double, 6>& leveydet);
void TulostaHeaderALV22(const QString& otsikko);
void TulostaHeaderALV170(const QString& otsikko);

} // namespace LsTulosta
