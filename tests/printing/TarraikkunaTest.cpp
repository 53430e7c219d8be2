// The label windows played as a user: the register's price labels with EAN-13 barcodes and
// their saved settings, and the sales order's row labels with one label per unit, product
// data beside the row's and a Code 39 barcode.
#include "orders/calc/LsGlobaalitTallennus.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "printing/Tarraikkunat.h"
#include "printing/Viivakoodit.h"
#include "registers/KoRsTulosta.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <map>

namespace {

// Prints labels through the real windows onto a recording device and checks the texts, positions
// and bars that result. The fixture installs the device and the label hooks and adds two products.
// The register tests then open the price label window through a hook with a record set, while the
// order test opens the row label window from a menu. In both cases the handler given to onModal
// fills in the window, prints and closes it, and the assertions afterwards read the recorded job.
// One test calls the quantity rule directly, without a window.
constexpr double kTarraMm = 56.7;

// Keeps a handle to the recording printer so that tests can inspect its jobs after the window has
// closed. The two products differ in price, VAT code and barcode length (13 and 12 digits), so a
// mix-up between records shows in the printed texts.
class Tarratesti : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("HP LaserJet 4050", 600, true);
        print::setDeviceProvider(devices);
        rt::writeLines(scratch.path() + "/data/kysytulo.oma", {"chkKysyTulostin = 0"});
        Tarrat::asenna();
        lisaa("Tuotteet", {{"Tuotenumero", "R24"},
                           {"Nimike", "Ruuvi"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 10.0},
                           {"ALVkoodi", 25.5},
                           {"Viivakoodi", "4006381333931"}});
        lisaa("Tuotteet", {{"Tuotenumero", "K14"},
                           {"Nimike", "Kirja"},
                           {"Yksikkö", "kpl"},
                           {"Myyntihinta", 12.5},
                           {"ALVkoodi", 13.5},
                           {"Viivakoodi", "012345678905"}});
    }
    // The hooks, print settings, unsaved-changes flag and device provider are global, so they are
    // put back here before the base class tears down; otherwise they would carry over into the
    // next test.
    void TearDown() override {
        KoRsTulosta::tulostusHooks() = {};
        Tilausikkunayhteiset::tulostusasetukset() = {};
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        print::setDeviceProvider(nullptr);
        Yritys::TearDown();
    }
    // Counts only items whose whole text equals t. A barcode's digit groups can therefore be told
    // apart from the full number printed as one text.
    static int laske(const print::Recording& job, const QString& t) {
        int n = 0;
        for (const print::Item* i : job.texts())
            n += i->text == t;
        return n;
    }
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
};

