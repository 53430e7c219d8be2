// The value words of the layouts, printed from the real sales and purchase windows through
// the own-layout print onto a recording printer: one table of word × side × role.
#include "printing/Tulostussanasto.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/TextFile.h"
#include "printing/Lomakesovitus.h"
#include "registers/Tilausikkunat.h"
#include "shell/Aloitus.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

namespace {

using Rooli = Aloitus::Rooli;
constexpr const char* kTuntematon = "\x01"; // the word is an unknown code on that side

class Tulostussanasto : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("HP LaserJet 4050", 600, true);
        print::setDeviceProvider(devices);
        rt::writeLines(scratch.path() + "/data/kysytulo.oma", {"chkKysyTulostin = 0"});
        // The company's own data and its VAT rates.
        QStringList perus = rt::readLines(Globaalit::gFirmanPolku + "perus.oma");
        perus << "OSOITE = Tehdaskatu 1"
              << "PANKKI2 = Nordea"
              << "IBAN1 = FI21 1234 5600 0007 85"
              << "LY-TUNNUS = 1234567-8";
        rt::writeLines(Globaalit::gFirmanPolku + "perus.oma", perus);
    }
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        print::setDeviceProvider(nullptr);
        Yritys::TearDown();
    }

    // What one word prints on the side's window: the texts of the page, or kTuntematon when
    // the word gave the unknown-code message that was expected.
    QString tulosta(bool myynti, const QString& sana, bool tuntematon) {
        const QString polku = Globaalit::gFirmanPolku + "sanat.lom";
        rt::writeLines(polku, {sana});
        const size_t ennen = laser->jobs().size();
        if (tuntematon) h->expectMsgBox("tuntematon koodaus");
        tulostus::TulostaLomake(myynti ? tulostus::myyntipuoli() : tulostus::ostopuoli(), polku);
        if (tuntematon) return h->pendingExpectations().isEmpty() ? kTuntematon : "(no message)";
        // A job that printed nothing leaves no job behind.
        if (laser->jobs().size() != ennen + 1) return raportit.isEmpty() ? QString() : raportit.join(" / ");
        QStringList tekstit;
        for (const print::Item* it : laser->lastJob().texts())
            tekstit << it->text;
        return tekstit.join('|');
    }

    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
};

struct Sana {
    bool myynti;
    Rooli rooli;
    const char* sana;
    const char* odotus;
};

