// What the sales and purchase windows do alike: the resize of the row area, the keyboard
// command, the focus frame of the header grids, the totals and party grid set-up, the
// placing of the total panels, the SQL query menu captions, and the menu commands that the
// two windows share (stage, company, window, help and settings). Both windows have the
// controls by the same names, so these are templates over the window class.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/frmPulma.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/UnboundGrid.h"
#include "orders/windows/Myyntitilaus.h"
#include "registers/KoTiedostoValokuva.h"
#include "registers/Tilausikkunat.h"
#include "shell/Kaynnistys.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "shell/frmNumeroidenTarkistus.h"
#include "shell/frmPerustiedot.h"
#include "shell/frmTietoja.h"
#include "shell/frmTilastointitapa.h"
#include "shell/frmVapaaReuna.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QString>
#include <functional>

namespace Tilausikkunayhteiset {

// ---- Plain helpers (TilausikkunaYhteiset.cpp) ------------------------------------------
// Runs a menu or button command under the window's error trap (code, window name, routine).
void komento(int koodi, const QString& ikkuna, const QString& rutiini, const std::function<void()>& teko);
// The page number of the running print job, "Sivu " + page + "(" + pages + ")", printed on
// the current line so that it ends 2 scale units short of the printable width. A failure
// ends the job and is reported (5029, the window's name, "TulostaSivunumero").
void tulostaSivunumero(int sivuja, const QString& ikkuna);
// The caption of query menu entry n (1..40), which opens the report window's slot n − 1:
// "n - title" from "sqlkysely<n − 1>.oma", else "Kysely n (määrittämättä)".
QString sqlKyselynOtsikko(int n);
// The stage switch of the Työvaihe menus: the main window (with every child window) is
// unloaded and the chosen stage's launcher opens it again over the company database.
void vaihdaTyovaihe(const QString& koodi, int virhekoodi, const QString& ikkuna, const QString& rutiini);
// The party memo captions from the name of field 41 of Asiakkaat: the button and the label.
QString muistionKentta();
// Whether the role rule passes hide the menu: seller or viewer with "Piilota
// myyjätilastot" hide a statistics menu whose caption speaks of sellers.
bool myyjatilastoValikko(const QString& nimi, const QString& otsikko);

// The total panels under their row-grid columns (3, 6, 8, 9, 11, 12), counted from the
// grid's left edge less the columns scrolled out of view on the left; a panel whose column the
// grid does not show is hidden, one at the grid's edge cut there.
void sijoitaSummaluukut(forms::TDBGrid& grid, int gridinVasen, forms::Panel3D* paneelit[6]);

// ---- Templates over the window class ---------------------------------------------------

// The row grid fills its panel inside the panel's 30-twip border.
template <class W> void sovitaRivigridi(W& w) {
    w.grdTuoterivit.setHeight(std::max(0, w.pnlTuoterivit.Height() - 60));
}

// The drop of the row-area splitter: the dragged row panel's top edge goes to the drop
// point Y (twips from the top of the window's inner area) and its bottom edge stays. A drop
// at or below the bottom edge changes nothing: the panel cannot be turned inside out.
template <class W> void siirraRivialue(W& w, forms::Control& Source, double Y) {
    if (&Source != &w.pnlTuoterivit) return;
    const int T = w.pnlTuoterivit.Top();
    const int Hp = w.pnlTuoterivit.Height();
    const double N = Hp + T - Y;
    if (N > 0) {
        // Twips are whole: the drop point rounds as a classic assignment does (to even).
        w.pnlTuoterivit.setTop(static_cast<int>(std::nearbyint(Y)));
        w.pnlTuoterivit.setHeight(static_cast<int>(std::nearbyint(N)));
        sovitaRivigridi(w);
    }
    Source.Drag(forms::vbEndDrag);
}

// Resize: the row panel fills the width and reaches down to the total strip, which stands
// at the bottom; a window lower than that shows neither. The party memo widens with the
// window.
template <class W> void muutaKoko(W& w) {
    const int S = 300; // strip height
    const int G = 25;  // strip gap
    w.pnlTuoterivit.setLeft(0);
    w.pnlTuoterivit.setWidth(w.ScaleWidth());
    w.grdTuoterivit.Move(30, 30, std::max(0, w.pnlTuoterivit.Width() - 60), w.grdTuoterivit.Height());
    forms::Panel3D* paneelit[] = {&w.pnlMaaraYht, &w.pnlYhtMkYht, &w.pnlAleMkYht,
                                  &w.pnlNtoMkYht, &w.pnlAlvMkYht, &w.pnlLoppusumma};
    if (w.ScaleHeight() > w.pnlTuoterivit.Top() + S) {
        w.pnlTuoterivit.setHeight(w.ScaleHeight() - S - w.pnlTuoterivit.Top());
        sovitaRivigridi(w);
        for (forms::Panel3D* p : paneelit) {
            p->setTop(w.ScaleHeight() - S);
            p->setHeight(S - G);
        }
    } else {
        w.pnlTuoterivit.setHeight(0);
        w.grdTuoterivit.setHeight(0);
        for (forms::Panel3D* p : paneelit)
            p->setHeight(0);
    }
    if (w.Width() > w.txtAsiakkaanMuistio1.Left() + 200)
        w.txtAsiakkaanMuistio1.setWidth(w.Width() - w.txtAsiakkaanMuistio1.Left() - 200);
    // The total boxes follow the grid's new width.
    sijoitaSummaluukut(w.grdTuoterivit, w.grdTuoterivit.Left(), paneelit);
    // The sales window's stock lines end at the window's edge, so their centred text shows
    // whole in a window narrower than the lines' own width.
    if constexpr (requires { w.pnlMyytavissa; }) {
        constexpr int kLuukunLeveys = 9645;
        for (forms::Panel3D* p : {&w.pnlMyytavissa, &w.pnlLoppuuKesken})
            p->setWidth(std::clamp(w.ScaleWidth() - p->Left() - 60, 0, kLuukunLeveys));
    }
    // So does the purchase window's line of the current row's product: past the edge of a
    // window on a 1024 x 768 screen it gave the whole window scroll bars, and the total boxes
    // went under the sideways one.
    if constexpr (requires { w.lblTuoteNoJaNimike; }) {
        constexpr int kRivinTuotteenLeveys = 4000;
        w.lblTuoteNoJaNimike.setWidth(
            std::clamp(w.ScaleWidth() - w.lblTuoteNoJaNimike.Left() - 60, 0, kRivinTuotteenLeveys));
    }
}

// The keyboard command: F7, or Enter with Shift, goes to column 0 of the new row of the
// row grid. Each step is allowed to fail on its own (no rows yet, a grid that refuses the
// row) and the next one still runs.
template <class W> void nappainkomento(W& w, int keyCode, int shift) {
    if (!(keyCode == forms::vbKeyF7 || (keyCode == forms::vbKeyReturn && shift == 1))) return;
    auto yrita = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const korvio::RuntimeError&) {
        }
    };
    yrita([&] { w.grdTuoterivit.SetFocus(); });
    yrita([&] { w.datTuoterivit.Recordset().MoveLast(); });
    // The new-row line, counted from the first record: once the rows fill the grid it is
    // below the shown rows, and a move relative to the shown rows would stay on the last
    // row, so the next product typed would overwrite it.
    yrita([&] { w.grdTuoterivit.setCurrentRow(w.grdTuoterivit.ApproxCount()); });
    yrita([&] { w.grdTuoterivit.setCol(0); });
}

