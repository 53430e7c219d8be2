// A fresh company folder per test on the headless window backend, with the error logger's
// reports caught and read back as (error number, code, module, routine).
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/runtime/Dates.h"
#include "platform/runtime/TextFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one. The quotes make leading and trailing blanks visible when a comparison
// fails.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace optiotest {

using testsupport::Raportti;

class OptiotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        // The reset comes before the folder paths are assigned, so nothing it clears can undo the
        // paths set below.
        Globaalit::resetSharedState();
        QDir(scratch.path()).mkpath("temp");
        QDir(scratch.path()).mkpath("data/Yritys");
        Globaalit::gDataKansio = scratch.path() + "/data/";
        Globaalit::gTempKansio = scratch.path() + "/temp/";
        Globaalit::gFirmanPolku = scratch.path() + "/data/Yritys/";
        Globaalit::gdbkvx = Globaalit::gFirmanPolku + "Yritys.kvx";
        // The hook keeps a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed. Tests read what it collects from reports, in order of arrival.
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(parse(report));
            return true;
        };
    }

    void TearDown() override {
        // An answer queued with expectMsgBox but not used up fails the test here, so a message box
        // that did not appear is noticed even when the test itself checks nothing about it.
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        rt::setClockForTests(std::function<QDateTime()>());
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
    }

    static Raportti parse(const QString& report) { return testsupport::jasennaRaportti(report); }

    // The name is joined straight to the folder, which works because gFirmanPolku ends in a slash.
    QString firma(const QString& name) const { return Globaalit::gFirmanPolku + name; }
    QStringList rivit(const QString& name) const { return rt::readLines(firma(name)); }
    void kirjoita(const QString& name, const QStringList& lines) const { rt::writeLines(firma(name), lines); }
    bool onko(const QString& name) const { return QFile::exists(firma(name)); }

    testsupport::ScratchDir scratch;
    forms::HeadlessBackend* h = nullptr;
    QVector<Raportti> reports;
};

} // namespace optiotest
