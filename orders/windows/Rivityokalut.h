// The Edit-menu tools of the order windows that work on the product rows as a whole:
// insert an empty row before the current one, delete the current row or the rows without
// a unit price, copy the rows to the clipboard and paste rows or names from it, and the
// rows handed over by other windows (the stock window's sell button) added as if typed.
#pragma once
#include "registers/Tilausikkunat.h"

#include <QString>
#include <QVector>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Rivityokalut {

// Installs the menu commands and the window's row hand-over (liitos.lisaaTuoterivit).
void kytke(frmMyyntitilaus& w);
void kytke(frmOstotilaus& w);

} // namespace Rivityokalut
