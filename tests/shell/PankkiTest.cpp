// Finnish account numbers, IBANs, BICs and reference numbers against public and
// hand-checked vectors.
#include "shell/EuroBasYhteinenTilit.h"
#include "shell/SEPA.h"
#include "tests/shell/ShellFixture.h"

#include "platform/runtime/Dates.h"

using namespace SEPA;
using EuroBasYhteinen::fe_konetili;
using EuroBasYhteinen::fe_TarkistaTili;
using EuroBasYhteinen::fe_ViitteenTarkiste;

namespace {

// Runs tables of account numbers, IBANs and reference numbers through the conversion and checking
// functions, and each loop names its row with SCOPED_TRACE so that a failure shows which input
// broke. SetUp pins the program's clock to 14 December 2026, because the bank behind some accounts
// beginning with 4 depends on the date, and the test of those dates moves the clock itself.
// TearDown also expects the inherited list of error reports to be empty, so a function that
// answers bad input correctly but reports an error still fails its test.
class Pankki : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        rt::setClockForTests(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    }
    void TearDown() override {
        // A null time replaces the pinned one here, so that the fixed date does not stay behind
        // for tests that run afterwards.
        rt::setClockForTests(QDateTime());
        EXPECT_TRUE(reports.isEmpty()); // invalid input is never an error
        ShellTest::TearDown();
    }
};

TEST_F(Pankki, AccountCheckAndMachineForm) {
    struct Tapaus {
        const char* tili;
        bool kelpaa;
        const char* kone; // fe_konetili
    };
    // The machine form is six digits, filler zeros and the rest, 14 characters in all: 123456-785
    // becomes 123456 00000 785. Banks 4 and 5 move one more digit before the zeros. The check
    // digit brings a weighted sum to the next ten: weights 2 and 1 alternate from the right,
    // two-digit products are added digit by digit, and 1234560000078 gives 35, so the last digit
    // is 5.
    const Tapaus tapaukset[] = {
        {"123456-785", true, "12345600000785"},
        {"12345600000785", true, "12345600000785"},
        {"123456-786", false, "12345600000786"}, // one digit changed
        {"123456-795", false, "12345600000795"},
        {"159030-776", true, "15903000000776"},
        {"423456-7818", true, "42345670000818"}, // banks 4 and 5: the 7th digit before the zeros
        {"423456-7815", false, "42345670000815"},
        {"500001-2253603", true, "50000120253603"},
        {"888888-12344", true, "88888800012344"},   // 888888: its own weights over digits 7-13
        {"888888-12349", false, "88888800012349"},  // what the ordinary rule would want
        {"12345-6785", false, "12345-00000785"},    // the dash in the wrong place
        {"1234567890123", false, "12345600890123"}, // 13 digits without a dash
        {"12345678", false, ""},                    // 8 characters
        {"1234567890123456", false, ""},            // 16 characters
        {"123456--785", false, "1234560000-785"},   // two dashes
        {"123456-78 5", false, "12345600000785"},   // a blank
        {"123456-78A", false, "1234560000078A"},    // a letter
        {"", false, ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tili);
        EXPECT_EQ(fe_TarkistaTili(t.tili), t.kelpaa);
        // The machine form is built even when the account is invalid, so it must not be taken as
        // proof of validity. The seventh character is dropped as if it were the dash: 12345-6785
        // loses its 6 and becomes 12345-00000785. Texts of 8 or 16 characters give an empty
        // string.
        EXPECT_EQ(fe_konetili(QString(t.tili)), t.kone);
    }
    // A Finnish IBAN gives its account part; the caller's text loses its blanks.
    QString iban = "FI21 1234 5600 0007 85";
    EXPECT_EQ(fe_konetili(iban), "12345600000785");
    EXPECT_EQ(iban, "FI2112345600000785");
    // A German IBAN is well formed but holds no Finnish account, so the answer is empty rather
    // than some slice of its digits.
    QString muu = "DE89 3704 0044 0532 0130 00";
    EXPECT_EQ(fe_konetili(muu), "");
}

