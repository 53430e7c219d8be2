// The invoice entry helpers: five-decimal rounding, the reference check digit, the
// cash-discount percent of a payment term, the open-invoice notice, the delivery party's
// memo and header grids 3 and 4 of the sales window.
#include "family/reports/invoicing/Laskusyotto.h"

#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/invoicing/frmLasku.h"
#include "foundation/Pyoristys.h"
#include "registers/frmAsiakas.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDate>

namespace {

// The flag reset in TearDown is a plain global, so a value left by one test would carry over into
// the next. It is cleared before the base class tears down its part.
class Laskusyotto : public tilausikkunatesti::Yritys {
  protected:
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        Yritys::TearDown();
    }
};

TEST_F(Laskusyotto, NumbersOfTheInvoiceEntry) {
    // The reference's characters are weighted 7, 3, 1 from the right and the sum is topped up to
    // the next ten. For 1234567 that is 49+18+5+28+9+2+7 = 118, so the digit is 2. A character
    // that is no digit adds nothing but still uses up a weight: with the space in "123 4567" the
    // sum is 120 and the digit 0, and "12a" gives 6+1 = 7 and the digit 3. Empty input gives an
    // empty digit.
    struct {
        const char* perusosa;
        const char* tarkiste;
    } const viitteet[] = {
        {"1234567", "2"}, {"11", "0"}, {"0", "0"}, {"123 4567", "0"}, {"12a", "3"}, {"", ""},
    };
    for (const auto& v : viitteet)
        EXPECT_EQ(Syotto::ViitteenTarkiste(v.perusosa), v.tarkiste) << v.perusosa;

    // Negative values round as the mirror image of positive ones, and a value with fewer than five
    // decimals comes back unchanged.
    EXPECT_DOUBLE_EQ(Syotto::ViisiDes(0.123456), 0.12346);
    EXPECT_DOUBLE_EQ(Syotto::ViisiDes(-0.123456), -0.12346);
    EXPECT_DOUBLE_EQ(Syotto::ViisiDes(2.675), 2.675);

    // The percent comes back as text, with the decimal sign it was written with. A comma or point
    // between digits belongs to the number, whereas the comma in "pv,2%" only ends the word before
    // it. A minus sign is dropped, and a % without a number gives an empty text.
    struct {
        const char* ehto;
        const char* pros;
    } const ehdot[] = {
        {"14 pv 2 %, 30 pv netto", "2"}, {"7 pv -3% 21 pv", "3"}, {"1,5 %", "1,5"},
        {"10 pv 2.5% 30 pv", "2.5"},     {"pv,2%", "2"},          {"30 pv netto", ""},
        {"%", ""},
    };
    for (const auto& e : ehdot)
        EXPECT_EQ(Syotto::KassaAleProsMaksuehdosta(e.ehto), e.pros) << e.ehto;
    // With two percents in one term none is chosen: the user is told and the result is empty. The
    // message has to be announced to the harness before the call that shows it.
    h->expectMsgBox("Maksuehdossa enemmän kuin yksi kassa-alennus");
    EXPECT_EQ(Syotto::KassaAleProsMaksuehdosta("7 pv 3 %, 14 pv 2 %"), "");
    EXPECT_TRUE(raportit.isEmpty());
}

class AvoimetLaskut : public Laskusyotto {
  protected:
    void SetUp() override {
        Laskusyotto::SetUp();
        // The invoicing program's database is its company database.
        Globaalit::gdbkvx = Globaalit::gFirmanPolku + "laskut.qcx";
        Syotto::LuoSaveTietokanta(Globaalit::gdbkvx);
    }
    // The default state "1" counts as open. An empty due date is allowed and is a case of its own
    // in the tests.
    void avoin(const QString& asno, double avoinna, const QString& erapaiva, const QString& tila = "1") {
        lisaa("Reskontra", {{"Asiakasnumero", asno}, {"Avoinna mk", avoinna}, {"Eräpäivä", erapaiva}, {"Tila", tila}});
    }
    // Due dates are counted from today, so that "overdue" stays true whatever day the tests run.
    // Days and months carry no leading zero.
    static QString paiva(int paivia) { return QDate::currentDate().addDays(paivia).toString("d.M.yyyy"); }
    // A click turns the check box over, so it is clicked only when its state differs from the one
    // wanted.
    frmLasku& lasku(const QString& asno, bool naytetaan = true) {
        frmLasku& w = forms::instance<frmLasku>();
        w.Show();
        h->type(w.txtAsno, asno);
        if (naytetaan != (w.chkNaytetaan.Value() == 1)) h->click(w.chkNaytetaan);
        return w;
    }
};

