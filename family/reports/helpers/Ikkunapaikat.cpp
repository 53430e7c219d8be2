/*
 * Saves and restores a window's state and bounds, and a grid's column widths and visibility,
 * through small text files. The window functions come as child and main variants over one shared
 * saving helper and one shared reading helper; only saving treats the main window differently, by
 * a flag. The two grid readers also share a helper and differ just in the number and name they log
 * under. The window helpers catch every failure themselves and show a message, while the grid
 * functions work inside suojattu.
 */
#include "family/reports/helpers/Ikkunapaikat.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/LayoutFiles.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/runtime/TextFile.h"

#include <QtGlobal>

namespace {

foundation::WindowPlace ikkunanPaikka(const forms::Form& f) {
    return {f.WindowState(), double(f.Height()), double(f.Left()), double(f.Top()), double(f.Width())};
}

void tallennaIkkunanPaikka(forms::Form& ikkuna, const QString& polku, bool paaikkuna) {
    try {
        foundation::WindowPlace p = ikkunanPaikka(ikkuna);
        if (paaikkuna) {
            // The state is that of the moment; the size and place those of the normal window.
            const int tila = p.windowState;
            // The bounds are read again only after this, so they are the normal ones. That second
            // reading also overwrites the state in p, which is why tila is put back; without it
            // the file would say normal for a maximised window.
            ikkuna.setWindowState(forms::vbNormal);
            p = ikkunanPaikka(ikkuna);
            p.windowState = tila;
        }
        // The window's name is part of each line's key, so a renamed window no longer finds its
        // saved place.
        rt::writeLines(polku, foundation::windowPlaceLines(ikkuna.Name(), p));
    } catch (...) {
        EuroBasYht2::se_NaytaVirhe(QStringLiteral("Pulma ikkunan paikan tallennuksessa"));
    }
}

void lueIkkunanPaikka(forms::Form& ikkuna, const QString& polku) {
    try {
        if (!EuroBasYht2::fe_OnkoTiedosto(polku)) return;
        const auto p = foundation::readWindowPlace(polku, ikkuna.Name());
        if (!p) return;
        // Bounds go into a normal window and the saved state comes last, so a window saved as
        // maximised still has its normal size to return to.
        ikkuna.setWindowState(forms::vbNormal);
        ikkuna.setHeight(int(qRound(p->height)));
        ikkuna.setLeft(int(qRound(p->left)));
        ikkuna.setTop(int(qRound(p->top)));
        ikkuna.setWidth(int(qRound(p->width)));
        ikkuna.setWindowState(p->windowState);
    } catch (...) {
        EuroBasYht2::se_NaytaVirhe(QStringLiteral("Pulma ikkunan paikkaa luettaessa"));
    }
}

void lueGridinLeveydet(forms::Grid& grid, const QString& polku) {
    // The loop below follows the size of this list, so it relies on the reader giving no more
    // entries than the column count passed in.
    const auto sarakkeet = foundation::readGridWidths(polku, grid.ColumnCount(), true);
    if (!sarakkeet) return;
    for (int n = 0; n < sarakkeet->size(); ++n) {
        forms::GridColumn& c = grid.Columns(n);
        c.setWidth(int(qRound((*sarakkeet)[n].width)));
        c.setVisible((*sarakkeet)[n].visible);
    }
}

} // namespace

namespace EuroBasYht2 {

void se_TallennaIkkunanPaikka(forms::Form& ikkuna, const QString& polku) {
    tallennaIkkunanPaikka(ikkuna, polku, false);
}

void se_TallennaPaaikkunanPaikka(forms::Form& paaikkuna, const QString& polku) {
    tallennaIkkunanPaikka(paaikkuna, polku, true);
}

void se_LueIkkunanPaikka(forms::Form& ikkuna, const QString& polku) {
    lueIkkunanPaikka(ikkuna, polku);
}

void se_LuePaaikkunanPaikka(forms::Form& paaikkuna, const QString& polku) {
    lueIkkunanPaikka(paaikkuna, polku);
}

void se_TallennaGridLeveydetControlTrueDBgrid(forms::Grid& grid, const QString& polku) {
    suojattu(9909, QStringLiteral("euro"), QStringLiteral("se_TallennaGridLeveydetControlTrueDBgrid"), [&] {
        // A column is known only by its position in this list, so reordering columns moves the
        // saved widths to other columns.
        QList<foundation::GridColumnState> sarakkeet;
        for (int n = 0; n < grid.ColumnCount(); ++n)
            sarakkeet.append({double(grid.Columns(n).Width()), grid.Columns(n).Visible()});
        rt::writeLines(polku, foundation::gridWidthLines(sarakkeet));
    });
}

void se_LueGridLeveydetControlTrueDBgrid(forms::Grid& grid, const QString& polku) {
    suojattu(9910, QStringLiteral("euro"), QStringLiteral("se_LueGridLeveydetControlTrueDBgrid"),
             [&] { lueGridinLeveydet(grid, polku); });
}

void se_LueGridLeveydetControl(forms::Grid& grid, const QString& polku) {
    suojattu(2010, QStringLiteral("euro"), QStringLiteral("se_LueGridLeveydetControl"),
             [&] { lueGridinLeveydet(grid, polku); });
}

} // namespace EuroBasYht2
