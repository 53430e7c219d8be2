// Typing a document into the real order windows as a user does: product rows typed into
// the row grid (lookup by number and barcode, the numeric check, recomputation and
// back-calculation), parties found by number and by name, the order discount typed into
// the totals grid, the purchase costs and rates, the unsaved-changes question, and whole
// documents typed, saved, reopened and compared figure by figure.
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "foundation/LsPerustiedot.h"
#include "orders/calc/Hakutulos.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/calc/Rivitietokannat.h"
#include "orders/calc/frmLsHakutulos.h"
#include "orders/windows/Asiakirjalajit.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Tallennus.h"
#include "orders/windows/Tilaussyotto.h"
#include "orders/windows/Toimitusviikko.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "shell/Aloitus.h"
#include "shell/KoAstuote.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace Globaalit;
using namespace LsGlobaalit;
using namespace Tilausikkunat;

namespace {

class SyottoTest : public tilausikkunatesti::Yritys {
  protected:
    // What a test typed is thrown away with the company, unasked.
    void TearDown() override {
        gMuutoksiaTallentamatta = false;
        Yritys::TearDown();
    }
    void tuotteet() {
        lisaa("Tuotteet", {{"Tuotenumero", "A'1"},
                           {"Viivakoodi", "6400001"},
                           {"Tuoteryhmä", "Ruuvit"},
                           {"Nimike", "Ruuvi O'Neil"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 10.0},
                           {"Ostohinta", 4.0},
                           {"ALVkoodi", 24.0},
                           {"tilausnumero", "T-9"}});
        lisaa("Tuotteet", {{"Tuotenumero", "Ö1"},
                           {"Viivakoodi", "6400002"},
                           {"Tuoteryhmä", "Kirjat"},
                           {"Nimike", "Äyskäri Öljy Å"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 50.0},
                           {"Ostohinta", 30.0},
                           {"ALVkoodi", 14.0}});
        lisaa("Tuotteet", {{"Tuotenumero", "H0"}, {"Tuoteryhmä", "Muut"}, {"Nimike", "Hinnaton"}});
    }

    // Types into a cell of the current row and presses Enter, as the user does.
    void solu(forms::TDBGrid& g, int sarake, const QString& teksti) {
        if (!g.hasFocus()) g.SetFocus();
        g.setCol(sarake);
        h->type(g, teksti);
        h->press(forms::vbKeyReturn);
    }
    // F7 and a product number: a new row.
    void uusiRivi(forms::TDBGrid& g, const QString& tuote) {
        g.SetFocus();
        h->press(forms::vbKeyF7);
        h->type(g, tuote);
        h->press(forms::vbKeyReturn);
    }
    static QVariant arvo(forms::DataControl& dat, int rivi, const QString& kentta) {
        db::Recordset rs = dat.Recordset().Clone();
        rs.MoveFirst();
        rs.Move(rivi);
        return rs[kentta].Value();
    }
    static QString teksti(forms::DataControl& dat, int rivi, const QString& kentta) {
        return arvo(dat, rivi, kentta).toString();
    }
    static int riveja(forms::DataControl& dat) {
        db::Recordset rs = dat.Recordset().Clone();
        if (rs.Bof() && rs.Eof()) return 0;
        rs.MoveLast();
        return rs.RecordCount();
    }
    // Enter in a party number box.
    void numero(forms::TextBox& laatikko, const QString& n) {
        laatikko.SetFocus();
        laatikko.setText(n);
        h->press(forms::vbKeyReturn);
    }
};

TEST_F(SyottoTest, ProductTypedOnTheNewRowLineIsLookedUpByNumberOrBarcode) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    struct Tapaus {
        const char* kirjoitettu;
        const char* numero; // stored Tuotenumero
        const char* nimike; // "" when not filled
        double ahinta;      // 0 when not filled
        double alv;
        int sarake; // where the cursor goes
    } const tapaukset[] = {
        {"A'1", "A'1", "Ruuvi O'Neil", 10, 24, 3},      // number with an apostrophe
        {"6400002", "Ö1", "Äyskäri Öljy Å", 50, 14, 3}, // barcode replaced by the number
        {"ö1", "ö1", "Äyskäri Öljy Å", 50, 14, 3},      // any case, Ö folded as the register does
        {"X'9", "X'9", "", 0, 0, 2},                    // not found: the number stays, cursor to Nimike
        {"H0", "H0", "Hinnaton", 0, 0, 3},              // no price: group and name only
    };
    int rivi = 0;
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        uusiRivi(g, t.kirjoitettu);
        ASSERT_EQ(riveja(w.datTuoterivit), rivi + 1);
        EXPECT_EQ(teksti(w.datTuoterivit, rivi, "Tuotenumero"), t.numero);
        EXPECT_EQ(teksti(w.datTuoterivit, rivi, "Nimike"), t.nimike);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, rivi, "a-hinta").toDouble(), t.ahinta);
        if (t.ahinta != 0) {
            EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, rivi, "alv %").toDouble(), t.alv);
            EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, rivi, "brutto e").toDouble(),
                             t.ahinta * (1 + t.alv / 100));
        }
        EXPECT_EQ(g.Col(), t.sarake);
        EXPECT_EQ(g.currentRow(), rivi);
        ++rivi;
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    // The totals follow every row: 12.40 + 57.00 + 57.00.
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "126,40");
}

