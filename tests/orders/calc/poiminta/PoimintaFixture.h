// The order tests' company (see YritysFixture.h) with its database, working row databases,
// the stand-in order windows and the real customer, supplier and product windows, for the
// tests of picking search results, register rows into the order and registers updated from
// the order.
#pragma once
#include "foundation/EuroBasYht2.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "registers/Tilausikkunat.h"
#include "registers/frmAsiakas.h"
#include "registers/frmToimittaja.h"
#include "registers/frmTuote.h"
#include "shell/Aloitus.h"
#include "shell/KoAstuote.h"
#include "tests/orders/calc/rivit/TestTilausikkuna.h"
#include "tests/support/YritysFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <gtest/gtest.h>

namespace poimintatest {

using testsupport::Raportti;

class PoimintaTest : public testsupport::YritysTesti {
  protected:
    void SetUp() override {
        YritysTesti::SetUp();
        Globaalit::gTyovaihe = "my";
        luoYritystietokanta();
        luoTyotaulu(Globaalit::gTempKansio + "myrividb.tmp", "Myyntitilausrivit");
        luoTyotaulu(Globaalit::gTempKansio + "osrividb.tmp", "Ostotilausrivit");
        alustaLohkot();
        ASSERT_TRUE(reports.isEmpty());
    }

    static void alustaLohkot() {
        using namespace Tilausikkunat;
        alustaLohko(gLaskOs, osoiteOtsikot(true), 2, nullptr, &LaskMR);
        alustaLohko(gTilOs, osoiteOtsikot(true), 2);
        alustaLohko(gToimOs, osoiteOtsikot(false), 2, nullptr, &ToimMR);
        alustaLohko(gTavToim, osoiteOtsikot(true), 2);
        alustaLohko(gNouto, osoiteOtsikot(false), 2);
        QStringList myOts, osOts;
        for (int i = 0; i < 15; ++i)
            myOts << QString("Otsikko %1").arg(i);
        for (int i = 0; i < 14; ++i)
            osOts << QString("Otsikko %1").arg(i);
        alustaLohko(gMyOts1, myOts, 2, nullptr, &MyOts1MR);
        alustaLohko(gOsOts1, osOts, 2, nullptr, &OsOts1MR);
        alustaLohko(gMySummat, summaOtsikotMyTi(), 2);
        alustaLohko(gOsSummat, summaOtsikotOsTi(), 2);
        alustaLohko(gRahti, rahtiOtsikot(), 4);
    }

    // Rows of a company table as "field=value" maps, in stored order (Null fields left out).
    static QVector<QVariantMap> rivit(const QString& taulu, const QString& ehto = QString()) {
        QVector<QVariantMap> tulos;
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(
            ehto.isEmpty() ? taulu : QString("SELECT * FROM [%1] WHERE %2").arg(taulu, ehto),
            db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext()) {
            QVariantMap m;
            for (int i = 0; i < rs.FieldCount(); ++i)
                if (!rs[i].isNull()) m[rs[i].Name()] = rs[i].Value();
            tulos << m;
        }
        return tulos;
    }

    // The VAT accounts file of the company: (rate, account) rows in this order.
    void alvTilit(const QVector<QPair<double, QString>>& tilit) {
        db::Database kanta = db::CreateDatabase(company + "perusalv.oma");
        kanta.Execute("CREATE TABLE AlvTilit (Prosentti DOUBLE, Oletustili TEXT(255))");
        db::Recordset rs = kanta.OpenRecordset("AlvTilit", db::dbOpenDynaset);
        for (const auto& [kanta_, tili] : tilit) {
            rs.AddNew();
            rs["Prosentti"] = kanta_;
            rs["Oletustili"] = tili;
            rs.Update();
        }
    }

    static void kirjoita(const QString& polku, const QString& teksti) {
        QFile f(polku);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(teksti.toUtf8());
    }

    // The sales window with its working rows bound to the row grid, and the register windows
    // of the stage (loaded after the fixture's cards are in the database).
    testikkunat::TestMyyntitilaus& myynti() {
        auto& w = forms::instance<testikkunat::TestMyyntitilaus>();
        sidoRivit(w, "myrividb.tmp", "Myyntitilausrivit");
        return w;
    }
    testikkunat::TestOstotilaus& osto() {
        Globaalit::gTyovaihe = "os";
        auto& w = forms::instance<testikkunat::TestOstotilaus>();
        sidoRivit(w, "osrividb.tmp", "Ostotilausrivit");
        return w;
    }
    static void sidoRivit(testikkunat::TestTilausikkunaPohja& w, const QString& tiedosto,
                          const QString& taulu) {
        if (!w.Visible()) w.Show();
        if (w.datTuoterivit.DatabaseName().isEmpty()) {
            w.datTuoterivit.setDatabaseName(Globaalit::gTempKansio + tiedosto);
            w.datTuoterivit.setRecordSource(taulu);
            w.datTuoterivit.Refresh();
            w.grdTuoterivit.setDataSource(&w.datTuoterivit);
            w.grdTuoterivit.setAllowAddNew(true);
        }
    }

    // The working rows of the window as maps (Null fields left out).
    static QVector<QVariantMap> tyorivit(testikkunat::TestTilausikkunaPohja& w) {
        QVector<QVariantMap> tulos;
        db::Recordset rs = w.datTuoterivit.Recordset().Clone();
        if (rs.Bof() && rs.Eof()) return tulos;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            QVariantMap m;
            for (int i = 0; i < rs.FieldCount(); ++i)
                if (!rs[i].isNull()) m[rs[i].Name()] = rs[i].Value();
            tulos << m;
        }
        return tulos;
    }
};

} // namespace poimintatest
