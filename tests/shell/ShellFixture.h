// A fresh data root, temporary folder and shared state for each shell test; the error
// logger's reports are caught and read back as (error number, code, module, routine).
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

using testsupport::Raportti;

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_oldCwd = QDir::currentPath();
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        Globaalit::resetSharedState();
        QDir(scratch.path()).mkpath("prog");
        QDir(scratch.path()).mkpath("data/Yritys");
        dataRoot = scratch.path() + "/data";
        company = dataRoot + "/Yritys/";
        QFile f(scratch.path() + "/prog/ainehake.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFile::encodeName(dataRoot) + "\r\n");
        f.close();
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gFirmanPolku = company;
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(parse(report));
            reportTexts.append(report);
            return true;
        };
    }

    void TearDown() override {
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        QDir::setCurrent(m_oldCwd);
        qputenv("TMPDIR", m_oldTmp);
    }

    static Raportti parse(const QString& report) { return testsupport::jasennaRaportti(report); }

    testsupport::ScratchDir scratch;
    QString dataRoot;
    QString company;
    QVector<Raportti> reports;
    QStringList reportTexts; // the same reports whole, as the problem window shows them

  private:
    QString m_oldCwd;
    QByteArray m_oldTmp;
};