TEST_F(Tarratesti, PriceLabelsWithEan13AndTheirSettingsKeptPerRegister) {
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    // Descending order puts R24 before K14, which the label positions below rely on.
    db::Recordset tuotteet =
        kanta.OpenRecordset("SELECT * FROM Tuotteet ORDER BY Tuotenumero DESC", db::dbOpenSnapshot);
    int kerta = 0;
    // One handler serves both openings, and kerta tells them apart: the first fills in and prints,
    // the second only checks what was remembered.
    h->onModal<hintalaput>([&](hintalaput& w) {
        ++kerta;
        EXPECT_EQ(w.Caption(), "Tarrat tuotteille");
        if (kerta == 1) {
            h->choose(w.cboRivi[1], "Nimike");
            h->choose(w.cboRivi[2], "Myyntihinta");
            h->choose(w.cboMuoto[2], 5);
            // This text is not in the list, so it prints as typed on every label: two products
            // times two labels gives 4.
            h->type(w.cboRivi[3], "Tarjous!");
            h->choose(w.cboViivakoodiinTieto, "Viivakoodi");
            h->choose(w.cboViivaKoodi, "EAN13");
            h->click(w.optKutakin);
            w.txtTarraa.SetFocus();
            // Selecting the old count first makes the typed 2 replace it instead of being added to
            // it.
            w.txtTarraa.setSelLength(int(w.txtTarraa.Text().size()));
            h->type(w.txtTarraa, "2");
            h->click(w.cmdTulosta[0]);
        } else {
            // The settings came back from hltk.oma.
            EXPECT_EQ(w.cboRivi[1].ListIndex(), w.cboRivi[1].findItem("Nimike", true));
            EXPECT_EQ(w.cboRivi[3].ListIndex(), -1);
            EXPECT_EQ(w.cboRivi[3].Text(), "Tarjous!");
            EXPECT_EQ(w.cboViivaKoodi.Text(), "EAN13");
            EXPECT_TRUE(w.optKutakin.Value());
        }
        h->click(w.cmdPeruuta);
    });
    // The call returns after the handler has closed the window, so the job can be read straight
    // away. The "tk" given here reappears in the settings file name hltk.oma.
    KoRsTulosta::tulostusHooks().hintalaput(tuotteet, "tk", "Tarrat tuotteille");
    ASSERT_EQ(laser->jobs().size(), 1u);
    const print::Recording& job = laser->lastJob();
    EXPECT_EQ(laske(job, "Ruuvi"), 2);
    EXPECT_EQ(laske(job, "Kirja"), 2);
    EXPECT_EQ(laske(job, "10,00 €"), 2);
    EXPECT_EQ(laske(job, "Tarjous!"), 4);
    // Records in the set's order, each on two consecutive labels: R24 fills labels 1 and 2,
    // K14 labels 3 and 4 (the first of the second row, 42,3 mm down).
    std::vector<const print::Item*> ruuvit, kirjat;
    for (const print::Item* t : job.texts()) {
        if (t->text == "Ruuvi") ruuvit.push_back(t);
        if (t->text == "Kirja") kirjat.push_back(t);
    }
    // Labels run left to right, three to a row and 70 mm apart. Counting from 0, label 1 is at 70
    // mm and label 2 at 140 mm, while label 3 wraps to x = 0 on the next row.
    EXPECT_NEAR(ruuvit[1]->at.x() / kTarraMm, 70, 0.1);
    EXPECT_NEAR(kirjat[0]->at.x() / kTarraMm, 140, 0.1);
    EXPECT_NEAR(kirjat[1]->at.x() / kTarraMm, 0, 0.1);
    EXPECT_NEAR(kirjat[1]->at.y() / kTarraMm, 42.3, 0.1);
    // Each label carries its EAN-13 digits under the bars; the 12-digit code prints as
    // 0012345678905 without its leading 0.
    EXPECT_EQ(laske(job, "400638"), 0);
    // The first digit stands alone and the other twelve print in two groups of six: 4006381333931
    // becomes 4, 006381 and 333931. That is why 400638 must not occur.
    EXPECT_EQ(laske(job, "4"), 2);
    EXPECT_EQ(laske(job, "006381"), 2);
    EXPECT_EQ(laske(job, "012345"), 2);
    EXPECT_EQ(laske(job, "678905"), 2);
    int palkkeja = 0;
    for (const auto& it : job.pages[0].items)
        palkkeja += it.kind == print::ItemKind::FilledBox;
    // An EAN-13 symbol has 30 bars, so four labels would give 120 boxes at one box per bar; the
    // check asks only for more than 80 on the first page.
    EXPECT_GT(palkkeja, 4 * 20);
    EXPECT_TRUE(QFile::exists(Globaalit::gFirmanPolku + "hltk.oma"));

    KoRsTulosta::tulostusHooks().hintalaput(tuotteet, "tk", "Tarrat tuotteille");
    EXPECT_EQ(kerta, 2);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(Tarratesti, EmptyRecordSetPrintsNothingAndEachLineChoosesItsFont) {
    db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
    // The condition is never true, so the set has the table's fields but no records, and the
    // window still opens on it.
    db::Recordset tyhja = kanta.OpenRecordset("SELECT * FROM Tuotteet WHERE 1 = 0", db::dbOpenSnapshot);
    h->onModal<hintalaput>([&](hintalaput& w) {
        h->expectFontDialog(forms::Font{"Liberation Serif", 14, true, false});
        h->click(w.cmdValitse[2]);
        h->expectDialogCancel();
        h->click(w.cmdValitse[3]);
        EXPECT_EQ(w.cboFontName[2].Text(), "Liberation Serif");
        EXPECT_EQ(w.txtFontSize[2].Text(), "14");
        EXPECT_EQ(w.optBold[2].Value(), 1);
        EXPECT_EQ(w.cboFontName[3].Text(), "Arial");
        EXPECT_EQ(w.optBold[3].Value(), 0);
        h->expectMsgBox("Ei tulostettavaa.");
        h->click(w.cmdTulosta[0]);
        h->click(w.cmdPeruuta);
    });
    KoRsTulosta::tulostusHooks().hintalaput(tyhja, "ak", QString());
    // An empty set must not even start a job; the user gets the message instead.
    EXPECT_TRUE(laser->jobs().empty());
}

TEST_F(Tarratesti, LabelsPerRowQuantity) {
    struct Tapaus {
        QVariant maara;
        int tarroja;
    };
    // A missing, empty, zero or negative quantity still gives one label, 2.5 gives 3, and a number
    // held as text counts like a number.
    const Tapaus tapaukset[] = {{QVariant(), 1}, {QString(), 1}, {0.0, 1},         {-2.0, 1},
                                {3.0, 3},        {2.5, 3},       {QString("4"), 4}};
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(frmTarratMyyntitilaus::tarrojaRiville(t.maara), t.tarroja)
            << t.maara.toString().toStdString();
}

TEST_F(Tarratesti, SalesRowLabelsFromTheOrderWindow) {
    frmMyyntitilaus& w = myynti();
    ASSERT_TRUE(w.mnuTulostaTarrat.Enabled());
    // Enters one order row by keyboard. The grid needs the focus before F7, and the column is set
    // to 3 after the product is confirmed so that the quantity lands in its own cell.
    auto rivi = [&](const QString& tuote, const QString& maara) {
        forms::TDBGrid& g = w.grdTuoterivit;
        g.SetFocus();
        h->press(forms::vbKeyF7);
        h->type(g, tuote);
        h->press(forms::vbKeyReturn);
        g.setCol(3);
        h->type(g, maara);
        h->press(forms::vbKeyReturn);
    };
    rivi("R24", "3");
    // Zero is deliberate: the row must still get one label, as the single "Kirja" below confirms.
    rivi("K14", "0");
    h->onModal<frmTarratMyyntitilaus>([&](frmTarratMyyntitilaus& t) {
        EXPECT_EQ(t.cboViivaKoodi.ListCount(), 1);
        EXPECT_FALSE(t.txtViivakoodinKorkeus.Visible());
        EXPECT_EQ(t.cboMuoto[1].ListCount(), 4);
        h->choose(t.cboRivi[1], "Nimike");
        // The product register's fields follow the row's: the last "Viivakoodi" is the
        // product's own.
        const int tuotteenHinta = int(t.cboRivi[2].items().lastIndexOf("Viivakoodi"));
        ASSERT_GT(tuotteenHinta, 0);
        h->choose(t.cboRivi[2], tuotteenHinta);
        h->choose(t.cboViivakoodiinTieto, "Tuotenumero");
        h->click(t.cmdTulosta[0]);
        h->click(t.cmdPeruuta);
    });
    h->pick(w.mnuTulostaTarrat);
    ASSERT_EQ(laser->jobs().size(), 1u);
    const print::Recording& job = laser->lastJob();
    EXPECT_EQ(laske(job, "Ruuvi"), 3);
    EXPECT_EQ(laske(job, "Kirja"), 1);
    // The whole number appears here because the barcode field is printed as an ordinary text line,
    // three times for R24 and once for K14.
    EXPECT_EQ(laske(job, "4006381333931"), 3);
    EXPECT_EQ(laske(job, "012345678905"), 1);
    // Code 39 of the product number with its framed characters under the bars.
    EXPECT_EQ(laske(job, "*"), 8);
    EXPECT_EQ(laske(job, "R"), 3);
    EXPECT_TRUE(QFile::exists(Globaalit::gFirmanPolku + "tarrmyti.oma"));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
