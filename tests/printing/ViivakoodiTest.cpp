// Barcodes: the bank barcode's data and symbol, Code 39 and EAN-13 module strings, and how
// the symbols land on a recording printer (whole-pixel modules, the job left open, the
// printer's scale put back).
#include "tests/printing/TulostusFixture.h"

#include "foundation/LsPerustiedot.h"
#include "printing/Viivakoodit.h"
#include "registers/Tilausikkunat.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace EuroBasYhteinen;
using namespace EuroBasTuko;

// An inch is 1440 twips and 2.54 cm, so a centimetre is about 566.93 twips. Checks of printed
// positions that use 567 work with the rounded value.
constexpr double kTwipsCm = 1440 / 2.54;
constexpr double kTwipsMm = kTwipsCm / 10;

// Fixture for the barcode tests. They feed the sales document's global blocks, print, and read the
// symbol back from the filled boxes that the recording device kept.
class Viivakoodi : public TulostusTest {
  protected:
    // The tests write rows 3, 4 and 7 of gMyOts1 and row 5 of gMySummat, so both blocks have to be
    // set up before a test body runs.
    void SetUp() override {
        TulostusTest::SetUp();
        Globaalit::gRahayksikko = "EURO";
        Tilausikkunat::alustaLohko(Tilausikkunat::gMyOts1, QStringList(15, "x"), 2);
        Tilausikkunat::alustaLohko(Tilausikkunat::gMySummat, QStringList(6, "x"), 2);
    }
    // The blocks are global, so they are emptied to keep one test's reference or amount from
    // reaching the next.
    void TearDown() override {
        Tilausikkunat::gMyOts1.tyhjenna();
        Tilausikkunat::gMySummat.tyhjenna();
        TulostusTest::TearDown();
    }

    // Filled boxes of the open job, left to right.
    static std::vector<print::Item> palkit(const print::Recording& job) {
        // Boxes of all pages go into one list, so symbols printed above each other come out
        // interleaved. A caller with several symbols must separate them first, as the sheet test
        // does by top edge.
        std::vector<print::Item> out;
        for (const auto& page : job.pages)
            for (const auto& it : page.items)
                if (it.kind == print::ItemKind::FilledBox) out.push_back(it);
        std::sort(out.begin(), out.end(),
                  [](const auto& a, const auto& b) { return a.atDevice.x() < b.atDevice.x(); });
        return out;
    }
    // The module string the boxes draw, m device pixels a module.
    static QString luetutModuulit(const std::vector<print::Item>& boxes, int m) {
        // Rebuilds the modules from bar positions, measured from the first bar. The right edge is
        // inclusive, hence the + 1: with m = 7, a bar at pixels 100 to 113 is 14 px, or "11", and
        // a next bar at 121 first pads one "0". Light modules after the last bar leave no box and
        // are not returned.
        if (boxes.empty()) return {};
        const int alku = boxes.front().atDevice.x();
        QString s;
        for (const auto& b : boxes) {
            const int a = (b.atDevice.x() - alku), l = b.toDevice.x() - b.atDevice.x() + 1;
            EXPECT_EQ(a % m, 0) << "a bar starts between module edges";
            EXPECT_EQ(l % m, 0) << "a bar ends between module edges";
            while (s.size() < a / m)
                s += '0';
            s += QString(l / m, '1');
        }
        return s;
    }
};

