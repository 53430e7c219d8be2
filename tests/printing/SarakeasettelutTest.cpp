// The paper column dialogs and the carried-sum option, opened from the order windows' menus.
#include "printing/Sarakeasettelut.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/LsPerustiedot.h"
#include "orders/windows/TilausikkunaYhteiset.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tulostus.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QFile>

namespace {

// Drives the paper column dialogs and the carried-sum dialog from the order windows' menus and
// checks what reaches their settings files. Each test registers a handler with onModal, and the
// menu pick then opens the dialog and runs that handler. Typed values go through kirjoita, which
// leaves the box with Tab so that the dialog judges the entry at once. Results are read back after
// the dialog closes, as raw bytes, lines or single keys. Tulostus::asenna runs after the base
// set-up, and the shared print settings are cleared before the base tear-down.
class Sarakeasettelut : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        Tulostus::asenna();
    }
    void TearDown() override {
        Tilausikkunayhteiset::tulostusasetukset() = {};
        Yritys::TearDown();
    }
    // A box typed over and left with Tab, as the user does.
    void kirjoita(forms::TextBox& laatikko, const QString& teksti) {
        laatikko.SetFocus();
        laatikko.setText(teksti);
        h->press(forms::vbKeyTab);
    }
    static QByteArray tavut(const QString& polku) {
        QFile f(polku);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(Sarakeasettelut, RepeatedOrOutOfRangePositionsAreRefusedAndNothingIsWritten) {
    frmMyyntitilaus& w = myynti();
    const QString tiedosto = LsPerustiedot::saratiedosto(false);
    LsPerustiedot::Saratieto("OTSIKKO0"); // a missing file is made with the defaults first
    const QByteArray ennen = tavut(tiedosto);
    h->onModal<frmMaaritaTuoterivit>([&](frmMaaritaTuoterivit& d) {
        EXPECT_EQ(d.lblKentta[6].Caption(), "yhteensä euro");
        // 14 is past the last column: refused, the previous position comes back.
        h->expectMsgBox("Järjestysluvun on oltava 1 .. 13");
        kirjoita(d.txtJarjestys[0], "14");
        EXPECT_EQ(d.txtJarjestys[0].Text(), "1");
        h->expectMsgBox("Jos haluat sarakkeen piiloon, syötä leveydeksi 0");
        // A blank position is refused as well: the message points to width 0 for hiding a column,
        // and the old 1 returns.
        kirjoita(d.txtJarjestys[0], " ");
        EXPECT_EQ(d.txtJarjestys[0].Text(), "1");
        // A duplicate inside 1 .. 13 is accepted when leaving the box; it is refused only at OK,
        // which keeps the dialog open for the next clicks.
        kirjoita(d.txtJarjestys[0], "4");
        EXPECT_TRUE(d.cmdPaivitaJarjestys.Visible());
        h->expectMsgBox("Ainakin luku 4 on käytössä useammin kuin kerran.");
        h->click(d.cmdOK);
        h->click(d.cmdOletusarvot);
        h->click(d.cmdPeruuta);
    });
    h->pick(w.mnuMaaritaTuoterivit);
    // Restoring the defaults and then cancelling must leave the file byte for byte as it was.
    EXPECT_EQ(tavut(tiedosto), ennen);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
}

TEST_F(Sarakeasettelut, OkWritesEveryKeyInColumnOrderAndTheSampleFollowsTheWidths) {
    frmMyyntitilaus& w = myynti();
    h->onModal<frmMaaritaTuoterivit>([&](frmMaaritaTuoterivit& d) {
        kirjoita(d.txtOtsikko[2], "Tuote");
        kirjoita(d.txtLeveys[2], "0");
        EXPECT_FALSE(d.grdMaaritaTuoterivit.Columns(2).Visible());
        // A sample column dragged to 2,34 cm puts 2,3 into the box and snaps to it.
        const double cm = d.grdMaaritaTuoterivit.Width() / 15.8;
        // The grid's full width stands for 15.8 cm, so the drag is given in pixels; the box rounds
        // 2.34 to one decimal and the column is then resized to match.
        d.grdMaaritaTuoterivit.userResizeColumn(0, int(2.34 * cm));
        EXPECT_EQ(d.txtLeveys[0].Text(), "2,3");
        EXPECT_EQ(d.grdMaaritaTuoterivit.Columns(0).Width(), int(std::lround(2.3 * cm)));
        h->click(d.cmdOK);
    });
    h->pick(w.mnuMaaritaTuoterivit);
    const QStringList rivit = rt::readLines(LsPerustiedot::saratiedosto(false));
    ASSERT_EQ(rivit.size(), 39);
    EXPECT_EQ(rivit[0], "OTSIKKO0 = numero");
    EXPECT_EQ(rivit[6], "OTSIKKO2 = Tuote");
    EXPECT_EQ(rivit[7], "LEVEYS2 = 0");
    EXPECT_EQ(rivit[1], "LEVEYS0 = 2,3");
    // Column indexes start from 0 but positions from 1, so index 12 holds position 13 by default.
    EXPECT_EQ(rivit[38], "JÄRJESTYS12 = 13");
    // Index 1 stands before index 10, so each key reads its own line.
    EXPECT_EQ(rivit[30], "OTSIKKO10 = alv%");
    EXPECT_EQ(LsPerustiedot::Saratieto("OTSIKKO10"), "alv%");
    EXPECT_EQ(LsPerustiedot::Saratieto("LEVEYS0"), "2,3");
}

TEST_F(Sarakeasettelut, DeliveryNoteDialogTakesSevenColumnsAndTheCarriedSumOptionIsKept) {
    frmMyyntitilaus& w = myynti();
    h->onModal<frmMaaritaLaheterivit>([&](frmMaaritaLaheterivit& d) {
        h->expectMsgBox("1 .. 7");
        kirjoita(d.txtJarjestys[0], "8");
        EXPECT_EQ(d.txtJarjestys[0].Text(), "1");
        h->click(d.cmdOK);
    });
    h->pick(w.mnuMaaritaLaheterivitPaperille);
    // OK after the refused 8 still writes a full file: 7 columns times three keys.
    EXPECT_EQ(rt::readLines(LsPerustiedot::saratiedosto(true)).size(), 21);
    h->onModal<frmSiirtosummat>([&](frmSiirtosummat& d) {
        h->click(d.chkSiirtosummiaEiTulosteta);
        h->click(d.cmdOK);
    });
    h->pick(w.mnuMaaritaSiirtosummat);
    EXPECT_EQ(EuroBasYht2::fe_IniLue(frmSiirtosummat::tiedosto(), {}, "chkSiirtosummiaEiTulosteta"), "1");
    // Opened again from the purchase window it shows the saved choice.
    forms::resetAll();
    frmOstotilaus& o = osto();
    h->onModal<frmSiirtosummat>([&](frmSiirtosummat& d) {
        EXPECT_EQ(d.chkSiirtosummiaEiTulosteta.Value(), 1);
        h->click(d.cmdPeruuta);
    });
    h->pick(o.mnuMaaritaSiirtosummat);
}

} // namespace
