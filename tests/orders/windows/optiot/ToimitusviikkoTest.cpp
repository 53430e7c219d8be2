// Delivery week to date: the week text's forms, the year of a bare week, ISO week 1 at the
// turn of the year, week 53 of a 52-week year and the chosen delivery weekday.
#include "orders/windows/Toimitusviikko.h"
#include "orders/windows/Optiodialogit.h"
#include "tests/orders/windows/optiot/OptiotFixture.h"

using namespace optiotest;

namespace {

struct Tapaus {
    const char* kuvaus;
    const char* tanaan; // d.M.yyyy
    const char* viikko; // what the user typed
    int viikonpaiva;    // 1..7, 0: no setting stored (Friday)
    const char* pvm;    // expected short date
};

void PrintTo(const Tapaus& t, std::ostream* os) {
    *os << t.kuvaus;
}

class ViikkoTest : public OptiotTest, public ::testing::WithParamInterface<Tapaus> {};

TEST_P(ViikkoTest, WeekTextBecomesTheDeliveryDate) {
    const Tapaus& t = GetParam();
    rt::setClockForTests(QDateTime(QDate::fromString(t.tanaan, "d.M.yyyy"), QTime(12, 0)));
    if (t.viikonpaiva) {
        QStringList rivit;
        for (int i = 0; i < 7; ++i)
            rivit << QString("optViikonpaiva(%1) = %2").arg(i).arg(i + 1 == t.viikonpaiva ? "True" : "False");
        kirjoita("vkonpva.oma", rivit);
    }
    EXPECT_EQ(Toimitusviikko::kvx_ViikkoPaivaksi(QString::fromUtf8(t.viikko)), QString::fromUtf8(t.pvm));
    EXPECT_TRUE(reports.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tapaukset, ViikkoTest,
                         ::testing::Values(
                             // A bare week: this year while it is still to come, else next year.
                             Tapaus{"BareWeekThisYear", "6.3.2024", "15", 0, "12.4.2024"},
                             Tapaus{"BareWeekPastGoesToNextYear", "15.5.2024", "15", 0, "11.4.2025"},
                             Tapaus{"BareCurrentWeekStaysThisYear", "15.5.2024", "20", 0, "17.5.2024"},
                             // Year and week with each separator; a two-digit year is 2000-based.
                             Tapaus{"SlashShortYear", "15.5.2024", "24/15", 0, "12.4.2024"},
                             Tapaus{"DashFullYear", "15.5.2024", "2024-15", 0, "12.4.2024"},
                             Tapaus{"ColonShortYear", "15.5.2024", "24:15", 0, "12.4.2024"},
                             Tapaus{"SlashWinsOverDash", "15.5.2024", "24/1-5", 0, "5.1.2024"},
                             Tapaus{"BlanksAroundNumbers", "15.5.2024", " 24 / 15 ", 0, "12.4.2024"},
                             // Week 1 is ISO week 1, which may begin in the previous December.
                             Tapaus{"Week1OfAFridayYear", "15.5.2024", "21/1", 0, "8.1.2021"},
                             Tapaus{"Week1BeginsInDecemberMonday", "15.5.2024", "20/1", 1, "30.12.2019"},
                             Tapaus{"Week1OfAThursdayYear", "15.5.2024", "26/1", 0, "2.1.2026"},
                             Tapaus{"Week1OfAMondayYearSunday", "15.5.2024", "24/1", 7, "7.1.2024"},
                             // Week numbers are not checked against the year's weeks.
                             Tapaus{"Week53OfA52WeekYear", "15.5.2024", "24/53", 0, "3.1.2025"},
                             Tapaus{"Week53OfA53WeekYear", "15.5.2024", "26/53", 0, "1.1.2027"},
                             Tapaus{"Week0", "15.5.2024", "24/0", 0, "29.12.2023"},
                             // Numbers round half to even; a text that is not a number is week 0.
                             Tapaus{"HalfRoundsToEvenUp", "6.3.2024", "15.5", 0, "19.4.2024"},
                             Tapaus{"HalfRoundsToEvenDown", "6.3.2024", "14.5", 0, "5.4.2024"},
                             Tapaus{"NotANumberIsWeek0", "6.3.2024", "abc", 0, "27.12.2024"},
                             Tapaus{"ChosenWeekday", "6.3.2024", "24/15", 3, "10.4.2024"}),
                         [](const ::testing::TestParamInfo<Tapaus>& i) {
                             return std::string(i.param.kuvaus);
                         });

TEST_F(OptiotTest, DeliveryWeekdayIsFridayUntilAnotherIsStored) {
    EXPECT_EQ(Toimitusviikko::kvx_Toimitusviikonpaiva(), 5);
    forms::resetAll();
    kirjoita("vkonpva.oma", {"optViikonpaiva(4) = False", "optViikonpaiva(6) = True"});
    EXPECT_EQ(Toimitusviikko::kvx_Toimitusviikonpaiva(), 7);
    forms::resetAll();
    // A file that chooses no day keeps Friday rather than counting from day 0.
    kirjoita("vkonpva.oma", {"optViikonpaiva(4) = False"});
    EXPECT_EQ(Toimitusviikko::kvx_Toimitusviikonpaiva(), 5);
    EXPECT_TRUE(reports.isEmpty());
}

// Choosing Monday and pressing Peruuta changes nothing: the stored weekday still holds.
TEST_F(OptiotTest, CancelledWeekdayIsNotUsed) {
    rt::setClockForTests(QDateTime(QDate(2024, 5, 15), QTime(12, 0)));
    kirjoita("vkonpva.oma", {"optViikonpaiva(2) = True"});
    EXPECT_EQ(Toimitusviikko::kvx_ViikkoPaivaksi("24/15"), "10.4.2024");
    h->onModal<frmToimitusViikonpaiva>([this](frmToimitusViikonpaiva& d) {
        EXPECT_TRUE(d.optViikonpaiva[2].Value());
        h->click(d.optViikonpaiva[0]);
        EXPECT_TRUE(d.optViikonpaiva[0].Value());
        h->click(d.cmdPeruuta);
    });
    frmToimitusViikonpaiva::avaa();
    EXPECT_EQ(Toimitusviikko::kvx_ViikkoPaivaksi("24/15"), "10.4.2024");

    h->onModal<frmToimitusViikonpaiva>([this](frmToimitusViikonpaiva& d) {
        h->click(d.optViikonpaiva[0]);
        h->click(d.cmdOK);
    });
    frmToimitusViikonpaiva::avaa();
    EXPECT_EQ(Toimitusviikko::kvx_ViikkoPaivaksi("24/15"), "8.4.2024");
}

TEST_F(OptiotTest, ImpossibleYearIsReportedAndGivesNothing) {
    for (const char* viikko : {"99999999999/1", "9999/60"}) {
        reports.clear();
        EXPECT_EQ(Toimitusviikko::kvx_ViikkoPaivaksi(viikko), QString()) << viikko;
        ASSERT_EQ(reports.size(), 1) << viikko;
        EXPECT_EQ(reports[0].koodi, 7301);
        EXPECT_EQ(reports[0].moduuli, "Toimitusviikko");
        EXPECT_EQ(reports[0].rutiini, "kvx_ViikkoPaivaksi");
    }
}

} // namespace
