// SEPA and EuroBasYhteinen, bank identifiers of a Finnish payment: IBAN checks, the short
// form of a domestic account, domestic (7-3-1) and RF creditor references (ISO 11649)
// between their forms and their printed grouping, and the fillers that complete empty
// account, IBAN and BIC fields of a register from one another.
// Invalid values answer with the empty text or false; only run-time failures are logged.
#pragma once
#include <QString>

namespace db {
class Recordset;
} // namespace db

namespace SEPA {

// True when the IBAN (blanks allowed, any letter case) passes the mod-97 test.
bool fe_TarkistaIBAN(const QString& iban);
// True when it is a valid Finnish IBAN: "FI", a valid domestic account, the mod-97 test.
bool fe_onkoIBANFI(const QString& iban);
// The short form of a 14-digit machine-form account (12345600000785 -> 123456-785); a text
// of another length comes back itself when it holds a dash, else as the empty text.
QString fe_selvatili(const QString& tili);
// The digits 0-9 of the text, in order.
QString sepa_IlmanValiviivaa(const QString& teksti);
// True when any character is not a digit 0-9 (a blank counts).
bool rf_SisaltaaKirjaimia(const QString& teksti);
// The 7-3-1 check digit of a reference base; the empty text for an empty base.
QString ViitteenTarkiste(const QString& perusosa);

// The RF reference of a domestic one, grouped by four (1234561 -> RF34 1234 561). The
// reference forms take the caller's text by reference and leave it without its blanks.
QString rf_RFviiteFIviitteesta(QString& viite);
QString rf_RFviiteFIviitteesta(const QString& viite);
// True when the check digits of an RF reference are right ("RF" in upper case).
bool rf_OnkoRFviiteOK(QString& viite);
bool rf_OnkoRFviiteOK(const QString& viite);
// The domestic reference inside an RF reference when its 7-3-1 check digit is right,
// else "x". The RF check digits are not tested here.
QString rf_FIviiteRFviitteesta(const QString& viite);
// Any reference in RF form: an RF reference as it is, a domestic one converted.
QString rf_RFviitteena(const QString& viite);
// Any reference in domestic form: an RF reference converted (or "x"), else as it is.
QString rf_FIviitteena(const QString& viite);
// The printed form: an RF reference in groups of four, a domestic one in groups of five
// counted from the right (12345678901234567890 -> 12345 67890 12345 67890).
QString rf_ViiteRyhmina(QString& viite);
QString rf_ViiteRyhmina(const QString& viite);
// CR LF.
QString fe_rv();

// The fillers go through the whole recordset and, in one transaction on its file, write
// the value into every record whose target field is empty or blank. A failure keeps the
// records written so far.
// Empty account fields from the IBAN field.
void SEPA_IBANista_Tilikenttaan(db::Recordset& rs, const QString& ibanKentta, const QString& tiliKentta);
// Empty BIC fields from the IBAN field.
void SEPA_IBANista_BICkenttaan(db::Recordset& rs, const QString& ibanKentta, const QString& bicKentta);
// Empty IBAN fields (grouped by four) and their BIC fields from the account field.
void SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(db::Recordset& rs, const QString& tiliKentta,
                                            const QString& ibanKentta, const QString& bicKentta);

} // namespace SEPA

namespace EuroBasYhteinen {

// True when the last digit of a domestic reference is its 7-3-1 check digit; true for an
// empty text. Blanks are not removed.
bool fe_OnkoViiteOK(const QString& viite);
// The short form of a machine-form account, without testing its length or dash.
QString NormTili(const QString& tili);

} // namespace EuroBasYhteinen
