// Credit-transfer files (ISO 20022 pain.001.001.02) for the family's payment programs:
// routines that each append a fixed run of lines, one element per line, to a file the
// caller has opened, and SepaTiedosto, which opens such a file beside its final name and
// moves it there only when it is complete.
//
// Order of calls for one file: SEPA_Tilisiirto_Aloita; payment blocks in one of three
// forms (a single payment: KotimaanMaksuAloita, at most one remittance writer,
// KotimaanMaksuLopeta; a batch: KotimaanMaksuAloitaEra, per payment KotimaanMaksu_YksiMaksu,
// a remittance writer and KotimaanMaksuLopetaYksiMaksu, then KotimaanMaksuLopetaEra; a
// SEPA block: SepaEraAloita, per payment SepaMaksu, then SepaEraLopeta); SEPA_Tilisiirto_Lopeta.
//
// The file must be open for output in UTF-8 (rt::CodePage::Utf8), as SepaTiedosto opens
// it: the texts keep every letter outside the plain-letter table (ß, ø, €) as it is.
//
// Routines that return bool report their own failure to the error logger and return
// false; the void routines let a failure pass to the caller. Either way the file is marked
// as not whole, and SepaTiedosto::valmis() then drops it instead of installing it. A block
// whose execution date is missing or no date, and a payment of zero or less, fail so.
// Names, streets and towns are cut to 70, 70 and 35 characters and messages to 140, as
// the format allows; characters that XML forbids are written as blanks.
#pragma once
#include "family/payments/SepaTunnisteet.h"
#include "platform/runtime/TextFile.h"

#include <QString>

namespace SEPA {

// 1: every transaction names the creditor's bank (BIC); otherwise only transactions to an
// account whose IBAN does not begin with "FI". Set by the calling program.
extern int gSepaBicAina;

bool SEPA_Tilisiirto_Aloita(rt::FileNum tiedosto, int tapahtumia, const QString& maksajanNimi,
                            const QString& pankkitunnus, const QString& eraKirjaus);

// The three routines of a domestic block share one argument list; each uses its part.
bool SEPA_Tilisiirto_KotimaanMaksuAloita(rt::FileNum tiedosto, const QString& pvm,
                                         const QString& pankkitunnus, const QString& maksajanIBAN,
                                         const QString& maksajanBIC, double summa, const QString& saajanBIC,
                                         const QString& saajanNimi, const QString& saajanIBAN);
bool SEPA_Tilisiirto_KotimaanMaksuAloitaEra(rt::FileNum tiedosto, const QString& pvm,
                                            const QString& pankkitunnus, const QString& maksajanIBAN,
                                            const QString& maksajanBIC, double summa,
                                            const QString& saajanBIC, const QString& saajanNimi,
                                            const QString& saajanIBAN);
bool SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(rt::FileNum tiedosto, const QString& pvm,
                                             const QString& pankkitunnus, const QString& maksajanIBAN,
                                             const QString& maksajanBIC, double summa,
                                             const QString& saajanBIC, const QString& saajanNimi,
                                             const QString& saajanIBAN);

void SEPA_Tilisiirto_SepaEraAloita(rt::FileNum tiedosto, const QString& pvm, const QString& maksajanNimi,
                                   const QString& pankkitunnus, const QString& maksajanIBAN,
                                   const QString& maksajanBIC, bool palkka = false);
// The first five arguments after the file and the two marked unused are the SEPA block's
// own list, kept so that the callers pass one list to both routines. An empty reference
// means none: the message is written instead when it is not blank.
void SEPA_Tilisiirto_SepaMaksu(rt::FileNum tiedosto, const QString& pvm, const QString& maksajanNimi,
                               const QString& pankkitunnus, const QString& maksajanIBAN,
                               const QString& maksajanBIC, const QString& viesti, double summa,
                               const QString& saajanBIC, const QString& eiKaytossa1,
                               const QString& saajanNimi, const QString& katu, const QString& kaupunki,
                               const QString& maakoodi, const QString& saajanIBAN, const QString& eiKaytossa2,
                               bool yksityinen = false, const QString& henkilotunnus = QString(),
                               const QString& viite = QString());

bool SEPA_Tilisiirto_KotimaanViite(rt::FileNum tiedosto, const QString& viite);
void SEPA_Tilisiirto_Viesti(rt::FileNum tiedosto, const QString& viesti);
void SEPA_Tilisiirto_VeroViite(rt::FileNum tiedosto, const QString& viite, const QString& lisateksti);

bool SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(rt::FileNum tiedosto);
bool SEPA_Tilisiirto_KotimaanMaksuLopetaEra(rt::FileNum tiedosto);
void SEPA_Tilisiirto_SepaEraLopeta(rt::FileNum tiedosto);
bool SEPA_Tilisiirto_KotimaanMaksuLopeta(rt::FileNum tiedosto);
bool SEPA_Tilisiirto_Lopeta(rt::FileNum tiedosto);

// "yyyy-mm-dd" of a date text in any form the locale reads; "" when it is no date.
QString SEPA_Tilisiirto_Pvm(const QString& pvm);
// "0.00" with a decimal point: 1234.5 -> "1234.50", -5 -> "-5.00".
QString SEPA_Tilisiirto_Raha(double summa);
// The local time now with its offset from UTC at this moment: "2026-07-15T14:05:09+03:00".
QString SEPA_Tilisiirto_Aikaleima();

// A payment file written whole in UTF-8 through the runtime's work files (rt::Open for
// Output: a private work folder beside the name, swept by a later write there when a killed
// program left it): the routines above write into numero(); valmis() commits the identifiers
// the file drew (one transaction per series for the whole file), closes it and so moves it
// over the name. Until then the name is untouched; a file that is dropped (hylkaa(), or
// destroyed before valmis()) leaves nothing. A failure to save names the payment file and
// says why (a full disk, a folder that cannot be written, a folder at its name).
class SepaTiedosto {
  public:
    // Throws korvio::RuntimeError when the file cannot be made.
    explicit SepaTiedosto(const QString& polku);
    ~SepaTiedosto();
    SepaTiedosto(const SepaTiedosto&) = delete;
    SepaTiedosto& operator=(const SepaTiedosto&) = delete;

    rt::FileNum numero() const { return m_numero; }
    // Throws korvio::RuntimeError when a routine failed to write into the file, or when
    // closing or moving it over the name fails; the partial file is gone then.
    void valmis();
    void hylkaa();

  private:
    QString m_polku;
    rt::FileNum m_numero = 0;
    bool m_auki = false;
    Tunnisteistunto m_tunnisteet; // the file's identifiers, committed before it is moved
};

} // namespace SEPA
