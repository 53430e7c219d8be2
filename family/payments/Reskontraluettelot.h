// The receivables ledger's paper lists of what a ledger window shows, and the invoices of a
// chosen period on screen. A list prints the recordset of a data control on a loaded
// ledger window (the first loaded window that has the control) through the register list
// engine; its failures (no such window, data control or grid) are reported with the
// list's own code.
#pragma once
#include <QDate>
#include <QString>
#include <QVariantList>

namespace KoRsTulosta {

// What the period dialog is asked for, set before it is shown; empty at start.
extern QString gJaksoKohde;

// The all-items lists of datKaikki (Reskontra's columns in table order), printed landscape,
// the orientation put back afterwards. Codes 297 and 298.
void ReskontratapahtumienLuetteloPaperille();
void AsReskontratapahtumienLuetteloPaperille();
// The open invoices of datAvoimetLaskut / grdAvoimetLaskut. Codes 293 and 280.
void AvointenLuetteloPaperille();
void AsAvointenLuetteloPaperille();
// The overdue invoices of datEraantyneetLaskut / grdEraantyneetLaskut. Code 292.
void EraantyneidenLuetteloPaperille();
// The payments of datSuoritukset / grdSuoritukset. Code 285.
void SuoritustenLuetteloPaperille();
// The open items by date of datAvoimetPerPvm / grdAvoimetPerPvm. Code 289.
void AvoimetPerPvmLuetteloPaperille();
// The late payments of datMyohassaMaksetut / grdMyohassaMaksetut: by customer and period
// (code 291) and as the list titled by the window's txtOtsikko (code 290).
void MyMaAsJaksoLuetteloPaperille();
void MyohaistenLuetteloPaperille();

} // namespace KoRsTulosta

namespace Reskontraluettelot {

// The selection of a period's invoices: Tila "1" to "3" as text, [Laskun pvm] from `alku`
// to `loppu` inclusive, no cash invoice (number ending "K"). The dates are bound as the two
// parameters of parametrit.
QString fe_JaksonEhto(const QDate& alku, const QDate& loppu, QVariantList& parametrit);

// Reads a date the user typed; raises 13 for a text that is not a date.
QDate fe_PaivamaaraTekstista(const QString& teksti);

// The purchase window's invoice list of a chosen period on screen: asks the period in
// frmJakso ("Laskutuslista valitulta jaksolta ruudulle") and shows the ledger invoices of
// the period (name, number, date, "Laskutettu") in the screen grid. Cancel ends silently.
// Failures: (4047, "frmOstotilaus", "mnuValitultaJaksoltaRuudulle_Click").
void ValitultaJaksoltaRuudulle();

// Installs the ledger members of the order windows; the program calls it at start-up.
void asenna();

} // namespace Reskontraluettelot
