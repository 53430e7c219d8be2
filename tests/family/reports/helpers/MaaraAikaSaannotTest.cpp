// Deadline rules turned into dates with a fixed today (Tuesday 5.3.2024, week 10), over a
// small stage table.
#include "family/reports/helpers/MaaraAikaSaannot.h"

#include "platform/db/Database.h"
#include "platform/runtime/Dates.h"
#include "tests/support/YritysFixture.h"

#include <optional>

namespace {

class MaaraAikaTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        rt::setClockForTests(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        const QString polku = scratch.file("vaiheet.db");
        kanta = db::CreateDatabase(polku);
        kanta.Execute(
            "CREATE TABLE Vaiheet (Vaihenumero TEXT(10), [Tavoitepäivä] DATETIME, [Määräpäivä] DATETIME)");
        const struct {
            const char* numero;
            QDate tavoite, maara;
        } rivit[] = {
            {"4", {2024, 1, 2}, {2024, 1, 3}}, // an earlier row of stage 4
            {"A1", {2024, 2, 1}, {2024, 2, 2}},
            {"4", {2024, 3, 20}, {2024, 4, 1}}, // the last row of stage 4 counts
            {"A1", {2024, 5, 1}, {2024, 5, 10}},
        };
        for (const auto& r : rivit)
            kanta.executeWith("INSERT INTO Vaiheet VALUES (?, ?, ?)",
                              {QString(r.numero), r.tavoite, r.maara});
        vaiheet = kanta.OpenRecordset("Vaiheet", db::dbOpenDynaset);
    }
    void TearDown() override {
        vaiheet.Close();
        kanta.Close();
        rt::setClockForTests(QDateTime());
        YritysTesti::TearDown();
    }
    QString saanto(const QString& s, const QVariant& vaihe = {}, bool tavoite = false,
                   const QString& teksti = {}, const QString& kk = "3", const QString& vuosi = "2004") {
        return EuroBasYhteinen::fe_MaaraAikaSaannosta(s, kk, vuosi, vaiheet, vaihe, tavoite, teksti);
    }
    db::Database kanta;
    db::Recordset vaiheet;
};

