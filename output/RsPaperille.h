// Recordset paper reports: the columned list of any recordset with page header, footer
// "Sivu n", per-column format codes and column sums (full report, short form and the
// variant printed into the caller's open job), the own column printout of up to ten
// user-defined columns, and the small print helpers other list printers share.
#pragma once
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// ---- The engine every recordset printer runs on --------------------------------------------
// The live report below and the family's printers differ only in the options of one
// printout (RsTulostus): the format-code table, how cells and sums are fitted, and which
// header a page gets.

// The format-code tables (cell text, summing, alignment) of the recordset printers.
enum class RsKoodisto {
    Taysi, // the whole report: "0.00##" has its own pattern; "o", "v" and unknown codes give
           // text and memo fields as they are, other fields in plain number text, trimmed
    Auki,  // the kept-open report: "0.00" and "r" show up to eight decimals, "0.00##" is
           // unknown, "o", "v" and unknown codes give the value as it is
    Perus, // the family's whole report: as Taysi without "0.00##"
    Patka, // the family's segment: as Perus, with "o", "v" and unknown codes giving the value
           // as it is
    Oma,   // the own column printout (fe_OmaSoluteksti)
    Segmentti, // the family's segments without sums: as Auki, with "2" exactly two decimals
               // (right-aligned); nothing is summed
};

// One column of a printout: a field of the recordset (-1: a place that names none), its
// heading, width in cm (0 or less hides it) and format code.
struct RsSarake {
    int kentta = -1;
    QString otsikko;
    double leveys = 0;
    QString koodi;
    bool tekstikentta = false;
};

// The columns of the three lists, one per field of rs in field order: an empty heading item
// (or an empty list) is the field's name, "*" no heading.
std::vector<RsSarake> fe_RsSarakkeet(db::Recordset& rs, const QString& otsikot, const QString& leveydet,
                                     const QString& muodot);
// Fills an empty widths list with n equal widths (ScaleWidth - 1.5 - varaus - n x 0.1) / n
// written with the pattern, and an empty formats list with "0.00" for Double fields and "v"
// for the others; each item ends in ";".
void se_RsOletuslistat(db::Recordset& rs, QString& leveydet, QString& muodot, double varaus = 0,
                       const QString& kuvio = QStringLiteral("0.00"));
// The printer of a report: centimetres, opaque text, the font (empty name: Times New Roman;
// a size below 1: 10 points).
void se_RsAsetaTulostin(double fonttikoko, const QString& fonttinimi);
// The margins 2.5 (or the given bottom margin), 1.5, 0.1 and 1.1.
void se_RsAsetaMarginaalit(double ala = 2.5);

// How one heading row is printed from gVasenMarginaali on: which codes right-align a heading
// (when it fits), whether " mk" becomes " €", how far every heading is moved right, and
// whether the headings behind a right-aligned column move 0.3 cm further (for the first
// shown column that is not field 0 the nearest column to its left with a width item that is
// not 0 decides).
struct RsOtsikkorivi {
    std::function<bool(const QString& koodi)> oikealle;
    bool euroina = true;
    double siirto = 0;
    bool siirtoOikeanJalkeen = false;
};
void se_RsOtsikkorivi(const std::vector<RsSarake>& sarakkeet, const RsOtsikkorivi& tapa);

// One printout of rows on the engine: the first header, one line per record, a page break
// (footer, new page, page hook, page header) when the next line would pass the bottom
// margin, then a rule and the sums row, or the sums row on a new page under its header when
// fewer than two lines are left. No footer at the end; the job stays open.
struct RsTulostus {
    RsKoodisto koodisto = RsKoodisto::Taysi;
    bool solutEuroina = true;       // cells through se_TulostaSaraanMahtuenEuro, else se_TulostaSaraanMahtuen
    bool summatKokonaisina = false; // sums whole, ending at the column's edge (else placed and fitted as cells)
    bool summatEuroina = true;      // fitted sums through se_TulostaSaraanMahtuenEuro, else se_TulostaSaraanMahtuen
    bool lihavaErotus = false;      // a row whose field 0 is "EROTUS" prints its last field bold
    bool tarkistaOtsikonJalkeen = false; // a page break straight after the first header when it filled the page
    int riviaLopuksi = 0;                // line steps down after the sums row
    std::function<void()> otsikko;          // the first header, where the print position stands (none: unset)
    std::function<void()> sivunOtsikko;     // the header of a page begun by a break (default: otsikko)
    std::function<void()> summasivunOtsikko; // the header above a sums row moved to a new page (default: sivunOtsikko)

