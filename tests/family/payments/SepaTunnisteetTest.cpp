// Identifier series of payment files: their forms per product code, their start values,
// a counter file without its table, failures, and two workstations drawing at once.
#include "family/payments/SepaTunnisteet.h"
#include "platform/db/Database.h"
#include "tests/family/payments/SepaTestiapu.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include <memory>

using namespace SEPA;

namespace {

using Tunnisteet = SepaTesti;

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
