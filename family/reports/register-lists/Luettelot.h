// KoRsTulosta's register list engine: any recordset as a columned paper list with a heading
// block on every page, one line per record, a page footer, and a rule and column sums at
// the end. The columns are described by four arrays indexed by field position; a field
// beyond them is hidden.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Recordset;
}

namespace KoRsTulosta {

// Prints the list as one print job: the heading of the list kind ("hinnasto", "osoitteet",
// "as.myyntitilasto", "tuot.myyntitilasto", "kaikki", "erääntyneet", "KTLlöytymättömät",
// "KTLtuplat"; the ledger kinds "avoimet-per-pvm", "suoritukset", "as.kaikki",
// "as.avoimet", "mymaasjakso" and "myöhäiset" take `ikkunanOtsikko`, the title of the
// window that asked; any other kind none), then per record each field at its column: Null
// prints nothing, a sum column its value in two decimals (summed rounded to cents, also
// when hidden), others the value; right-aligned when flagged and it fits, else cut from its
// end. Width 0 or less hides a column (no room, no gap). The sums of columns 6 and 10 are
// blank for "myöhäiset" and "mymaasjakso". An empty recordset says "Ei tulostettavaa." and
// starts no job. A failure anywhere, the heading, rules and footer included, ends the job
// once and is reported once (305, "KoRsTulosta", "LuetteloPaperille").
void LuetteloPaperille(const QString& laji, db::Recordset& rs, const QStringList& otsikot,
                       const QList<double>& leveydet, const QList<bool>& oikealle, const QList<bool>& summat,
                       double vali, double rivivali, double vasen, const QString& ikkunanOtsikko = QString());

// The heading block from 1 cm down: the title in bold 14 point (none for kinds without one),
// an empty line, the company name with the print date of tulpvm.oma ending at 19 cm (unless
// its chkTulostetaan is "0"), a rule, the column titles and a rule. The line spacing is not
// used. Failures end the job: (295, "KoRsTulosta", "LuettelonOtsikkoPaperille").
void LuettelonOtsikkoPaperille(const QString& laji, db::Recordset& rs, const QStringList& otsikot,
                               const QList<double>& leveydet, double vali, double rivivali, double vasen,
                               const QList<bool>& oikealle, const QString& ikkunanOtsikko = QString());
// 1.1 text heights down, a rule from x0 to the right edge, 0.2 text heights down. Failures
// end the job: (296, "KoRsTulosta", "PiirraViiva").
void PiirraViiva(double x0);
// The page footer: a rule 2.5 cm above the bottom from x0, two empty lines and "Sivu n"
// centred in 14-point italic. Failures end the job: (294, "KoRsTulosta", "TulostaFooter").
void TulostaFooter(double x0);
// "Sivu " & page & "(" & total & ")" ending 1 cm from the right edge, on the current line.
// Failures end the job: (287, "KoRsTulosta", "RsTulostaSivunumero").
void RsTulostaSivunumero(int sivuja);

} // namespace KoRsTulosta
