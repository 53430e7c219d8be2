// Date and time helpers: date texts recognised, six-digit dates, digit forms, hours and
// clock texts, month titles, and the failures they report.
#include "family/reports/helpers/Paivamaarat.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/runtime/Dates.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <gtest/gtest.h>

using EuroBasYhteinen::fe_TekstiPaivamaaraksi;

namespace {

// Catches the error logger's reports.
class Paivamaarat : public formstest::HeadlessTest {
  protected:
    // The reporting hook is shared by the whole program, so it is replaced for each test and every
    // report lands parsed in this fixture's own list. The lambda holds a pointer to the fixture,
    // which is why TearDown has to clear it.
    void SetUp() override {
        HeadlessTest::SetUp();
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(testsupport::jasennaRaportti(report));
            return true;
        };
    }
    // The hooks are cleared before the fixture goes away, as the lambda would otherwise point to a
    // destroyed object.
    void TearDown() override {
        EuroBasYht2::pulmaHooks() = {};
        rt::setClockForTests(QDateTime());
        HeadlessTest::TearDown();
    }
    // Reports in the order they came. Tests assert the size before they index, so a missing report
    // ends the test instead of reading past the end.
    QVector<testsupport::Raportti> reports;
};

// Years after 2080 fall back a century: 1.1.2080 stays as it is, while 31.12.2081 becomes 1981 and
// 1.1.2085 becomes 1985. A two-digit 04 is read as 2004. Days that do not exist give Null here;
// they are not carried over to the next month.
TEST(PaivamaaratTeksti, TextToDate) {
    struct Tapaus {
        const char* teksti;
        QDate odotettu; // invalid: Null
    };
    const Tapaus tapaukset[] = {
        {"15.3.2011", QDate(2011, 3, 15)},
        {"05.03.04", QDate(2004, 3, 5)},
        {"2024-02-29", QDate(2024, 2, 29)},
        {"1.1.2085", QDate(1985, 1, 1)},
        {"31.12.2081", QDate(1981, 12, 31)},
        {"1.1.2080", QDate(2080, 1, 1)},
        {"29.2.2084", QDate(1984, 2, 29)},
        {"31.2.2004", QDate()},
        {"32.1.2024", QDate()},
        {"abc", QDate()},
        {"", QDate()},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        const QVariant v = fe_TekstiPaivamaaraksi(QString::fromUtf8(t.teksti));
        if (!t.odotettu.isValid()) {
            EXPECT_FALSE(v.isValid());
        } else {
            // The type is checked first because toDate() would also convert a text, and a result
            // left as a string would then pass.
            ASSERT_EQ(v.typeId(), QMetaType::QDate);
            EXPECT_EQ(v.toDate(), t.odotettu);
        }
    }
}

// Three routines share one idea of what a date is but answer differently: fe_tunnistapvm rewrites
// the date without leading zeros, the other two hand back the text as it was typed.
TEST(PaivamaaratTeksti, DateTextsRecognised) {
    const struct {
        const char* teksti;
        const char* tunnistettu; // fe_tunnistapvm; "" when no date
    } tapaukset[] = {
        {"5.3.2004", "5.3.2004"},
        {"05.03.04", "5.3.2004"},
        {"2004-03-05", "5.3.2004"},
        {"31.2.2004", ""},
        {"maaliskuu", ""},
        {"", ""},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.teksti);
        const QString teksti = QString::fromUtf8(t.teksti);
        EXPECT_EQ(EuroBasYht2::fe_tunnistapvm(teksti), QString(t.tunnistettu));
        // An empty expected text starts with the terminating zero, so this is false exactly for
        // the rows that are no date.
        const bool on = *t.tunnistettu != 0;
        const QVariant taiNull = EuroBasYhteinen::fe_PvmTaiNull(teksti);
        EXPECT_EQ(taiNull.isValid(), on);
        if (on) EXPECT_EQ(taiNull.toString(), teksti); // the text itself, unchanged
        // An invalid QVariant also turns into an empty string, so this line does not tell Null
        // from an empty text.
        EXPECT_EQ(EuroBasYht2::fe_PvmTaiTyhja(teksti).toString(), on ? teksti : QString());
    }
}