TEST_F(Viivakoodi, BankBarcodeDigits) {
    // One row of input and the digits it must give: a currency digit, 14 of account, 8 of amount
    // in cents, 20 of reference, 6 of due date as yymmdd and four zeros, 53 together.
    struct Tapaus {
        const char* rahayksikko;
        const char* viite;
        double summa;
        const char* erapaiva;
        const char* odotettu; // digits 1..53; the 54th is the 7-3-1 check
    };
    // The rows cover the edges of the fields. The amount 0.125 rounds up to 13 cents, 999999.99
    // just fills eight digits, and 1000000 would need nine and becomes zeros. A due date that is
    // no date also gives zeros, and spaces in the reference are dropped.
    const Tapaus tapaukset[] = {
        {"EURO", "12344", 123.45, "31.12.2025",
         "2"
         "12345600000785"
         "00012345"
         "00000000000000012344"
         "251231"
         "0000"},
        {"EURO", "12344", 0.125, "ei pvm",
         "2"
         "12345600000785"
         "00000013"
         "00000000000000012344"
         "000000"
         "0000"},
        {"EURO", "", 0, "",
         "2"
         "12345600000785"
         "00000000"
         "00000000000000000000"
         "000000"
         "0000"},
        {"EURO", "12344", 1000000, "1.2.2026",
         "2"
         "12345600000785"
         "00000000"
         "00000000000000012344"
         "260201"
         "0000"},
        {"mk", "1234 5678 97", 999999.99, "",
         "1"
         "12345600000785"
         "99999999"
         "00000000001234567897"
         "000000"
         "0000"},
    };
    for (const Tapaus& t : tapaukset) {
        Globaalit::gRahayksikko = t.rahayksikko;
        const QString n = fe_PankkiviivakoodinNumerot("123456-785", t.viite, t.summa, t.erapaiva);
        ASSERT_EQ(n.size(), 54) << t.viite;
        EXPECT_EQ(n.left(53), QString(t.odotettu));
        EXPECT_EQ(n, fe_LisaaTarkiste731(n.left(53)));
        // Start C, 27 pairs, check, stop: 332 modules.
        const QString merkit = fe_Pankkiviivakoodi("123456-785", t.viite, t.summa, t.erapaiva);
        // One start character, 27 digit pairs, the check character and the stop make 30.
        ASSERT_EQ(merkit.size(), 30);
        // A character is its Code 128 value plus 32: start C is 105 and gives 137, stop is 106 and
        // gives 138.
        EXPECT_EQ(merkit.front().unicode(), 137);
        EXPECT_EQ(merkit.back().unicode(), 138);
        // Index 0 is the start and 1 to 27 the pairs, so the check character sits at 28;
        // subtracting 32 gives back its value.
        EXPECT_EQ(merkit.at(28).unicode() - 32, fe_Code128Tarkiste(n));
        EXPECT_EQ(fe_Code128Bitit(merkit).size(), 332);
    }
    // The check value is taken over the whole sum: 105 + 99*1 + 99*2 ... overflows no limit.
    EXPECT_EQ(fe_Code128Tarkiste(QString(54, '9')), int((105 + 99LL * (27 * 28 / 2)) % 103));
    // Weights 7, 3, 1 run from the right: 4*7 + 3*3 + 2*1 + 1*7 = 46, and 4 more reaches the next
    // ten.
    EXPECT_EQ(fe_LisaaTarkiste731("1234"), "12344");
}

TEST_F(Viivakoodi, InvalidAccountsAndReferencesGiveNoBarcode) {
    // The first account differs from the accepted 123456-785 only in its last digit, so it is the
    // check digit that refuses it.
    for (const char* tili : {"123456-784", "12345-6-785", "1234567", ""})
        EXPECT_TRUE(fe_Pankkiviivakoodi(tili, "12344", 10, "").isEmpty()) << tili;
    struct Viite {
        const char* teksti;
        bool kelpaa;
    };
    // An empty reference is accepted and prints as zeros. "123" has a matching check digit (2*7 +
    // 1*3 = 17, so 3) and is still refused, as too short; the last one has 21 digits, one more
    // than the field holds.
    const Viite viitteet[] = {{"12344", true},   {"123 44", true},   {"", true},
                              {"12345", false},  {"RF12344", false}, {"8 %", false},
                              {"1234-4", false}, {"123", false},     {"123456789012345678903", false}};
    for (const Viite& v : viitteet) {
        EXPECT_EQ(fe_ViiteKelpaa(v.teksti), v.kelpaa) << v.teksti;
        EXPECT_EQ(fe_Pankkiviivakoodi("123456-785", v.teksti, 10, "").isEmpty(), !v.kelpaa) << v.teksti;
    }
}

