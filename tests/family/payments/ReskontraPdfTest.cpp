// The ledger's paper output as PDF files to look at (into KORVIO_PDF_KANSIO): the all-items
// list, the late-payments list, the payment journal and the mailing labels on label sheets
// over one fixture ledger.
#include "ReskontraTestiapu.h"

#include "family/payments/Reskontraluettelot.h"
#include "family/payments/Reskontratarrat.h"
#include "family/payments/Suorituspaivakirja.h"
#include "family/payments/frmReskontra.h"
#include "output/frmRuudulle.h"
#include "platform/print/PdfBackend.h"

using namespace reskontra;

namespace {

class ReskontraPdfTesti : public ReskontraTest {
  protected:
    void SetUp() override {
        ReskontraTest::SetUp();
        kansio = qEnvironmentVariable("KORVIO_PDF_KANSIO");
        if (kansio.isEmpty()) GTEST_SKIP() << "KORVIO_PDF_KANSIO not set";
        const char* nimet[] = {"Äijälä Oy", "Bensatalo Keskinen Ky", "Café Åström", "Dataväline Oy",
                               "Erkki Esimerkki", "Ö-Kauppa Tmi"};
        for (int i = 0; i < 40; ++i) {
            const double laskutettu = 100 + i * 37.35;
            const double maksettu = i % 3 == 0 ? laskutettu : (i % 3 == 1 ? laskutettu / 2 : 0);
            rivi({{"Istunto", "I1"},
                  {"Laskuntunniste", QString::number(5000 + i)},
                  {"Reskontratunniste", QString::number(i + 1)},
                  {"Tila", QString::number(1 + i % 3)},
                  {"Asiakasnumero", QString::number(1000 + i % 6)},
                  {"Laskunnumero", QString::number(24000 + i)},
                  {"Viitenumero", QString("%1 %2").arg(1000 + i).arg(i % 10)},
                  {"Laskun pvm", QString("%1.3.2024").arg(1 + i % 28)},
                  {"Eräpäivä", QString("%1.4.2024").arg(1 + i % 28)},
                  {"Laskutettu mk", laskutettu},
                  {"Avoinna mk", laskutettu - maksettu},
                  {"Suorituksen tositenumero", maksettu > 0 ? QVariant(QString::number(700 + i)) : QVariant()},
                  {"Viimeisin suorituspäivä", maksettu > 0 ? QVariant(QString("%1.3.2024").arg(2 + i % 27)) : QVariant()},
                  {"Viimeisin suoritus mk", maksettu},
                  {"Suoritusta mk", maksettu},
                  {"Ylikorkoa mk", i % 4 == 0 ? 3.5 : 0.0},
                  {"Kassa-alea mk", 0.0},
                  {"Pankkitili", "1910"},
                  {"Korkotili", "8400"},
                  {"Korkoprosentti", "8,5"},
                  {"Asiakkaan nimi", QString::fromUtf8(nimet[i % 6])}});
        }
        // The journal's interest makes the payment differ from the applied part.
        db::Database d = db::OpenDatabase(laskut);
        d.Execute("UPDATE Reskontra SET [Viimeisin suoritus mk] = [Suoritusta mk] + [Ylikorkoa mk] "
                  "WHERE [Suoritusta mk] > 0");
        d.Close();
    }
    QString kansio;
};

TEST_F(ReskontraPdfTesti, LedgerListsAndJournal) {
    frmReskontra& w = forms::instance<frmReskontra>();
    w.Load();
    w.setCaption("Myyntireskontra");
    w.txtOtsikko.setText("Myöhässä maksetut laskut maaliskuu 2024");
    w.datKaikki.setDatabaseName(laskut);
    w.datKaikki.setRecordSource("Reskontra");
    w.datKaikki.Refresh();
    w.datMyohassaMaksetut.setDatabaseName(laskut);
    w.datMyohassaMaksetut.setRecordSource(
        "SELECT Laskuntunniste, Reskontratunniste, [Asiakkaan nimi], Asiakasnumero, Laskunnumero, [Laskun pvm], "
        "[Laskutettu mk], Eräpäivä, [Suoritusta mk], [Kassa-alea mk], [Ylikorkoa mk], Korkoprosentti, "
        "[Viimeisin suoritus mk] FROM Reskontra WHERE [Suoritusta mk] > 0");
    w.datMyohassaMaksetut.Refresh();
    const char* otsikot[] = {"Laskunro", "Laskun pvm", "Laskutettu", "Eräpäivä", "Suoritettu",
                             "Kassa-ale", "Korko", "Korko-%", "Maksettu"};
    w.grdMyohassaMaksetut.setColumnCount(11);
    for (int k = 0; k < 11; ++k)
        w.grdMyohassaMaksetut.Columns(k).setCaption(k < 2 ? QString() : QString::fromUtf8(otsikot[k - 2]));
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(kansio + "/reskontra-kaikki.pdf"));
        KoRsTulosta::ReskontratapahtumienLuetteloPaperille();
    }
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(kansio + "/reskontra-myohaiset.pdf"));
        KoRsTulosta::MyohaistenLuetteloPaperille();
    }
    h->onModal<frmSuorituspaivakirja>([&](frmSuorituspaivakirja& d) {
        korvaa(d.txtAlkaen, "1.3.2024");
        korvaa(d.txtPaattyen, "31.3.2024");
        korvaa(d.txtMyyntisaamiset, "1700");
        korvaa(d.txtTositelaji, "SU");
        korvaa(d.txtErotustili, "2990");
        korvaa(d.txtPolku, dataRoot + "/pvk.kvx");
        h->click(d.cmdOK);
    });
    h->onModal<frmRuudulleModaalinen>([&](frmRuudulleModaalinen& d) { h->click(d.cmdTulosta); });
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(kansio + "/reskontra-suorituspaivakirja.pdf"));
        KoRsTulosta::Suorituspaivakirja();
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(ReskontraPdfTesti, MailingLabelsOnLabelSheets) {
    // Every item reminded on one day; every third customer has an additional name, the others
    // leave that line empty (it still takes its place on the label).
    db::Database d = db::OpenDatabase(laskut);
    d.Execute("UPDATE Reskontra SET Karhupäivä = '5.4.2024', [Asiakkaan osoite] = 'Härkätie ' & Laskunnumero, "
              "[Asiakkaan paikka] = '00' & (Asiakasnumero - 900) & ' HÄMEENLINNA'");
    d.Execute("UPDATE Reskontra SET [Asiakkaan lisänimi] = 'Åke Öhman / myynti' WHERE Asiakasnumero IN (1000, 1003)");
    d.Close();
    h->onModal<frmTarratulostus>([&](frmTarratulostus& t) {
        h->choose(t.cboPrinter, "Laser");
        h->click(t.cmdOK);
    });
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(kansio + "/reskontra-tarrat.pdf"));
        KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("5.4.2024");
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
