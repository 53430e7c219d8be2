// Recordset paper reports: the columned list of any recordset with page header, footer
// "Sivu n", per-column format codes and column sums (full report, short form and the
// variant printed into the caller's open job), the own column printout of up to ten
// user-defined columns, and the small print helpers other list printers share.
#pragma once
#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Recordset;
}

namespace EuroBasYhteinen {

// Report layout values, set afresh by every report start (cm, the last a factor).
extern double gVasenMarginaali;
extern double gAlamarginaali;
extern double gSarakevali;
extern double gRivivali;
// Page limit of the next own printout (1 for a test print, 0 none); every own printout
// puts it back to 0 on its way out.
extern int gTestitulosteSivut;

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

// Cell text of a value under a format code of the recordset report (kept-open variant when
// pidettavaAuki), whether the code sums, its sum text and the alignments.
QString fe_RsSoluteksti(const QVariant& arvo, const QString& koodi, bool tekstikentta,
                        bool pidettavaAuki = false);
bool fe_RsSummattava(const QString& koodi, bool pidettavaAuki = false);
QString fe_RsSummateksti(double summa, const QString& koodi, bool pidettavaAuki = false);
bool fe_RsOikealle(const QString& koodi, bool pidettavaAuki = false);
bool fe_RsOtsikkoOikealle(const QString& koodi);

// Page-change hook of the recordset printers (prints only under product code XD) and the
// date and currency lines of the kept-open header.
void se_TulostaPvmJaYtunnus();
void se_TulostaPvmJaRaha();

} // namespace EuroBasYht2
