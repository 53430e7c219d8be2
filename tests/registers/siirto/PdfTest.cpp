// An own printout and a label sheet drawn into real PDF files. The files go to the
// folder named by KORVIO_PDF_KANSIO when it is set (to look at them), else to the scratch
// folder.
#include "SiirtoFixture.h"

#include "platform/print/PdfBackend.h"

#include "output/RsPaperille.h"
#include "registers/KoRsTulosta.h"
#include <QFileInfo>

using namespace siirtotesti;

namespace {

class Pdf : public SiirtoTest {
  protected:
    QString kansio() const {
        const QString k = qEnvironmentVariable("KORVIO_PDF_KANSIO");
        return k.isEmpty() ? scratch.path() : k;
    }
    // Replays the last recorded job into a PDF file and gives its page count.
    int pdfiksi(const QString& nimi) {
        print::PdfBackend pdf(kansio() + "/" + nimi);
        print::replay(laser->lastJob(), pdf);
        return pdf.pagesWritten();
    }
};

TEST_F(Pdf, OwnPrintoutAndLabelSheetBecomePdfPages) {
    avaa("Asiakkaat", "ak");
    const char* nimet[] = {"Äänekosken Sähkö Oy", "Öljy-Öhman Ky", "Åbo Trading Ab", "Kauppa \"Kulma\" Oy"};
    for (int i = 0; i < 60; ++i)
        lisaaAsiakas(QString::fromUtf8(nimet[i % 4]) + QString(" %1").arg(i), QString::number(1001 + i),
                     i % 2 ? "00100 HELSINKI" : "40100 JYVÄSKYLÄ", (i % 7) * 2.5);
    db::Recordset rs = KoGlobaalit::gKortistoRs.Clone();
    EuroBasYhteinen::se_RsOmaPaperille(rs, "Asiakkaiden alennukset", "Alennus ja paikka", "",
                                       "Numero;Nimi;Paikka;Alennus;", "Nro;Nimi;Paikka;Ale %;",
                                       "1,5;7;5;2,5;", "v;v;v;0.00;", "", 10, "");
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(pdfiksi("omatuloste.pdf"), 2);

    KoRsTulosta::TarraArkki a;
    a.rivit[0].kentta = rs.getFields().indexOf("Nimi");
    a.rivit[0].lihava = true;
    a.rivit[0].koko = 11;
    a.rivit[1].kentta = rs.getFields().indexOf("Paikka");
    a.rivit[2].kentta = rs.getFields().indexOf("Alennus");
    a.rivit[2].muoto = 1;
    a.ylaReuna = 8;
    a.vasenReunus = 2;
    a.alueenLeveys = 55;
    a.samaa = false;
    KoRsTulosta::TarratPaperille(rs, a);
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(pdfiksi("tarrat.pdf"), 4);
    EXPECT_GT(QFileInfo(kansio() + "/tarrat.pdf").size(), 1000);
}

} // namespace
