// The register core: putting a register into use, opening one from a database file,
// showing and closing the register's child windows (card view and row view), the
// start-up guide's next step, and keeping the auxiliary lookup windows of a quick
// register in step with the row view.
#pragma once
#include <QString>
#include <QStringList>

namespace KoTiedosto {

// Puts the register into use. With keep the recordset already in KoGlobaalit::gKortistoRs
// is used (the start-up guide opens it itself); otherwise gKortistoTaulu of gdbKortisto is
// opened as a dynaset into it, counted exactly. Then the card view and the row view are
// shown and tiled, and the SQL subset dialog is unloaded. Failures go to the error logger
// (12, "KoTiedosto", "OtaKortistoKayttoon").
void OtaKortistoKayttoon(bool pida);

// Shows the card view, then the row view, and tiles the main window's children side by
// side (11).
void NaytaLapsiIkkunat();
// Unloads the row view, the card view and the subset view (13).
void KoPoistaLapsiIkkunat();
// True at once when no register is open; else asks "Suljenko nykyisen kortiston?" (Yes,
// No preselected) and gives True for Yes. A failure gives False (14).
bool SaaSulkea();
// File > Open of a register window: closes the open register when allowed and lets the
// user open another (8).
void TiedostoAvaa();
// File > Quit of a register window: the program's quit routine (9).
void TiedostoLopeta();
// Lets the user choose a database file and one of its tables and opens it as the
// register; the main window's caption then names the table and the file (5).
void AvaaKortisto();
// The start-up guide's "Jatka perustamista!": products go on to customers, customers to
// suppliers, suppliers end the guide and open the sales stage. Failures reach the caller.
void JatkaSeuraavaanVaiheeseen();
// Positions every open auxiliary register window on the row of its table whose key equals
// the row view's current cell in the column the window serves. Failures reach the caller.
void SynkronoiApukortistot();

// The tables a database offers as registers, in their stored order: "MSys" and "zz"
// tables are left out and a left-over subset table "zzRajattu" is deleted on the way.
// valittu is the index of the preferred table, the first one when it is missing, -1 for
// an empty list. Raises when the database cannot be opened.
struct Taulut {
    QStringList taulut;
    int valittu = -1;
};
Taulut fe_KortistonTaulut(const QString& tietokanta, const QString& toivottuTaulu);

} // namespace KoTiedosto
