// EuroBasYht2 and EuroBasYhteinen: grid conveniences ("." copies the cell above, show all
// columns, scroll to a column, F2 edits a cell, card-view numbers) and window helpers
// (fitting a control, closing the child windows, centring).
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"

#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include "platform/os/Screens.h"
#include "platform/runtime/Conversions.h"

namespace {

// Only the first character is looked at, so ",", "." and also ".5" or ",5" all count as a request
// to copy.
bool startsWithCopyMark(const QString& text) {
    return text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char(','));
}

// Gives null when the form holds no control of that kind. The cast is unchecked, so only grid
// kinds may be asked for.
forms::Grid* firstOfKind(forms::Form& form, forms::ControlKind kind) {
    for (forms::Control* c : form.Controls())
        if (c->kind() == kind) return static_cast<forms::Grid*>(c);
    return nullptr;
}

// Characters that the key syntax reads as commands, sent as themselves.
QString plainKeys(const QString& text) {
    // Each special character goes out in braces of its own: "a+b" becomes "a{+}b". Left bare, the
    // plus would be read as the Shift key by SendKeys.
    static const QString special = QStringLiteral("+^%~(){}[]");
    QString out;
    for (QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('{') + c + QLatin1Char('}');
        else
            out += c;
    }
    return out;
}

void fit(forms::Control& control, forms::Form& form, int margin) {
    // The margin is taken off the height only; the width always reaches the form's right edge.
    // With a scale of 10000 x 6000, a control at 200, 500 and margin 420 becomes 9800 wide and
    // 5080 high.
    const int w = form.ScaleWidth() - control.Left();
    const int h = form.ScaleHeight() - control.Top() - margin;
    // On a form too small to leave room, both sizes stay as they were, so a zero or negative size
    // is never set.
    if (w - margin > 0 && h > 0) {
        control.setWidth(w);
        control.setHeight(h);
    }
}

} // namespace

namespace EuroBasYht2 {

// This variant needs no recordset: it steps the grid itself one row up, reads the same column
// there and steps back.
void se_TrueGridPisteellaKopiointi2(forms::Grid& grid, const QString& rutiini) {
    suojattu(8961, QStringLiteral("EuroBasYht2"), rutiini, [&] {
        if (!startsWithCopyMark(grid.Text())) return;
        const int row = grid.Row();
        // The first row has nothing above it, so the typed mark is just removed.
        if (row <= 0) {
            grid.setText(QString());
            return;
        }
        QString above;
        try {
            grid.setRow(row - 1);
            above = grid.Text();
            // The row must be restored before the text is set, or the value would be written into
            // the row above.
            grid.setRow(row);
        } catch (const korvio::RuntimeError&) {
            // If either move fails the cell is emptied rather than filled with a doubtful value,
            // and the return to the typed row is tried once more.
            above.clear();
            try {
                grid.setRow(row);
            } catch (const korvio::RuntimeError&) {
            }
        }
        grid.setText(above);
    });
}

// This variant takes the value from the data behind the grid, through the field the current column
// is bound to.
void se_TrueGridPisteellaKopiointi(forms::Grid& grid, forms::DataControl& data, const QString& rutiini) {
    suojattu(8961, QStringLiteral("EuroBasYht2"), rutiini, [&] {
        const QString typed = grid.Text();
        if (!startsWithCopyMark(typed)) return;
        db::Recordset rs = data.Recordset();
        if (rs.RecordCount() < 1) {
            grid.setText(QString());
            return;
        }
        const QString field = grid.Columns(grid.Col()).DataField();
        // The search moves a clone, so the record the grid stands on does not change while the
        // user is typing.
        db::Recordset clone = rs.Clone();
        // On the new-record row the recordset still stands on the record it was on before;
        // the row being typed has no record of its own, and the last record is the source.
        bool onCurrent = !grid.isOnAddNewRow();
        if (onCurrent) {
            try {
                clone.setBookmark(rs.getBookmark());
            } catch (const korvio::RuntimeError& e) {
                if (e.number != korvio::err::NoCurrentRecord) throw;
                onCurrent = false; // no current record: the last one is the source
            }
        }
        if (!onCurrent) clone.MoveLast();
        if (onCurrent) {
            db::Recordset last = rs.Clone();
            last.MoveLast();
            // Standing on the last record can also mean that the typed row is a new one not
            // reported as such. If the stored value differs from the typed text, that last record
            // is itself the row above. Example: the last record holds "Oy" and "." was typed, so
            // "Oy" is copied; on the third of ten records the bookmarks differ and the second is
            // used.
            bool typedRowIsNew = false;
            if (last.getBookmark() == clone.getBookmark()) {
                const db::Field stored = clone[field];
                const bool text = stored.Type() == db::dbText || stored.Type() == db::dbMemo;
                // Fields other than text and memo are compared as numbers, since one value can be
                // written in several ways.
                typedRowIsNew =
                    text ? stored.text() != typed : fe_yleisval(stored.text()) != fe_yleisval(typed);
            }
            if (!typedRowIsNew) clone.MovePrevious();
        }
        // Stepping back from the first record ends before the start, where no field can be read.
        if (clone.Bof())
            grid.setText(QString());
        else
            grid.setText(clone[field].text());
    });
}

// Only the first grid of each kind on the form is handled.
void se_AvaaGridSarat(forms::Form& form) {
    suojattu(2011, QStringLiteral("euro"), QStringLiteral("se_AvaaGridSarat"), [&] {
        for (auto kind : {forms::ControlKind::TDBGrid, forms::ControlKind::DBGrid}) {
            forms::Grid* g = firstOfKind(form, kind);
            if (!g) continue;
            for (int i = 0; i < g->ColumnCount(); ++i) {
                forms::GridColumn& c = g->Columns(i);
                // A column squeezed narrower than 10 counts as hidden too. Visible columns of 10
                // or more keep the width the user gave them.
                if (!c.Visible() || c.Width() < 10) {
                    c.setVisible(true);
                    c.setWidth(1500);
                }
            }
        }
    });
}

// The visibility of the columns is noted before the guarded part and put back after it, so a
// failed scroll does not leave hidden columns showing.
void se_KelaaKentta(forms::Grid& grid, int column) {
    std::vector<bool> visible;
    for (int i = 0; i < grid.ColumnCount(); ++i)
        visible.push_back(grid.Columns(i).Visible());
    suojattu(9303, QStringLiteral("EuroBasYht2"), QStringLiteral("se_KelaaKentta"), [&] {
        for (int i = 0; i < grid.ColumnCount(); ++i)
            grid.Columns(i).setVisible(true);
        // Scroll is relative, so the grid is first brought to its left edge; only then does the
        // column number work as a distance from the first column.
        while (grid.LeftCol() > 0) {
            const int before = grid.LeftCol();
            grid.Scroll(-1, 0);
            // A grid that refuses to move would otherwise keep this loop running forever.
            if (grid.LeftCol() == before) break;
        }
        grid.Scroll(column, 0);
    });
    try {
        // Both limits are checked because the column count is read again here and may differ from
        // the noted one.
        for (int i = 0; i < int(visible.size()) && i < grid.ColumnCount(); ++i)
            grid.Columns(i).setVisible(visible[i]);
    } catch (...) {
    }
}

void se_SelaustilaLuvuiksi(db::Recordset& rs, forms::Form& cardView) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
        // The box with index i in the Text1 array shows field i, so the card must be laid out in
        // the recordset's field order.
        auto* box = dynamic_cast<forms::TextBox*>(cardView.findControl(QStringLiteral("Text1"), i));
        // An empty box is passed over and stays empty instead of turning into a zero.
        if (!box || box->Text().isEmpty()) continue;
        switch (rs.Fields(i).Type()) {
        case db::dbInteger:
        case db::dbLong:
            box->setText(rt::CStr(rt::Val(box->Text())));
            break;
        case db::dbSingle:
        case db::dbDouble:
            box->setText(rt::CStr(fe_yleisval(box->Text())));
            break;
        default:
            break;
        }
    }
}

