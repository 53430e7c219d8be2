// The family's database, table-array and grid-input routines: the rescue into a new file,
// a table restored from its sorted copy in one transaction, the record probe, the confirmed
// delete, a row inserted into a table array and typed grid values checked by field type.
#include "family/reports/helpers/Taulurutiinit.h"

#include "platform/db/Database.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "tests/support/YritysFixture.h"

#include <QFile>

namespace {

class Taulurutiinit : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        polku = company + "kanta.kvx";
        d = db::CreateDatabase(polku);
    }
    void TearDown() override {
        d.Close();
        YritysTesti::TearDown();
    }
    QStringList sarake(const QString& sql, const QString& kanta = QString()) {
        db::Database k = kanta.isEmpty() ? d : db::OpenDatabase(kanta);
        QStringList l;
        db::Recordset rs = k.OpenRecordset(sql, db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            l << rs.Fields(0).text();
        return l;
    }
    QString polku;
    db::Database d;
};

TEST_F(Taulurutiinit, RescueCopiesEveryTableScratchTablesToo) {
    d.Execute("CREATE TABLE Laskut (Numero TEXT(20), Summa DOUBLE, Muistio MEMO)");
    d.Execute("INSERT INTO Laskut VALUES ('1', 10.5, 'pitkä teksti')");
    d.Execute("INSERT INTO Laskut VALUES ('2', NULL, '')");
    d.Execute("CREATE TABLE zzApu (Arvo LONG)");
    d.Execute("INSERT INTO zzApu VALUES (7)");
    d.Execute("CREATE TABLE MSysJotain (X LONG)");
    const QString uusi = company + "pelastettu.kvx";
    QFile vanha(uusi);
    ASSERT_TRUE(vanha.open(QIODevice::WriteOnly));
    vanha.write("vanha tiedosto, ei tietokanta");
    vanha.close();

    EuroBasYht2::se_PelastaTietokanta2(polku, uusi);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    db::Database u = db::OpenDatabase(uusi);
    EXPECT_EQ(u.getTableDefs().names(), (QStringList{"Laskut", "zzApu"}));
    EXPECT_EQ(sarake("SELECT Numero & '|' & Summa & '|' & Muistio FROM Laskut", uusi),
              (QStringList{"1|10,5|pitkä teksti", "2||"}));
    EXPECT_EQ(sarake("SELECT Arvo FROM zzApu", uusi), QStringList{"7"});
    EXPECT_EQ(u.getTableDefs()["Laskut"].Fields()["Summa"].Type(), db::dbDouble);
    u.Close();

    // A source without tables of its own gives an empty database; a source that is no
    // database is reported under the routine's own triple.
    const QString tyhja = company + "tyhja.kvx";
    db::CreateDatabase(tyhja).Close();
    EuroBasYht2::se_PelastaTietokanta2(tyhja, company + "tyhja2.kvx");
    EXPECT_TRUE(db::OpenDatabase(company + "tyhja2.kvx").getTableDefs().names().isEmpty());
    EuroBasYht2::se_PelastaTietokanta2(company + "eiole.kvx", company + "x.kvx");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9049);
    EXPECT_EQ(reports[0].moduuli, "euro");
    EXPECT_EQ(reports[0].rutiini, "se_PelastaTietokanta2");
}

