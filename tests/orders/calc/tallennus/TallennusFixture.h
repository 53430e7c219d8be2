// The company (see YritysFixture.h) with its database for the tests of saving, numbering,
// stock postings and reopening, and helpers for their rows.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "shell/KoAstuote.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <gtest/gtest.h>

using testsupport::Raportti;

class TallennusTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        luoYritystietokanta();
        ASSERT_TRUE(reports.isEmpty());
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
        const QString polku = Globaalit::gTempKansio + (osto ? "osrividb.tmp" : "myrividb.tmp");
        luoTyotaulu(polku, osto ? "Ostotilausrivit" : "Myyntitilausrivit");
        const QString kopio = Globaalit::gTempKansio + (osto ? "osrivi2.tmp" : "myrivi2.tmp");
        QFile::remove(kopio);
        QFile::copy(polku, kopio);
    }

    // Appends one working row with the given fields.
    void tyorivi(bool osto, const QVariantMap& kentat) {
        lisaa(osto ? "Ostotilausrivit" : "Myyntitilausrivit", kentat,
              Globaalit::gTempKansio + (osto ? "osrividb.tmp" : "myrividb.tmp"));
    }

    void kirjoita(const QString& nimi, const QByteArray& sisalto) {
        QFile f(company + nimi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sisalto);
    }
};