TEST_F(Pankki, ReferenceCheckDigit) {
    struct Tapaus {
        const char* perusosa;
        const char* tarkiste;
    };
    // The digits are weighted 7, 3, 1 and again 7 from the right, and the check digit fills the
    // sum up to the next ten. For 123 the sum is 3*7 + 2*3 + 1*1 = 28, which gives 2; for 1234 it
    // is 28 + 9 + 2 + 7 = 46, which gives 4. A sum that is already a full ten gives 0 and not 10,
    // as the row with 0 shows.
    const Tapaus tapaukset[] = {
        {"123", "2"},                                             // 1232
        {"1234", "4"},                                            // 12344
        {"123456", "1"},                                          // 1234561
        {"53900754703", "7"}, {"1", "3"}, {"", ""}, {"1A3", "8"}, // a non-digit counts 0 (as 103)
        {"103", "8"},         {"4", "2"},                         // sum 28 -> 2
        {"0", "0"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.perusosa);
        EXPECT_EQ(fe_ViitteenTarkiste(t.perusosa), t.tarkiste);
    }
    // 1232 is a valid reference and 1233 is not.
    EXPECT_EQ("123" + fe_ViitteenTarkiste("123"), "1232");
    EXPECT_NE(fe_ViitteenTarkiste("123"), "3");
}

TEST_F(Pankki, IbanFromDomesticAccount) {
    struct Tapaus {
        const char* tili;
        const char* ryhmitelty; // mode 1
        const char* ibanina;    // mode 0
    };
    // The check digits are 98 minus the remainder by 97 of the 14-digit account followed by FI00
    // turned into digits. For 12345600000785 the remainder is 77, so the IBAN begins with FI21. An
    // account whose own check digit is wrong gets no IBAN at all, in either mode.
    const Tapaus tapaukset[] = {
        {"123456-785", "FI21 1234 5600 0007 85", "FI2112345600000785"},
        {"12345600000785", "FI21 1234 5600 0007 85", "FI2112345600000785"},
        {" 123456-785 ", "FI21 1234 5600 0007 85", "FI2112345600000785"},
        {"159030-776", "FI37 1590 3000 0007 76", "FI3715903000000776"},
        {"423456-7818", "FI41 4234 5670 0008 18", "FI4142345670000818"},
        {"500001-2253603", "FI78 5000 0120 2536 03", "FI7850000120253603"},
        {"123456-786", "", ""},
        {"FI2112345600000785", "", ""}, // already an IBAN: no domestic account
        {"", "", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tili);
        EXPECT_EQ(fe_IBAN(t.tili, 1), t.ryhmitelty);
        EXPECT_EQ(fe_IBAN(t.tili, 0), t.ibanina);
    }
}

TEST_F(Pankki, IbanValidation) {
    struct Tapaus {
        const char* iban;
        bool kelpaa;
    };
    // The remainder alone does not make an IBAN. RF111232 and 0001 both leave 1 when divided by
    // 97, as a valid IBAN does, and must be refused for their form. Blanks and small letters are
    // accepted, dashes are not.
    const Tapaus tapaukset[] = {
        {"FI2112345600000785", true},
        {"FI21 1234 5600 0007 85", true},
        {"fi21 1234 5600 0007 85", true},
        {" FI3715903000000776", true},
        {"GB82 WEST 1234 5698 7654 32", true}, // other countries' IBANs too
        {"DE89370400440532013000", true},
        {"FI2112345600000786", false}, // one digit changed
        {"FI2212345600000785", false}, // the check digits changed
        {"FI2112345600000758", false}, // two digits swapped
        {"FI21-1234-5600-0007-85", false},
        {"RF111232", false}, // a creditor reference is no IBAN
        {"0001", false},     // digits whose remainder is 1
        {"1", false},
        {"", false},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.iban);
        // A valid IBAN comes back exactly as it was given.
        EXPECT_EQ(fe_IBAN(t.iban, 2), t.kelpaa ? QString(t.iban) : QString());
    }
}