// The focus frame: a header grid's panel is raised while the grid has the focus.
inline void kehys(forms::Control& grid, forms::Panel3D& paneeli) {
    grid.GotFocus = [&paneeli] { paneeli.setBevelOuter(2); };
    grid.LostFocus = [&paneeli] { paneeli.setBevelOuter(1); };
}

// The look of the unbound header, party, totals and cost grids: no record selectors, no
// column headers, rows low enough that a whole block shows without scrolling.
void otsikkogridinUlkoasu(forms::UnboundGrid& grid);

// A header or party block: captions in column 0, Null values, the grid's columns sized and
// its current cell on row 0, column 1.
void alustaLohkoGridiin(Tilausikkunat::Otsikkotaulu& taulu, const QStringList& otsikot, forms::UnboundGrid& grid,
                        short* rivilaskuri, int leveys0, int leveys1, bool oikealle);

// Role rule 2/3 over the whole menu tree of the window, submenus and array items included:
// a statistics menu that speaks of sellers is hidden, every other menu made visible again,
// except the menus the role's own menu rules hide and those named in pysyvatPiilossa.
void myyjatilastotPiiloon(forms::Form& ikkuna, const QStringList& pysyvatPiilossa = {});

// Commits the cell edit pending in each of the header grids that take typed values, in
// the order given, into its header block; the row and totals grids are left alone.
void kirjaaOtsikkogridit(std::initializer_list<forms::Grid*> gridit);

