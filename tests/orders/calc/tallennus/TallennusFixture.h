// A fresh data root, company folder with its database, temporary folder and shared state
// for each test of saving, numbering, stock postings and reopening; the error logger's
// reports are caught and read back as (error number, code, module, routine).
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "shell/KoAstuote.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <gtest/gtest.h>

struct Ilmoitus {
    int virhe = 0;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};

class TallennusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        forms::resetAll();
        Globaalit::resetSharedState();
        QDir(scratch.path()).mkpath("prog");
        QDir(scratch.path()).mkpath("data/Yritys");
        QDir(scratch.path()).mkpath("temp");
        const QString dataRoot = scratch.path() + "/data";
        company = dataRoot + "/Yritys/";
        QFile f(scratch.path() + "/prog/ainehake.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFile::encodeName(dataRoot) + "\r\n");
        f.close();
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gFirmanPolku = company;
        Globaalit::gTempKansio = scratch.path() + "/temp/";
        Globaalit::gdbkvx = company + "Yritys.kvx";
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            ilmoitukset.append(lue(report));
            return true;
        };
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        ASSERT_TRUE(ilmoitukset.isEmpty());
    }

    void TearDown() override {
        forms::resetAll();
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        qputenv("TMPDIR", m_oldTmp);
    }

    static Ilmoitus lue(const QString& report) {
        Ilmoitus r;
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

    // The caught reports, for a failure message.
    std::string raportit() const {
        QStringList t;
        for (const Ilmoitus& i : ilmoitukset)
            t << QString("%1 %2 %3 (virhe %4)").arg(i.koodi).arg(i.moduuli, i.rutiini).arg(i.virhe);
        return t.join("; ").toStdString();
    }

    // Appends one record with the given fields to a table of the company database.
    void lisaa(const QString& taulu, const QVariantMap& kentat) {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
        rs.Close();
        kanta.Close();
    }

    // One field of the first record that a query gives (Null when none).
    QVariant arvo(const QString& sql, const QString& tiedosto = {}) {
        db::Database kanta = db::OpenDatabase(tiedosto.isEmpty() ? Globaalit::gdbkvx : tiedosto);
        db::Recordset rs = kanta.OpenRecordset(sql, db::dbOpenSnapshot);
        QVariant v;
        if (!rs.Eof()) v = rs.Fields(0).Value();
        rs.Close();
        kanta.Close();
        return v;
    }

    // The side's working row database and its copy in the temporary folder, as the stage
    // start makes them: the company row table's columns from the sixth on.
    void luoTyorivit(bool osto) {
        const KoAstuote::Taulu yrityksen =
            KoAstuote::yritystietokannanTaulu(osto ? "Ostotilausrivit" : "Myyntitilausrivit");
        KoAstuote::Taulu tyo{yrityksen.nimi, yrityksen.kentat.mid(5)};
        const QString polku = Globaalit::gTempKansio + (osto ? "osrividb.tmp" : "myrividb.tmp");
        QFile::remove(polku);
        db::Database kanta = db::CreateDatabase(polku);
        kanta.Execute(KoAstuote::luontilause(tyo));
        kanta.Close();
        const QString kopio = Globaalit::gTempKansio + (osto ? "osrivi2.tmp" : "myrivi2.tmp");
        QFile::remove(kopio);
        QFile::copy(polku, kopio);
    }

    // Appends one working row with the given fields.
    void tyorivi(bool osto, const QVariantMap& kentat) {
        db::Database kanta =
            db::OpenDatabase(Globaalit::gTempKansio + (osto ? "osrividb.tmp" : "myrividb.tmp"));
        db::Recordset rs =
            kanta.OpenRecordset(osto ? "Ostotilausrivit" : "Myyntitilausrivit", db::dbOpenDynaset);
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
        rs.Close();
        kanta.Close();
    }

    void kirjoita(const QString& nimi, const QByteArray& sisalto) {
        QFile f(company + nimi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sisalto);
    }

    testsupport::ScratchDir scratch;
    QString company;
    QVector<Ilmoitus> ilmoitukset;

  private:
    QByteArray m_oldTmp;
};
