// Several workstations on one company folder, played by real programs (the workstation
// program beside this test): two and four of them saving dispatched sales orders at the
// same time. What is stored
// must always add up: whole documents, unique numbers and identifiers, and a stock and a
// stock-change log that account for exactly the stored rows.
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "registers/Varastonmuutosloki.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <memory>

using Globaalit::gdbkvx;
using Globaalit::gFirmanPolku;

namespace {

constexpr double kAlkusaldo = 100000;

class MoniajoTest : public tilausikkunatesti::Yritys {
  protected:
    void SetUp() override {
        Yritys::SetUp();
        {
            db::Database kanta = db::OpenDatabase(gdbkvx);
            for (int i = 1; i <= 5; ++i)
                kanta.Execute(QStringLiteral("INSERT INTO Tuotteet (Tuotenumero, Nimike, [Varastossa kpl]) "
                                             "VALUES ('T%1', 'Tuote %1', %2)")
                                  .arg(i)
                                  .arg(kAlkusaldo));
            kanta.Close();
        }
        // The log exists before the workstations start, as it does in a company in use.
        Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
        Varastonmuutosloki::vml_Sulje();
        forms::resetAll();
        h = &forms::installHeadless();
    }

    // A workstation process saving orders `ensimmainen`..`viimeinen`, with a home folder
    // of its own.
    std::unique_ptr<QProcess> kaynnista(int tyoasema, int ensimmainen, int viimeinen, quint32 siemen) {
        const QString oma = scratch.path() + QStringLiteral("/tyoasema%1").arg(tyoasema);
        QDir().mkpath(scratch.path() + "/tmp");
        QDir().mkpath(oma + "/koti");
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // One user on one machine: the programs share the user's temporary folder.
        env.insert("TMPDIR", scratch.path() + "/tmp");
        env.insert("HOME", oma + "/koti");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QStringLiteral(KORVIO_TYOASEMA),
                 {scratch.path() + "/prog", gFirmanPolku, QString::number(tyoasema),
                  QString::number(ensimmainen), QString::number(viimeinen), QString::number(siemen)});
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // Rows of a query on the company file through the sqlite3 shell, which also shows
    // that an outside tool reads the file.
    QStringList sqlite3(const QString& tiedosto, const QString& sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), tiedosto, sql});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // What the company holds must add up, whatever happened to the workstations:
    // integrity, whole documents, unique identifiers and numbers, and stock and log
    // accounting for exactly the stored rows. Returns the number of stored documents.
    int tarkistaYritys() {
        const QString kvx = gdbkvx;
        const QString loki = gFirmanPolku + "vamuutos.log";
        EXPECT_EQ(sqlite3(kvx, "PRAGMA integrity_check"), QStringList{"ok"});
        EXPECT_EQ(sqlite3(loki, "PRAGMA integrity_check"), QStringList{"ok"});
        // Every header has its three rows and every row its header.
        EXPECT_EQ(sqlite3(kvx, "SELECT o.Tunniste, count(r.Tunniste) FROM Myyntitilausotsikot o LEFT JOIN "
                               "Myyntitilausrivit r ON r.Tunniste = o.Tunniste GROUP BY o.Tunniste "
                               "HAVING count(r.Tunniste) <> 3"),
                  QStringList{});
        EXPECT_EQ(sqlite3(kvx, "SELECT DISTINCT Tunniste FROM Myyntitilausrivit WHERE Tunniste NOT IN "
                               "(SELECT Tunniste FROM Myyntitilausotsikot)"),
                  QStringList{});
        // Identifiers are 1..n; numbers unique whole numbers.
        const QStringList n =
            sqlite3(kvx, "SELECT count(*), count(DISTINCT Tunniste), min(CAST(Tunniste AS INTEGER)), "
                         "max(CAST(Tunniste AS INTEGER)), count(DISTINCT Tilausnumero), "
                         "min(CAST(Tilausnumero AS INTEGER)) FROM Myyntitilausotsikot");
        const QStringList m = n.value(0).split('|');
        const int dokumentteja = m.value(0).toInt();
        if (dokumentteja > 0) {
            EXPECT_EQ(m, (QStringList{m[0], m[0], "1", m[0], m[0], "1"})) << n.value(0).toStdString();
            EXPECT_EQ(sqlite3(kvx, "SELECT Tilausnumero FROM Myyntitilausotsikot "
                                   "WHERE Tilausnumero <> CAST(CAST(Tilausnumero AS INTEGER) AS TEXT)"),
                      QStringList{});
        }
        // Stock: the initial stock less every stored row.
        EXPECT_EQ(
            sqlite3(kvx, QStringLiteral("SELECT t.Tuotenumero, t.[Varastossa kpl], %1 - "
                                        "(SELECT ifnull(sum(r.[Määrä]), 0) FROM Myyntitilausrivit r "
                                        "WHERE r.Tuotenumero = t.Tuotenumero) FROM Tuotteet t "
                                        "WHERE t.[Varastossa kpl] <> %1 - (SELECT ifnull(sum(r.[Määrä]), 0) "
                                        "FROM Myyntitilausrivit r WHERE r.Tuotenumero = t.Tuotenumero)")
                             .arg(kAlkusaldo)),
            QStringList{});
        // The log, document by document and product by product, against the stored rows.
        QMap<QString, double> rivit, kirjattu;
        for (const QString& r :
             sqlite3(kvx, "SELECT 'M' || o.Tilausnumero || '/' || r.Tuotenumero, sum(r.[Määrä]) "
                          "FROM Myyntitilausotsikot o JOIN Myyntitilausrivit r ON r.Tunniste = "
                          "o.Tunniste GROUP BY 1"))
            rivit[r.section('|', 0, 0)] = r.section('|', 1).toDouble();
        for (const QString& r : sqlite3(loki, "SELECT Numero || '/' || Tuotenumero, -sum(Muutos) FROM "
                                              "Varastonmuutokset GROUP BY 1 HAVING sum(Muutos) <> 0"))
            kirjattu[r.section('|', 0, 0)] = r.section('|', 1).toDouble();
        EXPECT_EQ(kirjattu, rivit);
        return dokumentteja;
    }

    struct Tulos {
        QStringList ok, pulmat, laatikot;
    };
    static Tulos lue(QProcess& p) {
        Tulos t;
        for (const QString& r :
             QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
            if (r.startsWith("OK ")) t.ok << r.mid(3);
            if (r.startsWith("PULMA ")) t.pulmat << r;
            if (r.startsWith("LAATIKKO ")) t.laatikot << r;
        }
        return t;
    }
};