// The statistics menus' set-up of the window load (the captions and further items of the
// statistics arrays), installed by the statistics; unset, the arrays keep their design item.
std::function<void(forms::Form&)>& tilastovalikonAlustus();

// What the Määritä menu's print settings open ("&Fontit...", "&Logo...", "Vasen marginaali
// tilauslomakkeeseen..."), installed by printing; an item whose routine is unset stays greyed.
struct Tulostusasetukset {
    std::function<void()> fontit;
    std::function<void()> logot;
    std::function<void()> vasenMarginaali;
    // "Ta&rrat..." of the sales window: label sheets of the order's rows.
    std::function<void()> tarrat;
    // Joins a new order window's print buttons and menu items to their commands.
    std::function<void(forms::Form&)> tulostuskomennot;
    // The cash receipt of the sales window, printed by the cash sale once the order is a
    // sent order.
    std::function<void(forms::Form&)> kateiskuitti;
};
Tulostusasetukset& tulostusasetukset();

// The receivables-ledger members of the two windows (the invoice list of a chosen period on
// screen, the mailing labels of a period or of the session), installed by the product
// family's ledger routines. A member whose routine is not installed reports error 91.
struct Reskontrajasenet {
    std::function<void()> valitultaJaksoltaRuudulle;
    std::function<void(const QString& ikkuna, int tila)> postitustarrat;
};
Reskontrajasenet& reskontrajasenet();
// Joins the three menu items to the installed routines, greying those without one.
void liitaTulostusasetukset(forms::Menu& fontit, forms::Menu& logot, forms::Menu& vasenMarginaali);
// Joins the window's print commands, or, with printing not installed, greys the given
// items with the reason in their tooltip.
void liitaTulostuskomennot(forms::Form& ikkuna, std::initializer_list<forms::Control*> kohteet);


