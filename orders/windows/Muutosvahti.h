// Keeps a window from writing over a stored document that another workstation has changed,
// dispatched, received or deleted since the window opened it: what was opened (the header's
// state and change mark) is remembered, and a save, dispatch, arrival or delete checks inside
// its own transaction that the stored header is still that one.
#pragma once
#include <QString>

namespace db {
class Database;
class Recordset;
}

namespace Muutosvahti {

// The header column that every write of a document header fills with a new mark.
QString sarake();
// A new mark for a header being written: unique, so a document deleted and written again
// under the same identifier never carries the mark of the one before.
QString uusiMerkki();
// Puts a new mark into the header record being written through `rs` and returns it. A file
// whose headers have no mark column (an older file whose opening could not add it, as when
// another workstation held the file) gets none and "" is returned: its documents are checked
// by their state alone, as documents stored before the mark are.
QString merkitse(db::Recordset& rs);

// A stored document header as it stands: table, identifier, whether it exists, its state
// (empty for a delivery note, which has none) and its change mark.
struct Versio {
    QString tiedosto; // the company file
    QString taulu;    // Myyntitilausotsikot, Ostotilausotsikot or Läheteotsikot
    QString tunniste; // Tunniste, for a delivery note Laskuntunniste
    bool loytyi = false;
    QString tila;
    QString merkki;
};

// The stored header of `tunniste` in `taulu` now.
Versio lue(db::Database& kanta, const QString& taulu, const QString& tunniste);

// What the order windows hold: remembered when a stored document is opened and after each
// write of this workstation; forgotten with the shared state.
void muista(const Versio& v);
// After this workstation's own write of a header: its state and new mark.
void muista(const QString& taulu, const QString& tunniste, const QString& tila, const QString& merkki);
// This workstation deleted the document from its list: the window that still shows it may
// write it again (a deleted document is no longer expected to be stored).
void poistettuTaalla(const QString& taulu, const QString& tunniste);

// Thrown inside a transaction when the stored document is not the one expected; `viesti` is
// what happened, in the user's words.
struct Muuttunut {
    QString viesti;
};

// Inside the transaction of a write that replaces `tunniste` of `taulu`: throws Muuttunut
// when the stored header differs from what the window opened. A document whose opening was
// not remembered (opened by no list of this program, or saved first in this window before
// the remembering existed) is not checked.
void tarkistaAvattu(db::Database& kanta, const QString& taulu, const QString& tunniste);
// The same against a header read earlier (the row of a delete list).
void tarkista(db::Database& kanta, const Versio& odotettu);

// The message of a refused write: what happened, that nothing was written, and `ohje`, what
// to do now.
void kerro(const Muuttunut& m, const QString& ohje);
// The usual advice of an order window.
QString avaaUudelleen();

} // namespace Muutosvahti
