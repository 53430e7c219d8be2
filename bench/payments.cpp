// Benchmarks of a family program's payment routines, each next to the floor: the same work
// done directly.
//
//   payment_file     a credit-transfer file (pain.001) of one SEPA block with 1,000 and 10,000
//                    payments, written as the payment routines write it (SepaTiedosto, the block
//                    and each payment, every payment drawing its identifier). The floor reads the
//                    business identifier from the company's settings file, draws the same
//                    identifiers from the same series files through the SQLite C API, each series
//                    file opened for the file and written in one transaction (the largest number
//                    read once, as the lock is held), builds the same lines (values escaped,
//                    letters made plain, texts cut to the format's lengths) and writes them as
//                    they are built to a file beside the name, renamed into place as the program
//                    does. It checks that it drew as many identifiers and wrote as many bytes as
//                    the program.
//   payment_journal  the receivables ledger's payment journal of a month of 200,000 payments
//                    (plain ones, with interest, with a cash discount, and differences that find
//                    the first item of their session and customer or go to the difference
//                    account), run as the user runs it: the journal dialog answered, the earlier
//                    journal replaced, the journal shown on the screen and closed. The floor reads
//                    the same payments through the SQLite C API with the same statements (the
//                    differences' keys first, then, for those, the first item of each in voucher
//                    order), writes each payment's entries as they are made into a journal file
//                    beside the name in one transaction with one prepared statement, syncs it,
//                    renames it into place and reads it back once. It checks that it wrote as many
//                    rows as the program. The peak of the resident memory of each side's runs, and
//                    that peak above what the process held as a run began, are printed at the end
//                    beside the journal's size.
//
// Run by hand on a Release build: build-rel/bench/payments [--benchmark_filter=...]
#include "BenchSupport.h"
#include "Pelaus.h"
#include "family/payments/SepaTilisiirto.h"
#include "family/payments/SepaTunnisteet.h"
#include "family/payments/Suorituspaivakirja.h"
#include "family/reports/invoicing/Laskutietokanta.h"
#include "foundation/Globaalit.h"
#include "output/frmRuudulle.h"
#include "platform/runtime/Format.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace {

// Set in main before the first call of folder(), which dereferences it unchecked, and deleted
// there after the last report. Every path in this program hangs on it, so nothing may ask for a
// path during static initialisation.
QTemporaryDir* g_dir = nullptr;

// The result ends in a slash because callers append bare file names to it. The folder itself is
// not made here: main and makeLedger() create the ones they need.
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

// The payment depends on the index alone, so the two sides build equal files without sharing a
// list. Payment 0 meets both special cases: the message "Lasku 0 & hyvitys" and the name "Ääkkönen
// & Co 0". Payment 7 has only the special name, payment 10 only the special message. Sums run from
// 10 to 109.
Maksu maksu(int i) {
    return {i % 10 ? QStringLiteral("Lasku %1").arg(i) : QStringLiteral("Lasku %1 & hyvitys").arg(i),
            i % 7 ? QStringLiteral("Saaja %1").arg(i) : QStringLiteral("Ääkkönen & Co %1").arg(i),
            QStringLiteral("Katu 1"), QStringLiteral("Helsinki"), QStringLiteral("FI"), double(10 + i % 100)};
}

// Counts the stored rows instead of looking at the largest number, so the start of the series does
// not matter. The table has to exist, which is why the project side looks for the file first.
qint64 drawnIdentifiers(const QString& company) {
    return bench::scalar(company + QStringLiteral("sepapmt.oma"), "SELECT count(*) FROM PmtInfId");
}

// The program's side fills these two maps and the floor compares with them. If the program's side
// was filtered out of the run, the key is missing and the floor skips the comparison.
std::map<int, qint64> g_projectDrawn; // by payments per file
std::map<int, qint64> g_projectBytes;

