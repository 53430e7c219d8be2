// Party and product searches of the order windows and the picks from the search-result
// window: one hit fills at once, several are listed with the quick keys "Ctrl A" ..
// "Ctrl Z", a pick fills the block or the row, a busy result file gives way to the next name.
#include "tests/orders/calc/poiminta/PoimintaFixture.h"

#include "orders/calc/Hakutulos.h"
#include "orders/calc/frmLsHakutulos.h"
#include "platform/forms/Constants.h"
#include "registers/KoHaku.h"
#include "shell/Roolit.h"

#include <fcntl.h>
#include <unistd.h>

using namespace poimintatest;
using namespace Tilausikkunat;

namespace {

class HakutulosTest : public PoimintaTest {
  protected:
    QString tyontekijakansio() const { return scratch.path() + "/koti/korvioxh/"; }

    static QStringList pikavalinnat(frmLsHakutulos& f) {
        QStringList t;
        db::Recordset rs = f.datHakutulos.Recordset().Clone();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            t << rs["Pikavalinta"].text();
        return t;
    }

    static void kohdalle(frmLsHakutulos& f, int rivi) {
        f.datHakutulos.Recordset().setAbsolutePosition(rivi);
        f.grdHakutulos.setCurrentRow(rivi);
    }

    // Holds the database layer's in-use lock on a file as another program would.
    struct Lukko {
        explicit Lukko(const QString& polku) {
            fd = ::open(QFile::encodeName(polku).constData(), O_RDWR);
            struct flock fl = {};
            fl.l_type = F_RDLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = 0x40000000 + 1024;
            fl.l_len = 1;
            ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
        }
        ~Lukko() {
            if (fd >= 0) ::close(fd);
        }
        int fd = -1;
        bool ok = false;
    };
};

TEST_F(HakutulosTest, OneHitFillsTheBillingBlockAtOnce) {
    lisaa("Asiakkaat",
          {{"Numero", "1001"}, {"Nimi", "Aalto Oy"}, {"Paikka", "Espoo"}, {"Y-tunnus", "111-1"}});
    lisaa("Asiakkaat", {{"Numero", "1002"}, {"Nimi", "O'Brien Ltd"}, {"Paikka", "Espoo"}});
    lisaa("Asiakkaat", {{"Numero", "1003"}, {"Nimi", "Beta * Oy"}});
    auto& w = myynti();

    // No usable row, or no hit: nothing changes.
    Hakutulos::HaeOsapuolta("lask.os.");
    gLaskOs(0, 1) = "zzz";
    Hakutulos::HaeOsapuolta("lask.os.");
    EXPECT_EQ(w.txtAsno.Text(), "");

    struct Tapaus {
        const char* nimi;
        const char* paikka;
        const char* numero;
    };
    const Tapaus tapaukset[] = {
        {"AALT", "", "1001"},     // any case, anywhere in the name
        {"o'b", "espoo", "1002"}, // an apostrophe taken literally, two rows joined with AND
        {"a * o", "", "1003"},    // a wildcard typed by the user is a plain character
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        alustaLohkot();
        w.txtAsno.setText("");
        gLaskOs(0, 1) = t.nimi;
        gLaskOs(3, 1) = t.paikka;
        Hakutulos::HaeOsapuolta("lask.os.");
        EXPECT_EQ(w.txtAsno.Text(), t.numero);
        EXPECT_EQ(KoGlobaalit::gHakuKohde, "lask.os.");
        EXPECT_EQ(forms::loadedInstance<frmLsHakutulos>(), nullptr);
    }
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Beta * Oy");
    EXPECT_TRUE(QFile::exists(tyontekijakansio() + "xa_hakutulo.tmp"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HakutulosTest, SeveralHitsAreListedWithQuickKeys) {
    for (int i = 1; i <= 30; ++i)
        lisaa("Asiakkaat", {{"Numero", QString::number(1000 + i)},
                            {"Nimi", QString("Yritys %1 Oy").arg(i)},
                            {"Osoite", QString("Katu %1").arg(i)}});
    auto& w = myynti();
    gLaskOs(0, 1) = "oy";
    Hakutulos::HaeOsapuolta("lask.os.");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), "Haun tulos");
    const QStringList pv = pikavalinnat(*f);
    ASSERT_EQ(pv.size(), 30);
    EXPECT_EQ(pv[0], "Ctrl A");
    EXPECT_EQ(pv[25], "Ctrl Z");
    EXPECT_EQ(pv.mid(26), QStringList(4, QString()));
    EXPECT_EQ(w.txtAsno.Text(), ""); // listing fills nothing yet

    // A letter without Ctrl does nothing.
    f->grdHakutulos.SetFocus();
    h->press(forms::vbKeyB);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(w.txtAsno.Text(), "");

    h->press(forms::vbKeyZ, forms::vbCtrlMask);
    EXPECT_EQ(w.txtAsno.Text(), "1026");
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Yritys 26 Oy");
    EXPECT_EQ(gLaskOs(2, 1).toString(), "Katu 26");
    EXPECT_FALSE(f->Visible()); // hidden, not unloaded
    EXPECT_TRUE(f->isLoaded());
    EXPECT_FALSE(LsGlobaalit::gPoimintaKesken);
    EXPECT_EQ(forms::instance<frmAsiakas>().datAsiakas.Recordset()["Numero"].text(), "1026");
    EXPECT_TRUE(QFile::exists(company + "lsasha.oma"));

    // The 30th hit has no quick key: a double-click picks it.
    f->Show();
    kohdalle(*f, 29);
    h->dblClick(f->grdHakutulos);
    EXPECT_EQ(w.txtAsno.Text(), "1030");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HakutulosTest, CtrlLetterPastTheLastHitPicksNothing) {
    for (const char* n : {"1001", "1002", "1003"})
        lisaa("Asiakkaat", {{"Numero", n}, {"Nimi", QString("Oy %1").arg(n)}});
    auto& w = myynti();
    gTilOs(0, 1) = "oy";
    Hakutulos::HaeOsapuolta("til.os.");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    f->grdHakutulos.SetFocus();
    h->press(forms::vbKeyD, forms::vbCtrlMask);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5003);
    EXPECT_EQ(reports[0].moduuli, "frmLsHakutulos");
    EXPECT_EQ(reports[0].rutiini, "grdHakutulos_KeyUp");
    EXPECT_EQ(w.txtTilAsno.Text(), "");
    EXPECT_TRUE(f->Visible());

