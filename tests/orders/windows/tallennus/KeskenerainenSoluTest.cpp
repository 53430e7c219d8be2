// Saving with a header cell still being typed: the save command commits what the user
// typed into the party and header grids before it reads them.
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/Tallennus.h"
#include "platform/runtime/Format.h"
#include "shell/frmMDI.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDate>

using namespace Globaalit;

namespace {

// Drives the sales and then the purchase order window through the menu's save command while an
// edit is still open in a grid cell, and compares the stored name with the typed text. Each round
// adds one product row, types the name, queues the message box answers, picks the menu item and
// queries the header table. The main window is unloaded at the end of each round.
class KeskenerainenSoluTest : public tilausikkunatesti::Yritys {
  protected:
    // Reads through its own database connection, so it sees what was stored, not what the window
    // holds. No rows gives an empty string, which fails the comparison.
    static QString haeYksi(const QString& sql) {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(sql);
        return rs.Eof() ? QString() : rs[0].text();
    }
    static void rivi(forms::DataControl& dat, const QString& tuote) {
        db::Recordset rs = dat.Recordset();
        rs.AddNew();
        rs["Tuotenumero"] = tuote;
        rs["Määrä"] = 1.0;
        rs.Update();
    }
    // Types into a cell of a header grid and leaves the edit open.
    void kirjoitaSoluun(forms::UnboundGrid& grid, int rivi, const QString& teksti) {
        grid.SetFocus();
        grid.setRow(rivi);
        grid.setCol(1);
        h->type(grid, teksti);
        // Proves the edit is still pending; had the text been committed already, the test would
        // show nothing. A failure here returns only from this helper, not from the test.
        ASSERT_TRUE(grid.DataChanged());
    }
};

TEST_F(KeskenerainenSoluTest, TextStillBeingTypedInAHeaderCellIsSaved) {
    struct Tapaus {
        const char* kuvaus;
        bool osto;
        const char* kysely;
    };
    for (const Tapaus& t :
         {Tapaus{"sales: billing name", false, "SELECT Laskutusnimi FROM Myyntitilausotsikot"},
          Tapaus{"purchase: supplier name", true, "SELECT [Toimittajan nimi] FROM Ostotilausotsikot"}}) {
        SCOPED_TRACE(t.kuvaus);
        if (t.osto) {
            frmOstotilaus& w = osto();
            rivi(w.datTuoterivit, "A1");
            kirjoitaSoluun(w.grdTavToim, 0, "Kirjoitettu Oy");
            // Answers are queued before the pick because the questions come up during the save.
            h->expectMsgBox("kortistoon", forms::vbNo);
            h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
            h->pick(w.mnuTiedostoTallennaOstotilaus);
        } else {
            frmMyyntitilaus& w = myynti();
            rivi(w.datTuoterivit, "A1");
            kirjoitaSoluun(w.grdLaskOs, 0, "Kirjoitettu Oy");
            h->expectMsgBox("kortistoon", forms::vbNo);
            h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
            h->pick(w.mnuTiedostoTallennaMyyntitilaus);
        }
        EXPECT_EQ(haeYksi(t.kysely), "Kirjoitettu Oy");
        forms::loadedInstance<frmMDI>()->Unload();
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