int fe_NaytotKpl() {
    return se_LaskeNaytot();
}

int se_LaskeNaytot() {
    return os::monitorCount();
}

void se_KeskitaLomake(forms::Form& form) {
    // With several monitors the form is left where it is.
    if (fe_NaytotKpl() != 1) return;
    const forms::Geometry screen = forms::backend().screenArea();
    // On a screen 15360 wide, a form of 9600 gets the left edge (15360 - 9600) / 2 = 2880.
    form.Move((screen.Width - form.Width()) / 2, (screen.Height - form.Height()) / 2);
}

} // namespace EuroBasYht2

namespace EuroBasYhteinen {

void se_F2MuokkaaSolua(int keyCode, int shift) {
    if (keyCode != forms::vbKeyF2 || shift != 0) return;
    forms::Control* c = forms::ActiveControl();
    if (!c || c->kind() != forms::ControlKind::TDBGrid) return;
    // The text is read before any key is sent, because the first key already changes the cell.
    const QString text = static_cast<forms::Grid*>(c)->Text();
    // The x opens the cell for editing and the backspace removes it; End and Shift+Home then
    // select whatever is left, and the old text is typed over it.
    forms::SendKeys(QStringLiteral("x{BS}{END}+{HOME}") + plainKeys(text), true);
}

void se_SovitaKontrolliMarginaalilla(forms::Control& control, forms::Form& form) {
    fit(control, form, 420);
}

void se_SovitaKontrolli(forms::Control& control, forms::Form& form) {
    fit(control, form, 0);
}

bool se_UnloadMDIchildren() {
    bool kaikki = true;
    EuroBasYht2::suojattu(2999, QStringLiteral("euro"), QStringLiteral("se_UnloadMDIchildren"), [&kaikki] {
        // The walk begins at index 1, so the form at index 0 is not unloaded here.
        std::size_t i = 1;
        for (;;) {
            // The list is fetched again on each round because unloading shortens it. The index
            // therefore moves on only past a window that is kept: after B goes from A, B, C, the
            // next one, C, is at index 1.
            const std::vector<forms::Form*> loaded = forms::Forms();
            if (i >= loaded.size()) break;
            forms::Form* f = loaded[i];
            // The main window has no child property: the classic walk unloaded it too.
            if (f->MDIChild() || f->isMDIForm()) {
                // A window that refused stays where it is, and so do the rest: what it keeps
                // (an order not saved) is the user's to see to before anything else goes.
                if (!f->Unload()) {
                    kaikki = false;
                    break;
                }
            } else {
                ++i;
            }
        }
        forms::DoEvents();
    });
    return kaikki;
}

} // namespace EuroBasYhteinen
