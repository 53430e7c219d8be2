// A fresh company folder and temporary folder per test on the headless window backend;
// error-logger reports are caught and read back as (error number, code, module, routine).
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

namespace rivittest {

struct Raportti {
    int virhe = 0;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};

class RivitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        Globaalit::resetSharedState();
        QDir(scratch.path()).mkpath("temp");
        QDir(scratch.path()).mkpath("data/Yritys");
        Globaalit::gDataKansio = scratch.path() + "/data/";
        Globaalit::gTempKansio = scratch.path() + "/temp/";
        Globaalit::gFirmanPolku = scratch.path() + "/data/Yritys/";
        Globaalit::gdbkvx = Globaalit::gFirmanPolku + "Yritys.kvx";
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(parse(report));
            return true;
        };
    }

    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
    }

    static Raportti parse(const QString& report) {
        Raportti r;
        for (const QString& line : report.split("\r\n")) {
            if (line.startsWith("(virhe "))
                r.virhe = line.mid(7).chopped(1).toInt();
            else if (line.startsWith("Kutsurivi"))
                r.koodi = line.mid(9).trimmed().toInt();
            else if (line.startsWith("Moduulista"))
                r.moduuli = line.mid(10).trimmed();
            else if (line.startsWith("Rutiinista"))
                r.rutiini = line.mid(10).trimmed();
        }
        return r;
    }

    QString temp(const QString& name) const { return Globaalit::gTempKansio + name; }
    QString firma(const QString& name) const { return Globaalit::gFirmanPolku + name; }

    testsupport::ScratchDir scratch;
    forms::HeadlessBackend* h = nullptr;
    QVector<Raportti> reports;
};

} // namespace rivittest