// More rows than the grid shows: F7 still reaches the new-row line below them, so every
// product typed becomes a row of its own and none is written over the last one.
TEST_F(SyottoTest, F7ReachesTheNewRowLineBelowAFullGrid) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    const int n = g.VisibleRows() + 5;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        uusiRivi(g, "A'1");
        ASSERT_EQ(riveja(w.datTuoterivit), i + 1);
        EXPECT_EQ(g.currentRow(), i);
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST(NumeroTarkistus, DecimalMarksAreNormalisedAndLettersRefused) {
    struct Tapaus {
        const char* sisaan;
        const char* ulos;
        bool kelpaa;
    } const tapaukset[] = {{"2.5", "2,5", true},    {"2,5", "2,5", true},   {"2,,5", "2,5", true},
                           {"2.5.1", "2,51", true}, {"", "0", true},        {"  ", "0", true},
                           {"-3", "-3", true},      {"2kpl", "2kpl", false},
                           {"1-2", "1-2", false},   {"3-", "3-", false},    {"-", "-", false},
                           {"-,", "-,", false}};
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.sisaan);
        QString s = t.sisaan;
        EXPECT_EQ(Tilaussyotto::normalisoiLuku(s), t.kelpaa);
        EXPECT_EQ(s, t.ulos);
    }
}

