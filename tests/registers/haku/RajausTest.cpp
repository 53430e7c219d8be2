// The subset window: subsets by field condition and by free SQL, ordering, the currency
// captions, refusal of SQL that would change data, and the subset saved to a new database.
#include "HakuFixture.h"

#include "foundation/EuroBasYht2.h"
#include "registers/KoHaku.h"
#include "registers/frmHaku.h"
#include "registers/frmKoHakutulos.h"
#include "registers/frmRajattu.h"
#include "registers/frmRajaus.h"

#include "platform/os/Clipboard.h"

#include <QFileInfo>

using namespace hakutesti;

namespace {

class Rajaus : public HakuTest {
  protected:
    // Routines installed by a test do not outlive it.
    void TearDown() override {
        KoRajaus::liitokset() = {};
        HakuTest::TearDown();
    }
    QStringList osajoukonNimet() {
        frmRajattu* w = forms::loadedInstance<frmRajattu>();
        if (!w) return {"(ei ikkunaa)"};
        QStringList nimet;
        for (db::Recordset rs = alusta(w->datRajattu.Recordset().Clone()); !rs.Eof(); rs.MoveNext())
            nimet << rs.Fields("Nimi").text();
        return nimet;
    }
};

TEST_F(Rajaus, FieldConditionDialogShowsTheSubset) {
    struct Tapaus {
        const char* kentta;
        const char* op;
        const char* ehto;
        QStringList nimet;
    } tapaukset[] = {
        {"Paikka", ">=", "20000", {"Pelkola", "O'Brien", "Aalto Ab"}},
        {"Nimi", "=", "O'Brien", {"O'Brien"}},
        {"Alennus", ">", "5", {"Kari Oy", "Aalto Ab"}},
        {"Nimi", "LIKE", "*Oy", {"Oy", "Kari Oy"}},
        {"Nimi", "=", "Ei ketään", {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.ehto);
        frmRajaus& d = forms::instance<frmRajaus>();
        d.Show();
        ASSERT_EQ(d.lstOperaattori.Text(), "=");
        h->choose(d.lstKentta, t.kentta);
        h->choose(d.lstOperaattori, t.op);
        d.txtEhto.setText(QString::fromUtf8(t.ehto));
        h->click(d.cmdOK);
        EXPECT_EQ(forms::loadedInstance<frmRajaus>(), nullptr);
        // An empty subset is an empty grid, without a message.
        EXPECT_EQ(osajoukonNimet(), t.nimet);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Rajaus, SqlConditionWithOrderByOrdersAndCaptionsCarryTheCurrency) {
    KoRajaus::RajausSQL("[Paikka] LIKE '*Turku' OR [Alennus] > 10 ORDER BY [Nimi]");
    EXPECT_EQ(osajoukonNimet(), QStringList({"Aalto Ab", "Kari Oy", "Pelkola"}));
    EXPECT_EQ(KoRajaus::gRajausEhto, "[Paikka] LIKE '*Turku' OR [Alennus] > 10 ORDER BY [Nimi]");
    frmRajattu* w = forms::loadedInstance<frmRajattu>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible());
    EXPECT_EQ(w->grdRajattu.Columns(8).Caption(), "Ostanut " + EuroBasYht2::fe_Rahayksikko());
    EXPECT_EQ(w->grdRajattu.Columns(0).Caption(), "Nimi");
    // No label routine is installed here: "Tarrat arkille" is greyed and says why.
    EXPECT_FALSE(w->mnuMyyjaTarratArkille.Enabled());
    EXPECT_FALSE(w->mnuMyyjaTarratArkille.ToolTipText().isEmpty());
    // Its own close box does not close it; a new subset replaces it.
    EXPECT_FALSE(h->close(*w));
    KoRajaus::RajausSQL("[Nimi] = 'Oy'");
    EXPECT_EQ(osajoukonNimet(), QStringList({"Oy"}));
    EXPECT_TRUE(QFileInfo::exists(company + "levarkor.oma"));
}

TEST_F(Rajaus, SubsetIsALiveQueryOfTheRegisterTable) {
    KoRajaus::RajausSQL("[Paikka] LIKE '00100*'");
    frmRajattu* w = forms::loadedInstance<frmRajattu>();
    ASSERT_NE(w, nullptr);
    // A row written through the subset lands in the register table.
    db::Recordset rs = w->datRajattu.Recordset();
    rs.AddNew();
    rs.Fields("Nimi") = QStringLiteral("Uusi");
    rs.Fields("Paikka") = QStringLiteral("00100 Helsinki");
    rs.Update();
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat WHERE Nimi = 'Uusi'"), QStringList({"Uusi"}));
}

TEST_F(Rajaus, SqlThatWouldChangeDataIsRefused) {
    const char* ehdot[] = {
        "1=1; DELETE FROM Asiakkaat",
        "1=1; DROP TABLE Asiakkaat",
        "1=0 UNION SELECT * FROM Asiakkaat; UPDATE Asiakkaat SET Nimi = 'x'",
        "Nimi = 'a'; INSERT INTO Asiakkaat (Nimi) VALUES ('x')",
    };
    for (const char* ehto : ehdot) {
        SCOPED_TRACE(ehto);
        reports.clear();
        // Through the dialog's own "Suorita", as the user runs it.
        frmRajausSQL& d = forms::instance<frmRajausSQL>();
        d.Show();
        d.txtSQL[3].setText(QString::fromUtf8(ehto));
        h->click(d.cmdOK[3]);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, 22);
        EXPECT_EQ(reports[0].rutiini, "RajausSQL");
        EXPECT_EQ(forms::loadedInstance<frmRajattu>(), nullptr);
    }
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat"),
              QStringList({"Oy", "Pelkola", "Kari Oy", "O'Brien", "Aalto Ab"}));
}

