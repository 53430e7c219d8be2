// The register printouts of the product and customer registers on the recording printer,
// their work tables outside the company database, and the own printout reached through the
// row view's hidden menu.
#include "tests/family/reports/printing/PerhetulosteFixture.h"
#include "tests/support/PdfLuku.h"

#include "family/reports/register-lists/Rekisterituloste.h"
#include "family/reports/register-lists/Tarrat.h"
#include "platform/os/TempFolder.h"
#include "platform/print/PdfBackend.h"
#include "platform/runtime/Dates.h"
#include "registers/KoHaku.h"
#include "registers/KoRsTulosta.h"
#include "registers/frmOmatuloste.h"
#include "registers/frmRajattu.h"
#include "registers/frmRivitila.h"

#include <QFileInfo>

using namespace perhetuloste;

namespace {

class Rekisterituloste : public PerhetulosteTest {
  protected:
    void SetUp() override {
        PerhetulosteTest::SetUp();
        rt::setClockForTests(QDateTime(QDate(2004, 3, 5), QTime(9, 0)));
        Globaalit::gRahayksikko = "EURO";
    }
    void TearDown() override {
        KoRsTulosta::tulostusHooks() = {};
        rt::setClockForTests(QDateTime());
        PerhetulosteTest::TearDown();
    }
    void tuote(const QString& nro, const QString& nimi, QVariant myyntihinta, QVariant varastossa,
               QVariant ostohinta = 1.0, QVariant tilauspiste = {}, QVariant tulossa = {}) {
        lisaa("Tuotteet", {{"Tuotenumero", nro},
                           {"Tuoteryhmä", "R"},
                           {"Nimike", nimi},
                           {"Yksikkö", "kpl"},
                           {"Ostohinta", ostohinta},
                           {"Myyntihinta", myyntihinta},
                           {"Myyty kpl", 3.0},
                           {"Myyty mk", 30.0},
                           {"Varastossa kpl", varastossa},
                           {"Tilauspiste kpl", tilauspiste},
                           {"Toimittaja", "Toim"},
                           {"Tulossa kpl", tulossa}});
    }
    void tuotteet() {
        tuote("1", "Ruuvi", 2.5, 10.0, 1.0, 4.0, 1.0);
        tuote("2", "Mutteri", 1.25, 2.0, 0.5, 4.0, 1.0); // 2 + 1 < 4: short
        tuote("3", "Aluslevy", 0.5, 2.0, 0.25, 3.0, 1.0); // 2 + 1 = 3: not short
        tuote("4", "Naula", QVariant(), 0.0, 0.1, 0.0);
        tuote("5", "Niitti", 4.0, -2.0, 1.0, QVariant(), QVariant());
        tuote("6", "Tappi", 1.0, QVariant(), 1.0, 10.0, QVariant()); // empty stock: short
        avaa("Tuotteet", "tk");
    }
    QStringList sarake(int sivu = 1) const {
        QStringList out;
        for (const print::Item* t : tekstit(laser->lastJob(), sivu))
            out << t->text;
        return out;
    }
    static QStringList zzTaulut(const QString& polku) {
        QStringList out;
        db::Database d = db::OpenDatabase(polku, false, true);
        for (const QString& t : d.getTableDefs().names())
            if (t.startsWith("zz")) out << t;
        d.Close();
        return out;
    }
};

TEST_F(Rekisterituloste, PriceListOnTheListEngine) {
    tuotteet();
    KoRsTulosta::HinnastoPaperille("frmRivitila");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(etsi("Hinnasto"));
    // Tuotenumero 3, Tuoteryhmä 3, Nimike 6 and Myyntihinta 5 cm from 1 cm, 0.2 cm apart.
    EXPECT_NEAR(vasenReuna(etsi("Ruuvi")), 7.4, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("Myyntihinta")), 18.6, 0.001);
    EXPECT_NEAR(oikeaReuna(etsi("2,50")), 18.6, 0.001);
    EXPECT_FALSE(etsi("Myyntihinta2"));
    // The sum row totals the selling prices shown.
    EXPECT_TRUE(etsi("9,25"));
    // The work table stays in the work database for the next price list; none is made in
    // the company's database.
    EXPECT_EQ(zzTaulut(KoRsTulosta::fe_RekisterituloksenTyokanta()), QStringList{"zzHinnasto"});
    EXPECT_TRUE(KoRsTulosta::fe_RekisterituloksenTyokanta().startsWith(os::instanceTempFolder()));
    EXPECT_TRUE(zzTaulut(Globaalit::gdbkvx).isEmpty());
    // The other currency's price is in the work table.
    db::Database d = db::OpenDatabase(KoRsTulosta::fe_RekisterituloksenTyokanta());
    db::Recordset h = d.OpenRecordset("SELECT Myyntihinta2 FROM zzHinnasto WHERE Tuotenumero = '1'", db::dbOpenSnapshot);
    EXPECT_NEAR(h.Fields(0).asDouble(), 2.5 * 5.94573, 0.006);
}