TEST_F(Tulostussanasto, WordsPrintTheirWindowsValuesBySideAndRole) {
    frmMyyntitilaus& myynti = this->myynti();
    gMyOts1(0, 1) = "1001";
    gMyOts1(11, 1) = "Matti Myyjä";
    gMyOts1(14, 1) = "3";
    gTilOs(5, 1) = "7654321-0"; // only a business ID: no orderer heading
    gLaskOs(0, 1) = "Oy Asiakas Ab";
    gLaskOs(3, 1) = "00100 HELSINKI";
    gMySummat(5, 1) = "124,00";
    myynti.pnlMaaraYht.setCaption("5");
    myynti.pnlLoppusumma.setCaption("124,00");
    h->type(myynti.txtAsno, "42");
    // One number in both registers: the purchase side's party is the supplier.
    lisaa("Asiakkaat", {{"Numero", "42"}, {"Nimi", "Asiakasrekisteri Oy"}});
    lisaa("Asiakkaat", {{"Numero", "7"}, {"Nimi", "Asiakas Seitsemän"}});
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "7"}, {"Nimi", "Toimittajarekisteri Oy"}});
    frmOstotilaus& osto = this->osto();
    h->type(osto.txtTavToimNo, "7");
    gOsOts1(0, 1) = "2002";
    gOsOts1(13, 1) = "2";
    gTavToim(0, 1) = "Toimittaja Oy";
    gRahti(0, 0) = "Rahti";
    gRahti(0, 2) = "15,00";
    gOsSummat(5, 1) = "310,00";
    Globaalit::gRahayksikko = "EURO";

    const Sana tapaukset[] = {
        // Header rows by side; the salesperson has no purchase row.
        {true, Rooli::Paakayttaja, "@TILAUSNUMERO", "1001"},
        {false, Rooli::Paakayttaja, "@TILAUSNUMERO", "2002"},
        {true, Rooli::Paakayttaja, "@MYYJÄMME", "Matti Myyjä"},
        {false, Rooli::Paakayttaja, "@MYYJÄMME", kTuntematon},
        {true, Rooli::Paakayttaja, "@LAVAMÄÄRÄ", "3"},
        {false, Rooli::Paakayttaja, "@LAVAMÄÄRÄ", "2"},
        {true, Rooli::Paakayttaja, "@LISÄTIETO3", ""},
        // Parties: the shipping address falls back on billing; a business ID alone is no orderer.
        {true, Rooli::Paakayttaja, "@LÄHETYSNIMI", "Oy Asiakas Ab"},
        {true, Rooli::Paakayttaja, "@LASKUTUSPAIKKA", "00100 HELSINKI"},
        {true, Rooli::Paakayttaja, "@TILAAJANYTUNNUS", "7654321-0"},
        {true, Rooli::Paakayttaja, "@TILAAJATEKSTI", ""},
        {true, Rooli::Paakayttaja, "@LASKUTUSOSOITETEKSTI", "Laskutusosoite:"},
        {true, Rooli::Paakayttaja, "@TOIMITUSOTSIKKO", ""},
        {true, Rooli::Paakayttaja, "@TOIMITUSYTUNNUS", kTuntematon},
        {true, Rooli::Paakayttaja, "@ASIAKASNUMERO", "42"},
        {true, Rooli::Paakayttaja, "@TOIMITTAJANNIMI", kTuntematon},
        {false, Rooli::Paakayttaja, "@TOIMITTAJANNIMI", "Toimittaja Oy"},
        {false, Rooli::Paakayttaja, "@TOIMITTAJATEKSTI", "Tavarantoimittaja:"},
        {false, Rooli::Paakayttaja, "@NOUTOPISTETEKSTI", ""},
        // Own company; the biller's words are the sales side's.
        {true, Rooli::Paakayttaja, "@NIMI", "Testi Oy"},
        {false, Rooli::Paakayttaja, "@OSOITE", "Tehdaskatu 1"},
        {true, Rooli::Paakayttaja, "@LY", "1234567-8"},
        {true, Rooli::Paakayttaja, "@LASKUTTAJANLY", "1234567-8"},
        {true, Rooli::Paakayttaja, "@LASKUTTAJANPANKKI2", "Nordea"},
        {false, Rooli::Paakayttaja, "@LASKUTTAJANNIMI", kTuntematon},
        {false, Rooli::Paakayttaja, "@IBAN1", "FI21 1234 5600 0007 85"},
        // Titles by the document kind.
        {true, Rooli::Paakayttaja, "@LASKUTEKSTI", "TILAUSVAHVISTUS"},
        {false, Rooli::Paakayttaja, "@OSTOTILAUSTEKSTI", "TILAUS"},
        // Freight.
        {false, Rooli::Paakayttaja, "@RAHTITEKSTI", "Rahti"},
        {false, Rooli::Paakayttaja, "@RAHTIVALUUTASSA", "15,00"},
        {false, Rooli::Paakayttaja, "@KULUINEENPROS", kTuntematon},
        {true, Rooli::Paakayttaja, "@RAHTITEKSTI", kTuntematon},
        // Totals by role: the seller sees sales amounts, not purchase ones; the warehouse
        // worker sees no amount, but the sales currency word.
        {true, Rooli::Myyja, "@LOPPUSUMMA", "124,00"},
        {false, Rooli::Myyja, "@LOPPUSUMMA", ""},
        {false, Rooli::Katsoja, "@LOPPUSUMMA", "310,00"},
        {true, Rooli::Varastotyontekija, "@LOPPUSUMMA", ""},
        {true, Rooli::Varastotyontekija, "@YHTMÄÄRÄ", "5"},
        {true, Rooli::Varastotyontekija, "@YHTVEROLLINEN", ""},
        {true, Rooli::Varastotyontekija, "@RY", "EURO"},
        {false, Rooli::Varastotyontekija, "@RY", ""},
        {true, Rooli::Paakayttaja, "@LOPPUSUMMA_RY", "124,00 EURO"},
        {true, Rooli::Paakayttaja, "@199", "737,27 mk"},
        {true, Rooli::Paakayttaja, "@VRY", "mk"},
        {true, Rooli::Paakayttaja, "@KASSASUMMA", ""},
        // VAT cells: captions of the rates, blanks for a seller, unknown suffixes.
        {true, Rooli::Paakayttaja, "@ALV0TEKSTI", "ALV 0%"},
        {false, Rooli::Paakayttaja, "@ALVTONTEKSTI", "ALV 0%"},
        {true, Rooli::Paakayttaja, "@ALVYHTTEKSTI", "ALV yhteensä"},
        {true, Rooli::Myyja, "@ALVYHTTEKSTI", ""},
        {true, Rooli::Paakayttaja, "@ALV9TEKSTI", ""},
        {true, Rooli::Paakayttaja, "@ALVXTEKSTI", ""},
        {true, Rooli::Paakayttaja, "@ALV0XYZ", ""},
        {true, Rooli::Paakayttaja, "@ALV1XYZ", kTuntematon},
        // Register fields: by the customer number typed; none on the purchase side's rows.
        {true, Rooli::Paakayttaja, "@AS_Nimi", "Asiakasrekisteri Oy"},
        {false, Rooli::Paakayttaja, "@TR_Nimike", kTuntematon},
        {false, Rooli::Paakayttaja, "@AS_Nimi", "Toimittajarekisteri Oy"},
    };
    for (const Sana& c : tapaukset) {
        Aloitus::asetaRooli(c.rooli);
        const QString odotus = QString::fromUtf8(c.odotus);
        EXPECT_EQ(tulosta(c.myynti, QString::fromUtf8(c.sana), odotus == kTuntematon).toStdString(),
                  odotus.toStdString())
            << (c.myynti ? "sales " : "purchase ") << c.sana << " role " << int(c.rooli);
    }
    Aloitus::asetaRooli(Rooli::Paakayttaja);
    // A field the register lacks: the sales side prints the check text, the purchase side
    // ends the job and reports.
    EXPECT_EQ(tulosta(true, "@AS_Puuttuva", false), "err 3265 (tarkista muuttuja)");
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join(" / ").toStdString();
    tulosta(false, "@AS_Puuttuva", false);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("5060") && raportit[0].contains("TulostaMuuttuja"))
        << raportit[0].toStdString();
}

TEST_F(Tulostussanasto, RegisterFieldNamesReadTheMarkkaColumnsAsEuro) {
    EXPECT_EQ(tulostus::rekisterikentta("AS_Ostanut_euro"), "Ostanut mk");
    EXPECT_EQ(tulostus::rekisterikentta("TU_Myyty_kpl"), "Myyty kpl");
}

} // namespace
