// Window-place and grid-width files of the product family for one window or one grid at a
// time: a window's state, size and place, and a grid's column widths and visibility.
#pragma once
#include <QString>

namespace forms {
class Form;
class Grid;
} // namespace forms

namespace EuroBasYht2 {

// The five lines name.WindowState, .Height, .Left, .Top, .Width of a child window.
void se_TallennaIkkunanPaikka(forms::Form& ikkuna, const QString& polku);
// The main window's state line, then the window set to its normal size (where it stays)
// and the size and place of that.
void se_TallennaPaaikkunanPaikka(forms::Form& paaikkuna, const QString& polku);
// Back into the window: the normal state, the height, left, top and width, then the state.
// Nothing happens without a file or without the window's Height line.
void se_LueIkkunanPaikka(forms::Form& ikkuna, const QString& polku);
void se_LuePaaikkunanPaikka(forms::Form& paaikkuna, const QString& polku);

// "LEVEYS" i and "NÄKYY" i of each column of the grid. Failure: logged (9909, "euro").
void se_TallennaGridLeveydetControlTrueDBgrid(forms::Grid& grid, const QString& polku);
// Every column of the grid from the file as it stands: a width read with the tolerant number
// reader, shown only for "NÄKYY" i = 0, and a column no line names hidden with width 0.
// Any number of columns. Nothing changes without a file. Failures: logged (9910 and 2010).
void se_LueGridLeveydetControlTrueDBgrid(forms::Grid& grid, const QString& polku);
void se_LueGridLeveydetControl(forms::Grid& grid, const QString& polku);

} // namespace EuroBasYht2
