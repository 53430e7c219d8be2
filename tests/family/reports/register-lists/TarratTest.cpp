// Label sheets of register records on the recording printer: the sheet's geometry, the one
// label loop shared with the label windows, the product stage's Code 39 line read back by a
// scanner program, the address labels, and the register windows' hidden label and address
// menus clicked through to the printer, a file or the screen grid.
#include "tests/family/reports/printing/PerhetulosteFixture.h"
#include "tests/support/PdfLuku.h"

#include "family/reports/register-lists/Tarrat.h"
#include "family/reports/register-lists/frmOsoitetarrat.h"
#include "output/frmRuudulle.h"
#include "platform/print/PdfBackend.h"
#include "printing/Tulostuspalvelut.h"
#include "registers/KoGlobaalit.h"
#include "registers/KoHaku.h"
#include "registers/KoRsTulosta.h"
#include "registers/frmHaku.h"
#include "registers/frmKoHakutulos.h"
#include "registers/frmRajattu.h"
#include "registers/frmRivitila.h"

#include <QFile>
#include <QStandardPaths>

using namespace perhetuloste;

namespace {

class Tarrat : public PerhetulosteTest {
  protected:
    void TearDown() override {
        KoRsTulosta::tulostusHooks() = {};
        PerhetulosteTest::TearDown();
    }
    void asiakkaat(int n) {
        for (int i = 1; i <= n; ++i)
            lisaa("Asiakkaat", {{"Nimi", QString("Asiakas %1").arg(i)},
                                {"Lisänimi", i == 2 ? QVariant() : QVariant(QString("Lisä %1").arg(i))},
                                {"Osoite", QString("Katu %1").arg(i)},
                                {"Paikka", i % 2 ? "Oulu" : "Ähtäri"},
                                {"Numero", QString::number(1000 + i)}});
        avaa("Asiakkaat", "ak");
    }
    db::Recordset rekisteri() { return KoGlobaalit::gKortistoRs.Clone(); }
};

TEST_F(Tarrat, SheetGeometry) {
    asiakkaat(25);
    db::Recordset rs = rekisteri();
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    KoRsTulosta::TarratPaperille(rs, 3, 8, {0, 0, 1, 2, 3});
    const print::Recording& job = laser->lastJob();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    ASSERT_EQ(job.pageCount(), 2); // the 25th label starts a new sheet
    const struct {
        const char* teksti;
        int sivu;
        double x, y;
    } paikat[] = {
        {"Asiakas 1", 1, 1, 0.3},         {"Asiakas 2", 1, 8, 0.3},          {"Asiakas 3", 1, 15, 0.3},
        {"Asiakas 4", 1, 1, 0.3 + 3.7125}, {"Asiakas 24", 1, 15, 0.3 + 7 * 3.7125}, {"Asiakas 25", 2, 1, 0.3},
    };
    for (const auto& p : paikat) {
        const print::Item* t = etsi(p.teksti, p.sivu);
        ASSERT_TRUE(t) << p.teksti;
        EXPECT_NEAR(vasenReuna(t), p.x, 0.001) << p.teksti;
        EXPECT_NEAR(cm(t->at.y()), p.y, 0.001) << p.teksti;
        EXPECT_EQ(t->font.name, "Times New Roman");
        EXPECT_EQ(t->font.size, 10);
    }
    // An empty field leaves its line empty; the next line is still one line lower.
    const double rivi = etsi("Katu 1")->at.y() - etsi("Lisä 1")->at.y();
    EXPECT_NEAR(etsi("Katu 2")->at.y() - etsi("Asiakas 2")->at.y(), 2 * rivi, 1);
    EXPECT_TRUE(etsi("Ähtäri"));
}

TEST_F(Tarrat, LongFieldsAreCutToTheTextWidthAndOneByOneIsALabelAPage) {
    const QString nimi = QString("Hyvin pitkä asiakkaan nimi, joka ei mahdu tarraan millään. ").repeated(4);
    lisaa("Asiakkaat", {{"Nimi", nimi}, {"Numero", "1"}});
    lisaa("Asiakkaat", {{"Nimi", "Toinen"}, {"Numero", "2"}});
    avaa("Asiakkaat", "ak");
    db::Recordset rs = rekisteri();
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    KoRsTulosta::TarratPaperille(rs, 1, 1, {0, 0, 1, 2, 3});
    const print::Recording& job = laser->lastJob();
    EXPECT_EQ(job.pageCount(), 2);
    const print::Item* pitka = tekstit(job, 1).front();
    ASSERT_LT(pitka->text.size(), nimi.size()); // cut from its end
    EXPECT_TRUE(nimi.startsWith(pitka->text));
    EXPECT_LE(cm(pitka->widthTwips), 21 - 1.8);
    EXPECT_GT(cm(pitka->widthTwips), 15);
    EXPECT_TRUE(etsi("Toinen", 2));
}

TEST_F(Tarrat, OneLoopForBothSheets) {
    asiakkaat(5);
    // The label window's sheet description of the same 3 x 8 sheet, in millimetres.
    KoRsTulosta::TarraArkki a;
    a.rinnan = 3;
    a.alekkain = 8;
    a.leveys = 70;
    a.korkeus = 37.125;
    a.alueenLeveys = 52;
    a.vasenReunus = 10;
    a.ylaReuna = 3;
    a.samaa = false;
    for (int i = 0; i < 4; ++i) {
        a.rivit[i].kentta = i;
        a.rivit[i].fontti = "Times New Roman";
        a.rivit[i].koko = 10;
    }
    db::Recordset rs = rekisteri();
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    KoRsTulosta::TarratPaperille(rs, a);
    const QStringList ikkunan = kuvaus(laser->lastJob());
    db::Recordset toinen = rekisteri();
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    KoRsTulosta::TarratPaperille(toinen, 3, 8, {0, 0, 1, 2, 3});
    EXPECT_EQ(kuvaus(laser->lastJob()), ikkunan);
    EXPECT_FALSE(ikkunan.isEmpty());
}

TEST_F(Tarrat, ProductStageBarcodeLineReadsBack) {
    for (int i = 1; i <= 3; ++i)
        lisaa("Tuotteet", {{"Tuotenumero", QString("TN%1").arg(4000 + i)}, {"Tuoteryhmä", "R"},
                           {"Nimike", QString("Tuote %1").arg(i)}, {"Nimike2", "lisä"}});
    avaa("Tuotteet", "tk");
    db::Recordset rs = rekisteri();
    ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
    // Line 2 is the barcode of field 0; lines 1, 3 and 4 are text.
    KoRsTulosta::TarratPaperille(rs, 3, 8, {0, 0, -1, 2, 3});
    const print::Recording& job = laser->lastJob();
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    int palkit = 0;
    double palkkienAlaosa = 0;
    for (const print::Item& i : job.pages[0].items)
        if (i.kind == print::ItemKind::FilledBox && i.at.x() < 567 * 8) {
            ++palkit;
            palkkienAlaosa = std::max(palkkienAlaosa, i.to.y());
        }
    EXPECT_GT(palkit, 20);
    const print::Item* numero = etsi("TN4001");
    const print::Item* nimike = etsi("Tuote 1");
    ASSERT_TRUE(numero && nimike);
    EXPECT_LT(numero->at.y(), palkkienAlaosa);
    EXPECT_GT(nimike->at.y(), palkkienAlaosa); // the text line after the symbol, not on it
    EXPECT_EQ(montako("T"), 3);                 // the symbol's own characters under the bars
    // Rendered at 300 dpi, a scanner reads each product number back.
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (zbarimg.isEmpty() || pdftoppm.isEmpty()) GTEST_SKIP() << "zbarimg or pdftoppm missing";
    const QString pdf = scratch.file("tarrat.pdf");
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(pdf, 600));
        db::Recordset uudelleen = rekisteri();
        KoRsTulosta::TarratPaperille(uudelleen, 3, 8, {0, 0, -1, 2, 3});
    }
    const QString kuva = scratch.path() + "/tarrat";
    testsupport::ajaOhjelma(pdftoppm, {"-r", "300", "-png", "-singlefile", pdf, kuva});
    QStringList luettu = testsupport::ajaOhjelma(zbarimg, {"-q", "-Scode39.enable", kuva + ".png"})
                             .split('\n', Qt::SkipEmptyParts);
    luettu.sort();
    EXPECT_EQ(luettu, (QStringList{"CODE-39:TN4001", "CODE-39:TN4002", "CODE-39:TN4003"}));
}

