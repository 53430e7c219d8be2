// Several workstations on one company folder, played by real programs (the workstation
// program beside this test): two and four of them saving dispatched sales orders at the
// same time, an import of sales orders while another workstation saves, one killed with
// SIGKILL at random moments while it saves, and a free-number search that fails. What is
// stored must always add up: whole documents, unique numbers and identifiers, and a stock
// and a stock-change log that account for exactly the stored dispatched rows.
#include "foundation/Globaalit.h"
#include "orders/calc/Numerointi.h"
#include "platform/db/Database.h"
#include "registers/Tilausikkunat.h"
#include "registers/Varastonmuutosloki.h"
#include "tests/orders/windows/TilausikkunaFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>

using Globaalit::gdbkvx;
using Globaalit::gFirmanPolku;
using Tilausikkunat::gLaskOs;
using Tilausikkunat::gMyOts1;
using Tilausikkunat::gMySummat;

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
    std::unique_ptr<QProcess> kaynnista(int tyoasema, int ensimmainen, int viimeinen, quint32 siemen,
                                        const QString& tuontitiedosto = QString(),
                                        const QStringList& asetukset = {}) {
        const QString oma = scratch.path() + QStringLiteral("/tyoasema%1").arg(tyoasema);
        QDir().mkpath(scratch.path() + "/tmp");
        QDir().mkpath(oma + "/koti");
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // One user on one machine: the programs share the user's temporary folder.
        env.insert("TMPDIR", scratch.path() + "/tmp");
        env.insert("HOME", oma + "/koti");
        for (const QString& a : asetukset)
            env.insert(a.section('=', 0, 0), a.section('=', 1));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        QStringList argumentit{scratch.path() + "/prog", gFirmanPolku, QString::number(tyoasema),
                               QString::number(ensimmainen), QString::number(viimeinen), QString::number(siemen)};
        if (!tuontitiedosto.isEmpty()) argumentit << tuontitiedosto;
        p->start(QStringLiteral(KORVIO_TYOASEMA), argumentit);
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
    // integrity, whole documents (three rows each, every row naming its header's number),
    // unique identifiers and numbers, and stock and log accounting for exactly the stored
    // rows of dispatched orders. Returns the number of stored documents.
    // A kill after the number file was written uses its number up: numbers then start
    // from 1 only where no save was cut short.
    int tarkistaYritys(bool numerotYkkosesta = true) {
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
        EXPECT_EQ(sqlite3(kvx, "SELECT r.Tunniste, r.Tilausnumero FROM Myyntitilausrivit r JOIN "
                               "Myyntitilausotsikot o ON o.Tunniste = r.Tunniste "
                               "WHERE r.Tilausnumero IS NOT o.Tilausnumero"),
                  QStringList{});
        // Identifiers are 1..n; numbers unique whole numbers.
        const QStringList n =
            sqlite3(kvx, "SELECT count(*), count(DISTINCT Tunniste), min(CAST(Tunniste AS INTEGER)), "
                         "max(CAST(Tunniste AS INTEGER)), count(DISTINCT Tilausnumero), "
                         "min(CAST(Tilausnumero AS INTEGER)) FROM Myyntitilausotsikot");
        const QStringList m = n.value(0).split('|');
        const int dokumentteja = m.value(0).toInt();
        if (dokumentteja > 0) {
            EXPECT_EQ(m.mid(0, 5), (QStringList{m[0], m[0], "1", m[0], m[0]})) << n.value(0).toStdString();
            if (numerotYkkosesta)
                EXPECT_EQ(m.value(5), "1");
            else
                EXPECT_GE(m.value(5).toInt(), 1);
            EXPECT_EQ(sqlite3(kvx, "SELECT Tilausnumero FROM Myyntitilausotsikot "
                                   "WHERE Tilausnumero <> CAST(CAST(Tilausnumero AS INTEGER) AS TEXT)"),
                      QStringList{});
        }
        // Stock: the initial stock less every stored row of a dispatched order.
        const QString lahetetyt = QStringLiteral(
            "(SELECT ifnull(sum(r.[Määrä]), 0) FROM Myyntitilausrivit r JOIN Myyntitilausotsikot o ON "
            "o.Tunniste = r.Tunniste WHERE r.Tuotenumero = t.Tuotenumero AND o.Tila = 'lähetetty myyntitilaus')");
        EXPECT_EQ(sqlite3(kvx, QStringLiteral("SELECT t.Tuotenumero, t.[Varastossa kpl], %1 - %2 FROM Tuotteet t "
                                              "WHERE t.[Varastossa kpl] <> %1 - %2")
                                   .arg(kAlkusaldo)
                                   .arg(lahetetyt)),
                  QStringList{});
        // The log, document by document and product by product, against the stored rows.
        QMap<QString, double> rivit, kirjattu;
        for (const QString& r :
             sqlite3(kvx, "SELECT 'M' || o.Tilausnumero || '/' || r.Tuotenumero, sum(r.[Määrä]) "
                          "FROM Myyntitilausotsikot o JOIN Myyntitilausrivit r ON r.Tunniste = "
                          "o.Tunniste WHERE o.Tila = 'lähetetty myyntitilaus' GROUP BY 1"))
            rivit[r.section('|', 0, 0)] = r.section('|', 1).toDouble();
        for (const QString& r : sqlite3(loki, "SELECT Numero || '/' || Tuotenumero, -sum(Muutos) FROM "
                                              "Varastonmuutokset GROUP BY 1 HAVING sum(Muutos) <> 0"))
            kirjattu[r.section('|', 0, 0)] = r.section('|', 1).toDouble();
        EXPECT_EQ(kirjattu, rivit);
        return dokumentteja;
    }

    // An import file of `tilauksia` sales orders: number and date left to the window, a
    // customer block ("Tuonti <n>"), the other blocks and header lines empty, three short
    // rows.
    QString tuontitiedosto(int tilauksia) {
        QStringList rivit;
        for (int i = 1; i <= tilauksia; ++i) {
            rivit << "." << ".";
            for (int b = 0; b < 3; ++b) {
                QStringList lohko(14);
                if (b == 0) lohko[0] = QStringLiteral("Tuonti %1").arg(i);
                rivit << lohko;
            }
            rivit << QStringList(13);
            for (int r = 1; r <= 3; ++r) {
                QStringList rivi(28);
                rivi[0] = QStringLiteral("T%1").arg(r);
                rivi[3] = QString::number(r);
                rivi[5] = "0";
                rivit << rivi;
            }
            rivit << "*";
        }
        const QString tiedosto = scratch.path() + "/tuonti.txt";
        QFile f(tiedosto);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rivit.join("\r\n").toUtf8() + "\r\n");
        return tiedosto;
    }

    // The sales save locks now in the company folder.
    static int tallennuslukkoja() {
        return int(QDir(gFirmanPolku).entryList({"kesken_mytitallennus_*.tmp"}, QDir::Files).size());
    }

    // Waits at most `ms` for `ehto`; its last value.
    static bool odotaEhtoa(const std::function<bool()>& ehto, int ms) {
        QElapsedTimer aika;
        aika.start();
        while (!ehto()) {
            if (aika.elapsed() > ms) return false;
            QThread::msleep(10);
        }
        return true;
    }

    struct Tulos {
        QStringList ok, pulmat, laatikot;
        int toistot = 0; // saves given up at the number question and tried again
        int uudelleen = 0; // a file held by another workstation, tried again
        bool tuotu = false;
    };
    static Tulos lue(QProcess& p) { return lue(QString::fromUtf8(p.readAllStandardOutput())); }
    static Tulos lue(const QString& tuloste) {
        Tulos t;
        for (const QString& r : tuloste.split('\n', Qt::SkipEmptyParts)) {
            if (r.startsWith("OK ")) t.ok << r.mid(3);
            if (r.startsWith("PULMA ")) t.pulmat << r;
            if (r.startsWith("LAATIKKO ")) t.laatikot << r;
            if (r == "TOISTO") ++t.toistot;
            if (r == "UUDELLEEN") ++t.uudelleen;
            if (r == "TUONTI") t.tuotu = true;
        }
        return t;
    }

    // A workstation's output read as it comes, for a test that orders the steps of two.
    struct Seuranta {
        QProcess& p;
        QString tuloste;
        int luettu = 0;
        // Waits for the next line that begins with `alku` (its rest into `loput`); false when
        // none came in time.
        bool odota(const QString& alku, QString* loput = nullptr, int ms = 60000) {
            QElapsedTimer aika;
            aika.start();
            for (;;) {
                tuloste += QString::fromUtf8(p.readAllStandardOutput());
                for (int loppu; (loppu = int(tuloste.indexOf('\n', luettu))) >= 0;) {
                    const QString r = tuloste.mid(luettu, loppu - luettu);
                    luettu = loppu + 1;
                    if (r.startsWith(alku)) {
                        if (loput) *loput = r.mid(alku.size());
                        return true;
                    }
                }
                if (aika.elapsed() > ms || p.state() == QProcess::NotRunning) return false;
                p.waitForReadyRead(50);
            }
        }
        void jatka() {
            p.write("\n");
            p.waitForBytesWritten(5000);
        }
        // The command mode ended; what the program wrote.
        Tulos lopeta() {
            p.write("loppu\n");
            p.waitForBytesWritten(5000);
            EXPECT_TRUE(p.waitForFinished(60000) || p.state() == QProcess::NotRunning);
            EXPECT_EQ(p.exitCode(), 0);
            tuloste += QString::fromUtf8(p.readAllStandardOutput());
            return lue(tuloste);
        }
        // A command of the command mode, carried out before this returns; false when it was not.
        bool komento(const QString& k) {
            p.write((k + '\n').toUtf8());
            p.waitForBytesWritten(5000);
            return odota("KOMENTO " + k);
        }
        Tulos loppu() {
            EXPECT_TRUE(p.waitForFinished(60000));
            tuloste += QString::fromUtf8(p.readAllStandardOutput());
            return lue(tuloste);
        }
    };

    // `tyoasemia` programs each saving `tilauksia` dispatched orders at once, with stock
    // correction on, answering No to the number question and saving again as a user
    // would: every save goes through without a problem window and everything adds up.
    void tallentavatYhtaaikaa(int tyoasemia, int tilauksia) {
        const quint32 siemen = QRandomGenerator::global()->generate();
        std::printf("workstations %d x %d saves, seed %u\n", tyoasemia, tilauksia, siemen);
        const int ennen = tarkistaYritys();
        std::vector<std::unique_ptr<QProcess>> prosessit;
        for (int i = 1; i <= tyoasemia; ++i)
            prosessit.push_back(kaynnista(i, 1, tilauksia, siemen + quint32(i)));
        int toistot = 0;
        for (int i = 0; i < tyoasemia; ++i) {
            QProcess& p = *prosessit[size_t(i)];
            ASSERT_TRUE(p.waitForFinished(280000)) << "workstation " << i + 1 << " did not finish";
            const Tulos t = lue(p);
            EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            EXPECT_EQ(t.ok.size(), tilauksia) << "workstation " << i + 1;
            EXPECT_EQ(t.pulmat.size(), 0) << "workstation " << i + 1 << ": " << t.pulmat.value(0).toStdString();
            EXPECT_EQ(t.laatikot, QStringList{}) << "workstation " << i + 1;
            toistot += t.toistot;
        }
        std::printf("number question answered No and saved again: %d times\n", toistot);
        EXPECT_EQ(tarkistaYritys(), ennen + tyoasemia * tilauksia);
    }
};