TEST_F(SyottoTest, NumberTypedIntoARowCellIsCheckedBeforeItIsTaken) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "A'1");
    struct Tapaus {
        const char* maara;
        double tallennettu;
    } const maarat[] = {{"2.5", 2.5}, {"2,,5", 2.5}, {"2.5.1", 2.51}, {"3", 3}};
    for (const Tapaus& t : maarat) {
        SCOPED_TRACE(t.maara);
        solu(g, 3, t.maara);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "Määrä").toDouble(), t.tallennettu);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "netto e").toDouble(), t.tallennettu * 10);
        EXPECT_EQ(g.Col(), 4); // the edit moved the cursor on
    }
    // Letters are refused with the message; the stored quantity stays.
    h->expectMsgBox("Syötä vain numeroita ja , tai .");
    solu(g, 3, "kaksi");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "Määrä").toDouble(), 3);
    // The ditto: "," on the next row takes the quantity of the row above.
    uusiRivi(g, "Ö1");
    solu(g, 3, ",");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 1, "Määrä").toDouble(), 3);
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 1, "netto e").toDouble(), 150);
    // A quantity typed with the point is shown with the decimal comma.
    solu(g, 3, "1.5");
    g.setCol(3);
    EXPECT_EQ(g.Text(), "1,5");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, RowIsBackCalculatedFromNetVatRateAndGross) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "A'1"); // 10.00 at 24 %
    struct Tapaus {
        int sarake;
        const char* arvo;
        double netto, alv, brutto, ale;
    } const tapaukset[] = {
        {9, "8", 8, 24, 9.92, 2},      // net typed: the difference is a discount
        {10, "13,5", 8, 13.5, 9.08, 2},    // rate changed: net kept (prices without VAT)
        {12, "11,35", 10, 13.5, 11.35, 0}, // gross typed
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.sarake);
        solu(g, t.sarake, t.arvo);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "netto e").toDouble(), t.netto);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "alv %").toDouble(), t.alv);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "brutto e").toDouble(), t.brutto);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "ale e").toDouble(), t.ale);
    }
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "11,35");
    // The rate change gave the row the default account of 13,5 %.
    QString tili14;
    {
        db::Database alv = db::OpenDatabase(gFirmanPolku + "perusalv.oma");
        db::Recordset rs = alv.OpenRecordset("SELECT Oletustili FROM AlvTilit WHERE Prosentti = 13.5");
        ASSERT_FALSE(rs.Eof());
        tili14 = rs[0].text();
    }
    ASSERT_FALSE(tili14.isEmpty());
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "kp-tili"), tili14);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, CustomersOwnProductRegisterGivesItsPriceWhenSwitchedOn) {
    tuotteet();
    const QString oma = gFirmanPolku + "1001.kvt";
    KoAstuote::LuoUusiTietokanta(oma);
    lisaa("Tuotteet",
          {{"Tuotenumero", "A'1"}, {"Nimike", "Ruuvi O'Neil"}, {"Myyntihinta", 7.0}, {"ALVkoodi", 24.0}},
          oma);
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Nimi", "Oma Oy"}});
    frmMyyntitilaus& w = myynti();
    numero(w.txtAsno, "1001");
    // Off by default: the company's own price.
    uusiRivi(w.grdTuoterivit, "A'1");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "a-hinta").toDouble(), 10);
    EuroBasYht2::se_IniKirjoita(gFirmanPolku + "astuote.oma", QString(),
                                "chkAlaEtsiAsiakaskohtaistaTuotekortistoa", "0");
    uusiRivi(w.grdTuoterivit, "A'1");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 1, "a-hinta").toDouble(), 7);
    // A product the customer's register lacks comes from the company's.
    uusiRivi(w.grdTuoterivit, "Ö1");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 2, "a-hinta").toDouble(), 50);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, QuantityBandPriceFollowsTheTypedQuantity) {
    tuotteet();
    lisaa("Tuotteiden kappalehinnasto",
          {{"Tuotenumero", "A'1"}, {"Pienin kpl", 10.0}, {"Suurin kpl", 99.0}, {"A-hinta", 8.0}});
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "A'1");
    solu(g, 3, "5");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "a-hinta").toDouble(), 10);
    solu(g, 3, "20");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "a-hinta").toDouble(), 8);
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "netto e").toDouble(), 160);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, TotalsGridTakesTheDiscountByPercentOrByAmount) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    EuroBasYht2::se_IniKirjoita(gFirmanPolku + "perus.oma", QString(), "PENNINPYÖRISTYS", "e");
    uusiRivi(w.grdTuoterivit, "Ö1");
    solu(w.grdTuoterivit, 12, "200");
    EXPECT_EQ(gMySummat(0, 1).toString(), "200,00");
    otsikkosolu(w.grdSummat, 1, "10");
    EXPECT_EQ(gMySummat(2, 1).toString(), "20,00");
    EXPECT_EQ(gMySummat(3, 1).toString(), "180,00");
    EXPECT_EQ(gMySummat(5, 1).toString(), "180,00");
    otsikkosolu(w.grdSummat, 2, "30");
    EXPECT_EQ(gMySummat(1, 1).toString(), "15,0");
    EXPECT_EQ(gMySummat(5, 1).toString(), "170,00");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, BillingNumberFillsTheLinkedDeliveryAddressOnceAndKeepsADeliveryCustomer) {
    lisaa("Asiakkaat", {{"Numero", "100"}, {"Nimi", "Aalto Oy"}, {"Toimitusosoite", "200"}});
    lisaa("Asiakkaat", {{"Numero", "200"}, {"Nimi", "Beta Ab"}, {"Laskutusosoite", "300"}});
    lisaa("Asiakkaat", {{"Numero", "300"}, {"Nimi", "Celsius Oy"}});
    lisaa("Asiakkaat",
          {{"Numero", "400"}, {"Nimi", "Delta Ky"}, {"Toimitusosoite", "400"}, {"Laskutusosoite", "300"}});
    lisaa("Asiakkaat", {{"Numero", "O'1"}, {"Nimi", "O'Hara"}});
    frmMyyntitilaus& w = myynti();
    struct Tapaus {
        const char* nimi;
        const char* kirjoitettu;
        const char *asno, *laskutus, *toimAsno, *toimitus;
    } const tapaukset[] = {
        // 100 names 200 as its delivery address; 200's own billing link is not followed.
        {"linked delivery", "100", "100", "Aalto Oy", "200", "Beta Ab"},
        // 400 delivers to itself and is billed to 300: it moves to the delivery block.
        {"kept as delivery", "400", "300", "Celsius Oy", "400", "Delta Ky"},
        {"apostrophe", "O'1", "O'1", "O'Hara", "", ""},
        // Neither a number nor a name of the register: said so, the box keeps what was typed.
        {"not in the register", "999", "999", "", "", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        w.txtToimAsno.setText("");
        for (int i = 0; i < 5; ++i)
            gToimOs(i, 1) = QString();
        const bool loytyy = *t.laskutus;
        if (!loytyy) h->expectMsgBox("Numerolla tai nimellä \"999\" ei löytynyt asiakasta.");
        numero(w.txtAsno, t.kirjoitettu);
        EXPECT_TRUE(h->pendingExpectations().isEmpty());
        EXPECT_EQ(w.txtAsno.Text(), t.asno);
        EXPECT_EQ(gLaskOs(0, 1).toString(), t.laskutus);
        EXPECT_EQ(w.txtToimAsno.Text(), t.toimAsno);
        EXPECT_EQ(gToimOs(0, 1).toString(), t.toimitus);
        EXPECT_TRUE(loytyy ? w.grdLaskOs.hasFocus() : w.txtAsno.hasFocus());
        EXPECT_FALSE(Tilaussyotto::gRistiinhakuKaynnissa || Tilaussyotto::gHaetaanToimOs ||
                     Tilaussyotto::gHaetaanLaskOs);
    }
    // With the linked fill switched off the delivery block stays as it is.
    EuroBasYht2::se_IniKirjoita(gFirmanPolku + "toimos.oma", QString(), "chkHaeToimOs", "0");
    w.txtToimAsno.setText("");
    numero(w.txtAsno, "100");
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Aalto Oy");
    EXPECT_EQ(w.txtToimAsno.Text(), "");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A name typed into the supplier's number box with Enter is looked up as the name cell looks
// it up: one supplier fills the block and its number, several are listed, none is told.
TEST_F(SyottoTest, ANameTypedIntoTheSupplierNumberBoxFindsTheSupplierOrSaysNothingWasFound) {
    lisaa("Myyjät", {{"Numero", "1001"}, {"Nimi", "Työkalutukku Oy"}, {"Paikka", "Tampere"}});
    lisaa("Myyjät", {{"Numero", "1002"}, {"Nimi", "Rautakeskus Ab"}, {"Paikka", "Turku"}});
    frmOstotilaus& w = osto();
    struct Tapaus {
        const char* kirjoitettu;
        const char* numero; // in the box afterwards
        const char* nimi;   // the block's name row
        const char* viesti; // the box the user is shown, "" none
        int listalla;       // hits listed for the pick
    } const tapaukset[] = {
        {"1002", "1002", "Rautakeskus Ab", "", 0},
        {"Työ", "1001", "Työkalutukku Oy", "", 0},
        {"xyz", "xyz", "", "Numerolla tai nimellä \"xyz\" ei löytynyt toimittajaa.", 0},
        {"u", "", "u", "", 2},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        h->click(w.cmdTyhjennaTavToim);
        if (*t.viesti) h->expectMsgBox(t.viesti);
        h->type(w.txtTavToimNo, t.kirjoitettu);
        h->press(forms::vbKeyReturn);
        EXPECT_TRUE(h->pendingExpectations().isEmpty());
        EXPECT_EQ(w.txtTavToimNo.Text(), t.numero);
        EXPECT_EQ(gTavToim(0, 1).toString(), t.nimi);
        frmLsHakutulos* lista = forms::loadedInstance<frmLsHakutulos>();
        EXPECT_EQ(lista ? lista->datHakutulos.Recordset().RecordCount() : 0, t.listalla);
        if (lista) lista->Unload();
        if (*t.viesti) EXPECT_TRUE(w.txtTavToimNo.hasFocus());
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, NameTypedIntoTheBillingGridFindsOneCustomerOrListsMany) {
    lisaa("Asiakkaat", {{"Numero", "1"}, {"Nimi", "Ainoa Oy"}, {"Paikka", "Oulu"}});
    for (int i = 0; i < 30; ++i)
        lisaa("Asiakkaat", {{"Numero", QString::number(100 + i)}, {"Nimi", QString("Monta Ab %1").arg(i)}});
    frmMyyntitilaus& w = myynti();
    otsikkosolu(w.grdLaskOs, 0, "AINOA");
    EXPECT_EQ(w.txtAsno.Text(), "1");
    EXPECT_EQ(gLaskOs(3, 1).toString(), "Oulu");
    EXPECT_EQ(forms::loadedInstance<frmLsHakutulos>(), nullptr);

    // Every filled row must match: the clear button empties the block first.
    h->click(w.cmdTyhjennaLaskOs);
    EXPECT_EQ(w.txtAsno.Text(), "");
    EXPECT_EQ(gLaskOs(3, 1).toString(), "");
    otsikkosolu(w.grdLaskOs, 0, "monta");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    QStringList pikat;
    db::Recordset rs = f->datHakutulos.Recordset().Clone();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        pikat << rs["Pikavalinta"].text();
    ASSERT_EQ(pikat.size(), 30);
    EXPECT_EQ(pikat[0], "Ctrl A");
    EXPECT_EQ(pikat[25], "Ctrl Z");
    EXPECT_EQ(pikat[26], "");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, F8FindsProductsByTheTypedTextTakenLiterally) {
    tuotteet();
    lisaa("Tuotteet", {{"Tuotenumero", "P%1"}, {"Nimike", "Prosentti 50% [uusi]"}, {"Myyntihinta", 1.0}});
    frmMyyntitilaus& w = myynti();
    forms::TDBGrid& g = w.grdTuoterivit;
    struct Tapaus {
        int sarake;
        const char* teksti;
        QStringList numerot;
    } const tapaukset[] = {
        {2, "o'n", {"A'1"}},    // an apostrophe
        {2, "ÖLJY", {"Ö1"}},    // Ä/Ö in any case
        {0, "p%", {"P%1"}},     // % is itself, at the start of the number
        {2, "[uusi]", {"P%1"}}, // brackets are themselves
        {2, "*", {}},           // a star finds no name
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        g.SetFocus();
        h->press(forms::vbKeyF7);
        g.setCol(t.sarake);
        h->type(g, t.teksti);
        h->press(forms::vbKeyF8);
        frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
        QStringList loydetyt;
        if (f && f->Visible()) {
            db::Recordset rs = f->datHakutulos.Recordset().Clone();
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                loydetyt << rs["Tuotenumero"].text();
        }
        EXPECT_EQ(loydetyt, t.numerot);
        EXPECT_FALSE(gPoimintaKesken);
        if (f) f->Hide();
        h->press(forms::vbKeyEscape);
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, TypingIntoTheDocumentAsksOnClose) {
    tuotteet();
    struct Tapaus {
        const char* nimi;
        std::function<void(forms::HeadlessBackend&, frmMyyntitilaus&)> kirjoita;
    } const tapaukset[] = {
        {"billing grid",
         [](forms::HeadlessBackend& k, frmMyyntitilaus& w) {
             w.grdLaskOs.SetFocus();
             w.grdLaskOs.setCol(1);
             k.type(w.grdLaskOs, "Nimi");
         }},
        {"billing number", [](forms::HeadlessBackend& k, frmMyyntitilaus& w) { k.type(w.txtAsno, "12"); }},
        {"row cell",
         [](forms::HeadlessBackend& k, frmMyyntitilaus& w) {
             w.grdTuoterivit.SetFocus();
             k.press(forms::vbKeyF7);
             k.type(w.grdTuoterivit, "A");
         }},
        {"memo",
         [](forms::HeadlessBackend& k, frmMyyntitilaus& w) { k.type(w.txtAsiakkaanMuistio1, "soita"); }},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        frmMyyntitilaus& w = myynti();
        EXPECT_FALSE(gMuutoksiaTallentamatta);
        t.kirjoita(*h, w);
        h->expectMsgBox("Myyntitilausta ei ole tallennettu", forms::vbNo);
        h->close(w);
        EXPECT_EQ(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    }
    // Nothing typed: closing asks nothing.
    h->close(myynti());
}

// The figures of a document as the user sees them: every row's amounts and the totals.
QStringList luvut(forms::DataControl& dat, const QStringList& kentat, Otsikkotaulu& summat) {
    QStringList t;
    db::Recordset rs = dat.Recordset().Clone();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList rivi;
        for (const QString& k : kentat)
            rivi << rs[k].text();
        t << rivi.join('|');
    }
    for (int r = 0; r < 6; ++r)
        t << QString::number(EuroBasYht2::fe_yleisval(summat(r, 1).toString()), 'f', 2);
    return t;
}

TEST_F(SyottoTest, TypedSalesOrderIsSavedAndReopenedFigureByFigure) {
    tuotteet();
    lisaa("Asiakkaat", {{"Numero", "100"}, {"Nimi", "Aalto Oy"}, {"Paikka", "Espoo"}});
    EuroBasYht2::se_IniKirjoita(gFirmanPolku + "perus.oma", QString(), "PENNINPYÖRISTYS", "e");
    frmMyyntitilaus& w = myynti();
    numero(w.txtAsno, "100");
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "A'1");
    solu(g, 3, "2");
    uusiRivi(g, "6400002");
    uusiRivi(g, "A'1");
    solu(g, 3, "3");
    otsikkosolu(w.grdSummat, 1, "10");
    // 24.80 + 57.00 + 37.20 = 119.00, less 10 %.
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "119,00");
    EXPECT_EQ(gMySummat(5, 1).toString(), "107,10");
    const QStringList kentat = {"Tuotenumero", "Nimike", "Määrä", "a-hinta",
                                "netto e",     "alv %",  "alv e", "brutto e"};
    const QStringList ennen = luvut(w.datTuoterivit, kentat, gMySummat);
    ASSERT_EQ(ennen.size(), 9);
    EXPECT_EQ(ennen[1], "Ö1|Äyskäri Öljy Å|1|50|50|14|7|57");

    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdTallenna);
    EXPECT_EQ(riveja(w.datTuoterivit), 0);
    EXPECT_EQ(w.txtAsno.Text(), "");

    h->onModal<frmVanhatMyyntitilaukset>(
        [&](frmVanhatMyyntitilaukset& v) { h->click(v.cmdAvaaMyyntitilaus); });
    h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
    h->pick(w.mnuTiedostoAvaaMyyntitilaus);
    EXPECT_EQ(w.txtAsno.Text(), "100");
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Aalto Oy");
    EXPECT_EQ(luvut(w.datTuoterivit, kentat, gMySummat), ennen);
    EXPECT_FALSE(gMuutoksiaTallentamatta);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A cell of the freight grid typed and committed.
void rahtisolu(forms::HeadlessBackend& k, forms::UnboundGrid& g, int rivi, int sarake, const QString& arvo) {
    g.SetFocus();
    g.setRow(rivi);
    g.setCol(sarake);
    k.type(g, arvo);
    k.press(forms::vbKeyReturn);
}

QStringList rahti() {
    QStringList t;
    for (int r = 0; r < 4; ++r)
        t << QString("%1|%2|%3")
                 .arg(gRahti(r, 1).toString(), gRahti(r, 2).toString(), gRahti(r, 3).toString());
    return t;
}

TEST_F(SyottoTest, FreightGridAndRateBoxes) {
    frmOstotilaus& w = osto();
    // The reciprocal rates; an empty box empties the other one.
    struct Kurssi {
        forms::TextBox* laatikko;
        const char* kirjoitettu;
        const char* valuutta;
        const char* euro;
    } const kurssit[] = {{&w.txtEurokurssi, "7.4", "0,135135", "7.4"},
                         {&w.txtValuuttakurssi, "0,135135", "0,135135", "7,4"},
                         {&w.txtValuuttakurssi, "", "", ""}};
    for (const Kurssi& k : kurssit) {
        SCOPED_TRACE(k.kirjoitettu);
        k.laatikko->SetFocus();
        k.laatikko->setText(QString());
        h->type(*k.laatikko, k.kirjoitettu);
        EXPECT_EQ(w.txtValuuttakurssi.Text(), k.valuutta);
        EXPECT_EQ(w.txtEurokurssi.Text(), k.euro);
    }
    // An amount typed while the final sum is 0 leaves the percent empty, and says why.
    h->expectMsgBox("Loppusumma on 0");
    rahtisolu(*h, w.grdRahti, 1, 3, "25");
    EXPECT_EQ(gRahti(1, 1).toString(), "");
    EXPECT_EQ(gRahti(1, 2).toString(), "25,00");

    // Final sum 500 and rate 0.5: a percent, a euro amount, and the totals.
    gOsSummat(5, 1) = "500,00";
    h->type(w.txtValuuttakurssi, "0,5");
    struct Tapaus {
        int rivi, sarake;
        const char* arvo;
        const char* tulos;
    } const tapaukset[] = {
        {0, 1, "10", "10|50,00|25,00"}, {1, 3, "25", "10,00|50,00|25,00"}, {2, 2, "5", "1,00|5,00|2,50"}};
    for (const Tapaus& t : tapaukset) {
        rahtisolu(*h, w.grdRahti, t.rivi, t.sarake, t.arvo);
        EXPECT_EQ(rahti()[t.rivi], t.tulos);
    }
    EXPECT_EQ(rahti()[3], "|605,00|302,50");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, TypedPurchaseOrderWithFreightAndCurrencyIsSavedAndReopened) {
    tuotteet();
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "S1"}, {"Nimi", "Toimittaja GmbH"}});
    EuroBasYht2::se_IniKirjoita(gFirmanPolku + "perus.oma", QString(), "PENNINPYÖRISTYS", "e");
    frmOstotilaus& w = osto();
    numero(w.txtTavToimNo, "S1");
    EXPECT_EQ(gTavToim(0, 1).toString(), "Toimittaja GmbH");
    h->type(w.txtValuuttakurssi, "0,5");
    forms::TDBGrid& g = w.grdTuoterivit;
    uusiRivi(g, "A'1"); // purchase price 4, 24 %
    solu(g, 3, "10");
    uusiRivi(g, "Ö1"); // 30, 14 %
    solu(g, 3, "5");
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "Tuotenumeronne"), "T-9");
    EXPECT_EQ(w.pnlLoppusumma.Caption(), "220,60");
    rahtisolu(*h, w.grdRahti, 0, 1, "10");
    EXPECT_EQ(rahti()[0], "10|22,06|11,03");
    EXPECT_EQ(rahti()[3], "|242,66|121,33");
    // A row's own freight: 5 % of its gross 49.60, in euros at the rate.
    h->click(w.cmdHinnoitaRiveittain);
    EXPECT_EQ(w.cmdHinnoitaRiveittain.Caption(), "Palauta sarat");
    g.setCurrentRow(0);
    EXPECT_EQ(g.Col(), 43);
    solu(g, 43, "5");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "RahtiVal").toDouble(), 2.48);
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "RahtiEur").toDouble(), 1.24);
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "YhteensäVal").toDouble(), 52.08);
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "YhteensäEur").toDouble(), 26.04);
    h->click(w.cmdHinnoitaRiveittain);
    EXPECT_EQ(w.cmdHinnoitaRiveittain.Caption(), "Hinnoita riveittäin");

    const QStringList kentat = {"Tuotenumero",        "Määrä",
                                "a-hinta valuutassa", "netto valuutassa",
                                "alv % valuutassa",   "brutto valuutassa",
                                "RahtiPros",          "RahtiVal"};
    const QStringList ennen = luvut(w.datTuoterivit, kentat, gOsSummat);
    const QStringList kulut = rahti();
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdTallenna);
    EXPECT_EQ(riveja(w.datTuoterivit), 0);
    EXPECT_EQ(w.txtValuuttakurssi.Text(), "");

    h->onModal<frmVanhatOstotilaukset>([&](frmVanhatOstotilaukset& v) { h->click(v.cmdAvaaOstotilaus); });
    h->expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
    h->pick(w.mnuTiedostoAvaaOstotilaus);
    EXPECT_EQ(w.txtTavToimNo.Text(), "S1");
    EXPECT_EQ(w.txtValuuttakurssi.Text(), "0,5");
    EXPECT_EQ(w.txtEurokurssi.Text(), "2");
    EXPECT_EQ(luvut(w.datTuoterivit, kentat, gOsSummat), ennen);
    // The typed percent comes back with two decimals; costs not typed come back empty.
    EXPECT_EQ(rahti()[0], "10,00" + kulut[0].mid(2));
    EXPECT_EQ(rahti()[1], "|0,00|0,00");
    EXPECT_EQ(rahti()[3], kulut[3]);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, DeliveryWeekBecomesADateInTheHeaderAndOnARow) {
    tuotteet();
    frmMyyntitilaus& w = myynti();
    const QString perjantai = Toimitusviikko::kvx_ViikkoPaivaksi("2025:12");
    ASSERT_FALSE(perjantai.isEmpty());
    otsikkosolu(w.grdMyOts1, 10, "2025:12");
    EXPECT_EQ(gMyOts1(10, 1).toString(), "2025:12");
    EXPECT_EQ(gMyOts1(9, 1).toString(), perjantai);
    uusiRivi(w.grdTuoterivit, "A'1");
    solu(w.grdTuoterivit, 22, "2025:12");
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "Toimitusviikko"), "2025:12");
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "Vahvistettu toimituspäiväarvio"), perjantai);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, HeaderCellLeftOpenIsCommittedBySaving) {
    frmMyyntitilaus& w = myynti();
    h->type(w.txtAsno, "");
    gLaskOs(0, 1) = "Oy Asiakas Ab";
    // Typed into Viitteenne and not committed with Enter: saving commits it first.
    w.grdMyOts1.SetFocus();
    w.grdMyOts1.setRow(5);
    w.grdMyOts1.setCol(1);
    h->type(w.grdMyOts1, "Tilaus 77");
    EXPECT_TRUE(w.grdMyOts1.EditActive());
    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->click(w.cmdTallenna);
    db::Database kanta = db::OpenDatabase(gdbkvx);
    db::Recordset rs = kanta.OpenRecordset("SELECT Viitteenne FROM Myyntitilausotsikot");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].text(), "Tilaus 77");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(SyottoTest, PurchaseRowOfAnUnknownProductStillGetsThePurchaseVat) {
    tuotteet();
    frmOstotilaus& w = osto();
    uusiRivi(w.grdTuoterivit, "EI-OLE");
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "Tuotenumero"), "EI-OLE");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "alv % valuutassa").toDouble(), 25.5); // a new company's OLETUSALVKOODI
    EXPECT_EQ(w.grdTuoterivit.Col(), 2);
    uusiRivi(w.grdTuoterivit, "Ö1");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 1, "a-hinta valuutassa").toDouble(), 30);
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 1, "alv % valuutassa").toDouble(), 14);
    EXPECT_EQ(w.lblTuoteNoJaNimike.Caption(), "Ö1  Äyskäri Öljy Å");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// Every number column of both row grids refuses what is no number (letters, a minus inside
