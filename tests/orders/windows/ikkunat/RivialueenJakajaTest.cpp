// The row area's splitter in both order windows, driven with the mouse: a press on the row
// panel's border drags the panel, and letting it go over the window moves the panel's top
// edge to that point while its bottom edge stays.
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/forms/Forms.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <vector>

namespace {

// Where a drop goes: a control (nullptr: the window's own area) and the point on it.
struct Pudotus {
    forms::Control* kohde;
    double x;
    double y;
};

class RivialueenJakaja : public tilausikkunatesti::Yritys {
  protected:
    // Presses on the row panel's border and lets the button go at the drop point.
    template <class W> void veda(W& w, const Pudotus& p) {
        h->mouseDown(w.pnlTuoterivit, 600, 15);
        if (p.kohde) {
            h->mouseMove(*p.kohde, p.x, p.y);
            h->mouseUp(*p.kohde, p.x, p.y);
        } else {
            h->mouseMove(w, p.x, p.y);
            h->mouseUp(w, p.x, p.y);
        }
        EXPECT_EQ(forms::input::dragSource(), nullptr);
    }
    // The point's distance from the top of the window's inner area.
    static double ikkunanY(const Pudotus& p) {
        double y = p.y;
        for (forms::Control* c = p.kohde; c; c = c->Container())
            y += c->Top();
        return y;
    }
    // Every drop point moves the panel's top edge there, keeps its bottom edge, and the
    // row grid follows; the panel is dragged back down onto its own grid in between.
    template <class W> void jokainenPudotusSiirtaaYlareunan(W& w, const std::vector<Pudotus>& pudotukset) {
        w.setWindowState(forms::vbNormal);
        w.Move(0, 0, 15000, 9000);
        const int alkuYla = w.pnlTuoterivit.Top();
        const int ala = alkuYla + w.pnlTuoterivit.Height();
        ASSERT_GT(w.pnlTuoterivit.Height(), 1000);
        for (const Pudotus& p : pudotukset) {
            const QString nimi = p.kohde ? p.kohde->Name() : QStringLiteral("the window");
            const double Y = ikkunanY(p);
            ASSERT_LT(Y, alkuYla) << nimi.toStdString();
            veda(w, p);
            EXPECT_EQ(w.pnlTuoterivit.Top(), Y) << nimi.toStdString();
            EXPECT_EQ(w.pnlTuoterivit.Top() + w.pnlTuoterivit.Height(), ala) << nimi.toStdString();
            EXPECT_EQ(w.grdTuoterivit.Height(), w.pnlTuoterivit.Height() - 60) << nimi.toStdString();
            // Back down: dropped on the row grid at the old top edge.
            veda(w, Pudotus{&w.grdTuoterivit, 200, alkuYla - w.pnlTuoterivit.Top() - w.grdTuoterivit.Top()});
            EXPECT_EQ(w.pnlTuoterivit.Top(), alkuYla) << nimi.toStdString();
            EXPECT_EQ(w.pnlTuoterivit.Top() + w.pnlTuoterivit.Height(), ala) << nimi.toStdString();
        }
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    }
    // Drops that must leave the panel where it is: at and below its bottom edge, on controls
    // that take no drops, and a drop of some other dragged control.
    template <class W>
    void pudotuksetJotkaEivatSiirra(W& w, std::initializer_list<forms::Control*> eiPudotuksia) {
        w.setWindowState(forms::vbNormal);
        w.Move(0, 0, 15000, 9000);
        const forms::Geometry ennen = w.pnlTuoterivit.geometry();
        const int ala = ennen.Top + ennen.Height;
        veda(w, Pudotus{nullptr, 100, double(ala)});
        veda(w, Pudotus{nullptr, 100, double(ala + 10)});
        veda(w, Pudotus{&w.grdTuoterivit, 100, double(ennen.Height - 30)});
        for (forms::Control* c : eiPudotuksia)
            veda(w, Pudotus{c, 10, 10});
        w.cmdAvaa.Drag(forms::vbBeginDrag);
        h->mouseMove(w, 100, 300);
        h->mouseUp(w, 100, 300);
        EXPECT_EQ(w.pnlTuoterivit.geometry(), ennen);
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

        // The place of the last drop stays through a resize, which gives the panel the height
        // down to the total strip again.
        veda(w, Pudotus{nullptr, 100, 3000});
        w.Move(0, 0, 15000, 10000);
        EXPECT_EQ(w.pnlTuoterivit.Top(), 3000);
        EXPECT_EQ(w.pnlTuoterivit.Top() + w.pnlTuoterivit.Height(), w.ScaleHeight() - 300);
        EXPECT_EQ(w.pnlLoppusumma.Top(), w.ScaleHeight() - 300);
    }
};

TEST_F(RivialueenJakaja, SalesWindowTakesTheDropOnEveryListedControl) {
    frmMyyntitilaus& w = myynti();
    jokainenPudotusSiirtaaYlareunan(w, {{nullptr, 9000, 4400},
                                        {&w.cmdTulosta, 10, 100},
                                        {&w.cmdTyhjennaLaskOs, 10, 100},
                                        {&w.cmdTyhjennaToimOs, 10, 100},
                                        {&w.txtAsno, 10, 100},
                                        {&w.txtTilAsno, 10, 100},
                                        {&w.txtToimAsno, 10, 100},
                                        {&w.Label1, 10, 100},
                                        {&w.Label2, 10, 100},
                                        {&w.Label3, 10, 100},
                                        {&w.pnlLaskOs, 10, 10},
                                        {&w.pnlToimOs, 10, 10},
                                        {&w.pnlSummat, 10, 10},
                                        {&w.grdLaskOs, 100, 200},
                                        {&w.grdToimOs, 100, 200},
                                        {&w.grdTilOs, 100, 200},
                                        {&w.grdSummat, 100, 200}});
}

TEST_F(RivialueenJakaja, PurchaseWindowTakesTheDropOnEveryListedControl) {
    frmOstotilaus& w = osto();
    jokainenPudotusSiirtaaYlareunan(w, {{nullptr, 9000, 4200},
                                        {&w.cmdTulosta, 10, 100},
                                        {&w.cmdTyhjennaTavToim, 10, 100},
                                        {&w.cmdTyhjennaNouto, 10, 100},
                                        {&w.txtTavToimNo, 10, 100},
                                        {&w.txtNoutoNo, 10, 100},
                                        {&w.Label1, 10, 100},
                                        {&w.Label2, 10, 100},
                                        {&w.Label3, 10, 100},
                                        {&w.pnlTavToim, 10, 10},
                                        {&w.pnlNouto, 10, 10},
                                        {&w.pnlSummat, 10, 10},
                                        {&w.grdTavToim, 100, 200},
                                        {&w.grdNouto, 100, 200},
                                        {&w.grdSummat, 100, 200}});
}

TEST_F(RivialueenJakaja, SalesWindowKeepsThePanelWhereNoDropMovesIt) {
    frmMyyntitilaus& w = myynti();
    pudotuksetJotkaEivatSiirra(w, {&w.grdMyOts1, &w.cmdAvaa, &w.pnlMaaraYht, &w.Label4});
}

TEST_F(RivialueenJakaja, PurchaseWindowKeepsThePanelWhereNoDropMovesIt) {
    frmOstotilaus& w = osto();
    pudotuksetJotkaEivatSiirra(w, {&w.grdOsOts1, &w.cmdAvaa, &w.pnlMaaraYht, &w.Label4});
}

} // namespace