    h->press(forms::vbKeyC, forms::vbCtrlMask);
    EXPECT_EQ(w.txtTilAsno.Text(), "1003");
    EXPECT_EQ(gTilOs(0, 1).toString(), "Oy 1003");
}

TEST_F(HakutulosTest, BusyResultFileGivesWayToTheNextName) {
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Nimi", "Aalto"}});
    myynti();
    const QString ehto = Hakutulos::sisaltaa("Nimi", "aa");
    const QString eka = Hakutulos::luoHakutulos("lask.os.", Globaalit::gdbkvx, "Asiakkaat", ehto);
    EXPECT_EQ(eka, tyontekijakansio() + "xa_hakutulo.tmp");
    {
        Lukko lukko(eka);
        ASSERT_TRUE(lukko.ok);
        EXPECT_EQ(Hakutulos::luoHakutulos("lask.os.", Globaalit::gdbkvx, "Asiakkaat", ehto),
                  tyontekijakansio() + "xa_hakutu01.tmp");
        Lukko toinen(tyontekijakansio() + "xa_hakutu01.tmp");
        ASSERT_TRUE(toinen.ok);
        EXPECT_EQ(Hakutulos::luoHakutulos("lask.os.", Globaalit::gdbkvx, "Asiakkaat", ehto),
                  tyontekijakansio() + "xa_hakutu02.tmp");
        // The held file was left as it was.
        db::Database vanha = db::OpenDatabase(eka, false, true);
        EXPECT_EQ(vanha.OpenRecordset("Hakutulos", db::dbOpenSnapshot).RecordCount(), 1);
    }
    EXPECT_EQ(Hakutulos::luoHakutulos("lask.os.", Globaalit::gdbkvx, "Asiakkaat", ehto), eka);

    const QStringList nimet = {Hakutulos::tiedostonimi(0), Hakutulos::tiedostonimi(1),
                               Hakutulos::tiedostonimi(19), Hakutulos::tiedostonimi(20),
                               Hakutulos::tiedostonimi(21)};
    EXPECT_EQ(nimet, QStringList({"xa_hakutulo.tmp", "xa_hakutu01.tmp", "xa_hakutu19.tmp", "xa_hakutu00.tmp",
                                  "xa_hakutu01.tmp"}));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HakutulosTest, BillingPickFillsTheDeliveryBlockFromTheCard) {
    lisaa("Asiakkaat",
          {{"Numero", "1001"}, {"Nimi", "Laskutus Oy"}, {"Toimitusosoite", "1002"}, {"Muistio1", "muistio"}});
    lisaa("Asiakkaat", {{"Numero", "1002"}, {"Nimi", "Toimitus Oy"}, {"Osoite", "Satama 1"}});
    struct Tapaus {
        const char* kuvaus;
        const char* toimos;
        const char* toimitusRuutu;
        const char* toimitusNimi;
    };
    const Tapaus tapaukset[] = {
        {"option on", nullptr, "1002", "Toimitus Oy"},
        {"option off", "chkHaeToimOs = 0\r\n", "", ""},
        {"delivery number already given", nullptr, "777", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.kuvaus);
        forms::resetAll();
        alustaLohkot();
        QFile::remove(company + "toimos.oma");
        if (t.toimos) kirjoita(company + "toimos.oma", t.toimos);
        auto& w = myynti();
        w.txtToimAsno.setText(QString(t.toimitusRuutu) == "777" ? "777" : "");
        gLaskOs(0, 1) = "oy";
        Hakutulos::HaeOsapuolta("lask.os.");
        frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
        ASSERT_NE(f, nullptr);
        kohdalle(*f, 0);
        h->dblClick(f->grdHakutulos);
        EXPECT_EQ(w.txtAsno.Text(), "1001");
        EXPECT_EQ(gLaskOs(0, 1).toString(), "Laskutus Oy");
        EXPECT_EQ(w.txtToimAsno.Text(), t.toimitusRuutu);
        EXPECT_EQ(gToimOs(0, 1).toString(), t.toimitusNimi);
        EXPECT_EQ(w.txtAsiakkaanMuistio1.Text(), "muistio"); // the billing customer's terms
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HakutulosTest, BillingHitWithoutCardEmptiesTheCardFilledHeaderRows) {
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Nimi", "Oy Yksi"}});
    lisaa("Asiakkaat", {{"Numero", "1002"}, {"Nimi", "Oy Kaksi"}});
    kirjoita(company + "myots.oma", "cboAkKentta(3) = Huomautusaika\r\ncboAkKentta(8) = Nimi\r\n");
    auto& w = myynti();
    gLaskOs(0, 1) = "oy";
    Hakutulos::HaeOsapuolta("lask.os.");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute("DELETE * FROM Asiakkaat WHERE Numero = '1002'");
    }
    forms::instance<frmAsiakas>().datAsiakas.Refresh();
    w.txtAsiakkaanMuistio1.setText("edellisen muistio");
    gMyOts1(3, 1) = "14 pv";
    gMyOts1(4, 1) = "8 %";
    gMyOts1(8, 1) = "toive";
    kohdalle(*f, 1);
    h->dblClick(f->grdHakutulos);
    EXPECT_EQ(w.txtAsno.Text(), "1002");
    EXPECT_EQ(gLaskOs(0, 1).toString(), "Oy Kaksi");
    EXPECT_EQ(w.txtAsiakkaanMuistio1.Text(), "");
    EXPECT_EQ(gMyOts1(3, 1).toString(), "");      // named a card field
    EXPECT_EQ(gMyOts1(4, 1).toString(), "8 %");   // names none
    EXPECT_EQ(gMyOts1(8, 1).toString(), "toive"); // never touched
}