// Two workstations have one stored sales order open (three rows of 5, nothing marked
// delivered). Workstation 2 changes it first; then workstation 1, still showing the order as
// it opened it, saves or dispatches it. Workstation 1 writes nothing and is told why: the
// order is dispatched once, with one delivery note, and stock, log and rows agree.
TEST_F(MoniajoTest, ADocumentChangedOnAnotherWorkstationIsNotWrittenOverOrDispatchedAgain) {
    struct Tapaus {
        const char* nimi;
        QStringList toinen;      // workstation 2, after both have opened the order
        QStringList ensimmainen; // then workstation 1
        bool lahetetty;          // the order is dispatched in the end (by workstation 2)
    };
    const Tapaus tapaukset[] = {
        {"dispatched elsewhere, then saved and dispatched here", {"laheta"}, {"tallenna", "laheta"}, true},
        {"dispatched elsewhere, then dispatched here", {"laheta"}, {"laheta"}, true},
        {"saved elsewhere, then dispatched here", {"tallenna"}, {"laheta"}, false},
    };
    int tyoasema = 0;
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        {
            db::Database kanta = db::OpenDatabase(gdbkvx);
            kanta.immediateTransaction([&] {
                kanta.Execute("DELETE * FROM Myyntitilausotsikot");
                kanta.Execute("DELETE * FROM Myyntitilausrivit");
                kanta.Execute("DELETE * FROM Läheteotsikot");
                kanta.Execute("DELETE * FROM Läheterivit");
                kanta.Execute("UPDATE Tuotteet SET [Varastossa kpl] = " + QString::number(kAlkusaldo));
                kanta.Execute("INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Tilauspäivä, "
                              "Laskutusnimi) VALUES ('1', '1', 'myyntitilaus', '1.12.2026', 'Asiakas Oy')");
                for (int r = 1; r <= 3; ++r)
                    kanta.Execute(
                        QStringLiteral("INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, "
                                       "Tuotenumero, Nimike, Määrä, [a-hinta], Tila, Järjestys) VALUES "
                                       "('1', '1', 'T%1', 'Tuote %1', 5, 10, 'myyntitilaus', '%1')")
                            .arg(r));
            });
            kanta.Close();
        }
        sqlite3(gFirmanPolku + "vamuutos.log", "DELETE FROM Varastonmuutokset");
        auto a = kaynnista(++tyoasema, 0, 0, 0, {}, {"KORVIO_TYOASEMA_KOMENNOT=1"});
        auto b = kaynnista(++tyoasema, 0, 0, 0, {}, {"KORVIO_TYOASEMA_KOMENNOT=1"});
        Seuranta ws1{*a}, ws2{*b};
        ASSERT_TRUE(ws1.odota("VALMIS")) << ws1.tuloste.toStdString();
        ASSERT_TRUE(ws2.odota("VALMIS")) << ws2.tuloste.toStdString();
        ASSERT_TRUE(ws1.komento("avaa 1")) << ws1.tuloste.toStdString();
        ASSERT_TRUE(ws2.komento("avaa 1")) << ws2.tuloste.toStdString();
        for (const QString& k : t.toinen)
            ASSERT_TRUE(ws2.komento(k)) << ws2.tuloste.toStdString();
        const int ennen = int(ws1.tuloste.size());
        for (const QString& k : t.ensimmainen)
            ASSERT_TRUE(ws1.komento(k)) << ws1.tuloste.toStdString();
        const QString taalla = ws1.tuloste.mid(ennen);
        const Tulos r1 = ws1.lopeta(), r2 = ws2.lopeta();
        EXPECT_EQ(r2.pulmat, QStringList{});
        EXPECT_EQ(r2.laatikot, QStringList{});
        EXPECT_EQ(r1.pulmat, QStringList{});
        // Workstation 1 is told, once for each command, in Finnish, that the order changed
        // elsewhere and is to be opened again.
        EXPECT_EQ(r1.laatikot.size(), t.ensimmainen.size()) << taalla.toStdString();
        for (const QString& l : r1.laatikot) {
            EXPECT_TRUE(l.contains("Toinen työasema on")) << l.toStdString();
            EXPECT_TRUE(l.contains("Avaa asiakirja uudelleen")) << l.toStdString();
            EXPECT_TRUE(l.endsWith("[Asiakirja on muuttunut]")) << l.toStdString();
        }
        // Stored: the order as workstation 2 left it, and (dispatched) its one note.
        const QString tila = t.lahetetty ? "lähetetty myyntitilaus" : "myyntitilaus";
        EXPECT_EQ(sqlite3(gdbkvx, "SELECT Tunniste, Tila FROM Myyntitilausotsikot"),
                  QStringList{"1|" + tila});
        EXPECT_EQ(
            sqlite3(gdbkvx, "SELECT Tuotenumero, Määrä, Tila FROM Myyntitilausrivit ORDER BY Järjestys"),
            (QStringList{"T1|5.0|" + tila, "T2|5.0|" + tila, "T3|5.0|" + tila}));
        EXPECT_EQ(sqlite3(gdbkvx, "SELECT count(*) FROM Läheteotsikot"),
                  QStringList{t.lahetetty ? "1" : "0"});
        EXPECT_EQ(sqlite3(gdbkvx, "SELECT count(*) FROM Läheterivit WHERE Tuotenumero <> ''"),
                  QStringList{t.lahetetty ? "3" : "0"});
        const QString saldo = t.lahetetty ? "99995.0" : "100000.0";
        EXPECT_EQ(sqlite3(gdbkvx, "SELECT Tuotenumero, [Varastossa kpl] FROM Tuotteet ORDER BY Tuotenumero"),
                  (QStringList{"T1|" + saldo, "T2|" + saldo, "T3|" + saldo, "T4|100000.0", "T5|100000.0"}));
        EXPECT_EQ(sqlite3(gFirmanPolku + "vamuutos.log",
                          "SELECT Numero, Tuotenumero, Muutos FROM Varastonmuutokset ORDER BY Tuotenumero"),
                  (t.lahetetty ? QStringList{"M1|T1|-5.0", "M1|T2|-5.0", "M1|T3|-5.0"} : QStringList{}));
        tarkistaYritys();
    }
}