// What the problem window tells of a condition that is refused or wrong is Finnish that says
// what is wrong with it: a second statement after the condition, a date that is none, a text,
// name or date left open, what is missing where the condition stops short, a whole number too
// large. The condition is typed into the subset dialog and into the search dialog's SQL panel,
// as the user types it, and both tell it alike, with the same number.
TEST_F(Rajaus, ARefusedOrWrongSqlConditionIsToldInFinnish) {
    QStringList tekstit;
    EuroBasYht2::pulmaHooks().naytaPulma = [&](const QString& teksti, const QString&) {
        tekstit << teksti;
        return true;
    };
    const QString toinenLause =
        "Ehdossa ei voi olla toista lausetta. Puolipisteen (;) jälkeen on toinen lause.";
    const QString paivamaara =
        "Syntaksivirhe kyselylausekkeessa: virheellinen päivämäärä #32/13/2024# (muoto "
        "#kk/pp/vvvv#, #pp.kk.vvvv# tai #vvvv-kk-pp#).";
    const QString sulkuPuuttuu = "Syntaksivirhe (sulkeva sulkumerkki ')' puuttuu) kyselylausekkeen lopussa.";
    const QString nimiPuuttuu = "Syntaksivirhe (kentän nimi puuttuu) kyselylausekkeen lopussa.";
    const struct {
        const char* ehto;
        QString kerrottu;
        int numero;
    } tapaukset[] = {
        {"Numero = 1; DELETE FROM Asiakkaat", toinenLause, 3142},
        {"Numero = 1; SELECT 2", toinenLause, 3142},
        {"Numero = 1 ORDER BY Nimi; DELETE FROM Asiakkaat", toinenLause, 3142},
        {"Numero > #32/13/2024#", paivamaara, 3075},
        {"Nimi = 'Oy", "Syntaksivirhe (operaattori puuttuu tai teksti jää auki) kyselylausekkeessa ''Oy'.",
         3075},
        {"[Nimi = 'Oy'", "Syntaksivirhe (nimi jää auki) kyselylausekkeessa '[Nimi = 'Oy''.", 3075},
        {"Pvm > #1.2.2026", "Syntaksivirhe (päivämäärä jää auki) kyselylausekkeessa '#1.2.2026'.", 3075},
        // A condition that stops short: what is missing at its end.
        {"(Numero = '1001'", sulkuPuuttuu, 3075},
        {"Left(Nimi, 2", sulkuPuuttuu, 3075},
        {"Numero =", "Syntaksivirhe (operaattorin '=' jälkeen puuttuu arvo) kyselylausekkeen lopussa.", 3075},
        // Cut right after a qualifier's dot, as in the statement the condition ends.
        {"Asiakkaat.", nimiPuuttuu, 3075},
        {"(Asiakkaat.", nimiPuuttuu, 3075},
        {"Numero IN (SELECT A.", nimiPuuttuu, 3075},
        {"Abs(-9223372036854775808) > 0", "Ylivuoto: luku on liian suuri (funktio Abs)", 6},
        {"Round(Alennus, 339) > 0", "Virheellinen toimintokutsu tai argumentti (funktio Round)", 5},
        {"Round(Alennus, -2147483649) > 0", "Ylivuoto: luku on liian suuri (funktio Round)", 6},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.ehto);
        tekstit.clear();
        frmRajausSQL& d = forms::instance<frmRajausSQL>();
        d.Show();
        d.txtSQL[0].setText("");
        h->type(d.txtSQL[0], QString::fromUtf8(t.ehto));
        h->click(d.cmdOK[0]);
        EXPECT_EQ(forms::loadedInstance<frmRajattu>(), nullptr);

        KoGlobaalit::gHakuKohde = "myyjäkortisto";
        frmHaku& w = forms::instance<frmHaku>();
        w.Show();
        w.txtSQL.setText("");
        h->type(w.txtSQL, QString::fromUtf8(t.ehto));
        h->click(w.cmdSQL);
        EXPECT_EQ(forms::loadedInstance<frmKoHakutulos>(), nullptr);

        ASSERT_EQ(tekstit.size(), 2);
        const QString alku = t.kerrottu + QStringLiteral("\r\n(virhe %1)\r\n").arg(t.numero);
        for (const QString& teksti : tekstit) {
            EXPECT_TRUE(teksti.startsWith(alku)) << teksti.toStdString();
            EXPECT_FALSE(teksti.contains(QChar(0xC3))) << teksti.toStdString(); // no UTF-8 read as Latin-1
        }
    }
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat").size(), 5);
}