TEST_F(AvoimetLaskut, OpenAndOverdueInvoicesOfTheCustomer) {
    // Only these two rows count for customer 10: 100,00 + 50,50 = 150,50 open, of which the one
    // due yesterday makes 50,50 overdue.
    avoin("10", 100.00, paiva(10));
    avoin("10", 50.50, paiva(-1));
    avoin("10", 1000, paiva(-30), "3"); // paid: not open
    avoin("11", 999, paiva(-30));       // another customer's
    frmLasku& w = lasku("10");
    Syotto::NaytaAvoimetLaskut();
    EXPECT_TRUE(w.lblAvoimet.Visible());
    EXPECT_EQ(w.lblAvoimet.Caption(), "Avoimia laskuja 2 kpl, yhteensä 150,50 euroa\n"
                                      "joista erääntyneitä 1 kpl, yhteensä 50,50 euroa");
    EXPECT_EQ(w.lblAvoimet.BackColor(), 255);
    EXPECT_EQ(w.lblAvoimet.ForeColor(), 16777215);
    EXPECT_EQ(w.lblAvoimet.Left(), 8190);
    EXPECT_EQ(w.lblAvoimet.Top(), 3465);

    // Nothing overdue: the plain colours; with the delivery address hidden the label moves.
    h->click(w.chkPiilota);
    // The field is emptied first so that it holds only the new customer number.
    w.txtAsno.setText("");
    h->type(w.txtAsno, "12");
    // An invoice due today is not yet overdue. The row is added after the customer was typed and
    // is still counted, so the ledger is read when the notice is asked for.
    avoin("12", 1234567.5, paiva(0));
    Syotto::NaytaAvoimetLaskut();
    EXPECT_EQ(w.lblAvoimet.Caption(), "Avoimia laskuja 1 kpl, yhteensä 1 234 567,50 euroa\n"
                                      "joista erääntyneitä 0 kpl, yhteensä 0,00 euroa");
    EXPECT_EQ(w.lblAvoimet.BackColor(), forms::vbButtonFace);
    EXPECT_EQ(w.lblAvoimet.ForeColor(), 0);
    EXPECT_EQ(w.lblAvoimet.Left(), 1815);
    EXPECT_EQ(w.lblAvoimet.Top(), 3240);
    EXPECT_TRUE(raportit.isEmpty());
}

TEST_F(AvoimetLaskut, MissingDueDateAndHiddenNotice) {
    // One missing due date makes the overdue sum unknowable, so the second line is replaced as a
    // whole, while the open total still takes in both rows: 100 + 20 = 120. The notice gets the
    // same background as for overdue invoices, although none is known to be overdue.
    avoin("10", 100.00, "");
    avoin("10", 20.00, paiva(5));
    frmLasku& w = lasku("10");
    Syotto::NaytaAvoimetLaskut();
    EXPECT_TRUE(w.lblAvoimet.Visible());
    EXPECT_EQ(w.lblAvoimet.Caption(), "Avoimia laskuja 2 kpl, yhteensä 120,00 euroa\n"
                                      "Erääntyneitä en voi laskea, koska jokin eräpäivä puuttuu");
    EXPECT_EQ(w.lblAvoimet.BackColor(), 255);

    // Not asked for, nothing open, or a batch running: no notice.
    h->click(w.chkNaytetaan);
    Syotto::NaytaAvoimetLaskut();
    EXPECT_FALSE(w.lblAvoimet.Visible());
    h->click(w.chkNaytetaan);
    w.txtAsno.setText("");
    h->type(w.txtAsno, "99");
    Syotto::NaytaAvoimetLaskut();
    EXPECT_FALSE(w.lblAvoimet.Visible());
    w.txtAsno.setText("");
    h->type(w.txtAsno, "10");
    // Customer 10 has open invoices and the box is ticked again, so the batch flag alone must keep
    // the notice hidden. The flag is global and is put back straight after the call.
    Aloitus::gSilmukassa = true;
    Syotto::NaytaAvoimetLaskut();
    Aloitus::gSilmukassa = false;
    EXPECT_FALSE(w.lblAvoimet.Visible());
    EXPECT_TRUE(raportit.isEmpty());
}

