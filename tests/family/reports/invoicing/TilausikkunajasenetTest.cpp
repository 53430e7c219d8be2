// The order windows' members and small actions of the invoicing program: the purchase totals
// into a text file, the page number of a printed page, the default screen-column file, a
// sales order opened as a base from the row picker, a new delivery customer and the closing
// of the invoice window with its register windows.
#include "family/reports/invoicing/Tilausikkunajasenet.h"

#include "foundation/LsPerustiedot.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/windows/Asiakirjalistat.h"
#include "orders/windows/Rivityokalut.h"
#include "platform/print/Constants.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "registers/frmAsiakas.h"
#include "registers/frmTuote.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

// Printing goes to a recording device, so the tests can look at a print job's texts and places
// without a real printer.
class Jasenet : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        // Connects the invoicing program's own routines to the order windows. TearDown empties
        // frmOstotilaus::laskutusrutiinit again, since it is static and would otherwise stay set
        // for later tests.
        Tilausikkunajasenet::asenna();
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("Laser", 600, true);
        // The provider is shared by the whole process, so TearDown takes it away again. laser is
        // kept for asking about the jobs afterwards.
        print::setDeviceProvider(devices);
        lisaa("Tuotteet", {{"Tuotenumero", "A1"}, {"Nimike", "Ruuvi"}, {"Ostohinta", 10.0}, {"ALVkoodi", 24.0}});
    }
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        frmOstotilaus::laskutusrutiinit() = {};
        print::setDeviceProvider(nullptr);
        Yritys::TearDown();
    }
    // Focus is set only when the grid lacks it; then the column is chosen, the text typed and
    // Return pressed to enter it.
    void solu(forms::TDBGrid& g, int sarake, const QString& teksti) {
        if (!g.hasFocus()) g.SetFocus();
        g.setCol(sarake);
        h->type(g, teksti);
        h->press(forms::vbKeyReturn);
    }
    // The window writes to a file number that the caller has opened. The file must be closed
    // before it is read back, or the last lines might still be unwritten.
    QStringList loppusummat(frmOstotilaus& w) {
        const QString polku = scratch.path() + "/summat.txt";
        const int n = rt::FreeFile();
        rt::Open(polku, rt::OpenMode::Output, n);
        w.TulostaLoppusummatTxt(n);
        rt::Close(n);
        return rt::readLines(polku);
    }
    // Counts on a clone, so the window's own current row does not move. Bof and Eof both true
    // means an empty set, in which there is no first row to move to.
    static int riveja(frmMyyntitilaus& w) {
        db::Recordset rs = w.datTuoterivit.Recordset().Clone();
        int n = 0;
        if (!(rs.Bof() && rs.Eof()))
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                ++n;
        return n;
    }
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
};

