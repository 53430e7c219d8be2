// A company with its database, working row databases, the stand-in order windows and the
// real customer, supplier and product windows, for the tests of picking search results,
// register rows into the order and registers updated from the order. The worker folder
// (home) and the temporary folder are private to each test; the error logger's reports are
// caught and read back as (error number, code, module, routine).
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
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <QVector>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace poimintatest {

struct Ilmoitus {
    int virhe = 0;
    int koodi = 0;
    QString moduuli;
    QString rutiini;
};

class PoimintaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_vanhaTmp = qgetenv("TMPDIR");
        m_vanhaKoti = qgetenv("HOME");
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        qputenv("HOME", QFile::encodeName(scratch.path() + "/koti"));
        forms::resetAll();
        h = &forms::installHeadless();
        h->setFailureReporter([](const QString& text) { ADD_FAILURE() << text.toStdString(); });
        Globaalit::resetSharedState();
        for (const char* kansio : {"prog", "data/Yritys", "temp", "koti"})
            QDir(scratch.path()).mkpath(kansio);
        dataRoot = scratch.path() + "/data";
        company = dataRoot + "/Yritys/";
        QFile f(scratch.path() + "/prog/ainehake.oma");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QFile::encodeName(dataRoot) + "\r\n");
        f.close();
        Globaalit::gOhjelmanKansio = scratch.path() + "/prog";
        Globaalit::gFirmanPolku = company;
        Globaalit::gTempKansio = scratch.path() + "/temp/";
        Globaalit::gdbkvx = company + "Yritys.kvx";
        Globaalit::gTyovaihe = "my";
        EuroBasYht2::pulmaHooks().naytaPulma = [this](const QString& report, const QString&) {
            ilmoitukset.append(lue(report));
            return true;
        };
        KoAstuote::LuoUusiTietokanta(Globaalit::gdbkvx);
        luoRivikanta("myrividb.tmp", "Myyntitilausrivit");
        luoRivikanta("osrividb.tmp", "Ostotilausrivit");
        alustaLohkot();
        ASSERT_TRUE(ilmoitukset.isEmpty());
    }

    void TearDown() override {
        EXPECT_TRUE(h->pendingExpectations().isEmpty())
            << "answers never asked for: " << h->pendingExpectations().join("; ").toStdString();
        forms::resetAll();
        EuroBasYht2::pulmaHooks() = {};
        Globaalit::resetSharedState();
        qputenv("TMPDIR", m_vanhaTmp);
        qputenv("HOME", m_vanhaKoti);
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

    // The working row database of a side: the company's row table without its first five
    // columns, as the order windows keep it.
    void luoRivikanta(const QString& tiedosto, const QString& taulu) {
        KoAstuote::Taulu t = KoAstuote::yritystietokannanTaulu(taulu);
        t.kentat = t.kentat.mid(5);
        db::Database kanta = db::CreateDatabase(Globaalit::gTempKansio + tiedosto);
        kanta.Execute(KoAstuote::luontilause(t));
        kanta.Close();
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

    // Appends one record with the given fields to a table of the company database.
    static void lisaa(const QString& taulu, const QVariantMap& kentat) {
        db::Database kanta = db::OpenDatabase(Globaalit::gdbkvx);
        db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenDynaset);
        rs.AddNew();
        for (auto it = kentat.begin(); it != kentat.end(); ++it)
            rs[it.key()] = it.value();
        rs.Update();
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

    testsupport::ScratchDir scratch;
    QString dataRoot;
    QString company;
    QVector<Ilmoitus> ilmoitukset;
    forms::HeadlessBackend* h = nullptr;

  private:
    QByteArray m_vanhaTmp;
    QByteArray m_vanhaKoti;
};

} // namespace poimintatest
