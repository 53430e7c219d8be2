// The order windows' row grid and first header block: binding the row grid to the
// working rows, its default and saved column layout ("saramyti.oma" / "saraosti.oma"),
// captions from the paper-column titles, role price hiding; and the set-up of the first
// header block (gMyOts1 / gOsOts1) with its captions, next number, date and defaults.
// The routines reach the window through registers/Tilausikkunat.h.
#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Recordset;
}
namespace forms {
class Grid;
}

namespace Syotto {

// Row grid of the sales / purchase window: bound to the working rows (except in batch
// mode when already bound), default layout, saved widths and visibility, captions, price
// hiding. Failures go to the error logger (5057, "syotto").
void AlustaTuoteriviGridiMyTi();
void AlustaTuoteriviGridiOsTi();
void alustaTuoteriviGridi(bool osto);

// The default layout of the window's row grid (8351 / 8352, "Syotto").
void AsetaSaratMyTiTuoterivit();
void AsetaSaratOsTiTuoterivit();
// The default layout applied to any grid of the side's columns (no error handling).
void asetaOletussarat(forms::Grid& grid, bool osto);

// Writes the window's row-grid layout into the company's layout file (5006,
// "frmMyyntitilaus" / "frmOstotilaus").
void TallennaSaraleveydetMyTi();
void TallennaSaraleveydetOsTi();
// The layout file of a side in the company folder.
QString sarakeasetelmaTiedosto(bool osto);
// The lines of a grid's layout: "LEVEYS<i> = <width>" and "NÄKYY<i> = 0" (shown) or "-1".
QStringList sarakeasetelmanRivit(const forms::Grid& grid);

// The default layout applied to the window's grid and saved (3276 / 3277, "syotto").
void LuoOletusRuutuSaratiedotMyTi();
void LuoOletusRuutuSaratiedotOsTi();

// Captions of row-grid columns 0 to 12 of the stage's order window from the paper-column
// titles, column 13 "kp-tili" (5006, "syotto").
void UudistaRuutusaraotsikot();

// The first header block: counters, array with captions (built-in or from "myots.oma" /
// "osots.oma"), next number, date, first payment term, reminder time and interest; then
// the header grid. In batch mode the caller passes the payment-term recordset it holds.
// Failures go to the error logger (5051).
void AlustaMyOts1Gridi(db::Recordset* silmukanMaksuehdot = nullptr);
void AlustaOsOts1Gridi(db::Recordset* silmukanMaksuehdot = nullptr);
// The built-in captions of the first header block of a side (15 / 14 rows).
QStringList ots1Oletusotsikot(bool osto);

} // namespace Syotto

namespace LsPerustiedot {
// The value of a key in the side's layout file ("LEVEYS7", "NÄKYY3"): the first line
// beginning with the key, read as a number; 0 when no line matches. A missing file is
// created with the default layout first. Failures go to the error logger and give 0.
double RuutuSaratietoMyTi(const QString& avain);
double RuutuSaratietoOsTi(const QString& avain);
} // namespace LsPerustiedot
