// Foundation tests that play the user on the headless backend, with the home folder (and
// so the workstation's worker folder) inside the test's scratch folder and the outside
// effects of the desktop recorded.
#pragma once
#include "tests/foundation/FoundationFixture.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"

#include <memory>

class TyoasemaTest : public FoundationTest {
  protected:
    void SetUp() override {
        FoundationTest::SetUp();
        m_oldHome = qgetenv("HOME");
        QDir(scratch.path()).mkpath("koti");
        home = scratch.path() + "/koti";
        qputenv("HOME", QFile::encodeName(home));
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        fakeOs = std::make_unique<os::FakeOs>();
    }
    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        fakeOs.reset();
        qputenv("HOME", m_oldHome);
        FoundationTest::TearDown();
    }

    QString workerFolder() const { return home + "/korvioxh"; }

    forms::HeadlessBackend* h = nullptr;
    std::unique_ptr<os::FakeOs> fakeOs;
    QString home;

  private:
    QByteArray m_oldHome;
};