void payment_file_project(benchmark::State& state) {
    const int n = int(state.range(0));
    Globaalit::gFirmanPolku = folder("ohjelma");
    Globaalit::gTuotekoodi = QStringLiteral("XE");
    const QString target = Globaalit::gFirmanPolku + QStringLiteral("maksut.xml");
    // The series file outlives a run and keeps growing from one payment count to the next, so the
    // rows already there have to be counted first. Before the first run there is no file to query,
    // and the count is 0.
    qint64 before = QFile::exists(Globaalit::gFirmanPolku + QStringLiteral("sepapmt.oma"))
                        ? drawnIdentifiers(Globaalit::gFirmanPolku)
                        : 0;
    for (auto _ : state) {
        // The object lives for one round, so its destructor is part of what is timed, and each
        // round writes the same target name again.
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
    // The series grew by all rounds together, so the growth is divided by the rounds to give the
    // count of one file: 3 rounds that add 3,003 rows give 1,001. Without any rounds there is
    // nothing to divide by and no entry is made.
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
        // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0
        // allows, so they pass through and the others become blanks.
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) {
            out += QLatin1Char(' ');
            continue;
        }
        // Accents standing alone become an escaped apostrophe. They all lie below 0xC0, so the
        // letter table further down would not reach them.
        if (plain && (u == u'´' || u == '`' || u == u'¨' || u == '~' || u == '^')) {
            out += QLatin1String("&apos;");
            continue;
        }
        // The accented letters of the table start at 0xC0, so plain ASCII skips the search. The
        // two strings are read by the same index and must stay equally long and in the same order:
        // "Ääkkönen" becomes "Aakkonen". A letter that is not in the table is written unchanged.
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
            // 14 is the length of "txtLYtunnus = " with its blanks, so the two must change
            // together.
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
    // The table and its only column share a name, so one argument fills every %1 of the statement.
    // `first` is the number before the first one drawn: with 11000000 an empty table gives
    // 11000001.
    void open(const QString& file, const char* table, qint64 first) {
        h = bench::rawOpen(file);
        max = bench::prepare(h, QStringLiteral("SELECT max(%1) FROM %1").arg(QLatin1String(table)).toUtf8().constData());
        insert = bench::prepare(
            h, QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(QLatin1String(table)).toUtf8().constData());
        start = first;
        last = -1;
        // IMMEDIATE takes the write lock at once. No other connection can then store a number
        // between the reading of the largest one and the commit, which is what lets draw() count
        // on in memory.
        bench::exec(h, "BEGIN IMMEDIATE");
    }
    // The first call reads the largest number and later calls only add one to it. If the table
    // holds 11001001 as its largest, the next draws give 11001002 and 11001003.
    qint64 draw() {
        if (last < 0) {
            sqlite3_step(max);
            // max() over an empty table still returns one row, with NULL in it, so the type of the
            // column has to be tested, not whether a row came.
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
    // The statements are finalized before the close because sqlite3_close refuses a connection
    // that still has statements open, and the handle would leak in every round.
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
    // The tables are made outside the timed loop. The unique index makes a repeated number fail in
    // draw() instead of being stored twice. IF NOT EXISTS lets the larger file go on with the
    // series that the smaller one began.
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
        // Set back in each round, as `bytes` is below, so that after the loop both describe one
        // file, like the figures they are compared with.
        drawn = 0;
        // The settings file is read again in each round because that read is part of the work
        // timed. With the digits 12345678 the identifiers take the form
        // 1-12345678-yyyyMMdd-11000001.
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
        // The size is tested only after a line or a group of tags has been added, so the buffer
        // can run past 65536 by that last piece. The extra 4096 bytes take it without a new
        // allocation.
        out.reserve(65536 + 4096);
        // Writes out the buffer and counts its bytes, which is where the total compared with the
        // program's file size comes from. resize(0) keeps the reserved memory for the next
        // stretch.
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
        // Both series stay locked from here to their commits. Their starting numbers have eight
        // digits, so the identifiers keep their length as the series grow from round to round, and
        // the file size stays comparable.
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
        // The block takes its identifier from the same series as the payments, so a file of 1,000
        // payments draws 1,001 numbers. The message identifier comes from the other series and is
        // not counted in `drawn`.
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
            // QString::number writes a decimal point whatever the user's locale, so 10 becomes
            // "10.00".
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
        // The identifiers are committed before the file gets its final name. A stop in between
        // leaves unused numbers behind, but no file under the final name whose numbers could be
        // drawn again.
        pmtSeries.commit();
        msgSeries.commit();
        // The buffer still holds whatever came after the last full stretch. Without this the file
        // would lack its end and the byte count would fall short.
        spill();
        file.close();
        // Both names are in the same folder, so the rename stays within one file system and
        // replaces the earlier file in one step. The file is closed first so that its buffered
        // bytes have been handed over.
        std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData());
    }
    if (g_projectDrawn.count(n) && g_projectDrawn[n] != drawn)
        state.SkipWithError("the floor drew another count of identifiers than the program");
    if (g_projectBytes.count(n) && g_projectBytes[n] != bytes)
        state.SkipWithError("the floor wrote another count of bytes than the program");
}


