// Numbering of stored documents: the next document and cash-receipt numbers from the
// number files, the largest stored numbers, free internal identifiers, the free-number
// search that honours other workstations' save locks, and the save lock files themselves.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

namespace Tilausnumerot {

// The sales side ("my": Myyntitilausotsikot, mytino.oma, kesken_mytitallennus_*.tmp) or
// the purchase side ("os": Ostotilausotsikot, ostino.oma, kesken_ostitallennus_*.tmp).
enum class Puoli { Myynti, Osto };

// The numeric value of a document number, read as the classic Val reads it: 1235/2 is
// 1235, 57K is 57, "" is 0.
double numeroarvo(const QString& numero);

// A file of the company folder by name.
QString yrityksenTiedosto(const QString& nimi);
// The path of the side's number file in the company folder.
QString numerotiedosto(Puoli puoli);

// The next document number of a side as text: the number file's value + 1, or, when that
// gives "1", the largest stored number + 1.
QString seuraavaNumero(Puoli puoli);

// After a stored document of the side is deleted: when its number is the number file's
// first line exactly, the file goes back to the free number for it minus 1, so that the
// deleted number is offered again.
void numeroPoistettu(Puoli puoli, const QString& numero);

// Save locks: "kesken_mytitallennus_<k>.tmp" / "kesken_ostitallennus_<k>.tmp" in the
// company folder, k the smallest free number from 1, holding the number being saved.
// Creation is exclusive (O_EXCL), so two workstations racing for one k never share it.
// Returns the lock's full path.
QString luoTallennuslukko(Puoli puoli, const QString& numero);
// Removes a lock (a missing one is no failure).
void poistaTallennuslukko(const QString& polku);
// The full paths of the side's lock files now in the company folder.
QStringList tallennuslukot(Puoli puoli);
// The first line of a lock file; "" for a lock that vanished meanwhile (its save ended).
// A lock that exists but cannot be read raises the runtime error.
QString lukonNumero(const QString& polku);

// A free delivery-note identifier: one past the largest numeric Laskuntunniste of
// Läheteotsikot and Läheterivit, read on `kanta` (inside the save's transaction, so no
// other workstation takes it meanwhile). Raises.
QString vapaaLaskuntunniste(db::Database& kanta);

// A free Tunniste (largest numeric Tunniste of header and row table + 1) handed to
// `kirjoita` inside one immediate transaction of the company database, so that two
// workstations saving at the same moment never get the same identifier. The save writes
// its header (and rows) in `kirjoita`; a throw rolls everything back.
void tallennaVapaallaTunnisteella(Puoli puoli, const std::function<void(const QString& tunniste)>& kirjoita);

} // namespace Tilausnumerot

namespace LsTiedosto {

// The next sales number into row 0 of gMyOts1 ("Tilausnumero"), grdMyOts1 refreshed.
// Failures: error logger 5002.
void AsetaMyyntitilausnumero();
// Purchase twin (ostino.oma, gOsOts1, grdOsOts1).
void AsetaOstotilausnumero();
// The next cash-receipt number ("57K") into kuino.oma and then into row 0 of gMyOts1. A number
// that kuino.oma cannot keep is not given: the failure raises (the receipt named, the file and
// why) instead, so that the caller makes no receipt whose number the next one would take too.
// Any other failure is reported here (5002).
void AsetaKateiskuitinnumero();

// The largest numeric value among stored sales numbers not ending in "K" (purchase: all
// purchase numbers; receipts: those ending in "K", with "K" appended). "" ("K") when
// there is none. Failures: error logger 5009, result "".
QString SuurinMyyntitilausnumero();
QString SuurinOstotilausnumero();
QString SuurinKateiskuitinnumero();

// A free Tunniste of a side as text. Failures: error logger 319, result "".
QString VarmastiVapaaMyyntitilausTunniste();
QString VarmastiVapaaOstotilausTunniste();

} // namespace LsTiedosto

namespace Myyntitilaus {
// The smallest sales number from the numeric value of `alku` on (from 1 at least) that no stored header
// and no sales save lock holds (both compared by numeric value). Failures: error logger
// 7198 ("frmMyyntitilaus"), result 0; a start past the Long range is such a failure.
int VerkossakinVapaaMyyntitilausnumero(const QString& alku);
// True when the sales header's number (row 0 of gMyOts1) is stored already or is the exact
// first line of another sales save lock than `omaLukko` (in a batch too: a batch holds a
// lock of its own like every save). The sales window's MyyntitilausnumeroJoKaytossa runs
// this. Failures: error logger 5003, result what was found so far.
bool MyyntitilausnumeroJoKaytossa(const QString& omaLukko);
} // namespace Myyntitilaus

namespace Ostotilaus {
int VerkossakinVapaaOstotilausnumero(const QString& alku);
bool OstotilausnumeroJoKaytossa(const QString& omaLukko);
} // namespace Ostotilaus
