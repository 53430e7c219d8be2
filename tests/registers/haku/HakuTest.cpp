// The search dialog and the search result: finding first, next and previous with the
// wrap-around questions, the settings kept per key, the result list and its row taken back
// into the register, and the order lists that put their own recordset into the dialog.
#include "HakuFixture.h"

#include "foundation/EuroBasYht2.h"
#include "platform/runtime/RuntimeError.h"
#include "registers/KoHaku.h"
#include "registers/frmHaku.h"
#include "registers/frmKoHakutulos.h"

#include <QFileInfo>

using namespace hakutesti;

namespace {

class Haku : public HakuTest {
  protected:
    frmHaku& avaaHaku(const QString& avain = QStringLiteral("myyjäkortisto")) {
        KoGlobaalit::gHakuKohde = avain;
        frmHaku& w = forms::instance<frmHaku>();
        w.Show();
        return w;
    }
    void aseta(frmHaku& w, const QString& kentta, const QString& op, const QString& ehto) {
        h->choose(w.lstKentta, kentta);
        h->choose(w.lstOperaattori, op);
        w.txtEhto.setText(ehto);
    }
};

TEST_F(Haku, DialogListsTheRecordsetFieldsAndStartsWithLikeStar) {
    frmHaku& w = avaaHaku();
    ASSERT_EQ(w.lstKentta.ListCount(), 9);
    EXPECT_EQ(w.lstKentta.Text(), "Nimi");
    EXPECT_EQ(w.lstSQL.List(8), "Ostanut mk");
    EXPECT_EQ(w.lstOperaattori.items(), QStringList({"=", "LIKE", ">", ">=", "<", "<=", "<>"}));
    EXPECT_EQ(w.lstOperaattori.Text(), "LIKE");
    EXPECT_EQ(w.txtEhto.Text(), "*");
    EXPECT_TRUE(w.pnlSql.Visible());
}

TEST_F(Haku, FindFirstNextAndPreviousWrapAroundOnYes) {
    naytaNakymat();
    frmHaku& w = avaaHaku();
    aseta(w, "Paikka", "LIKE", "*Turku");
    h->click(w.cmdEtsi[0]);
    EXPECT_EQ(nykyinenNimi(), "Pelkola");
    h->click(w.cmdEtsi[1]);
    EXPECT_EQ(nykyinenNimi(), "Aalto Ab");
    h->expectMsgBox("Ei löytynyt. Haetaanko alusta?", forms::vbYes);
    h->click(w.cmdEtsi[1]);
    EXPECT_EQ(nykyinenNimi(), "Pelkola");
    h->expectMsgBox("Ei löytynyt. Haetaanko lopusta?", forms::vbYes);
    h->click(w.cmdEtsi[2]);
    EXPECT_EQ(nykyinenNimi(), "Aalto Ab");
    // No keeps the record and says nothing more.
    h->expectMsgBox("Ei löytynyt. Haetaanko alusta?", forms::vbNo);
    h->click(w.cmdEtsi[1]);
    EXPECT_EQ(nykyinenNimi(), "Aalto Ab");
    // The row view's data control follows the recordset.
    EXPECT_EQ(forms::instance<frmRivitila>().datKortisto.Recordset().Fields("Nimi").text(), "Aalto Ab");
    EXPECT_TRUE(w.Visible() || w.isLoaded());
}

TEST_F(Haku, ConditionsByFieldType) {
    struct Tapaus {
        const char* kentta;
        const char* op;
        const char* ehto;
        const char* loytyy; // "" when nothing is found
    } tapaukset[] = {
        {"Nimi", "=", "O'Brien", "O'Brien"}, // an apostrophe is part of the value
        {"Alennus", ">", "10", "Kari Oy"},   // a double field takes the value as typed
        {"Numero", "=", "998", "O'Brien"},   // a text of digits compares as text
        {"Nimi", "LIKE", "?ari*", "Kari Oy"}, {"Nimi", "=", "Ei ketään", ""},
    };
    frmHaku& w = avaaHaku();
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.ehto);
        KoGlobaalit::gKortistoRs.MoveFirst();
        aseta(w, t.kentta, t.op, QString::fromUtf8(t.ehto));
        if (!*t.loytyy) h->expectMsgBox("Ei Löytynyt");
        h->click(w.cmdEtsi[0]);
        EXPECT_EQ(nykyinenNimi(), *t.loytyy ? QString::fromUtf8(t.loytyy) : QStringLiteral("Oy"));
    }
}

