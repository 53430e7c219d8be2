// DOS card files: customer cards written and read in code page 850, 12-line cards, an
// incomplete last card and the product field map.
#include "SiirtoFixture.h"

#include "registers/KoSiirto.h"
#include "registers/frmTkKentatDOSista.h"
#include "shell/frmPerustiedot.h"

using namespace siirtotesti;

namespace {

// The DosKortisto cases open a table of the company database as the register, call the KoTiedosto
// routines, and then compare the bytes of the written file or the columns read back from the
// table. The routines get the register through shared globals that avaa() sets, so avaa() comes
// first. File dialog answers and modal handlers must also be in place before the call that shows
// the dialog. Errors are collected in reports, which is why both success and failure are checked
// there.
class DosKortisto : public SiirtoTest {
  protected:
    // One 255-character line as the file holds it.
    static QByteArray dosRivi(const QByteArray& oem) { return oem.leftJustified(255, ' ') + "\r\n"; }
};

// The layout is chosen by finding .kt2 anywhere in the name, in either letter case, so
// vanha.kt2.bak still has 12 lines. Other names get six.
TEST(DosMuoto, LinesPerCardFollowTheFileName) {
    EXPECT_EQ(KoTiedosto::fe_DOSkortinRivit("/a/asiak.kto"), 6);
    EXPECT_EQ(KoTiedosto::fe_DOSkortinRivit("/a/ASIAK.KT2"), 12);
    EXPECT_EQ(KoTiedosto::fe_DOSkortinRivit("/a/vanha.kt2.bak"), 12);
    EXPECT_EQ(KoTiedosto::fe_DOSkortinRivit("/a/muu.txt"), 6);
    // A line is both padded and cut to 255 characters: an empty text grows to 255 and 300 letters
    // lose the last 45.
    EXPECT_EQ(KoTiedosto::fe_DOSrivi(QString()).size(), 255);
    EXPECT_EQ(KoTiedosto::fe_DOSrivi(QString(300, 'x')), QString(255, 'x'));
    // A start character without a length takes the whole line.
    EXPECT_EQ(KoTiedosto::fe_DOSosa("ABCDEFG", {1, 3, 0}), "ABCDEFG");
    // The start character counts from 1, so start 3 with length 2 gives C and D.
    EXPECT_EQ(KoTiedosto::fe_DOSosa("ABCDEFG", {1, 3, 2}), "CD");
}

TEST_F(DosKortisto, CustomerCardsRoundTripInCodePage850) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Äijälä Öljy", "12345", "00100 HELSINKI");
    lisaaAsiakas("Åström", "7");
    const QString polku = dataRoot + "/asiakkaat.kto";
    h->expectFileDialog(polku);
    KoTiedosto::TallennaDOSkortistoksi("rivitila");
    ASSERT_TRUE(reports.isEmpty());

    // Two cards of six lines, each exactly 255 characters and CR LF, letters in CP850.
    const QByteArray odotettu = dosRivi("\x8e"
                                        "ij\x84l\x84 \x99ljy") +
                                dosRivi("") + dosRivi("") + dosRivi("00100 HELSINKI") + dosRivi("") +
                                dosRivi("12345") + dosRivi("\x8fstr\x94m") + dosRivi("") + dosRivi("") +
                                dosRivi("") + dosRivi("") + dosRivi("7");
    EXPECT_EQ(tavut(polku), odotettu);

    // Read back into an empty register: the five-digit number keeps its first four digits.
    kanta.Execute("DELETE * FROM Asiakkaat");
    // The delete went past the recordset that was already open, so the register is opened again
    // over the empty table.
    avaa("Asiakkaat", "ak");
    h->expectFileDialog(polku);
    KoTiedosto::YhdistaDOSkortisto();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), (QStringList{"Äijälä Öljy", "Åström"}));
    // The padding is trimmed on reading: a line of 255 blanks comes back as an empty text.
    EXPECT_EQ(sarake("Asiakkaat", "Paikka"), (QStringList{"00100 HELSINKI", ""}));
    EXPECT_EQ(sarake("Asiakkaat", "Numero"), (QStringList{"1234", "7"}));
}

// The subset window as the export finds it: its data control over the chosen rows.
class frmRajattu : public forms::Form {
  public:
    // The export is given only the word "rajattu", not a pointer to the window, so the names of
    // the form and its data control must keep matching that word.
    frmRajattu() : Form(QStringLiteral("frmRajattu")) {}
    forms::DataControl datRajattu{this, "datRajattu", {0, 0, 3000, 345}};
};

TEST_F(DosKortisto, SubsetWindowWritesOnlyItsOwnRows) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Eka", "1001");
    lisaaAsiakas("Toka", "1002");
    frmRajattu rajattu;
    rajattu.Load();
    // gKortistoRs still covers both customers. Only the control's own recordset is limited to
    // 1002, so a single card in the file shows which of the two was used.
    rajattu.datRajattu.setRecordset(kanta.OpenRecordset("SELECT * FROM Asiakkaat WHERE Numero = '1002'"));
    const QString polku = dataRoot + "/rajattu.kto";
    h->expectFileDialog(polku);
    KoTiedosto::TallennaDOSkortistoksi("rajattu");
    ASSERT_TRUE(reports.isEmpty());
    const QByteArray sisalto = tavut(polku);
    // One card is six lines of 255 characters plus CR LF, 1542 bytes.
    EXPECT_EQ(sisalto.size(), 6 * 257);
    EXPECT_TRUE(sisalto.startsWith("Toka "));
}

