// Bank identifiers: IBAN checks, short account forms, domestic and RF references between
// their forms and their printed grouping (public and hand-checked vectors), and the
// fillers that complete account, IBAN and BIC fields of a register table.
#include "family/payments/Pankkitunnisteet.h"
#include "tests/shell/ShellFixture.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

namespace {

class Pankkitunnisteet : public ShellTest {
  protected:
    void TearDown() override {
        EXPECT_TRUE(reports.isEmpty()); // invalid values are answers, never errors
        ShellTest::TearDown();
    }
};

TEST_F(Pankkitunnisteet, IbanChecks) {
    const struct {
        const char* iban;
        bool kelpaa;      // fe_TarkistaIBAN
        bool suomalainen; // fe_onkoIBANFI
    } tapaukset[] = {
        {"FI21 1234 5600 0007 85", true, true},
        {"FI2112345600000785", true, true},
        {"fi21 1234 5600 0007 85", true, true}, // upper-cased first
        {" FI2112345600000785 ", true, true},
        {"FI21 1234 5600 0007 86", false, false}, // last digit changed
        {"FI79 4405 2020 0360 82", true, true},
        {"DE89 3704 0044 0532 0130 00", true, false}, // another country
        {"GB82 WEST 1234 5698 7654 32", true, false},
        {"FI2112345600000785X", false, false},
        {"", false, false},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.iban);
        EXPECT_EQ(SEPA::fe_TarkistaIBAN(t.iban), t.kelpaa);
        EXPECT_EQ(SEPA::fe_onkoIBANFI(t.iban), t.suomalainen);
    }
}

TEST_F(Pankkitunnisteet, ShortAccountForms) {
    const struct {
        const char* tili;
        const char* selva; // fe_selvatili
        const char* norm;  // NormTili
    } tapaukset[] = {
        {"12345600000785", "123456-785", "123456-785"},
        {"42345670000081", "423456-781", "423456-781"}, // banks 4 and 5 keep the 7th digit
        {"50000120253603", "500001-2253603", "500001-2253603"},
        {"123456-785", "123456-785", "123456--785"},             // another length with a dash: as it is
        {"12345678", "", "123456-78"},                           // the fillers' check; NormTili splits anyway
        {" 12345600000785 ", "123456-785", " 12345-600000785 "}, // NormTili trims nothing
        {"", "", "-"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.tili);
        EXPECT_EQ(SEPA::fe_selvatili(t.tili), QString(t.selva));
        EXPECT_EQ(EuroBasYhteinen::NormTili(t.tili), QString(t.norm));
    }
}

TEST_F(Pankkitunnisteet, DomesticReferences) {
    EXPECT_EQ(SEPA::ViitteenTarkiste(""), "");
    EXPECT_EQ(SEPA::ViitteenTarkiste("123456"), "1");
    EXPECT_EQ(SEPA::ViitteenTarkiste("12A456"), SEPA::ViitteenTarkiste("120456")); // a letter counts 0
    const struct {
        const char* viite;
        bool kelpaa;
    } tapaukset[] = {
        {"", true},
        {"1234561", true},
        {"1234562", false},
        {"13", true},
        {"1", false},
        {"86851625961989 7", false}, // blanks are not removed
        {"868516259619897", true},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYhteinen::fe_OnkoViiteOK(t.viite), t.kelpaa) << t.viite;

    EXPECT_EQ(SEPA::sepa_IlmanValiviivaa("123456-785 x9"), "1234567859");
    EXPECT_FALSE(SEPA::rf_SisaltaaKirjaimia("1234561"));
    EXPECT_TRUE(SEPA::rf_SisaltaaKirjaimia("1234 561"));
    EXPECT_TRUE(SEPA::rf_SisaltaaKirjaimia("x"));
    EXPECT_FALSE(SEPA::rf_SisaltaaKirjaimia(""));
    EXPECT_EQ(SEPA::fe_rv(), "\r\n");
}