TEST_F(Jasenet, PurchaseTotalsIntoATextFile) {
    // Lines appear only when they have something to tell, and the subtotal after the discount
    // needs both a discount and a rounding. In the last case 10 % of 200,02 is 20,00, which leaves
    // 180,02; the rounding of -0,02 then brings the total to 180,00.
    struct Tapaus {
        const char* nimi;
        const char* brutto;
        const char* ale;
        const char* pyoristys;
        QStringList odotus;
    } const tapaukset[] = {
        {"neither discount nor rounding", "200", "", "e",
         {"", "", "Loppusumma        200,00", "                  ======"}},
        {"a whole discount percent is told", "200", "10", "e",
         {"", "", "Tuoterivit yht.   200,00", "Alennus 10%        20,00", "Loppusumma        180,00",
          "                  ======"}},
        {"12.5 % is not", "200", "12,5", "e",
         {"", "", "Tuoterivit yht.   200,00", "Alennus            25,00", "Loppusumma        175,00",
          "                  ======"}},
        {"a rounding alone", "200,02", "", "5",
         {"", "", "Tuoterivit yht.   200,02", "Pyöristys          -0,02", "Loppusumma        200,00",
          "                  ======"}},
        {"both", "200,02", "10", "5",
         {"", "", "Tuoterivit yht.   200,02", "Alennus 10%        20,00", "Alennettu hinta   180,02",
          "Pyöristys          -0,02", "Loppusumma        180,00", "                  ======"}},
    };
    frmOstotilaus& w = osto();
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // The rounding setting is written before the row is entered, so each case is calculated
        // under its own setting from the start.
        EuroBasYht2::se_IniKirjoita(Globaalit::gFirmanPolku + "perus.oma", QString(), "PENNINPYÖRISTYS", t.pyoristys);
        w.grdTuoterivit.SetFocus();
        h->press(forms::vbKeyF7);
        h->type(w.grdTuoterivit, "A1");
        h->press(forms::vbKeyReturn);
        solu(w.grdTuoterivit, 12, t.brutto);
        // An empty text means no discount, and the discount cell is then left untouched.
        if (*t.ale) otsikkosolu(w.grdSummat, 1, t.ale);
        EXPECT_EQ(loppusummat(w), t.odotus);
        // Empties the window, since the next case would otherwise add its row to this one's.
        h->pick(w.mnuTiedostoTyhjennaLasku);
    }

    // A discount label longer than the others is cut to the label width: the percent goes.
    EuroBasYht2::se_IniKirjoita(Globaalit::gFirmanPolku + "perus.oma", QString(), "ALENNUSTEKSTI",
                                "Alennus asiakkaalle");
    w.grdTuoterivit.SetFocus();
    h->press(forms::vbKeyF7);
    h->type(w.grdTuoterivit, "A1");
    h->press(forms::vbKeyReturn);
    solu(w.grdTuoterivit, 12, "100");
    otsikkosolu(w.grdSummat, 1, "10");
    // Index 3 is the discount line, after two blank lines and the row total. The amount still
    // fills nine places as in the cases above, but after a text of 19 characters instead of 15, so
    // the line grows to 28.
    EXPECT_EQ(loppusummat(w)[3], "Alennus asiakkaalle    10,00");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    // A file that is not open fails; only the file is closed, a print job stays as it was.
    print::printer().Print("kesken");
    // The test has opened no file under number 77, so the write fails and is reported. The job
    // begun on the line above must still be open afterwards; it is then discarded so that it is
    // not left to the next test.
    w.TulostaLoppusummatTxt(77);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("5026"));
    EXPECT_TRUE(raportit[0].contains("TulostaLoppusummatTxt"));
    EXPECT_TRUE(laser->jobOpen());
    print::printer().KillDoc();
}

// Run once for the sales window and once for the purchase window. Two page breaks after the first
// text put the number on page 3, while the 12 is just the total handed in by the caller.
TEST_F(Jasenet, PageNumberEndsTwoUnitsShortOfTheRightEdge) {
    for (int ikkuna = 0; ikkuna < 2; ++ikkuna) {
        print::Printer& p = print::printer();
        p.setScaleMode(print::vbCentimeters);
        p.Print("ensimmäinen");
        p.NewPage();
        p.NewPage();
        if (ikkuna == 0)
            myynti().TulostaSivunumero(12);
        else
            osto().TulostaSivunumero(12);
        p.EndDoc();
        const print::Recording& job = laser->lastJob();
        const print::Item* sivu = nullptr;
        for (const print::Item* t : job.texts())
            if (t->text == "Sivu 3(12)") sivu = t;
        // Stops before the pointer is used if no text of the job matched.
        ASSERT_NE(sivu, nullptr);
        EXPECT_EQ(sivu->page, 3);
        // The recording holds places in twips, and 567 twips make a centimetre. Start plus width
        // is the text's right end, which must lie 2 cm inside the page width, as the scale was set
        // to centimetres.
        EXPECT_NEAR((sivu->at.x() + sivu->widthTwips) / 567.0, p.ScaleWidth() - 2, 0.01);
    }
    EXPECT_TRUE(raportit.isEmpty());
}

TEST_F(Jasenet, DefaultScreenColumnFile) {
    LsPerustiedot::LuoOletusRuutuSaratiedot();
    const QStringList rivit = rt::readLines(Globaalit::gFirmanPolku + "saratruu.oma");
    // Fourteen columns with two lines each make 28: the width on the even line and the visibility
    // on the odd one after it. An ASSERT, because the loop reads by index.
    ASSERT_EQ(rivit.size(), 28);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(rivit[2 * i], QString("LEVEYS%1 = 645,1654").arg(i));
        EXPECT_EQ(rivit[2 * i + 1], QString("NÄKYY%1 = 0").arg(i));
    }
}