// the number, hundreds of digits) with the window's own message, and the row stays as it
// was: no runtime text in English reaches the user.
TEST_F(SyottoTest, EveryNumberColumnRefusesWhatIsNoNumber) {
    tuotteet();
    const QStringList huonot{"kaksi", "1-2", QString(400, QLatin1Char('9')), "-"};
    for (const bool ostossa : {false, true}) {
        SCOPED_TRACE(ostossa ? "purchase" : "sales");
        forms::DataControl& dat = ostossa ? osto().datTuoterivit : myynti().datTuoterivit;
        auto* ikkuna = ostossa ? static_cast<forms::Form*>(forms::loadedInstance<frmOstotilaus>())
                               : static_cast<forms::Form*>(forms::loadedInstance<frmMyyntitilaus>());
        forms::TDBGrid& g = ostossa ? static_cast<frmOstotilaus*>(ikkuna)->grdTuoterivit
                                    : static_cast<frmMyyntitilaus*>(ikkuna)->grdTuoterivit;
        uusiRivi(g, "A'1");
        auto rivi = [&dat] {
            QStringList l;
            db::Recordset rs = dat.Recordset().Clone();
            rs.MoveFirst();
            for (int i = 0; i < rs.FieldCount(); ++i)
                l << rs[i].text();
            return l;
        };
        const QVector<Syotto::Rivisarake> sarakkeet = Syotto::tyoriviSarakkeet(ostossa);
        int lukuja = 0;
        for (int c = 0; c < sarakkeet.size(); ++c) {
            // The computed totals of a purchase row are locked: nothing is typed there.
            if (sarakkeet[c].tyyppi != db::dbDouble || g.Columns(c).Locked()) continue;
            ++lukuja;
            SCOPED_TRACE(sarakkeet[c].nimi.toStdString());
            const QStringList ennen = rivi();
            for (const QString& huono : huonot) {
                SCOPED_TRACE(huono.left(10).toStdString());
                dat.Recordset().MoveFirst();
                h->expectMsgBox("Syötä vain numeroita ja , tai .");
                solu(g, c, huono);
                h->press(forms::vbKeyEscape);
                EXPECT_EQ(rivi(), ennen);
            }
        }
        EXPECT_GE(lukuja, ostossa ? 30 : 13);
        // A number typed into the delivered quantity is taken as before.
        dat.Recordset().MoveFirst();
        solu(g, Syotto::tyoriviSarakenimet(ostossa).indexOf("Toimitettu kpl"), "2,5");
        EXPECT_DOUBLE_EQ(arvo(dat, 0, "Toimitettu kpl").toDouble(), 2.5);
        EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    }
}

