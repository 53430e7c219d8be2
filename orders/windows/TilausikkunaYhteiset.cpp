/*
 * Helpers the two order windows call for commands, menus, header grids and total panels. Commands
 * run through an error trap that also resets the mouse pointer. The print, ledger and statistics
 * hooks live in function-local statics: one copy serves all the windows, it starts empty, and its
 * installer assigns through the returned reference. The code that attaches menus therefore tests
 * each hook before using it, and greys the items that have none.
 */
#include "orders/windows/TilausikkunaYhteiset.h"

#include "platform/db/Database.h"
#include "platform/forms/Menu.h"
#include "platform/print/Printer.h"
#include "platform/runtime/RuntimeError.h"
#include "shell/Aloitus.h"
#include "shell/Roolit.h"
#include "shell/Tyovaihe.h"

#include <algorithm>

using namespace Globaalit;

namespace Tilausikkunayhteiset {

// The pointer is reset after the trap rather than inside `teko`, so a command that sets the
// hourglass need not restore it itself.
void komento(int koodi, const QString& ikkuna, const QString& rutiini, const std::function<void()>& teko) {
    EuroBasYht2::suojattu(koodi, ikkuna, rutiini, teko);
    forms::setMousePointer(forms::vbDefault);
}

void tulostaSivunumero(int sivuja, const QString& ikkuna) {
    try {
        print::Printer& p = print::printer();
        const QString teksti = QStringLiteral("Sivu ") + QString::number(p.Page()) + QLatin1Char('(') +
                               QString::number(sivuja) + QLatin1Char(')');
        // With a printable width of 100 and a text width of 12 the text starts at 86 and ends at
        // 98.
        p.setCurrentX(p.ScaleWidth() - 2 - p.TextWidth(teksti));
        p.Print(teksti, print::End::Continue);
    } catch (...) {
        // Ending the job may fail too; that second failure is swallowed so that the pointer reset
        // and the report of the first one still follow.
        try {
            print::printer().EndDoc();
        } catch (...) {
        }
        forms::setMousePointer(forms::vbDefault);
        EuroBasYht2::se_Pulma(5029, ikkuna, QStringLiteral("TulostaSivunumero"));
    }
}

QString sqlKyselynOtsikko(int n) {
    // Entries count from 1 but the files from 0: entry 1 reads "sqlkysely0.oma".
    const QString otsikko =
        EuroBasYht2::fe_LueIni(gFirmanPolku + QStringLiteral("sqlkysely%1.oma").arg(n - 1), QString(), QStringLiteral("txtOtsikko"));
    if (otsikko.isEmpty()) return QStringLiteral("Kysely %1 (määrittämättä)").arg(n);
    // The title goes in last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    return QStringLiteral("%1 - %2").arg(n).arg(otsikko);
}

void vaihdaTyovaihe(const QString& koodi, int virhekoodi, const QString& ikkuna, const QString& rutiini) {
    komento(virhekoodi, ikkuna, rutiini, [&] {
        forms::setMousePointer(forms::vbHourglass);
        Tyovaihe::VaihdaTyovaihe(koodi);
    });
}

// The field is picked by position, so a column added before it in the table would change the
// captions built from this name.
QString muistionKentta() {
    db::Database kanta = db::OpenDatabase(gdbkvx, false, true);
    return kanta.getTableDefs()[QStringLiteral("Asiakkaat")].Fields()[41].Name();
}

// All three tests must hold: "Myyntitilasto 1" contains "myyn" but not "myyj" and stays, and a
// name such as mnu2tilasto is ruled out by the second test.
bool myyjatilastoValikko(const QString& nimi, const QString& otsikko) {
    return nimi.contains(QLatin1String("tilasto"), Qt::CaseInsensitive) &&
           !nimi.contains(QLatin1String("2tilasto"), Qt::CaseInsensitive) &&
           otsikko.contains(QLatin1String("myyj"), Qt::CaseInsensitive);
}

// This pass also shows menus, so a caller's own setVisible rules must run after it or they may be
// undone.
void myyjatilastotPiiloon(forms::Form& ikkuna, const QStringList& pysyvatPiilossa) {
    const Aloitus::Rooli rooli = Aloitus::nykyinenRooli();
    QStringList piilossa = pysyvatPiilossa;
    const bool kaikkiVaiheet =
        rooli == Aloitus::Rooli::Myyja && Aloitus::fe_Optio(QStringLiteral("chkMyyjaNaytaJokainenTyovaihe"));
    for (const Aloitus::ValikonNakyvyys& v : Aloitus::roolinValikot(rooli, kaikkiVaiheet))
        if (!v.nakyy) piilossa << v.valikko;
    for (forms::Control* c : ikkuna.Controls()) {
        if (c->kind() != forms::ControlKind::Menu) continue;
        auto* m = static_cast<forms::Menu*>(c);
        // Sellers' statistics are tested first and hidden outright; a menu in `piilossa` is merely
        // left in its present state, not hidden here.
        if (myyjatilastoValikko(m->Name(), m->Caption()))
            m->setVisible(false);
        else if (!piilossa.contains(m->Name()))
            m->setVisible(true);
    }
}

void kirjaaOtsikkogridit(std::initializer_list<forms::Grid*> gridit) {
    for (forms::Grid* g : gridit)
        if (g->DataChanged()) g->Update();
}

std::function<void(forms::Form&)>& tilastovalikonAlustus() {
    static std::function<void(forms::Form&)> alustus;
    return alustus;
}

Reskontrajasenet& reskontrajasenet() {
    static Reskontrajasenet jasenet;
    return jasenet;
}

Tulostusasetukset& tulostusasetukset() {
    static Tulostusasetukset asetukset;
    return asetukset;
}

void liitaTulostusasetukset(forms::Menu& fontit, forms::Menu& logot, forms::Menu& vasenMarginaali) {
    const auto liita = [](forms::Menu& valikko, std::function<void()> Tulostusasetukset::*rutiini) {
        // The routine is looked up at each click, while the enabled state below is taken once: a
        // routine installed after this call leaves the item grey until the function runs again.
        valikko.Click = [rutiini] {
            if (const auto& f = tulostusasetukset().*rutiini) f();
        };
        valikko.setEnabled(static_cast<bool>(tulostusasetukset().*rutiini));
    };
    liita(fontit, &Tulostusasetukset::fontit);
    liita(logot, &Tulostusasetukset::logot);
    liita(vasenMarginaali, &Tulostusasetukset::vasenMarginaali);
}

void liitaTulostuskomennot(forms::Form& ikkuna, std::initializer_list<forms::Control*> kohteet) {
    // An installed routine takes over the whole window, and `kohteet` is then left untouched.
    if (const auto& liita = tulostusasetukset().tulostuskomennot) {
        liita(ikkuna);
        return;
    }
    for (forms::Control* c : kohteet) {
        c->setEnabled(false);
        c->setToolTipText(QStringLiteral("Asiakirjojen tulostus ei ole tässä ohjelmassa käytettävissä"));
    }
}

void otsikkogridinUlkoasu(forms::UnboundGrid& grid) {
    grid.setRecordSelectors(false);
    grid.setColumnHeaders(false);
    grid.setRowHeight(225);
    grid.setScrollBars(0);
}

void alustaLohkoGridiin(Tilausikkunat::Otsikkotaulu& taulu, const QStringList& otsikot, forms::UnboundGrid& grid,
                        short* rivilaskuri, int leveys0, int leveys1, bool oikealle) {
    Tilausikkunat::alustaLohko(taulu, otsikot, 2, &grid, rivilaskuri);
    // The columns are sized only after the block set-up above; a grid with fewer than two keeps
    // its widths and locks.
    if (grid.ColumnCount() >= 2) {
        grid.Columns(0).setWidth(leveys0);
        grid.Columns(0).setAlignment(0);
        grid.Columns(0).setLocked(true);
        grid.Columns(1).setWidth(leveys1);
        grid.Columns(1).setAlignment(oikealle ? 1 : 0);
        grid.Columns(1).setLocked(false);
    }
    try {
        // If the row is refused, the column is not set either.
        grid.setRow(0);
        grid.setCol(1);
    } catch (const korvio::RuntimeError&) {
        // A grid that is not shown yet refuses the row; the set-up goes on.
    }
}

void sijoitaSummaluukut(forms::TDBGrid& grid, int gridinVasen, forms::Panel3D* paneelit[6]) {
    // A column the grid does not have counts as width 0, so its panel ends up hidden below.
    auto W = [&](int i) { return i < grid.ColumnCount() ? grid.Columns(i).Width() : 0; };
    int s = 0;
    for (int i = 0; i < grid.LeftCol() && i < grid.ColumnCount(); ++i)
        s += W(i);
    // With gridinVasen 30, every column 600 wide and LeftCol 2, s is 1200 and x starts at -920;
    // adding columns 0 to 2 puts the first panel at 880, one column right of the first shown one
    // at 280.
    int x = gridinVasen + 250 - s;
    x += W(0) + W(1) + W(2);
    paneelit[0]->setLeft(x);
    paneelit[0]->setWidth(W(3));
    // Columns without a panel still add their widths, here 4 and 5, to reach column 6.
    x += W(3) + W(4) + W(5);
    paneelit[1]->setLeft(x);
    paneelit[1]->setWidth(W(6));
    x += W(6) + W(7);
    paneelit[2]->setLeft(x);
    paneelit[2]->setWidth(W(8));
    x += W(8);
    paneelit[3]->setLeft(x);
    paneelit[3]->setWidth(W(9));
    x += W(9) + W(10);
    paneelit[4]->setLeft(x);
    paneelit[4]->setWidth(W(11));
    x += W(11);
    paneelit[5]->setLeft(x);
    paneelit[5]->setWidth(W(12));
    // A box stands under its column only where the grid shows that column: one whose column
    // is scrolled out of the grid's sight is hidden, one at the grid's edge is cut there, so
    // that no box reaches past the window's edge and makes it scroll.
    const int alku = gridinVasen + 250, loppu = grid.Left() + grid.Width(); // past the row selectors
    for (int i = 0; i < 6; ++i) {
        forms::Panel3D* p = paneelit[i];
        const int vasen = std::max(p->Left(), alku), oikea = std::min(p->Left() + p->Width(), loppu);
        // A remainder under 60 is hidden, as is a negative one, which means the panel lies wholly
        // outside.
        if (oikea - vasen < 60) {
            p->setVisible(false);
            continue;
        }
        // With alku 280, a panel at -320 and 1000 wide ends at 680, so it is moved to 280 and cut
        // to 400.
        if (vasen != p->Left() || oikea != p->Left() + p->Width()) {
            p->setLeft(vasen);
            p->setWidth(oikea - vasen);
        }
        // Needed because an earlier call may have hidden this panel before its column scrolled
        // back.
        p->setVisible(true);
    }
}

} // namespace Tilausikkunayhteiset