    // The cells of the first row whole, not cut to their columns.
    bool ekaRiviKokonaan = false;
    // Text cells ("o", "v" and unknown codes) beginning "Mittari_" lose their first 11
    // characters (a meter's prefix and its three-character code).
    bool mittariEtuliite = false;
    // Every cell moved this far right of its place in the column.
    double solusiirto = 0;
    // Cells behind a right-aligned column move 0.3 cm further, as se_RsOtsikkorivi's headings.
    bool siirtoOikeanJalkeen = false;
    // A cell beginning "-----" is a rule across its column, and its row a rule row that
    // takes 0.2 text heights instead of a line step.
    bool viivasolut = false;
    // Called for every shown cell of a row, empty ones too, with its column and cell text.
    std::function<void(const RsSarake& sarake, const QString& teksti)> solussa;
    // Called after each row, with the print position on the next line.
    std::function<void()> rivinJalkeen;
    // The bottom margin of the page-break test (below 0: gAlamarginaali).
    double sivuraja = -1;
    // A page break only while rows remain (else also after the last row).
    bool vaihtoVainJosRivejaJaa = false;
    // Replaces the page break's footer, new page, page hook and header.
    std::function<void()> sivunvaihto;
    // Lines needed after the last row for the rule and what follows it; fewer move it to a
    // new page under summasivunOtsikko.
    int loppuRiveja = 2;
    // The rule above the sums row (default: a solid PaperilleViiva from the left margin).
    std::function<void()> viiva;
    // Whether the sums row is printed after the rule.
    bool summarivi = true;
    // Replaces the whole ending after the last row (rule, new page, sums row).
    std::function<void()> loppu;
};
// False when the printout stopped on the page limit gRsSivuraja (the last page has its footer).
bool se_RsTulosta(db::Recordset& rs, std::vector<RsSarake> sarakkeet, const RsTulostus& tapa);
// The closing lines of a whole report: when any is given, an empty line and then each one
// that is not empty, with se_Print.
void se_RsLoppurivit(const QString& loppu1, const QString& loppu2, const QString& loppu3);
// The kept-open report's page header (EuroBasYht2::se_RsPaperilleOtsikkoEiEnddoc) for a
// printer that runs it inside its own job: its failure is raised to that printer.
void se_RsAukiOtsikko(const QString& otsikko, const QString& otsikko2, const QString& otsikko3,
                      const std::vector<RsSarake>& sarakkeet);

// The ending of a printing routine that failed, inside its catch block: a printer error (482)
// ends it silently with the job as it is; any other error ends the job (sending what was
// printed when laheta, else dropping it), puts the pointer back and is reported once.
void se_RsKeskeyta(int koodi, const QString& moduuli, const QString& rutiini, bool laheta = false);

// Report layout values, set afresh by every report start (cm, the last a factor).
extern double gVasenMarginaali;
extern double gAlamarginaali;
extern double gSarakevali;
extern double gRivivali;
// Page limit of the next own printout (1 for a test print, 0 none); every own printout
// puts it back to 0 on its way out.
extern int gTestitulosteSivut;
// Page limit of the whole recordset reports (se_RsPaperille and its short form): a report
// that fills this page stops there, without further rows, sums or closing lines (0 none).
// The caller sets it around one report.
extern int gRsSivuraja;

// The print helpers. Each raises its failure to the caller (a report aborts its job once
// and reports once); they never end a job themselves.
void se_Print(const QString& teksti);
void PaperilleViiva(double x, double pituus = -1);
void se_TulostaSaraanMahtuen(const QVariant& arvo, double leveys);
void se_TulostaSaraanMahtuenEuro(const QVariant& arvo, double leveys);
QString fe_repeat(int kertaa, const QString& teksti);

// Page header and footer of the recordset report (see se_RsPaperille).
void se_RsPaperilleOtsikko(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                           const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                           bool ilmanYritysta = false);
void se_RsPaperilleFooter();