TEST_F(HakutulosTest, GoodsSupplierPickTakesThePaymentTerm) {
    lisaa(Aloitus::gToimittajaTaulu,
          {{"Numero", "1001"}, {"Nimi", "Tukku Oy"}, {"Vapaa1", "30 pv"}, {"Noutopisteosoite", "1003"}});
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "1002"}, {"Nimi", "Pukku Oy"}});
    lisaa(Aloitus::gToimittajaTaulu, {{"Numero", "1003"}, {"Nimi", "Noutovarasto"}, {"Osoite", "Laituri"}});
    auto& w = osto();
    gOsOts1(2, 1) = "käteinen";
    gTavToim(0, 1) = "ukku";
    Hakutulos::HaeOsapuolta("tav.toim.");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    kohdalle(*f, 1);
    h->dblClick(f->grdHakutulos);
    EXPECT_EQ(w.txtTavToimNo.Text(), "1002");
    EXPECT_EQ(gOsOts1(2, 1).toString(), "käteinen"); // empty Vapaa1 leaves the row

    w.txtTavToimNo.setText("");
    gTavToim(0, 1) = "ukku";
    Hakutulos::HaeOsapuolta("tav.toim.");
    f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    kohdalle(*f, 0);
    h->dblClick(f->grdHakutulos);
    EXPECT_EQ(w.txtTavToimNo.Text(), "1001");
    EXPECT_EQ(gTavToim(0, 1).toString(), "Tukku Oy");
    EXPECT_EQ(gOsOts1(2, 1).toString(), "30 pv");
    EXPECT_EQ(w.txtNoutoNo.Text(), "1003");
    EXPECT_EQ(gNouto(0, 1).toString(), "Noutovarasto");
    EXPECT_EQ(gNouto(2, 1).toString(), "Laituri");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HakutulosTest, ProductPickFillsAddsAndReplacesRows) {
    alvTilit({{24, "3000"}, {0, "3900"}});
    lisaa("Tuotteet", {{"Tuotenumero", "100"},
                       {"Nimike", "Kynä sininen"},
                       {"Myyntihinta", 2.0},
                       {"ALVkoodi", 24.0},
                       {"Yksikkö", "kpl"}});
    lisaa("Tuotteet", {{"Tuotenumero", "101"},
                       {"Nimike", "Kynä punainen"},
                       {"Myyntihinta", 3.0},
                       {"ALVkoodi", 0.0},
                       {"Tiliöintikoodi", "  "}});
    lisaa("Tuotteet", {{"Tuotenumero", "200"}, {"Nimike", "Paperi"}, {"Myyntihinta", 5.0}});
    auto& w = myynti();

    auto poimi = [&](int sarake, const QString& arvo, int rivi) {
        Hakutulos::HaeTuotetta(sarake, arvo);
        frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(KoGlobaalit::gHakuKohde, "tuoterivi");
        EXPECT_EQ(pikavalinnat(*f).value(0), "Ctrl A"); // the product list gets quick keys even for one hit
        kohdalle(*f, rivi);
        h->dblClick(f->grdHakutulos);
        EXPECT_FALSE(f->Visible());
    };

    // An empty order: the first row.
    poimi(2, "kynä", 1);
    QVector<QVariantMap> r = tyorivit(w);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["Tuotenumero"].toString(), "101");
    EXPECT_DOUBLE_EQ(r[0]["Määrä"].toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(r[0]["a-hinta"].toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(r[0]["alv %"].toDouble(), 0.0);
    EXPECT_EQ(r[0]["kp-tili"].toString(), "3900");
    EXPECT_GT(r[0].value("brutto e").toDouble(), 0.0);

    // The current row holds a product: its product is replaced.
    w.grdTuoterivit.setCurrentRow(0);
    poimi(0, "10", 0);
    r = tyorivit(w);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["Tuotenumero"].toString(), "100");
    EXPECT_EQ(r[0]["Nimike"].toString(), "Kynä sininen");
    EXPECT_EQ(r[0]["kp-tili"].toString(), "3000");

    // On the empty new-row line: a new row, and the cursor stands on it.
    w.grdTuoterivit.setCurrentRow(w.grdTuoterivit.ApproxCount());
    poimi(2, "paperi", 0);
    r = tyorivit(w);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1]["Tuotenumero"].toString(), "200");
    EXPECT_EQ(w.datTuoterivit.Recordset()["Tuotenumero"].text(), "200");
    EXPECT_TRUE(reports.isEmpty());
}

