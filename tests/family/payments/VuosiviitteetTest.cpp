// Reference numbers per year: the database made on first use, the user asked once per
// year, a cancelled answer stored nowhere, the prompt by the kind of database.
#include "family/payments/Vuosiviitteet.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "tests/family/payments/MaksurutiiniFixture.h"

using EuroBasYht2::fe_ViitenumeroVuodelle;

namespace {

// Checks the yearly reference lookup against real database files in the scratch folder. A test
// queues the user's answer, calls fe_ViitenumeroVuodelle and then looks at the returned text, the
// stored rows and the number of boxes shown. The box count tells whether a reference came from the
// database or from the user, so an answer must be queued before each call that is to ask, and none
// for a year already stored.
class Vuosiviitteet : public MaksurutiiniTest {
  protected:
    // The stored rows as "year=reference", in stored order.
    static QStringList rivit(const QString& polku) {
        db::Database kanta = db::OpenDatabase(polku);
        db::Recordset rs = kanta.OpenRecordset("Viitteet", db::dbOpenTable);
        QStringList tulos;
        for (; !rs.Eof(); rs.MoveNext())
            tulos << rs["Vuosi"].text() + "=" + rs["Viitenumero"].text();
        kanta.Close();
        return tulos;
    }
};

TEST_F(Vuosiviitteet, MissingDatabaseIsCreatedAndTheYearAskedOnce) {
    const QString polku = scratch.file("alvviite.mdb");
    // One answer is queued for two calls, so the second can only succeed by finding the row that
    // the first one stored.
    ui->expectInputBox("Syötä arvonlisäveron viitenumero vuodelle 2024", "RF39 1234 5678");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2024, polku), "RF39 1234 5678");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2024, polku), "RF39 1234 5678"); // no second question
    EXPECT_EQ(rivit(polku), QStringList{"2024=RF39 1234 5678"});
    EXPECT_EQ(ui->shownBoxes().size(), 1);

    db::Database kanta = db::OpenDatabase(polku);
    // The year is kept as text, which is why the rows are written and compared as '2012' and not
    // as numbers.
    db::TableDef t = kanta.getTableDefs()["Viitteet"];
    ASSERT_EQ(t.Fields().Count(), 2);
    EXPECT_EQ(t.Fields()[0].Name(), "Vuosi");
    EXPECT_EQ(t.Fields()[0].Type(), db::dbText);
    EXPECT_EQ(t.Fields()[0].Size(), 255);
    EXPECT_EQ(t.Fields()[1].Name(), "Viitenumero");
    kanta.Close();
}

TEST_F(Vuosiviitteet, AYearWithoutAReferenceIsAskedNeverTakenFromAnother) {
    const QString polku = scratch.file("alvviite.mdb");
    // Makes the table without asking for any year, so that the rows below can be inserted before
    // the first lookup.
    EuroBasYht2::se_LuoViitetietokanta(polku);
    {
        db::Database kanta = db::OpenDatabase(polku);
        kanta.Execute("INSERT INTO Viitteet (Vuosi, Viitenumero) VALUES ('2012', '1230')");
        kanta.Execute("INSERT INTO Viitteet (Vuosi, Viitenumero) VALUES ('2013', '1243')");
        // The test's own connection is closed before the lookups open the same file.
        kanta.Close();
    }
    EXPECT_EQ(fe_ViitenumeroVuodelle(2012, polku), "1230");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2013, polku), "1243");

    // 2014: asked, and the answer stored for 2014 only.
    ui->expectInputBox("vuodelle 2014", "1256");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2014, polku), "1256");
    // 2011, before the stored years: asked too; cancelling stores nothing.
    ui->expectInputBoxCancel("vuodelle 2011");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2011, polku), "");
    // An empty answer is no reference either.
    ui->expectInputBox("vuodelle 2011", "");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2011, polku), "");
    // Of the three questions so far only the one for 2014 left a row. The list stands in
    // parentheses because the preprocessor would otherwise split the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(rivit(polku), (QStringList{"2012=1230", "2013=1243", "2014=1256"}));

    // The next call for 2011 asks again and keeps the answer.
    ui->expectInputBox("vuodelle 2011", "1214");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2011, polku), "1214");
    EXPECT_EQ(fe_ViitenumeroVuodelle(2011, polku), "1214");
    // One box for 2014 and three for 2011: cancelled, answered empty, and answered 1214. The last
    // lookup of 2011 finds its row and adds none.
    EXPECT_EQ(ui->shownBoxes().size(), 4);
}

TEST_F(Vuosiviitteet, PromptFollowsTheKindOfDatabase) {
    struct Tapaus {
        const char* tiedosto;
        const char* kehote;
    };
    // The prompt depends on the file name: "viiteta" anywhere in it asks for the employer's
    // reference, otherwise the VAT one is asked for. The match is case-sensitive, so VIITETA.mdb
    // gets the VAT prompt.
    const Tapaus tapaukset[] = {
        {"viiteta.mdb", "Syötä työnantajasuoritusten viitenumero vuodelle 2025"},
        {"omaviiteta2.mdb", "Syötä työnantajasuoritusten viitenumero vuodelle 2025"},
        {"VIITETA.mdb", "Syötä arvonlisäveron viitenumero vuodelle 2025"},
        {"viitealv.mdb", "Syötä arvonlisäveron viitenumero vuodelle 2025"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tiedosto);
        ui->expectInputBoxCancel(QString::fromUtf8(t.kehote));
        EXPECT_EQ(fe_ViitenumeroVuodelle(2025, scratch.file(t.tiedosto)), "");
        ASSERT_FALSE(ui->shownBoxes().isEmpty());
        // The text up to the first " | " is cut off and the rest compared whole, which is stricter
        // than the queued expectation, as that also accepts a part such as "vuodelle 2014".
        EXPECT_EQ(ui->shownBoxes().last().section(" | ", 1), QString::fromUtf8(t.kehote));
    }
}

TEST_F(Vuosiviitteet, FailureIsReportedAndGivesEmpty) {
    // The folder does not exist, so the database cannot be made. No answer is queued, as the
    // lookup has to fail before it asks.
    EXPECT_EQ(fe_ViitenumeroVuodelle(2024, scratch.file("puuttuva/kansio/viite.mdb")), "");
    EuroBasYht2::se_LuoViitetietokanta(scratch.file("puuttuva/kansio/viite.mdb"));
    // Two calls, two reports: the lookup must report its failure once, under its own code 3698,
    // without a 3699 from the creation step beside it.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].koodi, 3698);
    EXPECT_EQ(reports[0].moduuli, "EuroBasYht2");
    EXPECT_EQ(reports[0].rutiini, "fe_ViitenumeroVuodelle");
    EXPECT_EQ(reports[1].koodi, 3699);
    EXPECT_EQ(reports[1].rutiini, "se_LuoViitetietokanta");
    reports.clear();
}

TEST_F(Vuosiviitteet, PatternHint) {
    const QString vinkki = EuroBasYht2::fe_ViitekaavanVinkki();
    EXPECT_EQ(vinkki,
              "A - Lsno      B - Asno     C - VV       D - KK       E - PP       F - ToimAsn  G - Vnne   "
              "H - Vmme   I - Toimitus 0..9 vakiot");
    // The column widths add up to 125: A takes 14, B to E 13 each, F 13, G and H 11 each, I 13 and
    // the constants 11. A lost padding blank shows up here.
    EXPECT_EQ(vinkki.size(), 14 + 13 * 4 + 13 + 11 + 11 + 13 + 11);
}

} // namespace
