// Delivery notes handed over to the separate invoicing program: the transfer database it
// reads (tables Laheteotsikot and Laheterivit), the copy of a range of notes or of the note
// open in the sales window, and the mark "viety laskutukseen" on every note copied.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class frmMyyntitilaus;

namespace Lahete {

// Creates the two tables of the transfer database in the existing database at `polku`:
// first Laheteotsikot, then Laheterivit. A failure goes to the error logger (4056); the
// caller then fails when it opens the missing tables.
void LuoLaskutuksenLahetetaulut(const QString& polku);

} // namespace Lahete

namespace LaheteSiirto {

// The mark of a note handed over to invoicing.
inline const QString kViety = QStringLiteral("viety laskutukseen");
// The origin text written into Lisätieto6 of every header transferred.
inline const QString kAlkupera = QStringLiteral("Korvio Tilaustenkäsittelystä");
// The single-note transfer file in the company folder.
inline const QString kYksittainenTiedosto = QStringLiteral("~xa2xc.tmp");

// The fields a range can be chosen by, in the dialog's list order.
QStringList rajauskentat();

// A range of notes: the field (one of rajauskentat()), both bounds as typed (inclusive),
// and whether notes already marked are taken again.
struct Rajaus {
    QString kentta;
    QString alaraja;
    QString ylaraja;
    bool myosSiirretyt = false;
};

// Creates the transfer database anew at `polku` (an existing file is deleted first, every
// missing folder is created) with its two empty tables. The transfers build their file whole in
// memory and write it over its name in one go (EuroBasYhteinen::Kokonaisena).
void LuoSiirtotiedosto(const QString& polku);

// The delivery-note numbers (Laskuntunniste) of the company's headers in the range, each
// once, in ascending numeric order; a header without a number is none. Only unmarked
// notes, plus the marked ones when asked.
// A field that is not one of rajauskentat(), or a bound that is not a number (a date for
// "Päivämäärä"), throws; the bounds are compared as values, never put into SQL text.
QStringList valitseLahetteet(const Rajaus& rajaus);

// Copies the notes into the transfer database at `polku`: every header of each number
// with its rows in Järjestys order, note after note in the order given, all in one
// transaction and by one statement for the headers and one for the rows. The numbers are
// taken over (given with std::move, they are not held twice while the file grows).
void kopioiLahetteet(const QString& polku, QStringList numerot);

// Which headers of a note a transfer takes and marks, by the mark each has now: only those
// whose mark is empty, those too that are marked "viety laskutukseen", or every one.
enum class Merkit { Tyhjat, TyhjatJaViedyt, Kaikki };

// Marks "viety laskutukseen" the headers of the notes whose mark `merkitse` takes, all in one
// transaction. Called once the file holding the notes is in its place, so that no note is
// marked that the file on the disk lacks.
void merkitseLahetteet(const QStringList& numerot, Merkit merkitse);

// Whether a mark counts as empty (Null, "" or blanks only).
bool merkkiTyhja(const QString& merkki);

// Told, in one box, when the range transfer was refused because another workstation
// transferred some of its notes meanwhile.
inline const QString kSiirrettyValilla = QStringLiteral(
    "Toinen työasema siirsi sillä välin osan näistä lähetteistä laskutukseen. Mitään ei "
    "siirretty, ja aiempi siirtotiedosto on ennallaan. Voit yrittää siirtoa uudelleen.");

// The range transfer without the dialog: the file at `polku` (completed already) is made
// anew aside; then, under the company database's write lock, the notes are checked to be
// still unmarked (or marked "viety laskutukseen" when those are taken too), the file is put
// in its place whole and the notes are marked. Returns the number of notes, or nothing when
// another workstation marked some of them meanwhile: then nothing is put in place or marked.
// A failure leaves an earlier file at `polku` as it was and marks nothing (the error names
// the file).
std::optional<int> siirraValilta(const QString& polku, const Rajaus& rajaus);

// Pause points for the tests of two workstations at once; unset in the program.
struct SiirtoHooks {
    // Called by the range transfer once its file is built aside, before it takes the
    // company database's lock.
    std::function<void()> ennenLukitusta;
};
SiirtoHooks& siirtoHooks();

// Saves the open document for the transfer ("laskutukseensiirto" mode of the saver); true
// when it was saved.
using Tallentaja = std::function<bool(frmMyyntitilaus&)>;

// The single-note transfer of the delivery note open in the sales window: saves it with
// `tallenna`, writes it alone into "~xa2xc.tmp" of the company folder (made aside and put in
// place whole, as the range transfer's file) and then marks it; asks
// before sending a note already sent. When the save fails (reported by the saver) or no
// stored note is found, nothing is transferred and the user is told so. Failures go to
// the error logger (5428).
void TamaLaheteLaskutukseen(frmMyyntitilaus& w, const Tallentaja& tallenna);

// The button "Laskutukseen": nothing while a dispatch from stock runs.
void cmdLaskutukseen_Click(frmMyyntitilaus& w, const Tallentaja& tallenna);

// The menu item "Lähetteet Korvio Lähetelaskutukseen...": the range dialog, modally.
void mnuSiirtotiedosto_Click();
// "Vie..." and "Tuo..." of the sales-order transfer submenu: their dialogs, modally.
void mnuMyTiSiirtotiedostoVie_Click();
void mnuMyTiSiirtotiedostoTuo_Click();

} // namespace LaheteSiirto
