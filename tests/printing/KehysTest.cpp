// The invoice head frame and the giro slip requested by layout words: their places on the
// page with the offsets of lomalku.oma, the fill from the sales document, the purchase
// side's empty frames, the short page, and the printer put back after a failed drawing.
#include "tests/printing/TulostusFixture.h"

#include "foundation/EuroBasYht2.h"
#include "platform/runtime/Format.h"
#include "printing/frmPsLomakePiirto.h"
#include "registers/Tilausikkunat.h"

#include <cmath>

namespace {

using Tilausikkunat::gLaskOs;
using Tilausikkunat::gMyOts1;
using Tilausikkunat::gMySummat;

// An inch is 1440 twips and 25.4 mm, which gives 56.69 twips to the millimetre, rounded here.
// Recorded positions and widths are in twips, while the expected places below are in millimetres.
constexpr double kMm = 56.7; // twips

class Kehys : public TulostusTest {
  protected:
    // The base part runs first, before dataRoot, company and the rest of the fixture are used. The
    // three blocks are globals, so each must be given its size before a cell is written;
    // gMySummat(5, 1) is the last of its six.
    void SetUp() override {
        TulostusTest::SetUp();
        Globaalit::gDataKansio = dataRoot + "/";
        Globaalit::gRahayksikko = "EURO";
        Tilausikkunat::alustaLohko(gLaskOs, QStringList(6, "x"), 2);
        Tilausikkunat::alustaLohko(gMyOts1, QStringList(15, "x"), 2);
        Tilausikkunat::alustaLohko(gMySummat, QStringList(6, "x"), 2);
        gLaskOs(0, 1) = "Asiakas Oy";
        gLaskOs(1, 1) = "Toinen nimi";
        gLaskOs(2, 1) = "Katu 1";
        gLaskOs(3, 1) = "00100 HELSINKI";
        gMyOts1(0, 1) = "1001";
        gMyOts1(1, 1) = "14.12.2026";
        // The hash marks are not printed: the filled head frame is expected to show "14 pv netto".
        gMyOts1(2, 1) = "14 pv #netto#";
        // Decimal comma and a single decimal on purpose: the page must show it grouped and with
        // two decimals, "1 234,50".
        gMySummat(5, 1) = "1234,5";
        rt::writeLines(company + "perus.oma",
                       {"YLÄOSANTEKSTI1 = Firma Oy", "YLÄOSANTEKSTI2 = Y-tunnus 1234567-8",
                        "PANKKI1 = 123456-785", "NIMI = Firma Oy", "PAIKKA = 00200 ESPOO"});
    }
    // The blocks outlive the fixture object, so they are emptied here to keep one test's document
    // out of the next.
    void TearDown() override {
        gLaskOs.tyhjenna();
        gMyOts1.tyhjenna();
        gMySummat.tyhjenna();
        TulostusTest::TearDown();
    }
    // Replaces the whole offsets file, so a key not given in rivit is absent from it.
    void lomalku(const QStringList& rivit) { rt::writeLines(dataRoot + "/lomalku.oma", rivit); }