TEST_F(Rekisterituloste, ProductAndCustomerStatisticsAndAddressList) {
    tuotteet();
    KoRsTulosta::TkMyyntitilastoPaperille("frmRivitila");
    EXPECT_TRUE(etsi("Tuotekohtainen myyntitilasto"));
    EXPECT_TRUE(etsi("Myyty euro"));
    EXPECT_TRUE(etsi("180,00")); // six products sold for 30
    Globaalit::gRahayksikko = "mk";
    KoRsTulosta::TkMyyntitilastoPaperille("frmRivitila");
    EXPECT_TRUE(etsi("Myyty mk"));
    Globaalit::gRahayksikko = "EURO";

    lisaa("Asiakkaat", {{"Nimi", "Aalto Oy"}, {"Osoite", "Katu 1"}, {"Paikka", "Oulu"}, {"Puhelin", "123"},
                        {"Numero", "1001"}, {"Ostanut kpl", 2.0}, {"Ostanut mk", 100.0}});
    lisaa("Asiakkaat", {{"Nimi", "Björk Ab"}, {"Paikka", "Vaasa"}, {"Numero", "1002"}, {"Ostanut mk", 50.5}});
    avaa("Asiakkaat", "ak");
    KoRsTulosta::AkMyyntitilastoPaperille("frmRivitila");
    EXPECT_TRUE(etsi("Asiakaskohtainen myyntitilasto"));
    EXPECT_TRUE(etsi("Ostanut euro"));
    EXPECT_TRUE(etsi("150,50"));
    KoRsTulosta::AkOsoiteluetteloPaperille("frmRivitila");
    EXPECT_TRUE(etsi("Osoiteluettelo"));
    for (const char* t : {"Nimi", "Osoite", "Paikka", "Puhelin", "Numero", "Aalto Oy", "Vaasa"})
        EXPECT_TRUE(etsi(t)) << t;
    EXPECT_FALSE(etsi("Lisänimi"));
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // Any other window name leaves them without records: each fails once into the logger.
    const int tyoita = int(laser->jobs().size());
    KoRsTulosta::AkMyyntitilastoPaperille("frmMuu");
    KoRsTulosta::AkOsoiteluetteloPaperille("");
    ASSERT_EQ(reports.size(), 2) << raportit();
    EXPECT_EQ(reports[0].koodi, 283);
    EXPECT_EQ(reports[0].rutiini, "AkMyyntitilastoPaperille");
    EXPECT_EQ(reports[1].koodi, 284);
    EXPECT_EQ(reports[1].moduuli, "KoRsTulosta");
    EXPECT_EQ(int(laser->jobs().size()), tyoita);
}