TEST_F(Haku, SettingsAreWrittenBeforeTheSearchAndReadBackPerKey) {
    frmHaku& w = avaaHaku();
    aseta(w, "Alennus", ">", "ei numero");
    h->click(w.cmdEtsi[0]);
    // The malformed condition is reported and the dialog stays; the settings were kept.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].moduuli, "frmHaku");
    EXPECT_TRUE(w.isLoaded());
    const QString tiedosto = company + "hakurajaus-myyjäkortisto.oma";
    ASSERT_TRUE(QFileInfo::exists(tiedosto));
    EXPECT_EQ(EuroBasYht2::fe_LueIni(tiedosto, "", "txtEhto"), "ei numero");

    h->click(w.cmdPeruuta);
    frmHaku& uusi = avaaHaku();
    EXPECT_EQ(uusi.lstKentta.Text(), "Alennus");
    EXPECT_EQ(uusi.lstOperaattori.Text(), ">");
    EXPECT_EQ(uusi.txtEhto.Text(), "ei numero");
    // Another key has its own settings: the dialog starts afresh for it.
    uusi.Hide();
    KoGlobaalit::gHakuKohde = "mytiavaa";
    uusi.Show(forms::vbModeless);
    EXPECT_EQ(uusi.Tag(), "mytiavaa");
    EXPECT_EQ(uusi.txtEhto.Text(), "*");
}

TEST_F(Haku, ResultListShowsMatchesAndValittuMovesTheRegister) {
    frmRivitila& rivit = naytaNakymat();
    frmHaku& w = avaaHaku();
    // LIKE '*' lists every record whose field is not Null.
    aseta(w, "Muistio", "LIKE", "*");
    h->click(w.cmdOK);
    EXPECT_FALSE(w.Visible());
    frmKoHakutulos* tulos = forms::loadedInstance<frmKoHakutulos>();
    ASSERT_NE(tulos, nullptr);
    EXPECT_TRUE(tulos->Visible());
    db::Recordset rs = tulos->datHakutulos.Recordset();
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 4);
    // A separate recordset: the register has not moved.
    EXPECT_EQ(nykyinenNimi(), "Oy");

    // Taking over the row of Kari Oy (a double, a date, an empty memo) moves the register.
    tulos->grdHakutulos.setCurrentRow(1);
    ASSERT_EQ(tulos->datHakutulos.Recordset().Fields("Nimi").text(), "Kari Oy");
    h->click(tulos->cmdValitse);
    EXPECT_EQ(nykyinenNimi(), "Kari Oy");
    EXPECT_EQ(rivit.datKortisto.Recordset().Fields("Nimi").text(), "Kari Oy");
    EXPECT_EQ(forms::loadedInstance<frmKoHakutulos>(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(company + "mykort"));
}

TEST_F(Haku, ResultRowThatTheRegisterCannotMatchIsToldAndTheResultStays) {
    naytaNakymat();
    // Another workstation adds a card after this one opened the register.
    kanta.Execute("INSERT INTO Asiakkaat (Nimi, Paikka) VALUES ('Uusi Oy', '20100 Turku')");
    frmHaku& w = avaaHaku();
    aseta(w, "Paikka", "LIKE", "*Turku");
    h->click(w.cmdOK);
    frmKoHakutulos* tulos = forms::loadedInstance<frmKoHakutulos>();
    ASSERT_NE(tulos, nullptr);
    tulos->grdHakutulos.setCurrentRow(2);
    ASSERT_EQ(tulos->datHakutulos.Recordset().Fields("Nimi").text(), "Uusi Oy");
    h->expectMsgBox("ei löydy kortistosta");
    h->click(tulos->cmdValitse);
    EXPECT_EQ(nykyinenNimi(), "Oy"); // the register stays where it was
    ASSERT_EQ(forms::loadedInstance<frmKoHakutulos>(), tulos);
    EXPECT_TRUE(tulos->Visible());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Haku, RowWithNullsIsFoundAndEqualRowsGiveTheFirst) {
    kanta.Execute("INSERT INTO Asiakkaat (Nimi, Paikka) VALUES ('Pelkola', '20100 Turku')");
    kanta.Execute("INSERT INTO Asiakkaat (Nimi, Paikka) VALUES ('Pelkola', '20100 Turku')");
    avaaRekisteri();
    naytaNakymat();
    KoRajaus::Hae("[Numero] IS NULL");
    frmKoHakutulos* tulos = forms::loadedInstance<frmKoHakutulos>();
    ASSERT_NE(tulos, nullptr);
    tulos->grdHakutulos.setCurrentRow(1);
    h->click(tulos->cmdValitse);
    // Two equal records cannot be told apart: the first of them becomes current.
    EXPECT_EQ(KoGlobaalit::gKortistoRs.AbsolutePosition(), 5);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Haku, NothingFoundGivesAMessageAndNoWindow) {
    h->expectMsgBox("Ei löytyneitä !");
    KoRajaus::Hae("[Nimi] = 'Ei ketään'");
    EXPECT_EQ(forms::loadedInstance<frmKoHakutulos>(), nullptr);
}

