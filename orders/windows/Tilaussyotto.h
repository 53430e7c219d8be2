// Typing a document into the sales and purchase windows: the events of the header and
// party grids, the party lookups by number and by name, the product rows (numeric check,
// product lookup, recomputation, cursor and keys, F8 search), the totals grid, and on the
// purchase side the freight grid, the two rate boxes and the row-pricing view.
// The windows call kytke() once from their constructor; the rest runs from the events.
#pragma once
#include <QString>
#include <QVariant>

class frmMyyntitilaus;
class frmOstotilaus;
namespace forms {
class Grid;
}

namespace Tilaussyotto {

// Per-window state of the row grid.
struct Rivitila {
    bool SiirrySeuraavaan = false; // a committed edit moves the cursor on
    bool RivinLopussa = false;     // Enter or Right in the last visible column
    bool ErotinVaihdettu = false;  // the decimal key was just replaced
};

// The text of a party grid's current cell when it last began to commit an edit.
extern QString gMuokattuTilOs, gMuokattuLaskOs, gMuokattuToimOs, gMuokattuTavToim, gMuokattuNouto;
// Linked-lookup flags, true only inside one lookup chain.
extern bool gHaetaanToimOs, gHaetaanLaskOs, gHaetaanNouto, gHaetaanTavToim, gRistiinhakuKaynnissa;

// Installs the entry events on the window's controls.
void kytke(frmMyyntitilaus& w);
void kytke(frmOstotilaus& w);

// Commits the pending cell edits of the window's header and party grids.
void VarmistaGriditiedot(frmMyyntitilaus& w);
void VarmistaGriditiedot(frmOstotilaus& w);

// The numeric check of a typed cell: "." and "," both become the decimal comma, doubled
// or later commas dropped; blank becomes "0". False (with the text as it stands) when a
// character other than a digit, "," or a leading "-" remains, when no digit is left, or
// when the number is past what a number column holds.
bool normalisoiLuku(QString& teksti);

// Lookup by number in a party box (the box's text is the number). kohde: "til.os.",
// "lask.os.", "toim.os.", "tav.toim." or "nouto". With nimellakin, as the user's Enter in the
// box has it, a text that no card has as its number is looked up as a name.
void HaeNumerolla(const QString& kohde, bool nimellakin = false);

// The freight block after an edit of cell (rivi, sarake); false with the percent left
// empty when an amount was typed while the final sum is 0.
bool laskeRahtisolu(int rivi, int sarake, double loppusumma, double kurssi);

// The rate box texts: the reciprocal of a rate kept to five (euro box) or six (currency
// box) significant digits, in the Finnish number format; empty for 0.
QString kurssinKaanteinen(const QString& kurssi, bool kuusiNumeroa);

} // namespace Tilaussyotto
