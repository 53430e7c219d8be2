// EuroBasYht2, Finnish personal and business identifiers: the personal identity code
// (henkilötunnus), the business ID (Y-tunnus) and the sub-remittance point ID, with the
// IBAN and BIC of a record. The checks answer with the empty text for a valid value,
// otherwise with a Finnish message ready for the user.
#pragma once
#include <QString>

namespace EuroBasYht2 {

// A 9-character text is checked as a business ID, an 11-character one as an identity
// code; anything else gets the length message. The message is a line naming the value,
// a line feed and the reason.
QString fe_HetunTarkistus(const QString& tunnus);
// The check that the field name asks for: "IBAN", "BIC", "YTUNNUS", "ALITP" or "HETU"
// anywhere in it ("YTUNNUS_AN2" is never checked, other fields neither).
QString fe_HetunYnAlitpnTarkistus(const QString& arvo, const QString& kentta);
// A second business-ID check with one-line messages.
QString fe_YtunnuksenVirhe(const QString& ytunnus);
// The first ten characters of an identity code followed by their check character.
QString fe_HetuLuoMalliTarkisteineen(const QString& alku);
// The birth date DDMMYY of an identity code, the empty text for a business ID, else the
// trimmed text (a code of the 1800s comes back whole).
QString fe_LuonnollisenHenkilonSyntymaAika(const QString& tunnus);
// Writes 100 random valid identity codes into "hetuja.txt" of the program's private
// temporary folder and opens it. Failures go to the caller.
void se_LuoTestihenkilotunnukset();
// Where se_LuoTestihenkilotunnukset writes.
QString fe_TestihenkilotunnustenTiedosto();

} // namespace EuroBasYht2
