// Rows into and out of the open register: merging a table of another database, reading the
// old DOS program's card files (customers and products, code page 850) and writing
// customer cards back in that format.
#pragma once
#include <QString>
#include <QVector>

#include "platform/db/Recordset.h"

namespace KoTiedosto {

// The table chosen in frmYhdistaTaulu; empty when the user cancelled.
extern QString gYhdistettavaTaulu;

// Merges a table of another database into the open register (the row view's
// "&Yhdistä kortisto..."). Failures: (20, "KoTiedosto", "YhdistaKortisto").
void YhdistaKortisto();

// Chooses a DOS card file and reads it into the customer or product register ("Yhdistä
// &DOS-kortisto..."). Failures: (18, "KoTiedosto", "YhdistaDOSkortisto").
void YhdistaDOSkortisto();
// The same import reporting its failures under the code and routine name given, for the
// product family's second entry point.
void se_YhdistaDOSkortisto(int koodi, const QString& rutiini);

// Reads the customer cards of the file into gKortistoRs. Failures, also an incomplete last
// card (the cards before it stay): (17, "KoTiedosto", "YhdistaDOSasiakaskortisto").
void YhdistaDOSasiakaskortisto(const QString& polku);

// Asks the field map in frmTkKentatDOSista, then reads the product cards of the file into
// gKortistoRs. Failures: (19, "KoTiedosto", "YhdistaDOStuotekortisto").
void YhdistaDOStuotekortisto(const QString& polku);

// Writes the rows of a recordset as a DOS customer card file chosen by the user. Source
// "rajattu" the subset window's rows, "rivitila" gKortistoRs, "hakutulos" the search
// result's rows. Failures: (16, "KoTiedosto", "TallennaDOSkortistoksi").
void TallennaDOSkortistoksi(const QString& lahde);

// ---- The card file format ----------------------------------------------------------------

// Lines per card: 12 when the file name contains ".kt2" (in any letter case), else 6.
int fe_DOSkortinRivit(const QString& polku);
// One written line: the value cut or padded with blanks to exactly 255 characters.
QString fe_DOSrivi(const QString& arvo);

// Where one product field is taken from: line 1..12 (0 none), start character and length
// (0 either: the whole line).
struct DOSkentta {
    int rivi = 0;
    int alkaen = 0;
    int pituus = 0;
};
// The default map for a product table of `kenttia` fields, by field position.
QVector<DOSkentta> fe_DOStuotekartanOletus(int kenttia);
// The part of a card line that the map entry names (the line itself when start or length
// is 0).
QString fe_DOSosa(const QString& rivi, const DOSkentta& kentta);

// The reading and writing loops, raising on failure (an incomplete last card raises 62
// after the complete cards before it are stored). They return the number of cards.
int se_LueDOSasiakkaat(db::Recordset& rs, const QString& polku);
int se_LueDOStuotteet(db::Recordset& rs, const QString& polku, const QVector<DOSkentta>& kartta);
int se_KirjoitaDOSasiakkaat(db::Recordset& lahde, const QString& polku);

// Binds the row view and the card view to gKortistoRs again, so rows appended to it show,
// and heads the row view's money columns with the currency word.
void se_PaivitaNakymat();

// The recordset of a loaded window's data control ("frmRajattu", "datRajattu"); Nothing
// when the window is not loaded or has no such data control.
db::Recordset fe_IkkunanRs(const QString& ikkuna, const QString& data);

} // namespace KoTiedosto