TEST_F(Laskusyotto, DeliveryPartysMemoAndHeaderGridsOfTheSalesWindow) {
    // Card 100 has no memo of its own and points to card 200 by Toimitusosoite, so the text
    // expected below can only come from the delivery party's card.
    lisaa("Asiakkaat", {{"Numero", "100"}, {"Nimi", "Tilaaja Oy"}, {"Toimitusosoite", "200"}});
    lisaa("Asiakkaat", {{"Numero", "200"}, {"Nimi", "Varasto Oy"}, {"Muistio1", "Portti 3, soita ensin"}});
    frmMyyntitilaus& w = myynti();
    // The customer chosen in the customer window's grid.
    frmAsiakas& a = forms::instance<frmAsiakas>();
    a.grdAsiakas.SetFocus();
    a.grdAsiakas.setCurrentRow(0);
    // Stops here if the grid's first row is another customer, as the memo checks below would then
    // mean nothing.
    ASSERT_EQ(a.datAsiakas.Recordset()["Numero"].text(), "100");
    Syotto::NaytaToimitusosoitteenMuistio(w);
    EXPECT_TRUE(w.txtToimMuistio1.Visible());
    EXPECT_TRUE(w.txtToimMuistio1.Locked());
    EXPECT_EQ(w.txtToimMuistio1.Text(), "Portti 3, soita ensin");
    // The two memo boxes are stacked without a gap: the customer's starts at 900 and is 1170 high,
    // and 900 + 1170 = 2070 is where the delivery party's begins.
    EXPECT_EQ(w.txtToimMuistio1.Top(), 2070);
    EXPECT_EQ(w.txtToimMuistio1.Height(), 1170);
    EXPECT_EQ(w.txtAsiakkaanMuistio1.Top(), 900);
    EXPECT_EQ(w.txtAsiakkaanMuistio1.Height(), 1170);

    // Header grids 3 and 4 take their captions from the caption window.
    frmLaskunOtsikot& o = forms::instance<frmLaskunOtsikot>();
    o.Show();
    const QStringList nimet = {"Tilaus", "Projekti", "Kohde", "Ale", "Kassa", "Huom"};
    for (int i = 0; i < 6; ++i)
        h->type(o.txtOtsikko[i], nimet[i]);
    Syotto::AlustaOts3GridiMyTi();
    Syotto::AlustaOts4GridiMyTi();
    // The six captions are shared out by alku: 0 to 2 go to grid 3 and 3 to 5 to grid 4. In both,
    // the caption column is locked and the value column starts empty and open, with the cursor in
    // its first cell.
    for (auto [grid, taulu, alku, paneeli] :
         {std::tuple{&w.grdOts3, &Syotto::gOts3, 0, &w.pnlOts3}, {&w.grdOts4, &Syotto::gOts4, 3, &w.pnlOts4}}) {
        ASSERT_EQ(taulu->riveja(), 3);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ((*taulu)(r, 0).toString(), nimet[alku + r]);
            EXPECT_FALSE((*taulu)(r, 1).isValid());
        }
        EXPECT_EQ(grid->Columns(0).Width(), 1250);
        EXPECT_TRUE(grid->Columns(0).Locked());
        EXPECT_EQ(grid->Columns(1).Width(), 1700);
        EXPECT_FALSE(grid->Columns(1).Locked());
        EXPECT_EQ(grid->Row(), 0);
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_FALSE(paneeli->Visible()); // spare grids, hidden in this program
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(Laskusyotto, GridsAndMemoNeedTheSalesWindow) {
    lisaa("Asiakkaat", {{"Numero", "100"}, {"Toimitusosoite", "200"}});
    lisaa("Asiakkaat", {{"Numero", "200"}, {"Muistio1", "muistio"}});
    frmOstotilaus& o = osto();
    // Both calls are made with only the purchase window opened by the test. The single report
    // checked below names the grid routine, which shows that the memo call passed without one.
    Syotto::NaytaToimitusosoitteenMuistio(o); // another window is left alone
    Syotto::AlustaOts3GridiMyTi();
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("463"));
    EXPECT_TRUE(raportit[0].contains("AlustaOts3GridiMyTi"));
}

} // namespace
