// Money units: the unit words by currency word, money texts with and without converting a
// suffix, conversions by the fixed factor, the currency-unit field of an invoicing database
// and the euro calculator played through its input boxes.
#include "family/reports/tools/Rahayksikot.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the money-unit routines against global state that is reset around each test, and collects
// their error reports in a list instead of showing them. The currency word in
// Globaalit::gRahayksikko steers most of the routines, so tests set it just before the calls. The
// calculator tests queue their input-box answers in advance, and the database test works on files
// in a scratch folder.
class Rahayksikot : public formstest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Globaalit::resetSharedState();
        // The hook parses the report text into its parts, so tests can check the code and the
        // routine name. It captures this, and so must not outlive the fixture.
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(testsupport::jasennaRaportti(report));
            return true;
        };
    }
    void TearDown() override {
        // Clears the hook while the fixture still exists, since the lambda points to it.
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        HeadlessTest::TearDown();
    }
    QVector<testsupport::Raportti> reports;
    testsupport::ScratchDir scratch;
};

TEST(RahayksikotPuhdas, IlmanEtunolliaDropsOnlyLeadingZeros) {
    // Stripping stops at the first character that is not "0", whatever it is: "00 12" keeps its
    // blank and "00A0" keeps its last zero. A text of zeros alone becomes empty, not "0".
    const struct {
        const char* teksti;
        const char* odotettu;
    } tapaukset[] = {
        {"00120", "120"}, {"000", ""},      {"", ""},
        {"120", "120"},   {"1200", "1200"}, {" 0012", " 0012"}, // a blank is not a zero and is not trimmed
        {"00 12", " 12"}, {"00A0", "A0"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYht2::fe_IlmanEtunollia(t.teksti), QString(t.odotettu)) << t.teksti;
}

TEST_F(Rahayksikot, UnitWordsByCurrencyWord) {
    // Columns: the currency word "EURO", "mk", another word, none.
    const char* sanat[] = {"EURO", "mk", "markka", ""};
    // The four results of each row stand in the same order as sanat. Words other than "EURO" and
    // "mk" are not handled alike everywhere: "markka" counts as the mark side in
    // fe_VastaRahanaSana and gives "euroina", but fe_LyhytVastaRahayksikko(0) returns nothing for
    // it. The argument changes the rule too: 1 and 2 give a fixed unit whatever the currency, and
    // 3 gives "mk" for "EURO" only.
    const struct {
        const char* rutiini;
        std::function<QString()> kutsu;
        const char* tulos[4];
    } rivit[] = {
        {"fe_RahayksikonSana", EuroBasYht2::fe_RahayksikonSana, {"euroa", "markkaa", "markkaa", ""}},
        {"fe_VastaRahanaSana", EuroBasYht2::fe_VastaRahanaSana, {"markkoina", "euroina", "euroina", "markkoina"}},
        {"fe_RahayksikkoSuluissa", EuroBasYht2::fe_RahayksikkoSuluissa, {" (EURO)", " (mk)", " (markka)", ""}},
        {"fe_VastaRahayksikkoSuluissa 0", [] { return EuroBasYht2::fe_VastaRahayksikkoSuluissa(0); },
         {" (mk)", " (EURO)", "", ""}},
        {"fe_VastaRahayksikkoSuluissa 1", [] { return EuroBasYht2::fe_VastaRahayksikkoSuluissa(1); },
         {" (mk)", " (EURO)", " (EURO)", " (EURO)"}},
        {"fe_LyhytVastaRahayksikko 0", [] { return EuroBasYht2::fe_LyhytVastaRahayksikko(0); },
         {"mk", "euro", "", ""}},
        {"fe_LyhytVastaRahayksikko 1", [] { return EuroBasYht2::fe_LyhytVastaRahayksikko(1); },
         {"mk", "mk", "mk", "mk"}},
        {"fe_LyhytVastaRahayksikko 2", [] { return EuroBasYht2::fe_LyhytVastaRahayksikko(2); },
         {"euro", "euro", "euro", "euro"}},
        {"fe_LyhytVastaRahayksikko 3", [] { return EuroBasYht2::fe_LyhytVastaRahayksikko(3); },
         {"mk", "", "", ""}},
    };
    for (const auto& r : rivit) {
        for (int s = 0; s < 4; ++s) {
            // The routines take no currency argument and read this global, so it has to be set
            // before each call.
            Globaalit::gRahayksikko = sanat[s];
            EXPECT_EQ(r.kutsu(), QString(r.tulos[s])) << r.rutiini << " / \"" << sanat[s] << "\"";
        }
    }
    Globaalit::gRahayksikko = "EURO";
    // The return value is dropped on purpose: this call checks that the routine also stores its
    // word in gRahayksikonSana. The table's last call to it was made with an empty currency word,
    // hence the fresh call with "EURO".
    EuroBasYht2::fe_RahayksikonSana();
    EXPECT_EQ(EuroBasYht2::gRahayksikonSana, "euroa");
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Rahayksikot, MoneyTextsAndConversions) {
    // The results inside the loop must be the same under both currencies; only the checks after it
    // depend on the currency word.
    for (const char* sana : {"EURO", "mk"}) {
        Globaalit::gRahayksikko = sana;
        // The suffix is ignored, not converted.
        EXPECT_EQ(EuroBasYht2::fe_RahamaaraPysy("1 234,5 mk"), "1234,50") << sana;
        // The blank between thousands is removed and the decimals are filled to two, so "1 234,5"
        // becomes "1234,50".
        EXPECT_EQ(EuroBasYht2::fe_RahamaaraPysy("1 234,5"), "1234,50") << sana;
        EXPECT_FALSE(EuroBasYht2::fe_SyotettyVastaArvo("1234,5")) << sana;
        // 100 / 5.94573 = 16.8188, rounded to 16,82. Going back, 16.82 * 5.94573 = 100.0072, which
        // gives 100,01, so a round trip through rounded amounts need not return the starting sum.
        EXPECT_EQ(EuroBasYht2::fe_MarkoistaEuroiksi("100"), "16,82") << sana;
        EXPECT_EQ(EuroBasYht2::fe_EuroistaMarkoiksi("16,82"), "100,01") << sana;
    }
    Globaalit::gRahayksikko = "EURO";
    // True means that the typed suffix names the currency other than the one in use. An amount
    // without a suffix is false under both, as the loop above checks.
    EXPECT_TRUE(EuroBasYht2::fe_SyotettyVastaArvo("1 234,5 mk"));
    EXPECT_FALSE(EuroBasYht2::fe_SyotettyVastaArvo("1 234,5 e"));
    Globaalit::gRahayksikko = "mk";
    EXPECT_FALSE(EuroBasYht2::fe_SyotettyVastaArvo("1 234,5 mk"));
    EXPECT_TRUE(EuroBasYht2::fe_SyotettyVastaArvo("1 234,5 e"));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Rahayksikot, FixedFactorMessage) {
    h->expectMsgBox("Muuntokertoimen arvo on kiinteä: 5.94573");
    EuroBasYht2::se_MuuntokerroinKiintea();
    // A recorded box is its title and its text joined by " | ". The factor is shown with a decimal
    // point, while amounts use a comma.
    EXPECT_EQ(h->shownBoxes().value(0), "Muuntokerrointa ei voi muuttaa! | Muuntokertoimen arvo on kiinteä: 5.94573");
}

TEST_F(Rahayksikot, EuroCalculatorRemembersItsAmountUntilAnEmptyAnswer) {
    Globaalit::gRahayksikko = "EURO";
    // With no remembered amount the prompt has nothing before the unit and shows 0,00 for both
    // results. The test therefore needs gEurolaskimenSumma to be empty when it starts.
    const QString alku =
        "\n\n\n\n mk = 0,00 EURO \n\n EURO = 0,00 mk\n\nAnna muunnettava rahamäärä:";
    // The whole conversation is queued before the calculator opens. Each entry pairs the expected
    // prompt text with the answer to it, and each answer shapes the next prompt.
    h->expectInputBox(alku, "100");
    // The answer 100 is converted in both directions at once: 100 / 5.94573 = 16,82 and 100 *
    // 5.94573 = 594,57.
    h->expectInputBox("\n\n\n\n100,00 mk = 16,82 EURO \n\n100,00 EURO = 594,57 mk\n\n", "16,82 e");
    // The "e" typed after 16,82 does not select a direction; the amount is again shown both as
    // marks and as euros. The empty answer ends the loop.
    h->expectInputBox("16,82 mk = 2,83 EURO \n\n16,82 EURO = 100,01 mk", "");
    EuroBasYht2::se_Eurolaskin();
    EXPECT_EQ(h->shownBoxes().size(), 3);
    EXPECT_TRUE(h->shownBoxes()[0].startsWith("Eurolaskin, muuntokerroin: 5.94573 | "));
    // The empty answer does not overwrite the remembered amount, and the suffix is not stored with
    // it.
    EXPECT_EQ(EuroBasYht2::gEurolaskimenSumma, "16,82");
    // The next opening offers the remembered amount; Cancel ends it too.
    h->expectInputBoxCancel("16,82 mk = 2,83 EURO");
    EuroBasYht2::se_Eurolaskin();
    EXPECT_EQ(EuroBasYht2::gEurolaskimenSumma, "16,82");
}

TEST_F(Rahayksikot, CurrencyUnitFieldIsAddedOnceAndEmptied) {
    const QString polku = scratch.file("laskutus.qcx");
    {
        // The inner block closes the database before the routine under test opens the same file by
        // its path.
        db::Database kanta = db::CreateDatabase(polku);
        kanta.Execute("CREATE TABLE OmatTiedot (Nimi TEXT(50), Osoite TEXT(50))");
        // One existing row is needed to see what the added field holds in old rows.
        kanta.Execute("INSERT INTO OmatTiedot (Nimi, Osoite) VALUES ('Oy Ab', 'Tie 1')");
        kanta.Close();
    }
    // Opens the database anew at each call, so the names come from the file as it stands after the
    // routine has run.
    const auto kentat = [&] {
        db::Database kanta = db::OpenDatabase(polku);
        db::FieldDefs f = kanta.getTableDefs()["OmatTiedot"].Fields();
        QStringList nimet;
        for (int i = 0; i < f.Count(); ++i)
            nimet << f[i].Name();
        kanta.Close();
        return nimet;
    };
    EuroBasYht2::VarmistaRahayksikkoKenttaDb(polku);
    // The second call must find the field and add nothing; the list below would otherwise differ.
    EuroBasYht2::VarmistaRahayksikkoKenttaDb(polku);
    ASSERT_TRUE(reports.isEmpty());
    EXPECT_EQ(kentat(), (QStringList{"Nimi", "Osoite", "Rahayksikkö"}));
    db::Database kanta = db::OpenDatabase(polku);
    db::Recordset rs = kanta.OpenRecordset("OmatTiedot", db::dbOpenSnapshot);
    EXPECT_EQ(rs.Fields("Rahayksikkö").Type(), db::dbText);
    EXPECT_EQ(rs.Fields("Rahayksikkö").Size(), 255);
    // The row inserted before the field existed now holds an empty text in it.
    EXPECT_EQ(rs.Fields("Rahayksikkö").Value(), QVariant(QString()));
    rs.Close();
    // A table whose field already begins "Rahayksikk" is left alone.
    kanta.Execute("DROP TABLE OmatTiedot");
    kanta.Execute("CREATE TABLE OmatTiedot (RahayksikkoX TEXT(10))");
    kanta.Close();
    // Only the beginning of the name is compared, so RahayksikkoX counts as the field and no
    // second one is added.
    EuroBasYht2::VarmistaRahayksikkoKenttaDb(polku);
    EXPECT_EQ(kentat(), QStringList{"RahayksikkoX"});

    // A database without the table is reported.
    EuroBasYht2::VarmistaRahayksikkoKenttaDb(scratch.file("puuttuu.qcx"));
    // ASSERT guards the indexing below. The list was still empty after the calls above, so this
    // single report comes from the file without the table.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9102);
    EXPECT_EQ(reports[0].rutiini, "VarmistaRahayksikkoKenttaDb");
    // The variable of the second check is never set here: its failure is reported too.
    EuroBasYht2::VarmistaRakayksikkoKentta();
    // Reports accumulate within a test, so the new one is at index 1.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[1].koodi, 7240);
}

} // namespace
