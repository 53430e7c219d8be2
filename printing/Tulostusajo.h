// The print run of the order windows' documents around the layout engine (the layout of
// the document kind, the copies, the save question), the windows' print commands with the
// own-layout print, and their joining to the windows' buttons and menu items.
#pragma once
#include <QString>

class frmMyyntitilaus;
class frmOstotilaus;

namespace Tulostusajo {

// The marks a sales print run is given: a batch, a packing list, a cash receipt, address
// cards.
struct Merkit {
    bool silmukassa = false;
    bool pakkauslista = false;
    bool kateiskuitti = false;
    bool osoitekortti = false;
};

// How a print ended: printed (and saved or not as the user chose), nothing printed (no
// rows, no layout, a refused check, a failure already reported), or the printer question
// cancelled / no printer answering, which ends a batch.
enum class Tulos { Tulostettu, EiTulostettu, TulostinPeruttu };

// The document open in the window, through the layout of its kind, once per copy, then
// the save question (none in a batch or for a cash receipt).
Tulos TulostaMyyntitilaus2(frmMyyntitilaus& w, const Merkit& merkit = {});
Tulos TulostaOstotilaus2(frmOstotilaus& w, bool silmukassa = false);

// The print command: mandatory fields, the order-date question, the free number, then the
// other-currency print for a payment term holding "#" or the print run.
Tulos TulostaMyyntitilaus(frmMyyntitilaus& w, bool silmukassa = false, bool pakkauslista = false);
Tulos TulostaOstotilaus(frmOstotilaus& w, bool silmukassa = false);

// The own-layout print: a layout file picked at print time, no save question.
void TulostaOmalomake(frmMyyntitilaus& w);
void TulostaOmalomake(frmOstotilaus& w);

// The layout of the document kind: the party card's column when it names an existing
// file, else the basic setting. The card is the document's own party (its number in the
// window), looked up in the register.
QString korttisovitus(const QString& taulu, const QString& numero, const QString& sarake,
                      const QString& perusavain);

// Joins the window's print buttons and menu items to their commands.
void kytke(frmMyyntitilaus& w);
void kytke(frmOstotilaus& w);

} // namespace Tulostusajo
