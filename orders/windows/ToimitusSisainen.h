// What the dispatch of the sales window and the arrival of the purchase window share: the
// working rows held in memory, the delivered-quantity question, the back-order step and
// the window state kept aside so that a failed run puts the document back as it was.
#pragma once
#include "orders/calc/SyottoSummat.h"
#include "platform/db/Database.h"
#include "registers/Tilausikkunat.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
namespace forms {
class Control;
class DataControl;
class Form;
class Panel3D;
} // namespace forms

namespace Toimitus::sisainen {

// The side a run works on.
struct Puoli {
    bool osto = false;
    QString rivitaulu;    // "Myyntitilausrivit" / "Ostotilausrivit" (working and stored)
    QString otsikkotaulu; // "Myyntitilausotsikot" / "Ostotilausotsikot"
    QString avoinTila;    // "myyntitilaus" / "ostotilaus"
    QString ikkuna;       // module name of the error reports
    QString bruttoSarake; // "brutto e" / "brutto valuutassa"
    Tilausikkunat::Otsikkotaulu* ots;
    Tilausikkunat::Otsikkotaulu* summat;
    forms::DataControl* rivitData;
    QString puolue; // party number (txtAsno / txtTavToimNo), right-trimmed
};

// The working rows of a side as values, in their order.
struct Rivit {
    QStringList kentat;
    QVector<QVector<QVariant>> rivit;

    int sarake(const QString& nimi) const;
    QVariant& arvo(int rivi, const QString& nimi) { return rivit[rivi][sarake(nimi)]; }
    const QVariant& arvo(int rivi, const QString& nimi) const { return rivit[rivi][sarake(nimi)]; }
    // A number column read as the row arithmetic reads it: empty or Null is 0.
    double luku(int rivi, const QString& nimi) const;
    bool tyhja(int rivi, const QString& nimi) const;
};

Rivit lueTyorivit(bool osto);
// Replaces the working rows with `rivit` in one transaction of the working database and
// rebinds the window's data control (unless `paivita` is false: the caller's next step
// rewrites the rows and rebinds it).
void kirjoitaTyorivit(const Puoli& p, const Rivit& rivit, bool paivita = true);
// A change made to a row of `rivit` (its index there) before it is written and computed:
// the caller's rows stay as they are, and no changed copy of every row is kept.
using Rivimuunnos = std::function<void(int, std::vector<QVariant>&)>;

// The working rows replaced with `rivit` in one pass, each row's amounts (and a purchase
// row's costs at the window's rate) computed as it is added, after `alkuun` (when given)
// written as it is; returns the rows as stored, as reading them back would give them. The
// data control is rebound. Unless `tallenna`: the rows are computed the same way but the
// working rows are left as they are (the caller writes them next), unless a value's
// stored form can only be read back. `muunna`, when given, changes each row of `rivit`
// first.
Rivit kirjoitaJaLaskeTyorivit(const Puoli& p, const Rivit& rivit, const QVector<QVariant>* alkuun = nullptr,
                              bool tallenna = true, const Rivimuunnos& muunna = {});

// True when some row has an empty Toimitettu kpl.
bool tyhjiaMaaria(const Rivit& rivit);
// The question for empty delivered quantities: false on Cancel; Yes fills them with
// Määrä (an empty Määrä stays empty), No with 0. Nothing is asked when none is empty.
bool kysyMaarat(bool osto, Rivit& rivit);
// True when some row has a delivered quantity other than 0.
bool jotainToimitettu(const Rivit& rivit);
// The question, then the stop when nothing was delivered (with its message): false when the
// run ends there, the click counter back to 0 so that the user can type and try again.
bool maaratKunnossa(bool osto, Rivit& rivit, int& laskuri);

// The header blocks, totals, discount, the identifier and the sum panels as they stand,
// put back by palauta() after a failed run.
class Ikkunatila {
  public:
    // `rivit`: the working rows as they stand, read by the caller.
    Ikkunatila(const Puoli& p, std::initializer_list<forms::Panel3D*> paneelit, Rivit rivit);
    void palauta();

