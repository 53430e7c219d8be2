// Benchmark of a family program's payment file: a credit-transfer file (pain.001) of one
// SEPA block with 1,000 and 10,000 payments, written as the payment routines write it
// (SepaTiedosto, the block and each payment, every payment drawing its identifier), next
// to the floor: the same work done directly. The floor reads the business identifier from
// the company's settings file, draws the same identifiers from the same series files
// through the SQLite C API, each series file opened for the file and written in one
// transaction (the largest number read once, as the lock is held), builds the same lines (values escaped, letters made plain,
// texts cut to the format's lengths) and writes them as they are built to a file beside
// the name, renamed into place as the program does. It checks that it drew as many identifiers and wrote as
// many bytes as the program.
//
// Run by hand on a Release build: build-rel/bench/payments [--benchmark_filter=...]
#include "BenchSupport.h"
#include "family/payments/SepaTilisiirto.h"
#include "family/payments/SepaTunnisteet.h"
#include "foundation/Globaalit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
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

// The payments both sides write: some names and messages carry letters made plain and
// characters escaped, as real ones do.
struct Maksu {
    QString viesti, saaja, katu, kaupunki, maa;
    double summa;
};

Maksu maksu(int i) {
    return {i % 10 ? QStringLiteral("Lasku %1").arg(i) : QStringLiteral("Lasku %1 & hyvitys").arg(i),
            i % 7 ? QStringLiteral("Saaja %1").arg(i) : QStringLiteral("Ääkkönen & Co %1").arg(i),
            QStringLiteral("Katu 1"), QStringLiteral("Helsinki"), QStringLiteral("FI"), double(10 + i % 100)};
}

qint64 drawnIdentifiers(const QString& company) {
    return bench::scalar(company + QStringLiteral("sepapmt.oma"), "SELECT count(*) FROM PmtInfId");
}

std::map<int, qint64> g_projectDrawn; // by payments per file
std::map<int, qint64> g_projectBytes;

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
        for (int i = 0; i < n; ++i) {
            const Maksu m = maksu(i);
            SEPA::SEPA_Tilisiirto_SepaMaksu(f, kPvm, kMaksaja, kTunnus, kIban, kBic, m.viesti, m.summa, kBic,
                                            QString(), m.saaja, m.katu, m.kaupunki, m.maa, kIban, QString());
        }
        SEPA::SEPA_Tilisiirto_SepaEraLopeta(f);
        SEPA::SEPA_Tilisiirto_Lopeta(f);
        t.valmis();
    }
    const qint64 after = drawnIdentifiers(Globaalit::gFirmanPolku);
    if (state.iterations()) g_projectDrawn[n] = (after - before) / qint64(state.iterations());
    g_projectBytes[n] = QFileInfo(target).size();
}

// The value as the file holds it: cut to `most` characters, XML-escaped (characters XML
// forbids as blanks) and, for names and messages, the Nordic and accented letters plain.
void escaped(QString& out, const QString& value, int most, bool plain) {
    const qsizetype end = most < 0 ? value.size() : std::min<qsizetype>(value.size(), most);
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t u = value.at(i).unicode();
        switch (u) {
        case '&': out += QLatin1String("&amp;"); continue;
        case '<': out += QLatin1String("&lt;"); continue;
        case '>': out += QLatin1String("&gt;"); continue;
        case '\'': out += QLatin1String("&apos;"); continue;
        case '"': out += QLatin1String("&quot;"); continue;
        default: break;
        }
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) {
            out += QLatin1Char(' ');
            continue;
        }
        if (plain && (u == u'´' || u == '`' || u == u'¨' || u == '~' || u == '^')) {
            out += QLatin1String("&apos;");
            continue;
        }
        if (plain && u >= 0xC0) {
            static const QString from = QStringLiteral("ÅÄÖåäöáàâéèëêïíìîóòõôüúùûýÿñÁÀÂÉÈËÊÏÍÌÎÓÒÕÔÜÚÙÛÝŸÑ");
            static const QString to = QStringLiteral("AAOaaoaaaeeeeiiiioooouuuuyynAAAEEEEIIIIOOOOUUUUYYN");
            const qsizetype k = from.indexOf(QChar(u));
            if (k >= 0) {
                out += to.at(k);
                continue;
            }
        }
        out += QChar(u);
    }
}

