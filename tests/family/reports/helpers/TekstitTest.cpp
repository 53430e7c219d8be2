// Text and number helpers: number and blank tests, counts, filters, name cleaning, rounding
// to a field width, combined discounts, random texts, dashes and fixed-width fields.
#include "family/reports/helpers/Tekstit.h"

#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Runs the text and number helpers over tables of inputs and expected results. Helpers that only
// compute are tested as plain TESTs, while the two cases whose helpers show a message box or
// report a problem use this fixture. Its hook turns incoming problem reports into parsed records
// in the reports list, where a test can check the code and the routine name. Shared globals are
// reset before and after, so one case does not depend on what another left behind.
class Tekstit : public formstest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        Globaalit::resetSharedState();
        // The replaced hook stores the report instead of showing it, and its true result goes back
        // to the reporting code. It captures this, so it must not outlive the fixture.
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(testsupport::jasennaRaportti(report));
            return true;
        };
    }
    void TearDown() override {
        // Without this the hook would keep a pointer to a destroyed fixture, and a report in a
        // later test would write through it.
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        HeadlessTest::TearDown();
    }
    QVector<testsupport::Raportti> reports;
};

TEST(TekstitPuhdas, Viivoja) {
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(3), "---");
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(1), "-");
    // Zero and negative lengths both give an empty text, so callers may pass a computed width that
    // has run out.
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(0), "");
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(-2), "");
    EXPECT_EQ(EuroBasYhteinen::fe_Viivoja(70).size(), 70);
}

TEST(TekstitPuhdas, RightJustifiedFieldKeepsTheFirstCharacters) {
    // Short texts are padded on the left: "abc" in 5 becomes two blanks and "abc". Long ones lose
    // their end: "abc" in 2 becomes "ab". A width of 0 or below gives an empty text.
    const struct {
        const char* teksti;
        int pituus;
        const char* tulos;
    } tapaukset[] = {
        {"abc", 5, "  abc"}, {"abc", 3, "abc"}, {"abc", 2, "ab"},      {"abc", 0, ""},
        {"abc", -1, ""},     {"", 2, "  "},     {"12345", 3, "123"}, // oi would give ">45"
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYhteinen::oit(t.teksti, t.pituus), QString(t.tulos)) << t.teksti << " " << t.pituus;
    // The sibling marks an overflow instead: "12345" in 3 keeps the last two characters and puts
    // ">" before them, so the two functions are not interchangeable.
    EXPECT_EQ(EuroBasYht2::oi("12345", 3), ">45");
}

TEST(TekstitPuhdas, NumberAndBlankTests) {
    // A leading blank and trailing letters are accepted, but a minus sign, an empty text and "0.0"
    // are refused. A true result therefore does not mean that the whole text is a number, nor
    // false that it is not one.
    const struct {
        const char* teksti;
        bool numero;
    } numerot[] = {{"12", true},  {"0", true},    {"-3", false}, {"abc", false},
                   {"3abc", true}, {"0.0", false}, {"", false},   {" 7", true}};
    for (const auto& t : numerot)
        EXPECT_EQ(EuroBasYht2::fe_OnkoNumero(t.teksti), t.numero) << t.teksti;

    // Text is read with a decimal comma: "0,00" counts as zero, while "0.00" counts as content.
    // Null, blanks and the number 0 are all empty here.
    const struct {
        QVariant arvo;
        bool tyhja;
    } tyhjat[] = {{QStringLiteral("0,00"), true}, {QStringLiteral("  "), true}, {QStringLiteral("0.00"), false},
                  {QVariant(), true},             {QString(), true},           {0, true},
                  {QStringLiteral("0,01"), false}, {0.5, false}};
    for (const auto& t : tyhjat)
        EXPECT_EQ(EuroBasYht2::fe_TyhjaTaiNolla(t.arvo), t.tyhja) << t.arvo.toString().toStdString();
}

TEST(TekstitPuhdas, Counts) {
    // Every position is compared with the one character: the semicolons at 1, 3 and 4 give 3.
    EXPECT_EQ(EuroBasYht2::fe_MerkkejaKpl("a;b;;c", ";"), 3);
    EXPECT_EQ(EuroBasYht2::fe_MerkkejaKpl("", ";"), 0);
    EXPECT_EQ(EuroBasYht2::fe_MerkkejaKpl("aaa", "aa"), 0); // a longer "character" matches no position
    // Matches do not overlap. "aaaa" holds "aa" at 0 and 2, which gives 2, where counting the one
    // at 1 as well would give 3.
    EXPECT_EQ(EuroBasYht2::fe_EsiintymiaKpl("aaaa", "aa"), 2);
    EXPECT_EQ(EuroBasYht2::fe_EsiintymiaKpl("aaa", "aa"), 1);
    EXPECT_EQ(EuroBasYht2::fe_EsiintymiaKpl("abcabc", "c"), 2);
    // An empty search text counts as not found.
    EXPECT_EQ(EuroBasYht2::fe_EsiintymiaKpl("abc", ""), 0);
}