// How a discount was given survives a save by another workstation: 1,00 off typed here on
// E -5 returned and F 3 sold (12,40 together), saved; workstation 2 opens the order and
// saves it again. Opened here once more, the discount is still the amount 1,00, and a row
// edit keeps it (F 8: 135,40 less 1,00), where its percent would give 11,00.
TEST_F(MoniajoTest, HowTheDiscountWasGivenSurvivesASaveByAnotherWorkstation) {
    tuote("E", 100, 10, 10);
    tuote("F", 100, 20, 20);
    frmMyyntitilaus& w = myynti();
    rivi(w.grdTuoterivit, "E", "-5");
    rivi(w.grdTuoterivit, "F", "3");
    otsikkosolu(w.grdSummat, 2, "1");
    ASSERT_EQ(gMySummat(5, 1).toString(), "11,40");
    const QString n = gMyOts1(0, 1).toString();
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbYes);
    h->click(w.cmdTallenna);
    const QString otsikko = "SELECT [Ale e], Loppusumma, Syöttötapa FROM Myyntitilausotsikot";
    EXPECT_EQ(sqlite3(gdbkvx, otsikko), QStringList{"1.0|11.4|S"});
    const QStringList merkki = sqlite3(gdbkvx, "SELECT Muutosmerkki FROM Myyntitilausotsikot");

    auto p = kaynnista(2, 0, 0, 0, {}, {"KORVIO_TYOASEMA_KOMENNOT=1"});
    Seuranta toinen{*p};
    ASSERT_TRUE(toinen.odota("VALMIS")) << toinen.tuloste.toStdString();
    ASSERT_TRUE(toinen.komento("avaa " + n)) << toinen.tuloste.toStdString();
    ASSERT_TRUE(toinen.komento("tallenna")) << toinen.tuloste.toStdString();
    const Tulos t = toinen.lopeta();
    EXPECT_EQ(t.pulmat, QStringList{});
    EXPECT_EQ(t.laatikot, QStringList{});
    EXPECT_NE(sqlite3(gdbkvx, "SELECT Muutosmerkki FROM Myyntitilausotsikot"), merkki);
    EXPECT_EQ(sqlite3(gdbkvx, otsikko), QStringList{"1.0|11.4|S"});

    avaa(w, n);
    EXPECT_EQ(gMySummat(2, 1).toString() + "|" + gMySummat(5, 1).toString(), "1,00|11,40");
    rivinSolu(w, 1, "Määrä", "8");
    EXPECT_EQ(gMySummat(2, 1).toString() + "|" + gMySummat(5, 1).toString(), "1,00|135,40");
    h->pick(w.mnuTiedostoTyhjennaLasku);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
}