// The purchase VAT dialog of the order windows, as far as the product pick reads it.
class frmOstonALVpros : public forms::Form {
  public:
    frmOstonALVpros() : Form("frmOstonALVpros") {}
    forms::OptionButton optTuotteenALVkoodia{this, "optTuotteenALVkoodia", {120, 120, 3000, 255}};
    forms::OptionButton optVakioarvoa{this, "optVakioarvoa", {120, 420, 3000, 255}};
    forms::TextBox txtVakioarvo{this, "txtVakioarvo", {120, 720, 1000, 315}};
};

TEST_F(HakutulosTest, ProductHitWhoseCardIsGoneFillsNoRow) {
    lisaa("Tuotteet", {{"Tuotenumero", "100"}, {"Nimike", "Kynä"}, {"Myyntihinta", 2.0}});
    lisaa("Tuotteet", {{"Tuotenumero", "101"}, {"Nimike", "Kynä 2"}, {"Myyntihinta", 3.0}});
    auto& w = myynti();
    Hakutulos::HaeTuotetta(2, "kynä");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kanta.Execute("DELETE * FROM Tuotteet WHERE Tuotenumero = '101'");
    }
    forms::instance<frmTuote>().datTuote.Refresh();
    kohdalle(*f, 1);
    h->dblClick(f->grdHakutulos);
    EXPECT_TRUE(tyorivit(w).isEmpty());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 5017);
    EXPECT_EQ(reports[0].moduuli, "syotto");
    EXPECT_EQ(reports[0].rutiini, "HakutulosTuoteriviGridiin");
    EXPECT_FALSE(f->Visible()); // the pick goes on: the window hides
    EXPECT_FALSE(LsGlobaalit::gPoimintaKesken);
}