TEST_F(DosKortisto, TwelveLineCardsFillAddressesAndTheCodeLine) {
    avaa("Asiakkaat", "ak");
    const QString polku = dataRoot + "/vanhat.KT2";
    QByteArray kortti;
    const QByteArray rivit[12] = {"Kauppa Oy", "Lis\x84nimi", "Katu 1",        "00100 HKI",
                                  "09-123",    "0042A15xx",   "Laskutus 2",    "Toimitus 3",
                                  "KOODI",     "ei",          "k\x84ytet\x84", "y"};
    // The lines are joined without padding to 255, so this also covers reading lines shorter than
    // the export writes.
    for (const QByteArray& r : rivit)
        kortti += r + "\r\n";
    kirjoita(polku, kortti);
    KoTiedosto::YhdistaDOSasiakaskortisto(polku);
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(sarake("Asiakkaat", "Lisänimi"), QStringList{"Lisänimi"});
    EXPECT_EQ(sarake("Asiakkaat", "Numero"), QStringList{"0042"});
    EXPECT_EQ(sarake("Asiakkaat", "Maksuehto"), QStringList{"A"});
    EXPECT_EQ(sarake("Asiakkaat", "Alennus"), QStringList{"15"});
    EXPECT_EQ(sarake("Asiakkaat", "Laskutusosoite"), QStringList{"Laskutus 2"});
    EXPECT_EQ(sarake("Asiakkaat", "Toimitusosoite"), QStringList{"Toimitus 3"});
    EXPECT_EQ(sarake("Asiakkaat", "Koodirivi"), QStringList{"KOODI"});
}

TEST_F(DosKortisto, IncompleteLastCardKeepsTheCardsBeforeIt) {
    avaa("Asiakkaat", "ak");
    const QString polku = dataRoot + "/katkennut.kto";
    // Six lines make the first card complete, while the second ends after two of its six.
    kirjoita(polku, "Eka\r\n\r\n\r\n\r\n\r\n1001\r\nToka\r\n\r\n");
    KoTiedosto::YhdistaDOSasiakaskortisto(polku);
    // The name Toka had been in the file, yet no row exists for it: a card is stored only when all
    // its lines could be read.
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList{"Eka"});
    // This must stop the test on failure, since the next lines index reports[0].
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].virhe, 62);
    EXPECT_EQ(reports[0].koodi, 17);
    EXPECT_EQ(reports[0].moduuli, "KoTiedosto");
    EXPECT_EQ(reports[0].rutiini, "YhdistaDOSasiakaskortisto");
    // The file was closed: it can be replaced at once.
    kirjoita(polku, "");
}

TEST_F(DosKortisto, ProductCardsFollowTheFieldMap) {
    avaa("Tuotteet", "tk");
    const QString polku = dataRoot + "/tuotteet.kto";
    // Line 2: unit "kpl", VAT code "24", account "3000"; the second card's VAT is blank.
    kirjoita(polku, "T-100\r\nkpl243000\r\nRuuvi \x84\x84kk\x94sin\r\n5\r\n12,50\r\n1,5\r\n"
                    "T-200\r\nrs   3010\r\nMutteri\r\n\r\n\r\n2\r\n");
    // The handler runs while the dialog is open inside the import call below, so it has to be
    // registered before that call.
    h->onModal<frmTkKentatDOSista>([&](frmTkKentatDOSista& d) {
        EXPECT_EQ(d.lblWinKentta[0].Caption(), "Tuotenumero");
        EXPECT_EQ(d.lblWinKentta[12].Caption(), "Myyty " + EuroBasYht2::fe_Rahayksikko());
        EXPECT_EQ(d.txtDOSkentta[4].Text(), "2");
        EXPECT_EQ(d.txtAlkaen[4].Text(), "1");
        EXPECT_EQ(d.txtMerkkia[4].Text(), "3");
        EXPECT_EQ(d.txtDOSkentta[24].Text(), "2");
        // A field without a default place has an empty line box.
        EXPECT_EQ(d.txtDOSkentta[1].Text(), "");
        // Rows from 18 on stand in the second column, row 18 level with row 0.
        EXPECT_EQ(d.txtDOSkentta[18].Top(), d.txtDOSkentta[0].Top());
        EXPECT_GT(d.txtDOSkentta[18].Left(), d.txtMerkkia[17].Left());
        // Every row of the long product table lies inside the window.
        const int viimeinen = KoGlobaalit::gKortistoRs.FieldCount() - 1;
        EXPECT_LT(d.txtMerkkia[viimeinen].Top() + d.txtMerkkia[viimeinen].Height(), d.ScaleHeight());
        // The buttons are checked as well as the rows, since a long field list could push them out
        // of reach.
        EXPECT_LT(d.cmdPeruuta.Top() + d.cmdPeruuta.Height(), d.ScaleHeight());
        // Tuoteryhmä: line 2 from character 4 with no length, so the whole line.
        d.txtDOSkentta[1].setText("2");
        d.txtAlkaen[1].setText("4");
        d.txtMerkkia[1].setText("0");
        // Myyntihinta from line 5 instead of 6.
        d.txtDOSkentta[6].setText("5");
        h->click(d.cmdOK);
    });
    KoTiedosto::YhdistaDOStuotekortisto(polku);
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_FALSE(forms::loadedInstance<frmTkKentatDOSista>());
    EXPECT_EQ(sarake("Tuotteet", "Tuotenumero"), (QStringList{"T-100", "T-200"}));
    EXPECT_EQ(sarake("Tuotteet", "Tuoteryhmä"), (QStringList{"kpl243000", "rs   3010"}));
    EXPECT_EQ(sarake("Tuotteet", "Nimike"), (QStringList{"Ruuvi ääkkösin", "Mutteri"}));
    EXPECT_EQ(sarake("Tuotteet", "Yksikkö"), (QStringList{"kpl", "rs"}));
    // In "rs   3010" characters 4-5 are blanks, so the VAT code is empty, while the account still
    // starts at character 6.
    EXPECT_EQ(sarake("Tuotteet", "ALVkoodi"), (QStringList{"24", ""}));
    EXPECT_EQ(sarake("Tuotteet", "Tiliöintikoodi"), (QStringList{"3000", "3010"}));
    EXPECT_EQ(sarake("Tuotteet", "Myyntihinta"), (QStringList{"12,5", "0"}));
    EXPECT_EQ(sarake("Tuotteet", "Myyty kpl"), (QStringList{"5", "0"}));
}

