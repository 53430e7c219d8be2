// KoRsTulosta's ready-made printouts of the product and customer registers: price list,
// sales statistics and address list on the register list engine, the stock lists on the
// recordset report, the stock value total, and the product register's own printouts.
// Each takes the register window whose records it prints: "frmRivitila" the whole open
// register (in its current order), "frmRajattu" the subset window's records.
#pragma once
#include <QString>

namespace KoRsTulosta {

// The work database of these printouts in the program's private temporary folder, where the
// price list keeps its table "zzHinnasto" until the next price list, and the stock lists
// build theirs for the run: two workstations printing at once never share them.
QString fe_RekisterituloksenTyokanta();

// Price list (Tuotenumero, Tuoteryhmä, Nimike, Myyntihinta summed). Failures: (4007,
// "KoRsTulosta", "HinnastoPaperille").
void HinnastoPaperille(const QString& ikkuna);
// Product sales statistics. Failures: (282, "KoRsTulosta", "TkMyyntitilastoPaperille").
void TkMyyntitilastoPaperille(const QString& ikkuna);
// Customer sales statistics; only "frmRivitila" and "frmRajattu" name a window. Failures:
// (283, "KoRsTulosta", "AkMyyntitilastoPaperille").
void AkMyyntitilastoPaperille(const QString& ikkuna);
// Address list; only "frmRivitila" and "frmRajattu" name a window. Failures: (284,
// "KoRsTulosta", "AkOsoiteluetteloPaperille").
void AkOsoiteluetteloPaperille(const QString& ikkuna);
// Stock status list. Failures: (4039, "KoRsTulosta", "VarastotilannePaperille").
void VarastotilannePaperille(const QString& ikkuna);
// Stock value list of the products in stock. Failures: (4040, "KoRsTulosta",
// "VarastonArvoPaperille").
void VarastonArvoPaperille(const QString& ikkuna);
// "Varaston arvo on " the total and the currency word. Failures: (4040, "KoRsTulosta",
// "VarastonArvoRuudulle").
void VarastonArvoRuudulle(const QString& ikkuna);
// Inventory count sheet with a line for the counted quantity. Failures: (4041,
// "KoRsTulosta", "InventaarioPaperille").
void InventaarioPaperille(const QString& ikkuna);
// Shortage list: stock plus incoming below a reorder point that is not 0. Failures: (4042,
// "KoRsTulosta", "PuutelistaPaperille").
void PuutelistaPaperille(const QString& ikkuna);

// Own printout n (0..9) of the product register: the definition dialog over the file
// "tktulos" n ".oma" of the company folder, its menu name into mnuOmatulosteTk1(n) of the
// row view and the subset window, and the printout. Failures reach the caller.
void OmatulosteTk(const QString& ikkuna, int n);

} // namespace KoRsTulosta
