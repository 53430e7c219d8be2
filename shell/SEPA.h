// SEPA: Finnish bank accounts between their domestic form, their 14-digit machine form
// and the IBAN; the bank's BIC and name from the account; grouping for display.
// Every function works on text; an empty result means "no result" or invalid input.
#pragma once
#include <QString>

namespace SEPA {

// Mode 2: the argument unchanged when it is a valid IBAN, else empty. Other modes: the
// Finnish IBAN of a domestic account, grouped by four in mode 1, ungrouped otherwise.
QString fe_IBAN(const QString& tili, int tapa);
// Of a domestic account or a Finnish IBAN: mode 1 the bank's name, mode 2 its short
// name, other modes its BIC. Empty for an invalid account or an unknown bank.
QString fe_BIC(const QString& tili, int tapa);
// The domestic form of a Finnish IBAN ("FI21 1234 5600 0007 85" -> "123456-785"); empty
// until all fourteen digits are there.
QString fe_suomitili(const QString& iban);
// The text without blanks, one blank after every n characters.
QString fe_ryhmittele(const QString& teksti, int n);
// The trimmed text without its leading zeros.
QString fe_etunollatpois(const QString& teksti);
// The text with the Nordic and accented letters of payment files made plain (Å Ä -> A,
// ö -> o, é -> e, Ñ -> N, ...) and the accent marks ´ ` ¨ ~ ^ written as "&apos;";
// every other character stays.
QString sepa_IlmanSkandeja(const QString& teksti);

// ---- The arithmetic of ISO 13616 / ISO 11649 identifiers, shared with the RF references
// Upper-case letters A..Z as 10..35, everything else as it stands.
QString kirjaimetNumeroiksi(const QString& teksti);
// The remainder modulo 97 of a string of digits of any length, nine digits at a time
// (ISO 7064 MOD 97-10); -1 when the text holds anything but digits.
int jakojaannos97(const QString& numerot);

} // namespace SEPA