TEST_F(Taulurutiinit, SortedTableIsRestoredInOneTransaction) {
    d.Execute("CREATE TABLE T (Nimi TEXT(20), Paikka TEXT(20))");
    for (auto [n, p] : {std::pair{"Bertta", "Oulu"}, {"Aatu", "Turku"}, {"Aatu", "Espoo"}, {"Öhman", "Vaasa"}})
        d.Execute(QString("INSERT INTO T VALUES ('%1', '%2')").arg(n, p));
    struct {
        const char* kentta1;
        const char* suunta1;
        const char* kentta2;
        const char* suunta2;
        QStringList odotus;
    } const tapaukset[] = {
        {"Nimi", "ASC", "Paikka", "DESC", {"Aatu/Turku", "Aatu/Espoo", "Bertta/Oulu", "Öhman/Vaasa"}},
        {"Nimi", "DESC", "Paikka", "ASC", {"Öhman/Vaasa", "Bertta/Oulu", "Aatu/Espoo", "Aatu/Turku"}},
        // Without a second field the first alone orders.
        {"Paikka", "ASC", "", "DESC", {"Aatu/Espoo", "Bertta/Oulu", "Aatu/Turku", "Öhman/Vaasa"}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.suunta1);
        // The rows in the reverse of the wanted order, so the stored order proves the sort.
        d.Execute("SELECT * INTO zzT FROM T ORDER BY Paikka DESC");
        EuroBasYht2::se_PalautaTauluAakkostettunaQfx(polku, "T", "zzT", t.kentta1, t.suunta1, t.kentta2, t.suunta2);
        EXPECT_EQ(sarake("SELECT Nimi & '/' & Paikka FROM T"), t.odotus);
        EXPECT_FALSE(d.hasTable("zzT"));
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();

    // A refill that fails leaves the table with its rows and the copy where it was.
    d.Execute("CREATE UNIQUE INDEX Ainoa ON T (Nimi, Paikka)");
    d.Execute("SELECT * INTO zzT FROM T");
    d.Execute("INSERT INTO zzT VALUES ('Aatu', 'Espoo')");
    EuroBasYht2::se_PalautaTauluAakkostettunaQfx(polku, "T", "zzT", "Nimi", "ASC", "", "");
    EXPECT_EQ(sarake("SELECT Nimi FROM T").size(), 4);
    EXPECT_TRUE(d.hasTable("zzT"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2012);
    EXPECT_EQ(reports[0].moduuli, "euro:se_PalautaTauluAakkostettunaQfx");
    EXPECT_TRUE(reports[0].rutiini.startsWith("INSERT INTO [T]")) << reports[0].rutiini.toStdString();

    // A table that is not there (its name compared with case): nothing to empty, the
    // insert fails and is reported.
    reports.clear();
    EuroBasYht2::se_PalautaTauluAakkostettunaQfx(polku, "t", "zzT", "Nimi", "ASC", "", "");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(sarake("SELECT Nimi FROM T").size(), 4);
}

TEST_F(Taulurutiinit, RecordProbeAndConfirmedDelete) {
    d.Execute("CREATE TABLE K (Numero TEXT(10), Nimi TEXT(20), Paikka TEXT(20))");
    EXPECT_FALSE(EuroBasYht2::fe_OnkoTietueita(polku, "K"));
    for (auto [n, m, p] : {std::tuple{"1", "Aatu", "Oulu"}, {"2", "Bertta", "Turku"}, {"3", "Cecilia", "Vaasa"}})
        d.Execute(QString("INSERT INTO K VALUES ('%1', '%2', '%3')").arg(n, m, p));
    EXPECT_TRUE(EuroBasYht2::fe_OnkoTietueita(polku, "K"));
    EXPECT_FALSE(EuroBasYht2::fe_OnkoTietueita(polku, "SELECT * FROM K WHERE Numero = '9'"));
    EXPECT_FALSE(EuroBasYht2::fe_OnkoTietueita(polku, "EiTaulua"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 2025);
    EXPECT_EQ(reports[0].rutiini, polku + ":EiTaulua");

    db::Recordset rs = d.OpenRecordset("K", db::dbOpenDynaset);
    rs.MoveNext();
    h->expectMsgBox("Poistetaanko tietue Bertta, Turku", forms::vbNo);
    EXPECT_FALSE(EuroBasYhteinen::fe_PoistaTietue(rs));
    EXPECT_EQ(sarake("SELECT Numero FROM K"), (QStringList{"1", "2", "3"}));
    h->expectMsgBox("Poistetaanko tietue Bertta, Turku", forms::vbYes);
    EXPECT_TRUE(EuroBasYhteinen::fe_PoistaTietue(rs));
    EXPECT_EQ(rs["Numero"].text(), "3");
    // The last one deleted: the recordset stands on the new last record.
    h->expectMsgBox("PERUUTTAMATON POISTO", forms::vbYes);
    EXPECT_TRUE(EuroBasYhteinen::fe_PoistaTietue(rs));
    EXPECT_EQ(rs["Numero"].text(), "1");
    EXPECT_EQ(sarake("SELECT Numero FROM K"), QStringList{"1"});
}

QStringList rivit(const EuroBasYhteinen::Taulukko& t) {
    QStringList l;
    for (int r = t.riviAla(); r <= t.riviYla(); ++r) {
        QStringList s;
        for (int c = t.sarakeAla(); c <= t.sarakeYla(); ++c)
            s << (t(c, r).isValid() ? t(c, r).toString() : QStringLiteral("-"));
        l << s.join(',');
    }
    return l;
}

TEST_F(Taulurutiinit, RowInsertedIntoATableArray) {
    const auto taulukko = [](const QString& viimeinen) {
        // Columns 1 to 2, rows 5 to 8, with bounds that do not start at 0.
        EuroBasYhteinen::Taulukko t(1, 2, 5, 8);
        for (int r = 5; r <= 7; ++r) {
            t(1, r) = QString("a%1").arg(r);
            t(2, r) = QString("b%1").arg(r);
        }
        t(1, 8) = viimeinen;
        t(2, 8) = " 0 ";
        return t;
    };
    // A last row of "0" or the formatted zero counts as blank: no question.
    for (const char* tyhja : {"", "0", "0,00"}) {
        auto t = taulukko(tyhja);
        EuroBasYhteinen::se_TauLisaaEteen(t, 6);
        EXPECT_EQ(rivit(t), (QStringList{"a5,b5", ",", "a6,b6", "a7,b7"})) << tyhja;
    }
    auto t = taulukko("täysi");
    h->expectMsgBox("Taulukon viimeinen rivi ei ole tyhjä.", forms::vbNo);
    EuroBasYhteinen::se_TauLisaaEteen(t, 6);
    EXPECT_EQ(rivit(t).last(), "täysi, 0 ");
    // At the last row only that row is emptied.
    h->expectMsgBox("Viimeinen rivi ei tyhjä", forms::vbYes);
    EuroBasYhteinen::se_TauLisaaEteen(t, 8);
    EXPECT_EQ(rivit(t), (QStringList{"a5,b5", "a6,b6", "a7,b7", ","}));

    // Under XD column 6 keeps its row, and columns 6, 8 and 9 do not count in the test.
    Globaalit::gTuotekoodi = "XD";
    EuroBasYhteinen::Taulukko xd(5, 9, 0, 2);
    for (int c = 5; c <= 9; ++c)
        for (int r = 0; r <= 1; ++r)
            xd(c, r) = QString("%1%2").arg(c).arg(r);
    for (int c : {6, 8, 9})
        xd(c, 2) = "ei väliä";
    EuroBasYhteinen::se_TauLisaaEteen(xd, 0);
    EXPECT_EQ(rivit(xd), (QStringList{",60,,,", "50,61,70,80,90", "51,ei väliä,71,81,91"}));

    // Outside the bounds: reported.
    EuroBasYhteinen::Taulukko pieni(0, 0, 0, 0);
    EuroBasYhteinen::se_TauLisaaEteen(pieni, 3);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 7230);
}

class frmSyote : public forms::Form {
  public:
    frmSyote() : Form("frmSyote") { grdSyote.setDataSource(&datSyote); }
    forms::DataControl datSyote{this, "datSyote", {120, 2400, 3000, 300}};
    forms::TDBGrid grdSyote{this, "grdSyote", {120, 120, 5000, 2200}};
};

TEST_F(Taulurutiinit, TypedGridValuesCheckedAgainstTheirFields) {
    d.Execute("CREATE TABLE R (Kpl LONG, Hinta DOUBLE, Pvm DATETIME, Nimi TEXT(20))");
    d.Execute("INSERT INTO R VALUES (1, 1, NULL, 'x')");
    auto& f = forms::instance<frmSyote>();
    f.datSyote.setDatabaseName(polku);
    f.datSyote.setRecordSource("R");
    f.datSyote.Refresh();
    f.Show();
    for (int i = 0; i < 4; ++i)
        f.grdSyote.Columns(i).setCaption(QStringList{"Kpl", "Hinta", "Pvm", "Nimi"}[i]);
    // The check runs while a cell is being typed (a window calls it before the grid commits
    // the row): each case types into one cell of the row.
    struct {
        int sarake;
        const char* kirjoitettu;
        const char* viesti;
        QVariant arvo;
    } const tapaukset[] = {
        {0, "12a", "Kentässä Kpl saa olla vain numeroita", {}},
        {0, "-5", nullptr, -5.0},
        {1, "1,5x", "Kentässä Hinta saa olla vain numeroita ja , tai .", {}},
        {1, "1.234,5", nullptr, 1234.5},
        {2, "32.13.2024", "Kentän Pvm pitää olla päivämäärämuodossa esim. ", {}},
        {2, "5.3.2024", nullptr, {}},
        {3, "mitä vain 12a", nullptr, {}},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.kirjoitettu);
        f.grdSyote.SetFocus();
        f.grdSyote.setCurrentRow(0);
        f.grdSyote.setCol(t.sarake);
        h->type(f.grdSyote, t.kirjoitettu);
        if (t.viesti) h->expectMsgBox(t.viesti);
        EXPECT_EQ(EuroBasYht2::fe_GridOnkoSyoteViallinen(f.grdSyote, f.datSyote), t.viesti != nullptr);
        if (t.arvo.isValid()) {
            // The number put back is what the row stores.
            h->press(forms::vbKeyReturn);
            f.grdSyote.Update();
            db::Recordset rs = d.OpenRecordset("R", db::dbOpenSnapshot);
            EXPECT_EQ(rs.Fields(t.sarake).asDouble(), t.arvo.toDouble());
        } else {
            h->press(forms::vbKeyEscape);
        }
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