// What the two order windows do alike as windows: the resize, the keyboard command from the
// window's own keys, the window places written when it closes, the SQL query menu captions
// and party memo captions of the load, and the role rules both windows apply the same way.
// W is the window class itself (frmMyyntitilaus or frmOstotilaus), which declares the
// controls by the same names.
template <class W> class Tilausikkunapohja : public forms::Form {
  public:
    Tilausikkunapohja(const QString& nimi, const QString& paikat) : forms::Form(nimi), m_paikat(paikat) {}

    // The keyboard command: F7, or Enter with Shift, goes to the new row of the row grid.
    void LsNappainkomennot(int& KeyCode, int& Shift) { nappainkomento(ikkuna(), KeyCode, Shift); }

  protected:
    // The window's drop: only the row panel's splitter drops here.
    void Form_DragDrop(forms::Control& Source, double X, double Y) override {
        (void)X;
        EuroBasYht2::suojattu(5068, Name(), QStringLiteral("Form_DragDrop"),
                              [&] { siirraRivialue(ikkuna(), Source, Y); });
    }
    // The row-area splitter: any mouse button on the row panel's border starts dragging the
    // panel, and a drop on one of the given controls (each with its error code) reaches the
    // window's drop at the window's own Y, the tops of the control and of what holds it added.
    // Other controls take no drops.
    void kytkeRivialueenJakaja(std::initializer_list<std::pair<forms::Control*, int>> pudotukset) {
        W& w = ikkuna();
        w.pnlTuoterivit.MouseDown = [this](int, int, double, double) {
            EuroBasYht2::suojattu(5157, Name(), QStringLiteral("pnlTuoterivit_MouseDown"),
                                  [this] { ikkuna().pnlTuoterivit.Drag(forms::vbBeginDrag); });
        };
        for (const auto& [kohde, koodi] : pudotukset) {
            forms::Control* c = kohde;
            const int k = koodi;
            c->DragDrop = [this, c, k](forms::Control& Source, double X, double Y) {
                EuroBasYht2::suojattu(k, Name(), c->Name() + QStringLiteral("_DragDrop"), [&] {
                    double y = Y;
                    for (forms::Control* p = c; p; p = p->Container())
                        y += p->Top();
                    Form_DragDrop(Source, X, y);
                });
            };
        }
    }
    void Form_Resize() override {
        EuroBasYht2::suojattu(5070, Name(), QStringLiteral("Form_Resize"), [this] { muutaKoko(ikkuna()); });
    }
    // The window works while it shows its header blocks, the row grid's caption row with a
    // few rows under it (and its sideways scroll bar) and the total strip (see muutaKoko);
    // lower, it shows no rows at all.
    forms::Geometry leastWorkingSize() const override {
        const W& w = static_cast<const W&>(*this);
        constexpr int kReunat = 60, kRivit = 6, kNauha = 300;
        return {0, 0, 0,
                (Height() - ScaleHeight()) + w.pnlTuoterivit.Top() + kReunat +
                    kRivit * w.grdTuoterivit.RowHeight() + kNauha};
    }
    void Form_KeyUp(int& KeyCode, int Shift) override {
        (void)Shift;
        int vaihto = 0; // the window passes no shift state: only F7 acts from here
        LsNappainkomennot(KeyCode, vaihto);
    }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        (void)Cancel;
        (void)UnloadMode;
        EuroBasYhteinen::se_TallennaIkkunoidenPaikat(m_paikat);
    }

    // Load steps both windows share: the 40 query items with their captions, the memo
    // captions from field 41 of Asiakkaat, and the seller's and viewer's statistics, the
    // Määritä menu and the SQL-creation item hidden by role option.
    void alustaKyselytJaMuistio() {
        W& w = ikkuna();
        for (int n = 1; n <= 40; ++n) {
            if (n > 1) {
                w.mnuSQLKysely.Load(n);
                w.mnuSQLKysely[n].setVisible(true);
            }
            w.mnuSQLKysely[n].setCaption(sqlKyselynOtsikko(n));
        }
        const QString kentta = muistionKentta();
        w.cmdTallennaMuistio1.setCaption(QStringLiteral("Tallenna ") + kentta + QStringLiteral("-kenttään"));
        w.lblAsiakkaanMuistio1.setCaption(QStringLiteral("Asiakkaan ") + kentta + QStringLiteral(":"));
    }
    // The controls both windows have, into the window's part of the order-window interface,
    // and the keyboard command from the given header controls (without the shift state) and
    // from the row grid (with it, so Shift+Enter works there).
    void taytaYhteiset(Tilausikkunat::Tilausikkuna& l, std::initializer_list<forms::Control*> otsikot) {
        W& w = ikkuna();
        l.ikkuna = &w;
        l.txtAsiakkaanMuistio1 = &w.txtAsiakkaanMuistio1;
        l.grdSummat = &w.grdSummat;
        l.grdTuoterivit = &w.grdTuoterivit;
        l.datTuoterivit = &w.datTuoterivit;
        l.datApuRivit = &w.datApuRivit;
        l.datLaskenta = &w.datLaskenta;
        l.pnlMaaraYht = &w.pnlMaaraYht;
        l.pnlYhtMkYht = &w.pnlYhtMkYht;
        l.pnlAleMkYht = &w.pnlAleMkYht;
        l.pnlNtoMkYht = &w.pnlNtoMkYht;
        l.pnlAlvMkYht = &w.pnlAlvMkYht;
        l.pnlLoppusumma = &w.pnlLoppusumma;
        l.pnlVaihe = &w.pnlVaihe;
        l.pnlTuoterivit = &w.pnlTuoterivit;
        l.cmdTagiTuoteriviksi = &w.cmdTagiTuoteriviksi;
        for (forms::Control* c : otsikot)
            c->KeyUp = [this](int& key, int) {
                int vaihto = 0;
                LsNappainkomennot(key, vaihto);
            };
        w.grdTuoterivit.KeyUp = [this](int& key, int shift) { LsNappainkomennot(key, shift); };
    }
    // The role rules of the sales window's load, in the order of the role table.
    void myyntiikkunanRoolisaannot() {
        using Aloitus::fe_Optio;
        W& w = ikkuna();
        const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
        const bool varasto = rooli == Aloitus::Rooli::Varastotyontekija;
        const bool myyja = rooli == Aloitus::Rooli::Myyja;
        const bool katsoja = rooli == Aloitus::Rooli::Katsoja;
        if (varasto) w.pnlSummat.setVisible(false);
        yhteisetRoolisaannot(varasto, myyja, katsoja, {});
        w.mnuSiirtotiedosto.setVisible(
            !((varasto && fe_Optio(QStringLiteral("chkVarastoPiilotaLahetteetLaskutukseen"))) ||
              (myyja && fe_Optio(QStringLiteral("chkMyyjaPiilotaLahetteetLaskutukseen"))) ||
              (katsoja && fe_Optio(QStringLiteral("chkKatsojaPiilotaLahetteetLaskutukseen")))));
        if (varasto && fe_Optio(QStringLiteral("chkVarastoMyTuotAsi"))) {
            w.mnu2tilasto.setVisible(true);
        } else {
            if (myyja) {
                w.mnuTilasto.setVisible(!fe_Optio(QStringLiteral("chkMyyjaPiilotaKokoTilasto")));
            } else if (katsoja) {
                for (forms::Menu* m : {&w.mnuTulostaMyyntitilaus, &w.mnuTulostaOmalomake,
                                       &w.mnuVarastotilanneIlmanOstohintoja, &w.mnuVarastotilanneluettelo,
                                       &w.mnuVarastonArvo, &w.mnuTulostaTarrat, &w.mnuTulostaEraajona})
                    m->setVisible(false);
                w.mnuTilasto.setVisible(!fe_Optio(QStringLiteral("chkKatsojaPiilotaKokoTilasto")));
            }
            w.mnu2tilasto.setVisible(false);
        }
        if (katsoja) {
            w.txtAsno.setEnabled(true);
            w.grdLaskOs.setEnabled(true);
            w.grdTuoterivit.setEnabled(true);
            w.grdTuoterivit.setAllowAddNew(true);
            w.grdTuoterivit.setAllowUpdate(true);
        }
    }
    // The role rules of the purchase window's load. "Järjestä tuoterivit" has no command in
    // this window and stays hidden whatever the statistics pass shows.
    void ostoikkunanRoolisaannot() {
        using Aloitus::fe_Optio;
        W& w = ikkuna();
        const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
        const bool paa = rooli == Aloitus::Rooli::Paakayttaja;
        const bool varasto = rooli == Aloitus::Rooli::Varastotyontekija;
        const bool myyja = rooli == Aloitus::Rooli::Myyja;
        const bool katsoja = rooli == Aloitus::Rooli::Katsoja;
        if (!paa && !katsoja) {
            w.pnlSummat.setVisible(false);
            w.pnlRahti.setVisible(false);
            w.cmdHinnoitaRiveittain.setVisible(false);
        }
        yhteisetRoolisaannot(varasto, myyja, katsoja, {QStringLiteral("mnuJarjestaTuoterivit")});
        w.mnu2tilasto.setVisible(varasto && fe_Optio(QStringLiteral("chkVarastoMyTuotAsi")));
        if (katsoja) {
            w.mnuTulosta.setVisible(false);
            w.mnuTulostaEraAjona.setVisible(false);
            w.mnuTilasto.setVisible(!fe_Optio(QStringLiteral("chkKatsojaPiilotaKokoTilasto")));
            w.mnu2tilasto.setVisible(false);
        }
    }
    // The window load around its set-up steps: the role's restrictions come first, so that
    // a step that fails leaves the window no more open than the role allows; after the
    // set-up, whatever it did, they run once more with the price hiding, so that the
    // statistics items and grid columns the set-up added are covered as well.
    template <class Alku, class Asetus, class Saannot>
    void lataaRoolinMukaan(Alku alku, Asetus asetus, Saannot saannot) {
        W& w = ikkuna();
        EuroBasYht2::suojattu(5069, Name(), QStringLiteral("Form_Load"), [&] {
            alku();
            saannot();
            if (tilastovalikonAlustus()) tilastovalikonAlustus()(w);
            asetus();
        });
        EuroBasYht2::suojattu(5069, Name(), QStringLiteral("Form_Load"), [&] {
            saannot();
            Aloitus::PiilotaHintatiedotGridista(w);
        });
        forms::setMousePointer(forms::vbDefault);
    }

  private:
    // Rules 2, 3, 5 and 6, alike in both windows.
    void yhteisetRoolisaannot(bool varasto, bool myyja, bool katsoja, const QStringList& pysyvatPiilossa) {
        using Aloitus::fe_Optio;
        W& w = ikkuna();
        if ((myyja && fe_Optio(QStringLiteral("chkMyyjaPiilotaMyyjatilastot"))) ||
            (katsoja && fe_Optio(QStringLiteral("chkKatsojaPiilotaMyyjatilastot"))))
            myyjatilastotPiiloon(w, pysyvatPiilossa);
        w.mnuMaarita.setVisible(!((varasto && fe_Optio(QStringLiteral("chkVarastoPiilotaMaarita"))) ||
                                  (myyja && fe_Optio(QStringLiteral("chkMyyjaPiilotaMaarita"))) ||
                                  (katsoja && fe_Optio(QStringLiteral("chkKatsojaPiilotaMaarita")))));
        w.mnuSQLkyselytilasto.setVisible(!((myyja && fe_Optio(QStringLiteral("chkMyyjaPiilotaSQLluonti"))) ||
                                           (katsoja && fe_Optio(QStringLiteral("chkKatsojaPiilotaSQLluonti")))));
    }
    W& ikkuna() { return static_cast<W&>(*this); }
    QString m_paikat;
};