TEST_F(Tarrat, AddressLabelsOfAWindowThatIsNeitherFail) {
    asiakkaat(2);
    KoRsTulosta::gTarraIkkuna = "frmMuu";
    KoRsTulosta::AkTarrat(3, 8);
    KoTulosta::AkTarrat(3, 8);
    ASSERT_EQ(reports.size(), 2) << raportit();
    for (const auto& r : reports) {
        EXPECT_EQ(r.koodi, 281);
        EXPECT_EQ(r.moduuli, "KoRsTulosta");
        EXPECT_EQ(r.rutiini, "TarratPaperille");
    }
    EXPECT_TRUE(laser->jobs().empty());
    // The row view's name: the whole register.
    KoRsTulosta::gTarraIkkuna = "frmRivitila";
    KoRsTulosta::AkTarrat(2, 2);
    EXPECT_TRUE(etsi("Asiakas 2"));
    EXPECT_NEAR(vasenReuna(etsi("Asiakas 2")), 11.5, 0.001);
}

TEST_F(Tarrat, HiddenMenusOfTheRegisterWindows) {
    asiakkaat(3);
    Rekisterilistat::asenna();
    auto& rivitila = forms::instance<::frmRivitila>();
    rivitila.Show();
    KoRajaus::RajausSQL("[Paikka] = 'Oulu'");
    frmRajattu& rajattu = *forms::loadedInstance<frmRajattu>();
    // The program never shows them.
    for (forms::Menu* m : {&rajattu.mnuTarrat, &rajattu.mnu_koTarma, &rajattu.mnuOsoitteisto, &rivitila.mnuOsoitteisto})
        EXPECT_FALSE(m->Visible()) << m->Name().toStdString();
    // A sibling program shows them; the user picks them.
    rajattu.mnuTulosta.setVisible(true);
    for (forms::Menu* m : {&rajattu.mnuTarrat, &rajattu.mnu_koTarma, &rajattu.mnuOsoitteisto})
        m->setVisible(true);

    // "&Tarrat...": the label dialog, then labels of the subset.
    h->onModal<frmOsoitetarrat>([&](frmOsoitetarrat& d) {
        EXPECT_EQ(d.txtRinnan.Text(), "3");
        EXPECT_EQ(d.txtAlekkain.Text(), "8");
        h->click(d.cmdTulosta);
    });
    h->pick(rajattu.mnuTarrat);
    EXPECT_EQ(KoRsTulosta::gTarraIkkuna, "frmRajattu");
    EXPECT_TRUE(etsi("Asiakas 3"));
    EXPECT_FALSE(etsi("Asiakas 2"));
    EXPECT_NEAR(vasenReuna(etsi("Asiakas 3")), 8, 0.001);
    // Cancelled, nothing is printed.
    const size_t tyoita = laser->jobs().size();
    h->onModal<frmOsoitetarrat>([&](frmOsoitetarrat& d) { h->click(d.cmdPeruuta); });
    h->pick(rajattu.mnuTarrat);
    EXPECT_EQ(laser->jobs().size(), tyoita);

    // "Tarrat &matriisille ...": the subset's labels as matrix-printer text in a file.
    const QString tiedosto = scratch.file("tarrat.txt");
    h->expectFileDialog(tiedosto);
    h->pick(rajattu.mnu_koTarma);
    QFile f(tiedosto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Asiakas 1\r\nLis\x84 1\r\nKatu 1\r\nOulu\r\n\r\n\r\n"
                                      "Asiakas 3\r\nLis\x84 3\r\nKatu 3\r\nOulu\r\n\r\n\r\n"));

    // "&Osoitteisto" of both windows: the address list of their records.
    h->pick(rajattu.mnuOsoitteisto);
    EXPECT_TRUE(etsi("Osoiteluettelo"));
    EXPECT_FALSE(etsi("Asiakas 2"));
    rivitila.mnuTulosta.setVisible(true);
    rivitila.mnuOsoitteisto.setVisible(true);
    h->pick(rivitila.mnuOsoitteisto);
    EXPECT_TRUE(etsi("Asiakas 2"));
    EXPECT_TRUE(etsi("Ähtäri"));

    // The row view's label procedure: the whole register.
    h->onModal<frmOsoitetarrat>([&](frmOsoitetarrat& d) { h->click(d.cmdTulosta); });
    rivitila.mnuTarrat_Click();
    EXPECT_EQ(KoRsTulosta::gTarraIkkuna, "frmRivitila");
    EXPECT_NEAR(vasenReuna(etsi("Asiakas 2")), 8, 0.001);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Tarrat, SearchResultsAddressListOnTheScreen) {
    asiakkaat(3);
    auto& rivitila = forms::instance<::frmRivitila>();
    rivitila.Show();
    KoGlobaalit::gHakuKohde = "asiakaskortisto";
    frmHaku& haku = forms::instance<frmHaku>();
    haku.Show();
    h->choose(haku.lstKentta, "Paikka");
    h->choose(haku.lstOperaattori, "=");
    haku.txtEhto.setText("Oulu");
    h->click(haku.cmdOK);
    frmKoHakutulos* tulos = forms::loadedInstance<frmKoHakutulos>();
    ASSERT_TRUE(tulos);
    EXPECT_FALSE(tulos->mnuTulostaPiilo.Visible());
    tulos->mnuTulostaPiilo.setVisible(true);
    h->pick(tulos->mnuOsoitteistoRuudulle);
    frmRuudulle* ruutu = forms::loadedInstance<frmRuudulle>();
    ASSERT_TRUE(ruutu);
    EXPECT_EQ(ruutu->Caption(), "Osoitteisto ruudulle hakutuloksesta");
    db::Recordset rs = ruutu->datRuudulle.Recordset();
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Address labels of 26 customers, 24 to a sheet, and product labels with their barcode, as
// PDFs read back: every customer on one label over two sheets, the second line left empty
// where the customer has none, and each product's number, barcode text and two lines. The
// files go to the scratch folder, or to KORVIO_PDF_KANSIO to be looked at.
TEST_F(Tarrat, PdfOfALabelSheet) {
    asiakkaat(26);
    const QString osoitetarrat = testsupport::uusiPdf(scratch, "perhe-tarrat.pdf");
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(osoitetarrat));
        db::Recordset rs = rekisteri();
        ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
        KoRsTulosta::TarratPaperille(rs, 3, 8, {0, 0, 1, 2, 3});
    }
    for (int i = 1; i <= 3; ++i)
        lisaa("Tuotteet", {{"Tuotenumero", QString("TN%1").arg(4000 + i)}, {"Nimike", QString("Tuote %1").arg(i)},
                           {"Nimike2", "Hyllyssä B2"}});
    avaa("Tuotteet", "tk");
    const QString tuotetarrat = testsupport::uusiPdf(scratch, "perhe-tuotetarrat.pdf");
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(tuotetarrat));
        db::Recordset rs = rekisteri();
        ASSERT_TRUE(EuroBasYht2::fe_AloitaTulostus());
        KoRsTulosta::TarratPaperille(rs, 3, 8, {0, 0, -1, 2, 3});
    }
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    const QStringList sivut = testsupport::pdfSivut(osoitetarrat);
    ASSERT_EQ(sivut.size(), 2);
    QStringList nimet = testsupport::osumat(sivut.join('\f'), "Asiakas \\d+");
    QStringList odotetut;
    for (int i = 1; i <= 26; ++i)
        odotetut << QString("Asiakas %1").arg(i);
    EXPECT_EQ(nimet, odotetut);
    EXPECT_EQ(testsupport::osumat(sivut[1], "Asiakas \\d+"), (QStringList{"Asiakas 25", "Asiakas 26"}));
    EXPECT_EQ(testsupport::osumat(sivut[0], "Lisä \\d+").size(), 23); // customer 2 has none
    EXPECT_TRUE(sivut[0].contains("Ähtäri"));
    const QString tuotteet = testsupport::pdfSivut(tuotetarrat).join('\f');
    for (const char* t : {"TN4001", "TN4003", "* T N 4 0 0 2 *", "Tuote 3"})
        EXPECT_TRUE(tuotteet.contains(t)) << t << "\n" << tuotteet.toStdString();
    EXPECT_EQ(testsupport::osumat(tuotteet, "Hyllyssä B2").size(), 3);
}

} // namespace
