// The order windows as the registers and the order calculation see them: the controls of
// the sales and purchase windows that those routines read and set, the header arrays
// behind the windows' header grids, and the windows' shared guard flags. The order
// windows fill the control structs when they load and clear them when they unload; a
// routine that finds no window (accessor returns nullptr) has no order window to work on.
//
// Tests build a small stand-in window that owns these controls and registers itself:
// see tests/orders/calc/rivit/TestTilausikkuna.h (header-only, include it from any test
// folder as "tests/orders/calc/rivit/TestTilausikkuna.h").
//
//   if (auto* w = Tilausikkunat::myyntitilaus()) {
//       gLaskOs(0, 1) = "Oy Asiakas Ab";
//       w->grdLaskOs->Refresh();
//       w->datTuoterivit->Recordset().MoveLast();
//   }
#pragma once
#include "platform/forms/UnboundGrid.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include <functional>
#include <optional>

namespace forms {
class Form;
class TextBox;
class Panel3D;
class OptionButton;
class CommandButton;
class DataControl;
class TDBGrid;
class UnboundGrid;
} // namespace forms

namespace Tilausikkunat {

// ---- Header arrays -------------------------------------------------------------------
// A header block of an order window: values of any type indexed (row, column) from 0;
// column 0 holds the captions the grid shows, the other columns the values (Null is an
// invalid QVariant). It is the row provider of the window's unbound header grid, so a
// window binds with grdLaskOs.setRowProvider(&gLaskOs). Code that changes an array
// refreshes the grid afterwards (grid.Refresh()).
class Otsikkotaulu : public forms::GridRowProvider {
  public:
    // The grid reads its size from the two counters when they are given (the counters of
    // the first header block and the billing and delivery blocks), else from the array.
    explicit Otsikkotaulu(const short* sarakelaskuri = nullptr, const short* rivilaskuri = nullptr)
        : m_mc(sarakelaskuri), m_mr(rivilaskuri) {}

    // Allocates the array anew (the classic ReDim): every cell Null.
    void uudelleen(int sarakkeita, int riveja);
    int riveja() const { return m_riveja; }
    int sarakkeita() const { return m_sarakkeita; }
    // A cell; raises error 9 (subscript out of range) outside the array.
    QVariant& operator()(int rivi, int sarake);
    const QVariant& operator()(int rivi, int sarake) const;
    // Captions into column 0 of rows 0.., values of every other column Null.
    void asetaOtsikot(const QStringList& otsikot);
    // Empties the array (no rows, no columns), as before the first set-up.
    void tyhjenna() { uudelleen(0, 0); }

    // forms::GridRowProvider
    int rowCount() const override;
    int columnCount() const override;
    QVariant cell(int row, int col) const override;
    bool setCell(int row, int col, const QVariant& value) override;

