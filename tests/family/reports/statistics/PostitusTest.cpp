// The housing-company program's mailing-list tables, built by the SQL report window when it
// opens under product code XF: shareholders, current residents and both, one row per letter.
#include "family/reports/statistics/Postitus.h"

#include "platform/runtime/TextFile.h"
#include "reports/frmSQLtilasto.h"
#include "tests/reports/RaportitFixture.h"

using namespace raportit;

namespace {

class Postitustaulut : public RaportitTest {
  protected:
    void SetUp() override {
        RaportitTest::SetUp();
        Postitus::asenna();
        // The housing company's own tables in the database the window opens.
        for (const char* lause :
             {"CREATE TABLE Maksajat (ID LONG, Nimi TEXT(50), Osoite TEXT(50), Paikka TEXT(50))",
              "CREATE TABLE Omistajat (Maksaja LONG, Huoneisto LONG)",
              "CREATE TABLE Huoneistot (ID LONG, [Porras ja huoneisto] TEXT(10))",
              "CREATE TABLE Asukkaat (Huoneisto LONG, Nimi TEXT(50), UlosPvm TEXT(20))"})
            kanta.Execute(lause);
        const QStringList maksajat = {
            "1, 'Aalto Aino', 'Kuja 1', '00100 Helsinki'",
            "2, 'Aalto Aino', 'Kuja 1', '00100 Helsinki'",   // the same again: one row
            "3, 'Berg Bo', 'Kuja 1', '00100 Helsinki'",      // the same address: on Aino's row
            "4, 'Cedergren Carl', 'Kuja 1', '00100 Helsinki'", // a third one stays alone
            "5, 'O''Brien Olli', 'Tie 2', '02100 Espoo'",
            "6, 'aalto aino', 'kuja 1', '00100 helsinki'",   // letter case does not matter
            "7, 'Aalto Aino', 'Kuja 1', '00100 Helsinki'"};  // a third copy goes too
        for (int i = 0; i < maksajat.size(); ++i) {
            kanta.Execute("INSERT INTO Maksajat VALUES (" + maksajat[i] + ")");
            kanta.Execute(QString("INSERT INTO Omistajat VALUES (%1, %2)").arg(i + 1).arg(10 + i));
        }
        kanta.Execute("INSERT INTO Huoneistot VALUES (10, 'A 1')");
        kanta.Execute("INSERT INTO Huoneistot VALUES (11, 'B 7')");
        kanta.Execute("INSERT INTO Asukkaat VALUES (10, 'Asukas Antti', '')");
        kanta.Execute("INSERT INTO Asukkaat VALUES (10, 'Muuttanut Matti', '1.1.2020')");
        kanta.Execute("INSERT INTO Asukkaat VALUES (11, 'Tilapäinen Tiina', '   ')");
        rt::writeLines(company + "perus.oma", {"txtYhtionNimi = As Oy Kuja", "txtViitenumeronAlku = 1234",
                                               "txtYhtionOsoite = Kujatie 3", "txtYhtionPaikka = 00200 Helsinki"});
    }
    void TearDown() override {
        frmSQLtilasto::postitustaulut() = {};
        RaportitTest::TearDown();
    }
    // Opens the window from its menu command and closes it again.
    void avaaIkkuna() {
        h->onModal<frmSQLtilasto>([](frmSQLtilasto& w) { w.Unload(); });
        frmSQLtilasto::LuoKyselyita();
    }
};

TEST_F(Postitustaulut, TheReportWindowBuildsTheThreeTablesUnderXF) {
    Globaalit::gTuotekoodi = "XA";
    avaaIkkuna();
    for (const char* t : {"xxOsakkaatPostitukseen", "xxAsukkaatPostitukseen", "xxOsakkaatJaAsukkaatPostitukseen"})
        EXPECT_FALSE(kanta.hasTable(t)) << t;

    Globaalit::gTuotekoodi = "XF";
    avaaIkkuna();
    EXPECT_TRUE(reports.isEmpty()) << raportit();
    const QList<QStringList> osakkaat = {
        {"Aalto Aino", "Berg Bo", "Kuja 1", "00100", "Helsinki", "", "As Oy Kuja", "1234"},
        {"Cedergren Carl", "", "Kuja 1", "00100", "Helsinki", "", "As Oy Kuja", "1234"},
        {"O'Brien Olli", "", "Tie 2", "02100", "Espoo", "", "As Oy Kuja", "1234"}};
    const QList<QStringList> asukkaat = {
        {"Asukas Antti", "", "Kujatie 3 A 1", "00200", "Helsinki", "", "As Oy Kuja", "1234"},
        {"Tilapäinen Tiina", "", "Kujatie 3 B 7", "00200", "Helsinki", "", "As Oy Kuja", "1234"}};
    EXPECT_EQ(rivit("xxOsakkaatPostitukseen"), osakkaat);
    EXPECT_EQ(rivit("xxAsukkaatPostitukseen"), asukkaat);
    // Both: the shareholders first.
    EXPECT_EQ(rivit("xxOsakkaatJaAsukkaatPostitukseen"), osakkaat + asukkaat);
    db::TableDef t = kanta.getTableDefs()["xxOsakkaatPostitukseen"];
    EXPECT_EQ(t.Fields().Count(), 8);
    EXPECT_EQ(t.Fields()[6].Name(), "taloyhtiön_nimi");
    EXPECT_EQ(t.Fields()[6].Size(), 255);

    // Opening again rebuilds the same rows.
    avaaIkkuna();
    EXPECT_EQ(rivit("xxOsakkaatPostitukseen"), osakkaat);
    EXPECT_EQ(rivit("xxOsakkaatJaAsukkaatPostitukseen"), osakkaat + asukkaat);
}

TEST_F(Postitustaulut, CompanyPlaceSettings) {
    struct {
        const char* paikka;
        const char* numero;
        const char* toimipaikka;
    } const tapaukset[] = {{"00200 Helsinki", "00200", "Helsinki"}, {"12345", "12345", ""}, {"", "", ""}};
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.paikka);
        rt::writeLines(company + "perus.oma", {QString("txtYhtionPaikka = ") + t.paikka});
        Postitus::AsukkaatPostitukseen(Globaalit::gdbkvx);
        const QList<QStringList> r = rivit("xxAsukkaatPostitukseen");
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0][3], t.numero);
        EXPECT_EQ(r[0][4], t.toimipaikka);
    }
}

TEST_F(Postitustaulut, AMissingSourceTableEndsTheWindowsLoad) {
    kanta.Execute("DROP TABLE Asukkaat");
    Globaalit::gTuotekoodi = "XF";
    avaaIkkuna();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].rutiini, "Form_Load");
    // The shareholders' table, built before the failing one, is there whole.
    EXPECT_EQ(rivit("xxOsakkaatPostitukseen").size(), 3);
}

} // namespace