// Length alone decides: six characters are split into day, month and year by twos, anything else
// comes back untouched. For 310204 that is day 31 of February 2004, which has 29 days, so the two
// left over give 2.3.2004.
TEST(PaivamaaratTeksti, SixCharacterDates) {
    const struct {
        const char* teksti;
        const char* tulos;
    } tapaukset[] = {
        {"050304", "5.3.2004"},
        {"5.3.04", "5.3.2004"}, // six characters too: the points read as part of the numbers
        {"310204", "2.3.2004"}, // day 31 of February carries over
        {"010199", "1.1.1999"},
        {"5.3.2004", "5.3.2004"}, // not six characters: unchanged
        {"12345", "12345"},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYhteinen::fe_KuusiNumeroaPaivamaaraksi(t.teksti), QString(t.tulos)) << t.teksti;

    EXPECT_EQ(EuroBasYht2::fe_KuusiNumeroaPaivaksi(QStringLiteral("050304")), QDate(2004, 3, 5));
    // Unlike the text version above, this one returns a real date, also for a text longer than six
    // characters.
    EXPECT_EQ(EuroBasYht2::fe_KuusiNumeroaPaivaksi(QStringLiteral("24.12.2004")), QDate(2004, 12, 24));
    // A value that is no date goes to the caller's handler.
    EXPECT_THROW(EuroBasYht2::fe_KuusiNumeroaPaivaksi(QStringLiteral("joulu")), korvio::RuntimeError);
}

class Kentta : public forms::Form {
  public:
    Kentta() : Form(QStringLiteral("frmKentta")) {}
    forms::TextBox txtPvm{this, "txtPvm", {0, 0, 1500, 300}};
};

TEST_F(Paivamaarat, SixCharacterDateTypedIntoABox) {
    Kentta& f = forms::instance<Kentta>();
    f.Show();
    h->type(f.txtPvm, "050304");
    EuroBasYhteinen::se_KuusiNumeroaPaivamaaraksiKenttaan(f.txtPvm);
    EXPECT_EQ(f.txtPvm.Text(), "5.3.2004");
    // The box is emptied first so that the second typing does not mix with the converted date left
    // in it.
    f.txtPvm.setText(QString());
    h->type(f.txtPvm, "5.3.2004");
    EuroBasYhteinen::se_KuusiNumeroaPaivamaaraksiKenttaan(f.txtPvm);
    EXPECT_EQ(f.txtPvm.Text(), "5.3.2004");
}

// Months carry over like days: month 13 of 2004 is January 2005. Years 99 and 4 are read as 1999
// and 2004.
TEST_F(Paivamaarat, DateSerialCarriesOverAndReportsOutOfRange) {
    EXPECT_EQ(EuroBasYhteinen::fe_DateSerial(2004, 2, 31), QDate(2004, 3, 2));
    EXPECT_EQ(EuroBasYhteinen::fe_DateSerial(2004, 13, 1), QDate(2005, 1, 1));
    EXPECT_EQ(EuroBasYhteinen::fe_DateSerial(99, 12, 31), QDate(1999, 12, 31));
    EXPECT_EQ(EuroBasYhteinen::fe_DateSerial(4, 3, 5), QDate(2004, 3, 5));
    EXPECT_TRUE(reports.isEmpty());
    // Year 10000 is past the last one a date can hold. The caller still gets a date, 30.12.1899,
    // which is day zero of the Automation date count, and the failure shows only in the report.
    EXPECT_EQ(EuroBasYhteinen::fe_DateSerial(10000, 1, 1), QDate(1899, 12, 30));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9998);
    EXPECT_EQ(reports[0].rutiini, "fe_DateSerial");
}

// 25.12. plus 14 days uses six to reach the year's end and eight more, giving 8.1.2005. Zero or
// negative days, Null and a text that is no date all give an empty text without an error.
TEST(PaivamaaratTeksti, DaysAddedToADate) {
    const struct {
        QVariant paivia;
        QVariant pvm;
        const char* tulos;
    } tapaukset[] = {
        {QStringLiteral("14"), QStringLiteral("25.12.2004"), "8.1.2005"},
        {14, QDate(2004, 12, 25), "8.1.2005"},
        {QStringLiteral("0"), QStringLiteral("25.12.2004"), ""},
        {QStringLiteral("-3"), QStringLiteral("25.12.2004"), ""},
        {QStringLiteral("14"), QStringLiteral("joulu"), ""},
        {QVariant(), QStringLiteral("25.12.2004"), ""},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasYhteinen::fe_PvmPlusPaivat(t.paivia, t.pvm), QString(t.tulos)) << t.tulos;
}

