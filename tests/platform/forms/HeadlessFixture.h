// GoogleTest fixture for window tests on the headless backend: a fresh backend per test,
// unexpected boxes reported as test failures, and answers left unused reported at the end.
#pragma once
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"

#include <gtest/gtest.h>
#include <ostream>

// Readable texts in GoogleTest messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace formstest {

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
    }
    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
    }
    forms::HeadlessBackend* h = nullptr;
};

} // namespace formstest
