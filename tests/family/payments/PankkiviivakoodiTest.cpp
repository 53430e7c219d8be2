// The IBAN-based bank barcodes: the 54 digits of versions 4 and 5 against the banks'
// published example and the amount, reference and date rules; the Code 128 C string; the
// symbol as a recording printer receives it; reference-payment records as readable lines.
#include "family/payments/Pankkiviivakoodi.h"
#include "tests/shell/ShellFixture.h"

#include "platform/print/PdfBackend.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/TextFile.h"
#include "printing/Viivakoodit.h"

#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

using namespace EuroBasYhteinen;

const char* kIban = "FI79 4405 2020 0360 82";
const char* kIbanNumerot = "7944052020036082";
constexpr double kTwipsCm = 1440 / 2.54;

class Pankkiviivakoodi : public ShellTest {
  protected:
    void TearDown() override {
        EXPECT_TRUE(reports.isEmpty());
        ShellTest::TearDown();
    }
};

TEST_F(Pankkiviivakoodi, Version4And5Digits) {
    const QString iban = kIbanNumerot;
    const struct {
        int versio;
        const char* iban;
        const char* viite;
        double summa;
        const char* erapaiva;
        QString odotettu; // "" = no barcode
    } tapaukset[] = {
        // The banks' example: 4 883,15 euros due 12.6.2010.
        {4, kIban, "868516259619897", 4883.15, "12.6.2010",
         "4" + iban +
             "00488315"
             "000"
             "00000868516259619897"
             "100612"},
        {4, kIban, "RF09 8685 1625 9619 897", 4883.15, "12.6.2010", // RF -> the domestic reference
         "4" + iban +
             "00488315"
             "000"
             "00000868516259619897"
             "100612"},
        {5, kIban, "RF09 8685 1625 9619 897", 4883.15, "12.6.2010",
         "5" + iban +
             "00488315"
             "09"
             "000000868516259619897"
             "100612"},
        {5, kIban, "868516259619897", 4883.15, "12.6.2010", // domestic -> its RF form
         "5" + iban +
             "00488315"
             "09"
             "000000868516259619897"
             "100612"},
        {5, "FI7944052020036082", "RF18 5390 0754 7034", 12.34, "1.2.2030",
         "5" + iban +
             "00001234"
             "18"
             "000000000539007547034"
             "300201"},
        // Amounts: 0, below 0 and from 1 000 000 up give zeros; rounding to the cent.
        {4, kIban, "1234561", 0, "",
         "4" + iban +
             "00000000"
             "000"
             "00000000000001234561"
             "000000"},
        {4, kIban, "1234561", -5, "",
         "4" + iban +
             "00000000"
             "000"
             "00000000000001234561"
             "000000"},
        {4, kIban, "1234561", 1000000, "",
         "4" + iban +
             "00000000"
             "000"
             "00000000000001234561"
             "000000"},
        {4, kIban, "1234561", 999999.99, "",
         "4" + iban +
             "99999999"
             "000"
             "00000000000001234561"
             "000000"},
        {5, kIban, "1234561", 12.345, "ei pvm",
         "5" + iban +
             "00001235"
             "34"
             "000000000000001234561"
             "000000"},
        // A reference longer than twenty keeps its last twenty digits.
        {4, kIban, "9123456789012345678901", 1, "31.12.2099",
         "4" + iban +
             "00000100"
             "000"
             "23456789012345678901"
             "991231"},
        // A letter in the RF reference: 23 zeros in its place.
        {5, kIban, "RF45 G72U UR", 1, "", "5" + iban + "00000100" + QString(23, '0') + "000000"},
        // An IBAN that fails its check gives no barcode, whatever the rest.
        {4, "FI79 4405 2020 0360 83", "1234561", 1, "", ""},
        {5, "FI79 4405 2020 0360 83", "RF34 1234 561", 1, "", ""},
        // A reference in groups, as the bank guide writes its example: the blanks do not count.
        {4, kIban, "86851 62596 19897", 4883.15, "12.6.2010",
         "4" + iban +
             "00488315"
             "000"
             "00000868516259619897"
             "100612"},
        {4, kIban, "1234 561", 1, "",
         "4" + iban +
             "00000100"
             "000"
             "00000000000001234561"
             "000000"},
        {5, kIban, "86851 62596 19897", 4883.15, "12.6.2010",
         "5" + iban +
             "00488315"
             "09"
             "000000868516259619897"
             "100612"},
        // Only 54 digits make a barcode: not the "x" of an invalid RF reference, not a letter.
        {4, kIban, "RF18 5390 0754 7035", 1, "", ""},
        {4, kIban, "12A4561", 1, "", ""},
        // An RF reference whose check digits are wrong gives no version 5 barcode either.
        {5, kIban, "RF18 5390 0754 7035", 1, "", ""},
        {5, kIban, "RF19 5390 0754 7034", 1, "", ""},
        // An IBAN of another country is too long for the account field.
        {5, "GB82 WEST 1234 5698 7654 32", "RF34 1234 561", 1, "", ""},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(QString("%1 %2 %3 %4").arg(t.versio).arg(t.iban, t.viite).arg(t.summa).toStdString());
        const QString numerot = t.versio == 4
                                    ? fe_Pankkiviivakoodi4Numerot(t.iban, t.viite, t.summa, t.erapaiva)
                                    : fe_Pankkiviivakoodi5Numerot(t.iban, t.viite, t.summa, t.erapaiva);
        EXPECT_EQ(numerot, t.odotettu);
        const QString merkit = t.versio == 4 ? fe_Pankkiviivakoodi4(t.iban, t.viite, t.summa, t.erapaiva)
                                             : fe_Pankkiviivakoodi5(t.iban, t.viite, t.summa, t.erapaiva);
        if (t.odotettu.isEmpty()) {
            EXPECT_EQ(merkit, "");
            continue;
        }
        // Start C, the 27 pairs as their values + 32, the check character, stop.
        ASSERT_EQ(merkit.size(), 30);
        EXPECT_EQ(merkit.front().unicode(), 137);
        EXPECT_EQ(merkit.back().unicode(), 138);
        QString luettu;
        int summa = 105;
        for (int i = 1; i <= 27; ++i) {
            const int arvo = merkit.at(i).unicode() - 32;
            luettu += QString("%1").arg(arvo, 2, 10, QChar('0'));
            summa += arvo * i;
        }
        EXPECT_EQ(luettu, t.odotettu);
        EXPECT_EQ(merkit.at(28).unicode() - 32, summa % 103);
    }
}

