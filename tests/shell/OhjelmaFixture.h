// The program as a user starts it, for the tests that play start-up and the company list on
// the headless backend: a home folder of the test's own, the headless backend failing the test
// on any box or window nobody expected, the desktop's programs faked, no company yet, no
// backup offer at exit, and this workstation's worker name known so that start-up does not ask
// it. Answers queued and never asked for fail the test at its end.
#pragma once
#include "tests/shell/AloitusNollaus.h"
#include "tests/shell/ShellFixture.h"

#include "foundation/EuroBasYht2.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

class OhjelmaTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_oldHome = qgetenv("HOME");
        QDir(scratch.path()).mkpath("koti");
        qputenv("HOME", QFile::encodeName(scratch.path() + "/koti"));
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        fakeOs = std::make_unique<os::FakeOs>();
        // The fixture's folder stands for nothing here; each test makes its own companies.
        QDir(dataRoot + "/Yritys").removeRecursively();
        // No backup offer at exit unless a test asks for it.
        kirjoitaTiedosto(dataRoot + "/varmuus.oma", "ei\r\n");
        const QString nimitiedosto = EuroBasYht2::fe_AikaleimaTyontekijanNimitiedosto();
        QDir().mkpath(QFileInfo(nimitiedosto).absolutePath());
        kirjoitaTiedosto(nimitiedosto, "TT\r\n");
    }
    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        shelltest::nollaaAloitus();
        fakeOs.reset();
        qputenv("HOME", m_oldHome);
        ShellTest::TearDown();
    }

    static void kirjoitaTiedosto(const QString& polku, const QByteArray& sisalto) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << polku.toStdString();
        ASSERT_EQ(f.write(sisalto), sisalto.size());
    }

    forms::HeadlessBackend* h = nullptr;
    std::unique_ptr<os::FakeOs> fakeOs;

  private:
    QByteArray m_oldHome;
};
