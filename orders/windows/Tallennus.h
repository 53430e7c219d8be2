// Saving the document of an order window: the record writers that turn the header blocks
// and the working rows into company records, the saver that numbers, locks and replaces a
// stored document, and the save command of the menu and the button.
#pragma once
#include <QString>

#include <functional>
#include <optional>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Tallennus {

// ---- Record writers (TallennusKirjoittajat.cpp) ----------------------------------------
// Each writer appends through the window's save data controls and runs as one unit: a
// failure is reported (5022 headers, 5024 rows, window name, routine) and nothing of that
// writer's records stays.
//
// Sales header (every kind but Lähete, which goes to the delivery-note header). `tila`
// replaces the kind's state text, `kateismyynti` writes "käteismyynti", `laskutukseen`
// marks a delivery note "viety laskutukseen".
void TallennaMyyntitilausotsikot(frmMyyntitilaus& w, const QString& tunniste,
                                 const std::optional<QString>& tila = std::nullopt, bool kateismyynti = false,
                                 bool laskutukseen = false);
// Sales rows (kind Lähete: the delivery-note rows).
void TallennaMyyntitilausrivit(frmMyyntitilaus& w, const QString& tunniste);
void TallennaLaheteotsikot(frmMyyntitilaus& w, const QString& tunniste, bool laskutukseen = false);
void TallennaLaheterivit(frmMyyntitilaus& w, const QString& tunniste);
void TallennaOstotilausotsikot(frmOstotilaus& w, const QString& tunniste,
                               const std::optional<QString>& tila = std::nullopt);
void TallennaOstotilausrivit(frmOstotilaus& w, const QString& tunniste);

// ---- Saver and save command (Tallennus.cpp) ---------------------------------------------
// Writes the open document: a new one is numbered (free-number search when its option is
// on), the number file written, the new products added and the number-in-use question
// asked; a stored one is replaced under its Tunniste. The delete of the stored copy, the
// records and the stock corrections run as one database transaction, so a failure leaves
// the stored copy as it was. Afterwards gTallennettuAuki is true and gAvattuTunniste holds
// the identifier; a refusal sets gTallennusPeruttu. The stock postings of the save and
// their log rows are part of the same transaction. True when the document was written.
// Failures: 5058 (a writer or a stock posting: its own code), reported once.
bool TallennaMyyntitilaus(frmMyyntitilaus& w, bool silmukassa = false, bool kateiskuitti = false,
                          bool laskutukseensiirto = false);
bool TallennaOstotilaus(frmOstotilaus& w, bool silmukassa = false);

// The save command: mandatory fields, "Ei tallennettavaa", the order-date question, the
// party offered to its register, the saver and, once it has written the document,
// "Tyhjennetäänkö syöttöikkuna?". A failed or given-up save leaves the window as it was.
// Failures: 5129.
void mnuTiedostoTallennaMyyntitilaus_Click(frmMyyntitilaus& w);
void mnuTiedostoTallennaOstotilaus_Click(frmOstotilaus& w);
// The Talle&nna button: the save command once, a second click while the first save's
// boxes are open does nothing (the sales button also waits for dispatch and the mandatory
// fields).
void cmdTallenna_Click(frmMyyntitilaus& w);
void cmdTallenna_Click(frmOstotilaus& w);

// Routines of the windows that saving uses and that other modules provide: the pending
// grid edits committed, and the window cleared for a new document. Unset ones are skipped.
struct Koukut {
    std::function<void(frmMyyntitilaus&)> varmistaGriditiedotMyTi;
    std::function<void(frmOstotilaus&)> varmistaGriditiedotOsTi;
    std::function<void(frmMyyntitilaus&)> uusiMyyntitilaus;
    std::function<void(frmOstotilaus&)> uusiOstotilaus;
};
Koukut& koukut();

} // namespace Tallennus