TEST(PaivamaaratTeksti, DigitForms) {
    const QDate d(2004, 3, 5);
    EXPECT_EQ(EuroBasYhteinen::fe_PPKKVVVV(d), "05032004");
    EXPECT_EQ(EuroBasYhteinen::fe_PPKKVV(d), "050304");
    EXPECT_EQ(EuroBasYhteinen::fe_VVKKPP(d), "040305");
    EXPECT_EQ(EuroBasYhteinen::fe_PPKKVV(QDate(1999, 12, 31)), "311299");
    EXPECT_EQ(EuroBasYhteinen::fe_VVKKPP(QDate(2010, 11, 9)), "101109");

    // The clock is fixed to single-digit hours, minutes and seconds, so the stamps are predictable
    // and their zero padding is tested.
    rt::setClockForTests(QDateTime(QDate(2004, 3, 5), QTime(7, 8, 9)));
    EXPECT_EQ(EuroBasYht2::fe_Aikaleimateksti(), "20040305070809");
    EXPECT_EQ(EuroBasYht2::fe_AikaleimatekstiPaivaEnsin(), "05032004070809");
    // This test has no fixture whose TearDown would do it, so the fixed clock must be released
    // here or later tests would inherit it.
    rt::setClockForTests(QDateTime());
}

// Two digits of day, two of month, then the last character of the year: 5.3.2004 gives 05, 03 and
// 4.
TEST_F(Paivamaarat, DayAndMonthWithTheLastCharacter) {
    EXPECT_EQ(EuroBasYht2::fe_5pvm("5.3.2004"), "05034");
    EXPECT_EQ(EuroBasYht2::fe_5pvm("24.12.2009"), "24129");
    EXPECT_TRUE(reports.isEmpty());
    // Without points the text cannot be read as a date: the result is empty and one report is
    // made.
    EXPECT_EQ(EuroBasYht2::fe_5pvm("532004"), "");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].koodi, 9309);
    EXPECT_EQ(reports[0].moduuli, "EuroBasYht2");
}

// Minutes are divided by 60 without a limit at 59, so 1:90 is 1 + 1.5 = 2.5 hours. A text without
// a colon is taken as decimal hours, with a comma as the decimal sign.
TEST(PaivamaaratTeksti, HoursAndClockTexts) {
    const struct {
        const char* teksti;
        double tunnit;
    } tunnit[] = {{"7:30", 7.5}, {"1:90", 2.5}, {"2,25", 2.25}, {"8", 8}, {"", 0}, {"0:15", 0.25}};
    for (const auto& t : tunnit)
        EXPECT_DOUBLE_EQ(EuroBasYht2::fe_TunnitKymmenjarjestelmaan(t.teksti), t.tunnit) << t.teksti;

    // Hours do not wrap at a full day: 90000 seconds is 25:00:00. Null counts as zero, and a
    // number given as text works too.
    const struct {
        QVariant sekunnit;
        const char* kello;
    } kellot[] = {{QVariant(), "0:00:00"}, {3725, "1:02:05"}, {90000, "25:00:00"}, {59, "0:00:59"},
                  {QStringLiteral("3600"), "1:00:00"}};
    for (const auto& k : kellot)
        EXPECT_EQ(EuroBasYht2::fe_SekunnitHHMMSS(k.sekunnit), QString(k.kello)) << k.kello;
}

// The month is moved by siirto before the title is made, and the year follows: December 2004 plus
// one is 1/2005, January 2005 minus one is December 2004. With tila 2 the month is a number, with
// 0 and 1 its Finnish name.
TEST(PaivamaaratTeksti, MonthTitles) {
    const struct {
        QVariant pvm;
        int siirto, tila;
        const char* otsikko;
    } tapaukset[] = {
        {QStringLiteral("15.12.2004"), 1, 2, "1/2005"},
        {QStringLiteral("15.1.2005"), -1, 0, "joulukuu 2004"},
        {QDate(2005, 2, 10), 0, 1, "helmikuu 2005"},
        {QStringLiteral("15.6.2005"), 0, 2, "6/2005"},
        {QStringLiteral("ei päivä"), 0, 2, ""},
    };
    for (const auto& t : tapaukset)
        EXPECT_EQ(EuroBasTuko::fe_KuukausiOtsikko(t.pvm, t.siirto, t.tila), QString::fromUtf8(t.otsikko))
            << t.otsikko;
}

// A true result is not enough: the routine must also stay silent, so the list of shown message
// boxes is checked as well.
TEST_F(Paivamaarat, FinnishDateFormatNeedsNoMessage) {
    EXPECT_TRUE(EuroBasYht2::fe_OnkoWindowsinPaivamaaramuotoSuomalainen());
    EXPECT_TRUE(h->shownBoxes().isEmpty());
}

} // namespace