TEST(TekstitPuhdas, Filters) {
    EXPECT_EQ(EuroBasYht2::fe_PelkinNumeroin(QStringLiteral("FI12 3456-7")), "1234567");
    EXPECT_EQ(EuroBasYht2::fe_PelkinNumeroin(QVariant()), "");
    // A number is filtered through its text form, so 10.5 loses its separator and becomes "105".
    // The filter suits identifiers, not amounts.
    EXPECT_EQ(EuroBasYht2::fe_PelkinNumeroin(10.5), "105");
    // Accented letters are turned into their base letters before the filter, so Å and Ö survive as
    // A and O. The digits-only filter below drops them.
    EXPECT_EQ(EuroBasYht2::fe_Vain09AZ(QStringLiteral("Åke-Öberg 12")), "AkeOberg12");
    EXPECT_EQ(EuroBasYht2::fe_Vain09(QStringLiteral("Åke-Öberg 12")), "12");
    EXPECT_EQ(EuroBasYht2::fe_Vain09AZ(QStringLiteral("O'Neil ä€")), "ONeila");
    EXPECT_EQ(EuroBasYht2::fe_ilmanMatemaattisiaOperaattoreita(QStringLiteral("2+3-4*5/6=x")), "23456=x");
    EXPECT_EQ(EuroBasYht2::fe_ilmanMatemaattisiaOperaattoreita(QVariant()), "");
}

TEST(TekstitPuhdas, FieldNames) {
    // Each forbidden character is replaced by one blank, so the length stays at 12 here and
    // neighbouring blanks are not merged. Only the 60-character limit shortens a name.
    EXPECT_EQ(EuroBasYht2::fe_SallituksiKentannimeksi(QStringLiteral("Hinta (alv.)")), "Hinta  alv  ");
    EXPECT_EQ(EuroBasYht2::fe_SallituksiKentannimeksi(QStringLiteral("[a]!b`c='d'")), " a  b c  d ");
    EXPECT_EQ(EuroBasYht2::fe_SallituksiKentannimeksi(QString(70, QLatin1Char('x'))), QString(60, QLatin1Char('x')));
}

TEST_F(Tekstit, FileNamesWithSpecialCharactersAreRefusedWithAMessage) {
    // The point is refused too, so the name has to be given without its extension. Blanks inside a
    // name are allowed.
    const struct {
        QString nimi;
        bool sallittu;
    } tapaukset[] = {{"raportti.txt", false}, {"raportti", true}, {"a!b", false}, {"[x]", false},
                     {QString("a") + QChar(21), false}, {"Myynti 2004", true}};
    for (const auto& t : tapaukset) {
        // The box appears during the call, so the expectation has to be queued first, and only for
        // the names that are refused.
        if (!t.sallittu) h->expectMsgBox("Nimessä ei saa olla erikoismerkkejä");
        EXPECT_EQ(EuroBasYht2::fe_OnkoNimiSallittu(t.nimi).toBool(), t.sallittu) << t.nimi.toStdString();
    }
    EXPECT_TRUE(h->shownBoxes().last().startsWith("Tarkista tiedostonimi | "));
}

TEST_F(Tekstit, LogarithmAndRoundingToAFieldWidth) {
    EXPECT_DOUBLE_EQ(EuroBasYht2::Log10(1000), 3);
    EXPECT_TRUE(reports.isEmpty());
    // Zero and negative arguments have no logarithm: the function returns 0 and sends a report
    // through the hook, one for each of the two calls.
    EXPECT_EQ(EuroBasYht2::Log10(0), 0);
    EXPECT_EQ(EuroBasYht2::Log10(-5), 0);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].koodi, 9057);
    EXPECT_EQ(reports[0].rutiini, "Log10");
    // Emptied so that the last check of this test sees only reports from the rounding.
    reports.clear();

    // The width counts the sign and the decimal point. In 6 characters 123.456 has room for two
    // decimals, and -12.3456 also gets two. Whole digits are never cut: 98765432.1 keeps its eight
    // digits although the width is 6.
    const struct {
        double luku;
        int leveys;
        double tulos;
    } tapaukset[] = {
        {123.456, 6, 123.46}, {0.05, 6, 0.05},        {-12.3456, 6, -12.35},
        {123456.7, 6, 123457}, {0, 6, 0},              {1.23456789, 4, 1.23},
        {0.123456, 6, 0.1235}, {98765432.1, 6, 98765432},
    };
    for (const auto& t : tapaukset)
        EXPECT_DOUBLE_EQ(EuroBasYht2::fe_liukuluvustaNumeroa(t.luku, t.leveys), t.tulos) << t.luku;
    // The table holds 0 and a negative number, so this also shows that neither of them triggers
    // the logarithm's report.
    EXPECT_TRUE(reports.isEmpty());
}