TEST_F(MoniajoTest, TwoWorkstationsSavingAtOnceAllSucceedAndEverythingAddsUp) {
    tallentavatYhtaaikaa(2, 200);
}

TEST_F(MoniajoTest, FourWorkstationsSavingAtOnceAllSucceedAndEverythingAddsUp) {
    tallentavatYhtaaikaa(4, 100);
}

// An import of sales orders from a text file while another workstation saves orders: every
// imported order draws its identifier through the ordinary save, so no two documents share
// one, and none shares or loses rows. The import is never asked about its number: when both
// choose one number at once, it takes the next free one, and every imported order is stored.
TEST_F(MoniajoTest, ImportWhileAnotherWorkstationSavesGivesEveryDocumentItsOwnIdentifier) {
    constexpr int kTuotuja = 80;
    constexpr int kTallennettuja = 80;
    const QString tiedosto = tuontitiedosto(kTuotuja);
    const quint32 siemen = QRandomGenerator::global()->generate();
    std::printf("import seed %u\n", siemen);
    auto tuoja = kaynnista(1, 0, 0, siemen, tiedosto);
    auto tallentaja = kaynnista(2, 1, kTallennettuja, siemen + 1);
    ASSERT_TRUE(tuoja->waitForFinished(280000)) << "the import did not finish";
    ASSERT_TRUE(tallentaja->waitForFinished(280000)) << "the other workstation did not finish";
    const Tulos tuonti = lue(*tuoja);
    const Tulos tallennus = lue(*tallentaja);
    EXPECT_EQ(tuoja->exitCode(), 0) << tuoja->readAllStandardError().toStdString();
    EXPECT_TRUE(tuonti.tuotu);
    EXPECT_EQ(tuonti.pulmat, QStringList{});
    EXPECT_EQ(tuonti.laatikot, QStringList{});
    EXPECT_EQ(tuonti.toistot, 0);
    EXPECT_EQ(tallennus.ok.size(), kTallennettuja);
    EXPECT_EQ(tallennus.pulmat, QStringList{});
    EXPECT_EQ(tallennus.laatikot, QStringList{});
    EXPECT_EQ(tarkistaYritys(), kTuotuja + kTallennettuja);
    EXPECT_EQ(sqlite3(gdbkvx, "SELECT count(*) FROM Myyntitilausotsikot WHERE Laskutusnimi LIKE 'Tuonti %'"),
              QStringList{QString::number(kTuotuja)});
}

