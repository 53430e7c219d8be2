// The start-up password lock of the start-up module: the four role passwords of the data
// root kept as salted slow hashes, the lock that fixes the role of the run, storing new
// passwords, and the scrambled role-options file "nakyma.oma" with its scrambler.
//
// Password files "konavok.oma" (main user), "konavok2.oma" (warehouse worker),
// "konavok3.oma" (seller) and "konavok4.oma" (viewer) hold one line:
//   - a libsodium password hash ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), or
//   - the no-password line kEiSalasanaa, which begins with "!" and so can never be a
//     hash; it is a state of the file, never compared with anything typed.
// Anything else (an empty file, a cut or garbled hash, the old scrambled form) is
// corrupt: it matches nothing and the lock refuses with a message naming the file.
#pragma once
#include "foundation/LayoutFiles.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace forms {
class Form;
}

namespace Aloitus {

enum class Rooli;

// ---- Scrambler of "nakyma.oma" ------------------------------------------------------
// The reversible scrambler over bytes (Windows-1252 codes): each byte is XORed with the
// key byte, the previous plain byte (a fixed start value for the first) and the rounded
// half of its position. The same key unscrambles.
QByteArray sekoita(const QByteArray& selva, const QByteArray& avain);
QByteArray pura(const QByteArray& salattu, const QByteArray& avain);
// The classic call: when selva is not empty it is scrambled into salattu, otherwise
// salattu is unscrambled into selva. A scrambled text holds one character per byte
// (the Windows-1252 character of that byte). An empty key raises error 5.
void SimpleCrypt(QString& selva, QString& salattu, const QString& avain);

// The scrambler key of the installation: key "SALAUSAVAIN" of "asennus.oma" in the data
// root, kSalausavainOletus when the file or the key is missing or empty.
extern const char* const kSalausavainOletus;
QString fe_Salausavain();
// gSalausavain := fe_Salausavain(); start-up calls it before the password lock.
void se_AsetaSalausavain();

// ---- Role options "nakyma.oma" -----------------------------------------------------
// Every line is a form-state line (name " = " value), scrambled with gSalausavain (the
// installation's key when gSalausavain is not set). Bytes 10, 13 and 16 of a scrambled
// line are written as byte 16 followed by the byte XOR 64, so a line reads back whole.
QString nakymaTiedosto();
// The unscrambled entries; none for a missing file. Failures raise RuntimeError.
QList<foundation::FormStateEntry> fe_LueNakyma();
// Writes the entries, replacing the file as a whole.
void se_TallennaNakyma(const QList<foundation::FormStateEntry>& rivit);
// The value of the entry with the name (compared with regard to case), "" when none; a
// file that cannot be read counts as empty. When the name comes more than once, the last
// line holds, as it does for the dialog's box, which each line sets in turn.
QString fe_NakymaArvo(const QString& nimi);
// Whether a stored value ticks a check box: "1", "True" or "Tosi".
bool fe_NakymaValittu(const QString& arvo);

// The password dialog's check boxes to and from "nakyma.oma". Only check boxes are stored
// (a ticked box as 1), never the password boxes; reading ticks a box for a value
// fe_NakymaValittu takes and clears it otherwise, and a missing file leaves the boxes as they are.
// Failures raise RuntimeError.
void se_TallennaNakymaLomakkeelta(forms::Form& form);
void se_LueNakymaLomakkeelle(forms::Form& form);

// ---- Password files -----------------------------------------------------------------
extern const char* const kEiSalasanaa;
enum class SalasanaTila { Puuttuu, EiSalasanaa, Salasana, Vioittunut };
struct TallennettuSalasana {
    SalasanaTila tila = SalasanaTila::Puuttuu;
    QByteArray tiiviste;  // the hash line when tila is Salasana
};
// "konavok.oma" .. "konavok4.oma", and its path in the data root.
QString salasanaTiedostonNimi(Rooli rooli);
QString salasanaTiedosto(Rooli rooli);
TallennettuSalasana fe_LueSalasana(const QString& polku);
// Whether a line is a well-formed hash of ours (argon2id, 16-byte salt, 32-byte hash,
// limits no larger than the sensitive ones, so a planted line cannot exhaust memory).
bool onkoKelvollinenTiiviste(const QByteArray& rivi);
// Writes the password's hash, or the no-password line for an empty password, as the only
// line of the file (written beside it and renamed over it). The caller wipes salasana.
void se_KirjoitaSalasana(const QString& polku, const QString& salasana);
// Whether the typed text is the stored password; false for every state but Salasana.
bool fe_SalasanaTasmaa(const TallennettuSalasana& tallennettu, const QString& kirjoitettu);
// Overwrites the text's characters with zeros and empties it.
void se_Pyyhi(QString& teksti);

// For a new installation: when none of the four password files exists and the data root
// holds no company yet (no folder the company list would show), writes "konavok.oma" with
// the no-password line, so the first run starts as the main user, who then sets the
// passwords. Any other data root is left alone: a lost "konavok.oma" beside the other files
// or beside a company is refused by the lock, never replaced by no password.
// True when the file was written.
bool se_AlustaSalasanatiedosto();

// ---- The lock -----------------------------------------------------------------------
// Asks the start-up password; the password window installs this hook. Without it an
// input box asks.
using SalasanaKysely = std::function<QString()>;
SalasanaKysely& salasanaKysely();

// True when the program may start; sets the role flags. Refuses, with a message, a
// missing or corrupt "konavok.oma", a wrong password, and a typed password when a role
// file that could have matched it is corrupt. Asks nothing when the main user has no
// password. A failure is reported (4033) and refuses.
bool SaaKaynnistaa();

// ---- Storing passwords (the password dialog's OK) ----------------------------------------
struct UudetSalasanat {
    QString vanha;                 // the main user's old password
    QString uusi1, uusi2;          // main user, twice
    QString kakkos1, kakkos2;      // warehouse worker
    QString kolmos1, kolmos2;      // seller
    QString nelos1, nelos2;        // viewer
};
// Whether the text is the main user's password (also true when the main user has none);
// the dialog's old-password check, in place of keeping the password in memory.
bool fe_PaakayttajanSalasanaOikein(const QString& vanha);
// Checks the old password and the pairs, showing the dialog's message for the first
// failure, then writes all four files (an empty new password removes that password).
// True when the dialog may close. Every text of the request is wiped before returning.
bool TallennaSalasanat(UudetSalasanat& uudet);

} // namespace Aloitus