TEST_F(Pankki, BankAndBic) {
    struct Tapaus {
        const char* tili;
        const char* bic;
        const char* nimi;
        const char* lyhyt;
    };
    // The accounts 320000-127, 000000-125, 700000-120 and 900000-126 have correct check digits, so
    // their empty answers mean that no bank is known for the number, not that the account is
    // invalid. Numbers beginning with 3 are told apart by their second digit. Two of the long
    // names end in a blank, and the comparison is exact, so trimming them would fail the test.
    const Tapaus tapaukset[] = {
        {"123456-785", "NDEAFIHH", "Nordea Pankki", "NORDEA"},
        {"FI21 1234 5600 0007 85", "NDEAFIHH", "Nordea Pankki", "NORDEA"},
        {"fi2112345600000785", "NDEAFIHH", "Nordea Pankki", "NORDEA"},
        {"200000-121", "NDEAFIHH", "Nordea Pankki", "NORDEA"},
        {"310000-128", "HANDFIHH", "Handelsbanken", "SHB"},
        {"320000-127", "", "", ""},
        {"330000-126", "ESSEFIHX", "Skandinaviska Enskilda Banken", "SEB"},
        {"340000-125", "DABAFIHX", "Danske Bank", "DANSKE BANK"},
        {"360000-123", "TAPIFI22", "Tapiola Pankki", "TAPIOLA PANKKI"},
        {"370000-122", "DNBAFIHX", "DnB NOR Bank ", "DnB NOR"},
        {"380000-121", "SWEDFIHH", "Swedbank", "SWEDBANK"},
        {"390000-120", "SBANFIHH", "S-Pankki", "S-PANKKI"},
        {"500001-2253603", "OKOYFIHH", "OKO Pankki Oyj (OP-Pohjola-ryhmän pankkien keskusrahalaitos)", "OP"},
        {"600000-122", "AABAFI22", "Ålandsbanken", "ÅAB"},
        {"800000-128", "DABAFIHH", "Danske Bank ", "DANSKE BANK"},
        {"000000-125", "", "", ""},
        {"700000-120", "", "", ""},
        {"900000-126", "", "", ""},
        {"123456-786", "", "", ""}, // not a valid account
        {"FI2112345600000786", "", "", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.tili);
        // The second argument picks the answer: 0 the BIC, 1 the bank's full name, 2 its short
        // name. The expected texts go through fromUtf8 because some contain Å or ä.
        EXPECT_EQ(fe_BIC(t.tili, 0), QString::fromUtf8(t.bic));
        EXPECT_EQ(fe_BIC(t.tili, 1), QString::fromUtf8(t.nimi));
        EXPECT_EQ(fe_BIC(t.tili, 2), QString::fromUtf8(t.lyhyt));
    }
}

TEST_F(Pankki, BanksBeginningWithFourByDate) {
    struct Tapaus {
        QDate paiva;
        const char* tili;
        const char* bic;
        const char* nimi;
    };
    // Each change of bank is tried on the last day before it and on the day itself. 423456 changes
    // on 2 November 2014 and 471000 on 7 February 2015, while 405500 stays with Aktia, so the
    // first digit alone does not decide the bank.
    const QDate ennen(2014, 11, 1), alku(2014, 11, 2), valilla(2015, 2, 6), jalkeen(2015, 2, 7);
    const Tapaus tapaukset[] = {
        {ennen, "423456-7818", "HELSFIHH", "Aktia"},
        {ennen, "471000-11231", "HELSFIHH", "Aktia"},
        {alku, "423456-7818", "ITELFIHH", "Säästöpankki"},
        {alku, "471000-11231", "HELSFIHH", "Aktia"},
        {valilla, "405500-1009997", "HELSFIHH", "Aktia"},
        {valilla, "471000-11231", "HELSFIHH", "Aktia"},
        {jalkeen, "471000-11231", "POPFFI22", "POP Pankki"},
        {jalkeen, "405500-1009997", "HELSFIHH", "Aktia"},
        {jalkeen, "423456-7818", "ITELFIHH", "Säästöpankki"},
        {QDate(2026, 12, 14), "FI72 4710 0010 0012 31", "POPFFI22", "POP Pankki"},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.paiva.toString().toStdString() + " " + t.tili);
        // fe_BIC takes no date and goes by the program's clock, so the clock has to be set for the
        // row before either call.
        rt::setClockForTests(QDateTime(t.paiva, QTime(10, 0)));
        EXPECT_EQ(fe_BIC(t.tili, 0), t.bic);
        EXPECT_EQ(fe_BIC(t.tili, 1), QString::fromUtf8(t.nimi));
    }
    // The last row left the clock in 2026. The short names are checked on the first day on which
    // both changes are in force.
    rt::setClockForTests(QDateTime(jalkeen, QTime(10, 0)));
    EXPECT_EQ(fe_BIC("471000-11231", 2), "POP");
    EXPECT_EQ(fe_BIC("423456-7818", 2), "Sp");
    EXPECT_EQ(fe_BIC("405500-1009997", 2), "AKTIA");
}

