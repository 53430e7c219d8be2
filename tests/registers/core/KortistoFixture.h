// A fresh data root, company folder and shared state for each register test, with the
// headless window backend; the error logger's reports are caught and read back as
// (error number, code, module, routine).
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

struct Raportti {
    int virhe = 0;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};

class KortistoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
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
        Globaalit::gDataKansio = dataRoot + "/";
        Globaalit::gFirmanPolku = company;
        Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
        Globaalit::gdbkvx = company + "Yritys.kvx";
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
        QDir::setCurrent(m_oldCwd);
        qputenv("TMPDIR", m_oldTmp);
    }

    // The reports caught, one per line, for failure messages.
    std::string raportit() const {
        std::string s;
        for (const Raportti& r : reports)
            s += QString("%1 %2 %3 (virhe %4)\n").arg(r.koodi).arg(r.moduuli, r.rutiini).arg(r.virhe).toStdString();
        return s;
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

    // A database at the path with the given statements run in it.
    static void luoKanta(const QString& polku, const QStringList& lauseet) {
        db::Database kanta = db::CreateDatabase(polku);
        for (const QString& lause : lauseet) kanta.Execute(lause);
        kanta.Close();
    }

    forms::HeadlessBackend* h = nullptr;
    testsupport::ScratchDir scratch;
    QString dataRoot;
    QString company;
    QVector<Raportti> reports;

  private:
    QString m_oldCwd;
    QByteArray m_oldTmp;
};
