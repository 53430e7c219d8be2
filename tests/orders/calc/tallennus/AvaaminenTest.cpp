// Reopening stored documents: a sales order, a delivery note and a purchase order loaded
// for correction and as a base, rows and header arrays back in the working database and
// the windows; batch loading; an unknown identifier; inserting a row before the current.
#include "orders/calc/Avaaminen.h"

#include "TallennusFixture.h"
#include "TestIkkunat.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "registers/frmAsiakas.h"
#include "shell/Kaynnistys.h"

using namespace LsGlobaalit;

namespace {

class AvaaminenTest : public TallennusTest {
  protected:
    void SetUp() override {
        TallennusTest::SetUp();
        // A failure reported by the headless forms layer is turned into a failure of the running
        // test, which then goes on to its remaining checks.
        forms::headless().setFailureReporter([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
        // The argument picks the side: false makes the sales rows and true the purchase rows. Both
        // are made because one test uses both windows.
        luoTyorivit(false);
        luoTyorivit(true);
        // The sales stage; the purchase tests switch to "os" as the purchase stage does.
        Globaalit::gTyovaihe = "my";
    }
    void TearDown() override {
        // A question that was expected but not asked is still pending here, so it fails the test
        // although the rest matched. This is read before the base class clears up.
        EXPECT_TRUE(forms::headless().pendingExpectations().isEmpty())
            << forms::headless().pendingExpectations().join("; ").toStdString();
        TallennusTest::TearDown();
    }

    // A stored sales order 1235 (Tunniste 12) with three rows whose Järjestys is 10, 1, 2.
    void myyntitilaus(const QString& tila) {
        // The final sum stored here, 27, deliberately differs from the rows, which add up to 3 ×
        // 15 = 45, so a test can tell a recalculated total from a copied one.
        QVariantMap o{{"Tunniste", "12"},
                      {"Tila", tila},
                      {"Tilausnumero", "1235"},
                      {"Tilauspäivä", "1.2.2026"},
                      {"Asiakasnumero", "1001"},
                      {"Toimitusasno", "1002"},
                      {"Tilaajan asno", "1003"},
                      {"Ale %", 10.0},
                      {"Ale e", 3.0},
                      {"Loppusumma", 27.0}};
        // The place of a name in its list is the row it takes in the address array: "Tilaajan
        // Y-tunnus" is sixth and is expected in gTilOs(5, 1). The delivery address has five fields
        // and no such number.
        const QStringList tilaaja{"Tilaajan nimi",   "Tilaajan lisänimi", "Tilaajan osoite",
                                  "Tilaajan paikka", "Tilaajan puhelin",  "Tilaajan Y-tunnus"};
        const QStringList lasku{"Laskutusnimi",   "Laskutuslisänimi", "Laskutusosoite",
                                "Laskutuspaikka", "Laskutuspuhelin",  "Laskutus Y-tunnus"};
        const QStringList toimitus{"Toimitusnimi", "Toimituslisänimi", "Toimitusosoite", "Toimituspaikka",
                                   "Toimituspuhelin"};
        for (const QStringList* l : {&tilaaja, &lasku, &toimitus})
            for (const QString& k : *l)
                o[k] = k + " arvo";
        // Each field holds its own name followed by " arvo", so a value that lands in the wrong
        // row is seen at once.
        for (const QString& k : otsikkokentat)
            o[k] = k + " arvo";
        lisaa("Myyntitilausotsikot", o);
        // Another document's rows stay out.
        lisaa("Myyntitilausrivit", {{"Tunniste", "13"}, {"Tuotenumero", "MUU"}, {"Järjestys", "0"}});
        // The rows are stored as C, A, B. Sorted as text the keys would run 1, 10, 2 and give A,
        // C, B; sorted by number they give A, B, C, so the result shows which comparison was used.
        for (auto [tuote, jarjestys] : {std::pair{"C", "10"}, {"A", "1"}, {"B", "2"}})
            lisaa("Myyntitilausrivit", {{"Tunniste", "12"},
                                        {"Tuotenumero", tuote},
                                        {"Määrä", 2.0},
                                        {"brutto e", 15.0},
                                        {"Keskihinta varastosta otettaessa", 4.5},
                                        {"Järjestys", jarjestys},
                                        {"Käteismyynti", "K"}});
    }

    // The working rows as "Tuotenumero/Järjestys" in stored order.
    QStringList tyorivit(bool osto = false) {
        // Opens the working file on its own instead of going through the window, so it shows what
        // was really stored. The query has no sort order, and an unset Järjestys leaves nothing
        // after the slash, as in "A/".
        db::Database kanta =
            db::OpenDatabase(Globaalit::gTempKansio + (osto ? "osrividb.tmp" : "myrividb.tmp"));
        db::Recordset rs =
            kanta.OpenRecordset(osto ? "Ostotilausrivit" : "Myyntitilausrivit", db::dbOpenSnapshot);
        QStringList rivit;
        for (; !rs.Eof(); rs.MoveNext())
            rivit << rs["Tuotenumero"].text() + "/" + rs["Järjestys"].text();
        kanta.Close();
        return rivit;
    }

    // The order is part of the test: field i belongs in row 2 + i of gMyOts1, after the number in
    // row 0 and the date in row 1. The thirteen fields fill rows 2 to 14.
    const QStringList otsikkokentat{"Maksuehto",
                                    "Huomautusaika",
                                    "Viivekorko",
                                    "Viitteenne",
                                    "Viitteemme",
                                    "Toimitustapa",
                                    "Toivottu toimituspäivä",
                                    "Vahvistettu toimituspäiväarvio",
                                    "Toimitusviikko",
                                    "Myyjämme",
                                    "Alennusperusteet",
                                    "Erikoisehdot",
                                    "Lavamäärä"};
};

TEST_F(AvaaminenTest, SalesOrderOpenedForCorrectionComesBackWhole) {
    myyntitilaus("lähetetty myyntitilaus");
    // This customer is stored first, so a customer window left standing on its first record would
    // show the wrong memo.
    lisaa("Asiakkaat", {{"Numero", "1000"}, {"Muistio1", "toinen asiakas"}});
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Muistio1", "Soita ensin"}});
    frmTestiMyynti ikkuna;
    ikkuna.avaa();
    // The window already has a number and a date of its own, both unlike the stored ones, so it
    // can be seen which of them the load replaces.
    gMyOts1(0, 1) = "1300";
    gMyOts1(1, 1) = "14.12.2026";
    gMuutoksiaTallentamatta = true;
    // The answer must be queued before the call, because the question comes up while the document
    // is being loaded.
    forms::headless().expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbNo);
    // The argument true opens the order for correction: it keeps its identity, so the stored
    // number returns and the user is asked about the date.
    LsTiedosto::PohjaksiVanhaMyyntitilaus("12", true);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(forms::headless().shownBoxes().last(),
              "Avaa vanha myyntitilaus | Palautetaanko vanha päivämäärä?");

    EXPECT_EQ(ikkuna.txtAsno.Text(), "1001");
    EXPECT_EQ(ikkuna.txtToimAsno.Text(), "1002");
    EXPECT_EQ(ikkuna.txtTilAsno.Text(), "1003");
    // The customer window stands on the order's customer and its memo shows.
    EXPECT_EQ(forms::instance<frmAsiakas>().datAsiakas.Recordset()["Numero"].text(), "1001");
    EXPECT_EQ(ikkuna.txtAsiakkaanMuistio1.Text(), "Soita ensin");
    EXPECT_TRUE(gTallennettuAuki);
    EXPECT_EQ(gAvattuTunniste, "12");
    // The flag was set before the load; a document just opened has no unsaved changes.
    EXPECT_FALSE(gMuutoksiaTallentamatta);
    // The stored number; the date stays the window's as the user answered No.
    EXPECT_EQ(gMyOts1(0, 1).toString(), "1235");
    EXPECT_EQ(gMyOts1(1, 1).toString(), "14.12.2026");
    // Walks rows 2 to 14, the header fields after the number and the date.
    for (int i = 0; i < otsikkokentat.size(); ++i)
        EXPECT_EQ(gMyOts1(2 + i, 1).toString(), otsikkokentat[i] + " arvo");
    EXPECT_EQ(gTilOs(0, 1).toString(), "Tilaajan nimi arvo");
    EXPECT_EQ(gTilOs(5, 1).toString(), "Tilaajan Y-tunnus arvo");
    EXPECT_EQ(gLaskOs(5, 1).toString(), "Laskutus Y-tunnus arvo");
    EXPECT_EQ(gToimOs(4, 1).toString(), "Toimituspuhelin arvo");
    // The state is applied by the program, the option's handler told so by its guard.
    EXPECT_TRUE(ikkuna.optLahetettyMyyntitilaus.Value());
    EXPECT_EQ(ikkuna.klikit, QStringList{"optLahetettyMyyntitilaus+"});
    // The guard must be down again after the load, or a later click by the user would be taken for
    // one made by the program.
    EXPECT_FALSE(Tilausikkunat::gAsetetaanLahetetty);
    // An order that is already dispatched cannot be marked so again, so its button is hidden.
    EXPECT_FALSE(ikkuna.cmdKirjaaLahetetyksi.Visible());
    EXPECT_EQ(ikkuna.pnlVaihe.Caption(), "Lähetetty myyntitilaus");
    // Rows by the numeric value of Järjestys, only this document's, without the cash mark.
    EXPECT_EQ(tyorivit(), (QStringList{"A/1", "B/2", "C/10"}));
    EXPECT_FALSE(arvo("SELECT Käteismyynti FROM Myyntitilausrivit", Globaalit::gTempKansio + "myrividb.tmp")
                     .isValid());
    EXPECT_DOUBLE_EQ(arvo("SELECT [Keskihinta varastosta otettaessa] FROM Myyntitilausrivit",
                          Globaalit::gTempKansio + "myrividb.tmp")
                         .toDouble(),
                     4.5);
    // The window's rows and totals follow.
    EXPECT_EQ(ikkuna.datTuoterivit.Recordset().RecordCount(), 3);
    // Three rows of 15 make 45,00; the 27 stored in the header is not what the panel shows.
    EXPECT_EQ(ikkuna.pnlLoppusumma.Caption(), "45,00");
}

// Opened as a base, the order lends its contents to a new document, so no date question is queued.
// The last case has a state the program does not know: its rows and fields still load, but the
// option, button and caption stay as they were.
TEST_F(AvaaminenTest, StoredOrderAsABaseKeepsTheNewNumberAndDate) {
    struct Tapaus {
        QString tila;
        QString optio; // the option clicked ("" none)
        bool painike;  // the dispatch button shown
        QString vaihe;
    } const tapaukset[] = {
        {"tarjous", "optTarjous+", false, "Tarjous"},
        {"myyntitilaus", "optMyyntitilaus+", true, "Myyntitilaus"},
        {"lähetetty myyntitilaus", "optLahetettyMyyntitilaus+", false, "Lähetetty myyntitilaus"},
        {"outo", "", true, "ennallaan"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tila.toStdString());
        // Each round stores the order again under the identifier 12, so the header and rows of the
        // round before are removed first; otherwise two documents would answer to it.
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute("DELETE * FROM Myyntitilausotsikot");
        kanta.Execute("DELETE * FROM Myyntitilausrivit");
        kanta.Close();
        myyntitilaus(t.tila);
        frmTestiMyynti ikkuna;
        ikkuna.avaa();
        // The button, caption and counter get starting values that the known states change in
        // different ways, so "left alone" and "set" can be told apart.
        ikkuna.cmdKirjaaLahetetyksi.setVisible(true);
        ikkuna.pnlVaihe.setCaption("ennallaan");
        gLahetetyksiPainettu = 2;
        gMyOts1(0, 1) = "1300";
        gMyOts1(1, 1) = "14.12.2026";
        ikkuna.txtAsiakkaanMuistio1.setText("edellisen asiakkaan muistio");
        LsTiedosto::PohjaksiVanhaMyyntitilaus("12", false);
        // The order's customer is not in the register: no other customer's memo shows.
        EXPECT_EQ(ikkuna.txtAsiakkaanMuistio1.Text(), "");
        EXPECT_TRUE(reports.isEmpty()) << raportit();
        // The document does not count as a stored one that is open, although gAvattuTunniste still
        // remembers which one it came from.
        EXPECT_FALSE(gTallennettuAuki);
        EXPECT_EQ(gAvattuTunniste, "12");
        EXPECT_EQ(gMyOts1(0, 1).toString(), "1300");
        EXPECT_EQ(gMyOts1(1, 1).toString(), "14.12.2026");
        EXPECT_EQ(gMyOts1(2, 1).toString(), "Maksuehto arvo");
        EXPECT_EQ(ikkuna.klikit, t.optio.isEmpty() ? QStringList() : QStringList{t.optio});
        EXPECT_EQ(ikkuna.cmdKirjaaLahetetyksi.Visible(), t.painike);
        EXPECT_EQ(ikkuna.pnlVaihe.Caption(), t.vaihe);
        // The counter returns to 0 only for the state "myyntitilaus", the one whose option shows
        // the dispatch button; the others leave the 2 in place.
        EXPECT_EQ(gLahetetyksiPainettu, t.tila == "myyntitilaus" ? 0 : 2);
        EXPECT_EQ(tyorivit().size(), 3);
    }
}

// A delivery note has fewer fields than a sales order. The test therefore fills the window
// beforehand and checks what is overwritten, what is emptied and what is left as it was.
TEST_F(AvaaminenTest, DeliveryNoteLoadsIntoTheSalesWindow) {
    lisaa("Läheteotsikot", {{"Laskuntunniste", "4"},
                            {"Laskunnumero", "1235"},
                            {"Päivämäärä", "6.3.2026"},
                            {"Asiakasnumero", "1001"},
                            {"Toimitusasno", "1002"},
                            {"Laskutusnimi", "Oy Lasku"},
                            {"Laskutuspuhelin", "040"},
                            {"Toimitusnimi", "Varasto"},
                            {"Maksuehto", "14 pv"},
                            {"Toimitus", "nouto"},
                            {"Loppusumma", 10.0}});
    lisaa("Läheterivit", {{"Laskuntunniste", "4"}, {"Tuotenumero", "B"}, {"Järjestys", "2"}});
    // The row with an empty Järjestys is stored second but must come first, before the 2.
    lisaa("Läheterivit", {{"Laskuntunniste", "4"}, {"Tuotenumero", "A"}, {"Järjestys", ""}});
    frmTestiMyynti ikkuna;
    ikkuna.avaa();
    // Values with no counterpart in the delivery note: the orderer's number 555, the sixth billing
    // field and header rows 8 to 14 are expected to survive, while the orderer's name is expected
    // to be emptied.
    ikkuna.txtTilAsno.setText("555");
    gTilOs(0, 1) = "vanha tilaaja";
    gLaskOs(5, 1) = "1234567-8";
    for (int r = 8; r < 15; ++r)
        gMyOts1(r, 1) = QString("rivi %1").arg(r);
    ikkuna.cmdKirjaaLahetetyksi.setVisible(true);
    // The answer is Yes here, so the stored date 6.3.2026 must reach the window, unlike in the
    // sales order test.
    forms::headless().expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
    LsTiedosto::PohjaksiVanhaLahete("4", true);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(forms::headless().shownBoxes().last(), "Avaa vanha lähete | Palautetaanko vanha päivämäärä?");
    EXPECT_EQ(ikkuna.pnlVaihe.Caption(), "Lähete");
    EXPECT_FALSE(ikkuna.cmdKirjaaLahetetyksi.Visible());
    EXPECT_EQ(ikkuna.klikit, QStringList{"optLahete+"});
    EXPECT_EQ(ikkuna.txtAsno.Text(), "1001");
    EXPECT_EQ(ikkuna.txtTilAsno.Text(), "555");
    EXPECT_EQ(gAvattuTunniste, "4");
    EXPECT_TRUE(gTallennettuAuki);
    EXPECT_FALSE(gTilOs(0, 1).isValid());
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Oy Lasku");
    EXPECT_EQ(gLaskOs(4, 1).toString(), "040");
    EXPECT_EQ(gLaskOs(5, 1).toString(), "1234567-8");
    EXPECT_EQ(gToimOs(0, 1).toString(), "Varasto");
    EXPECT_EQ(gMyOts1(0, 1).toString(), "1235");
    EXPECT_EQ(gMyOts1(1, 1).toString(), "6.3.2026");
    EXPECT_EQ(gMyOts1(2, 1).toString(), "14 pv");
    // The column is called Toimitus here and Toimitustapa in a sales order, but both go to row 7.
    EXPECT_EQ(gMyOts1(7, 1).toString(), "nouto");
    for (int r = 8; r < 15; ++r)
        EXPECT_EQ(gMyOts1(r, 1).toString(), QString("rivi %1").arg(r));
    EXPECT_EQ(tyorivit(), (QStringList{"A/", "B/2"}));

    // As the base of a new document: the window's number and date stay, nothing is asked.
    gMyOts1(0, 1) = "1300";
    gMyOts1(1, 1) = "14.12.2026";
    // The second load goes into the same window. The working rows must be replaced and not added
    // to, so two rows are expected again and not four.
    LsTiedosto::PohjaksiVanhaLahete("4", false);
    EXPECT_FALSE(gTallennettuAuki);
    EXPECT_EQ(gAvattuTunniste, "4");
    EXPECT_EQ(gMyOts1(0, 1).toString(), "1300");
    EXPECT_EQ(gMyOts1(1, 1).toString(), "14.12.2026");
    EXPECT_EQ(gMyOts1(2, 1).toString(), "14 pv");
    EXPECT_EQ(tyorivit(), (QStringList{"A/", "B/2"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// The purchase side has what a sales order lacks: cost percentages, an exchange rate and extra row
// columns, and each must survive the way from the store to the window.
TEST_F(AvaaminenTest, PurchaseOrderComesBackWithCostsRateAndAllRowColumns) {
    QVariantMap o{{"Tunniste", "5"},
                  {"Tila", "ostotilaus"},
                  {"Tilausnumero", "77"},
                  {"Tilauspäivä", "5.3.2026"},
                  {"Toimittajanumero", "200"},
                  {"Noutopisteen numero", "201"},
                  {"Toimittajan nimi", "Tukku"},
                  {"Toimittajan Y-tunnus", "7654321-0"},
                  {"Noutopisteen nimi", "Satama"},
                  {"Noutopisteen puhelin", "09"},
                  {"Maksuehto", "30 pv"},
                  {"Lavamäärä", "2"},
                  {"Ale %", 5.0},
                  {"Ale", 1.0},
                  {"Loppusumma", 19.0},
                  {"Valuuttakurssi", 0.5}};
    const QStringList kulut{"Rahti", "Tulli", "Muut kustannukset"};
    // Builds nine column names from three stems and three endings, such as "Rahti pros" and "Rahti
    // valuutassa". The percentages are 1, 2 and 3, all different, so a mix-up between the cost
    // rows would show.
    for (int r = 0; r < 3; ++r) {
        o[kulut[r] + " pros"] = 1.0 + r;
        o[kulut[r] + " valuutassa"] = 10.0 + r;
        o[kulut[r] + " e"] = 5.0 + r;
    }
    o["Lopullinen kokonaishinta valuutassa"] = 133.0;
    o["Lopullinen kokonaishinta e"] = 66.5;
    lisaa("Ostotilausotsikot", o);
    lisaa("Ostotilausrivit", {{"Tunniste", "5"},
                              {"Tuotenumero", "A"},
                              {"Määrä", 3.0},
                              {"Järjestys", "1"},
                              {"RahtiPros", 2.0},
                              {"Tuotenumeronne", "T-9"},
                              {"Ostolaskun käsittelyteksti", "ok"}});
    // The stage is changed before the window is built and the order is loaded, since SetUp left it
    // at the sales stage.
    Globaalit::gTyovaihe = "os";
    frmTestiOsto ikkuna;
    ikkuna.avaa();
    forms::headless().expectMsgBox("Palautetaanko vanha päivämäärä?", forms::vbYes);
    LsTiedosto::PohjaksiVanhaOstotilaus("5", true);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(forms::headless().shownBoxes().last(),
              "Avaa vanha ostotilaus | Palautetaanko vanha päivämäärä?");
    EXPECT_EQ(ikkuna.txtTavToimNo.Text(), "200");
    EXPECT_EQ(ikkuna.txtNoutoNo.Text(), "201");
    // The stored number 0.5 is shown as text with a decimal comma.
    EXPECT_EQ(ikkuna.txtValuuttakurssi.Text(), "0,5");
    EXPECT_EQ(gTavToim(0, 1).toString(), "Tukku");
    EXPECT_EQ(gTavToim(5, 1).toString(), "7654321-0");
    EXPECT_EQ(gNouto(4, 1).toString(), "09");
    EXPECT_EQ(gOsOts1(0, 1).toString(), "77");
    EXPECT_EQ(gOsOts1(1, 1).toString(), "5.3.2026");
    EXPECT_EQ(gOsOts1(2, 1).toString(), "30 pv");
    // Lavamäärä is in row 13 here, one row earlier than in the sales header.
    EXPECT_EQ(gOsOts1(13, 1).toString(), "2");
    // The percentages come back, the amounts worked out again from them with the totals
    // of the loaded rows; each percent shown with two decimals and the decimal comma.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(gRahti(r, 1).toString(), QString("%1,00").arg(r + 1));
    EXPECT_TRUE(ikkuna.optOstotilaus.Value());
    EXPECT_TRUE(ikkuna.cmdKirjaaSaapuneeksi.Visible());
    EXPECT_EQ(ikkuna.pnlVaihe.Caption(), "Ostotilaus");
    EXPECT_EQ(gAvattuTunniste, "5");
    const QString tyo = Globaalit::gTempKansio + "osrividb.tmp";
    // These are read from the working file itself, as the window's totals would not reveal a row
    // column dropped on the way.
    EXPECT_EQ(arvo("SELECT Tuotenumeronne FROM Ostotilausrivit", tyo).toString(), "T-9");
    EXPECT_DOUBLE_EQ(arvo("SELECT RahtiPros FROM Ostotilausrivit", tyo).toDouble(), 2.0);
    EXPECT_EQ(arvo("SELECT [Ostolaskun käsittelyteksti] FROM Ostotilausrivit", tyo).toString(), "ok");
}

TEST_F(AvaaminenTest, PurchaseStatesSetTheirOptionAndArrivalButton) {
    struct Tapaus {
        QString tila;
        // A pointer to a member names the option button without needing a window, as each round of
        // the loop builds a new one; it is applied with .* below.
        forms::OptionButton frmTestiOsto::*optio;
        bool painike;
        QString vaihe;
    } const tapaukset[] = {
        {"ostoslista", &frmTestiOsto::optOstoslista, false, "Ostoslista"},
        {"tarjouspyyntö", &frmTestiOsto::optTarjouspyynto, false, "Tarjouspyyntö"},
        {"ostotilaus", &frmTestiOsto::optOstotilaus, true, "Ostotilaus"},
        {"saapunut ostotilaus", &frmTestiOsto::optSaapunutOstotilaus, false, "Saapunut ostotilaus"},
    };
    Globaalit::gTyovaihe = "os";
    int tunniste = 0;
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tila.toStdString());
        // Each state gets an identifier of its own, 1 to 4, so the earlier headers can stay in the
        // table. None of them has rows, which must not cause a report either.
        lisaa("Ostotilausotsikot", {{"Tunniste", QString::number(++tunniste)}, {"Tila", t.tila}});
        frmTestiOsto ikkuna;
        ikkuna.avaa();
        // The button starts in the opposite of the expected state, so the check cannot pass unless
        // the load sets it.
        ikkuna.cmdKirjaaSaapuneeksi.setVisible(!t.painike);
        gSaapuneeksiPainettu = 3;
        LsTiedosto::PohjaksiVanhaOstotilaus(QString::number(tunniste), false);
        EXPECT_TRUE((ikkuna.*t.optio).Value());
        EXPECT_EQ(ikkuna.cmdKirjaaSaapuneeksi.Visible(), t.painike);
        EXPECT_EQ(ikkuna.pnlVaihe.Caption(), t.vaihe);
        // The counter is put back to 0 for the state that shows the arrival button; in the others
        // the 3 stays.
        EXPECT_EQ(gSaapuneeksiPainettu, t.painike ? 0 : 3);
        EXPECT_FALSE(Tilausikkunat::gAsetetaanOstotilaus || Tilausikkunat::gAsetetaanSaapunut);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// In batch printing the header and rows come from two recordsets that the caller has opened, not
// from the company database. No answer is queued, since no question may come up.
TEST_F(AvaaminenTest, BatchPrintingLoadsFromTheBatchRecordsetsWithoutQuestions) {
    myyntitilaus("myyntitilaus");
    db::Database eraajo = db::CreateDatabase(scratch.path() + "/eraajo.tmp");
    // Copies the stored tables into a separate database; the IN clause names the file the rows are
    // read from.
    eraajo.Execute("SELECT * INTO Otsikot FROM Myyntitilausotsikot IN '" + Globaalit::gdbkvx + "'");
    eraajo.Execute("SELECT * INTO Rivit FROM Myyntitilausrivit IN '" + Globaalit::gdbkvx + "'");
    // The copy gets the number 999 while the stored order keeps 1235, so the number in the window
    // tells which of the two was read.
    eraajo.Execute("UPDATE Otsikot SET Tilausnumero = '999'");
    gSilmukkaOtsikot = eraajo.OpenRecordset("Otsikot", db::dbOpenDynaset);
    gSilmukkaRivit = eraajo.OpenRecordset("Rivit", db::dbOpenDynaset);
    gEraajoTulostus = true;
    Aloitus::gSilmukassa = true;
    frmTestiMyynti ikkuna;
    ikkuna.avaa();
    // A row left over from the document before; it must be gone after the load.
    tyorivi(false, {{"Tuotenumero", "VANHA"}});
    // The last argument asks for the batch load. The number and date then come from the document
    // although the second argument is false, which otherwise keeps those of the window.
    LsTiedosto::PohjaksiVanhaMyyntitilaus("12", false, true);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(gMyOts1(0, 1).toString(), "999");
    EXPECT_EQ(gMyOts1(1, 1).toString(), "1.2.2026");
    // The batch's own order and only the columns Tuotenumero to kp-tili.
    EXPECT_EQ(tyorivit(), (QStringList{"C/", "A/", "B/"}));
    // The amounts come along, 3 × 15 = 45, although some of the other columns are left out.
    EXPECT_DOUBLE_EQ(
        arvo("SELECT Sum([brutto e]) FROM Myyntitilausrivit", Globaalit::gTempKansio + "myrividb.tmp")
            .toDouble(),
        45.0);
    EXPECT_FALSE(arvo("SELECT [Keskihinta varastosta otettaessa] FROM Myyntitilausrivit",
                      Globaalit::gTempKansio + "myrividb.tmp")
                     .isValid());
    // The recordsets are global and would outlive this test, so they are released before the
    // database they were opened from is closed.
    gSilmukkaOtsikot = {};
    gSilmukkaRivit = {};
    eraajo.Close();
}

// Gives the window, the header array and the working rows contents of their own first, so that any
// change made before the missing document is noticed can be seen.
TEST_F(AvaaminenTest, UnknownIdentifierLoadsNothing) {
    myyntitilaus("myyntitilaus");
    frmTestiMyynti ikkuna;
    ikkuna.avaa();
    tyorivi(false, {{"Tuotenumero", "OMA"}});
    ikkuna.txtAsno.setText("42");
    gMyOts1(2, 1) = "oma ehto";
    gAvattuTunniste = "7";
    LsTiedosto::PohjaksiVanhaMyyntitilaus("99", true);
    // An ASSERT, because the lines below read the first report and need it to exist.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5006);
    EXPECT_EQ(reports[0].moduuli, "LsTiedosto");
    EXPECT_EQ(reports[0].rutiini, "PohjaksiVanhaMyyntitilaus");
    EXPECT_EQ(ikkuna.txtAsno.Text(), "42");
    EXPECT_EQ(gMyOts1(2, 1).toString(), "oma ehto");
    EXPECT_EQ(gAvattuTunniste, "7");
    // The row is still there, so the working table may not be emptied until the document has been
    // found.
    EXPECT_EQ(tyorivit(), QStringList{"OMA/"});
}

// The working table is read in stored order, so a new row cannot simply be added at the end: the
// current row and those after it have to end up one place further down, with an empty row in the
// gap.
TEST_F(AvaaminenTest, InsertingBeforeTheCurrentRowMovesTheRestDown) {
    frmTestiMyynti ikkuna;
    ikkuna.avaa();
    // Nothing happens on an empty document.
    LsTiedosto::LisaaEteenTuoterivi();
    EXPECT_TRUE(tyorivit().isEmpty());
    for (auto [tuote, j] : {std::pair{"A", "1"}, {"B", "2"}, {"C", "3"}})
        tyorivi(false, {{"Tuotenumero", tuote}, {"Määrä", 1.0}, {"Järjestys", j}});
    // The rows were added past the control, so it has to read the table again before a current row
    // can be chosen.
    ikkuna.datTuoterivit.Refresh();
    ikkuna.datTuoterivit.Recordset().MoveFirst();
    LsTiedosto::LisaaEteenTuoterivi();
    // The old rows keep their Järjestys, 1 to 3, and the new row has none; the function does not
    // renumber them.
    EXPECT_EQ(tyorivit(), (QStringList{"/", "A/1", "B/2", "C/3"}));
    // The quantity in the new first row must be unset, not a leftover of the 1.0 that row A had in
    // that place.
    EXPECT_FALSE(
        arvo("SELECT Määrä FROM Myyntitilausrivit", Globaalit::gTempKansio + "myrividb.tmp").isValid());
    // Before the last row of the purchase window.
    frmTestiOsto osto;
    osto.avaa();
    for (auto tuote : {"P", "Q"})
        tyorivi(true, {{"Tuotenumero", tuote}});
    osto.datTuoterivit.Refresh();
    // With the last row current, P must stay where it is and Q alone moves down, which checks the
    // other end of the table.
    osto.datTuoterivit.Recordset().MoveLast();
    LsTiedosto::LisaaEteenTuoteriviOsTi();
    EXPECT_EQ(tyorivit(true), (QStringList{"P/", "/", "Q/"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