TEST_F(Rekisterituloste, StockValueListAndTotal) {
    tuotteet();
    KoRsTulosta::VarastonArvoPaperille("frmRivitila");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(etsi("Varasto arvo 5.3.2004"));
    EXPECT_TRUE(etsi("Varaston arvo"));
    // In stock only: Ruuvi 10 x 1, Mutteri 2 x 0,5, Aluslevy 2 x 0,25.
    for (const char* t : {"Ruuvi", "Mutteri", "Aluslevy"})
        EXPECT_TRUE(etsi(t)) << t;
    for (const char* t : {"Naula", "Niitti", "Tappi"})
        EXPECT_FALSE(etsi(t)) << t;
    EXPECT_TRUE(etsi("11,50"));
    h->expectMsgBox("Varaston arvo on 11,50 euroa");
    KoRsTulosta::VarastonArvoRuudulle("frmRivitila");
    EXPECT_TRUE(zzTaulut(KoRsTulosta::fe_RekisterituloksenTyokanta()).isEmpty());
    EXPECT_TRUE(zzTaulut(Globaalit::gdbkvx).isEmpty());
    // No product in stock: a zero total and the currency word.
    kanta.Execute("UPDATE Tuotteet SET [Varastossa kpl] = 0");
    avaa("Tuotteet", "tk");
    h->expectMsgBox("Varaston arvo on 0,00 euroa");
    KoRsTulosta::VarastonArvoRuudulle("frmRivitila");
    EXPECT_TRUE(h->pendingExpectations().isEmpty());
    ASSERT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Rekisterituloste, ShortageInventoryAndStockStatus) {
    tuotteet();
    KoRsTulosta::PuutelistaPaperille("frmRivitila");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_TRUE(etsi("Puutelista 5.3.2004"));
    EXPECT_TRUE(etsi("Mutteri"));
    EXPECT_TRUE(etsi("Tappi"));
    for (const char* t : {"Ruuvi", "Aluslevy", "Naula", "Niitti"})
        EXPECT_FALSE(etsi(t)) << t;
    for (const char* t : {"Varastossa", "Tilauspiste", "Tulossa"})
        EXPECT_TRUE(etsi(t)) << t;

    KoRsTulosta::InventaarioPaperille("frmRivitila");
    EXPECT_TRUE(etsi("Inventaariotuloste 5.3.2004"));
    EXPECT_TRUE(etsi("Määrä"));
    // The counting line, cut to its 2.5 cm column, on every product.
    int viivoja = 0;
    for (const print::Item* t : laser->lastJob().texts())
        viivoja += !t->text.isEmpty() && t->text == QString(t->text.size(), '_');
    EXPECT_EQ(viivoja, 6);

    KoRsTulosta::VarastotilannePaperille("frmRivitila");
    EXPECT_TRUE(etsi("Varastotilanne 5.3.2004"));
    for (const char* t : {"Nimike", "Yksikkö", "Ruuvi", "kpl"})
        EXPECT_TRUE(etsi(t)) << t;
    EXPECT_FALSE(etsi("Ostohinta"));
    EXPECT_TRUE(zzTaulut(Globaalit::gdbkvx).isEmpty());
    ASSERT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Rekisterituloste, SubsetWindowsRecordsAndEmptyRegisters) {
    tuotteet();
    KoRajaus::RajausSQL("[Nimike] LIKE 'M*' OR [Nimike] = 'Ruuvi'");
    ASSERT_TRUE(forms::loadedInstance<frmRajattu>());
    KoRsTulosta::HinnastoPaperille("frmRajattu");
    EXPECT_TRUE(etsi("Mutteri"));
    EXPECT_FALSE(etsi("Aluslevy"));
    EXPECT_TRUE(etsi("3,75"));
    // A word other than the row view's name means the subset for the price list.
    KoRsTulosta::HinnastoPaperille("jokin muu");
    EXPECT_TRUE(etsi("3,75"));
    // An empty register: "Ei tulostettavaa." and no job.
    kanta.Execute("DELETE FROM Tuotteet");
    avaa("Tuotteet", "tk");
    const size_t tyoita = laser->jobs().size();
    h->expectMsgBox("Ei tulostettavaa.");
    KoRsTulosta::HinnastoPaperille("frmRivitila");
    h->expectMsgBox("Ei tulostettavaa.");
    KoRsTulosta::VarastonArvoPaperille("frmRivitila");
    EXPECT_EQ(laser->jobs().size(), tyoita);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Rekisterituloste, OwnPrintoutThroughTheRowViewsHiddenMenu) {
    tuotteet();
    Rekisterilistat::asenna();
    ::frmRivitila& rivitila = forms::instance<::frmRivitila>();
    rivitila.Show();
    KoRajaus::RajausSQL("[Nimike] = 'Ruuvi'");
    frmRajattu& rajattu = *forms::loadedInstance<frmRajattu>();
    EXPECT_FALSE(rivitila.mnuOmatulosteTk1[2].Visible());
    // A sibling program shows the menu; the user picks the third own printout.
    rivitila.mnuOmatuloste.setVisible(true);
    rivitila.mnuOmatulosteTk1[2].setVisible(true);
    int naytetty = 0;
    h->onModal<frmOmatuloste>([&](frmOmatuloste& d) {
        ++naytetty;
        d.txtMenuNimi.setText("Hintalista");
        d.txtPaaotsikko.setText("Tuotteiden hinnat");
        forms::headless().choose(d.lstKentta[0], "Nimike");
        d.txtLeveys[0].setText("5");
        forms::headless().choose(d.lstKentta[1], "Myyntihinta");
        d.txtLeveys[1].setText("3");
        d.lstTabOhje[1].setListIndex(7);
        h->click(d.cmdOK);
    });
    h->pick(rivitila.mnuOmatulosteTk1[2]);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(naytetty, 1);
    EXPECT_TRUE(etsi("Tuotteiden hinnat"));
    EXPECT_TRUE(etsi("Mutteri"));
    EXPECT_TRUE(etsi("9,25"));
    EXPECT_TRUE(QFileInfo::exists(company + "tktulos2.oma"));
    EXPECT_EQ(rivitila.mnuOmatulosteTk1[2].Caption(), "Hintalista");
    EXPECT_EQ(rajattu.mnuOmatulosteTk1[2].Caption(), "Hintalista");
    EXPECT_EQ(rivitila.mnuOmatulosteTuloste[2].Caption(), "Tuloste &3"); // the visible ones keep theirs
    // The subset window's menu prints the subset.
    rajattu.mnuOmatuloste.setVisible(true);
    rajattu.mnuOmatulosteTk1[2].setVisible(true);
    h->pick(rajattu.mnuOmatulosteTk1[2]);
    EXPECT_EQ(naytetty, 2);
    EXPECT_TRUE(etsi("Ruuvi"));
    EXPECT_FALSE(etsi("Mutteri"));
}