// The menu commands both windows share: stage, company, quit, window arrangement and places,
// the product photo, help and the company's settings dialogs; and the design captions of
// the statistics and query arrays.
template <class W>
void kytkeYhteisetValikot(W& w, const QString& ikkuna, const QString& paikat, forms::Menu& valokuva) {
    w.mnuTuotteenVarastotilanne.setShortcut(QStringLiteral("{F2}"));
    w.mnuVarastotilanneIlmanOstohintoja.setShortcut(QStringLiteral("{F3}"));
    valokuva.setShortcut(QStringLiteral("{F4}"));
    w.mnuIkkuna.setWindowList(true);
    w.mnuMyyntitilasto[0].setCaption(QStringLiteral("Myyntitilasto 1"));
    w.mnuToimOsTilasto[0].setCaption(QStringLiteral("ToimOsTilasto1"));
    w.mnuTilaajaTilasto[0].setCaption(QStringLiteral("TilaajaTilasto1"));
    w.mnuKatetilasto[0].setCaption(QStringLiteral("Katetilasto 1"));
    w.mnuToimOsKatetilasto[0].setCaption(QStringLiteral("KateToimOs1"));
    w.mnuTilaajaKatetilasto[0].setCaption(QStringLiteral("KateTilaaja1"));
    w.mnuLahetystilasto[0].setCaption(QStringLiteral("Lähetystilasto 1"));
    w.mnuOstotilasto[0].setCaption(QStringLiteral("Ostotilasto 1"));
    w.mnuVastaanottotilasto[0].setCaption(QStringLiteral("Vastaanottotilasto 1"));
    w.mnuSQLKysely[1].setCaption(QStringLiteral("Kysely 1 (määrittämättä)"));

    // Work stage, company and quitting.
    w.mnuTyovaiheAsiakaskortisto.Click = [ikkuna] {
        vaihdaTyovaihe(QStringLiteral("ak"), 5143, ikkuna, QStringLiteral("mnuTyovaiheAsiakaskortisto_Click"));
    };
    w.mnuTyovaiheTuotekortisto.Click = [ikkuna] {
        vaihdaTyovaihe(QStringLiteral("tk"), 5145, ikkuna, QStringLiteral("mnuTyovaiheTuotekortisto_Click"));
    };
    w.mnuTyovaiheToimittajakortisto.Click = [ikkuna] {
        vaihdaTyovaihe(QStringLiteral("mk"), 5145, ikkuna, QStringLiteral("mnuTyovaiheToimittajakortisto_Click"));
    };
    w.mnuTyovaiheMyynti.Click = [ikkuna] {
        vaihdaTyovaihe(QStringLiteral("my"), 5145, ikkuna, QStringLiteral("mnuTyovaiheMyynti_Click"));
    };
    w.mnuTyovaiheOsto.Click = [ikkuna] {
        vaihdaTyovaihe(QStringLiteral("os"), 5145, ikkuna, QStringLiteral("mnuTyovaiheOsto_Click"));
    };
    w.mnuPikakortistoTasta.Click = [] { Tyovaihe::PikakortistoTasta(); };
    w.mnuPikakortistoValitusta.Click = [] { Tyovaihe::PikakortistoValitusta(); };
    w.mnuYritysVaihdaYritys.Click = [ikkuna] { Tyovaihe::VaihdaYritys(ikkuna); };
    w.mnuTiedostoLopeta.Click = [ikkuna] {
        komento(5127, ikkuna, QStringLiteral("mnuTiedostoLopeta_Click"), [] { Aloitus::Lopeta(); });
    };

    // Windows.
    w.mnuIkkunaSyotto.Click = [&w, ikkuna] {
        komento(5117, ikkuna, QStringLiteral("mnuIkkunaSyotto_Click"),
                     [&w] { w.setWindowState(forms::vbMaximized); });
    };
    w.mnuIkkunaSuositus.Click = [&w, ikkuna] {
        komento(5116, ikkuna, QStringLiteral("mnuIkkunaSuositus_Click"), [&w] {
            w.setWindowState(forms::vbNormal);
            Myyntitilaus::IkkunatSuositusasetelmaan();
        });
    };
    auto jarjesta = [ikkuna](int koodi, const QString& rutiini, int tapa) {
        komento(koodi, ikkuna, rutiini, [tapa] {
            if (frmMDI* mdi = forms::loadedInstance<frmMDI>()) mdi->Arrange(tapa);
        });
    };
    w.mnuIkkunaLimittain.Click = [jarjesta] { jarjesta(5115, QStringLiteral("mnuIkkunaLimittain_Click"), forms::vbCascade); };
    w.mnuIkkunaVierekkain.Click = [jarjesta] {
        jarjesta(5118, QStringLiteral("mnuIkkunaVierekkain_Click"), forms::vbTileHorizontal);
    };
    w.mnuIkkunaJarjesta.Click = [jarjesta] {
        jarjesta(5114, QStringLiteral("mnuIkkunaJarjesta_Click"), forms::vbArrangeIcons);
    };
    w.mnuIkkunatTallenna.Click = [paikat] { EuroBasYhteinen::se_TallennaIkkunoidenPaikat(paikat); };
    w.mnuLueIkkunoidenPaikat.Click = [paikat] { EuroBasYhteinen::se_LueIkkunoidenPaikat(paikat); };
    valokuva.Click = [&w] {
        QString tuote;
        try {
            auto rs = w.datTuoterivit.Recordset();
            if (!rs.Eof() && !rs.Bof()) tuote = rs[QStringLiteral("Tuotenumero")].Value().toString();
        } catch (const korvio::RuntimeError&) {
        }
        KoTiedosto::NaytaValokuva(tuote);
    };

    // Help.
    w.mnuOhjeEtatuki.Click = [] { kaukotuki::skauko_KaynnistaAsenna(); };
    w.mnuTukisivut.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(0); };
    w.mnuPaivitaOhjelmaNetista.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(1); };
    w.mnuAvaaOhjekirja.Click = [] { EuroBasYhteinen::se_AvaaNettisivu(3); };
    w.mnuOhjeTietoja.Click = [ikkuna] {
        komento(5123, ikkuna, QStringLiteral("mnuOhjeTietoja_Click"),
                     [] { forms::instance<frmTietoja>().Show(forms::vbModal); });
    };

    // Settings dialogs of the company.
    w.mnuMaaritaPerustiedot.Click = [ikkuna] {
        komento(5120, ikkuna, QStringLiteral("mnuMaaritaPerustiedot_Click"), [] { frmPerustiedot::avaa(); });
    };
    w.mnuMaaritaVapTxtAlku.Click = [] { frmVapaaReuna::avaa(); };
    w.mnuMaaritaNumeroidenTarkistus.Click = [] { frmNumeroidenTarkistus::avaa(); };
    w.mnuMaaritaTilastointitapa.Click = [] { frmTilastointitapa::avaa(); };
}

} // namespace Tilausikkunayhteiset
