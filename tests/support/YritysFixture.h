// A fresh company for a test on the headless window backend, shared by the register and
// order-calculation tests. The test's scratch folder holds the program folder (its
// ainehake.oma names the data root), the data root with the company folder "Yritys", a
// temporary folder and a home folder; TMPDIR and HOME point into it, the working folder is
// the company folder, and the shared state names them all. The company database is not
// made here: some tests want the real one (luoYritystietokanta()), some a small one of
// their own, some none. The error logger's reports are caught and read back as (error
// number, code, module, routine).
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "shell/KoAstuote.h"
#include "tests/platform/forms/HeadlessFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <string>

namespace testsupport {

class YritysTesti : public formstest::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_oldCwd = QDir::currentPath();
        m_oldTmp = qgetenv("TMPDIR");
        m_oldHome = qgetenv("HOME");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        qputenv("HOME", QFile::encodeName(scratch.path() + "/koti"));
        Globaalit::resetSharedState();
        EuroBasYht2::resetCaches();
        for (const char* kansio : {"prog", "data/Yritys", "temp", "koti"})
            QDir(scratch.path()).mkpath(kansio);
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
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            reports.append(jasennaRaportti(report));
            return true;
        };
    }

    void TearDown() override {
        HeadlessTest::TearDown();
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        EuroBasYht2::resetCaches();
        QDir::setCurrent(m_oldCwd);
        qputenv("TMPDIR", m_oldTmp);
        qputenv("HOME", m_oldHome);
    }

    // The company database as a new company gets it.
    static void luoYritystietokanta() { KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx); }

    // The reports caught, one per line, for failure messages.
    std::string raportit() const {
        std::string s;
        for (const Raportti& r : reports)
            s += QString("%1 %2 %3 (virhe %4)\n")
                     .arg(r.koodi)
                     .arg(r.moduuli, r.rutiini)
                     .arg(r.virhe)
                     .toStdString();
        return s;
    }

    // Appends one record with the given fields to a table of the company database (or of
    // the database `kanta`), as a register window would store it.
    static void lisaa(const QString& taulu, const QVariantMap& kentat, const QString& kanta = QString()) {
        db::Database d = db::OpenDatabase(kanta.isEmpty() ? Globaalit::gdbkvx : kanta);
        db::Recordset rs = d.OpenRecordset(taulu, db::dbOpenDynaset);
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
        rs.Close();
        d.Close();
    }

    // A working row database of an order side, as the stage start makes it: the company's
    // row table `taulu` without its first five columns, in a new file at `polku`.
    static void luoTyotaulu(const QString& polku, const QString& taulu) {
        KoAstuote::Taulu t = KoAstuote::yritystietokannanTaulu(taulu);
        t.kentat.remove(0, 5);
        QFile::remove(polku);
        db::Database d = db::CreateDatabase(polku);
        d.Execute(KoAstuote::luontilause(t));
        d.Close();
    }

    testsupport::ScratchDir scratch;
    QString dataRoot; // without the final "/"
    QString company;  // with the final "/"
    QVector<Raportti> reports;

  private:
    QString m_oldCwd;
    QByteArray m_oldTmp;
    QByteArray m_oldHome;
};

} // namespace testsupport