// ---- payment_journal ----

constexpr int kJournalPayments = 200000;

QString ledger() {
    return folder("reskontra") + QStringLiteral("laskut.kvx");
}

QString journalTarget(const char* side) {
    return folder(side) + QStringLiteral("pvk.kvx");
}

// The ledger of a month: 200,000 paid invoices of 5,000 customers, invoiced in sessions of 50,
// each row filled as the invoicing program fills it. Seven in ten are paid exactly, one in ten
// with interest, one with a cash discount, and one with a difference, which looks for its own
// session and customer (and finds the item itself) or for a session that has no item.
void makeLedger() {
    QDir().mkpath(folder("reskontra"));
    Syotto::LuoSaveTietokanta(ledger());
    sqlite3* h = bench::rawOpen(ledger());
    bench::exec(h, "BEGIN");
    sqlite3_stmt* st = bench::prepare(
        h, "INSERT INTO Reskontra (Istunto, Laskuntunniste, Reskontratunniste, Tila, Asiakasnumero, "
           "\"Suorituksen istunto\", Laskunnumero, Viitenumero, \"Laskun pvm\", \"Eräpäivä\", \"Laskutettu mk\", "
           "\"Avoinna mk\", \"Viimeisin suorituspäivä\", \"Viimeisin suoritus mk\", Pankkitili, \"Suoritusta mk\", "
           "\"Ylikorkoa mk\", Korkotili, \"Kassa-alea mk\", \"Kassa-ale tili\", \"Suorituksen tositenumero\", "
           "\"Asiakkaan nimi\", \"Asiakkaan osoite\", \"Asiakkaan paikka\") "
           "VALUES (?1, ?2, ?2, '2', ?3, ?4, ?5, ?6, '1.2.2024', '1.3.2024', ?7, ?8, ?9, ?10, '1910', ?11, ?12, "
           "'8400', ?13, '3450', ?14, ?15, ?16, '00100 Helsinki')");
    // The values passed in are temporaries that are gone before the row is stepped, hence
    // SQLITE_TRANSIENT, which makes SQLite take its own copy.
    const auto text = [st](int i, const QByteArray& v) {
        sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    };
    for (int k = 0; k < kJournalPayments; ++k) {
        const int customer = k % 5000;
        // Gives amounts from 10.00 to 1009.99 with varying cents: k = 7 gives 259 / 100 + 10 =
        // 12.59.
        const double amount = 10 + (k * 37 % 100000) / 100.0;
        double paid = amount, interest = 0, discount = 0;
        // Ledger rows carry sessions that begin with "I", so an "M" session matches no item. Only
        // the difference rows below get a session that can be found.
        QByteArray paymentSession = "M" + QByteArray::number(k / 50);
        switch (k % 10) {
        case 7:
            interest = 2.5;
            paid = amount + interest;
            break;
        case 8:
            discount = 1.25;
            paid = amount - discount;
            break;
        case 9:
            // Differences alternate between 10.00 too much and 5.50 too little. One in four of
            // them, k = 9, 49, 89 and so on, looks for a session "X..." that no row has and ends
            // on the difference account. The rest name their own session, where the customer
            // occurs once, because 50 consecutive k give 50 different customers.
            paid = amount + (k % 20 == 9 ? 10.0 : -5.5);
            paymentSession = k % 40 == 9 ? "X" + QByteArray::number(k) : "I" + QByteArray::number(k / 50);
            break;
        default:
            break;
        }
        text(1, "I" + QByteArray::number(k / 50));
        text(2, QByteArray::number(500000 + k));
        text(3, "A" + QByteArray::number(customer));
        text(4, paymentSession);
        text(5, QByteArray::number(100000 + k));
        text(6, QByteArray::number(1000000 + k));
        sqlite3_bind_double(st, 7, amount);
        // Every third invoice has half its amount still open, so the items found by differences
        // come both with and without an open balance.
        sqlite3_bind_double(st, 8, k % 3 ? 0.0 : amount / 2);
        // The days run from 1 to 31 March 2024, so the date range asked for by both sides takes in
        // every row.
        text(9, QByteArray::number(1 + k % 31) + ".3.2024");
        sqlite3_bind_double(st, 10, paid);
        sqlite3_bind_double(st, 11, amount);
        sqlite3_bind_double(st, 12, interest);
        sqlite3_bind_double(st, 13, discount);
        // One row in nine takes the number of the row before it, so voucher numbers repeat: k = 0
        // and k = 1 both get 300000, and 300001 is not used.
        text(14, QByteArray::number(300000 + k - (k % 9 == 1 ? 1 : 0)));
        text(15, "Asiakas " + QByteArray::number(customer) + " Oy");
        text(16, "Katu " + QByteArray::number(customer));
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "ledger row not stored: %s\n", sqlite3_errmsg(h));
            std::exit(1);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    bench::exec(h, "COMMIT");
    sqlite3_close(h);
}

