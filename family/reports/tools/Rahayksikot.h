// EuroBasYht2, money units: unit words and bracketed unit texts for captions, money texts
// that keep or convert a currency suffix, conversions by the fixed markka factor, the
// currency-unit field of an invoicing database, and the euro calculator. They read the
// company's currency word gRahayksikko ("EURO", "mk" or empty).
#pragma once
#include <QString>

namespace EuroBasYht2 {

// The text without its leading "0" characters; a text of zeros only gives the empty text.
// Blanks are kept as they are.
QString fe_IlmanEtunollia(const QString& teksti);

// "euroa", "markkaa"; any other word "markkaa", no word "". Kept in gRahayksikonSana.
QString fe_RahayksikonSana();
// The other currency as an adverb: "markkoina" for a euro company, "euroina" for a markka
// company or any other word, "markkoina" when there is no word.
QString fe_VastaRahanaSana();
// " (EURO)", " (mk)", " (word)" for any other word, "" for none.
QString fe_RahayksikkoSuluissa();
// The other unit in brackets: " (mk)" for a euro company, " (EURO)" for a markka company;
// for any other word or none "" in mode 0 and " (EURO)" in any other mode.
QString fe_VastaRahayksikkoSuluissa(int tila);
// Mode 0: the other unit ("mk", "euro", else ""); mode 1 always "mk"; mode 2 always "euro";
// any other mode "mk" for a euro company, else "".
QString fe_LyhytVastaRahayksikko(int tila);

// The amount as a money text, a currency suffix ignored (not converted).
QString fe_RahamaaraPysy(const QString& summa);
// True when the amount was typed in the other currency: its money text changes when a
// suffix is converted.
bool fe_SyotettyVastaArvo(const QString& summa);
// The amount (tolerant reader) times or divided by the markka factor, as a money text.
QString fe_EuroistaMarkoiksi(const QString& summa);
QString fe_MarkoistaEuroiksi(const QString& summa);

// Tells the user that the factor cannot be changed.
void se_MuuntokerroinKiintea();

// Makes sure that the table OmatTiedot of the database has a currency-unit field (a field
// whose name begins "Rahayksikk"): appends "Rahayksikkö" (text 255) and empties it on the
// first record. Failures: (9102, "euro", "VarmistaRahayksikkoKenttaDb").
void VarmistaRahayksikkoKenttaDb(const QString& polku);
// The same check on gRahayksikonTietokanta, without emptying the value. Failures: (7240,
// "EuroBasYht2", "VarmistaRakayksikkoKentta").
void VarmistaRakayksikkoKentta();
// The database VarmistaRakayksikkoKentta checks; nothing in this program sets it.
extern QString gRahayksikonTietokanta;
// The last result of fe_RahayksikonSana.
extern QString gRahayksikonSana;

// The euro calculator: input boxes showing the amount in marks and in euros until the
// answer is empty. The amount is remembered for the program's run (gEurolaskimenSumma).
void se_Eurolaskin();
extern QString gEurolaskimenSumma;

} // namespace EuroBasYht2
