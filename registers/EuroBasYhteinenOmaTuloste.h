// The own column printout of the shared library: a recordset printed in up to ten columns
// that the user has defined (field, heading, width in centimetres and format code per
// column), under three titles, with a page footer and a totals row.
#pragma once
#include <QString>
#include <QVariant>

namespace db {
class Recordset;
}
namespace print {
class Printer;
}

namespace EuroBasYhteinen {

// Page limit of the next own printout (1 for a test print, 0 none); every printout puts it
// back to 0 on its way out.
extern int gTestitulosteSivut;

// Prints rs with the four ";"-ended column lists (positions 1..10): field names, headings,
// widths (cm) and format codes ("." general number with a total; "0", "0.0", "0.00" with
// 0, 1, 2 decimals and a total; "y", "r" 1 and 2 decimals without a total; "p" as stored;
// "o" right-aligned text; anything else left-aligned text). A position prints when its
// width is above 0; its cells need a field name. Empty widths: equal widths over the page
// for every field; empty formats: "0.00" for doubles, "v" otherwise. Mode "testituloste"
// prints at most 17 records. An empty recordset gives "Ei tulostettavia rivejä." with the
// main title as the caption. Failures: (2041, "euro", "se_RsOmaPaperille").
void se_RsOmaPaperille(db::Recordset& rs, const QString& paaotsikko, const QString& otsikko2,
                       const QString& otsikko3, QString kentat, QString otsikot, QString leveydet,
                       QString muodot, const QString& tila, double fonttikoko, const QString& fonttinimi);

// Every field of rs as a column list under the title: headings the field names, equal
// widths, "0.00" for doubles and left-aligned text otherwise. An empty recordset gives "Ei
// tulostettavia rivejä." (caption "Tulostus ruudulle"). Failures: (2029, "euro",
// "se_RsPaperille").
void se_RsSarakkeinaPaperille(db::Recordset& rs, const QString& otsikko, double fonttikoko);

// Cell text of a value by a format code, and whether the code totals / right-aligns.
QString fe_OmaSoluteksti(const QVariant& arvo, const QString& koodi);
bool fe_OmaSummattava(const QString& koodi);
bool fe_OmaOikealle(const QString& koodi);

// Prints the text at the current position without a line end, dropping characters from its
// end until it fits the width; outside the markka the first " mk" and the rest become " €".
void se_TulostaSaraanMahtuenEuro(print::Printer& p, const QString& teksti, double leveys);

} // namespace EuroBasYhteinen
