// Mailing labels of ledger items: the three selections, the output dialog's choices, matrix
// text byte for byte and label sheets on the recording printer.
#include "ReskontraTestiapu.h"

#include "family/payments/Reskontraluettelot.h"
#include "family/payments/Reskontratarrat.h"
#include "family/payments/frmReskontra.h"
#include "orders/windows/Myyntitilaus.h"
#include "platform/runtime/Format.h"
#include "shell/frmMDI.h"
#include "shell/frmPerustiedot.h"

#include <QDate>
#include <QFileInfo>

using namespace reskontra;

namespace {

class ReskontratarraTesti : public ReskontraTest {
  protected:
    void SetUp() override {
        ReskontraTest::SetUp();
        Reskontraluettelot::asenna();
        const struct {
            const char* numero;
            const char* nimi;
            const char* osoite;
            const char* paikka;
            const char* karhu;
            const char* istunto;
            const char* pvm;
            const char* tila;
        } rivit[] = {
            {"100", "Äijälä Oy", "Tie 1", "00100 HELSINKI", "5.3.2024", "S1", "1.3.2024", "1"},
            {"101", "Beta", "Katu 2", "20100 TURKU", "5.3.2024", "S2", "20.3.2024", "4"},
            {"102K", "Gamma", "Polku 3", "33100 TAMPERE", "6.3.2024", "S1", "15.3.2024", "2"},
            {"103", "Delta", "Kuja 4", "90100 OULU", "", "S2", "31.3.2024", "3"},
        };
        for (const auto& r : rivit) {
            QVariantMap muut{{"Asiakkaan osoite", QString::fromUtf8(r.osoite)},
                             {"Asiakkaan paikka", QString::fromUtf8(r.paikka)},
                             {"Istunto", r.istunto},
                             {"Tila", r.tila}};
            if (*r.karhu) muut["Karhupäivä"] = r.karhu;
            reskontratesti::reskontraan(laskut, r.numero, r.pvm, QString::fromUtf8(r.nimi), 10.0, muut);
        }
        tiedosto = dataRoot + "/tarrat.txt";
    }
    // Answers the output dialog: matrix text into `tiedosto`, 6 lines a label.
    void matriisiin() {
        h->onModal<frmTarratulostus>([this](frmTarratulostus& d) {
            h->click(d.optMatriisi);
            h->expectFileDialog(tiedosto);
            // A file there from an earlier printout is replaced, once asked.
            if (QFileInfo(tiedosto).isFile()) h->expectMsgBox("on jo olemassa", forms::vbYes);
            h->click(d.cmdTiedosto);
            korvaa(d.txtRiveja, "6");
            h->click(d.cmdOK);
        });
    }
    // The first line of every label in the matrix file.
    QStringList nimet() const {
        QStringList out;
        const QList<QByteArray> rivit = tavut(tiedosto).split('\n');
        for (int i = 0; i + 6 < rivit.size() + 1; i += 6)
            out << rt::decode(rivit[i].chopped(1), rt::CodePage::Oem850);
        return out;
    }
    QString tiedosto;
};

TEST_F(ReskontratarraTesti, ThreeSelectionsOfOneLedger) {
    // Reminded on 5.3.2024, whatever their status.
    matriisiin();
    KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("5.3.2024");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(nimet(), (QStringList{"Äijälä Oy", "Beta"}));

    // A period: both bounds taken, neither the cash invoice nor status 4; the dialog opens
    // with today's date in both boxes.
    QString alku, loppu, otsikko;
    h->onModal<frmJakso>([&](frmJakso& d) {
        otsikko = d.Caption();
        alku = d.txtAlku.Text();
        loppu = d.txtLoppu.Text();
        korvaa(d.txtAlku, "1.3.2024");
        korvaa(d.txtLoppu, "31.3.2024");
        h->click(d.cmdOK);
    });
    Reskontratarrat::Postitustarrat2("frmOstotilaus", 1);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const QString tanaan = rt::Format(QDate::currentDate(), "d.m.yyyy");
    EXPECT_EQ(otsikko, "Postitustarrat valitulta jaksolta");
    EXPECT_EQ(alku, tanaan);
    EXPECT_EQ(loppu, tanaan);
    EXPECT_EQ(KoRsTulosta::gJaksoKohde, "");
    EXPECT_EQ(nimet(), (QStringList{"Äijälä Oy", "Delta"}));

    // The session's items, the cash invoice included.
    Myyntitilaus::gIstunto = "S1";
    Reskontratarrat::Postitustarrat2("frmMyyntitilaus", 0);
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    EXPECT_EQ(nimet(), (QStringList{"Äijälä Oy", "Gamma"}));
}

TEST_F(ReskontratarraTesti, MatrixTextByteForByte) {
    matriisiin();
    KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("6.3.2024");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    // Four lines (the empty additional name too), then blank lines to the label's six.
    EXPECT_EQ(tavut(tiedosto), QByteArray("Gamma\r\n\r\nPolku 3\r\n33100 TAMPERE\r\n\r\n\r\n"));
    // The file is chosen in a save dialog that asks before replacing one.
    EXPECT_TRUE(forms::instance<frmMDI>().CommonDialog1.Flags & forms::cdl::OFNOverwritePrompt);
    Myyntitilaus::gIstunto = "S1";
    Reskontratarrat::Postitustarrat2("frmOstotilaus", 3);
    EXPECT_TRUE(tavut(tiedosto).startsWith("\x8eij\x84l\x84 Oy\r\n\r\nTie 1\r\n00100 HELSINKI\r\n\r\n\r\nGamma\r\n"));
}

TEST_F(ReskontratarraTesti, NothingSelectedOrCancelledPrintsNothing) {
    const size_t tyot = laser->jobs().size();
    // No output dialog: no handler is registered, so one would fail the test.
    h->expectMsgBox("Ei tulostettavaa");
    KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("1.1.2000");
    h->onModal<frmTarratulostus>([&](frmTarratulostus& d) { h->click(d.cmdPeruuta); });
    KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("5.3.2024");
    EXPECT_TRUE(Perusasetukset::gPeruttu);
    h->onModal<frmJakso>([&](frmJakso& d) { h->click(d.cmdPeruuta); });
    Reskontratarrat::Postitustarrat2("frmMyyntitilaus", 2);
    EXPECT_TRUE(Perusasetukset::gPeruttu);
    EXPECT_EQ(laser->jobs().size(), tyot);
    EXPECT_FALSE(QFile::exists(tiedosto));
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // A bound that is no date ends the window's labels through the logger.
    h->onModal<frmJakso>([&](frmJakso& d) {
        korvaa(d.txtAlku, "32.3.2024");
        h->click(d.cmdOK);
    });
    Reskontratarrat::Postitustarrat2("frmOstotilaus", 1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 0);
    EXPECT_EQ(reports[0].moduuli, "frmOstotilaus");
    EXPECT_EQ(reports[0].rutiini, "mnPostitustarrat2");
    reports.clear();
}

TEST_F(ReskontratarraTesti, LabelSheetsOnTheChosenPrinter) {
    h->onModal<frmTarratulostus>([&](frmTarratulostus& d) {
        EXPECT_TRUE(d.optArkit.Value());
        h->choose(d.cboPrinter, "Laser");
        korvaa(d.txtRinnan, "2");
        korvaa(d.txtAlakkain, "4");
        h->click(d.cmdOK);
    });
    KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("5.3.2024");
    ASSERT_TRUE(reports.isEmpty()) << raportit();
    const print::Item* nimi = etsi("Äijälä Oy");
    const print::Item* katu = etsi("Tie 1");
    const print::Item* paikka = etsi("00100 HELSINKI");
    ASSERT_TRUE(nimi && katu && paikka);
    // The empty additional name keeps its line: the street is two lines under the name.
    EXPECT_NEAR(katu->at.y() - nimi->at.y(), 2 * (paikka->at.y() - katu->at.y()), 1);
    EXPECT_NEAR(vasenReuna(nimi), 1.0, 0.01);
    // Two across: the second label 10.5 cm to the right.
    EXPECT_NEAR(vasenReuna(etsi("Beta")), 11.5, 0.01);
}

// The matrix printer's port or file typed into the dialog as a user types it: "~" is the home
// folder, a bare name lies in the company folder (without its blanks), the user's own link
// leads to the file it points to and stays a link; a relative name with folders is refused in
// Finnish, the dialog stays and nothing is printed.
TEST_F(ReskontratarraTesti, TypedPortOrFileOfTheMatrixLabels) {
    const QString koti = scratch.path() + "/koti";
    const QString kohde = scratch.path() + "/kohde.txt";
    const QString linkki = scratch.path() + "/oma.txt";
    ASSERT_TRUE(QFile::link(kohde, linkki));
    const struct {
        QString kirjoitettu;
        QString laatikko; // "" when the labels are written
        QString tiedosto; // where the labels go
    } tapaukset[] = {
        {"~/tarrat.txt", {}, koti + "/tarrat.txt"},
        {" tarrat2.txt ", {}, Globaalit::gFirmanPolku + "tarrat2.txt"},
        {linkki, {}, kohde},
        {"x/tarrat.txt", QString::fromUtf8("Nimeä x/tarrat.txt ei voi käyttää: se ei ole koko polku"), {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu.toStdString());
        h->onModal<frmTarratulostus>([&](frmTarratulostus& d) {
            h->click(d.optMatriisi);
            h->type(d.cboLpt, t.kirjoitettu);
            korvaa(d.txtRiveja, "6");
            if (!t.laatikko.isEmpty()) h->expectMsgBox(t.laatikko);
            h->click(d.cmdOK);
            if (d.Visible()) h->click(d.cmdPeruuta);
        });
        KoRsTulosta::PostitustarratMaksumuistutuksenSaaneille("6.3.2024");
        if (!t.tiedosto.isEmpty())
            EXPECT_EQ(tavut(t.tiedosto), QByteArray("Gamma\r\n\r\nPolku 3\r\n33100 TAMPERE\r\n\r\n\r\n"));
    }
    EXPECT_TRUE(QFileInfo(linkki).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(Globaalit::gFirmanPolku + "x"));
    EXPECT_FALSE(QFileInfo::exists(Globaalit::gFirmanPolku + "~"));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
