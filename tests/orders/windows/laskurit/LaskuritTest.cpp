// The customers' kept sales counters through the real order windows: a document typed into
// the sales window added to its customer in gross and in net mode (the mode chosen in the
// statistics-mode dialog), the stored invoice of a reopened document subtracted again, the
// customer window kept on its row while it shows the new figures, and the purchase window's
// twin leaving every counter as it was.
#include "family/reports/invoicing/Laskutietokanta.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "shell/Aloitus.h"
#include "shell/frmTilastointitapa.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

using namespace Globaalit;

namespace {

class IkkunalaskuritTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        EuroBasYht2::se_IniKirjoita(gFirmanPolku + "perus.oma", QString(), "PENNINPYÖRISTYS", "e");
        lisaa("Tuotteet", {{"Tuotenumero", "A'1"},
                           {"Nimike", "Ruuvi O'Neil"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 10.0},
                           {"ALVkoodi", 24.0}});
        for (auto [nro, nimi] : {std::pair{"090", "Aalto Oy"}, {"100", "Berg Ky"}, {"110", "Cedergren Tmi"}})
            lisaa("Asiakkaat", {{"Numero", nro}, {"Nimi", nimi}, {"Ostanut kpl", 1.1}, {"Ostanut mk", 10.0}});
        // The invoicing program's tables beside the company's own, as its company file has them.
        db::Database kanta = db::OpenDatabase(gdbkvx);
        for (const Syotto::Laskutaulu& t : Syotto::laskutietokannanTaulut())
            if (!kanta.hasTable(t.nimi)) kanta.Execute(Syotto::luontilause(t));
    }
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        Yritys::TearDown();
    }

    // Enter in a party number box.
    void numero(forms::TextBox& laatikko, const QString& n) {
        laatikko.SetFocus();
        laatikko.setText(n);
        h->press(forms::vbKeyReturn);
    }
    // The document typed as a user types it: the party, one row of 2,2 pieces of A'1 at 10.00
    // + 24 % (27.28) and 10 % off the whole, 24.55 to pay.
    void kirjoita(forms::TextBox& osapuoli, forms::TDBGrid& rivit, forms::UnboundGrid* summat, const QString& nro) {
        numero(osapuoli, nro);
        rivi(rivit, "A'1", "2,2");
        if (summat) otsikkosolu(*summat, 1, "10");
    }
    // "Ostanut kpl|Ostanut mk" of every customer by number.
    static QStringList laskurit() {
        return kyselynRivit("SELECT Numero, [Ostanut kpl], [Ostanut mk] FROM Asiakkaat ORDER BY Numero");
    }
};

