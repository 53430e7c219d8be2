// Joins document printing to the windows below it at start-up.
#pragma once
#include <QString>
#include <QStringList>

namespace Tulostus {

// The company list's "Tulostimen kysyminen..." opens the printer question; the order
// windows' print commands, paper column dialogs and batch print are joined to them, and
// the cash sale prints its receipt.
void asenna();

// What the order windows' Määritä menu items open: "&Fontit...", "&Logo..." and
// "Vasen marginaali tilauslomakkeeseen...".
void avaaFontit();
void avaaLogot();
void kysyVasenMarginaali();

// The program's own layout files: "mytilaus.lom" (sales order, quote and order
// confirmation), "ostilaus.lom", "lahete.lom", "kuitti.lom" and "osoite.lom".
QStringList omatLomakesovitukset();
// Writes each of them into the folder (the data root, from which new companies take their
// copies) unless a file of that name is there already: a user's edited layout stays. A file
// that is exactly an earlier shipped version of the layout is replaced by the current one.
void asennaLomakesovitukset(const QString& kansio);

} // namespace Tulostus