// Today's local time with its offset from UTC, as the file's creation time.
QString creationTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The business identifier's digits from the company's settings file.
QString businessIdDigits(const QString& company) {
    QFile f(company + QStringLiteral("perus.oma"));
    QString digits;
    if (!f.open(QIODevice::ReadOnly)) return digits;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("txtLYtunnus = ")) {
            for (const char c : line.mid(14))
                if (c >= '0' && c <= '9') digits += QLatin1Char(c);
            break;
        }
    return digits;
}

// One series held for the file, opened as the file begins: its largest number read once,
// then each number stored.
struct Series {
    sqlite3* h = nullptr;
    sqlite3_stmt* max = nullptr;
    sqlite3_stmt* insert = nullptr;
    qint64 start = 0;
    qint64 last = -1;
    void open(const QString& file, const char* table, qint64 first) {
        h = bench::rawOpen(file);
        max = bench::prepare(h, QStringLiteral("SELECT max(%1) FROM %1").arg(QLatin1String(table)).toUtf8().constData());
        insert = bench::prepare(
            h, QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(QLatin1String(table)).toUtf8().constData());
        start = first;
        last = -1;
        bench::exec(h, "BEGIN IMMEDIATE");
    }
    qint64 draw() {
        if (last < 0) {
            sqlite3_step(max);
            last = sqlite3_column_type(max, 0) == SQLITE_NULL ? start : sqlite3_column_int64(max, 0);
            sqlite3_reset(max);
        }
        sqlite3_bind_int64(insert, 1, ++last);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::fprintf(stderr, "identifier not stored\n");
            std::exit(1);
        }
        sqlite3_reset(insert);
        return last;
    }
    void commit() {
        bench::exec(h, "COMMIT");
        sqlite3_finalize(max);
        sqlite3_finalize(insert);
        sqlite3_close(h);
    }
};

