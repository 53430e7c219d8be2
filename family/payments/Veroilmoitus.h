// Lines of the tax returns that the family's programs file electronically (field code, ":"
// and value), the reason for correcting an earlier return, and whether the reverse charge
// of VAT on construction services applies to a due date or a tax period.
#pragma once
#include "platform/runtime/TextFile.h"

#include <QString>
#include <QVariant>

namespace forms {
class Form;
} // namespace forms

namespace EuroBasYht2 {

// One amount line: code + ":" + euros + "," + two cent digits, or code + ":-" and the
// absolute amount for a negative one. The amount is read with fe_yleisval. A failure to
// write goes to the caller.
void se_KirjoitaKoodiSumma(rt::FileNum tiedosto, const QString& koodi, const QVariant& summa);
// The same after the kind's rule: Null writes nothing; "ALV" drops amounts below one cent;
// "TAS" drops them too and drops a negative amount after telling the user; other kinds
// write every amount.
void se_KirjoitaKoodiSummaLajille(rt::FileNum tiedosto, const QString& koodi, const QVariant& summa,
                                  const QString& laji);
// Amount lines carry a decimal comma.
bool fe_PilkkuDesimaalina();
// The whole euros of the absolute amount followed by its two cent digits (12.34 -> "1234",
// 0.05 -> "005").
QString fe_SummaNumeroina(double summa);
// Asks the reason in frmKorjausperuste and writes its line ("332:1" .. "335:1"); nothing
// when no reason was chosen or the dialog was cancelled.
void se_KirjoitaKorjausperuste(rt::FileNum tiedosto);

// Reverse charge of construction services: due dates from June 2011 on, tax periods from
// April 2011 (kind "K" month), the second quarter of 2011 ("Q") or the year 2011 ("V") on.
bool OnkoRakPalvKaannAlvErapaiva(const QString& erapaiva);
bool OnkoRakPalvKaannAlvKohdekausi(const QString& vuosi, const QString& kausi, const QString& laji);

// True, after telling the user, when two of the window's seven rental-place lists
// lstVuokrapaikat(0..6) hold the same choice; empty choices never clash.
bool fe_VuokrapaikkaKahdesti(forms::Form& ikkuna);

} // namespace EuroBasYht2
