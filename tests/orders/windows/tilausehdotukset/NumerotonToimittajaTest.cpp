// Cards stored in a new company's start-up guide without a number (the supplier register
// offers none for a new card, and a customer's offered number can be cleared): the order
// windows find such a party by the name typed into its block, with the card's own memo;
// the save asks whether to number that card and gives it the number instead of storing it a
// second time; the reorder proposal leaves the supplier's name of a product without a
// supplier empty and still orders the product.
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/frmMyyntitilaus.h"
#include "orders/windows/frmOstotilaus.h"
#include "orders/windows/frmTilataan.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/os/FakeOs.h"
#include "registers/KoGlobaalit.h"
#include "registers/frmSelaustila.h"
#include "shell/Aloitus.h"
#include "shell/Tyovaihe.h"
#include "shell/frmMDI.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

using namespace Globaalit;

namespace {

struct Kortti {
    QString nimi;
    QString muistio;
    QString numero; // typed over what the register offers; empty: no number
};

class NumerotonToimittajaTest : public tilausikkunatesti::Yritys {
  protected:
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        KoGlobaalit::gKortistoRs = db::Recordset();
        Yritys::TearDown();
    }
    // Types into the card view's box of the field (a memo field has a box of its own) as the
    // user does: click, select all, type.
    void kirjoitaKorttiin(const QString& kentta, const QString& teksti) {
        frmSelaustila& kortti = *forms::loadedInstance<frmSelaustila>();
        const int i = KoGlobaalit::gKortistoRs.getFields().indexOf(kentta);
        forms::TextBox& t = kortti.Text1[i].Visible() ? kortti.Text1[i] : kortti.Text2[i];
        h->click(t);
        t.setSelStart(0);
        t.setSelLength(t.Text().size());
        h->keys(teksti.isEmpty() ? QStringLiteral("{DEL}") : teksti);
    }
    // The cards of the guide's current register added on the card view's "Lisää" and stored
    // with "Päivitä", the number the customer register offers typed over.
    void lisaaKortit(const QList<Kortti>& kortit) {
        frmSelaustila& kortti = *forms::loadedInstance<frmSelaustila>();
        for (const Kortti& k : kortit) {
            h->click(kortti.cmdLisaa);
            kirjoitaKorttiin("Numero", k.numero);
            kirjoitaKorttiin("Nimi", k.nimi);
            kirjoitaKorttiin("Muistio1", k.muistio);
            h->click(kortti.cmdPaivita);
        }
    }
    // A new company's guide through products, customers and suppliers to the sales stage.
    void perusta(const QList<Kortti>& asiakkaat, const QList<Kortti>& toimittajat) {
        Aloitus::gYritysAvattu = false;
        Tyovaihe::KaynnistaTuotekortistoVelhosta();
        h->click(forms::loadedInstance<frmMDI>()->cmdJatka);
        ASSERT_EQ(gTyovaihe, "ak");
        lisaaKortit(asiakkaat);
        h->click(forms::loadedInstance<frmMDI>()->cmdJatka);
        ASSERT_EQ(gTyovaihe, "mk");
        lisaaKortit(toimittajat);
        h->click(forms::loadedInstance<frmMDI>()->cmdJatka);
        ASSERT_TRUE(Aloitus::gYritysAvattu);
        ASSERT_EQ(gTyovaihe, "my");
        ASSERT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    }
    frmOstotilaus& ostovaiheeseen() {
        h->pick(forms::loadedInstance<frmMyyntitilaus>()->mnuTyovaiheOsto);
        frmOstotilaus* w = forms::loadedInstance<frmOstotilaus>();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    os::FakeOs fake;
};

TEST_F(NumerotonToimittajaTest, APartyFoundByNameIsItsOwnCardAndTheSaveNumbersThatCard) {
    perusta({{"Gamma Oy", "Gamman muistio"}, {"Delta Oy", "Deltan muistio"}},
            {{"Alfa Oy", "Alfan muistio"}, {"Beeta Tukku", "Beetan muistio"}});
    EXPECT_EQ(kyselynRivit("SELECT Nimi, Numero FROM Myyjät ORDER BY Nimi"),
              QStringList({"Alfa Oy|", "Beeta Tukku|"}));
    EXPECT_EQ(kyselynRivit("SELECT Nimi, Numero FROM Asiakkaat ORDER BY Nimi"),
              QStringList({"Delta Oy|", "Gamma Oy|"}));

    struct Tapaus {
        bool osto;
        const char* haku;
        const char* nimi;
        const char* muistio;
        const char* taulu;
        const char* tallennettu;
    } const tapaukset[] = {
        {false, "delta", "Delta Oy", "Deltan muistio", "Asiakkaat",
         "SELECT Asiakasnumero, Laskutusnimi FROM Myyntitilausotsikot"},
        {true, "beeta", "Beeta Tukku", "Beetan muistio", "Myyjät",
         "SELECT Toimittajanumero, [Toimittajan nimi] FROM Ostotilausotsikot"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.taulu);
        frmMyyntitilaus* myynti = t.osto ? nullptr : forms::loadedInstance<frmMyyntitilaus>();
        frmOstotilaus* osto = t.osto ? &ostovaiheeseen() : nullptr;
        forms::TextBox& numero = t.osto ? osto->txtTavToimNo : myynti->txtAsno;
        forms::TextBox& muistio = t.osto ? osto->txtAsiakkaanMuistio1 : myynti->txtAsiakkaanMuistio1;

        // The name typed into the party's block: the block, and the memo of that very card.
        otsikkosolu(t.osto ? osto->grdTavToim : myynti->grdLaskOs, 0, t.haku);
        EXPECT_EQ((t.osto ? gTavToim : gLaskOs)(0, 1).toString(), t.nimi);
        EXPECT_EQ(numero.Text(), "");
        EXPECT_EQ(muistio.Text(), t.muistio);

        // Saved: asked what the save will do, number the card of that name (not store the
        // party), and Kyllä gives that card the next free number; no second card.
        h->expectMsgBox(QString(t.nimi) + " on kortistossa ilman numeroa. Annetaanko kortille numero?",
                        forms::vbYes);
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
        h->pick(t.osto ? osto->mnuTiedostoTallennaOstotilaus : myynti->mnuTiedostoTallennaMyyntitilaus);
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("\n").toStdString();
        EXPECT_EQ(numero.Text(), "1001");
        EXPECT_EQ(
            kyselynRivit(
                QString("SELECT Nimi, Numero, Muistio1 FROM %1 WHERE Nimi = '%2'").arg(t.taulu, t.nimi)),
            QStringList({QString(t.nimi) + "|1001|" + t.muistio}));
        EXPECT_EQ(kyselynRivit(QString("SELECT Count(*) FROM %1").arg(t.taulu)), QStringList({"2"}));
        EXPECT_EQ(kyselynRivit(t.tallennettu), QStringList({QString("1001|") + t.nimi}));

        // Saved again: the card is found by its number and nothing is asked about it.
        h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
        h->pick(t.osto ? osto->mnuTiedostoTallennaOstotilaus : myynti->mnuTiedostoTallennaMyyntitilaus);
        EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("\n").toStdString();
        EXPECT_EQ(kyselynRivit(QString("SELECT Count(*) FROM %1").arg(t.taulu)), QStringList({"2"}));
    }
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// A product without a supplier among the reorder proposals: no supplier's name, not even of
// a card without a number, and an order made for it without a supplier.
TEST_F(NumerotonToimittajaTest, TheReorderOrdersAProductWithoutASupplierUnderNoName) {
    const QVariantMap tilauspiste = {{"Täydennysmenetelmä", "tilauspiste"},
                                     {"Varastossa kpl", 1.0},
                                     {"Tilauspiste kpl", 2.0},
                                     {"Ostohinta", 2.0},
                                     {"ALVkoodi", 24.0}};
    QVariantMap p1 = tilauspiste, p2 = tilauspiste;
    p1.insert({{"Tuotenumero", "P1"}, {"Nimike", "Ilman toimittajaa"}, {"Tilauseräkoko", 4.0}});
    p2.insert(
        {{"Tuotenumero", "P2"}, {"Nimike", "Beetalta"}, {"Tilauseräkoko", 6.0}, {"Toimittaja", "1001"}});
    lisaa("Tuotteet", p1);
    lisaa("Tuotteet", p2);
    perusta({}, {{"Alfa Oy", "", ""}, {"Beeta Tukku", "", "1001"}});
    frmOstotilaus& w = ostovaiheeseen();

    QStringList ehdotukset;
    h->onModal<frmTilataan>([&](frmTilataan& f) {
        db::Recordset rs = f.dat.Recordset().Clone();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            ehdotukset << rs["Tuotenumero"].text() + "|" + rs["Toimittajanumero"].text() + "|" +
                              rs["Toimittajannimi"].text();
        h->click(f.cmdTilaa);
    });
    h->pick(w.mnuTilaaTilauspiste);
    EXPECT_EQ(ehdotukset, QStringList({"P1||", "P2|1001|Beeta Tukku"}));
    EXPECT_EQ(kyselynRivit("SELECT o.Toimittajanumero, o.[Toimittajan nimi], r.Tuotenumero, r.Määrä "
                           "FROM Ostotilausotsikot o INNER JOIN Ostotilausrivit r ON r.Tunniste = o.Tunniste "
                           "ORDER BY o.Tunniste"),
              QStringList({"||P1|4", "1001|Beeta Tukku|P2|6"}));
    EXPECT_EQ(kyselynRivit("SELECT Count(*) FROM Myyjät"), QStringList({"2"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