void payment_file_floor(benchmark::State& state) {
    const int n = int(state.range(0));
    const QString company = folder("pohja");
    const QString msgFile = company + QStringLiteral("sepamsg.oma");
    const QString pmtFile = company + QStringLiteral("sepapmt.oma");
    for (const auto& [file, table] : {std::pair{msgFile, "MsgId"}, std::pair{pmtFile, "PmtInfId"}}) {
        sqlite3* h = bench::rawOpen(file);
        bench::exec(h, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%1 LONG)").arg(QLatin1String(table)));
        bench::exec(h, QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1Avain ON %1 (%1)").arg(QLatin1String(table)));
        sqlite3_close(h);
    }
    Series msgSeries, pmtSeries;
    const QString target = company + QStringLiteral("maksut.xml");
    const QString partial = company + QStringLiteral(".maksut.xml.kesken");
    qint64 drawn = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        drawn = 0;
        const QString digits = businessIdDigits(company);
        const QString prefix =
            QStringLiteral("1-") + digits + u'-' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + u'-';
        const QString date = QDate::fromString(kPvm, QStringLiteral("d.M.yyyy")).toString(QStringLiteral("yyyy-MM-dd"));
        // The file is written as it is built, through a buffer of 64 kB.
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "%s not made\n", qPrintable(partial));
            std::exit(1);
        }
        bytes = 0;
        QByteArray out;
        out.reserve(65536 + 4096);
        auto spill = [&] {
            if (file.write(out) != out.size()) {
                std::fprintf(stderr, "%s not written\n", qPrintable(partial));
                std::exit(1);
            }
            bytes += out.size();
            out.resize(0);
        };
        QString text;
        auto line = [&](const QString& s) {
            out += s.toUtf8();
            out += "\r\n";
            if (out.size() >= 65536) spill();
        };
        auto lines = [&](std::initializer_list<const char*> tags) {
            for (const char* t : tags) {
                out += t;
                out += "\r\n";
            }
            if (out.size() >= 65536) spill();
        };
        // "<tag>" + the value as the file holds it + "</tag>".
        auto element = [&](const char* tag, const QString& value, int most = -1, bool plain = false) {
            text.clear();
            text += u'<';
            text += QLatin1String(tag);
            text += u'>';
            escaped(text, value, most, plain);
            text += QLatin1String("</");
            text += QLatin1String(tag);
            text += u'>';
            line(text);
        };
        msgSeries.open(msgFile, "MsgId", 10000000);
        pmtSeries.open(pmtFile, "PmtInfId", 11000000);
        lines({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
               "<Document  xmlns = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02\" "
               "xmlns:xsi = \"http://www.w3.org/2001/XMLSchema-instance\" "
               "xsi:schemaLocation = \"urn:iso:std:iso:20022:tech:xsd:pain.001.001.02 pain.001.001.02.xsd\">",
               "<pain.001.001.02>", "<GrpHdr>"});
        element("MsgId", prefix + QString::number(msgSeries.draw()));
        element("CreDtTm", creationTime());
        element("BtchBookg", QStringLiteral("true"));
        element("NbOfTxs", QString::number(n));
        lines({"<Grpg>MIXD</Grpg>", "<InitgPty>"});
        element("Nm", kMaksaja, 70, true);
        lines({"<Id>", "<OrgId>"});
        element("BkPtyId", kTunnus);
        lines({"</OrgId>", "</Id>", "</InitgPty>", "</GrpHdr>", "<PmtInf>"});
        element("PmtInfId", prefix + QString::number(pmtSeries.draw()));
        ++drawn;
        lines({"<PmtMtd>TRF</PmtMtd>", "<PmtTpInf>", "<SvcLvl>", "<Cd>SEPA</Cd>", "</SvcLvl>", "</PmtTpInf>"});
        element("ReqdExctnDt", date);
        line(QStringLiteral("<Dbtr>"));
        element("Nm", kMaksaja, 70, true);
        lines({"<Id>", "<OrgId>"});
        element("BkPtyId", kTunnus);
        lines({"</OrgId>", "</Id>", "</Dbtr>", "<DbtrAcct>", "<Id>"});
        element("IBAN", QString(kIban).remove(u' '));
        lines({"</Id>", "</DbtrAcct>", "<DbtrAgt>", "<FinInstnId>"});
        element("BIC", kBic);
        lines({"</FinInstnId>", "</DbtrAgt>"});
        for (int i = 0; i < n; ++i) {
            const Maksu m = maksu(i);
            lines({"<CdtTrfTxInf>", "<PmtId>"});
            element("EndToEndId", prefix + QString::number(pmtSeries.draw()));
            ++drawn;
            lines({"</PmtId>", "<Amt>"});
            line(QStringLiteral("<InstdAmt Ccy=\"EUR\">") + QString::number(m.summa, 'f', 2) +
                 QStringLiteral("</InstdAmt>"));
            lines({"</Amt>", "<ChrgBr>SLEV</ChrgBr>", "<Cdtr>"});
            element("Nm", m.saaja, 70, true);
            line(QStringLiteral("<PstlAdr>"));
            element("StrtNm", m.katu, 70, true);
            element("TwnNm", m.kaupunki, 35, true);
            element("Ctry", m.maa);
            lines({"</PstlAdr>", "</Cdtr>", "<CdtrAcct>", "<Id>"});
            element("IBAN", QString(kIban).remove(u' '));
            lines({"</Id>", "</CdtrAcct>", "<RmtInf>"});
            element("Ustrd", m.viesti, 140, true);
            lines({"</RmtInf>", "</CdtTrfTxInf>"});
        }
        lines({"</PmtInf>", "</pain.001.001.02>", "</Document>"});
        pmtSeries.commit();
        msgSeries.commit();
        spill();
        file.close();
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData());
    }
    if (g_projectDrawn.count(n) && g_projectDrawn[n] != drawn)
        state.SkipWithError("the floor drew another count of identifiers than the program");
    if (g_projectBytes.count(n) && g_projectBytes[n] != bytes)
        state.SkipWithError("the floor wrote another count of bytes than the program");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    QDir().mkpath(folder("ohjelma"));
    QDir().mkpath(folder("pohja"));
    for (const char* side : {"ohjelma", "pohja"}) {
        QFile perus(folder(side) + QStringLiteral("perus.oma"));
        perus.open(QIODevice::WriteOnly);
        perus.write("NIMI = Maksaja Oy\r\ntxtLYtunnus = 1234567-8\r\n");
    }
    const std::vector<bench::Case> cases = {
        {"payment_file", payment_file_project, payment_file_floor, {1000, 10000}, 0, "2"},
    };
    const int rc = bench::run(argc, argv, cases, 3);
    delete g_dir;
    return rc;
}