// A save writes through statements and recordsets of its own transaction, never through
// what the window read when it opened: another workstation deletes every stored order the
// window had listed at its start, and this one's saves still go through whole.
TEST_F(MoniajoTest, OrdersDeletedElsewhereSinceTheWindowOpenedDoNotFailASave) {
    const quint32 siemen = QRandomGenerator::global()->generate();
    {
        auto toinen = kaynnista(2, 1, 5, siemen + 1);
        ASSERT_TRUE(toinen->waitForFinished(120000));
        ASSERT_EQ(lue(*toinen).ok.size(), 5);
    }
    auto p = kaynnista(1, 101, 102, siemen, {}, {"KORVIO_TYOASEMA_ODOTA=1"});
    Seuranta s{*p};
    ASSERT_TRUE(s.odota("VALMIS")) << s.tuloste.toStdString();
    {
        // The other workstation deletes the five orders (rows first, as a delete does).
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.immediateTransaction([&] {
            kanta.Execute("DELETE * FROM Myyntitilausrivit");
            kanta.Execute("DELETE * FROM Myyntitilausotsikot");
        });
        kanta.Close();
    }
    for (int tilaus : {101, 102}) {
        s.jatka();
        ASSERT_TRUE(s.odota(QStringLiteral("OK %1").arg(tilaus))) << s.tuloste.toStdString();
    }
    const Tulos t = s.loppu();
    EXPECT_EQ(t.pulmat, QStringList{});
    EXPECT_EQ(t.laatikot, QStringList{});
    EXPECT_EQ(t.toistot, 0);
    EXPECT_EQ(sqlite3(gdbkvx, "SELECT o.Viitteemme, count(r.Tunniste) FROM Myyntitilausotsikot o JOIN "
                              "Myyntitilausrivit r ON r.Tunniste = o.Tunniste GROUP BY o.Tunniste ORDER BY 1"),
              (QStringList{"101|3", "102|3"}));
}