TEST_F(MoniajoTest, WorkstationsSavingAtOnceAllSucceedAndEverythingAddsUp) {
    struct Tapaus {
        int tyoasemia;
        int tilauksia;
    };
    for (const Tapaus& tapaus : {Tapaus{2, 30}, Tapaus{4, 15}}) {
        SCOPED_TRACE(tapaus.tyoasemia);
        const quint32 siemen = QRandomGenerator::global()->generate();
        std::printf("workstations %d, seed %u\n", tapaus.tyoasemia, siemen);
        const int ennen = tarkistaYritys();
        std::vector<std::unique_ptr<QProcess>> prosessit;
        for (int i = 1; i <= tapaus.tyoasemia; ++i)
            prosessit.push_back(kaynnista(i, 1, tapaus.tilauksia, siemen + quint32(i)));
        for (int i = 0; i < tapaus.tyoasemia; ++i) {
            QProcess& p = *prosessit[size_t(i)];
            ASSERT_TRUE(p.waitForFinished(240000)) << "workstation " << i + 1 << " did not finish";
            const Tulos t = lue(p);
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            EXPECT_EQ(t.ok.size(), tapaus.tilauksia) << "workstation " << i + 1;
            EXPECT_EQ(t.pulmat, QStringList{}) << "workstation " << i + 1;
            EXPECT_EQ(t.laatikot, QStringList{}) << "workstation " << i + 1;
        }
        EXPECT_EQ(tarkistaYritys(), ennen + tapaus.tyoasemia * tapaus.tilauksia);
    }
}

TEST_F(MoniajoTest, TheSqliteShellReadsAndSortsEveryTableOfTheCompany) {
    for (const QString& tiedosto : {gdbkvx, gFirmanPolku + "vamuutos.log"}) {
        const QStringList taulut = sqlite3(tiedosto, "SELECT name FROM sqlite_master WHERE type = 'table'");
        EXPECT_FALSE(taulut.isEmpty());
        for (const QString& taulu : taulut) {
            SCOPED_TRACE(taulu.toStdString());
            QStringList sarakkeet;
            for (const QString& s : sqlite3(tiedosto, "SELECT name FROM pragma_table_info('" + taulu + "')"))
                sarakkeet << '"' + s + '"';
            // Every column compared and sorted: a stored collation of our own would fail here.
            sqlite3(tiedosto, "SELECT count(*) FROM \"" + taulu + "\" WHERE " +
                                  sarakkeet.join(" || '' > '' OR ") + " || '' > '' ORDER BY " +
                                  sarakkeet.join(", "));
        }
    }
    // The program itself keeps the Finnish order.
    db::Database kanta = db::OpenDatabase(gdbkvx);
    kanta.Execute("DELETE * FROM Tuotteet");
    for (const char* nimi : {"Öljy", "Äes", "Åland", "Zeta", "auto"})
        kanta.Execute(
            QStringLiteral("INSERT INTO Tuotteet (Nimike) VALUES ('%1')").arg(QString::fromUtf8(nimi)));
    db::Recordset rs = kanta.OpenRecordset("SELECT Nimike FROM Tuotteet ORDER BY Nimike");
    QStringList nimet;
    for (; !rs.Eof(); rs.MoveNext())
        nimet << rs["Nimike"].text();
    EXPECT_EQ(nimet, (QStringList{"auto", "Zeta", "Åland", "Äes", "Öljy"}));
}

} // namespace
