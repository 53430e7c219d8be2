// The order windows' members and order-library routines that only the invoicing program
// uses: the purchase document's totals block written into a text file and the closing of
// the invoice window with its register windows.
#pragma once

class frmOstotilaus;

namespace Tilausikkunajasenet {

// The body of frmOstotilaus::TulostaLoppusummatTxt: after two empty lines, the row total,
// discount, discounted total and rounding when they apply, the final total and a line of
// "=", labels from perus.oma left-aligned and amounts right-aligned. A failure closes the
// file (only the file: no print job is open) and is reported (5026, "frmOstotilaus",
// "TulostaLoppusummatTxt").
void TulostaLoppusummatTxt(frmOstotilaus& w, int tiedosto);

// Puts the members into the purchase window; the program calls it at start-up.
void asenna();

} // namespace Tilausikkunajasenet

namespace LsTiedosto {

// Unloads the invoice window (the sales window in this program), then the product window
// and the customer window. Failures: (5007, "LsTiedosto", "LsPoistaLapsiIkkunat").
void LsPoistaLapsiIkkunat();

} // namespace LsTiedosto
