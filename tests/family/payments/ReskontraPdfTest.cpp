// The ledger's paper output as PDF files, read back: the all-items list, the late-payments
// list, the payment journal and the mailing labels on label sheets over one fixture ledger.
// The files go to the scratch folder, or to KORVIO_PDF_KANSIO to be looked at.
#include "ReskontraTestiapu.h"

#include "family/payments/Reskontraluettelot.h"
#include "family/payments/Reskontratarrat.h"
#include "family/payments/Suorituspaivakirja.h"
#include "family/payments/frmReskontra.h"
#include "output/frmRuudulle.h"
#include "platform/print/PdfBackend.h"
#include "tests/support/PdfLuku.h"

using namespace reskontra;

namespace {

class ReskontraPdfTesti : public ReskontraTest {
  protected:
    void SetUp() override {
        ReskontraTest::SetUp();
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
    // The invoice numbers 24000 .. 24039 of the ledger that a text shows, sorted and each once.
    static QStringList laskunnumerot(const QString& teksti) {
        QStringList l = testsupport::osumat(teksti, "\\b240[0-3][0-9]\\b");
        l.sort();
        l.removeDuplicates();
        return l;
    }
    static QStringList numerot(bool (*ehto)(int)) {
        QStringList l;
        for (int i = 0; i < 40; ++i)
            if (ehto(i)) l << QString::number(24000 + i);
        return l;
    }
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
    const QString kaikki = testsupport::uusiPdf(scratch, "reskontra-kaikki.pdf");
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(kaikki));
        KoRsTulosta::ReskontratapahtumienLuetteloPaperille();
    }
    const QString myohaiset = testsupport::uusiPdf(scratch, "reskontra-myohaiset.pdf");
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(myohaiset));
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
    const QString paivakirja = testsupport::uusiPdf(scratch, "reskontra-suorituspaivakirja.pdf");
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(paivakirja));
        KoRsTulosta::Suorituspaivakirja();
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // Every item of the ledger on the list's two pages; the paid ones (two of every three) on
    // the late-payments list with the interest added to the first one's payment; in the
    // journal one voucher per payment.
    const QStringList sivut = testsupport::pdfSivut(kaikki);
    ASSERT_EQ(sivut.size(), 2);
    EXPECT_TRUE(sivut[0].startsWith("Reskontratapahtumien luettelo")) << sivut[0].toStdString();
    EXPECT_EQ(laskunnumerot(sivut.join('\f')), numerot([](int) { return true; }));
    const QString myohassa = testsupport::pdfSivut(myohaiset).join('\f');
    EXPECT_TRUE(myohassa.contains("Myöhässä maksetut laskut maaliskuu 2024"));
    EXPECT_EQ(laskunnumerot(myohassa), numerot([](int i) { return i % 3 != 2; }));
    EXPECT_TRUE(myohassa.contains(QRegularExpression("Äijälä Oy +1000 +24000 .* 103,50\n"))) << myohassa.toStdString();
    const QString kirja = testsupport::pdfSivut(paivakirja).join('\f');
    EXPECT_TRUE(kirja.contains("Myyntireskontran suorituspäiväkirja jaksolta 1.3.2024 - 31.3.2024"));
    EXPECT_TRUE(kirja.contains(QRegularExpression("Tositteita +27 kpl"))) << kirja.toStdString();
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
    const QString tarrat = testsupport::uusiPdf(scratch, "reskontra-tarrat.pdf");
    {
        print::Redirect ohjaus(std::make_shared<print::PdfBackend>(tarrat));
        KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("5.4.2024");
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    // A label for every reminded item, and the additional name on those of two customers.
    const QString teksti = testsupport::pdfSivut(tarrat).join('\f');
    QStringList osoitteet = testsupport::osumat(teksti, "Härkätie 240[0-9][0-9]");
    osoitteet.sort();
    QStringList odotetut;
    for (const QString& n : numerot([](int) { return true; }))
        odotetut << "Härkätie " + n;
    EXPECT_EQ(osoitteet, odotetut);
    EXPECT_EQ(testsupport::osumat(teksti, "Åke Öhman / myynti").size(), 14); // i % 6 of 0 or 3
    EXPECT_TRUE(teksti.contains("00103 HÄMEENLINNA"));
}

} // namespace