// An import saves its orders the way every save takes a number: it holds the number it
// chose with a lock file from before its in-use check to the end of its write, and checks
// the company, not only its own batch. The two moments where it met another workstation's
// save are played in order: another workstation stores the number the import has just
// chosen, before the import holds it; and another workstation looks for a number while the
// import, holding its number, waits for the company file.
TEST_F(MoniajoTest, AnImportAndAnotherWorkstationNeverStoreOneNumberTwice) {
    const quint32 siemen = QRandomGenerator::global()->generate();
    auto tuoja = kaynnista(1, 0, 0, siemen, tuontitiedosto(2), {"KORVIO_TYOASEMA_PYSAHDY=1"});
    auto toinen = kaynnista(2, 1, 2, siemen + 1, {}, {"KORVIO_TYOASEMA_ODOTA=1"});
    Seuranta a{*tuoja}, b{*toinen};
    ASSERT_TRUE(b.odota("VALMIS")) << b.tuloste.toStdString();

    // The import has its first number; the other workstation saves under it first.
    ASSERT_TRUE(a.odota("NUMERO ")) << a.tuloste.toStdString();
    b.jatka();
    ASSERT_TRUE(b.odota("OK ")) << b.tuloste.toStdString();
    a.jatka();

    // The import has its second number; the company file is busy (a third workstation
    // writing), so the import waits to write, and meanwhile the other one saves.
    ASSERT_TRUE(a.odota("NUMERO ")) << a.tuloste.toStdString();
    {
        db::Database kanta = db::OpenDatabase(gdbkvx);
        kanta.immediateTransaction([&] {
            const int ennen = tallennuslukkoja();
            a.jatka();
            odotaEhtoa([&] { return tallennuslukkoja() > ennen; }, 1500); // the import's own lock
            const int sitten = tallennuslukkoja();
            b.jatka();
            // The other's lock, when its save gets that far before the company file is free
            // (saving new products on the way may wait for the file).
            odotaEhtoa([&] { return tallennuslukkoja() > sitten; }, 3000);
            QThread::msleep(300);
        });
        kanta.Close();
    }
    const Tulos tuonti = a.loppu();
    const Tulos tallennus = b.loppu();
    EXPECT_TRUE(tuonti.tuotu) << a.tuloste.toStdString();
    EXPECT_EQ(tuonti.pulmat, QStringList{});
    EXPECT_EQ(tuonti.laatikot, QStringList{});
    EXPECT_EQ(tuonti.toistot, 0);
    EXPECT_EQ(tallennus.ok.size(), 2) << b.tuloste.toStdString();
    EXPECT_EQ(tallennus.pulmat, QStringList{});
    EXPECT_EQ(tallennus.laatikot, QStringList{});
    // Four documents under four numbers.
    EXPECT_EQ(tarkistaYritys(), 4);
    EXPECT_EQ(tallennuslukkoja(), 0);
}

