// The word-wrapped text printout on a recording printer.
#include "foundation/EuroBasYhteinen.h"

#include "platform/print/Printer.h"
#include "platform/print/RecordingBackend.h"

#include <gtest/gtest.h>

namespace {

// The device provider is global to the program, so each test installs a fresh recording one and
// TearDown takes it out again. Nothing printed in one test can then show up in the jobs of
// another.
class TulostaTeksti : public ::testing::Test {
  protected:
    void SetUp() override {
        devices = std::make_shared<print::RecordingDevices>();
        laser = devices->add("Laser", 600, true);
        print::setDeviceProvider(devices);
    }
    void TearDown() override { print::setDeviceProvider(nullptr); }

    // The Times New Roman lines of the last job (the job-starting blank left out).
    std::vector<const print::Item*> lines() const {
        std::vector<const print::Item*> out;
        for (const print::Item* t : laser->lastJob().texts()) {
            if (t->font.name == "Times New Roman") out.push_back(t);
        }
        return out;
    }
    // 567 twips make a centimetre, rounded, so a left edge at 850.5 twips reads as 1.5 cm.
    static double cm(double twips) { return twips / 567.0; }

    std::shared_ptr<print::RecordingDevices> devices;
    std::shared_ptr<print::RecordingBackend> laser;
};

TEST_F(TulostaTeksti, ShortLinesAsTheyAreOneStepApart) {
    // Both line ends, CR LF and a bare LF, occur here, and the first line has trailing blanks that
    // must not be printed.
    EuroBasYhteinen::se_TulostaTeksti("Ensimmäinen   \r\nToinen\r\n\r\nNeljäs\nViides");
    ASSERT_EQ(laser->jobs().size(), 1u);
    const auto& job = laser->lastJob();
    EXPECT_EQ(job.pageCount(), 1);
    ASSERT_FALSE(job.texts().empty());
    EXPECT_EQ(job.texts()[0]->text, " ");
    EXPECT_EQ(job.texts()[0]->font.name, "Courier New");
    EXPECT_FALSE(job.texts()[0]->transparent);

    // The empty third line prints nothing but takes its step.
    const auto l = lines();
    ASSERT_EQ(l.size(), 4u);
    const QStringList expected{"Ensimmäinen", "Toinen", "Neljäs", "Viides"};
    for (size_t i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i]->text, expected[int(i)]);
        EXPECT_NEAR(cm(l[i]->at.x()), 1.5, 0.01);
        EXPECT_DOUBLE_EQ(l[i]->font.size, 12);
    }
    const double step = l[1]->at.y() - l[0]->at.y();
    EXPECT_NEAR(step, 1.2 * l[0]->heightTwips, 2);
    // Item 2 is the fourth source line: the empty third one yields no item, so the distance from
    // the first is three steps, not two. The wider tolerance allows for rounding that adds up over
    // several steps.
    EXPECT_NEAR(l[2]->at.y() - l[0]->at.y(), 3 * step, 4);
    EXPECT_NEAR(l[3]->at.y() - l[0]->at.y(), 4 * step, 4);
}

TEST_F(TulostaTeksti, LongLinesWrapAtBlanksKeepingIndentAndDoubleBlanks) {
    QString words;
    for (int i = 0; i < 60; ++i)
        words += QString("sana%1 ").arg(i);
    const QString text = "    " + words.trimmed() + "\r\nalku  kaksi  " + words.trimmed();
    EuroBasYhteinen::se_TulostaTeksti(text);

    const auto l = lines();
    ASSERT_GT(l.size(), 4u);
    const double printable = laser->lastJob().setup.printableTwips().width();
    QString rejoined;
    int firstOfSecond = -1;
    for (size_t i = 0; i < l.size(); ++i) {
        const QString t = l[i]->text;
        EXPECT_NEAR(cm(l[i]->at.x()), 1.5, 0.01);
        // Each wrapped line fits between the margins of 1.5 and 1 cm.
        EXPECT_LE(cm(l[i]->widthTwips), cm(printable) - 2.5 + 1e-9) << t.toStdString();
        if (t.startsWith("alku")) firstOfSecond = int(i);
        if (firstOfSecond < 0) {
            EXPECT_TRUE(t.startsWith("    sana")) << t.toStdString();
            // Taking off the four repeated indent blanks leaves the words with the blank at which
            // the line was broken. Were that blank dropped at a break, two words would run
            // together here and the comparison below would fail.
            rejoined += t.mid(4);
        }
    }
    EXPECT_EQ(rejoined.trimmed(), words.trimmed());
    // The index equals the number of printed lines of the first paragraph, so more than 1 proves
    // that it did wrap.
    ASSERT_GT(firstOfSecond, 1);
    EXPECT_TRUE(l[size_t(firstOfSecond)]->text.startsWith("alku  kaksi  sana0 "));
}

TEST_F(TulostaTeksti, AWordWiderThanTheLineStandsAloneAndTheJobEnds) {
    // No break can make this word fit, so the wrapping has to move past it regardless or it would
    // never finish. The blank after a word stays on that word's line.
    const QString huge(400, QChar('W'));
    EuroBasYhteinen::se_TulostaTeksti("a " + huge + " b");
    const auto l = lines();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0]->text, "a ");
    EXPECT_EQ(l[1]->text, huge + " ");
    EXPECT_EQ(l[2]->text, "b");
}

TEST_F(TulostaTeksti, ALongReportGoesOnToTheNextPage) {
    // Even with a text height of just 12 pt, 120 steps of 1.2 heights take 1728 pt, or 24 inches.
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QString("Rivi %1").arg(i);
    EuroBasYhteinen::se_TulostaTeksti(many.join("\r\n"));
    const auto& job = laser->lastJob();
    EXPECT_GE(job.pageCount(), 2);
    const auto l = lines();
    ASSERT_EQ(l.size(), 120u);
    for (const print::Item* t : l) {
        // Pages are numbered from 1 but stored from 0, and each line is measured against the page
        // it landed on.
        const double bottom = job.pages[size_t(t->page - 1)].setup.printableTwips().height();
        EXPECT_LT(t->at.y() + t->heightTwips, bottom) << t->text.toStdString();
    }
    EXPECT_EQ(l.back()->text, "Rivi 120");
}

} // namespace
