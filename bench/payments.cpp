// Benchmark of a family program's payment file: a credit-transfer file (pain.001) of one
// SEPA block with 1,000 and 10,000 payments, written as the payment routines write it
// (SepaTiedosto, the block and each payment, every payment drawing its identifier), next
// to the floor: the same identifiers drawn from the same series files through the SQLite
// C API in one transaction per file, and the same lines written to a file renamed into
// place. The floor checks that it drew as many identifiers as the program.
//
// Run by hand on a Release build: build-rel/bench/payments [--benchmark_filter=...]
#include "BenchSupport.h"
#include "family/payments/SepaTilisiirto.h"
#include "family/payments/SepaTunnisteet.h"
#include "foundation/Globaalit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <map>

namespace {

QTemporaryDir* g_dir = nullptr;

QString folder(const char* side) {
    return g_dir->filePath(QString::fromLatin1(side)) + QLatin1Char('/');
}

const QString kPvm = QStringLiteral("15.7.2026");
const QString kMaksaja = QStringLiteral("Maksaja Oy");
const QString kTunnus = QStringLiteral("12345678");
const QString kIban = QStringLiteral("FI2112345600000785");
const QString kBic = QStringLiteral("NDEAFIHH");

qint64 drawnIdentifiers(const QString& company) {
    sqlite3* h = bench::rawOpen(company + QStringLiteral("sepapmt.oma"));
    sqlite3_stmt* st = bench::prepare(h, "SELECT count(*) FROM PmtInfId");
    sqlite3_step(st);
    const qint64 n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
}

std::map<int, qint64> g_projectDrawn; // by payments per file

void payment_file_project(benchmark::State& state) {
    const int n = int(state.range(0));
    Globaalit::gFirmanPolku = folder("ohjelma");
    Globaalit::gTuotekoodi = QStringLiteral("XE");
    const QString target = Globaalit::gFirmanPolku + QStringLiteral("maksut.xml");
    qint64 before = QFile::exists(Globaalit::gFirmanPolku + QStringLiteral("sepapmt.oma"))
                        ? drawnIdentifiers(Globaalit::gFirmanPolku)
                        : 0;
    for (auto _ : state) {
        SEPA::SepaTiedosto t(target);
        const rt::FileNum f = t.numero();
        SEPA::SEPA_Tilisiirto_Aloita(f, n, kMaksaja, kTunnus, QStringLiteral("true"));
        SEPA::SEPA_Tilisiirto_SepaEraAloita(f, kPvm, kMaksaja, kTunnus, kIban, kBic);
        for (int i = 0; i < n; ++i)
            SEPA::SEPA_Tilisiirto_SepaMaksu(f, kPvm, kMaksaja, kTunnus, kIban, kBic,
                                            QStringLiteral("Lasku %1").arg(i), 10 + i % 100, kBic, QString(),
                                            QStringLiteral("Saaja %1").arg(i), QStringLiteral("Katu 1"),
                                            QStringLiteral("Helsinki"), QStringLiteral("FI"), kIban, QString());
        SEPA::SEPA_Tilisiirto_SepaEraLopeta(f);
        SEPA::SEPA_Tilisiirto_Lopeta(f);
        t.valmis();
    }
    const qint64 after = drawnIdentifiers(Globaalit::gFirmanPolku);
    if (state.iterations()) g_projectDrawn[n] = (after - before) / qint64(state.iterations());
}

// One identifier of a series drawn as the program draws it: the largest number plus one.
qint64 draw(sqlite3* h, sqlite3_stmt* max, sqlite3_stmt* insert, qint64 start) {
    sqlite3_step(max);
    const qint64 n = sqlite3_column_type(max, 0) == SQLITE_NULL ? start : sqlite3_column_int64(max, 0);
    sqlite3_reset(max);
    sqlite3_bind_int64(insert, 1, n + 1);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    (void)h;
    return n + 1;
}

void payment_file_floor(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString company = folder("pohja");
    sqlite3* msg = bench::rawOpen(company + QStringLiteral("sepamsg.oma"));
    sqlite3* pmt = bench::rawOpen(company + QStringLiteral("sepapmt.oma"));
    bench::exec(msg, "CREATE TABLE IF NOT EXISTS MsgId (MsgId LONG)");
    bench::exec(msg, "CREATE UNIQUE INDEX IF NOT EXISTS MsgIdAvain ON MsgId (MsgId)");
    bench::exec(pmt, "CREATE TABLE IF NOT EXISTS PmtInfId (PmtInfId LONG)");
    bench::exec(pmt, "CREATE UNIQUE INDEX IF NOT EXISTS PmtInfIdAvain ON PmtInfId (PmtInfId)");
    sqlite3_stmt* msgMax = bench::prepare(msg, "SELECT max(MsgId) FROM MsgId");
    sqlite3_stmt* msgInsert = bench::prepare(msg, "INSERT INTO MsgId (MsgId) VALUES (?)");
    sqlite3_stmt* pmtMax = bench::prepare(pmt, "SELECT max(PmtInfId) FROM PmtInfId");
    sqlite3_stmt* pmtInsert = bench::prepare(pmt, "INSERT INTO PmtInfId (PmtInfId) VALUES (?)");
    const QString prefix = QStringLiteral("1-12345678-20260715-");
    qint64 drawn = 0;
    for (auto _ : state) {
        drawn = 0;
        QByteArray out;
        auto line = [&](const QString& s) {
            out += s.toUtf8();
            out += "\r\n";
        };
        auto element = [&](const char* tag, const QString& value) {
            line(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), value));
        };
        bench::exec(msg, "BEGIN IMMEDIATE");
        bench::exec(pmt, "BEGIN IMMEDIATE");
        line(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        line(QStringLiteral("<Document>"));
        line(QStringLiteral("<pain.001.001.02>"));
        line(QStringLiteral("<GrpHdr>"));
        element("MsgId", prefix + QString::number(draw(msg, msgMax, msgInsert, 10000000)));
        element("CreDtTm", QStringLiteral("2026-07-15T10:00:00+03:00"));
        element("NbOfTxs", QString::number(n));
        line(QStringLiteral("</GrpHdr>"));
        line(QStringLiteral("<PmtInf>"));
        element("PmtInfId", prefix + QString::number(draw(pmt, pmtMax, pmtInsert, 11000000)));
        ++drawn;
        element("ReqdExctnDt", QStringLiteral("2026-07-15"));
        element("IBAN", kIban);
        element("BIC", kBic);
        for (int i = 0; i < n; ++i) {
            line(QStringLiteral("<CdtTrfTxInf>"));
            line(QStringLiteral("<PmtId>"));
            element("EndToEndId", prefix + QString::number(draw(pmt, pmtMax, pmtInsert, 11000000)));
            ++drawn;
            line(QStringLiteral("</PmtId>"));
            line(QStringLiteral("<Amt>"));
            line(QStringLiteral("<InstdAmt Ccy=\"EUR\">%1.00</InstdAmt>").arg(10 + i % 100));
            line(QStringLiteral("</Amt>"));
            element("ChrgBr", QStringLiteral("SLEV"));
            line(QStringLiteral("<Cdtr>"));
            element("Nm", QStringLiteral("Saaja %1").arg(i));
            line(QStringLiteral("<PstlAdr>"));
            element("StrtNm", QStringLiteral("Katu 1"));
            element("TwnNm", QStringLiteral("Helsinki"));
            element("Ctry", QStringLiteral("FI"));
            line(QStringLiteral("</PstlAdr>"));
            line(QStringLiteral("</Cdtr>"));
            line(QStringLiteral("<CdtrAcct>"));
            line(QStringLiteral("<Id>"));
            element("IBAN", kIban);
            line(QStringLiteral("</Id>"));
            line(QStringLiteral("</CdtrAcct>"));
            line(QStringLiteral("<RmtInf>"));
            element("Ustrd", QStringLiteral("Lasku %1").arg(i));
            line(QStringLiteral("</RmtInf>"));
            line(QStringLiteral("</CdtTrfTxInf>"));
        }
        line(QStringLiteral("</PmtInf>"));
        line(QStringLiteral("</pain.001.001.02>"));
        line(QStringLiteral("</Document>"));
        bench::exec(pmt, "COMMIT");
        bench::exec(msg, "COMMIT");
        QSaveFile file(company + QStringLiteral("maksut.xml"));
        file.open(QIODevice::WriteOnly);
        file.write(out);
        file.commit();
    }
    for (sqlite3_stmt* st : {msgMax, msgInsert, pmtMax, pmtInsert})
        sqlite3_finalize(st);
    sqlite3_close(pmt);
    sqlite3_close(msg);
    if (g_projectDrawn.count(n) && g_projectDrawn[n] != drawn)
        state.SkipWithError("the floor drew another count of identifiers than the program");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    QDir().mkpath(folder("ohjelma"));
    QDir().mkpath(folder("pohja"));
    QFile perus(folder("ohjelma") + QStringLiteral("perus.oma"));
    perus.open(QIODevice::WriteOnly);
    perus.write("NIMI = Maksaja Oy\r\ntxtLYtunnus = 1234567-8\r\n");
    perus.close();
    const std::vector<bench::Case> cases = {
        {"payment_file", payment_file_project, payment_file_floor, {1000, 10000}, 0, "2"},
    };
    const int rc = bench::run(argc, argv, cases, 3);
    delete g_dir;
    return rc;
}
