// Reorder proposals picked from the purchase window's Tilaa menu: the five replenishment
// rules over one product register, the proposal window's edits, and the purchase orders
// that the proposals become, one per supplier, with the summary opened in the text editor.
#include "orders/windows/Tilausehdotukset.h"
#include "orders/calc/LsGlobaalitTallennus.h"
#include "orders/windows/frmOstotilaus.h"
#include "orders/windows/frmTilataan.h"
#include "platform/db/Database.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDate>
#include <QFile>

#include <functional>
#include <memory>

using namespace Globaalit;
using Tilausikkunat::gOsSummat;
using Tilausikkunat::gRahti;

namespace {

class TilausehdotuksetTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        toimittaja("501", "Alfa Oy", "tilaus@alfa.fi");
        toimittaja("502", "Beeta Tukku", "");
        // Reorder point: 3 < 5 proposed with the batch 20; 5 is not below 5.
        tuote("P1", "tilauspiste", 3,
              {{"Tilauspiste kpl", 5.0},
               {"Tilauseräkoko", 20.0},
               {"Toimittaja", "501"},
               {"Tilausnumero", "K-1"},
               {"Ostonimike", "Ostettava P1"}});
        tuote("P2", "tilauspiste", 5,
              {{"Tilauspiste kpl", 5.0}, {"Tilauseräkoko", 20.0}, {"Toimittaja", "501"}});
        // Order interval: last ordered 30 days ago.
        tuote("V1", "tilausväli", 2, {{"Maksimivarasto", 10.0}, {"Tilausväli", "30"}, {"Toimittaja", "502"}});
        tuote("V2", "tilausväli", 2, {{"Maksimivarasto", 10.0}, {"Tilausväli", "31"}, {"Toimittaja", "502"}});
        tuote("V3", "tilausväli", 0, {{"Maksimivarasto", 7.0}, {"Tilausväli", "999"}, {"Toimittaja", "502"}});
        const QString kuukausi = QDate::currentDate().addDays(-30).toString("d.M.yyyy");
        for (const char* t : {"V1", "V2"})
            lisaa("Ostotilausrivit", {{"Tunniste", "1"}, {"Tuotenumero", t}, {"Tilauspäivä", kuukausi}});
        lisaa("Ostotilausrivit", {{"Tunniste", "1"}, {"Tuotenumero", "V1"}, {"Tilauspäivä", "ei päivä"}});
        // Forecast: no orders coming or going, so the lowest forecast is the stock.
        tuote("E1", "ennuste", 4, {{"Tilauspiste kpl", 5.0}, {"Tilauseräkoko", 12.0}, {"Toimittaja", "502"}});
        tuote("E2", "ennuste", 8, {{"Tilauspiste kpl", 5.0}, {"Tilauseräkoko", 12.0}, {"Toimittaja", "501"}});
    }
    void TearDown() override {
        LsGlobaalit::gMuutoksiaTallentamatta = false;
        Yritys::TearDown();
    }
    static void toimittaja(const QString& numero, const QString& nimi, const QString& sposti) {
        lisaa("Myyjät",
              {{"Numero", numero}, {"Nimi", nimi}, {"Osoite", "Tehdaskatu 1"}, {"Sähköposti", sposti}});
    }
    static void tuote(const QString& numero, const QString& menetelma, double varastossa, QVariantMap muut) {
        muut["Tuotenumero"] = numero;
        muut["Nimike"] = "Tuote " + numero;
        muut["Täydennysmenetelmä"] = menetelma;
        muut["Varastossa kpl"] = varastossa;
        muut["Ostohinta"] = 2.0;
        muut["ALVkoodi"] = 24.0;
        lisaa("Tuotteet", muut);
    }
    // The proposal window's rows as "product=quantity", in the window's order.
    static QStringList ehdotukset(frmTilataan& f) {
        QStringList l;
        db::Recordset rs = f.dat.Recordset().Clone();
        if (rs.Bof() && rs.Eof()) return l;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            l << rs["Tuotenumero"].text() + "=" + rs["Tilataan kpl"].text();
        return l;
    }
    void solu(forms::TDBGrid& g, int rivi, const QString& sarake, const QString& teksti) {
        g.SetFocus();
        g.setCurrentRow(rivi);
        g.setCol(g.Columns(sarake).ColIndex());
        h->type(g, teksti);
        h->press(forms::vbKeyReturn);
    }
    os::FakeOs fake;
};

