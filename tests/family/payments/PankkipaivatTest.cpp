// The bank-day calendar: weekends, the fixed holidays, the holidays counted from Easter and
// Midsummer Eve in any year, texts that are no dates, and the question asked of the user.
#include "family/payments/Pankkipaivat.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "tests/family/payments/MaksurutiiniFixture.h"

using SEPA::SEPA_PankkipaivallaJatketaanko;
using SEPA::SEPA_PankkipaivattomyydenSyy;

namespace {

using Pankkipaivat = MaksurutiiniTest;

TEST_F(Pankkipaivat, ReasonsOfTheCalendar) {
    struct Tapaus {
        const char* pvm;
        const char* syy;
    };
    const Tapaus tapaukset[] = {
        {"2.4.2021", "pitkäperjantai"}, // Friday
        {"19.6.2020", "juhannusaatto"}, // Friday
        {"1.5.2019", "vappu"},          // Wednesday
        {"6.12.2014", "lauantai"},      // a holiday on Saturday keeps the weekday's name
        {"6.12.2015", "sunnuntai"},
        {"15.4.2022", "pitkäperjantai"}, // Good Friday after 2021 is a holiday too
        {"18.4.2022", "toinen pääsiäispäivä"},
        {"26.5.2022", "helatorstai"},
        {"24.6.2022", "juhannusaatto"},
        {"22.4.2011", "pitkäperjantai"},
        {"25.4.2011", "toinen pääsiäispäivä"},
        {"2.6.2011", "helatorstai"},
        {"24.6.2011", "juhannusaatto"},
        {"5.4.2021", "toinen pääsiäispäivä"},
        {"13.5.2021", "helatorstai"},
        {"25.6.2021", "juhannusaatto"},
        {"1.1.2024", "uudenvuodenpäivä"},
        {"6.1.2025", "loppiainen"},
        {"24.12.2025", "jouluaatto"},
        {"25.12.2025", "joulupäivä"},
        {"26.12.2025", "tapaninpäivä"},
        {"6.12.2024", "itsenäisyyspäivä"},
        {"1.5.2008", "vappu"},           // Ascension Day fell on May Day: May Day's name
        {"21.4.2000", "pitkäperjantai"}, // a year before the old fixed list
        {"30.2.2024", "virheellinen päivämäärä"},
        {"14.3.2011", ""},  // an ordinary Monday
        {"2011-03-14", ""}, // any date form the locale reads
        {"23.6.2022", ""},  // the Thursday before Midsummer Eve
        {"20.6.2025", "juhannusaatto"},
        {"27.6.2025", ""},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.pvm);
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(QString::fromUtf8(t.pvm)), QString::fromUtf8(t.syy));
    }
}

TEST_F(Pankkipaivat, HolidayCalendar2024To2030) {
    struct Vuosi {
        int vuosi;
        QDate pitkaperjantai, toinenPaasiaispaiva, helatorstai, juhannusaatto;
    };
    const Vuosi vuodet[] = {
        {2024, {2024, 3, 29}, {2024, 4, 1}, {2024, 5, 9}, {2024, 6, 21}},
        {2025, {2025, 4, 18}, {2025, 4, 21}, {2025, 5, 29}, {2025, 6, 20}},
        {2026, {2026, 4, 3}, {2026, 4, 6}, {2026, 5, 14}, {2026, 6, 19}},
        {2027, {2027, 3, 26}, {2027, 3, 29}, {2027, 5, 6}, {2027, 6, 25}},
        {2028, {2028, 4, 14}, {2028, 4, 17}, {2028, 5, 25}, {2028, 6, 23}},
        {2029, {2029, 3, 30}, {2029, 4, 2}, {2029, 5, 10}, {2029, 6, 22}},
        {2030, {2030, 4, 19}, {2030, 4, 22}, {2030, 5, 30}, {2030, 6, 21}},
    };
    const auto teksti = [](const QDate& d) { return d.toString("d.M.yyyy"); };
    for (const Vuosi& v : vuodet) {
        SCOPED_TRACE(v.vuosi);
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.pitkaperjantai)), "pitkäperjantai");
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.toinenPaasiaispaiva)), "toinen pääsiäispäivä");
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.helatorstai)), "helatorstai");
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.juhannusaatto)), "juhannusaatto");
        // The weekdays around them are bank days: Maundy Thursday, the Tuesday after
        // Easter, the Friday after Ascension Day and the Thursday before Midsummer Eve.
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.pitkaperjantai.addDays(-1))), "");
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.toinenPaasiaispaiva.addDays(1))), "");
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.helatorstai.addDays(1))), "");
        EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(teksti(v.juhannusaatto.addDays(-1))), "");
    }
    // Over these years no other weekday but the fixed holidays is a non-bank day.
    int muita = 0;
    for (QDate d(2024, 1, 1); d <= QDate(2030, 12, 31); d = d.addDays(1))
        if (d.dayOfWeek() <= 5 && !SEPA_PankkipaivattomyydenSyy(teksti(d)).isEmpty()) ++muita;
    int odotettu = 4 * 7;
    for (int y = 2024; y <= 2030; ++y)
        for (const QDate& k : {QDate(y, 1, 1), QDate(y, 1, 6), QDate(y, 5, 1), QDate(y, 12, 6),
                               QDate(y, 12, 24), QDate(y, 12, 25), QDate(y, 12, 26)})
            if (k.dayOfWeek() <= 5) ++odotettu;
    EXPECT_EQ(muita, odotettu);
}

TEST_F(Pankkipaivat, ANonDateAlwaysGetsTheSameReason) {
    // The reason of an earlier call never carries over to a text that is no date.
    EXPECT_EQ(SEPA_PankkipaivattomyydenSyy("12.3.2011"), "lauantai");
    EXPECT_EQ(SEPA_PankkipaivattomyydenSyy("31.2.2024"), "virheellinen päivämäärä");
    EXPECT_EQ(SEPA_PankkipaivattomyydenSyy("14.3.2011"), "");
    EXPECT_EQ(SEPA_PankkipaivattomyydenSyy("huomenna"), "virheellinen päivämäärä");
    EXPECT_EQ(SEPA_PankkipaivattomyydenSyy(""), "virheellinen päivämäärä");
}

TEST_F(Pankkipaivat, QuestionOnANonBankDay) {
    // A bank day goes on without a question (an unexpected box would fail the test).
    EXPECT_TRUE(SEPA_PankkipaivallaJatketaanko("14.3.2011"));
    EXPECT_TRUE(ui->shownBoxes().isEmpty());

    const QString kysymys =
        "12.3.2011 on lauantai, joka ei ehkä ole pankkipäivä Suomessa.\nMaksetaanko silti silloin?";
    ui->expectMsgBox(kysymys, forms::vbYes);
    EXPECT_TRUE(SEPA_PankkipaivallaJatketaanko("12.3.2011"));
    ui->expectMsgBox(kysymys, forms::vbNo);
    EXPECT_FALSE(SEPA_PankkipaivallaJatketaanko("12.3.2011"));
    ASSERT_EQ(ui->shownBoxes().size(), 2);
    EXPECT_EQ(ui->shownBoxes()[0], "Korvio | " + kysymys);

    ui->expectMsgBox("32.12.2024 on virheellinen päivämäärä, joka ei ehkä ole pankkipäivä Suomessa.",
                     forms::vbNo);
    EXPECT_FALSE(SEPA_PankkipaivallaJatketaanko("32.12.2024"));
}

} // namespace