class Viivakoodinpiirto : public Pankkiviivakoodi {
  protected:
    void SetUp() override {
        Pankkiviivakoodi::SetUp();
        devices = std::make_shared<print::RecordingDevices>();
        laite = devices->add("Testitulostin", 600, true);
        print::setDeviceProvider(devices);
    }
    void TearDown() override {
        print::printer().reset();
        print::setDeviceProvider(nullptr);
        Pankkiviivakoodi::TearDown();
    }
    static std::vector<print::Item> palkit(const print::Recording& job) {
        std::vector<print::Item> out;
        for (const auto& page : job.pages)
            for (const auto& it : page.items)
                if (it.kind == print::ItemKind::FilledBox) out.push_back(it);
        return out;
    }
    // The module string the boxes stand for, n modules over `leveys` cm from `x` cm.
    static QString moduulit(const std::vector<print::Item>& boxes, double x, double leveys, int n) {
        const double m = leveys * kTwipsCm / n, x0 = x * kTwipsCm; // twips
        QString s(n, '0');
        for (const auto& b : boxes) {
            const double a = (b.at.x() - x0) / m, l = (b.to.x() - x0) / m;
            EXPECT_NEAR(a, std::round(a), 1e-6) << "a bar starts between module edges";
            EXPECT_NEAR(l, std::round(l), 1e-6) << "a bar ends between module edges";
            for (int i = int(std::round(a)); i < int(std::round(l)) && i < n; ++i)
                s[i] = '1';
        }
        return s;
    }
    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laite;
};

