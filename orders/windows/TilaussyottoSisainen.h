// What the entry modules of the order windows share among themselves.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/UnboundGrid.h"
#include "registers/Tilausikkunat.h"

#include <QString>
#include <functional>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Tilaussyotto {
namespace sisainen {

// The document has changes not saved.
void merkitseMuutos();
// Runs a step that a grid or a hidden control may refuse; the next step runs anyway.
void yrita(const std::function<void()>& f);
// The focus frame: the panel raised while the grid has the focus.
inline void kehys(forms::Control& grid, forms::Panel3D& paneeli) {
    grid.GotFocus = [&paneeli] { paneeli.setBevelOuter(2); };
    grid.LostFocus = [&paneeli] { paneeli.setBevelOuter(1); };
}
// Header and party grid events: Change marks the document changed (when asked), a click
// takes the focus unless a pick is under way, and a party grid captures its cell text.
void otsikkogridi(forms::UnboundGrid& grid, bool muutos, QString* muokattu);

} // namespace sisainen

void kytkeOtsikot(frmMyyntitilaus& w);
void kytkeOtsikot(frmOstotilaus& w);
void kytkeOsapuolet(frmMyyntitilaus& w);
void kytkeOsapuolet(frmOstotilaus& w);
void kytkeRivit(frmMyyntitilaus& w);
void kytkeRivit(frmOstotilaus& w);
void kytkeKulut(frmOstotilaus& w);

} // namespace Tilaussyotto