TEST_F(Jasenet, NewDeliveryCustomerFromTheDeliveryBlock) {
    lisaa("Asiakkaat", {{"Numero", "1500"}, {"Nimi", "Vanha"}});
    frmMyyntitilaus& w = myynti();
    // A typed number is refused first, even without a name.
    h->type(w.txtToimAsno, "77");
    // The checks come in a fixed order: a typed number, then a missing name, and only then the
    // question whether to add the customer.
    h->expectMsgBox("Jätä asiakasnumero tyhjäksi: ohjelma muodostaa sen.");
    LsTiedosto::TallennaUusiToimAsiakas();
    w.txtToimAsno.setText("");
    h->expectMsgBox("Syötä ainakin asiakkaan nimi.");
    LsTiedosto::TallennaUusiToimAsiakas();

    // Rows 0, 2 and 3 are filled and row 1 is skipped, which is why Lisänimi is empty in the
    // stored card.
    otsikkosolu(w.grdToimOs, 0, "Toimitus Oy");
    otsikkosolu(w.grdToimOs, 2, "Satama 1");
    otsikkosolu(w.grdToimOs, 3, "48100 Kotka");
    // Answering No must store nothing and use up no number: the Yes that follows still gets 1501,
    // the next after the 1500 already on file.
    h->expectMsgBox("Lisätäänkö asiakas Toimitus Oy kortistoon?", forms::vbNo);
    LsTiedosto::TallennaUusiToimAsiakas();
    h->expectMsgBox("Uusi asiakas", forms::vbYes);
    LsTiedosto::TallennaUusiToimAsiakas();
    EXPECT_EQ(w.txtToimAsno.Text(), "1501");
    EXPECT_EQ(kyselynRivit("SELECT Numero, Nimi, Lisänimi, Osoite, Paikka FROM Asiakkaat ORDER BY Numero"),
              (QStringList{"1500|Vanha|||", "1501|Toimitus Oy||Satama 1|48100 Kotka"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(Jasenet, SalesOrderAsTheBaseOfANewOneFromTheRowPicker) {
    lisaa("Asiakkaat", {{"Numero", "100"}, {"Nimi", "Asiakas Oy"}});
    frmMyyntitilaus& w = myynti();
    h->type(w.txtAsno, "100");
    h->press(forms::vbKeyReturn);
    w.grdTuoterivit.SetFocus();
    h->press(forms::vbKeyF7);
    h->type(w.grdTuoterivit, "A1");
    h->press(forms::vbKeyReturn);
    // Answering Yes empties the window after the save. The check for zero rows below confirms it,
    // so the row found later must have come from opening the stored order as a base.
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->pick(w.mnuTiedostoTallennaMyyntitilaus);
    const QStringList tallennetut = kyselynRivit("SELECT Tilausnumero FROM Myyntitilausotsikot");
    ASSERT_EQ(tallennetut.size(), 1);
    const QString numero = tallennetut[0];
    ASSERT_EQ(riveja(w), 0);

    // The picker works from these two globals, the kind of document and the list of orders to
    // open, so both must be set before it is shown.
    Asiakirjalistat::gAvattavaTila = "myyntitilaus";
    Asiakirjalistat::gAvattavatMyTi =
        Asiakirjalistat::listanKysely(Asiakirjalistat::myyntilistanKysely("myyntitilaus", true));
    // A modal Show does not return until the form has closed, so the handler that presses the
    // button has to be in place first.
    h->onModal<frmPohjaksiMyTiRivit>([](frmPohjaksiMyTiRivit& p) { p.cmdAvaaMyyntitilausPohjaksi_Click(); });
    forms::instance<frmPohjaksiMyTiRivit>().Show(forms::vbModal);
    // The picker has unloaded itself. The order's customer and row are now in the sales window
    // under a new number, and the window does not count as one opened from the database.
    EXPECT_EQ(forms::loadedInstance<frmPohjaksiMyTiRivit>(), nullptr);
    EXPECT_EQ(riveja(w), 1);
    EXPECT_EQ(w.txtAsno.Text(), "100");
    EXPECT_NE(gMyOts1(0, 1).toString(), numero); // a new order, not the stored one
    EXPECT_FALSE(Myyntitilaus::gAvattuKannasta);
    EXPECT_TRUE(QFileInfo::exists(Globaalit::gFirmanPolku + "myavjarj.oma"));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    // The invoice window (here the sales window) closes with the product and customer windows.
    ASSERT_NE(forms::loadedInstance<frmAsiakas>(), nullptr);
    // The customer window was just confirmed to be loaded, so finding it gone afterwards shows
    // that this call closed it.
    LsTiedosto::LsPoistaLapsiIkkunat();
    EXPECT_EQ(forms::loadedInstance<frmMyyntitilaus>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmTuote>(), nullptr);
    EXPECT_EQ(forms::loadedInstance<frmAsiakas>(), nullptr);
}

} // namespace