// Both sides add their runs here under their own label, and main prints it after all cases have
// run. The two maps after it are filled by the program's side only, so the size printed with the
// peaks is that of the program's journal.
bench::CaseMemory g_journalMemory;
std::map<int64_t, qint64> g_journalBytes;
std::map<int64_t, qint64> g_journalRows;

qint64 journalRows(const QString& file) {
    return bench::scalar(file, "SELECT count(*) FROM \"pvk01_suorituspäiväkirja\"");
}

// The answers to the dialogs are queued before the routine is called, because it opens them while
// it runs and does not return until they are closed.
void payment_journal_project(benchmark::State& state) {
    Globaalit::gdbkvx = ledger();
    Globaalit::gFirmanPolku = folder("ohjelma");
    const QString target = journalTarget("ohjelma");
    for (auto _ : state) {
        bench::withPeakMemory(state, g_journalMemory, "project", [&] {
            bench::play([&] {
                bench::h->onModal<frmSuorituspaivakirja>([&](frmSuorituspaivakirja& d) {
                    d.txtAlkaen.setText(QStringLiteral("1.3.2024"));
                    d.txtPaattyen.setText(QStringLiteral("31.3.2024"));
                    d.txtMyyntisaamiset.setText(QStringLiteral("1700"));
                    d.txtErotustili.setText(QStringLiteral("2990"));
                    d.txtTositelaji.setText(QStringLiteral("SUORITUS"));
                    d.txtPolku.setText(target);
                    bench::h->click(d.cmdOK);
                });
                // The first round finds no journal and is asked nothing. From the second round on
                // the earlier file is there, and the question about replacing it has to be
                // answered.
                if (QFile::exists(target)) bench::h->expectMsgBox(QStringLiteral("Korvataanko"), forms::vbYes);
                bench::h->onModal<frmRuudulleModaalinen>([](frmRuudulleModaalinen& d) { bench::h->close(d); });
                KoRsTulosta::Suorituspaivakirja();
            });
        });
        // Returning here leaves the row count and size unset, so the floor is not compared with a
        // run that failed.
        if (bench::failed(state)) return;
    }
    g_journalBytes[state.range(0)] = QFileInfo(target).size();
    g_journalRows[state.range(0)] = journalRows(target);
}

// A payment as the floor reads it: the columns of the statement below, in their order.
struct FloorPayment {
    qint64 voucher = 0;
    QString date, invoice, name, bank, interestAccount, discountAccount, session, paymentSession, customer;
    bool noSession = true;
    double open = 0, paid = 0, settled = 0, interest = 0, discount = 0;
};

// readPayment() fetches these columns by position, so a change of order here must be made there
// too. Rows without a voucher number or with a blank date are left out, and both ends of the date
// range are included. The kv_ functions are not part of SQLite, so the statement works only on a
// connection that has them.
const char* kFloorColumns =
    "SELECT kv_val(\"Suorituksen tositenumero\"), \"Viimeisin suorituspäivä\", Laskunnumero, \"Asiakkaan nimi\", "
    "Pankkitili, Korkotili, \"Kassa-ale tili\", Istunto, \"Suorituksen istunto\", Asiakasnumero, \"Avoinna mk\", "
    "\"Viimeisin suoritus mk\", \"Suoritusta mk\", \"Ylikorkoa mk\", \"Kassa-alea mk\" FROM Reskontra "
    "WHERE \"Suorituksen tositenumero\" IS NOT NULL AND \"Viimeisin suorituspäivä\" IS NOT NULL "
    "AND kv_trim(\"Viimeisin suorituspäivä\") <> '' "
    "AND kv_cdate(\"Viimeisin suorituspäivä\") BETWEEN kv_datevalue(?1) AND kv_datevalue(?2)";