    // Prints a layout made of the given rows and hands back the recorded job. p is a local copy,
    // so giving the purchase side the fixture's avaaRivit leaves puoli unchanged.
    const print::Recording& tulostaSanat(const QStringList& rivit, bool myynti = true) {
        tulostus::TulostusPuoli p = myynti ? puoli : tulostus::ostopuoli();
        p.avaaRivit = puoli.avaaRivit;
        tulostus::TulostaLomake(p, sovitus(rivit));
        return laser->lastJob();
    }
    static const print::Item* loyda(const print::Recording& job, const QString& t) { return teksti(job, t); }
    static QPointF mm(const print::Item* it) { return it->at / kMm; }
    static bool on(const print::Recording& job, const QString& t) { return teksti(job, t) != nullptr; }
};

TEST_F(Kehys, HeadFrameAtItsOffsetsAndTheLayoutMovesDownWithIt) {
    struct Tapaus {
        const char* yo;
        const char* ts;
        // Expected shifts in millimetres. The file holds centimetres with a decimal comma, so
        // "1,5" becomes 15 and "2" becomes 20; an empty value counts as zero. T moves the top part
        // of the frame and S the total part, each without the other.
        double T, S;
    };
    double jalkeenIlman = 0;
    for (const Tapaus& t : {Tapaus{"", "", 0, 0}, Tapaus{"1,5", "", 15, 0}, Tapaus{"0", "2", 0, 20}}) {
        lomalku({QString("txtYoAlku = ") + t.yo, QString("txtTsAlku = ") + t.ts});
        const print::Recording& job = tulostaSanat({"@YO", "JÄLKEEN"});
        ASSERT_TRUE(loyda(job, "LASKU FAKTURA"));
        EXPECT_NEAR(mm(loyda(job, "LASKU FAKTURA")).x(), 102.4, 0.05);
        EXPECT_NEAR(mm(loyda(job, "LASKU FAKTURA")).y(), t.T, 0.05);
        EXPECT_NEAR(mm(loyda(job, "Eräpäivä  förf.dag")).y(), t.T + 42.8, 0.05);
        EXPECT_NEAR(mm(loyda(job, "Eräpäivä  förf.dag")).x(), 148.4, 0.05);
        EXPECT_NEAR(mm(loyda(job, "YHTEENSÄ")).y(), t.S + 157.5, 0.05);
        EXPECT_NEAR(mm(loyda(job, "VIITENUMERO  REFERENSNUMMER")).x(), 62.5, 0.05);
        EXPECT_EQ(loyda(job, "EUR")->font.size, 16);
        // The empty kind: no data, no page number.
        EXPECT_FALSE(on(job, "1001") || on(job, "Asiakas Oy") || on(job, "Sivu 1"));
        const double jalkeen = mm(loyda(job, "JÄLKEEN")).y();
        // Only the first case has both shifts at zero, so it must stay first: it sets the place
        // the others are compared with. The third case has T = 0 but S = 20, and so proves that
        // moving the total part does not push the following row down.
        if (t.T == 0 && t.S == 0) jalkeenIlman = jalkeen;
        EXPECT_NEAR(jalkeen - jalkeenIlman, t.T, 0.05);
        // Every line of the block is 0,13 mm: one pixel at 600 dpi is 0,04 mm, so 3 pixels.
        int viivoja = 0;
        for (const auto& it : job.pages[0].items)
            if (it.kind == print::ItemKind::Line) {
                ++viivoja;
                EXPECT_EQ(it.drawWidth, 3);
            }
        EXPECT_EQ(viivoja, 12 + 5);
    }
}

TEST_F(Kehys, FilledHeadFrameShowsTheSalesDocument) {
    Globaalit::gRahayksikko = "mk";
    // Replaces the short name from SetUp with one that is wider than its field.
    gLaskOs(0, 1) = "Hyvin pitkä asiakkaan nimi joka ei mahdu seitsemäänkymmeneenviiteen milliin";
    const print::Recording& job = tulostaSanat({"@YOT"});
    EXPECT_NEAR(mm(loyda(job, "Firma Oy")).x(), 16, 0.05);
    EXPECT_NEAR(mm(loyda(job, "Sivu 1")).x(), 149.4, 0.05);
    EXPECT_NEAR(mm(loyda(job, "1001")).x(), 149.4, 0.05);
    EXPECT_NEAR(mm(loyda(job, "1001")).y(), 11.5, 0.05);
    EXPECT_NEAR(mm(loyda(job, "14.12.2026")).x(), 103.4, 0.05);
    EXPECT_TRUE(on(job, "14 pv netto"));
    EXPECT_NEAR(mm(loyda(job, "Katu 1")).x(), 25, 0.05);
    EXPECT_TRUE(on(job, "Toinen nimi"));
    // The long name is cut to 75 mm, never wrapped.
    const print::Item* nimi = nullptr;
    // Searched by its beginning, since the printed text is cut and a lookup by the full name would
    // not find it.
    for (const print::Item* it : job.texts())
        if (it->text.startsWith("Hyvin pitkä")) nimi = it;
    ASSERT_TRUE(nimi);
    EXPECT_LE(nimi->widthTwips, 75 * kMm);
    // The lower limit catches a cut that takes away far more than the field requires.
    EXPECT_GT(nimi->widthTwips, 60 * kMm);
    EXPECT_NEAR(mm(nimi).y(), 26, 0.05);
    // The total ends at the box's right edge, 2 mm in from the paper's.
    const double leveys = std::floor(job.pages[0].setup.printableTwips().width() / kMm);
    // The total is aligned to the right, so its left edge depends on the digits; the check adds
    // the width to reach the right edge. The paper's width is taken in whole millimetres: 203.9
    // would count as 203 and put the edge at 201.
    const print::Item* summa = loyda(job, "1 234,50");
    EXPECT_NEAR(mm(summa).x() + summa->widthTwips / kMm, leveys - 2, 0.05);
    EXPECT_NEAR(mm(summa).y(), 160, 0.05);
    // The currency word depends on gRahayksikko: "EURO" prints as "EUR" at size 16, while "mk"
    // stays as it is, small and not bold.
    EXPECT_EQ(loyda(job, "mk")->font.size, 7);
    EXPECT_FALSE(loyda(job, "mk")->font.bold);
}

// The total of the head frame and the currency word before it never run together, however
// long the total: "EUR" and "999 999,99" keep at least 2 mm apart.
TEST_F(Kehys, TheTotalKeepsClearOfTheCurrencyWord) {
    for (const char* summa : {"399,79", "99999,99", "999999,99"}) {
        gMySummat(5, 1) = summa;
        const print::Recording& job = tulostaSanat({"@YOT"});
        const print::Item* eur = loyda(job, "EUR");
        ASSERT_TRUE(eur);
        // Builds the expected text from the same amount, so "99999,99" is looked up as "99
        // 999,99". Trimming drops the blanks left by unused places in the pattern.
        const QString teksti = rt::Format(EuroBasYht2::fe_yleisval(summa), "### ### ### ##0.00").trimmed();
        const print::Item* luku = loyda(job, teksti);
        ASSERT_TRUE(luku) << teksti.toStdString();
        // The gap runs from the right edge of the currency word to the left edge of the total, and
        // 2 mm is 113.4 twips.
        EXPECT_GE(luku->at.x() - (eur->at.x() + eur->widthTwips), 2 * kMm) << summa;
        EXPECT_LE(luku->at.x() + luku->widthTwips, job.pages[0].setup.printableTwips().width()) << summa;
    }
}

TEST_F(Kehys, GiroSlipAtTheFootOfThePageAndFilled) {
    struct Tapaus {
        QStringList pankit;
        // The index of an account in this list is its row in the field. A lone account goes to the
        // second row, index 1, but to the first when PANKKI3 is also given.
        QStringList odotettu; // the payee's account lines from the field's top
        bool eiSummaa;
    };
    const Tapaus tapaukset[] = {
        {{"PANKKI1 = 123456-785"}, {"", "123456-785"}, false},
        {{"PANKKI1 = 123456-785", "PANKKI3 = FI12 3456"}, {"123456-785", "", "FI12 3456"}, true},
    };
    lomalku({"txtTsAlku = 1"});
    for (const Tapaus& t : tapaukset) {
        // Replaces the file written by SetUp, so each case has just its own accounts.
        rt::writeLines(company + "perus.oma",
                       QStringList{"NIMI = Firma Oy", "PAIKKA = 00200 ESPOO"} + t.pankit);
        rt::writeLines(company + "loppusum.oma", {QString("chkEiLoppusummaa = ") + (t.eiSummaa ? "1" : "0")});
        const print::Recording& job = tulostaSanat({"@PST"});
        // The slip's top edge: 184.4 mm without an offset, plus the 1 cm from txtTsAlku, so 194.4.
        const double Y0 = 184.4 + 10;
        EXPECT_NEAR(mm(loyda(job, "TILISIIRTO GIRERING")).y(), Y0 + 1, 0.05);
        EXPECT_NEAR(mm(loyda(job, "TILISIIRTO GIRERING")).x(), 102.4, 0.05);
        // This caption ends at 15 mm rather than starting at a fixed place, hence the width in the
        // sum.
        const print::Item* saajan = loyda(job, "Saajan");
        EXPECT_NEAR(mm(saajan).x() + saajan->widthTwips / kMm, 15, 0.05);
        EXPECT_NEAR(mm(saajan).y(), Y0 + 2, 0.05);
        const print::Item* tili = loyda(job, "123456-785");
        ASSERT_TRUE(tili);
        // The row height comes from the printed item itself, so the check holds whatever the
        // font's height is.
        const double rivi = tili->heightTwips / kMm;
        EXPECT_NEAR(mm(tili).y(), Y0 + 1 + rivi * t.odotettu.indexOf("123456-785"), 0.05);
        EXPECT_NEAR(mm(tili).x(), 20, 0.05);
        EXPECT_NEAR(mm(loyda(job, "Firma Oy")).y(), Y0 + 19, 0.05);
        EXPECT_NEAR(mm(loyda(job, "Asiakas Oy")).y(), Y0 + 34, 0.05);
        // The slip leaves out the customer's second name, which the head frame does print.
        EXPECT_FALSE(on(job, "Toinen nimi"));
        EXPECT_EQ(on(job, "1 234,50"), !t.eiSummaa);
        // The euro emblem, 11 x 17 mm at the right edge.
        const print::Item* kuva = nullptr;
        for (const auto& it : job.pages[0].items)
            if (it.kind == print::ItemKind::Picture) kuva = &it;
        ASSERT_TRUE(kuva);
        EXPECT_NEAR((kuva->to.x() - kuva->at.x()) / kMm, 11, 0.05);
        EXPECT_NEAR((kuva->to.y() - kuva->at.y()) / kMm, 17, 0.05);
        EXPECT_NEAR(kuva->at.y() / kMm, Y0 + 1, 0.05);
        const print::Item* pankki = loyda(job, "BANKEN");
        EXPECT_TRUE(pankki->font.bold);
    }
    // The empty kind: captions and marks, no data.
    const print::Recording& tyhja = tulostaSanat({"@PS"});
    EXPECT_TRUE(on(tyhja, "EUR") && on(tyhja, "PANKKI") && on(tyhja, "Maksaja"));
    EXPECT_FALSE(on(tyhja, "Firma Oy") || on(tyhja, "Asiakas Oy") || on(tyhja, "1 234,50"));
}

TEST_F(Kehys, ShortPagePlacesTheSlipFromItsFootWhateverTheOffset) {
    lomalku({"txtTsAlku = 3"});
    Globaalit::gRahayksikko = "mk";
    print::printer().setPaperSize(print::vbPRPSA5);
    const print::Recording& job = tulostaSanat({"@PS"});
    const double korkeus = job.setup.printableTwips().height() / kMm;
    // Makes sure that the paper really is short enough for the slip to be measured from the foot.
    ASSERT_LE(korkeus, 266.4);
    // The 3 cm offset set above is left out of this sum on purpose: on a short page it must have
    // no effect.
    const double Y0 = std::floor(korkeus) - 97.6;
    EXPECT_NEAR(mm(loyda(job, "TILISIIRTO GIRERING")).y(), Y0 + 1, 0.05);
    EXPECT_NEAR(mm(loyda(job, "mk")).y(), Y0 + 69.5, 0.05);
    // With "mk" the picture is 7 mm wide, against 11 mm for the euro emblem.
    for (const auto& it : job.pages[0].items)
        if (it.kind == print::ItemKind::Picture) EXPECT_NEAR((it.to.x() - it.at.x()) / kMm, 7, 0.05);
}

// Both words ask for the filled kind and the sales blocks still hold SetUp's data, so the empty
// frames come from the purchase side and not from a lack of data.
TEST_F(Kehys, PurchaseLayoutGetsTheFramesEmpty) {
    const print::Recording& job = tulostaSanat({"@YOT", "@TST"}, false);
    EXPECT_TRUE(on(job, "LASKU FAKTURA") && on(job, "TILISIIRTO GIRERING"));
    for (const char* t : {"1001", "Asiakas Oy", "1 234,50", "Firma Oy", "123456-785", "Sivu 1"})
        EXPECT_FALSE(on(job, t)) << t;
}

// A device that fails when the slip's title is drawn.
class RikkinainenTulostin : public print::RecordingBackend {
  public:
    using RecordingBackend::RecordingBackend;
    // Raises before the title is recorded; items drawn earlier have already gone to the base
    // class, so the failure comes in the middle of the drawing.
    void draw(const print::Item& item) override {
        if (item.text == "TILISIIRTO GIRERING") korvio::raise(482);
        RecordingBackend::draw(item);
    }
};

TEST_F(Kehys, AFailedDrawingPutsThePrinterBack) {
    print::Printer& p = print::printer();
    p.setDevice(std::make_shared<RikkinainenTulostin>(600, "Rikki"));
    // The scale mode is set before the position, so 3 and 4 below are centimetres.
    p.setScaleMode(print::vbCentimeters);
    p.setFontName("Courier New");
    p.setFontSize(9);
    p.setFontBold(true);
    p.setDrawWidth(2);
    p.setCurrentX(3);
    p.setCurrentY(4);
    // Calls the drawing directly, without TulostaLomake, so that the restoring seen below is its
    // own work.
    EXPECT_THROW(frmPsLomakePiirto::piirra("2", true, 1), korvio::RuntimeError);
    EXPECT_EQ(p.ScaleMode(), print::vbCentimeters);
    EXPECT_EQ(p.FontName(), "Courier New");
    EXPECT_EQ(p.FontSize(), 9);
    EXPECT_TRUE(p.FontBold());
    EXPECT_EQ(p.DrawWidth(), 2);
    // The position reads as 3 only if the scale mode is back as well; in twips the same place
    // would be about 1701.
    EXPECT_NEAR(p.CurrentX(), 3, 1e-9);
    EXPECT_NEAR(p.CurrentY(), 4, 1e-9);
    // Drops the unfinished job, which would otherwise stay open on the shared printer.
    p.KillDoc();
}

} // namespace