TEST_F(IkkunalaskuritTest, TypedDocumentIsAddedToItsCustomerInGrossAndNetMode) {
    frmMyyntitilaus& w = myynti();
    kirjoita(w.txtAsno, w.grdTuoterivit, &w.grdSummat, "100");
    ASSERT_EQ(Tilausikkunat::gMySummat(5, 1).toString(), "24,55");

    // Gross by default: 1.1 + 2.2 pieces is 3.3 exactly, 10.00 + 24.55.
    w.KasvataAsiakastilastoa();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(laskurit(), (QStringList{"090|1,1|10", "100|3,3|34,55", "110|1,1|10"}));
    db::Recordset rs = db::OpenDatabase(gdbkvx).OpenRecordset(
        "SELECT [Ostanut kpl] FROM Asiakkaat WHERE Numero = '100'", db::dbOpenSnapshot);
    EXPECT_EQ(rs.Fields(0).Value().toDouble(), 3.3);

    // Net mode chosen in the dialog: the net 22.00 less the same 10 % is 19.80.
    h->onModal<frmTilastointitapa>([this](frmTilastointitapa& d) {
        h->click(d.optNetto);
        h->click(d.cmdOK);
    });
    frmTilastointitapa::avaa();
    w.KasvataAsiakastilastoa();
    EXPECT_EQ(laskurit(), (QStringList{"090|1,1|10", "100|5,5|54,35", "110|1,1|10"}));

    // A customer number without a card changes nothing and says nothing (the number box
    // itself tells that it found no customer).
    h->expectMsgBox("ei löytynyt asiakasta");
    numero(w.txtAsno, "999");
    const QStringList ennen = laskurit();
    w.KasvataAsiakastilastoa();
    EXPECT_EQ(laskurit(), ennen);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(IkkunalaskuritTest, StoredInvoiceOfTheReopenedDocumentIsSubtractedBackToWhereItWas) {
    frmMyyntitilaus& w = myynti();
    kirjoita(w.txtAsno, w.grdTuoterivit, &w.grdSummat, "100");
    w.KasvataAsiakastilastoa();
    EXPECT_EQ(laskurit(), (QStringList{"090|1,1|10", "100|3,3|34,55", "110|1,1|10"}));
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdTallenna);
    // Saving is no count of its own: only the members move the counters.
    EXPECT_EQ(laskurit(), (QStringList{"090|1,1|10", "100|3,3|34,55", "110|1,1|10"}));

    // The invoicing program keeps the document as an invoice under the same identifier.
    {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.Execute("INSERT INTO Laskuotsikot (Laskuntunniste, Asiakasnumero, Loppusumma) "
                      "SELECT Tunniste, '100', Loppusumma FROM Myyntitilausotsikot");
        kanta.Execute("INSERT INTO Tuoterivit (Laskuntunniste, Tuotenumero, Määrä, [netto mk], [brutto mk]) "
                      "SELECT Tunniste, Tuotenumero, Määrä, [netto e], [brutto e] FROM Myyntitilausrivit");
    }
    ASSERT_EQ(kyselynRivit("SELECT Loppusumma FROM Laskuotsikot"), QStringList{"24,55"});

    h->onModal<frmVanhatMyyntitilaukset>(
        [&](frmVanhatMyyntitilaukset& v) { h->click(v.cmdAvaaMyyntitilaus); });
    h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
    h->pick(w.mnuTiedostoAvaaMyyntitilaus);
    ASSERT_FALSE(LsGlobaalit::gAvattuTunniste.isEmpty());
    w.PienennaAsiakastilastoa();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(laskurit(), (QStringList{"090|1,1|10", "100|1,1|10", "110|1,1|10"}));

    // The identifier of a document that has no invoice: the window's routine reports it and
    // changes nothing.
    LsGlobaalit::gAvattuTunniste = "ei-laskua";
    w.PienennaAsiakastilastoa();
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("5004")) << raportit[0].toStdString();
    EXPECT_EQ(laskurit(), (QStringList{"090|1,1|10", "100|1,1|10", "110|1,1|10"}));
}

TEST_F(IkkunalaskuritTest, CustomerWindowStaysOnItsRowAndShowsTheNewFigures) {
    frmMyyntitilaus& w = myynti();
    kirjoita(w.txtAsno, w.grdTuoterivit, &w.grdSummat, "100");
    frmAsiakas* a = forms::loadedInstance<frmAsiakas>();
    ASSERT_NE(a, nullptr);
    // The customer window followed the typed number; the user moves it down to the last
    // customer (a refresh alone would put it back on the first).
    EXPECT_EQ(a->datAsiakas.Recordset().Fields("Numero").text(), "100");
    a->grdAsiakas.SetFocus();
    h->press(forms::vbKeyDown);
    const int rivi = a->grdAsiakas.Row();
    const QString kortti = a->datAsiakas.Recordset().Fields("Numero").text();
    ASSERT_EQ(kortti, "110");
    ASSERT_EQ(rivi, 2);

    w.KasvataAsiakastilastoa();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(a->grdAsiakas.Row(), rivi);
    EXPECT_EQ(a->datAsiakas.Recordset().Fields("Numero").text(), kortti);
    // The refreshed window shows customer 100's new amount.
    db::Recordset rs = a->datAsiakas.Recordset().Clone();
    rs.FindFirst("Numero = '100'");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Fields("Ostanut mk").text(), "34,55");

    // With the argument the count goes through the customer window's own records: finding
    // the customer there moves the window to it, and there it stays, on that customer's row,
    // showing the figures just counted.
    w.KasvataAsiakastilastoa(QVariant(true));
    EXPECT_EQ(laskurit(), (QStringList{"090|1,1|10", "100|5,5|59,1", "110|1,1|10"}));
    EXPECT_EQ(a->datAsiakas.Recordset().Fields("Numero").text(), "100");
    EXPECT_EQ(a->grdAsiakas.Row(), 1);
    EXPECT_EQ(a->datAsiakas.Recordset().Fields("Ostanut mk").text(), "59,1");
}

TEST_F(IkkunalaskuritTest, PurchaseWindowLeavesEveryCounterAsItWas) {
    // A supplier whose number is also a customer's.
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "100"}, {"Nimi", "Toimittaja Oy"}});
    frmOstotilaus& w = osto();
    kirjoita(w.txtTavToimNo, w.grdTuoterivit, nullptr, "100");
    const QStringList ennen = laskurit();
    w.KasvataAsiakastilastoa();
    w.KasvataAsiakastilastoa(QVariant(1));
    EXPECT_EQ(laskurit(), ennen);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