TEST_F(Rajaus, SqlDialogKeepsItsConditionsAndDropsListEntries) {
    frmRajausSQL& d = forms::instance<frmRajausSQL>();
    d.Show();
    EXPECT_EQ(d.lstKentta.List(0), "[Nimi]");
    EXPECT_EQ(d.lstOperaattori.List(1), "LIKE '**'");
    EXPECT_EQ(d.lstConcat.items(), QStringList({"AND", "OR", "AND NOT", "OR NOT", "NOT"}));
    h->choose(d.lstKentta, "[Paikka]");
    d.pudota(d.lstKentta, 2);
    h->choose(d.lstOperaattori, "LIKE '**'");
    d.pudota(d.lstOperaattori, 2);
    EXPECT_EQ(d.txtSQL[2].Text(), "[Paikka] LIKE '**'");
    // A double click drops into the box that last had the focus.
    d.txtSQL[5].SetFocus();
    h->choose(d.lstConcat, "AND NOT");
    h->dblClick(d.lstConcat);
    EXPECT_EQ(d.txtSQL[5].Text(), "AND NOT");
    h->click(d.cmdTallenna);
    EXPECT_TRUE(d.isLoaded());
    d.Unload();
    frmRajausSQL& uusi = forms::instance<frmRajausSQL>();
    EXPECT_EQ(uusi.txtSQL[2].Text(), "[Paikka] LIKE '**'");
    EXPECT_EQ(uusi.txtSQL[5].Text(), "AND NOT");
    EXPECT_TRUE(QFileInfo::exists(company + "sqlasiak.oma"));
}