// The price list and the shortage list of the register as PDFs read back: every product on
// the price list with its price; on the shortage list a product below its reorder point and
// not one that stands at it. The files go to the scratch folder, or to KORVIO_PDF_KANSIO to
// be looked at.
TEST_F(Rekisterituloste, PdfOfThePriceAndShortageLists) {
    const char* nimet[] = {"Ruuvi M6 x 20 sinkitty", "Mutteri M6", "Aluslevy 6,4 mm", "Naula 75 mm kuumasinkitty",
                           "Kattoruuvi 4,8 x 35 musta, pakkaus 250 kpl"};
    for (int i = 1; i <= 40; ++i)
        tuote(QString("T%1").arg(1000 + i), nimet[i % 5], 0.35 + i * 1.17, double(i % 7), 0.2 + i * 0.5, 6.0,
              double(i % 3));
    avaa("Tuotteet", "tk");
    const QString hinnasto = testsupport::uusiPdf(scratch, "perhe-hinnasto.pdf");
    {
        auto pdf = std::make_shared<print::PdfBackend>(hinnasto);
        print::Redirect ohjaus(pdf);
        KoRsTulosta::HinnastoPaperille("frmRivitila");
    }
    const QString puutelista = testsupport::uusiPdf(scratch, "perhe-puutelista.pdf");
    {
        auto pdf = std::make_shared<print::PdfBackend>(puutelista);
        print::Redirect ohjaus(pdf);
        KoRsTulosta::PuutelistaPaperille("frmRivitila");
    }
    ASSERT_TRUE(reports.isEmpty()) << raportit();

    const QString hinnat = testsupport::pdfSivut(hinnasto).join('\f');
    EXPECT_TRUE(hinnat.startsWith("Hinnasto")) << hinnat.toStdString();
    QStringList numerot;
    for (int i = 1; i <= 40; ++i)
        numerot << QString("T%1").arg(1000 + i);
    EXPECT_EQ(testsupport::osumat(hinnat, "\\bT1\\d\\d\\d\\b"), numerot);
    EXPECT_TRUE(hinnat.contains(QRegularExpression("T1040 .*Ruuvi M6 x 20 sinkitty +47,15\n"))) << hinnat.toStdString();
    const QString puute = testsupport::pdfSivut(puutelista).join('\f');
    EXPECT_TRUE(puute.startsWith("Puutelista")) << puute.toStdString();
    EXPECT_TRUE(puute.contains(QRegularExpression("T1001 +Mutteri M6 +kpl +1 +6 "))) << puute.toStdString();
    EXPECT_FALSE(puute.contains("T1006")) << puute.toStdString(); // 6 in stock at a reorder point of 6
}

} // namespace