// The sales document's barcode, as the layout words print it in the middle of a job.
TEST_F(Viivakoodi, DocumentBarcodeStaysInTheJobAndRestoresTheScale) {
    rt::writeLines(company + "perus.oma", {"PANKKI1 = 123456-785"});
    rt::writeLines(company + "viivakdi.oma",
                   {"chkViivakoodi = 0", "txtViivakoodiX = 2", "txtViivakoodiY = 3,5"});
    using Tilausikkunat::gMyOts1;
    // The rows read here are 3 for the due date and 4 for the reference; the total comes from row
    // 5 of gMySummat as text with a decimal comma.
    gMyOts1(3, 1) = "31.12.2025";
    gMyOts1(4, 1) = "12344";
    Tilausikkunat::gMySummat(5, 1) = "123,45";

    // Expected module width and bar height in device pixels at each resolution.
    struct Tapaus {
        int dpi;
        int leveys, korkeus;
    };
    // Sizes are cut to whole pixels. Ten centimetres over 332 modules would be 7.11 px at 600 dpi
    // and 3.56 at 300, giving 7 and 3; a height of 1.1 cm is 259.9 and 129.9 px, giving 259 and
    // 129.
    for (const Tapaus& t : {Tapaus{600, 7, 259}, Tapaus{300, 3, 129}}) {
        ASSERT_TRUE(print::SetPrinter(t.dpi == 600 ? "HP LaserJet 4050" : "Toinen Tulostin"));
        print::Printer& p = print::printer();
        p.setScaleMode(print::vbCentimeters);
        p.setFontName("Times New Roman");
        // Text first, so that a job is already open when the barcode is added to it.
        p.Print("ennen");
        p.setDrawWidth(2);
        tulostus::ViivakoodiLaskuun(0); // switched off in viivakdi.oma
        // The argument 1 prints although the file has the switch at 0. Had the call before it
        // printed too, each bar would be there twice and the module string would not match.
        tulostus::ViivakoodiLaskuun(1);
        EXPECT_TRUE(p.jobOpen());
        EXPECT_EQ(p.ScaleMode(), print::vbCentimeters);
        EXPECT_EQ(p.DrawWidth(), 2);
        p.Print("jälkeen");
        p.EndDoc();
        // The loop changes printers, so the job is fetched from the device selected in this round.
        auto backend = devices->device(p.DeviceName());
        const print::Recording& job = backend->lastJob();
        EXPECT_EQ(job.pageCount(), 1);
        const auto boxes = palkit(job);
        ASSERT_FALSE(boxes.empty());
        const QString luettu = luetutModuulit(boxes, t.leveys);
        const QString odotettu =
            fe_Code128Bitit(fe_Pankkiviivakoodi("123456-785", "12344", 123.45, "31.12.2025"));
        EXPECT_EQ(luettu, odotettu.left(odotettu.lastIndexOf('1') + 1));
        // Twips per device pixel, 2.4 at 600 dpi and 4.8 at 300. It is also the tolerance, because
        // the symbol starts on a whole pixel: 2 cm is 1134 twips, or 472.5 px at 600 dpi.
        const double tppx = 1440.0 / t.dpi;
        EXPECT_NEAR(boxes.front().atDevice.x() * tppx, 2 * 567, tppx);
        EXPECT_NEAR(boxes.front().atDevice.y() * tppx, 3.5 * 567, tppx);
        for (const auto& b : boxes)
            EXPECT_EQ(b.toDevice.y() - b.atDevice.y() + 1, t.korkeus);
        // The symbol begins and ends with a bar, so the outer edges of the boxes span all 332
        // modules, 2324 px at 600 dpi.
        EXPECT_EQ(boxes.back().toDevice.x() + 1 - boxes.front().atDevice.x(), 332 * t.leveys);
        EXPECT_EQ(job.texts().back()->text, "jälkeen");
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Viivakoodi, DeliveryMethodLeavesOutAmountAndDueDateAndABadReferenceIsRefused) {
    rt::writeLines(company + "perus.oma", {"PANKKI1 = 123456-785"});
    using Tilausikkunat::gMyOts1;
    gMyOts1(3, 1) = "31.12.2025";
    gMyOts1(4, 1) = "12344";
    // Any text in row 7 counts as a delivery method; the expected symbol below is then built with
    // amount 0 and no due date.
    gMyOts1(7, 1) = "Nouto";
    Tilausikkunat::gMySummat(5, 1) = "123,45";
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    tulostus::ViivakoodiLaskuun(1);
    p.EndDoc();
    EXPECT_EQ(luetutModuulit(palkit(laser->lastJob()), 7),
              fe_Code128Bitit(fe_Pankkiviivakoodi("123456-785", "12344", 0, "")));

    gMyOts1(4, 1) = "8 %";
    h->expectMsgBox("Viitenumero \"8 %\" ei kelpaa pankkiviivakoodiin (vain numeroita ja oikea tarkiste). "
                    "Viivakoodia ei tulosteta.");
    // The text gives this round a job of its own. Without it nothing would be printed, and lastJob
    // would still be the earlier job with its bars.
    p.Print("x");
    tulostus::ViivakoodiLaskuun(1);
    p.EndDoc();
    EXPECT_TRUE(palkit(laser->lastJob()).empty());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Viivakoodi, LayoutWordPrintsTheBankBarcodeOnTheSalesDocumentOnly) {
    rt::writeLines(company + "perus.oma", {"PANKKI1 = 123456-785"});
    rt::writeLines(company + "viivakdi.oma", {"txtViivakoodiX = 2", "txtViivakoodiY = 20"});
    Tilausikkunat::gMyOts1(4, 1) = "12344";
    Tilausikkunat::gMySummat(5, 1) = "10";
    // The word stands between two plain texts, so the text list shows both that printing goes on
    // after the barcode and that the word leaves no text of its own.
    const QString polku = sovitus({"ENNEN", "@PANKKIVIIVAKOODI", "JÄLKEEN"});
    tulosta(polku);
    const print::Recording& myynti = laser->lastJob();
    EXPECT_EQ(kaikki(myynti), QStringList({"ENNEN", "JÄLKEEN"}));
    EXPECT_EQ(myynti.pageCount(), 1);
    EXPECT_EQ(luetutModuulit(palkit(myynti), 7),
              fe_Code128Bitit(fe_Pankkiviivakoodi("123456-785", "12344", 10, "")));

    tulostus::TulostusPuoli osto = tulostus::ostopuoli();
    // The purchase side borrows the fixture's way of opening rows. Account, reference and amount
    // are still set, so the side alone explains the missing bars.
    osto.avaaRivit = puoli.avaaRivit;
    tulostus::TulostaLomake(osto, polku);
    EXPECT_EQ(kaikki(laser->lastJob()), QStringList({"ENNEN", "JÄLKEEN"}));
    EXPECT_TRUE(palkit(laser->lastJob()).empty());
    EXPECT_TRUE(reports.isEmpty());
}

// A sheet of three documents: each barcode lands 15 mm above the foot of its document's
// third of the page, 10 cm wide and 1.1 cm high, and the sheet goes on in millimetres.
TEST_F(Viivakoodi, SheetOfThreePutsEachBarcodeInItsOwnThird) {
    rt::writeLines(company + "perus.oma", {"PANKKI1 = 123456-785"});
    // Only the horizontal place is given; the vertical one comes from the document's third of the
    // page.
    rt::writeLines(company + "viivakdi.oma", {"chkViivakoodi = 1", "txtViivakoodiX = 2,5"});
    using Tilausikkunat::gMyOts1;
    struct Asiakirja {
        int paikka; // 0: the place left out
        const char* viite;
        const char* summa;
        const char* erapaiva;
        const char* toimitustapa;
    };
    const Asiakirja asiakirjat[] = {
        {0, "12344", "10", "", ""},
        {2, "1234567897", "2345,60", "28.2.2026", ""},
        {3, "12344", "99,90", "31.3.2026", "Nouto"}, // a delivery method: no amount, no due date
    };
    // Centimetres and draw width 3 are set so that the checks after each call can tell what it
    // changed and what it put back.
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbCentimeters);
    p.setDrawWidth(3);
    p.Print("ensimmäinen");
    p.setScaleMode(print::vbMillimeters);
    // The page height is read in millimetres and its third turned into twips, the unit the
    // recorded positions are compared in.
    const double kolmannes = p.ScaleHeight() / 3 * kTwipsMm;
    p.setScaleMode(print::vbCentimeters);
    QStringList odotetut;
    for (const Asiakirja& a : asiakirjat) {
        gMyOts1(3, 1) = a.erapaiva;
        gMyOts1(4, 1) = a.viite;
        gMyOts1(7, 1) = a.toimitustapa;
        Tilausikkunat::gMySummat(5, 1) = a.summa;
        // The call without arguments must land in the first third, the same as place 1.
        if (a.paikka == 0)
            tulostus::ViivakoodiLaskuun3ps();
        else
            tulostus::ViivakoodiLaskuun3ps(0, a.paikka);
        // Unlike ViivakoodiLaskuun, this call does not put the scale back but leaves millimetres,
        // while the draw width is kept.
        EXPECT_EQ(p.ScaleMode(), print::vbMillimeters);
        EXPECT_EQ(p.DrawWidth(), 3);
        const bool nouto = *a.toimitustapa != 0;
        // Built with the same rule as the single document: a delivery method drops both the amount
        // and the due date.
        odotetut << fe_Code128Bitit(fe_Pankkiviivakoodi(
            "123456-785", a.viite, nouto ? 0 : EuroBasYht2::fe_yleisval(a.summa), nouto ? "" : a.erapaiva));
    }
    ASSERT_TRUE(p.jobOpen());
    p.EndDoc();
    EXPECT_EQ(laser->lastJob().pageCount(), 1);

    // The boxes of each symbol by the top edge they share.
    std::map<long, std::vector<print::Item>> rivit;
    // All bars of a symbol share a top edge, so it serves as the key. The map runs from the top
    // down, which is also the order of odotetut.
    for (const print::Item& b : palkit(laser->lastJob()))
        rivit[std::lround(b.at.y())].push_back(b);
    // Must hold before the loop, which indexes odotetut by the number of groups.
    ASSERT_EQ(rivit.size(), 3u);
    int n = 0;
    for (const auto& [yla, boxes] : rivit) {
        const QString& bitit = odotetut[n];
        EXPECT_NEAR(yla, (n + 1) * kolmannes - 15 * kTwipsMm, 1) << "document " << n + 1;
        // A module here is 10 cm / 332, about 17.08 twips or 7.12 px at 600 dpi. It is no whole
        // number of pixels, so the bars are read from logical coordinates and not with
        // luetutModuulit.
        const double m = 10 * kTwipsCm / bitit.size();
        // Starting from all light modules compares the full width, including any light ones at the
        // end.
        QString luettu(bitit.size(), '0');
        for (const print::Item& b : boxes) {
            EXPECT_NEAR(b.to.y() - b.at.y(), 1.1 * kTwipsCm, 1e-6);
            // Both edges as module numbers counted from the left margin of 2.5 cm; they must fall
            // on whole modules.
            const double alku = (b.at.x() - 2.5 * kTwipsCm) / m, loppu = (b.to.x() - 2.5 * kTwipsCm) / m;
            EXPECT_NEAR(alku, std::round(alku), 1e-6);
            EXPECT_NEAR(loppu, std::round(loppu), 1e-6);
            // The end edge is exclusive, and the size limit keeps a bar that runs too far from
            // writing past the string.
            for (long i = std::lround(alku); i < std::lround(loppu) && i < bitit.size(); ++i)
                luettu[i] = '1';
        }
        EXPECT_EQ(luettu, bitit) << "document " << n + 1;
        ++n;
    }
    EXPECT_TRUE(reports.isEmpty());
}

