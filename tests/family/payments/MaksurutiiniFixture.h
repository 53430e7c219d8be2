// One fixture for the payment routines' tests: the shell test's data root and error-report
// catcher, with a fresh headless window backend that plays the user. Every box or input
// the test queued must have been asked for, and nothing may reach the error logger unless
// the test has read and cleared the reports.
#pragma once
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "tests/shell/ShellFixture.h"

class MaksurutiiniTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        forms::resetAll();
        ui = &forms::installHeadless();
        forms::setApplicationTitle("Korvio");
    }
    void TearDown() override {
        EXPECT_TRUE(ui->pendingExpectations().isEmpty())
            << ui->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        EXPECT_TRUE(reports.isEmpty());
        ShellTest::TearDown();
    }
    forms::HeadlessBackend* ui = nullptr;
};