// The own column printout: positions 1..10 of the four ";"-ended lists (field names,
// headings, widths in cm, format codes). Every position with a width above 0 takes its room
// in headings, cells (blank when it names no field) and sums. Mode "testituloste" prints at
// most 17 records. Failures: (2041, "euro.bas", "se_RsOmaPaperille").
void se_RsOmaPaperille(db::Recordset& rs, const QString& paaotsikko, const QString& otsikko2,
                       const QString& otsikko3, QString kentat, QString otsikot, QString leveydet,
                       QString muodot, const QString& tila, double fonttikoko, const QString& fonttinimi);

// Cell text of a value under a format code of the own printout, and the code's traits.
QString fe_OmaSoluteksti(const QVariant& arvo, const QString& koodi);
bool fe_OmaSummattava(const QString& koodi);
bool fe_OmaOikealle(const QString& koodi);

// Starts a print job for the paper reports: answers false when printing must not go on
// (a cancelled printer dialog, no printer). The print services install the printer
// question; without it the current printer is used as it is set.
std::function<bool()>& tulostuksenAloitus();

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// The recordset as a columned paper list, one print job. Lists: ";"-separated items per
// field in recordset order (headings: empty item the field name, "*" none; widths in cm,
// 0 or less skips the field; format codes). Empty widths and formats lists are filled with
// their defaults and written back. eiViestia: an empty recordset ends silently; vaaka:
// landscape. Failures: (2029, "euro.bas", "se_RsPaperille").
void se_RsPaperille(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                    const QString& otsikko3, const QString& loppu1, const QString& loppu2,
                    const QString& loppu3, QString& otsikot, QString& leveydet, QString& muodot,
                    const QString& eiKaytossa, double fonttikoko, const QString& fonttinimi,
                    bool eiViestia = false, bool vaaka = false);
// The same without closing lines.
void se_RsPaperilleLyhyt(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                         const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                         const QString& eiKaytossa, double fonttikoko, const QString& fonttinimi,
                         bool eiViestia = false, bool vaaka = false);
// Into the job the caller has started, which stays open afterwards (no closing lines, no
// footer). Failures: (2046, "euro.bas", "se_RsPaperilleEiEnddoc").
void se_RsPaperilleEiEnddoc(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                            const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot,
                            int eiKaytossa, double fonttikoko, const QString& fonttinimi);

// The kept-open report's page header, without the company name and the margins: the date
// and currency notes, the title (at y = 1 on an untouched page) in bold 14 point, the
// subtitles and the headings between two rules, fitted without " mk" becoming " €". The
// lists are those of the report. Failures end the job and are reported (2047, "euro",
// "se_RsPaperilleOtsikkoEiEnddoc"); a printer error (482) ends it silently.
void se_RsPaperilleOtsikkoEiEnddoc(db::Recordset& rs, const QString& otsikko, const QString& otsikko2,
                                   const QString& otsikko3, QString& otsikot, QString& leveydet, QString& muodot);

// Cell text of a value under a format code of a table of codes, whether the code sums, its
// sum text and the alignments of cells and headings.
QString fe_RsSoluteksti(const QVariant& arvo, const QString& koodi, bool tekstikentta,
                        EuroBasYhteinen::RsKoodisto koodisto = EuroBasYhteinen::RsKoodisto::Taysi);
bool fe_RsSummattava(const QString& koodi, EuroBasYhteinen::RsKoodisto koodisto = EuroBasYhteinen::RsKoodisto::Taysi);
QString fe_RsSummateksti(double summa, const QString& koodi,
                         EuroBasYhteinen::RsKoodisto koodisto = EuroBasYhteinen::RsKoodisto::Taysi);
bool fe_RsOikealle(const QString& koodi, EuroBasYhteinen::RsKoodisto koodisto = EuroBasYhteinen::RsKoodisto::Taysi);
// Whether the code gives the value as text (not a number pattern and not "p").
bool fe_RsTekstikoodi(const QString& koodi, EuroBasYhteinen::RsKoodisto koodisto = EuroBasYhteinen::RsKoodisto::Taysi);
bool fe_RsOtsikkoOikealle(const QString& koodi);

// Page-change hook of the recordset printers (prints only under product code XD) and the
// date and currency lines of the kept-open header.
void se_TulostaPvmJaYtunnus();
void se_TulostaPvmJaRaha();

} // namespace EuroBasYht2
