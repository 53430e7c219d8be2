// A fresh data root, temporary folder and shared state for each foundation test, with
// the error logger's hooks recording what they were asked to show.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// SetUp points the globals and the process environment at one scratch folder and TearDown undoes
// it, so a derived fixture that overrides either must call the base version too.
class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These belong to the whole process, so TearDown puts them back.
        m_oldCwd = QDir::currentPath();
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        Globaalit::resetSharedState();
        QDir(scratch.path()).mkpath("prog");
        QDir(scratch.path()).mkpath("data/yritys");
        dataRoot = scratch.path() + "/data";
        company = dataRoot + "/yritys/";
        writeBytes(scratch.path() + "/prog/ainehake.oma", QFile::encodeName(dataRoot) + "\r\n");
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gFirmanPolku = company;
        auto& hooks = EuroBasYht2::pulmaHooks();
        // The hook captures this fixture, which is why TearDown must empty the hooks before the
        // object goes. events takes entries from both hooks, so it alone shows the order of
        // windows and messages.
        hooks.naytaPulma = [this](const QString& report, const QString& query) {
            shown << report;
            queries << query;
            events << "window";
            return true;
        };
        hooks.viesti = [this](const QString& text) { events << "message:" + text; };
        hooks.oletusosoitin = {};
    }

    void TearDown() override
    {
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        QDir::setCurrent(m_oldCwd);
        qputenv("TMPDIR", m_oldTmp);
    }

    // ASSERT_TRUE needs a void function, and a failure leaves only this helper: the calling test
    // runs on.
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // A file that cannot be opened reads as empty, so an empty result does not prove that the file
    // exists.
    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    QByteArray logBytes() const { return readBytes(dataRoot + "/virhelog.txt"); }
    // How many reports the log holds (each begins with the only line holding this text).
    int loggedReports() const { return int(logBytes().count(" - virheraportti")); }

    testsupport::ScratchDir scratch;
    // dataRoot has no slash at its end, company has one; paths are joined accordingly.
    QString dataRoot;
    QString company;
    QStringList shown;
    QStringList queries;
    QStringList events;

private:
    QString m_oldCwd;
    QByteArray m_oldTmp;
};