TEST_F(Pankkitunnisteet, RfReferences) {
    const struct {
        const char* viite;
        const char* rfMuoto; // rf_RFviitteena
        const char* fiMuoto; // rf_FIviitteena
        bool rfKelpaa;       // rf_OnkoRFviiteOK
        const char* ryhmina; // rf_ViiteRyhmina
    } tapaukset[] = {
        {"1234561", "RF34 1234 561", "1234561", false, "12 34561"},
        {"RF34 1234 561", "RF34 1234 561", "1234561", true, "RF34 1234 561"},
        {"RF341234561", "RF341234561", "1234561", true, "RF34 1234 561"},
        {"RF35 1234 561", "RF35 1234 561", "1234561", false, "RF35 1234 561"}, // domestic part is fine
        {"RF34 1234 562", "RF34 1234 562", "x", false, "RF34 1234 562"},
        {"539007547034", "RF18 5390 0754 7034", "539007547034", false, "53 90075 47034"},
        // The public example's reference part has no 7-3-1 check digit of its own.
        {"RF18 5390 0754 7034", "RF18 5390 0754 7034", "x", true, "RF18 5390 0754 7034"},
        {"RF18 5390 0754 7035", "RF18 5390 0754 7035", "x", false, "RF18 5390 0754 7035"},
        {"rf18 5390 0754 7034", "", "rf18 5390 0754 7034", false,
         "r f1853 90075 47034"}, // lower case is no RF,
        {"86851 62596 19897", "RF09 8685 1625 9619 897", "86851 62596 19897", false, "86851 62596 19897"},
        {"12345678901234567890", "RF20 1234 5678 9012 3456 7890", "12345678901234567890", false,
         "12345 67890 12345 67890"},
        {"RF", "RF", "x", false, "RF"},
        {"RF3", "RF3", "x", false, "RF3"},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.viite);
        EXPECT_EQ(SEPA::rf_RFviitteena(t.viite), QString(t.rfMuoto));
        EXPECT_EQ(SEPA::rf_FIviitteena(t.viite), QString(t.fiMuoto));
        EXPECT_EQ(SEPA::rf_OnkoRFviiteOK(QString(t.viite)), t.rfKelpaa);
        EXPECT_EQ(SEPA::rf_ViiteRyhmina(QString(t.viite)), QString(t.ryhmina));
    }
    // The RF check digits come back from the domestic reference for every valid pair.
    for (const char* rf : {"RF34 1234 561", "RF09 8685 1625 9619 897"})
        EXPECT_EQ(SEPA::rf_RFviiteFIviitteesta(SEPA::rf_FIviitteena(rf)), QString(rf));

    // The reference forms hand the caller's text back without its blanks.
    QString viite = "1234 561";
    EXPECT_EQ(SEPA::rf_RFviiteFIviitteesta(viite), "RF34 1234 561");
    EXPECT_EQ(viite, "1234561");
    viite = "RF34 1234 561";
    EXPECT_TRUE(SEPA::rf_OnkoRFviiteOK(viite));
    EXPECT_EQ(viite, "RF341234561");
    viite = "123 45";
    EXPECT_EQ(SEPA::rf_ViiteRyhmina(viite), "12345");
    EXPECT_EQ(viite, "12345");
    // Nothing shorter than five characters is an RF reference.
    EXPECT_FALSE(SEPA::rf_OnkoRFviiteOK(QString("RF34")));
    EXPECT_FALSE(SEPA::rf_OnkoRFviiteOK(QString("")));
}

class Kenttataytto : public Pankkitunnisteet {
  protected:
    void SetUp() override {
        Pankkitunnisteet::SetUp();
        polku = company + "pankit.kvx";
        kanta = db::CreateDatabase(polku);
        kanta.Execute("CREATE TABLE Pankit (Nimi TEXT(50), Tili TEXT(50), IBAN TEXT(50), BIC TEXT(20))");
    }
    void lisaa(const char* nimi, const char* tili, const char* iban, const char* bic) {
        kanta.Execute(
            QString("INSERT INTO Pankit VALUES ('%1', '%2', '%3', '%4')").arg(nimi, tili, iban, bic));
    }
    // Name -> "Tili|IBAN|BIC" of every row.
    QMap<QString, QString> rivit() {
        QMap<QString, QString> out;
        db::Recordset rs = kanta.OpenRecordset("SELECT * FROM Pankit", db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            out[rs["Nimi"].text()] = rs["Tili"].text() + "|" + rs["IBAN"].text() + "|" + rs["BIC"].text();
        return out;
    }
    QString polku;
    db::Database kanta;
};

TEST_F(Kenttataytto, FillersWriteOnlyBlankFieldsInOneTransaction) {
    lisaa("tyhja tili", "", "FI21 1234 5600 0007 85", "");
    lisaa("blankot", "   ", "FI79 4405 2020 0360 82", "  ");
    lisaa("oma tili", "999999-999", "FI21 1234 5600 0007 85", "OMABIC");
    lisaa("pelkka tili", "123456-785", "", "");
    lisaa("huono tili", "123456-786", "", "");
    db::Recordset rs = kanta.OpenRecordset("Pankit", db::dbOpenDynaset);

    qint64 ennen = db::commitCount(polku);
    SEPA::SEPA_IBANista_Tilikenttaan(rs, "IBAN", "Tili");
    EXPECT_EQ(db::commitCount(polku), ennen + 1);
    ennen = db::commitCount(polku);
    SEPA::SEPA_IBANista_BICkenttaan(rs, "IBAN", "BIC");
    EXPECT_EQ(db::commitCount(polku), ennen + 1);
    SEPA::SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(rs, "Tili", "IBAN", "BIC");

    const QMap<QString, QString> odotettu = {
        {"tyhja tili", "123456-785|FI21 1234 5600 0007 85|NDEAFIHH"},
        {"blankot", "440520-236082|FI79 4405 2020 0360 82|ITELFIHH"},
        {"oma tili", "999999-999|FI21 1234 5600 0007 85|OMABIC"},
        // Without an IBAN the account's turn fills IBAN and BIC; an account that is no
        // account leaves both empty.
        {"pelkka tili", "123456-785|FI21 1234 5600 0007 85|NDEAFIHH"},
        {"huono tili", "123456-786||"},
    };
    EXPECT_EQ(rivit(), odotettu);
}

TEST_F(Kenttataytto, FillerOnAnEmptyTableChangesNothing) {
    db::Recordset rs = kanta.OpenRecordset("Pankit", db::dbOpenDynaset);
    const qint64 ennen = db::commitCount(polku);
    SEPA::SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(rs, "Tili", "IBAN", "BIC");
    EXPECT_EQ(db::commitCount(polku), ennen);
    EXPECT_TRUE(rivit().isEmpty());
}

TEST_F(Kenttataytto, FillerFailureIsReportedWithItsCode) {
    lisaa("a", "", "FI21 1234 5600 0007 85", "");
    db::Recordset rs = kanta.OpenRecordset("Pankit", db::dbOpenDynaset);
    SEPA::SEPA_IBANista_BICkenttaan(rs, "IBAN", "Puuttuva");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 6627);
    EXPECT_EQ(reports[0].moduuli, "SEPA");
    EXPECT_EQ(reports[0].rutiini, "SEPA_IBANista_BICkenttaan");
    reports.clear();
}

} // namespace