TEST_F(Viivakoodinpiirto, Version4SymbolDrawnAtItsDefaultsAndPrinterPutBack) {
    const QString bitit =
        fe_Code128Bitit(fe_Pankkiviivakoodi4(kIban, "868516259619897", 4883.15, "12.6.2010"));
    ASSERT_EQ(bitit.size(), 30 * 11 + 2); // 29 characters of 11 modules, the stop of 13
    print::Printer& p = print::printer();
    p.setScaleMode(print::vbMillimeters);
    p.setDrawWidth(3);
    p.setFontTransparent(true);

    double x = 0, y = 0, korkeus = 0, leveys = 0;
    se_PiirraViivakoodiCm(bitit, x, y, korkeus, leveys);
    EXPECT_EQ(QList<double>({x, y, korkeus, leveys}), QList<double>({5, 25, 1.1, 10}));

    ASSERT_TRUE(laite->jobOpen()); // the document goes on
    const auto boxes = palkit(laite->openJob());
    EXPECT_EQ(moduulit(boxes, 5, 10, int(bitit.size())), bitit);
    for (const auto& b : boxes) {
        EXPECT_NEAR(b.at.y(), 25 * kTwipsCm, 1e-6);
        EXPECT_NEAR(b.to.y(), 26.1 * kTwipsCm, 1e-6);
        EXPECT_EQ(b.fillColor, print::vbBlack);
    }
    EXPECT_EQ(p.ScaleMode(), print::vbMillimeters);
    EXPECT_EQ(p.DrawWidth(), 3);
    EXPECT_TRUE(p.FontTransparent());
}

TEST_F(Viivakoodinpiirto, VariantsDifferInWhatTheyPutBack) {
    print::Printer& p = print::printer();
    const QString bitit(11, '1');

    // The frame printer's variant: eleven dark modules are one bar the whole width; only
    // the line width comes back.
    p.setScaleMode(print::vbMillimeters);
    p.setDrawWidth(4);
    double x = 2, y = 3, korkeus = 1, leveys = 10;
    raamit::se_PiirraViivakoodiCm(bitit, x, y, korkeus, leveys);
    auto boxes = palkit(laite->openJob());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(boxes[0].at.x(), 2 * kTwipsCm, 1e-6);
    EXPECT_NEAR(boxes[0].to.x(), 12 * kTwipsCm, 1e-6);
    EXPECT_EQ(p.DrawWidth(), 4);
    EXPECT_EQ(p.ScaleMode(), print::vbCentimeters);
    EXPECT_FALSE(p.FontTransparent());

    // The page variant ends the job with the page on it.
    se_TulostaViivakoodiSivu(QString("1010"), x, y, korkeus, leveys);
    EXPECT_FALSE(laite->jobOpen());
    ASSERT_EQ(laite->jobs().size(), 1u);
    EXPECT_EQ(palkit(laite->lastJob()).size(), 3u);
    EXPECT_EQ(p.DrawWidth(), 1);

    // An empty module string draws nothing, changes nothing and writes no defaults.
    p.setScaleMode(print::vbMillimeters);
    p.setDrawWidth(5);
    p.setFontTransparent(true);
    double nolla[4] = {0, 0, 0, 0};
    se_PiirraViivakoodiCm(QString(), nolla[0], nolla[1], nolla[2], nolla[3]);
    se_TulostaViivakoodiSivu(QString(), nolla[0], nolla[1], nolla[2], nolla[3]);
    raamit::se_PiirraViivakoodiCm(QString(), nolla[0], nolla[1], nolla[2], nolla[3]);
    EXPECT_EQ(QList<double>(std::begin(nolla), std::end(nolla)), QList<double>({0, 0, 0, 0}));
    EXPECT_FALSE(laite->jobOpen());
    EXPECT_EQ(laite->jobs().size(), 1u);
    EXPECT_EQ(p.ScaleMode(), print::vbMillimeters);
    EXPECT_EQ(p.DrawWidth(), 5);
    EXPECT_TRUE(p.FontTransparent());
}