// A number typed into the map past the integer range counts as an empty box, never wrapped.
TEST_F(DosKortisto, ProductMapNumbersOutOfRangeCountAsEmpty) {
    avaa("Tuotteet", "tk");
    const QString polku = dataRoot + "/tuotteet.kto";
    kirjoita(polku, "T-100\r\nkpl243000\r\nRuuvi\r\n5\r\n12,50\r\n1,5\r\n");
    QVector<KoTiedosto::DOSkentta> kartta;
    h->onModal<frmTkKentatDOSista>([&](frmTkKentatDOSista& d) {
        // The largest 32-bit integer is 2147483647. Wrapped, 3000000000 would become -1294967296
        // instead of an empty box.
        d.txtDOSkentta[2].setText("3000000000");
        d.txtDOSkentta[6].setText("5");
        d.txtAlkaen[6].setText("-3000000000");
        // This is the first value past the upper limit.
        d.txtMerkkia[6].setText("2147483648");
        // The map is copied while the dialog is still open, because the import unloads the window
        // before the checks below run.
        kartta = d.Kartta();
        h->click(d.cmdOK);
    });
    KoTiedosto::YhdistaDOStuotekortisto(polku);
    ASSERT_TRUE(reports.isEmpty());
    ASSERT_GT(kartta.size(), 6);
    EXPECT_EQ(kartta[2].rivi, 0);
    EXPECT_EQ(kartta[6].rivi, 5);
    EXPECT_EQ(kartta[6].alkaen, 0);
    EXPECT_EQ(kartta[6].pituus, 0);
    EXPECT_EQ(sarake("Tuotteet", "Nimike"), QStringList{""});
    EXPECT_EQ(sarake("Tuotteet", "Myyntihinta"), QStringList{"12,5"}); // line 5 whole
}

TEST_F(DosKortisto, CancelledProductMapReadsNothing) {
    avaa("Tuotteet", "tk");
    const QString polku = dataRoot + "/tuotteet.kto";
    // The card is complete, so an import that ignored the cancel would add a row for T-1.
    kirjoita(polku, "T-1\r\n\r\n\r\n\r\n\r\n\r\n");
    h->onModal<frmTkKentatDOSista>([&](frmTkKentatDOSista& d) { h->click(d.cmdPeruuta); });
    KoTiedosto::YhdistaDOStuotekortisto(polku);
    EXPECT_TRUE(Perusasetukset::gPeruttu);
    EXPECT_TRUE(sarake("Tuotteet", "Tuotenumero").isEmpty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(DosKortisto, CancelledDialogsChangeNothing) {
    avaa("Asiakkaat", "ak");
    lisaaAsiakas("Eka", "1001");
    // An empty path stands for a cancelled file dialog, here for the export and below for the
    // import.
    h->expectFileDialog(QString());
    KoTiedosto::TallennaDOSkortistoksi("rivitila");
    h->expectFileDialog(QString());
    KoTiedosto::YhdistaDOSkortisto();
    EXPECT_TRUE(QDir(dataRoot).entryList({"*.kto"}).isEmpty());
    EXPECT_EQ(sarake("Asiakkaat", "Nimi"), QStringList{"Eka"});
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
