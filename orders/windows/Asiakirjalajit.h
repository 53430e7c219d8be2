// Document kinds of the order windows (the "Tämä on" options), the clears that make a new
// document, and the unsaved-changes question asked before a window closes or another
// document replaces the one it holds.
#pragma once
#include <QString>

#include <functional>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Asiakirjalajit {

// Runs the save of the window without the save command's checks and questions; true when the
// document was stored.
using Tallentaja = std::function<bool()>;

// ---- Kind options: Click handlers (the window wires each option's Click to these) -------
void optTarjous_Click(frmMyyntitilaus& w);
void optMyyntitilaus_Click(frmMyyntitilaus& w);
void optLahetettyMyyntitilaus_Click(frmMyyntitilaus& w);
void optLahete_Click(frmMyyntitilaus& w);
void optOstoslista_Click(frmOstotilaus& w);
void optTarjouspyynto_Click(frmOstotilaus& w);
void optOstotilaus_Click(frmOstotilaus& w);
void optSaapunutOstotilaus_Click(frmOstotilaus& w);

// ---- Clears ------------------------------------------------------------------------------
// A new document in the window: number, date, kind, blocks, rows and cursor start. A header
// date that is not a date stops it before anything is cleared (error logger 5033).
void UusiMyyntitilaus(frmMyyntitilaus& w);
void UusiOstotilaus(frmOstotilaus& w);
// The lighter clear between the documents of a batch (error logger 5933).
void UusiLaskuSilmukassa(frmMyyntitilaus& w);
void UusiOstotilausSilmukassa(frmOstotilaus& w);
// Party number boxes and total panels emptied (error logger 5031).
void TyhjennaTekstikentat(frmMyyntitilaus& w);
void TyhjennaTekstikentat(frmOstotilaus& w);
// "T&yhjennä syöttöikkuna": hourglass, clear, normal pointer; asks nothing (5131).
void mnuTiedostoTyhjennaLasku_Click(frmMyyntitilaus& w);
void mnuTiedostoTyhjennaLasku_Click(frmOstotilaus& w);

// ---- Unsaved changes ------------------------------------------------------------------------
// Asks whether to save the changed document (not for a viewer) and saves on Yes. The answers
// never cancel the caller's action; a save that did not store the document does: the caller
// stops where it stands (false), so that the document the user asked to keep stays in the
// window, and the user can free room and save, or go on again and answer No.
bool TarkistaTallennus(frmMyyntitilaus& w, const Tallentaja& tallenna);
bool TarkistaTallennus(frmOstotilaus& w, const Tallentaja& tallenna);
// The window's QueryUnload: the same question, then the child windows' places are kept. False
// when the window stays (its save did not go through).
bool Form_QueryUnload(frmMyyntitilaus& w, const Tallentaja& tallenna);
bool Form_QueryUnload(frmOstotilaus& w, const Tallentaja& tallenna);
// The window's Paint: after a delete of the newest document, an empty window is cleared
// so that it offers the freed number again; the marker is always dropped.
void Form_Paint(frmMyyntitilaus& w);
void Form_Paint(frmOstotilaus& w);

// Markers left in the window's Tag by the delete dialogs.
inline const QString kPoistettuMyynti = QStringLiteral("poistettu uusin myyntitilaus");
inline const QString kPoistettuOsto = QStringLiteral("poistettu uusin ostotilaus");

} // namespace Asiakirjalajit