// Workstations opening a fresh company at the same moment: the VAT accounts file gets its
// table and its rows once, and nobody gets a problem window. Another workstation is making
// the table as the programs start, and finishes only once they are all looking for it; a
// program that waits longer than the database does is asked whether to try again, and does.
// The programs also read the window-place file that the others write as they end: a
// place is read from one reading of the file, never half from the next one.
TEST_F(MoniajoTest, WorkstationsOpeningAFreshCompanyAtOnceMakeTheVatAccountsOnce) {
    const QString alv = gFirmanPolku + "perusalv.oma";
    ASSERT_FALSE(QFileInfo::exists(alv));
    const quint32 siemen = QRandomGenerator::global()->generate();
    std::vector<std::unique_ptr<QProcess>> prosessit;
    std::vector<Seuranta> seurannat;
    {
        db::Database kanta = db::CreateDatabase(alv);
        kanta.immediateTransaction([&] {
            kanta.Execute("CREATE TABLE [AlvTilit] (Prosentti DOUBLE,Oletustili TEXT(255))");
            // The programs wait half a second for a held file before they ask.
            for (int i = 1; i <= 3; ++i)
                prosessit.push_back(
                    kaynnista(i, 1, 0, siemen + quint32(i), {}, {"KORVIO_TYOASEMA_ODOTUSAIKA=500"}));
            for (auto& p : prosessit)
                seurannat.push_back(Seuranta{*p});
            // Held until every program has been told and has chosen to try again (a program
            // starts slowly on a loaded machine).
            for (Seuranta& s : seurannat)
                EXPECT_TRUE(s.odota("UUDELLEEN", nullptr, 60000)) << s.tuloste.toStdString();
        });
        kanta.Close();
    }
    for (Seuranta& s : seurannat) {
        const Tulos t = s.loppu();
        EXPECT_EQ(s.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(s.p.exitCode(), 0) << s.p.readAllStandardError().toStdString();
        EXPECT_EQ(t.pulmat, QStringList{});
        EXPECT_EQ(t.laatikot, QStringList{});
        EXPECT_GE(t.uudelleen, 1);
    }
    // The rates of perus.oma once each.
    const QStringList n = sqlite3(alv, "SELECT count(*), count(DISTINCT Prosentti) FROM AlvTilit");
    const QStringList m = n.value(0).split('|');
    EXPECT_GT(m.value(0).toInt(), 1);
    EXPECT_EQ(m.value(0), m.value(1)) << n.value(0).toStdString();
}

TEST_F(MoniajoTest, AWorkstationKilledWhileSavingLeavesNothingHalfDone) {
    const quint32 siemen = QRandomGenerator::global()->generate();
    std::printf("kill test seed %u\n", siemen);
    QRandomGenerator satunnainen(siemen);
    int seuraava = 1;
    int raportoitu = 0;
    for (int tappo = 1; tappo <= 20; ++tappo) {
        SCOPED_TRACE(tappo);
        auto p = kaynnista(1, seuraava, seuraava + 1000, siemen + quint32(tappo));
        // Killed once it has started saving, at a random moment of its saves.
        QElapsedTimer aika;
        aika.start();
        QString tuloste;
        while (!tuloste.contains("ALKU") && aika.elapsed() < 60000) {
            p->waitForReadyRead(100);
            tuloste += QString::fromUtf8(p->readAllStandardOutput());
        }
        ASSERT_TRUE(tuloste.contains("ALKU")) << p->readAllStandardError().toStdString();
        QThread::msleep(satunnainen.bounded(400));
        p->kill();
        p->waitForFinished(10000);
        tuloste += QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_FALSE(tuloste.contains("PULMA")) << tuloste.toStdString();
        const int tallennettu = tarkistaYritys(false);
        // Every order reported stored is stored; at most the one being saved when the
        // kill came may be stored without the report.
        raportoitu += int(tuloste.count(QStringLiteral("\nOK ")));
        EXPECT_GE(tallennettu, raportoitu);
        EXPECT_LE(tallennettu, raportoitu + tappo);
        seuraava += 1000;
    }
}

TEST_F(MoniajoTest, AFailedFreeNumberSearchStopsTheSaveInsteadOfUsingNumberZero) {
    frmMyyntitilaus& w = myynti();
    gLaskOs(0, 1) = "Asiakas Oy";
    db::Recordset rs = w.datTuoterivit.Recordset();
    rs.AddNew();
    rs["Tuotenumero"] = "T1";
    rs["Määrä"] = 1.0;
    rs.Update();
    // The last number there is, and another workstation saving it: the search runs past
    // the range of numbers and fails.
    Tilausikkunat::gMyOts1(0, 1) = "2147483647";
    const QString lukko = Tilausnumerot::luoTallennuslukko(Tilausnumerot::Puoli::Myynti, "2147483647");
    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    h->pick(w.mnuTiedostoTallennaMyyntitilaus);
    ASSERT_EQ(raportit.size(), 1);
    EXPECT_TRUE(raportit[0].contains("VerkossakinVapaaMyyntitilausnumero")) << raportit[0].toStdString();
    EXPECT_EQ(sqlite3(gdbkvx, "SELECT count(*) FROM Myyntitilausotsikot"), QStringList{"0"});
    EXPECT_FALSE(w.datTuoterivit.Recordset().Clone().Eof()); // the order is still in the window

    // Once the other save has ended the same order saves under its number.
    Tilausnumerot::poistaTallennuslukko(lukko);
    raportit.clear();
    h->expectMsgBox("Tallennanko asiakkaan kortistoon?", forms::vbNo);
    h->expectMsgBox("Tyhjennetäänkö syöttöikkuna?", forms::vbNo);
    h->pick(w.mnuTiedostoTallennaMyyntitilaus);
    EXPECT_TRUE(raportit.isEmpty()) << raportit.join("\n").toStdString();
    EXPECT_EQ(sqlite3(gdbkvx, "SELECT Tilausnumero FROM Myyntitilausotsikot"), QStringList{"2147483647"});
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