// The text is asked for before its length, since sqlite3_column_bytes then gives the length of
// that same UTF-8 form. NULL comes back as a null pointer and becomes an empty QString.
QString columnText(sqlite3_stmt* st, int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, i)) : QString();
}

// The cuts to 11, 8 and 30 characters follow the widths declared in the journal table. SQLite does
// not enforce such widths, so they have to be applied by hand.
FloorPayment readPayment(sqlite3_stmt* st) {
    FloorPayment p;
    p.voucher = sqlite3_column_int64(st, 0);
    p.date = columnText(st, 1).left(11);
    p.invoice = columnText(st, 2).left(8);
    p.name = columnText(st, 3).left(30);
    p.bank = columnText(st, 4);
    p.interestAccount = columnText(st, 5);
    p.discountAccount = columnText(st, 6);
    p.noSession = sqlite3_column_type(st, 7) == SQLITE_NULL;
    p.session = columnText(st, 7);
    p.paymentSession = columnText(st, 8);
    p.customer = columnText(st, 9);
    p.open = sqlite3_column_double(st, 10);
    p.paid = sqlite3_column_double(st, 11);
    p.settled = sqlite3_column_double(st, 12);
    p.interest = sqlite3_column_double(st, 13);
    p.discount = sqlite3_column_double(st, 14);
    return p;
}

// Amounts are compared as whole cents because sums of doubles leave tiny remainders: 0.1 + 0.2 -
// 0.3 is not zero, but its cents are 0.
qint64 cents(double amount) {
    return std::llround(amount * 100);
}

// A payment with a cash discount is never a difference, although it pays less than it settles. Of
// the ledger's rows, k = 8 settles 12.96 with 11.71 and a discount of 1.25, which gives false; k =
// 9 settles 13.33 with 23.33, which gives true.
bool isDifference(const FloorPayment& p) {
    return cents(p.discount) == 0 && cents(p.paid - (p.settled + p.interest)) != 0;
}

// Case is folded so that the lookup ignores it. The separator keeps pairs apart that would
// otherwise join to the same text, such as "I1" with "2" and "I" with "12".
QString sessionKey(const QString& session, const QString& customer) {
    return session.toCaseFolded() + QChar(0x1f) + customer.toCaseFolded();
}

