/*
 * Shows a recordset to the user in one of two ways: in the shared grid window, or as tab lines in
 * a text file opened in an editor program. The grid path binds the data first, then sets column
 * widths, shows and places the window, and sets the sum boxes after that. The file path prints,
 * closes and only then starts the program.
 */
#include "family/reports/output/Maksulista.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "output/RsLeikepoyta.h"
#include "output/frmRuudulle.h"
#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/TextFile.h"

namespace EuroBasYht2 {

void se_RsRuudulleMaksulista(const db::Recordset& rs) {
    suojattu(20381, QStringLiteral("euro"), QStringLiteral("se_RsRuudulleMaksulista"), [&] {
        if (rs.RecordCount() == 0) {
            forms::MsgBox(QStringLiteral("Ei tulostettavia rivejä."), forms::vbInformation,
                          QStringLiteral("Tulostus ruudulle"));
            return;
        }
        // The shared screen-grid window, left open beside the user's work; an open one is
        // loaded afresh, so that its sum boxes are made anew.
        if (frmRuudulle* vanha = forms::loadedInstance<frmRuudulle>()) vanha->Unload();
        frmRuudulle& w = forms::instance<frmRuudulle>();
        w.Load();
        w.pidaSarakeleveydet();
        // Binding builds the columns, the sums and the boxes of the Double columns.
        w.taytaTulos(rs, QString());
        forms::DBGrid& grid = w.grdRuudulle;
        const int n = grid.ColumnCount();
        // Columns past the end of the grid are skipped, so a recordset with fewer than nine
        // columns does not fail here.
        const auto leveys = [&](int i, auto muutos) {
            if (i < n) grid.Columns(i).setWidth(muutos(grid.Columns(i).Width()));
        };
        for (int i : {0, 1, 3})
            leveys(i, [](int l) { return l / 2; });
        for (int i : {4, 5})
            leveys(i, [](int l) { return l * 2; });
        // The width passes run in order and the last one to match a column decides: column 7 gets
        // 50 here, and 1000 below if it is a Double.
        for (int i : {0, 1, 3, 7, 8})
            leveys(i, [](int) { return 50; });
        const db::Recordset sidottu = w.datRuudulle.Recordset();
        for (int i = 0; i < n && i < sidottu.FieldCount(); ++i)
            if (sidottu.Fields(i).Type() == db::dbDouble) grid.Columns(i).setWidth(1000);

        w.Show();
        w.setWindowState(forms::vbNormal);
        // Without a main window the grid is not moved. An inner area 12000 wide gives a left edge
        // of 120 and a width of 11760; multiplying by 98 before dividing keeps the integer
        // rounding below one unit.
        if (forms::MDIForm* paa = forms::MainWindow()) {
            const int leveys100 = paa->ScaleWidth();
            const int korkeus100 = paa->ScaleHeight();
            w.Move(leveys100 / 100, leveys100 / 100, leveys100 * 98 / 100, korkeus100 * 98 / 100);
        }
        w.AsetaSummaluukut();
        db::Recordset r = w.datRuudulle.Recordset();
        r.MoveLast();
        r.MoveFirst();
    });
}

void se_RsRuudulleMuistioonTabPatka(db::Recordset& rs, const QString& polku, int tiedosto,
                                    const std::optional<QString>& otsikko1,
                                    const std::optional<QString>& otsikko2,
                                    const std::optional<QString>& otsikko3,
                                    const std::optional<QStringList>& otsikot, const QString& ohjelma) {
    try {
        for (const QString& rivi : fe_RsTabRivit(rs, otsikko1, otsikko2, otsikko3, otsikot))
            rt::Print(tiedosto, rivi);
        // The close comes before the program starts, so that the editor finds the finished text in
        // the file.
        rt::Close(tiedosto);
        EuroBasYhteinen::fe_KaynnistaOhjelma(ohjelma.isEmpty() ? QStringLiteral("NOTEPAD") : ohjelma,
                                             {polku});
    } catch (...) {
        forms::setMousePointer(forms::vbDefault);
        se_Pulma(8103, QStringLiteral("EuroBasYht2"), QStringLiteral("se_RsRuudulleMuistioonTabPatka"));
    }
}

} // namespace EuroBasYht2