TEST_F(Haku, SqlPanelFilterWithOrderBy) {
    frmHaku& w = avaaHaku();
    w.txtSQL.setText("[Numero] BETWEEN '1001' AND '1099' ORDER BY Nimi DESC");
    h->click(w.cmdSQL);
    frmKoHakutulos* tulos = forms::loadedInstance<frmKoHakutulos>();
    ASSERT_NE(tulos, nullptr);
    QStringList nimet;
    for (db::Recordset rs = alusta(tulos->datHakutulos.Recordset().Clone()); !rs.Eof(); rs.MoveNext())
        nimet << rs.Fields("Nimi").text();
    EXPECT_EQ(nimet, QStringList({"Pelkola", "Oy", "Kari Oy", "Aalto Ab"}));
    // The register recordset keeps no filter of its own from the search.
    EXPECT_TRUE(KoGlobaalit::gKortistoRs.Filter().isEmpty());
}

// A condition nested past the limit is refused as a syntax error through the dialog's own
// report, and a megabyte of OR terms finds its record: the program goes on either way.
TEST_F(Haku, DeeplyNestedOrHugeConditionsAreRefusedOrFound) {
    frmHaku& w = avaaHaku();
    QString syva;
    for (int i = 0; i < 5000; ++i)
        syva += '(';
    syva += "[Nimi] = 'Pelkola'";
    for (int i = 0; i < 5000; ++i)
        syva += ')';
    w.txtSQL.setText(syva);
    h->click(w.cmdSQL);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].virhe, korvio::err::SyntaxErrorInQuery);
    EXPECT_EQ(forms::loadedInstance<frmKoHakutulos>(), nullptr);

    QString ketju = "[Nimi] = 'Pelkola'";
    for (int i = 0; ketju.size() < (1 << 20); ++i)
        ketju += QStringLiteral(" OR [Numero] = 'ei-tallaista-asiakasta-%1'").arg(i);
    frmHaku& taas = avaaHaku();
    taas.txtSQL.setText(ketju);
    h->click(taas.cmdSQL);
    frmKoHakutulos* tulos = forms::loadedInstance<frmKoHakutulos>();
    ASSERT_NE(tulos, nullptr);
    db::Recordset rs = alusta(tulos->datHakutulos.Recordset().Clone());
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields("Nimi").text(), "Pelkola");
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(Haku, DoubleClickingAFieldAddsItToTheSqlText) {
    frmHaku& w = avaaHaku();
    w.txtSQL.setText("x");
    h->choose(w.lstSQL, "Paikka");
    h->dblClick(w.lstSQL);
    EXPECT_EQ(w.txtSQL.Text(), "x [Paikka]");
}

TEST_F(Haku, FiltersThatWouldChangeDataChangeNothing) {
    const char* ehdot[] = {
        "1=1; DELETE FROM Asiakkaat",
        "1=1) ; DROP TABLE Asiakkaat; --",
        "Nimi IN (SELECT Nimi FROM Asiakkaat); UPDATE Asiakkaat SET Nimi = 'x'",
    };
    for (const char* ehto : ehdot) {
        SCOPED_TRACE(ehto);
        reports.clear();
        KoRajaus::Hae(QString::fromUtf8(ehto));
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, 21);
    }
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat"),
              QStringList({"Oy", "Pelkola", "Kari Oy", "O'Brien", "Aalto Ab"}));
}