  private:
    const short* m_mc;
    const short* m_mr;
    int m_riveja = 0;
    int m_sarakkeita = 0;
    QVector<QVariant> m_solut;
};

// Counters beside the arrays, read by the grids (column count "MC", row count "MR").
extern short MyOts1MC, MyOts1MR; // gMyOts1: 2 and 15 once set up
extern short OsOts1MC, OsOts1MR; // gOsOts1: 2 and 14 once set up
extern short LaskMR;             // gLaskOs: 6 once set up
extern short ToimMR;             // gToimOs: 5 once set up

// Sales window.
extern Otsikkotaulu gTilOs;    // orderer block, 2 x 6
extern Otsikkotaulu gLaskOs;   // billing block, 2 x 6 (rows LaskMR)
extern Otsikkotaulu gToimOs;   // delivery block, 2 x 5 (rows ToimMR)
extern Otsikkotaulu gMyOts1;   // first header block, 2 x 15 (MyOts1MC x MyOts1MR)
extern Otsikkotaulu gMySummat; // totals, 2 x 6
// Purchase window.
extern Otsikkotaulu gTavToim;  // goods-supplier block, 2 x 6
extern Otsikkotaulu gNouto;    // pick-up block, 2 x 5
extern Otsikkotaulu gOsOts1;   // first header block, 2 x 14 (OsOts1MC x OsOts1MR)
extern Otsikkotaulu gOsSummat; // totals, 2 x 6
extern Otsikkotaulu gRahti;    // costs, 4 x 4: percent, supplier's currency, euros
// The document discount percent of the open document, at full precision.
extern double gAlennusPros;
// The discount was given as an amount: gAlennusSumma is kept as given and the percent is
// taken from it; otherwise the percent is what was given.
extern bool gAlennusSummana;
extern double gAlennusSumma;

// Row captions of the blocks, in row order.
QStringList osoiteOtsikot(bool yTunnus); // "Nimi" .. "Puhelin" (+ "Y-tunnus")
QStringList summaOtsikotMyTi();          // "Alennus " + currency word in row 2
QStringList summaOtsikotOsTi();          // "Alennus" in row 2
QStringList rahtiOtsikot();              // "Rahti", "Tulli", "Muut kustannukset", "Yhteensä"

// The set-up of a caption/value block (the order windows' Alusta...Gridi routines): sets
// the counter (when given), re-creates the array with the captions in column 0 and Null
// in the value columns, empties the grid (when given) and puts its current cell on row 0,
// column 1.
void alustaLohko(Otsikkotaulu& taulu, const QStringList& otsikot, int sarakkeita,
                 forms::UnboundGrid* grid = nullptr, short* rivilaskuri = nullptr);

// ---- Shared state of the order windows -------------------------------------------------
// The last stored document number of each side, read from "mytino.oma" / "ostino.oma" by
// the stage start and written by numbering; the next document is offered its value + 1.
extern QString gViimeisinMyyntitilausnumero;
extern QString gViimeisinOstotilausnumero;
// Re-entry guards: the dispatch in progress, a document state being applied by code
// (its option's Click handler then asks nothing), a stock hand-back filling the current
// row. Start-up and resetSharedState() clear them.
extern bool gKirjataanLahetetyksi;
extern bool gAsetetaanTarjous;
extern bool gAsetetaanMyyntitilaus;
extern bool gAsetetaanLahetetty;
extern bool gAsetetaanLahete;
extern bool gAsetetaanOstotilaus;
extern bool gAsetetaanSaapunut;
extern bool gVarastotilanneRivilta;

// A product row handed to an order window by another window (the stock window's sell
// button, a sales order taken as the base of a purchase order): a product number with a
// quantity (none: the quantity cell is left as the lookup fills it), or, without a product
// number, a text-only row holding nimike.
struct Tulorivi {
    QString tuotenumero;
    std::optional<double> maara;
    QString nimike;
};

// ---- Window controls -----------------------------------------------------------------
// What both order windows have. Every pointer is set by the window on load; a member the
// window lacks stays nullptr.
struct Tilausikkuna {
    forms::Form* ikkuna = nullptr;                  // the window itself (Tag, Activate, WindowState, ...)
    forms::TextBox* txtAsiakkaanMuistio1 = nullptr; // memo of the chosen party
    forms::UnboundGrid* grdSummat = nullptr;        // totals over gMySummat / gOsSummat
    forms::TDBGrid* grdTuoterivit = nullptr;        // the row grid over datTuoterivit
    forms::DataControl* datTuoterivit = nullptr;    // working rows (myrividb.tmp / osrividb.tmp)
    forms::DataControl* datApuRivit = nullptr;      // auxiliary rows (myrivi2.tmp / osrivi2.tmp)
    forms::DataControl* datLaskenta = nullptr;      // one sum query at a time
    // Sum panels.
    forms::Panel3D* pnlMaaraYht = nullptr;
    forms::Panel3D* pnlYhtMkYht = nullptr;
    forms::Panel3D* pnlAleMkYht = nullptr;
    forms::Panel3D* pnlNtoMkYht = nullptr;
    forms::Panel3D* pnlAlvMkYht = nullptr;
    forms::Panel3D* pnlLoppusumma = nullptr;
    forms::Panel3D* pnlVaihe = nullptr;      // document state panel
    forms::Panel3D* pnlTuoterivit = nullptr; // row panel, the drag source of the subset grid
    // Hidden button whose GotFocus turns the window's Tag ("product;quantity;...") into rows.
    forms::CommandButton* cmdTagiTuoteriviksi = nullptr;
    // Adds the rows to the open document as if each were typed: product number, then
    // quantity, each looked up and recomputed. The first row fills the current row instead
    // of a new one while gVarastotilanneRivilta is set; the flag is cleared afterwards.
    std::function<void(const QVector<Tulorivi>&)> lisaaTuoterivit;
    // Side flag: true for the purchase window.
    bool osto = false;
};

// frmMyyntitilaus.
struct Myyntitilausikkuna : Tilausikkuna {
    forms::TextBox* txtAsno = nullptr;       // billing customer number
    forms::TextBox* txtToimAsno = nullptr;   // delivery customer (Enter looks it up)
    forms::TextBox* txtTilAsno = nullptr;    // orderer number
    forms::UnboundGrid* grdTilOs = nullptr;  // over gTilOs
    forms::UnboundGrid* grdLaskOs = nullptr; // over gLaskOs
    forms::UnboundGrid* grdToimOs = nullptr; // over gToimOs
    forms::UnboundGrid* grdMyOts1 = nullptr; // over gMyOts1
    forms::Panel3D* pnlMyytavissa = nullptr;
    // Fixed caption "Tuote tulee loppumaan kesken. Siitä on tehtävä ostotilaus."
    forms::Panel3D* pnlLoppuuKesken = nullptr;
    forms::OptionButton* optTarjous = nullptr;               // "Tarjous"
    forms::OptionButton* optMyyntitilaus = nullptr;          // "Myyntitilaus"
    forms::OptionButton* optLahetettyMyyntitilaus = nullptr; // "Lähetetty myyntitilaus"
    forms::OptionButton* optLahete = nullptr;                // "Lähete"
    forms::CommandButton* cmdKirjaaLahetetyksi = nullptr;    // "&Kirjaa lähetetyksi varastosta"
    // The Tunniste of the stored sales document the window holds for correction (its
    // stored rows are replaced by the window's on saving), "" for a new one or a note.
    std::function<QString()> tallennettuTunniste;
};

// frmOstotilaus.
struct Ostotilausikkuna : Tilausikkuna {
    Ostotilausikkuna() { osto = true; }
    forms::TextBox* txtTavToimNo = nullptr;                // goods supplier number
    forms::TextBox* txtNoutoNo = nullptr;                  // pick-up point (Enter looks it up)
    forms::UnboundGrid* grdTavToim = nullptr;              // over gTavToim
    forms::UnboundGrid* grdNouto = nullptr;                // over gNouto
    forms::UnboundGrid* grdOsOts1 = nullptr;               // over gOsOts1
    forms::UnboundGrid* grdRahti = nullptr;                // over gRahti
    forms::TextBox* txtValuuttakurssi = nullptr;           // euros per currency unit
    forms::TextBox* txtEurokurssi = nullptr;               // currency units per euro
    forms::CommandButton* cmdHinnoitaRiveittain = nullptr; // "Hinnoita riveittäin"
    forms::OptionButton* optOstoslista = nullptr;          // "Ostoslista"
    forms::OptionButton* optTarjouspyynto = nullptr;       // "Tarjouspyyntö"
    forms::OptionButton* optOstotilaus = nullptr;          // "Ostotilaus"
    forms::OptionButton* optSaapunutOstotilaus = nullptr;  // "Saapunut ostotilaus"
    forms::CommandButton* cmdKirjaaSaapuneeksi = nullptr;  // "Kirjaa saapuneeksi varastoon"
};

// The open window of each side, nullptr when that window is not loaded.
Myyntitilausikkuna* myyntitilaus();
Ostotilausikkuna* ostotilaus();
// The window of the running stage: "os" the purchase window, anything else the sales
// window; nullptr when it is not open.
Tilausikkuna* vaiheenIkkuna();
// The order windows register on load and pass nullptr on unload. The struct must live as
// long as the window (a member of the window class).
void asetaMyyntitilaus(Myyntitilausikkuna* ikkuna);
void asetaOstotilaus(Ostotilausikkuna* ikkuna);

} // namespace Tilausikkunat

using namespace Tilausikkunat; // the arrays and flags are read unqualified, as they were named
