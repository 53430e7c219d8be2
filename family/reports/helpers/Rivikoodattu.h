// The line-coded print file of the family: a text file that another program lays out line
// by line for a fixed form, printed on the chosen printer.
#pragma once
#include <QString>

namespace EuroBasTuko {

// Prints the file (OEM code page): "EPLK" lines start new sheets (not before anything is
// placed), other "E" lines are skipped, and on every other line the first character places
// it (rows 1 to 6 of the form, or 1, 2, 3 or no line feeds), the second chooses the
// Courier New font and the rest is printed. Mode 2 prints at most three sheets, those the
// printer begins when lines run past a sheet's bottom counted too. Nothing when the print
// start is refused. Failures (a missing file, a printer error) reach the caller.
void se_TulostaRivikoodattuTiedosto(const QString& polku, int tila);

} // namespace EuroBasTuko
