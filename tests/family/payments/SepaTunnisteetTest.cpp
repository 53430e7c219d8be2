// Identifier series of payment files: their forms per product code, their start values,
// a counter file without its table or holding other values than numbers, failures, and two
// workstations drawing at once.
#include "family/payments/SepaTunnisteet.h"
#include "platform/db/Database.h"
#include "tests/family/payments/SepaTestiapu.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <memory>

using namespace SEPA;

namespace {

using Tunnisteet = SepaTesti;

// A series file made anew by the sqlite3 tool, as anyone in the folder could make it.
void sarja(const QString& polku, const QString& sql) {
    QFile::remove(polku);
    QProcess sqlite;
    sqlite.start("sqlite3", {polku, sql});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
}

TEST_F(Tunnisteet, FormsAndStartValuesPerProductCode) {
    kirjoitaTeksti(company + "pmaksaja.oma", "LY-TUNNUS = FI 7654321-0\r\n");
    const struct {
        const char* koodi;
        QStringList viestit, erat, siirrot; // two draws of each series
    } tapaukset[] = {
        {"XE",
         {"1-12345678-20110315-10000001", "1-12345678-20110315-10000002"},
         {"1-12345678-20110315-11000001", "1-12345678-20110315-11000002"},
         {"20110315-1", "20110315-2"}},
        {"XD",
         {"2-76543210-20110315-20000001", "2-76543210-20110315-20000002"},
         {"2-76543210-20110315-21000001", "2-76543210-20110315-21000002"},
         {"20110315-1", "20110315-2"}},
        {"XF",
         {"-20110315-1", "-20110315-2"},
         {"-20110315-1", "-20110315-2"},
         {"KorvioI-20110315-10000001", "KorvioI-20110315-10000002"}},
        {"XC",
         {"-20110315-1", "-20110315-2"},
         {"-20110315-1", "-20110315-2"},
         {"KorvioL-20110315-20000001", "KorvioL-20110315-20000002"}},
        {"XA", {"-20110315-1", "-20110315-2"}, {"-20110315-1", "-20110315-2"}, {"20110315-1", "20110315-2"}},
    };
    for (const auto& t : tapaukset) {
        // Each product code in a company and data root of its own.
        for (const char* f : {"sepamsg.oma", "sepapmt.oma"})
            QFile::remove(company + f);
        QFile::remove(dataRoot + "/svmigrmi.oma");
        gTuotekoodi = QString::fromUtf8(t.koodi);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(SEPA_Tilisiirto_VapaaMsgId(), t.viestit[i]) << t.koodi;
            EXPECT_EQ(SEPA_Tilisiirto_VapaaPmtInfId(), t.erat[i]) << t.koodi;
            EXPECT_EQ(svmigr_VapaaMessageId(), t.siirrot[i]) << t.koodi;
        }
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

TEST_F(Tunnisteet, BusinessIdDigitsAndTheDateOfTheDraw) {
    kirjoitaTeksti(company + "perus.oma", "TXTLYTUNNUS =  FI-0123456-7 \r\n");
    EXPECT_EQ(SEPA_Tilisiirto_VapaaMsgId(), "1-01234567-20110315-10000001");
    QFile::remove(company + "perus.oma");
    rt::setClockForTests(QDateTime(QDate(2012, 1, 2), QTime(0, 0, 1)));
    EXPECT_EQ(SEPA_Tilisiirto_VapaaMsgId(), "1--20120102-10000002");
}

TEST_F(Tunnisteet, CounterFileWithoutItsTableOrWithNumbersOfItsOwn) {
    {
        db::Database d = db::CreateDatabase(company + "sepapmt.oma");
        d.Execute("CREATE TABLE Muuta (x LONG)");
        d.Close();
        db::Database m = db::CreateDatabase(company + "sepamsg.oma");
        m.Execute("CREATE TABLE [MsgId] (MsgId LONG)");
        m.Execute("INSERT INTO MsgId (MsgId) VALUES (10000500)");
        m.Execute("INSERT INTO MsgId (MsgId) VALUES (10000007)");
        m.Close();
    }
    EXPECT_EQ(SEPA_Tilisiirto_VapaaPmtInfId(), "1-12345678-20110315-11000001");
    EXPECT_EQ(SEPA_Tilisiirto_VapaaMsgId(), "1-12345678-20110315-10000501");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A number file in the shared company folder may hold what anyone put there. Only its
// numbers count, whatever the column's type: a whole number, another number rounded, or the
// text of a whole number; any other text or a blob is passed over (SQLite sorts them above
// every number). Each file gives the next number twice, one by one and in one session.
TEST_F(Tunnisteet, ASeriesHoldingOtherValuesGoesOnFromItsLargestNumber) {
    const struct {
        const char* sarake;
        const char* arvot;
        qint64 seuraava;
    } tapaukset[] = {
        {"LONG", "(5), ('x')", 6},
        {"LONG", "('x'), (X'3939'), (10000003), ('-')", 10000004},
        {"LONG", "(2.6), ('abc'), (NULL)", 4},
        {"TEXT", "('5'), ('12'), ('x'), (' 40'), ('7abc'), (7.5)", 13},
        {"", "(X'3939'), (3), ('8')", 9},
        {"LONG", "('x')", 10000001},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(std::string(t.sarake) + " " + t.arvot);
        sarja(company + "sepamsg.oma",
              QStringLiteral("CREATE TABLE [MsgId] (MsgId %1); INSERT INTO MsgId VALUES %2")
                  .arg(t.sarake, t.arvot));
        QStringList saadut{SEPA_Tilisiirto_VapaaMsgId()};
        {
            Tunnisteistunto istunto;
            saadut << SEPA_Tilisiirto_VapaaMsgId() << SEPA_Tilisiirto_VapaaMsgId();
            istunto.lopeta();
        }
        saadut << SEPA_Tilisiirto_VapaaMsgId();
        QStringList odotetut;
        for (qint64 n = t.seuraava; n < t.seuraava + 4; ++n)
            odotetut << "1-12345678-20110315-" + QString::number(n);
        EXPECT_EQ(saadut, odotetut);
    }
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// Payment files written with both series files holding a text beside their number: every
// message, block and end-to-end identifier of the two files is new, going on from the number.
TEST_F(Tunnisteet, PaymentFilesFromSeriesHoldingATextNeverRepeatAnIdentifier) {
    sarja(company + "sepamsg.oma", "CREATE TABLE [MsgId] (MsgId LONG); INSERT INTO MsgId VALUES (5), ('x');");
    sarja(company + "sepapmt.oma",
          "CREATE TABLE [PmtInfId] (PmtInfId LONG); INSERT INTO PmtInfId VALUES (5), ('x');");
    const QString iban = QStringLiteral("FI21 1234 5600 0007 85"), bic = QStringLiteral("NDEAFIHH");
    QStringList tunnisteet;
    for (const char* nimi : {"eka.xml", "toka.xml"}) {
        const QString polku = kirjoita(nimi, [&](rt::FileNum f) {
            ASSERT_TRUE(SEPA_Tilisiirto_Aloita(f, 2, "Maksaja", "12345678", "false"));
            ASSERT_TRUE(
                SEPA_Tilisiirto_KotimaanMaksuAloitaEra(f, "16.3.2011", "12345678", iban, bic, 0, {}, {}, {}));
            for (double summa : {10.0, 20.0}) {
                ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksu_YksiMaksu(f, "16.3.2011", "12345678", iban, bic,
                                                                    summa, "OKOYFIHH", "Saaja",
                                                                    "FI79 4405 2020 0360 82"));
                ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopetaYksiMaksu(f));
            }
            ASSERT_TRUE(SEPA_Tilisiirto_KotimaanMaksuLopetaEra(f));
            ASSERT_TRUE(SEPA_Tilisiirto_Lopeta(f));
        });
        const QRegularExpression tunniste("<(MsgId|PmtInfId|EndToEndId)>([^<]*)</");
        for (auto m = tunniste.globalMatch(QString::fromUtf8(lue(polku))); m.hasNext();) {
            const auto osuma = m.next();
            tunnisteet << osuma.captured(1) + " " + osuma.captured(2);
        }
    }
    EXPECT_EQ(tunnisteet,
              (QStringList{"MsgId 1-12345678-20110315-6", "PmtInfId 1-12345678-20110315-6",
                           "EndToEndId 1-12345678-20110315-7", "EndToEndId 1-12345678-20110315-8",
                           "MsgId 1-12345678-20110315-7", "PmtInfId 1-12345678-20110315-9",
                           "EndToEndId 1-12345678-20110315-10", "EndToEndId 1-12345678-20110315-11"}));
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

// A series whose largest number leaves no room for the next identifier is refused, in
// Finnish and naming the file, and the file stays as it was; so is a number that is none.
TEST_F(Tunnisteet, ASeriesThatCannotGoOnIsRefusedNamingTheFile) {
    QStringList tekstit;
    EuroBasYht2::pulmaHooks().naytaPulma = [&](const QString& report, const QString&) {
        reports.append(testsupport::jasennaRaportti(report));
        tekstit << report;
        return true;
    };
    for (const char* arvot : {"(5), (999999999999999)", "(5), (9e999)", "(9223372036854775807)"}) {
        SCOPED_TRACE(arvot);
        reports.clear();
        tekstit.clear();
        const QString polku = company + "sepapmt.oma";
        sarja(polku, QStringLiteral("CREATE TABLE PmtInfId (PmtInfId LONG); INSERT INTO PmtInfId VALUES %1")
                         .arg(arvot));
        const QByteArray ennen = lue(polku);
        EXPECT_EQ(SEPA_Tilisiirto_VapaaPmtInfId(), QString());
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports[0].koodi, 6010);
        ASSERT_EQ(tekstit.size(), 1);
        EXPECT_TRUE(tekstit[0].contains("Maksutunnisteiden numerotiedoston " + polku + " suurin numero"))
            << tekstit[0].toStdString();
        EXPECT_TRUE(tekstit[0].contains("Tunnistetta ei annettu eikä tiedostoa muutettu."));
        EXPECT_EQ(lue(polku), ennen);
    }
}

TEST_F(Tunnisteet, AFailedDrawIsReportedAndEmpty) {
    gFirmanPolku = scratch.path() + "/ei-ole/";
    gDataKansio = scratch.path() + "/ei-ole/";
    EXPECT_EQ(SEPA_Tilisiirto_VapaaMsgId(), QString());
    EXPECT_EQ(SEPA_Tilisiirto_VapaaPmtInfId(), QString());
    EXPECT_EQ(svmigr_VapaaMessageId(), QString());
    ASSERT_EQ(reports.size(), 3);
    const int koodit[] = {6008, 6010, 6108};
    const char* rutiinit[] = {"SEPA_Tilisiirto_VapaaMsgId", "SEPA_Tilisiirto_VapaaPmtInfId",
                              "svmigr_VapaaMessageId"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reports[i].koodi, koodit[i]);
        EXPECT_EQ(reports[i].moduuli, "SEPA");
        EXPECT_EQ(reports[i].rutiini, rutiinit[i]);
    }
}

TEST_F(Tunnisteet, TwoWorkstationsDrawingAtOnceNeverShareANumber) {
    // Each draw on its own, and draws made as payment files make them: five in one
    // transaction, file after file.
    for (const char* tiedostoon : {"", "5"}) {
    SCOPED_TRACE(tiedostoon);
    QFile::remove(company + "sepamsg.oma");
    constexpr int kKumpikin = 200;
    std::unique_ptr<QProcess> ohjelmat[2];
    for (auto& p : ohjelmat) {
        p = std::make_unique<QProcess>();
        QStringList argumentit{company, "XE", QString::number(kKumpikin)};
        if (*tiedostoon) argumentit << tiedostoon;
        p->start(QStringLiteral(KORVIO_TUNNISTEET), argumentit);
    }
    QStringList kaikki;
    for (auto& p : ohjelmat) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList rivit =
            QString::fromUtf8(p->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(rivit.size(), kKumpikin);
        for (const QString& r : rivit)
            EXPECT_FALSE(r.startsWith("PULMA")) << r.toStdString();
        kaikki += rivit;
    }
    const QSet<QString> erilaiset(kaikki.begin(), kaikki.end());
    EXPECT_EQ(erilaiset.size(), 2 * kKumpikin);
    // Together they used the numbers 10000001 .. 10000400 once each.
    QSet<QString> numerot;
    for (const QString& t : kaikki)
        numerot.insert(t.section('-', -1));
    for (int n = 10000001; n <= 10000000 + 2 * kKumpikin; ++n)
        EXPECT_TRUE(numerot.contains(QString::number(n))) << n;
    }
}

// A payment file draws its identifiers in one transaction per series: the message
// identifier's file and the payment identifiers' file commit once each, and 3 payments or
// 30 cost the same syncs. The numbers are those drawn one by one, in order.
TEST_F(Tunnisteet, APaymentFileDrawsItsIdentifiersInOneTransaction) {
    struct Kulut {
        qint64 msg, pmt, syncit;
    };
    QStringList tunnisteet;
    auto tiedosto = [&](int maksuja) {
        const QString msg = company + "sepamsg.oma", pmt = company + "sepapmt.oma";
        const bool olivat = QFile::exists(msg) && QFile::exists(pmt);
        const Kulut alku{olivat ? db::commitCount(msg) : 0, olivat ? db::commitCount(pmt) : 0, db::syncCount()};
        {
            Tunnisteistunto istunto;
            tunnisteet << SEPA_Tilisiirto_VapaaMsgId();
            for (int i = 0; i < maksuja; ++i)
                tunnisteet << SEPA_Tilisiirto_VapaaPmtInfId();
            istunto.lopeta();
        }
        return Kulut{db::commitCount(msg) - alku.msg, db::commitCount(pmt) - alku.pmt, db::syncCount() - alku.syncit};
    };
    tiedosto(1); // the series' files made
    tunnisteet.clear();
    const Kulut pieni = tiedosto(3);
    const Kulut iso = tiedosto(30);
    EXPECT_EQ(pieni.msg, 1);
    EXPECT_EQ(pieni.pmt, 1);
    EXPECT_EQ(iso.msg, 1);
    EXPECT_EQ(iso.pmt, 1);
    EXPECT_EQ(iso.syncit, pieni.syncit);
    ASSERT_EQ(tunnisteet.size(), 35);
    EXPECT_EQ(tunnisteet[0], "1-12345678-20110315-10000002");
    EXPECT_EQ(tunnisteet[1], "1-12345678-20110315-11000002");
    EXPECT_EQ(tunnisteet[4], "1-12345678-20110315-10000003");
    EXPECT_EQ(tunnisteet[34], "1-12345678-20110315-11000034");
    EXPECT_TRUE(reports.isEmpty()) << raportit();
}

} // namespace