// The delivery-note list shows two fields under other names and has no SQL panel; its
// search still moves the list and the list's data control with it.
TEST_F(Haku, OrderListSearchMovesTheListRecordset) {
    kanta.Execute(
        "CREATE TABLE Läheteotsikot (Laskuntunniste TEXT(20), Laskunnumero TEXT(20), Nimi TEXT(50))");
    kanta.Execute("INSERT INTO Läheteotsikot VALUES ('1', '500', 'A')");
    kanta.Execute("INSERT INTO Läheteotsikot VALUES ('2', '501', 'B')");
    kanta.Execute("INSERT INTO Läheteotsikot VALUES ('3', '502', 'C')");
    class frmLista : public forms::Form {
      public:
        frmLista() : Form("frmVanhatLahetteet") {}
        forms::DataControl dat{this, "dat", {0, 0, 100, 100}};
    };
    frmLista lista;
    lista.Load();
    // The lists are queries read whole, newest first.
    lista.dat.setRecordset(
        kanta.OpenRecordset("SELECT * FROM Läheteotsikot ORDER BY Laskuntunniste DESC", db::dbOpenSnapshot));
    KoGlobaalit::gKortistoRs = lista.dat.Recordset();
    frmHaku& w = avaaHaku("navok-lähete");
    w.cmdOK.setVisible(false);
    EXPECT_FALSE(w.pnlSql.Visible());
    EXPECT_EQ(w.lstKentta.List(0), "Lähetenumero");
    EXPECT_EQ(w.lstKentta.List(1), "Tilausnumero");
    aseta(w, "Tilausnumero", "=", "502");
    h->click(w.cmdEtsi[0]);
    EXPECT_EQ(lista.dat.Recordset().Fields("Nimi").text(), "C");
    aseta(w, "Lähetenumero", "=", "2");
    h->click(w.cmdEtsi[0]);
    EXPECT_EQ(lista.dat.Recordset().Fields("Nimi").text(), "B");
    EXPECT_TRUE(reports.isEmpty());
    lista.Unload();
}

} // namespace

namespace {

// A row chosen in the result of an order list's SQL search becomes the list's current row.
TEST_F(Haku, ResultRowOfAnOrderListPositionsTheList) {
    kanta.Execute("CREATE TABLE Myyntitilausotsikot (Tilausnumero TEXT(20), Pvm TEXT(20), Summa DOUBLE)");
    kanta.Execute("INSERT INTO Myyntitilausotsikot VALUES ('100', '1.2.2024', 10.5)");
    kanta.Execute("INSERT INTO Myyntitilausotsikot VALUES ('101', '2.2.2024', 20.25)");
    kanta.Execute("INSERT INTO Myyntitilausotsikot VALUES ('102', '3.2.2024', 30)");
    forms::DataControl* dat = nullptr;
    class frmLista : public forms::Form {
      public:
        frmLista() : Form("frmVanhatMyyntitilaukset") {}
        forms::DataControl dat{this, "dat", {0, 0, 100, 100}};
    };
    frmLista lista;
    lista.Load();
    dat = &lista.dat;
    dat->setRecordset(kanta.OpenRecordset("SELECT * FROM Myyntitilausotsikot", db::dbOpenSnapshot));
    KoGlobaalit::gKortistoRs = dat->Recordset();
    frmHaku& w = avaaHaku("mytiavaa");
    w.cmdOK.setVisible(false);
    w.txtSQL.setText("[Summa] > 15");
    h->click(w.cmdSQL);
    frmKoHakutulos* tulos = forms::loadedInstance<frmKoHakutulos>();
    ASSERT_NE(tulos, nullptr);
    tulos->grdHakutulos.setCurrentRow(1);
    h->click(tulos->cmdValitse);
    EXPECT_EQ(dat->Recordset().Fields("Tilausnumero").text(), "102");
    EXPECT_EQ(forms::loadedInstance<frmKoHakutulos>(), nullptr);
    EXPECT_TRUE(reports.isEmpty());
    lista.Unload();
}

} // namespace