void payment_journal_floor(benchmark::State& state) {
    const QByteArray target = QFile::encodeName(journalTarget("pohja"));
    const QByteArray work = target + ".tyo";
    const QByteArray start = "1.3.2024", end = "31.3.2024";
    qint64 rows = 0;
    for (auto _ : state) {
        bench::withPeakMemory(state, g_journalMemory, "floor", [&] {
            sqlite3* h = bench::rawOpen(ledger());
            // The caller finalizes the statement it gets. The dates can be bound as SQLITE_STATIC
            // because `start` and `end` outlive every statement made here.
            const auto statement = [&](bool ordered) {
                const QByteArray sql =
                    QByteArray(kFloorColumns) + (ordered ? " ORDER BY kv_val(\"Suorituksen tositenumero\")" : "");
                sqlite3_stmt* st = bench::prepare(h, sql.constData());
                sqlite3_bind_text(st, 1, start.constData(), int(start.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 2, end.constData(), int(end.size()), SQLITE_STATIC);
                return st;
            };
            // One transaction spans the three passes over the ledger, so the keys, the items found
            // for them and the journal rows all come from the same state of the data.
            bench::exec(h, "BEGIN");
            // The keys the differences look for, then the first item of each in voucher order.
            struct Found {
                bool found = false;
                double open = 0;
            };
            QHash<QString, Found> wanted;
            sqlite3_stmt* st = statement(false);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const FloorPayment p = readPayment(st);
                // The key goes in with `found` false, and several differences that look for the
                // same item share one entry.
                if (isDifference(p)) wanted.insert(sessionKey(p.paymentSession, p.customer), {});
            }
            sqlite3_finalize(st);
            if (!wanted.isEmpty()) {
                st = statement(true);
                while (sqlite3_step(st) == SQLITE_ROW) {
                    const FloorPayment p = readPayment(st);
                    // A NULL session would give the same key as an empty one, so a payment with an
                    // empty session could otherwise match an item that has none.
                    if (p.noSession) continue;
                    const auto w = wanted.find(sessionKey(p.session, p.customer));
                    // The pass runs in voucher order and the first match stays. `found` is needed
                    // beside the amount because an item with nothing open also holds 0.
                    if (w != wanted.end() && !w->found) *w = {true, p.open};
                }
                sqlite3_finalize(st);
            }

            ::unlink(work.constData());
            // Any leftover of a broken-off run has just been unlinked, so the CREATE TABLE below
            // meets an empty database and cannot fail on an existing table.
            sqlite3* j = bench::rawOpen(QFile::decodeName(work));
            bench::exec(j, "CREATE TABLE \"pvk01_suorituspäiväkirja\" (Tositenumero LONG, Paivamaara TEXT(11), "
                           "Tositelaji TEXT(8), Kustannuspaikka TEXT(6), Laskunnumero TEXT(8), Selite1 TEXT(30), "
                           "Selite2 TEXT(30), Debet TEXT(8), Kredit TEXT(8), Summa DOUBLE, Tunniste TEXT(1))");
            bench::exec(j, "BEGIN");
            sqlite3_stmt* insert = bench::prepare(
                j, "INSERT INTO \"pvk01_suorituspäiväkirja\" (Tositenumero, Paivamaara, Tositelaji, Laskunnumero, "
                   "Selite1, Debet, Kredit, Summa) VALUES (?, ?, 'SUORITUS', ?, ?, ?, ?, ?)");
            const QString none = QStringLiteral("****"), receivables = QStringLiteral("1700"),
                          differences = QStringLiteral("2990");
            const auto bindText = [insert](int i, const QString& v) {
                const QByteArray u = v.toUtf8();
                sqlite3_bind_text(insert, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            };
            // Writes one entry, with "****" on the side that has no account of its own. The insert
            // statement is shared, and since every parameter is bound anew each time, nothing
            // carries over from the row before.
            const auto row = [&](const FloorPayment& p, const QString& debit, const QString& credit, double sum,
                                 bool withInvoice) {
                sqlite3_bind_int64(insert, 1, p.voucher);
                bindText(2, p.date);
                bindText(3, withInvoice ? p.invoice : QString());
                bindText(4, p.name);
                bindText(5, debit.left(8));
                bindText(6, credit.left(8));
                sqlite3_bind_double(insert, 7, sum);
                if (sqlite3_step(insert) != SQLITE_DONE) {
                    std::fprintf(stderr, "journal row not stored: %s\n", sqlite3_errmsg(j));
                    std::exit(1);
                }
                sqlite3_reset(insert);
            };
            // A negative amount moves to the other side with its sign turned, so the stored sum is
            // never negative. credit() mirrors this: crediting 1700 with -5.50 is stored as a
            // debit of 5.50.
            const auto debit = [&](const FloorPayment& p, const QString& account, double a, bool withInvoice) {
                if (a >= 0)
                    row(p, account, none, a, withInvoice);
                else
                    row(p, none, account, -a, withInvoice);
            };
            const auto credit = [&](const FloorPayment& p, const QString& account, double a, bool withInvoice) {
                if (a >= 0)
                    row(p, none, account, a, withInvoice);
                else
                    row(p, account, none, -a, withInvoice);
            };
            st = statement(true);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const FloorPayment p = readPayment(st);
                if (isDifference(p)) {
                    // For k = 9, with 23.33 paid on 13.33 and no item found, the rows are 23.33
                    // debit to the bank account, 13.33 credit to 1700 and 10.00 credit to 2990.
                    const double d = p.paid - (p.settled + p.interest);
                    debit(p, p.bank, p.paid, false);
                    credit(p, receivables, p.settled, true);
                    if (cents(p.interest) != 0) credit(p, p.interestAccount, p.interest, false);
                    // The key itself is present, since the first pass entered it by the same
                    // isDifference() test. What decides is whether the second pass found an item
                    // for it.
                    const auto w = wanted.constFind(sessionKey(p.paymentSession, p.customer));
                    if (w == wanted.constEnd() || !w->found) {
                        credit(p, differences, d, false);
                    } else {
                        credit(p, receivables, d, false);
                        if (cents(w->open + d) != 0) credit(p, receivables, w->open + d, false);
                    }
                } else if (cents(p.discount) != 0) {
                    // For k = 8 this gives 12.96 credit to 1700, then 11.71 debit to the bank
                    // account and 1.25 debit to 3450, so the two sides agree.
                    credit(p, receivables, p.paid + p.discount, true);
                    debit(p, p.bank, p.paid, false);
                    if (cents(p.discount) > 0)
                        debit(p, p.discountAccount, p.discount, false);
                    else
                        credit(p, p.discountAccount, -p.discount, false);
                } else if (cents(p.interest) != 0) {
                    // For k = 7 the 15.09 paid is split into 12.59 credit to 1700 and 2.50 credit
                    // to 8400.
                    debit(p, p.bank, p.paid, false);
                    credit(p, receivables, p.settled, true);
                    credit(p, p.interestAccount, p.interest, false);
                } else if (p.paid >= 0) {
                    // An exact payment needs one row only, with an account on both sides instead
                    // of "****". A negative one swaps the accounts and is stored as a positive
                    // sum.
                    row(p, p.bank, receivables, p.paid, true);
                } else {
                    row(p, receivables, p.bank, -p.paid, true);
                }
            }
            sqlite3_finalize(st);
            sqlite3_finalize(insert);
            bench::exec(j, "COMMIT");
            bench::exec(h, "COMMIT");
            sqlite3_close(h);
            sqlite3_close(j);
            // The journal is synced after its connection is closed and before it is renamed, so
            // the final name does not come to point at contents that have not reached the disk.
            const int fd = ::open(work.constData(), O_RDONLY | O_CLOEXEC);
            ::fsync(fd);
            ::close(fd);
            ::rename(work.constData(), target.constData());
            // Read back once, as the screen reads it.
            j = bench::rawOpen(QFile::decodeName(target));
            st = bench::prepare(j, "SELECT * FROM \"pvk01_suorituspäiväkirja\"");
            double sum = 0;
            rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Column 9 is Summa in the order of the CREATE TABLE above; a column added before
                // it would shift the index.
                sum += sqlite3_column_double(st, 9);
                ++rows;
            }
            sqlite3_finalize(st);
            sqlite3_close(j);
            // The sum is used nowhere else, and this keeps the compiler from dropping the work
            // that computes it.
            benchmark::DoNotOptimize(sum);
        });
    }
    if (g_journalRows.count(state.range(0)) && g_journalRows[state.range(0)] != rows)
        state.SkipWithError("the floor wrote another count of journal rows than the program");
}

} // namespace