// A purchase row gets the account of its VAT rate as a sales row does, when its product
// is typed and when its rate is changed.
TEST_F(SyottoTest, PurchaseRowGetsTheAccountOfItsVatRate) {
    tuotteet();
    frmOstotilaus& w = osto();
    auto tili = [](const char* prosentti) {
        db::Database alv = db::OpenDatabase(gFirmanPolku + "perusalv.oma");
        db::Recordset rs =
            alv.OpenRecordset(QStringLiteral("SELECT Oletustili FROM AlvTilit WHERE Prosentti = ") + prosentti);
        QString t;
        for (; !rs.Eof(); rs.MoveNext())
            t = rs[0].text(); // the last matching row counts
        return t;
    };
    ASSERT_FALSE(tili("25.5").isEmpty());
    ASSERT_NE(tili("25.5"), tili("13.5"));
    lisaa("Tuotteet", {{"Tuotenumero", "V1"}, {"Nimike", "Vasara"}, {"Ostohinta", 8.0}, {"ALVkoodi", 25.5}});
    uusiRivi(w.grdTuoterivit, "V1");
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "kp-tili"), tili("25.5"));
    solu(w.grdTuoterivit, 10, "13,5");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "alv % valuutassa").toDouble(), 13.5);
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "kp-tili"), tili("13.5"));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A VAT rate typed on a row that the company's VAT table does not hold is named, and the row
// keeps it; a rate of the table passes without a word. A product at such a rate brings no
// account, as a rate whose account is empty.
TEST_F(SyottoTest, VatRateOutsideTheCompanysTableIsNamedAndKept) {
    lisaa("Tuotteet",
          {{"Tuotenumero", "K14"}, {"Nimike", "Kirja"}, {"Myyntihinta", 8.0}, {"ALVkoodi", 14.0}});
    frmMyyntitilaus& w = myynti();
    uusiRivi(w.grdTuoterivit, "K14");
    EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "alv %").toDouble(), 14);
    EXPECT_EQ(teksti(w.datTuoterivit, 0, "kp-tili"), "");
    struct Tapaus {
        const char* kirjoitettu;
        double kanta;
        bool varoitus;
    } const tapaukset[] = {{"24", 24, true}, {"13,5", 13.5, false}, {"14", 14, true}, {"25,5", 25.5, false}};
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        const qsizetype ennen = forms::headless().shownBoxes().size();
        if (t.varoitus)
            h->expectMsgBox(QStringLiteral("ALV-kantaa %1 % ei ole yrityksen ALV-kantojen taulukossa")
                                .arg(t.kirjoitettu));
        w.datTuoterivit.Recordset().MoveFirst();
        solu(w.grdTuoterivit, 10, t.kirjoitettu);
        EXPECT_DOUBLE_EQ(arvo(w.datTuoterivit, 0, "alv %").toDouble(), t.kanta);
        EXPECT_EQ(forms::headless().shownBoxes().size(), ennen + (t.varoitus ? 1 : 0));
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
