// Register editing over many rows: the permanent sort that rewrites a register table in a
// chosen order, deleting the current card or the selected rows, inserting an empty row
// before the current one, line breaks and tabs to blanks, the Replace dialog and the
// bulk-change window.
#pragma once
#include "platform/db/Recordset.h"

#include <QString>

namespace forms {
class Form;
class Grid;
class DataControl;
} // namespace forms

namespace KoMuokkaa {

// The recordset the bulk-change window lists and walks: a clone of the row view's
// recordset, set just before the window is shown.
extern db::Recordset gMuutettavaRs;

// The permanent sort for the asking window: the row view "frmRivitila" (the register
// table) or one of the register windows "frmAsiakas", "frmTuote", "frmToimittaja" (the
// table their data control is bound to, in its own database: the company's table, or a
// customer's own product register). The register's windows are shown again afterwards.
void AakkostaPysyvasti(forms::Form& ikkuna);

// Deletes the current card of the card view after "Poistan tämän rivin/kortin." (OK).
// Errors: 26, "KoMuokkaa", "MuokkaaPoista".
void MuokkaaPoista();

// The row view's "&Poista": the selected rows of the grid after a question, or the
// current card when no row is selected. Errors: 58, "frmRivitila", "mnuMuokkaaPoista_Click".
void PoistaValitutRivit(forms::Grid& grid, forms::DataControl& data);

// The row view's "Lisää e&teen": an empty record before the current one, which becomes
// current; a new customer gets the next free number, a new product the default VAT code
// and unit. Errors: 4091, "frmRivitila", "mnuMuokkaaLisaaEteen_Click".
void LisaaEteen(forms::DataControl& data);

// The row view's "Ko&rvaa enter ja sarkain tyhjällä...": after a question, every carriage
// return, line feed and tab of every text field (not memo) of the register becomes a blank.
void KorvaaEnterJaSarkain(forms::DataControl& data);

// The row view's "&Korvaa...": the Replace dialog, modal.
void NaytaKorvaa();

// The row view's "&Muuta tietoa...": gMuutettavaRs := klooni, and the bulk-change window
// shown without waiting.
void NaytaMuutaTietoa(const db::Recordset& klooni);

// Resets the kept sales counters of the open register after the question "Nollataanko
// myyntitilasto?": Myyty kpl and Myyty mk of a product register, Ostanut kpl and Ostanut mk
// of a customer register, both in one transaction; any other register keeps no counters and
// is refused with a message. Errors: 4044, "KoMuokkaa", "NollaaMyyntitilasto".
void NollaaMyyntitilasto();

// The bulk change's run modes of frmMuutaRsTietoa::muokkaa.
constexpr int kMuuta = 0;
constexpr int kTestaa = 2;

} // namespace KoMuokkaa
