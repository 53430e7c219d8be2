// Text and number helpers of the product family's shared modules: number and blank tests,
// character counts, digit and letter filters, field-name and file-name cleaning, rounding
// to a field width, a combined discount, random texts, dashes and fixed-width fields.
#pragma once
#include <QString>
#include <QVariant>

namespace EuroBasYhteinen {

// n dashes; empty for n of 0 or less.
QString fe_Viivoja(int n);

// The text right-justified in a field of `pituus` characters: blanks in front when it is
// shorter, its first characters when it is longer (EuroBasYht2::oi keeps the last ones),
// "" for a length below 1.
QString oit(const QString& teksti, int pituus);

} // namespace EuroBasYhteinen

namespace EuroBasYht2 {

// True when Val reads the text above 0, or the text is exactly "0".
bool fe_OnkoNumero(const QString& teksti);
// True when the value as text is empty or made only of blanks, "0" and ",".
bool fe_TyhjaTaiNolla(const QVariant& arvo);
// Positions of the text holding exactly that character (a longer "character" matches none).
int fe_MerkkejaKpl(const QString& teksti, const QString& merkki);
// Non-overlapping occurrences of the search text; 0 for an empty search text.
int fe_EsiintymiaKpl(const QString& teksti, const QString& haettava);
// The value as text with everything but its digits removed.
QString fe_PelkinNumeroin(const QVariant& arvo);
// The text with its Nordic and accented letters made plain, then only its digits (fe_Vain09)
// or its digits and the letters A-Z and a-z (fe_Vain09AZ) kept.
QString fe_Vain09(const QString& teksti);
QString fe_Vain09AZ(const QString& teksti);
// The value as text without "+", "-", "*" and "/".
QString fe_ilmanMatemaattisiaOperaattoreita(const QVariant& arvo);
// A database field name: [ ] ( ) ' ! . ` and = become blanks, then the first 60 characters.
QString fe_SallituksiKentannimeksi(const QVariant& arvo);
// False, after telling the user, when the name holds ".", "!", "[", "]" or the character 21.
QVariant fe_OnkoNimiSallittu(const QString& nimi);
// Base-10 logarithm; 0 and below are reported (9057) and give 0.
double Log10(double luku);
// The number rounded so that its integer digits, the decimal sign and the decimals fill
// `leveys` characters (a minus sign takes one more; 0 gets two decimals).
double fe_liukuluvustaNumeroa(double luku, int leveys);
// "" for 0, else the amount as a money text (fe_rahamaara).
QString fe_RahamaaraTaiTyhja(double summa);
// `pituus` characters drawn from the system's random source out of a-z, A-Z, 0-9 and
// "/&%#*'-\+".
QString fe_SatunnainenTeksti(int pituus);

} // namespace EuroBasYht2

namespace EuroBasTuko {

// The value formatted "########0.00".
QVariant fe_Kaksidesimaalisena(const QVariant& arvo);
// The value's first `pituus` characters right-trimmed when its text is longer; else the
// value unchanged.
QVariant fe_Katkaise(const QVariant& arvo, int pituus);
// Up to ten discount percentages separated by single blanks combined into one percentage,
// rounded to cents ("10 5" gives 14.5).
double fe_YhdistettyAlennus(const QString& alennukset);

} // namespace EuroBasTuko