TEST(TekstitPuhdas, MoneyAndTwoDecimals) {
    Globaalit::gRahayksikko = "EURO";
    EXPECT_EQ(EuroBasYht2::fe_RahamaaraTaiTyhja(0), "");
    EXPECT_EQ(EuroBasYht2::fe_RahamaaraTaiTyhja(12.5), "12,50");
    EXPECT_EQ(EuroBasYht2::fe_RahamaaraTaiTyhja(-1234.567), "-1234,57");
    EXPECT_EQ(EuroBasTuko::fe_Kaksidesimaalisena(1234.5).toString(), "1234,50");
    // Text with a decimal comma is accepted, and the half is rounded up: 0,125 becomes 0,13, where
    // rounding to even would give 0,12.
    EXPECT_EQ(EuroBasTuko::fe_Kaksidesimaalisena(QStringLiteral("0,125")).toString(), "0,13");
    // There is no fixture to restore the currency unit set above. A failed EXPECT does not end the
    // test, so this line is still reached.
    Globaalit::resetSharedState();
}

TEST(TekstitPuhdas, CutValues) {
    // Nine letters and three blanks, 12 characters. Cutting to 10 leaves one blank at the end,
    // which is dropped, but a text that already fits in 20 keeps its blanks.
    const QString esimerkki = QStringLiteral("Esimerkki   ");
    EXPECT_EQ(EuroBasTuko::fe_Katkaise(esimerkki, 10).toString(), "Esimerkki");
    EXPECT_EQ(EuroBasTuko::fe_Katkaise(esimerkki, 20).toString(), esimerkki);
    EXPECT_EQ(EuroBasTuko::fe_Katkaise(esimerkki, 4).toString(), "Esim");
    const QVariant luku = EuroBasTuko::fe_Katkaise(12.5, 10);
    EXPECT_EQ(luku.typeId(), QMetaType::Double); // unchanged, not turned into text
    EXPECT_FALSE(EuroBasTuko::fe_Katkaise(QVariant(), 3).isValid());
}

TEST(TekstitPuhdas, CombinedDiscount) {
    // Each discount is taken from what the previous one left: "10 5" goes 100, 90, 85.5, so the
    // total is 14.5. A minus sign makes no difference. Ten tens leave 0.9 to the tenth power,
    // about 0.3487, hence 65.13 after rounding to two decimals; an eleventh would give 68.62.
    const struct {
        const char* alennukset;
        double tulos;
    } tapaukset[] = {
        {"10 5", 14.5}, {"-10", 10},  {"", 0},         {"   ", 0},      {"0", 0},
        {"50 50", 75},  {"10,5", 10.5}, {"10  5", 10}, // two blanks end the list
        {"10 10 10 10 10 10 10 10 10 10 10", 65.13},   // the eleventh is not taken
    };
    for (const auto& t : tapaukset)
        EXPECT_DOUBLE_EQ(EuroBasTuko::fe_YhdistettyAlennus(t.alennukset), t.tulos) << t.alennukset;
}

TEST(TekstitPuhdas, RandomTextsDifferInOneClockTick) {
    const QString aakkosto = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/&%#*'-\\+");
    // Guards the test's own alphabet: 52 letters, 10 digits and 9 signs.
    ASSERT_EQ(aakkosto.size(), 71);
    QSet<QString> nahdyt;
    for (int i = 0; i < 20; ++i) {
        const QString t = EuroBasYht2::fe_SatunnainenTeksti(16);
        ASSERT_EQ(t.size(), 16);
        for (const QChar c : t)
            EXPECT_TRUE(aakkosto.contains(c)) << QString(c).toStdString();
        nahdyt.insert(t);
    }
    // Twenty quick calls can fall within one clock tick, so a generator seeded anew from the clock
    // on every call would repeat itself and leave fewer than 20 texts in the set.
    EXPECT_EQ(nahdyt.size(), 20);
    EXPECT_EQ(EuroBasYht2::fe_SatunnainenTeksti(0), "");
}

} // namespace
