// Dispatch from stock and the cash sale of the sales window, and the mechanism the
// purchase window's arrival shares with them: the delivered-quantity question, the back
// order of what was not delivered and the rewrite of the order as delivered. One dispatch
// is one transaction of the company database (stock, stock-change log, back order,
// rewritten order, delivery note); a failure rolls it all back and leaves the window's
// document as it was.
#pragma once
#include <QString>

#include <functional>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Toimitus {

// The back order's number from the document number: "1005" gives "1005/2", "1005/2"
// gives "1005/3"; the count after the first "/" is read as a number (0 when it is none).
QString jalkitoimitusnumero(const QString& numero);

// True when no working row has an empty Toimitettu kpl (also for no rows). The grid's
// current row is left alone. Failures: 1005 (purchase), logged, result false.
bool OnkoMerkittyLahetetytMaarat(frmMyyntitilaus& w);
bool OnkoMerkittySaapuneetMaarat(frmOstotilaus& w);

// "&Kirjaa lähetetyksi varastosta": the click guard, the question for empty delivered
// quantities, then stock, back order, the order rewritten as dispatched and the delivery
// note in one transaction; the window then shows the note.
void KirjaaTavaraLahetetyksiVarastosta(frmMyyntitilaus& w);
// "K&äteiskuitti": a new sales order is sold whole under a receipt number ("57K") and
// stored as a new dispatched document, the original left as it was; an open dispatched
// order is saved again as a cash sale. The receipt then prints.
void KirjaaKateismyyntiLahetetyksiVarastosta(frmMyyntitilaus& w);

// "Kirjaa saapuneeksi varastoon" (Saapuminen.cpp): the purchase twin.
void KirjaaTavaraSaapuneeksiVarastoon(frmOstotilaus& w);

// Joins the window's buttons to the commands above.
void kytke(frmMyyntitilaus& w);
void kytke(frmOstotilaus& w);

// The cash receipt's print, installed by printing; unset, the sale is stored and nothing
// prints.
struct Koukut {
    std::function<void(frmMyyntitilaus&)> tulostaKateiskuitti;
};
Koukut& koukut();

} // namespace Toimitus
