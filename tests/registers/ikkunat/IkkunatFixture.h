// A fresh data root and company folder per test with a new company database, the headless
// window backend, and the error logger's reports caught as (error number, code, module,
// routine). Helpers write settings files and rows into the company database.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "registers/Kortistoikkuna.h"
#include "shell/Aloitus.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Roolit.h"
#include "shell/Salasanat.h"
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

namespace ikkunatesti {

struct Raportti {
    int virhe = 0;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};

class IkkunaTest : public ::testing::Test {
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
        QDir(scratch.path()).mkpath("temp");
        dataRoot = scratch.path() + "/data";
        company = dataRoot + "/Yritys/";
        QFile f(scratch.path() + "/prog/ainehake.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFile::encodeName(dataRoot) + "\r\n");
        f.close();
        QDir::setCurrent(company);
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gDataKansio = dataRoot + "/";
        Globaalit::gFirmanPolku = company;
        Globaalit::gTempKansio = scratch.path() + "/temp/";
        Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
        Globaalit::gdbkvx = company + "Yritys.kvx";
        Globaalit::gTyovaihe = QStringLiteral("my");
        Aloitus::gYritysAvattu = true;
        Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(parse(report));
            return true;
        };
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        kanta = db::OpenDatabase(Globaalit::gdbkvx);
        kirjoita(company + "perus.oma", {"OLETUSALVKOODI = 24%", "OLETUSYKSIKKÖKOODI = kpl"});
    }

    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        kanta.Close();
        Kortistoikkunat::liitokset() = {};
        EuroBasYht2::pulmaHooks() = {};
        Aloitus::asetaRooli(Aloitus::Rooli::Paakayttaja);
        Globaalit::resetSharedState();
        QDir::setCurrent(m_oldCwd);
        qputenv("TMPDIR", m_oldTmp);
    }

    // A settings file in the Windows code page with CR LF line ends.
    static void kirjoita(const QString& polku, const QStringList& rivit) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& r : rivit) {
            QByteArray tavut;
            for (QChar c : r)
                tavut.append(c.unicode() < 256 ? char(c.unicode()) : '?');
            f.write(tavut + "\r\n");
        }
    }

    // Ticked role options of the password dialog ("nakyma.oma" of the data root).
    static void roolinOptiot(const QStringList& tikatut) {
        QList<foundation::FormStateEntry> rivit;
        for (const QString& n : tikatut)
            rivit.append({n, QStringLiteral("1")});
        Aloitus::se_TallennaNakyma(rivit);
    }

    // Executes statements of the classic dialect on the company database.
    void aja(const QStringList& lauseet) {
        for (const QString& l : lauseet)
            kanta.Execute(l);
    }

    // The texts of one field over the rows of a table, in stored order (Null as "<null>").
    QStringList sarake(const QString& taulu, const QString& kentta) {
        QStringList arvot;
        db::Recordset rs = kanta.OpenRecordset(QStringLiteral("SELECT [") + kentta +
                                                   QStringLiteral("] FROM [") + taulu + QStringLiteral("]"),
                                               db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            arvot << (rs.Fields(0).isNull() ? QStringLiteral("<null>") : rs.Fields(0).text());
        return arvot;
    }

    // The report lines of the logger: "(virhe n)", "Kutsurivi  code", "Moduulista  m",
    // "Rutiinista  r".
    static Raportti parse(const QString& report) {
        const QStringList lines = report.split("\r\n");
        Raportti r;
        for (const QString& line : lines) {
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

    testsupport::ScratchDir scratch;
    QString dataRoot;
    QString company;
    db::Database kanta;
    QVector<Raportti> reports;
    forms::HeadlessBackend* h = nullptr;

  private:
    QString m_oldCwd;
    QByteArray m_oldTmp;
};

} // namespace ikkunatesti