TEST_F(HakutulosTest, PurchaseProductPickTakesPurchaseNameAndVat) {
    lisaa("Tuotteet", {{"Tuotenumero", "300"},
                       {"Nimike", "Ruuvi"},
                       {"Ostonimike", "Screw M4"},
                       {"Tilausnumero", "SC-4"},
                       {"Ostohinta", 0.12},
                       {"Myyntihinta", 0.5},
                       {"ALVkoodi", 24.0}});
    auto& w = osto();
    auto poimi = [&]() {
        Hakutulos::HaeTuotetta(0, "300");
        frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
        ASSERT_NE(f, nullptr);
        kohdalle(*f, 0);
        h->dblClick(f->grdHakutulos);
    };
    poimi();
    QVector<QVariantMap> r = tyorivit(w);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0]["Nimike"].toString(), "Screw M4");
    EXPECT_EQ(r[0]["Tuotenumeronne"].toString(), "SC-4");
    EXPECT_DOUBLE_EQ(r[0]["a-hinta valuutassa"].toDouble(), 0.12);
    EXPECT_DOUBLE_EQ(r[0]["alv % valuutassa"].toDouble(), 24.0);
    EXPECT_FALSE(r[0].contains("a-hinta"));

    // With the constant purchase VAT chosen, the row takes it instead of the card's.
    auto& alv = forms::instance<frmOstonALVpros>();
    alv.optVakioarvoa.setValue(true);
    alv.txtVakioarvo.setText("0");
    w.grdTuoterivit.setCurrentRow(0);
    poimi();
    r = tyorivit(w);
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0]["alv % valuutassa"].toDouble(), 0.0);

    // The order windows' own reader of the option, once installed, is the one asked.
    Hakutulos::ostonVakioAlv() = [](QString& arvo) {
        arvo = "10";
        return true;
    };
    w.grdTuoterivit.setCurrentRow(0);
    poimi();
    Hakutulos::ostonVakioAlv() = nullptr;
    r = tyorivit(w);
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0]["alv % valuutassa"].toDouble(), 10.0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HakutulosTest, WindowKeepsItsColumnLayoutPerSearchKind) {
    for (const char* n : {"1001", "1002"})
        lisaa("Asiakkaat", {{"Numero", n}, {"Nimi", QString("Oy %1").arg(n)}});
    myynti();
    gToimOs(0, 1) = "oy";
    Hakutulos::HaeOsapuolta("toim.os.");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);

    f->Move(0, 0, 9000, 5000);
    EXPECT_EQ(f->SSPanel1.Top(), 500);
    EXPECT_EQ(f->SSPanel1.Width(), f->ScaleWidth());
    EXPECT_EQ(f->SSPanel1.Height(), f->ScaleHeight() - 500);

    f->grdHakutulos.Columns(3).setVisible(false);
    f->grdHakutulos.Columns(1).setWidth(2222);
    forms::instance<testikkunat::TestMyyntitilaus>().SetFocus(); // Deactivate writes the layout
    EXPECT_TRUE(QFile::exists(company + "levlshak.oma"));
    EXPECT_FALSE(QFile::exists(company + "lsasha.oma"));

    h->click(f->cmdNaytaKaikkiSarat);
    EXPECT_TRUE(f->grdHakutulos.Columns(3).Visible());

    // The next search of the same kind shows the layout saved when the window lost the focus.
    Hakutulos::HaeOsapuolta("toim.os.");
    f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->grdHakutulos.Columns(1).Width(), 2222);
    EXPECT_FALSE(f->grdHakutulos.Columns(3).Visible());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(HakutulosTest, ViewerCanPickFromTheList) {
    Aloitus::asetaRooli(Aloitus::Rooli::Katsoja);
    lisaa("Asiakkaat", {{"Numero", "1001"}, {"Nimi", "Oy A"}});
    lisaa("Asiakkaat", {{"Numero", "1002"}, {"Nimi", "Oy B"}});
    auto& w = myynti();
    gToimOs(0, 1) = "oy";
    Hakutulos::HaeOsapuolta("toim.os.");
    frmLsHakutulos* f = forms::loadedInstance<frmLsHakutulos>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->grdHakutulos.Enabled());
    kohdalle(*f, 1);
    h->dblClick(f->grdHakutulos);
    EXPECT_EQ(w.txtToimAsno.Text(), "1002");
    EXPECT_EQ(gToimOs(0, 1).toString(), "Oy B");
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
