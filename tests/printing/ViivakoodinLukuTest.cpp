// Printed barcodes read back by a scanner program: the symbols go to a PDF file, the page
// is rasterised at 300 dpi by pdftoppm and decoded by zbarimg (Debian's zbar-tools), and
// what it reads must be the data that was coded.
#include "tests/printing/TulostusFixture.h"

#include "platform/print/PdfBackend.h"
#include "printing/Viivakoodit.h"

#include <QStandardPaths>

namespace {

using namespace EuroBasYhteinen;

class ViivakoodinLuku : public TulostusTest {};

TEST_F(ViivakoodinLuku, PrintedSymbolsDecodeBackFromARenderedPage) {
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (zbarimg.isEmpty() || pdftoppm.isEmpty())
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

} // namespace