TEST_F(Pankki, DomesticFormOfIban) {
    struct Tapaus {
        const char* iban;
        const char* tili;
    };
    // The way back drops FI and the check digits, splits the account and strips the filler zeros:
    // 50000120253603 is cut into 500001, 2 and 0253603, which gives 500001-2253603. Partial IBANs,
    // foreign IBANs and plain domestic numbers give an empty text.
    const Tapaus tapaukset[] = {
        {"FI21 1234 5600 0007 85", "123456-785"},
        {"FI2112345600000785", "123456-785"},
        {"fi21 1234 5600 0007 85", "123456-785"},
        {"FI41 4234 5670 0008 18", "423456-7818"}, // bank 4 keeps its 7th digit
        {"FI78 5000 0120 2536 03", "500001-2253603"},
        {"FI21 1234 5600 0007", ""},      // typed only partly
        {"FI21123456-785", "123456-785"}, // already domestic inside
        {"DE89370400440532013000", ""},
        {"12345600000785", ""},
        {"", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.iban);
        EXPECT_EQ(fe_suomitili(t.iban), t.tili);
    }
    // There and back.
    for (const char* tili : {"123456-785", "159030-776", "423456-7818", "500001-2253603"})
        EXPECT_EQ(fe_suomitili(fe_IBAN(tili, 1)), tili);
}

TEST_F(Pankki, GroupingAndLeadingZeros) {
    EXPECT_EQ(fe_ryhmittele("FI2112345600000785", 4), "FI21 1234 5600 0007 85");
    // Blanks in the input are removed before grouping, so a text grouped in another way comes out
    // regular. A short last group is kept, and no blank follows the last group.
    EXPECT_EQ(fe_ryhmittele(" FI21 12345600 000785 ", 4), "FI21 1234 5600 0007 85");
    EXPECT_EQ(fe_ryhmittele("ABCD", 4), "ABCD");
    EXPECT_EQ(fe_ryhmittele("ABCDEFGHI", 4), "ABCD EFGH I");
    EXPECT_EQ(fe_ryhmittele("ABC", 1), "A B C");
    EXPECT_EQ(fe_ryhmittele("", 4), "");
    EXPECT_EQ(fe_ryhmittele("ABC", 0), "");

    EXPECT_EQ(fe_etunollatpois("000785"), "785");
    // Surrounding blanks go first, then the zeros in front; the zero at the end of 0070 stays. A
    // text of zeros alone becomes empty, not a single 0.
    EXPECT_EQ(fe_etunollatpois("  0070 "), "70");
    EXPECT_EQ(fe_etunollatpois("0000"), "");
    EXPECT_EQ(fe_etunollatpois("785"), "785");
}

TEST_F(Pankki, Mod97OfIbansAndCreditorReferences) {
    // RF creditor references use the same arithmetic: the check digits of reference
    // 1232 are 98 minus the remainder of 1232 followed by R F 0 0.
    EXPECT_EQ(98 - jakojaannos97(kirjaimetNumeroiksi("1232RF00")), 11); // RF111232
    // Letters become two digits, R 27 and F 15, so the text reads 1232271511, which is 97 *
    // 12703830 + 1. Remainder 1 is the sign of a valid number.
    EXPECT_EQ(jakojaannos97(kirjaimetNumeroiksi("1232RF11")), 1);
    EXPECT_NE(jakojaannos97(kirjaimetNumeroiksi("1233RF11")), 1);
    EXPECT_EQ(98 - jakojaannos97(kirjaimetNumeroiksi("1234561RF00")), 34);      // RF34 1234 561
    EXPECT_EQ(98 - jakojaannos97(kirjaimetNumeroiksi("539007547034RF00")), 18); // RF18 5390 0754 7034
    // The country code and check digits of GB82 WEST 1234 5698 7654 32 are already moved to the
    // end here; the two functions do not reorder the text themselves.
    EXPECT_EQ(jakojaannos97(kirjaimetNumeroiksi("WEST12345698765432GB82")), 1);
    EXPECT_EQ(kirjaimetNumeroiksi("AZ09"), "103509");
    EXPECT_EQ(jakojaannos97("97"), 0);
    // Thirty-four digits, the greatest length of an IBAN, do not fit in a 64-bit integer, so the
    // remainder has to be carried along piece by piece.
    EXPECT_EQ(jakojaannos97("1234567890123456789012345678901234"), 53);
    // A character that is not a digit gives -1, which cannot be mistaken for a remainder, since
    // those run from 0 to 96.
    EXPECT_EQ(jakojaannos97("12a"), -1);
}

} // namespace
