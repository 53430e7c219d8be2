// Printed barcodes read back by a scanner program: the symbols go to a PDF file, the page
// is rasterised at 300 dpi by pdftoppm and decoded by zbarimg (Debian's zbar-tools), and
// what it reads must be the data that was coded.
#include "tests/printing/TulostusFixture.h"

#include "platform/print/PdfBackend.h"
#include "printing/Viivakoodit.h"
#include "registers/Tilausikkunat.h"

#include <QStandardPaths>

namespace {

using namespace EuroBasYhteinen;

class ViivakoodinLuku : public TulostusTest {
  protected:
    void SetUp() override {
        TulostusTest::SetUp();
        zbarimg = QStandardPaths::findExecutable("zbarimg");
        pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    }
    bool ohjelmatPuuttuvat() const { return zbarimg.isEmpty() || pdftoppm.isEmpty(); }
    // What the scanner reads from the page rendered at 300 dpi, or from a band of it across
    // the whole width (pixels from the top).
    QStringList lue(const QString& pdf, int yla = 0, int korkeus = 0) {
        const QString kuva = scratch.path() + "/sivu";
        QStringList args = {"-r", "300", "-png", "-singlefile"};
        if (korkeus > 0) {
            const int leveys = int(print::printer().Width() / 1440 * 300);
            args << "-x"
                 << "0"
                 << "-y" << QString::number(yla) << "-W" << QString::number(leveys) << "-H"
                 << QString::number(korkeus);
        }
        testsupport::ajaOhjelma(pdftoppm, args << pdf << kuva);
        EXPECT_TRUE(QFile::exists(kuva + ".png"));
        const QString teksti = testsupport::ajaOhjelma(
            zbarimg, {"-q", "-Sean13.enable", "-Scode39.enable", "-Scode128.enable", kuva + ".png"});
        QFile::remove(kuva + ".png");
        QStringList rivit = teksti.split('\n', Qt::SkipEmptyParts);
        rivit.sort();
        return rivit;
    }
    QString zbarimg, pdftoppm;
};

TEST_F(ViivakoodinLuku, PrintedSymbolsDecodeBackFromARenderedPage) {
    if (ohjelmatPuuttuvat())
        GTEST_SKIP()
            << "zbarimg (zbar-tools) tai pdftoppm (poppler-utils) puuttuu: viivakoodeja ei lueta takaisin";

    Globaalit::gRahayksikko = "EURO";
    const QString pdf = scratch.file("viivakoodit.pdf");
    print::Printer& p = print::printer();
    p.setDevice(std::make_shared<print::PdfBackend>(pdf, 600));
    p.setScaleMode(print::vbCentimeters);

    QStringList odotettu;
    // Every set C value, 25 pairs a symbol.
    for (int osa = 0; osa < 4; ++osa) {
        QString numerot;
        for (int v = osa * 25; v < osa * 25 + 25; ++v)
            numerot += QString::number(v).rightJustified(2, '0');
        se_PiirraViivakoodi(fe_Code128Bitit(fe_Code128C(numerot)), 2, 2 + 2.5 * osa);
        odotettu << "CODE-128:" + numerot;
    }
    // The bank barcode of an invoice.
    const QString pankki = fe_PankkiviivakoodinNumerot("123456-785", "1234 5678 97", 1234.56, "31.12.2026");
    ASSERT_EQ(pankki.size(), 54);
    se_PiirraViivakoodi(
        fe_Code128Bitit(fe_Pankkiviivakoodi("123456-785", "1234 5678 97", 1234.56, "31.12.2026")), 2, 13);
    odotettu << "CODE-128:" + pankki;
    // Code 39 and EAN-13 at the position the label routines give them.
    p.setCurrentX(2);
    p.setCurrentY(16);
    se_TulostaCode39("KORVIO-39 $/+%");
    odotettu << "CODE-39:KORVIO-39 $/+%";
    p.setCurrentX(2);
    p.setCurrentY(19);
    EuroBasTuko::se_TulostaEan13("4006381333931", 0, "1,8");
    odotettu << "EAN-13:4006381333931";
    p.setCurrentX(10);
    p.setCurrentY(19);
    EuroBasTuko::se_TulostaEan13("012345678905", 0, "1/2");
    odotettu << "EAN-13:0012345678905";
    p.EndDoc();

    const QString kuva = scratch.path() + "/sivu";
    testsupport::ajaOhjelma(pdftoppm, {"-r", "300", "-png", "-singlefile", pdf, kuva});
    ASSERT_TRUE(QFile::exists(kuva + ".png"));
    const QString luettu = testsupport::ajaOhjelma(
        zbarimg, {"-q", "-Sean13.enable", "-Scode39.enable", "-Scode128.enable", kuva + ".png"});
    QStringList rivit = luettu.split('\n', Qt::SkipEmptyParts);
    rivit.sort();
    odotettu.sort();
    EXPECT_EQ(rivit, odotettu) << luettu.toStdString();
}

// A sheet of three invoices: the scanner reads each one's bank barcode from its own third
// of the page and nothing else there.
TEST_F(ViivakoodinLuku, SheetOfThreeBarcodesDecodeFromTheirThirds) {
    if (ohjelmatPuuttuvat())
        GTEST_SKIP()
            << "zbarimg (zbar-tools) tai pdftoppm (poppler-utils) puuttuu: viivakoodeja ei lueta takaisin";

    Globaalit::gRahayksikko = "EURO";
    rt::writeLines(company + "perus.oma", {"PANKKI1 = 123456-785"});
    rt::writeLines(company + "viivakdi.oma", {"txtViivakoodiX = 3"});
    Tilausikkunat::alustaLohko(Tilausikkunat::gMyOts1, QStringList(15, "x"), 2);
    Tilausikkunat::alustaLohko(Tilausikkunat::gMySummat, QStringList(6, "x"), 2);
    const QString pdf = scratch.file("kolme.pdf");
    print::Printer& p = print::printer();
    p.setDevice(std::make_shared<print::PdfBackend>(pdf, 600));
    p.setScaleMode(print::vbMillimeters);

    const struct {
        const char* viite;
        const char* summa;
        const char* erapaiva;
    } laskut[] = {{"12344", "10", "15.1.2027"}, {"1234 5678 97", "1234,56", "31.12.2026"}, {"", "0,05", ""}};
    QStringList odotetut;
    for (int n = 1; n <= 3; ++n) {
        const auto& l = laskut[n - 1];
        p.setCurrentX(20);
        p.setCurrentY((n - 1) * p.ScaleHeight() / 3 + 10);
        p.Print(QString("Lasku %1").arg(n));
        Tilausikkunat::gMyOts1(3, 1) = l.erapaiva;
        Tilausikkunat::gMyOts1(4, 1) = l.viite;
        Tilausikkunat::gMySummat(5, 1) = l.summa;
        tulostus::ViivakoodiLaskuun3ps(1, n);
        odotetut << "CODE-128:" + fe_PankkiviivakoodinNumerot("123456-785", l.viite,
                                                              EuroBasYht2::fe_yleisval(l.summa), l.erapaiva);
    }
    p.EndDoc();
    ASSERT_TRUE(QFile::exists(pdf));
    Tilausikkunat::gMyOts1.tyhjenna();
    Tilausikkunat::gMySummat.tyhjenna();

    QStringList kaikki = odotetut;
    kaikki.sort();
    EXPECT_EQ(lue(pdf), kaikki);
    const int sivu = int(p.Height() / 1440 * 300), kolmannes = sivu / 3;
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(lue(pdf, n * kolmannes, kolmannes), QStringList{odotetut[n]}) << "third " << n + 1;
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