TEST_F(TilausehdotuksetTest, EachMethodProposesItsProductsAndQuantities) {
    frmOstotilaus& w = osto();
    struct Tapaus {
        forms::Menu* valikko;
        const char* kysymys;
        const char* vastaus;
        QStringList odotetut;
        QString otsikko;
    } const tapaukset[] = {
        {&w.mnuTilaaTilauspiste, nullptr, nullptr, {"P1=20"}, "Tilattavat tuotteet"},
        {&w.mnuTilaaTilausvali, nullptr, nullptr, {"V1=8", "V3=7"}, "Tilattavat tuotteet"},
        {&w.mnuTilaaEnnuste, "Anna raja", "10", {"E2=2", "E1=6"}, "Tilattavat tuotteet"},
        {&w.mnuTilaaEnnusteTilauspiste, nullptr, nullptr, {"E1=12"}, "Tilattavat tuotteet"},
        {&w.mnuTilaaYhdeltaToimittajalta,
         "Anna toimittajan numero",
         "tukku",
         {"V1=0", "V2=0", "V3=0", "E1=0"},
         "Syötä 'Tilataan kpl'-kenttään, mitä tuotteita tilataan toimittajalta 502  Beeta Tukku"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.valikko->Caption().toStdString());
        QStringList nahty;
        QString otsikko;
        bool piilotettu = false;
        h->onModal<frmTilataan>([&](frmTilataan& f) {
            nahty = ehdotukset(f);
            otsikko = f.Caption();
            piilotettu = !f.grd.Columns("Toimittajannimi").Visible();
            EXPECT_TRUE(f.grd.Columns("Tuotenumero").Locked());
            EXPECT_FALSE(f.grd.Columns("Tilataan kpl").Locked());
            h->click(f.cmdPeruuta);
        });
        if (t.kysymys) h->expectInputBox(t.kysymys, t.vastaus);
        h->pick(*t.valikko);
        EXPECT_EQ(nahty, t.odotetut);
        EXPECT_EQ(otsikko, t.otsikko);
        EXPECT_EQ(piilotettu, t.valikko == &w.mnuTilaaYhdeltaToimittajalta);
    }
    // Cancelled every time: nothing ordered, no summary.
    EXPECT_TRUE(kyselynRivit("SELECT Tunniste FROM Ostotilausotsikot").isEmpty());
    EXPECT_FALSE(QFile::exists(Tilausehdotukset::yhteenveto()));

    // An empty answer ends the command; an unknown supplier is told; a supplier without
    // products and a method without matches show nothing at all.
    h->clearModalHandlers();
    h->expectInputBox("Anna raja", "");
    h->pick(w.mnuTilaaEnnuste);
    h->expectInputBox("Anna toimittajan numero", "Gamma");
    h->expectMsgBox("Ei löydy toimittajaa");
    h->pick(w.mnuTilaaYhdeltaToimittajalta);
    toimittaja("503", "Tyhjä Oy", "");
    h->expectInputBox("Anna toimittajan numero", "503");
    h->pick(w.mnuTilaaYhdeltaToimittajalta);
    h->expectInputBox("Anna raja", "1");
    h->pick(w.mnuTilaaEnnuste);
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("\n").toStdString();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(TilausehdotuksetTest, ProposalsBecomeOnePurchaseOrderPerSupplierAndASummary) {
    // A product without a supplier sorts first and makes an order without a supplier; a
    // supplier whose only proposal is set to 0 gets no order.
    tuote("P0", "tilauspiste", 1,
          {{"Tilauspiste kpl", 2.0}, {"Tilauseräkoko", 4.0}, {"Tilausnumero", "ILMAN"}});
    tuote("P3", "tilauspiste", 0,
          {{"Tilauspiste kpl", 2.0}, {"Tilauseräkoko", 6.0}, {"Toimittaja", "502"}, {"Tilausnumero", "K-3"}});
    tuote("P4", "tilauspiste", 0, {{"Tilauspiste kpl", 2.0}, {"Tilauseräkoko", 9.0}, {"Toimittaja", "503"}});
    toimittaja("503", "Gamma Oy", "");
    frmOstotilaus& w = osto();

    // Something typed in the window: asked about before the window is cleared.
    forms::TDBGrid& g = w.grdTuoterivit;
    g.SetFocus();
    h->press(forms::vbKeyF7);
    h->type(g, "E1");
    h->press(forms::vbKeyReturn);
    ASSERT_TRUE(LsGlobaalit::gMuutoksiaTallentamatta);

    bool nahty = false;
    h->onModal<frmTilataan>([&](frmTilataan& f) {
        nahty = true;
        ASSERT_EQ(ehdotukset(f), QStringList({"P0=4", "P1=20", "P3=6", "P4=9"}));
        // P1 moved from Alfa to Beeta by typing part of the name; P4 set to nothing.
        solu(f.grd, 1, "Toimittajannimi", "beeta");
        solu(f.grd, 3, "Tilataan kpl", "0");
        db::Recordset rs = f.dat.Recordset().Clone();
        rs.MoveFirst();
        rs.MoveNext();
        EXPECT_EQ(rs["Toimittajanumero"].text(), "502");
        EXPECT_EQ(rs["Toimittajannimi"].text(), "Beeta Tukku");
        h->click(f.cmdTilaa);
    });
    h->expectMsgBox("ei ole tallennettu", forms::vbNo);
    h->pick(w.mnuTilaaTilauspiste);
    ASSERT_TRUE(nahty);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();

    // The order without a supplier, and one for Beeta with both rows looked up and priced;
    // the window is empty again.
    EXPECT_EQ(
        kyselynRivit("SELECT Tila, Toimittajanumero, [Toimittajan nimi], Loppusumma FROM Ostotilausotsikot"),
        QStringList({"ostotilaus|||9,92", "ostotilaus|502|Beeta Tukku|64,48"}));
    EXPECT_EQ(kyselynRivit("SELECT Tuotenumero, Nimike, Määrä FROM Ostotilausrivit WHERE Tila = 'ostotilaus' "
                          "ORDER BY Tunniste, Järjestys"),
              QStringList({"P0|Tuote P0|4", "P1|Ostettava P1|20", "P3|Tuote P3|6"}));
    EXPECT_FALSE(Aloitus::gSilmukassa);
    EXPECT_EQ(w.txtTavToimNo.Text(), "");
    EXPECT_FALSE(w.datTuoterivit.Recordset().RecordCount() > 0 && !w.datTuoterivit.Recordset().Eof());
    // The row label follows the emptied grid: it names no row of the orders made.
    EXPECT_EQ(w.lblRivi.Caption(), "");
    EXPECT_EQ(w.lblTuoteNoJaNimike.Caption(), "");

    // The summary: UTF-8, the supplier's block, and the order without a supplier.
    QFile f(Tilausehdotukset::yhteenveto());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString teksti = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(teksti.contains("Beeta Tukku\r\n")) << teksti.toStdString();
    EXPECT_TRUE(teksti.contains("Tilauskoodi      Nimike                          Määrä"))
        << teksti.toStdString();
    EXPECT_TRUE(teksti.contains("K-1              Ostettava P1                    20"))
        << teksti.toStdString();
    EXPECT_TRUE(teksti.contains(QString(80, '-')));
    EXPECT_TRUE(teksti.startsWith("Ilman toimittajaa\r\n")) << teksti.toStdString();
    EXPECT_TRUE(teksti.contains("ILMAN            Tuote P0                        4"))
        << teksti.toStdString();
    EXPECT_FALSE(teksti.contains("Gamma"));
    const QList<os::Effect> avatut = fake.effects(os::EffectKind::EditorOpened);
    ASSERT_EQ(avatut.size(), 1);
    EXPECT_EQ(avatut[0].target, Tilausehdotukset::yhteenveto());
}

// The headless backend that looks at the windows whenever a message box comes up, as the
// user sees them behind the box.
class KatsovaBackend : public forms::HeadlessBackend {
  public:
    std::function<void(const forms::MsgBoxRequest&)> katso;
    int msgBox(const forms::MsgBoxRequest& request) override {
        if (katso) katso(request);
        return HeadlessBackend::msgBox(request);
    }
};

// The window emptied after the orders are made shows no figure of the last order: not in
// the total boxes, the totals block or the cost block. Seen behind the box that tells where
// the summary is, on a desktop that cannot open it.
TEST_F(TilausehdotuksetTest, TheEmptiedWindowShowsNoFigureOfTheLastOrderMade) {
    fake.openSucceeds = false;
    auto oma = std::make_unique<KatsovaBackend>();
    KatsovaBackend& katsova = *oma;
    katsova.setFailureReporter([](const QString& t) { ADD_FAILURE() << t.toStdString(); });
    forms::setBackend(std::move(oma));
    h = &katsova;
    QStringList nakyvat;
    katsova.katso = [&](const forms::MsgBoxRequest& r) {
        if (!r.prompt.contains(Tilausehdotukset::yhteenveto())) return;
        frmOstotilaus& w = *forms::loadedInstance<frmOstotilaus>();
        for (forms::Panel3D* p : {&w.pnlMaaraYht, &w.pnlYhtMkYht, &w.pnlAleMkYht, &w.pnlNtoMkYht,
                                  &w.pnlAlvMkYht, &w.pnlLoppusumma})
            if (!p->Caption().isEmpty()) nakyvat << p->Name() + "=" + p->Caption();
        for (int r = 0; r < gOsSummat.riveja(); ++r)
            if (!gOsSummat(r, 1).toString().isEmpty()) nakyvat << "gOsSummat(" + QString::number(r) + ")";
        for (int r = 0; r < gRahti.riveja(); ++r)
            for (int c = 1; c <= 3; ++c)
                if (!gRahti(r, c).toString().isEmpty())
                    nakyvat << "gRahti(" + QString::number(r) + "," + QString::number(c) +
                                   ")=" + gRahti(r, c).toString();
    };
    frmOstotilaus& w = osto();
    h->onModal<frmTilataan>([&](frmTilataan& f) { h->click(f.cmdTilaa); });
    h->expectMsgBox(Tilausehdotukset::yhteenveto());
    h->pick(w.mnuTilaaTilauspiste);
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("\n").toStdString();
    ASSERT_EQ(kyselynRivit("SELECT Toimittajanumero FROM Ostotilausotsikot"), QStringList({"501"}));
    EXPECT_TRUE(nakyvat.isEmpty()) << nakyvat.join(" ").toStdString();
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

// On a desktop with no program for text files the summary cannot open: the user is told the
// file it is in, and the orders are made all the same.
TEST_F(TilausehdotuksetTest, ASummaryTheDesktopCannotOpenIsToldWhereItIs) {
    fake.openSucceeds = false;
    frmOstotilaus& w = osto();
    h->onModal<frmTilataan>([&](frmTilataan& f) { h->click(f.cmdTilaa); });
    h->expectMsgBox(Tilausehdotukset::yhteenveto());
    h->pick(w.mnuTilaaTilauspiste);
    EXPECT_TRUE(h->pendingExpectations().isEmpty()) << h->pendingExpectations().join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(Tilausehdotukset::yhteenveto()));
    EXPECT_EQ(kyselynRivit("SELECT Toimittajanumero FROM Ostotilausotsikot"), QStringList({"501"}));
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

} // namespace