// Switched off in viivakdi.oma, with an invalid account or an unusable reference the sheet
// gets no barcode and its printer settings stay as they were.
TEST_F(Viivakoodi, SheetOfThreeWithoutABarcodeLeavesThePrinterAlone) {
    using Tilausikkunat::gMyOts1;
    struct Tapaus {
        const char* tili;
        const char* kytkin;
        int tila;
        const char* viite;
    };
    // Each row has one reason to print nothing. The last two have the switch on in both the file
    // and the argument, so only the account or the reference can stop them.
    const Tapaus tapaukset[] = {
        {"123456-785", "0", 0, "12344"},
        {"123456-784", "1", 1, "12344"},
        {"123456-785", "1", 1, "8 %"},
    };
    print::Printer& p = print::printer();
    for (const Tapaus& t : tapaukset) {
        rt::writeLines(company + "perus.oma", {QString("PANKKI1 = ") + t.tili});
        rt::writeLines(company + "viivakdi.oma", {QString("chkViivakoodi = ") + t.kytkin});
        gMyOts1(4, 1) = t.viite;
        Tilausikkunat::gMySummat(5, 1) = "10";
        // A message is expected for the reference alone, and it must be announced before the call.
        if (QString(t.viite) == "8 %") h->expectMsgBox("Viitenumero \"8 %\" ei kelpaa pankkiviivakoodiin");
        // A printed barcode would leave millimetres here, so centimetres show that the call
        // returned before touching the printer.
        p.setScaleMode(print::vbCentimeters);
        p.setDrawWidth(2);
        // Keeps a job in every round, so that lastJob is this round's and not an earlier one.
        p.Print("x");
        tulostus::ViivakoodiLaskuun3ps(t.tila, 2);
        EXPECT_EQ(p.ScaleMode(), print::vbCentimeters) << t.tili << t.viite;
        EXPECT_EQ(p.DrawWidth(), 2);
        p.EndDoc();
        EXPECT_TRUE(palkit(laser->lastJob()).empty()) << t.tili << t.viite;
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Viivakoodi, Code39Modules) {
    // "*" = 100101101101 00, "0" as the standard gives it, a lower-case letter 14 light modules.
    const QString tahti = "10010110110100";
    EXPECT_EQ(fe_Code39Bitit("0"), tahti + "10100110110100" + tahti);
    // Unknown characters keep their place as 14 light modules each, 28 for the two.
    EXPECT_EQ(fe_Code39Bitit("ab"), tahti + QString(28, '0') + tahti);
    // Nine characters and the two framing "*" make 11 of 14 modules each.
    EXPECT_EQ(fe_Code39Bitit("A-1 .$/+%").size(), 14 * 11);
    // All 44 characters, "*" included. mid skips the leading "*"; each pattern must start with a
    // bar and end with the two light modules that part it from the next.
    for (int i = 0; i < 44; ++i) {
        const QString c = QString(QStringView(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%").at(i));
        const QString b = fe_Code39Bitit(c).mid(14, 14);
        EXPECT_EQ(b.count('1') + b.count('0'), 14);
        EXPECT_TRUE(b.endsWith("00") && b.startsWith('1')) << c.toStdString();
    }

    // Printed: text under the bars for every framed character, the unknown ones too.
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbMillimeters);
    // Bold is set to show that it is not restored: the call leaves it off, though the scale mode
    // comes back.
    p.setFontBold(true);
    p.setCurrentX(10);
    p.setCurrentY(20);
    se_TulostaCode39("ab");
    EXPECT_EQ(p.ScaleMode(), print::vbMillimeters);
    EXPECT_FALSE(p.FontBold());
    p.EndDoc();
    QStringList tekstit;
    for (const print::Item* t : laser->lastJob().texts())
        tekstit << t->text;
    EXPECT_EQ(tekstit, QStringList({"*", "a", "b", "*"}));
    EXPECT_EQ(palkit(laser->lastJob()).size(), 10u); // five bars in each of the two "*"
}

TEST_F(Viivakoodi, Ean13) {
    // Weights 1 and 3 alternate from the left, and the sum here is 89, so 1 completes the ten. A
    // code that is not 12 digits long gives an empty string.
    EXPECT_EQ(fe_Ean13Tarkiste("400638133393"), "1");
    EXPECT_EQ(fe_Ean13Tarkiste("001234567890"), "5");
    EXPECT_EQ(fe_Ean13Tarkiste("40063813339"), "");
    // An empty result means a valid code. The refused ones have a wrong check digit, 12 digits, a
    // letter and 14 digits.
    EXPECT_TRUE(fe_TarkistaEan13("4006381333931").isEmpty());
    for (const char* huono : {"4006381333932", "400638133393", "40063813339x1", "40063813339311"})
        EXPECT_FALSE(fe_TarkistaEan13(huono).isEmpty()) << huono;
    // The first digit has no bars of its own; it chooses between patterns A and B for the next six
    // digits.
    EXPECT_EQ(fe_Ean13Pariteetti(4), "ABAABB");
    // The patterns are related: C is A with light and dark swapped, and B is C read backwards.
    EXPECT_EQ(fe_Ean13KoodiA(0), "0001101");
    EXPECT_EQ(fe_Ean13KoodiB(0), "0100111");
    EXPECT_EQ(fe_Ean13KoodiC(0), "1110010");
    const QString b = fe_Ean13Bitit("4006381333931");
    // Guards of 3, 5 and 3 modules and twelve digits of 7 make 95, so the middle guard starts at 3
    // + 6*7 = 45.
    ASSERT_EQ(b.size(), 95);
    EXPECT_TRUE(b.startsWith("101"
                             "0001101") &&
                b.endsWith("1100110"
                           "101"));
    EXPECT_EQ(b.mid(45, 5), "01010");

    // The 12-digit code gains its leading 0, which is not printed; at 600 dpi a module is 8 px.
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbMillimeters);
    p.setCurrentX(10);
    p.setCurrentY(10);
    se_TulostaEan13("012345678905", 0, "1,8");
    se_TulostaEan13("0123456789x5", 0, "1,8"); // invalid: nothing at all
    EXPECT_EQ(p.ScaleMode(), print::vbMillimeters);
    p.EndDoc();
    QStringList tekstit;
    for (const print::Item* t : laser->lastJob().texts())
        tekstit << t->text;
    EXPECT_EQ(tekstit, QStringList({"012345", "678905"}));
    const auto boxes = palkit(laser->lastJob());
    EXPECT_EQ(luetutModuulit(boxes, 8), fe_Ean13Bitit("0012345678905"));
    // Guard bars reach 0,165 cm below the data bars of the given height.
    int lyhyet = 0, pitkat = 0;
    // At 2.4 twips a pixel, 1.8 cm is cut to 425 px and 1.965 cm to 464. The three guards have two
    // bars each, hence six long ones, and the sum check allows no other height.
    for (const auto& box : boxes) {
        const int h = box.toDevice.y() - box.atDevice.y() + 1;
        lyhyet += h == int(1.8 * 567 / 2.4);
        pitkat += h == int((1.8 + 0.165) * 567 / 2.4);
    }
    EXPECT_EQ(pitkat, 6);
    EXPECT_EQ(lyhyet + pitkat, int(boxes.size()));
}

} // namespace