  private:
    Puoli m_p;
    Tilausikkunat::Otsikkotaulu m_ots, m_summat, m_rahti;
    Syotto::Syottotila m_syotto;
    double m_alennus;
    bool m_alennusSummana;
    double m_alennusSumma;
    QString m_tunniste;
    Rivit m_rivit;
    QVector<std::pair<forms::Panel3D*, QString>> m_paneelit;
};

// A step of the run failed: its error with the step's own code, module and routine, reported
// once the run's transaction has been taken back.
struct Keskeytyi {
    std::exception_ptr virhe;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};
// Runs one step; a failure ends the run and is reported (code, module, routine) after it.
void vaihe(int koodi, const QString& moduuli, const QString& rutiini, const std::function<void()>& teko);

// True when the row's rest (Määrä - Toimitettu kpl) goes into the back order: a rest above
// 0, and for a credit row (Määrä below 0) a rest below 0. An over-delivery, or an
// over-return of a credit row, leaves no rest.
bool jaaJalkitoimitukseen(double maara, double lepo);

// The rows' size (their gross amounts added whatever the sign) and whether they mix signs
// (some gross amount above 0 and some below) or sum to 0 (to the cent).
struct Rivienkoko {
    double koko = 0;
    bool sekaTaiNolla = false;
};
Rivienkoko rivienKoko(const Rivit& rivit, const QString& bruttoSarake);

// How a run shares the document's order discount, and on the purchase side its freight,
// customs and other costs, between its back order and the part that goes now (the
// delivery note, or the arrived order). By its percent: each part gets the document's
// full-precision percent of its own sum. But one that counts as an amount on a document
// whose rows mix signs (returned and sold rows) or sum to 0 stays that amount, for its
// percent of the rows' sum has no bound over the parts: the back order gets the share of
// it that its rows' size is of the document's (each row's gross counted whatever its
// sign), the part that goes now the rest. The parts add up to the amount and neither gets
// more than it. A cost's euro figures add up to the whole's on every purchase, however the
// cost is shared: the back order's is its share at the rate, the part that goes now has the
// rest of the whole's (each part's own amount at the rate, rounded, would not add up). Where
// a percent's parts in the currency come to a cent more or less than the whole's, the euro
// figures add up to what the parts come to at the rate.
class Alennusjako {
  public:
    // Made before the run (which makes the discount count as its percent): the side's
    // discount and costs as they stand, over the document's rows `rivit`.
    Alennusjako(const Puoli& p, const Rivit& rivit);
    // The back order's totals from the gross sum of its rows and their size (the sum of
    // their gross amounts whatever the sign), rounded by `penninpyoristys`; the costs
    // shared as amounts count as its shares from here on.
    Syotto::Loppusummat jalkitoimitukselle(double brutto, double koko, const QString& penninpyoristys);
    // Before the totals of the part that goes now: its discount and costs shared as
    // amounts are the rest of each (the whole amount when there is no back order); by the
    // percent nothing changes.
    void loppuosalle() const;
    // Purchase side: the back order's freight block once its totals are computed, for the
    // euro figures of its costs.
    void jalkitoimituksenKulut(const Tilausikkunat::Otsikkotaulu& rahti);
    // Purchase side, after the totals of the part that goes now: the euro figure of each
    // cost shared by its percent is the whole's less the back order's (nothing changes
    // without a back order), and the freight block `rahti` shows it.
    void loppuosanEurot(Tilausikkunat::Otsikkotaulu& rahti, double loppusumma) const;

  private:
    bool m_osto = false;
    bool m_summana = false;          // the discount shared as an amount
    double m_prosentti = 0;          // the document's percent at full precision
    double m_summa = 0;              // the document's discount amount
    double m_koko = 0;               // the size of the document's rows
    double m_jalkitoimitukselle = 0; // the back order's share of the amount
    // The costs shared as amounts: the document's amount and the back order's share, in
    // the currency. Every cost as the document and the back order came to, in the currency
    // and in euros at the document's rate.
    std::array<std::optional<double>, 3> m_kulut;
    std::array<double, 3> m_kulujenJalki{};
    std::array<double, 3> m_valuutassa{};
    std::array<double, 3> m_valuuttaJalki{};
    std::array<double, 3> m_eurot{};
    std::array<double, 3> m_eurojenJalki{};
    double m_kurssi = 1;
    bool m_jalkitoimitus = false; // a back order was computed
};

// The back-order step inside the run's transaction: the document number N is kept in
// `alkuperainen`, the back order gets the next number (returned), and each row whose rest
// (Määrä - Toimitettu kpl) is left over (jaaJalkitoimitukseen) becomes a back-order row with the rest as its
// quantity and amounts recomputed for it; the back order's header, written by
// `otsikko(tunniste)` while the header block holds the back order's number and totals,
// is stored only when some row carries a rest; its discount is its share by `alennus`.
// The header block is put back afterwards.
QString tallennaJalkitoimitus(const Puoli& p, db::Database& kanta, const Rivit& toimitetut,
                              QString& alkuperainen, Alennusjako& alennus,
                              const std::function<void(const QString&)>& otsikko);

// The run of a dispatch or an arrival once its rows are settled: the stock-change log
// attached (a failure reported as `liitos`), then `teko` in one immediate transaction of
// the company database; `teko` takes the settled rows from memory and writes the working
// rows itself. A failure is reported once (by the failing step, else as `ajo`), everything
// is rolled back and the window state put back. True when it went through.
struct Raportti {
    int koodi;
    QString rutiini;
};
bool ajaKokonaan(const Puoli& p, Ikkunatila& tila, const Raportti& liitos, const Raportti& ajo,
                 const std::function<void(db::Database&)>& teko);

// The stored copy of the open document (gAvattuTunniste) deleted, header and rows, inside
// the run's transaction; returns its stored order date ("" when there was none). Nothing is
// deleted when another workstation has changed, dispatched, received or deleted the document
// since this window opened it (Muutosvahti::Muuttunut is thrown).
QString poistaTallennettu(const Puoli& p, db::Database& kanta);

// Appends one stored row: the five leading columns, then working column i into stored
// column i + 5 as far as both go.
void lisaaTallennettuRivi(db::Recordset& kohde, const QVariant (&alku)[5], const Rivit& rivit, int rivi);

// Today's date as the header grids show it.
QString tanaan();

// After a dispatch or an arrival the keys go where the user works next, the row grid, not
// to whatever followed the hidden button in tab order (the header's order number, where a
// Space blanked the number).
void rivitKayttoon(forms::Form& ikkuna, forms::Control& rivit);

} // namespace Toimitus::sisainen