TEST_F(MaaraAikaTest, OffsetsFromTodayAndFromStages) {
    const struct {
        const char* saanto;
        QVariant vaihe;
        bool tavoite;
        const char* teksti;
        const char* odotettu;
    } tapaukset[] = {
        {"nyt", {}, false, "", "5.3.2024"},
        {"nyt+14", {}, false, "", "19.3.2024"},
        {"nyt-3", {}, false, "", "2.3.2024"},
        {"nyt+1.5", {}, false, "", "6.3.2024"},    // a part of a day does not show
        {"ed+7", 5, false, "", "8.4.2024"},        // the last row of stage 4, its due date
        {"ed+7", 5, true, "", "27.3.2024"},        // its target date
        {"ed+7", {}, false, "", "12.3.2024"},      // no stage: from today
        {"ed+7", 9, false, "", "12.3.2024"},       // no row of stage 8: from today
        {"et-2", 1, false, "A1", "8.5.2024"},      // the last row of A1
        {"et-2", {}, false, "A1", "3.3.2024"},     // the stage number is still tested for Null
        {"et+1", 1, false, "ei'tätä", "6.3.2024"}, // an apostrophe stays inside the criterion
        {"ed", 5, false, "", "5.3.2024"},          // too short for a sign: today
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(saanto(t.saanto, t.vaihe, t.tavoite, QString::fromUtf8(t.teksti)), t.odotettu) << t.saanto;
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(MaaraAikaTest, AWrongSignShowsItsMessageAndGivesTheBase) {
    h->expectMsgBox("nyt-sanan jälkeen pitää olla miinusmerkki tai plusmerkki");
    EXPECT_EQ(saanto("nyt*3"), "5.3.2024");
    h->expectMsgBox("ed-sanan jälkeen");
    EXPECT_EQ(saanto("ed*7", 5), "1.4.2024");
    h->expectMsgBox("Virhe määräaikasäännössä et?2");
    EXPECT_EQ(saanto("et?2", 1, false, "A1"), "10.5.2024");
    // "ed" anywhere in the text makes a date rule a stage rule.
    h->expectMsgBox("ed-sanan jälkeen");
    EXPECT_EQ(saanto("7.5.ved"), "5.3.2024");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(MaaraAikaTest, DateRulesCountFromTheReferenceMonthAndYear) {
    const struct {
        const char* saanto;
        const char* kk;
        const char* vuosi;
        const char* odotettu;
    } tapaukset[] = {
        {"15.k.v", "3", "2004", "15.3.2004"},
        {"31.k+1.v", "3", "2004", "30.4.2004"}, // the last day of April
        {"5.1.v+1", "3", "2004", "5.1.2005"},
        {"10.k-3.v", "2", "2004", "10.11.2003"}, // month -1 is November of the year before
        {"1.+1.v", "3", "2004", "1.1.2004"},     // a month field above 0 is the month itself
        {"1.-1.v", "3", "2004", "1.2.2004"},
        {"30.2.v", "3", "2004", "1.3.2004"},   // past 29 February
        {"30.2.v", "3", "2005", "2.3.2005"},   // past 28 February
        {"0.2.v", "3", "2005", "28.2.2005"},   // no day: the month's last
        {".k.2020", "7", "2004", "31.7.2004"}, // a year written out is not read
        {"15.k.v-1", "12", "2004", "15.12.2003"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(saanto(t.saanto, {}, false, {}, t.kk, t.vuosi), t.odotettu) << t.saanto;
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(MaaraAikaTest, AFailureIsLoggedAndGivesNothing) {
    EXPECT_EQ(saanto("1x.k.v"), ""); // a day that is not a plain number
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 8102);
    EXPECT_EQ(reports[0].moduuli, "EuroBasYhteinen");
    EXPECT_EQ(reports[0].rutiini, "fe_MaaraAikaSaannosta");
}

TEST_F(MaaraAikaTest, WeekdayAndDueDateRules) {
    using EuroBasYht2::fe_MaaraAikaMaarapaivasta;
    using EuroBasYht2::fe_MaaraAikaViikkoSaannosta;
    const QDate tiistai(2024, 3, 5); // week 10
    const struct {
        const char* saanto;
        QDate paiva;
        QDate odotettu;
    } viikot[] = {
        {"pe", {2024, 3, 8}, {2024, 3, 8}}, // on a Friday: the same day
        {"ma1", tiistai, {2024, 3, 11}},    // week 11 is odd
        {"ma2", tiistai, {2024, 3, 18}},    // the even week after it
        {"ti2", tiistai, tiistai},          // week 10 is even
        {"ti1", tiistai, {2024, 3, 12}},
        {"su", {2024, 3, 4}, {2024, 3, 10}},
        {"ma", {2024, 12, 31}, {2025, 1, 6}},
        // Sundays end their Monday-first week: 10.3.2024 is in week 10, 17.3 in week 11.
        {"su1", tiistai, {2024, 3, 17}},
        {"su2", tiistai, {2024, 3, 10}},
        // Friday 1.1.2027 is still in week 53 of 2026 (odd).
        {"pe1", {2026, 12, 29}, {2027, 1, 1}},
        {"xx", tiistai, tiistai},  // no weekday code
        {"ma3", tiistai, tiistai}, // no such week choice
        {"ma12", tiistai, tiistai},
    };
    // The unknown rules give the date unchanged whatever ran before them.
    for (int kierros = 0; kierros < 2; ++kierros)
        for (const auto& t : viikot)
            EXPECT_EQ(fe_MaaraAikaViikkoSaannosta(t.saanto, t.paiva), t.odotettu) << t.saanto;

    const QDate toukokuu(2024, 5, 20);
    EXPECT_EQ(fe_MaaraAikaMaarapaivasta("mp-5", toukokuu), QDate(2024, 5, 15));
    EXPECT_EQ(fe_MaaraAikaMaarapaivasta("mp+12", toukokuu), QDate(2024, 6, 1));
    EXPECT_EQ(fe_MaaraAikaMaarapaivasta("mp 3", toukokuu), QDate(2024, 5, 23));
    EXPECT_EQ(fe_MaaraAikaMaarapaivasta("mq+5", toukokuu), toukokuu);
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