TEST_F(Rajaus, SubsetSavedToAnotherDatabaseHoldsTheRowsMeetingTheConditionNow) {
    KoRajaus::RajausSQL("[Paikka] LIKE '*Turku'");
    // A row that meets the condition after the subset was shown is saved too.
    kanta.Execute(
        "INSERT INTO Asiakkaat (Nimi, Paikka, Alennus, Pvm) VALUES ('Myöhempi', '20100 Turku', 1.5, "
        "#2025-02-03#)");
    const QString polku = scratch.path() + "/osa.kvx";
    {
        // An existing file is replaced whole.
        db::Database vanha = db::CreateDatabase(polku);
        vanha.Execute("CREATE TABLE Vanha (X TEXT(10))");
        vanha.Close();
    }
    h->expectFileDialog(polku);
    h->expectMsgBox("Tiedosto " + polku + " on jo olemassa.", forms::vbYes);
    h->expectInputBox("Minkänimisen taulun luon tietokantaan?", "Turku");
    h->click(forms::instance<frmRajattu>().mnuTiedostoTallennaOsaToiseksi);
    EXPECT_TRUE(reports.isEmpty());
    db::Database osa = db::OpenDatabase(polku);
    EXPECT_EQ(osa.getTableDefs().names(), QStringList({"Turku"}));
    EXPECT_EQ(sarake("SELECT Nimi FROM Turku", &osa), QStringList({"Pelkola", "Aalto Ab", "Myöhempi"}));
    // Field types come along: numbers and dates stay numbers and dates.
    db::Recordset rs = osa.OpenRecordset("SELECT * FROM Turku WHERE Nimi = 'Aalto Ab'", db::dbOpenSnapshot);
    EXPECT_EQ(rs.Fields("Alennus").Type(), db::dbDouble);
    EXPECT_DOUBLE_EQ(rs.Fields("Alennus").asDouble(), 7.25);
    EXPECT_EQ(rs.Fields("Pvm").asDate(), QDate(2023, 12, 31));
    EXPECT_EQ(rs.Fields("Kpl").asInt(), 3);
    osa.Close();
}

TEST_F(Rajaus, SavingIsCancelledOrRefusedWithoutHarm) {
    KoRajaus::RajausSQL("[Nimi] LIKE '*Oy'");
    frmRajattu& w = forms::instance<frmRajattu>();
    // Cancel in the file dialog ends quietly.
    h->expectFileDialog("");
    h->click(w.mnuTiedostoTallennaOsaToiseksi);
    // No table name: nothing is written.
    const QString polku = scratch.path() + "/ei.kvx";
    h->expectFileDialog(polku);
    h->expectInputBoxCancel("Minkänimisen taulun");
    h->expectMsgBox("En tallentanut.");
    h->click(w.mnuTiedostoTallennaOsaToiseksi);
    EXPECT_FALSE(QFileInfo::exists(polku));
    EXPECT_TRUE(reports.isEmpty());
    // The register's own database is never deleted to make room for the copy.
    h->expectFileDialog(KoGlobaalit::gdbKortisto);
    h->expectMsgBox("on jo olemassa", forms::vbYes);
    h->expectInputBox("Minkänimisen taulun", "Asiakkaat");
    h->click(w.mnuTiedostoTallennaOsaToiseksi);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 7);
    EXPECT_EQ(sarake("SELECT Nimi FROM Asiakkaat").size(), 5);
}

} // namespace

namespace {

TEST_F(Rajaus, SubsetCopiedToTheClipboardAsAListAndAsCards) {
    KoRajaus::asenna();
    KoRajaus::RajausSQL("[Nimi] LIKE '*Oy' ORDER BY [Nimi]");
    frmRajattu& w = forms::instance<frmRajattu>();
    ASSERT_TRUE(w.mnuKopioiLeikepoydalle.Visible());
    h->click(w.mnuKopioiLeikepoydalle);
    // One line per row, tabs between values, the memo's line break as blanks, no heading.
    const QStringList rivit = os::clipboardText().split("\r\n");
    ASSERT_EQ(rivit.size(), 3);
    EXPECT_TRUE(rivit[0].startsWith("Kari Oy\t00100 Helsinki\t1003\t12,5\t7\t"));
    EXPECT_TRUE(rivit[1].startsWith("Oy\t00100 Helsinki\t1001\t"));
    EXPECT_TRUE(rivit[1].contains("\trivi1  rivi2\t"));
    EXPECT_EQ(rivit[2], "");
    const QStringList kortit = KoRajaus::fe_RsKortteina(w.datRajattu.Recordset()).split("\r\n");
    EXPECT_EQ(kortit[0], "Nimi\tKari Oy\tOy");
    EXPECT_EQ(kortit[2], "Numero\t1003\t1001");
    // An empty subset has nothing to copy.
    KoRajaus::RajausSQL("[Nimi] = 'Ei ketään'");
    h->expectMsgBox("Ei tulostettavia rivejä.");
    h->click(forms::instance<frmRajattu>().mnuKopioiLeikepoydalle);
}

} // namespace