// The order matters: the folder exists before any path is asked for, the ledger and the settings
// files before the cases run, and the temporary folder is removed only when the runs and the
// report are done.
int main(int argc, char** argv) {
    // Qt picks its platform plugin as QGuiApplication is constructed, so this has to be set before
    // it. With "offscreen" the dialogs need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bench::asennaPelaaja();
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    QDir().mkpath(folder("ohjelma"));
    QDir().mkpath(folder("pohja"));
    makeLedger();
    // Both sides get the same settings file, so their identifiers have the same length and the
    // byte counts can be compared.
    for (const char* side : {"ohjelma", "pohja"}) {
        QFile perus(folder(side) + QStringLiteral("perus.oma"));
        perus.open(QIODevice::WriteOnly);
        perus.write("NIMI = Maksaja Oy\r\ntxtLYtunnus = 1234567-8\r\n");
    }
    const std::vector<bench::Case> cases = {
        {"payment_file", payment_file_project, payment_file_floor, {1000, 10000}, 0, "2"},
        {"payment_journal", payment_journal_project, payment_journal_floor, {kJournalPayments}, 1, "2"},
    };
    const int rc = bench::run(argc, argv, cases, 3);
    bench::printPeakMemory("payment_journal", g_journalMemory, g_journalBytes);
    // Deleting the object removes the temporary folder with the ledger, the series files and the
    // journals in it.
    delete g_dir;
    return rc;
}