// The symbols on paper: both versions go to a PDF page, which is rasterised at 300 dpi by
// pdftoppm and read by the scanner program zbarimg; it must read the 54 digits.
TEST_F(Viivakoodinpiirto, PrintedSymbolsDecodeBackFromARenderedPage) {
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (zbarimg.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP()
            << "zbarimg (zbar-tools) tai pdftoppm (poppler-utils) puuttuu: viivakoodeja ei lueta takaisin";

    const QString pdf = scratch.file("pankkiviivakoodit.pdf");
    print::printer().setDevice(std::make_shared<print::PdfBackend>(pdf, 600));
    const QString neljas =
        fe_Pankkiviivakoodi4Numerot(kIban, "RF09 8685 1625 9619 897", 4883.15, "12.6.2010");
    const QString viides =
        fe_Pankkiviivakoodi5Numerot(kIban, "RF09 8685 1625 9619 897", 4883.15, "12.6.2010");
    double x = 2, y = 3, korkeus = 0, leveys = 0;
    se_PiirraViivakoodiCm(
        fe_Code128Bitit(fe_Pankkiviivakoodi4(kIban, "RF09 8685 1625 9619 897", 4883.15, "12.6.2010")), x, y,
        korkeus, leveys);
    y = 6;
    se_TulostaViivakoodiSivu(
        fe_Code128Bitit(fe_Pankkiviivakoodi5(kIban, "RF09 8685 1625 9619 897", 4883.15, "12.6.2010")), x, y,
        korkeus, leveys);
    ASSERT_TRUE(QFile::exists(pdf));

    const QString kuva = scratch.path() + "/sivu";
    testsupport::ajaOhjelma(pdftoppm, {"-r", "300", "-png", "-singlefile", pdf, kuva});
    ASSERT_TRUE(QFile::exists(kuva + ".png"));
    const QString luettu = testsupport::ajaOhjelma(zbarimg, {"-q", "-Scode128.enable", kuva + ".png"});
    QStringList rivit = luettu.split('\n', Qt::SkipEmptyParts);
    rivit.sort();
    EXPECT_EQ(rivit, QStringList({"CODE-128:" + neljas, "CODE-128:" + viides})) << luettu.toStdString();
}

// A 90-character record with the texts placed at their columns (from 1).
QString tietue(std::initializer_list<std::pair<int, const char*>> kentat) {
    QString r(90, ' ');
    for (const auto& [sarake, teksti] : kentat)
        r.replace(sarake - 1, int(strlen(teksti)), QString::fromUtf8(teksti));
    return r;
}

TEST_F(Pankkiviivakoodi, ReferencePaymentRecordsAsText) {
    const QString tiedosto = scratch.file("viitteet.txt");
    rt::Open(tiedosto, rt::OpenMode::Output, 2);
    const struct {
        QString rivi;
        QString odotettu;
    } tapaukset[] = {
        {tietue({{1, "0"}, {2, "250301"}, {14, "123456789"}, {24, "ABCDEFGHI"}}),
         "1.3.2025, 123456789, ABCDEFGHI"},
        {"0251105", "5.11.2025, "}, // a short record loses only its last ", "
        {tietue({{1, "3"},
                 {22, "250301"},
                 {44, "00000000000001234561"},
                 {64, "MEIKALAINEN"},
                 {78, "0000012345"},
                 {88, "1"},
                 {90, "A"}}),
         "MEIKALAINEN  1234561              1.3.2025   1  A      123,45"},
        {tietue({{1, "5"},
                 {22, "301231"},
                 {44, "00000000000000000013"},
                 {64, "VIRTANEN OY JA KUMPP"},
                 {78, "0100000000"},
                 {88, "2"},
                 {90, "1"}}),
         "VIRTANEN OY  13                   31.12.2030 2  1  1000000,00"},
        {tietue({{1, "9"},
                 {2, "000003"},
                 {8, "00000012345"},
                 {19, "000001"},
                 {25, "00000001000"},
                 {36, "000002"},
                 {42, "00000000500"}}),
         "Tapahtumia 3 kpl, maksuja 123,45e, oikaisuja 1 kpl, 10,00e, "
         "epäonnistuneita suoraveloituksia 2 kpl, 5,00e "},
        {tietue({{1, "9"}, {2, "000003"}, {8, "00000012345"}}), "Tapahtumia 3 kpl, maksuja 123,45e"},
        {tietue({{1, "9"}, {2, "000000"}, {8, "00000000000"}}), ""},
        {"8 muu tietue", "8 muu tietue"},
        {"", ""},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.rivi.toStdString());
        EXPECT_EQ(fe_ViitesiirtoRiviTekstiksi(t.rivi), t.odotettu);
    }
    EXPECT_EQ(fe_ViitesiirtoRiviTekstiksi(tapaukset[2].rivi).size(), 61);
    rt::Close(2);
    // Each batch-totals record wrote its separator line first.
    EXPECT_EQ(rt::readLines(tiedosto), QStringList(3, QString(80, '-')));
}

} // namespace
