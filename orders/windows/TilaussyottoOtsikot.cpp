// Header, party and totals grids of the order windows: the unsaved-changes mark, the click
// that takes the focus, the captured cell text of the party grids, the delivery week of
// the first header block, the discount typed into the totals grid, and the commit of the
// pending header edits before saving.
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/TilaussyottoSisainen.h"

#include "foundation/EuroBasYht2.h"
#include "orders/calc/Hakutulos.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/SyottoSummat.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/Toimitusviikko.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/runtime/RuntimeError.h"

namespace Tilaussyotto {

// Wires the header, party and totals grids of both windows and carries typed cells into the global
// blocks behind them. An edit first raises the shared unsaved-changes mark, then the column-update
// handlers store the cell, derive what depends on it and redraw the grid. These strings receive
// the text of a party cell at the moment it is committed. The kytke functions are the entry
// points: they attach all handlers of a window and register VarmistaGriditiedot as a hook, through
// which saving can commit edits still open in the grids.
QString gMuokattuTilOs, gMuokattuLaskOs, gMuokattuToimOs, gMuokattuTavToim, gMuokattuNouto;

namespace sisainen {

void merkitseMuutos() {
    LsGlobaalit::gMuutoksiaTallentamatta = true;
}

// For steps that may fail without harm, such as moving the focus or the row. Only
// korvio::RuntimeError is swallowed; other exceptions pass through.
void yrita(const std::function<void()>& f) {
    try {
        f();
    } catch (const korvio::RuntimeError&) {
    }
}

void otsikkogridi(forms::UnboundGrid& grid, bool muutos, QString* muokattu) {
    if (muutos) grid.Change = [] { merkitseMuutos(); };
    grid.Click = [&grid] {
        // A click does not pull the focus while gPoimintaKesken is set, nor when the grid already
        // has it.
        if (grid.parentForm().ActiveControl() != &grid && !LsGlobaalit::gPoimintaKesken)
            yrita([&grid] { grid.SetFocus(); });
    };
    // The pointer is stored in the handler, so it must point to something that outlives the grid;
    // the callers pass the namespace-level strings. Grids given nullptr keep no such text.
    if (muokattu)
        grid.BeforeColUpdate = [&grid, muokattu](int col, const QVariant&, int&) {
            *muokattu = grid.Columns(col).Text();
        };
}

void ots1Solu(forms::UnboundGrid& grid, Tilausikkunat::Otsikkotaulu& taulu, int sarake,
              const QString& ikkuna) {
    EuroBasYht2::suojattu(5084, ikkuna, grid.Name() + QStringLiteral("_AfterColUpdate"), [&] {
        // The row is remembered before Refresh, which may move the cursor, and is set again
        // afterwards.
        const int r = grid.Row();
        if (sarake == 1) {
            taulu(r, 1) = grid.Columns(1).Text();
            grid.Refresh();
            yrita([&] { grid.setRow(r); });
        }
        // Row 10 holds the delivery week and row 9 the day derived from it, so typing a week
        // rewrites both. The size check keeps a block with ten rows or fewer from being written at
        // index 10.
        if (grid.Row() == 10 && taulu.riveja() > 10) {
            const QString viikko = grid.Columns(1).Text();
            taulu(9, 1) = Toimitusviikko::kvx_ViikkoPaivaksi(viikko);
            taulu(10, 1) = viikko;
            grid.Refresh();
            yrita([&] { grid.setRow(10); });
        }
    });
}

void summaSolu(forms::UnboundGrid& grid, bool osto, int sarake, const QString& ikkuna) {
    if (sarake != 1) return;
    EuroBasYht2::suojattu(5090, ikkuna, QStringLiteral("grdSummat_AfterColUpdate"), [&] {
        Tilausikkunat::Otsikkotaulu& taulu = osto ? gOsSummat : gMySummat;
        const int r = grid.Row();
        // The typed figure has to be in the block before the totals are recomputed. The argument
        // is true only when row 1 was edited, which tells the calculation that this figure came
        // from the user.
        taulu(r, 1) = grid.Columns(1).Text();
        if (osto)
            Syotto::LaskeLoppusummatOsTi(r == 1);
        else
            Syotto::LaskeLoppusummat(r == 1);
        grid.Refresh();
        yrita([&] { grid.setRow(r); });
    });
}

void vahvista(std::initializer_list<forms::Grid*> gridit) {
    // Each grid is updated in its own yrita, so one that refuses its edit does not keep the later
    // ones from being committed.
    for (forms::Grid* g : gridit)
        yrita([g] { g->Update(); });
    // The last grid in the list gets the focus, so the order of the callers' lists matters. The
    // size check keeps an empty list from being read before its start.
    if (gridit.size() > 0) yrita([&] { (*(gridit.end() - 1))->SetFocus(); });
}

} // namespace sisainen

using namespace sisainen;

void kytkeOtsikot(frmMyyntitilaus& w) {
    const QString ikkuna = w.Name();
    otsikkogridi(w.grdMyOts1, true, nullptr);
    otsikkogridi(w.grdTilOs, true, &gMuokattuTilOs);
    otsikkogridi(w.grdLaskOs, true, &gMuokattuLaskOs);
    otsikkogridi(w.grdToimOs, true, &gMuokattuToimOs);
    w.grdMyOts1.AfterColUpdate = [&w, ikkuna](int c) { ots1Solu(w.grdMyOts1, gMyOts1, c, ikkuna); };
    w.grdSummat.Change = [] { merkitseMuutos(); };
    w.grdSummat.AfterColUpdate = [&w, ikkuna](int c) { summaSolu(w.grdSummat, false, c, ikkuna); };
    kehys(w.grdSummat, w.pnlSummat);
}

void kytkeOtsikot(frmOstotilaus& w) {
    const QString ikkuna = w.Name();
    // Typing into the purchase header marks the document as changed too: a user expects
    // the question on close whatever field was edited.
    otsikkogridi(w.grdOsOts1, true, nullptr);
    otsikkogridi(w.grdTavToim, true, &gMuokattuTavToim);
    otsikkogridi(w.grdNouto, true, &gMuokattuNouto);
    w.grdOsOts1.AfterColUpdate = [&w, ikkuna](int c) { ots1Solu(w.grdOsOts1, gOsOts1, c, ikkuna); };
    w.grdSummat.Change = [] { merkitseMuutos(); };
    w.grdSummat.AfterColUpdate = [&w, ikkuna](int c) { summaSolu(w.grdSummat, true, c, ikkuna); };
    kehys(w.grdSummat, w.pnlSummat);
    kehys(w.grdOsOts1, w.pnlOsOts1);
}

void VarmistaGriditiedot(frmMyyntitilaus& w) {
    EuroBasYht2::suojattu(5035, QStringLiteral("frmMyyntitilaus:VarmistaGriditiedot"),
                          QStringLiteral("VarmistaGriditiedot"), [&w] {
                              // The header grid stands last and therefore ends up with the focus.
                              vahvista({&w.grdTilOs, &w.grdLaskOs, &w.grdToimOs, &w.grdMyOts1});
                          });
}

void VarmistaGriditiedot(frmOstotilaus& w) {
    EuroBasYht2::suojattu(5035, QStringLiteral("frmOstotilaus"), QStringLiteral("VarmistaGriditiedot"), [&w] {
        vahvista({&w.grdTavToim, &w.grdNouto, &w.grdOsOts1});
    });
}

void kytke(frmMyyntitilaus& w) {
    kytkeOtsikot(w);
    kytkeOsapuolet(w);
    kytkeRivit(w);
    // The hook captures nothing and gets the window as an argument, so it does not hold on to the
    // window wired here.
    Tallennus::koukut().varmistaGriditiedotMyTi = [](frmMyyntitilaus& m) { VarmistaGriditiedot(m); };
}

void kytke(frmOstotilaus& w) {
    kytkeOtsikot(w);
    kytkeOsapuolet(w);
    kytkeRivit(w);
    kytkeKulut(w);
    Tallennus::koukut().varmistaGriditiedotOsTi = [](frmOstotilaus& o) { VarmistaGriditiedot(o); };
}

} // namespace Tilaussyotto
