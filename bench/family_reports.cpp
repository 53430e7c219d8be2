// Benchmarks of the invoicing family's reports, each beside a floor that does the same work
// directly:
//
//   statistic  "Myynti tuotteittain" (sales by product with the invoice discounts spread)
//              over 10,000, 100,000 and 1,000,000 invoice rows of one year, answered in its
//              question window on the headless window backend, the result to the clipboard.
//              Floor: the same statements through the SQLite C API with the program's date
//              function and collation (the period's headers and rows copied into a scratch
//              database ordered by Laskuntunniste, each invoice's factor, the amounts times
//              the factor rounded to cents, the sums by product, the result joined to the
//              products and read as the clipboard's text), all in one transaction; the
//              amounts read and rounded by the floor's own C++ functions with the program's
//              rules (15 significant digits, half a cent away from zero). The resident memory before the first run, at its peak and
//              after the last is printed for every size.
//   euro       the euro conversion of a data folder (invoice database, product and customer
//              registers) of 10,000, 100,000 and 1,000,000 invoice rows, the routines the
//              menu item calls on a fresh copy of the folder. Floor: one UPDATE per table
//              with every money column in it, each file in one transaction.
//   csv        the CSV writer over a 10,000 / 100,000 / 1,000,000-row table, opened by the
//              caller as a table recordset (which reads its rows in blocks as the walk goes,
//              where a snapshot or a forward-only recordset of this database layer reads every
//              row first); floor: the rows stepped through the C API, each value quoted, the
//              file written by QFile in blocks.
//   text       the equal-width text writer over the same rows; floor as for csv, the cells
//              padded to 15 characters and the doubles summed under the last rule.
//
// Every floor counts what it produced (result rows, rows converted, bytes written) and the
// case ends when the program's count differs. Run by hand on a Release build:
// build/bench/family_reports [--benchmark_filter=...]. With --dump <folder> [--dump-rows n]
// it writes what the program produced at 10,000 (or n of the sizes) rows (the statistic's
// text, its spread rows, the converted databases' rows, the written files) into the folder
// and ends, so that two builds can be compared.
#include "Pelaus.h"
#include "BenchSupport.h"
#include "family/reports/invoicing/Laskutietokanta.h"
#include "family/reports/output/RsLevylle.h"
#include "family/reports/statistics/Tilastokehys.h"
#include "family/reports/statistics/Tilastot.h"
#include "family/reports/statistics/frmTilastokysely.h"
#include "family/reports/tools/Euromuunnos.h"
#include "foundation/EuroBasYht2.h"
#include "printing/Valuuttatulostus.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "platform/db/Database.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/os/FakeOs.h"
#include "platform/os/TempFolder.h"
#include "platform/runtime/TextFile.h"
#include "shell/KoAstuote.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <array>
#include <malloc.h>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

namespace {

using bench::failed;
using bench::g_failure;
using bench::h;
using bench::play;

QTemporaryDir* g_dir = nullptr;
os::FakeOs* g_os = nullptr;

using bench::resetPeak;
using bench::statusKb;

// ---- the company and its invoices ----

QString companyFile(int64_t rows) {
    return g_dir->path() + QStringLiteral("/data/firma/laskut%1.kvx").arg(rows);
}

// The invoice tables of the invoicing program, filled with `rows` invoice rows of 2024 in
// invoices of five rows: every third invoice with a header discount of 7 %, now and then one
// with a final total of 0, and rows of an invoice without a header; 1,000 products.
void fillInvoices(sqlite3* c, int64_t rows) {
    bench::exec(c, "BEGIN");
    bench::exec(c,
                "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 999) "
                "INSERT INTO Tuotteet (Tuotenumero, Nimike, \"Tuoteryhmä\", \"Yksikkö\", Myyntihinta, Ostohinta, "
                "ALVkoodi) SELECT printf('P%04d', i), 'Tuote ' || i, 'R' || (i % 10), 'kpl', "
                "(i % 500 + 100) / 100.0, (i % 300 + 50) / 100.0, 24 FROM k");
    const QByteArray r = QByteArray::number(qint64(rows - 1));
    bench::exec(c, QByteArray("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ") + r +
                       ") INSERT INTO Tuoterivit (Laskuntunniste, Laskunnumero, \"Päivämäärä\", Asiakasnumero, "
                       "Tuotenumero, \"Tuoteryhmä\", Nimike, \"Määrä\", \"a-hinta\", \"yhteensä mk\", \"ale mk\", "
                       "\"netto mk\", \"alv %\", \"alv mk\", \"brutto mk\") "
                       "SELECT 'L' || (i / 5), (i / 5), ((i / 5) % 28 + 1) || '.' || ((i / 5) % 12 + 1) || '.2024', "
                       "(i / 5) % 400, printf('P%04d', (i * 7) % 1000), 'R' || ((i * 7) % 10), "
                       "'Tuote ' || ((i * 7) % 1000), m, p, round(m * p, 2), 0, round(m * p, 2), 24, "
                       "round(m * p * 0.24, 2), round(round(m * p, 2) + round(m * p * 0.24, 2), 2) "
                       "FROM (SELECT i, i % 9 + 1 AS m, ((i * 37) % 5000 + 100) / 100.0 AS p FROM k)");
    bench::exec(c, "INSERT INTO Laskuotsikot (Laskuntunniste, Laskunnumero, \"Päivämäärä\", Asiakasnumero, "
                   "Viitteemme, \"Ale mk\", Loppusumma) "
                   "SELECT Laskuntunniste, Laskunnumero, \"Päivämäärä\", Asiakasnumero, 'Myyjä ' || (n % 5), "
                   "CASE WHEN n % 3 = 0 THEN round(b * 0.07, 2) ELSE 0 END, "
                   "CASE WHEN n % 50 = 7 THEN 0 WHEN n % 3 = 0 THEN round(b - round(b * 0.07, 2), 2) ELSE b END "
                   "FROM (SELECT Laskuntunniste, min(Laskunnumero) AS Laskunnumero, min(\"Päivämäärä\") AS "
                   "\"Päivämäärä\", min(Asiakasnumero) AS Asiakasnumero, CAST(min(Laskunnumero) AS INTEGER) AS n, "
                   "sum(\"brutto mk\") AS b FROM Tuoterivit GROUP BY Laskuntunniste) WHERE n % 97 <> 5");
    bench::exec(c, "INSERT INTO Reskontra (Laskuntunniste, Tila, Asiakasnumero, Laskunnumero, \"Laskun pvm\", "
                   "\"Laskutettu mk\", \"Avoinna mk\", \"Kassa-mk\") SELECT Laskuntunniste, '1', Asiakasnumero, "
                   "Laskunnumero, \"Päivämäärä\", Loppusumma, Loppusumma / 3, 0 FROM Laskuotsikot");
    bench::exec(c, "INSERT INTO \"ALV-erittely\" (Laskuntunniste, \"Yhteensä: peruste\") SELECT Laskuntunniste, "
                   "sum(\"netto mk\") FROM Tuoterivit GROUP BY Laskuntunniste");
    bench::exec(c, "COMMIT");
}

void makeCompany(int64_t rows) {
    const QString file = companyFile(rows);
    if (QFile::exists(file)) return;
    KoAstuote::LuoUusiTietokanta(file);
    {
        db::Database d = db::OpenDatabase(file);
        for (const Syotto::Laskutaulu& t : Syotto::laskutietokannanTaulut())
            if (!d.hasTable(t.nimi)) d.Execute(Syotto::luontilause(t));
        d.Close();
    }
    sqlite3* c = bench::rawOpen(file);
    fillInvoices(c, rows);
    sqlite3_close(c);
}

void setUpFamily() {
    const QString root = g_dir->path();
    QDir(root).mkpath(QStringLiteral("prog"));
    QDir(root).mkpath(QStringLiteral("data/firma"));
    QDir(root).mkpath(QStringLiteral("tmp"));
    qputenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")));
    Globaalit::resetSharedState();
    Globaalit::gOhjelmanKansio = root + QStringLiteral("/prog");
    Globaalit::gDataKansio = root + QStringLiteral("/data/");
    Globaalit::gFirmanPolku = root + QStringLiteral("/data/firma/");
    Globaalit::gYrityksenNimi = QStringLiteral("Testi Oy");
    Globaalit::gRahayksikko = QStringLiteral("EURO");
    Globaalit::gTempKansio = EuroBasYhteinen::fe_TempHakemisto();
    db::addWorkFolder(Globaalit::gTempKansio);
    EuroBasYht2::pulmaHooks().naytaPulma = [](const QString& report, const QString&) {
        if (g_failure.isEmpty()) g_failure = report;
        return true;
    };
}

// ---- statistic ----

const QString kAlku = QStringLiteral("1.1.2024");
const QString kLoppu = QStringLiteral("31.12.2024");
// rows: the resident memory in kB just before the first run, at the highest peak of a run and
// right after the last run
std::map<int64_t, std::array<long, 3>> g_memory;

// Sales by product as the user asks for it: the year, every product group, to the clipboard.
int statisticByMenu(int64_t rows) {
    Globaalit::gdbkvx = companyFile(rows);
    g_os->clipboard.clear();
    h->onModal<frmTilastokysely>([](frmTilastokysely& w) {
        h->type(w.txtAlkaen, kAlku);
        h->type(w.txtPaattyen, kLoppu);
        h->click(w.optKaikki);
        h->click(w.optLeikepoydalle);
        h->click(w.cmdOK);
    });
    play([] { Tilasto::MyyntiTuotteittain(); });
    h->clearModalHandlers();
    return int(g_os->clipboard.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size());
}

std::map<int64_t, int> g_statisticRows; // rows: the result's rows, of whichever side ran first

void statistic_project(benchmark::State& state) {
    const int64_t rows = state.range(0);
    makeCompany(rows);
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const long before = statusKb("VmRSS:");
        state.ResumeTiming();
        const int n = statisticByMenu(rows);
        state.PauseTiming();
        if (!g_memory.count(rows)) g_memory[rows][0] = before;
        g_memory[rows][1] = std::max(g_memory[rows][1], statusKb("VmHWM:"));
        g_memory[rows][2] = statusKb("VmRSS:");
        if (failed(state)) break;
        if (g_statisticRows.count(rows) && n != g_statisticRows[rows]) {
            state.SkipWithError("the program's result has another count of rows than the floor's");
            break;
        }
        g_statisticRows[rows] = n;
        state.ResumeTiming();
    }
}

// The floor's own functions for what the program's rounding does, in plain C++: a stored
// amount as the statistics read it (Null as 0, any number as its 15-significant-digit
// decimal form reads back) and a number rounded to cents half away from zero on that form.
double fifteenDigits(double v, char (&digits)[15], int& point) {
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific, 14).ptr;
    *end = '\0';
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 14);
    point = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    return std::strtod(buf, nullptr);
}

void valueFn(sqlite3_context* ctx, int, sqlite3_value** v) {
    if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_double(ctx, 0);
    const double x = sqlite3_value_double(v[0]);
    if (x == 0 || !std::isfinite(x)) return sqlite3_result_double(ctx, 0);
    char digits[15];
    int point = 0;
    const double r = fifteenDigits(x, digits, point);
    sqlite3_result_double(ctx, x < 0 ? -r : r);
}

void centsFn(sqlite3_context* ctx, int, sqlite3_value** v) {
    const double x = sqlite3_value_double(v[0]);
    if (x == 0 || !(std::fabs(x) < 1e15)) return sqlite3_result_double(ctx, x == 0 ? 0 : x);
    char digits[15];
    int point = 0;
    fifteenDigits(x, digits, point);
    const int keep = point + 2;
    unsigned long long n = 0;
    for (int i = 0; i < std::min(keep, 15); ++i)
        n = n * 10 + unsigned(digits[i] - '0');
    for (int i = 15; i < keep; ++i)
        n *= 10;
    if (keep >= 0 && keep < 15 && digits[keep] >= '5') ++n;
    const double r = double(n) / 100;
    sqlite3_result_double(ctx, n == 0 ? 0.0 : x < 0 ? -r : r);
}

QByteArray sqlValue(const QByteArray& e) {
    return "f_value(" + e + ")";
}
QByteArray sqlCents(const QByteArray& e) {
    return "f_cents(" + e + ")";
}

void statistic_floor(benchmark::State& state) {
    const int64_t rows = state.range(0);
    makeCompany(rows);
    const QString scratch = g_dir->path() + QStringLiteral("/tmp/floor.tmp");
    for (auto _ : state) {
        sqlite3* c = bench::rawOpen(scratch);
        sqlite3_create_function_v2(c, "f_value", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, valueFn, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(c, "f_cents", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, centsFn, nullptr,
                                   nullptr, nullptr);
        bench::exec(c, "PRAGMA synchronous = OFF");
        bench::exec(c, "PRAGMA journal_mode = MEMORY");
        sqlite3_stmt* a = bench::prepare(c, "ATTACH ?1 AS co");
        sqlite3_bind_text(a, 1, companyFile(rows).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(a);
        sqlite3_finalize(a);
        const QByteArray period = " BETWEEN '2024-01-01' AND '2024-12-31'";
        bench::exec(c, "BEGIN");
        bench::exec(c, "CREATE TABLE o AS SELECT * FROM co.Laskuotsikot WHERE kv_cdate(\"Päivämäärä\")" + period +
                           " ORDER BY Laskuntunniste COLLATE NORDIC");
        const QByteArray l = sqlValue("o.loppu"), b = sqlValue("s.b");
        bench::exec(c, "CREATE TABLE f AS SELECT o.Laskuntunniste AS Laskuntunniste, CASE WHEN " + l + " = 0 OR " +
                           b + " = 0 THEN 1 ELSE " + l + " / " + b + " END AS kerroin FROM (SELECT Laskuntunniste, "
                           "kv_first(Loppusumma) AS loppu FROM o WHERE ifnull(\"Ale mk\", 0) <> 0 GROUP BY "
                           "Laskuntunniste COLLATE NORDIC) o JOIN (SELECT Laskuntunniste, sum(\"brutto mk\") AS b "
                           "FROM co.Tuoterivit WHERE kv_cdate(\"Päivämäärä\")" + period +
                           " GROUP BY Laskuntunniste COLLATE NORDIC) s ON o.Laskuntunniste = s.Laskuntunniste "
                           "COLLATE NORDIC");
        bench::exec(c, "CREATE TABLE r AS SELECT t.*, f.kerroin AS zzKerroin FROM co.Tuoterivit t LEFT JOIN f ON "
                       "t.Laskuntunniste = f.Laskuntunniste COLLATE NORDIC WHERE kv_cdate(t.\"Päivämäärä\")" +
                           period + " ORDER BY t.Laskuntunniste COLLATE NORDIC");
        QByteArray set;
        for (const char* col : {"yhteensä mk", "ale mk", "netto mk", "alv mk", "brutto mk"}) {
            const QByteArray q = QByteArray("\"") + col + "\"";
            set += (set.isEmpty() ? "" : ", ") + q + " = " + sqlCents(sqlValue(q) + " * zzKerroin");
        }
        bench::exec(c, "UPDATE r SET " + set + " WHERE zzKerroin IS NOT NULL");
        bench::exec(c, "CREATE TABLE s AS SELECT Tuotenumero AS zTuotenumero, sum(\"Määrä\") AS m, "
                       "sum(\"yhteensä mk\") AS y, sum(\"ale mk\") AS a, sum(\"netto mk\") AS n, sum(\"alv mk\") AS v, "
                       "sum(\"brutto mk\") AS b FROM r WHERE kv_cdate(\"Päivämäärä\")" + period +
                           " GROUP BY Tuotenumero COLLATE NORDIC");
        bench::exec(c, "COMMIT");
        sqlite3_stmt* q = bench::prepare(
            c, "SELECT s.zTuotenumero, p.\"Tuoteryhmä\", p.Nimike, s.m, p.\"Yksikkö\", p.Myyntihinta, s.y, s.a, s.n, "
               "p.ALVkoodi, s.v, s.b FROM s LEFT JOIN co.Tuotteet p ON s.zTuotenumero = p.Tuotenumero COLLATE NORDIC");
        QString text;
        int n = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            for (int i = 0; i < 12; ++i) {
                if (i) text += QLatin1Char('\t');
                text += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, i)));
            }
            text += QStringLiteral("\r\n");
            ++n;
        }
        sqlite3_finalize(q);
        bench::exec(c, "DROP TABLE o; DROP TABLE f; DROP TABLE r; DROP TABLE s");
        sqlite3_close(c);
        state.PauseTiming();
        // What the floor freed goes back to the system, so that the program's memory figures
        // show its own.
        malloc_trim(0);
        if (g_statisticRows.count(rows) && n != g_statisticRows[rows]) {
            state.SkipWithError("the floor's result has another count of rows than the program's");
            break;
        }
        g_statisticRows[rows] = n;
        state.ResumeTiming();
    }
}

// ---- euro ----

QString euroSource(int64_t rows) {
    return g_dir->path() + QStringLiteral("/euro%1").arg(rows);
}
QString euroTarget() {
    return g_dir->path() + QStringLiteral("/eurokohde");
}

void makeEuroFolder(int64_t rows) {
    const QString folder = euroSource(rows);
    if (QDir(folder).exists()) return;
    makeCompany(rows);
    QDir().mkpath(folder);
    const QString invoices = folder + QStringLiteral("/laskut.qcx");
    QFile::copy(companyFile(rows), invoices);
    sqlite3* c = bench::rawOpen(invoices);
    // The order tables as the invoicing program keeps them beside the invoices.
    bench::exec(c, "CREATE TABLE Tilausotsikot AS SELECT * FROM Laskuotsikot WHERE Laskunnumero % 10 = 0");
    bench::exec(c, "CREATE TABLE Tilausrivit AS SELECT * FROM Tuoterivit WHERE Laskunnumero % 10 = 0");
    sqlite3_close(c);
    QFile::copy(companyFile(rows), folder + QStringLiteral("/tuotteet.kvt"));
    QFile::copy(companyFile(rows), folder + QStringLiteral("/asiakkaat.kvq"));
    c = bench::rawOpen(folder + QStringLiteral("/asiakkaat.kvq"));
    bench::exec(c, "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 999) "
                   "INSERT INTO Asiakkaat (Numero, Nimi, \"Ostanut mk\") SELECT i, 'Asiakas ' || i, i * 13.7 FROM k");
    sqlite3_close(c);
}

void freshEuroCopy(int64_t rows) {
    QDir(euroTarget()).removeRecursively();
    QDir().mkpath(euroTarget());
    for (const QString& f : QDir(euroSource(rows)).entryList(QDir::Files))
        QFile::copy(euroSource(rows) + QLatin1Char('/') + f, euroTarget() + QLatin1Char('/') + f);
}

// The converted folder's sum of the rows' net amounts, of whichever side ran first.
std::map<int64_t, double> g_euroSum;

bool checkEuroSum(benchmark::State& state, int64_t rows) {
    sqlite3* c = bench::rawOpen(euroTarget() + QStringLiteral("/laskut.qcx"));
    sqlite3_stmt* st = bench::prepare(c, "SELECT total(\"netto mk\") + total(\"a-hinta\") FROM Tuoterivit");
    sqlite3_step(st);
    const double sum = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(c);
    if (g_euroSum.count(rows) && g_euroSum[rows] != sum) {
        state.SkipWithError("the program's and the floor's converted rows differ");
        return false;
    }
    g_euroSum[rows] = sum;
    return true;
}

int64_t countRows(const QString& file, const char* table) {
    sqlite3* c = bench::rawOpen(file);
    sqlite3_stmt* st = bench::prepare(c, (QByteArray("SELECT count(*) FROM \"") + table + "\"").constData());
    sqlite3_step(st);
    const int64_t n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(c);
    return n;
}

void euro_project(benchmark::State& state) {
    const int64_t rows = state.range(0);
    makeEuroFolder(rows);
    for (auto _ : state) {
        state.PauseTiming();
        freshEuroCopy(rows);
        state.ResumeTiming();
        bool ok = false;
        play([&] {
            ok = Module2::MuunnaLaskutustietokannat(euroTarget()) && Module2::MuunnaTuotekortistot(euroTarget()) &&
                 Module2::MuunnaAsiakaskortistot(euroTarget());
        });
        state.PauseTiming();
        if (!ok || failed(state)) {
            if (!ok && g_failure.isEmpty()) state.SkipWithError("the conversion failed");
            break;
        }
        if (!checkEuroSum(state, rows)) break;
        state.ResumeTiming();
    }
}

struct MoneyTable {
    const char* table;
    std::vector<const char*> columns;
};

// The floor's conversion of one value, the program's own arithmetic (the amount's exact
// decimal quotient, a half cent away from zero) as an SQL function of the statement.
void registerEuroiksi(sqlite3* c) {
    sqlite3_create_function(
        c, "euroiksi", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) == SQLITE_NULL)
                sqlite3_result_null(ctx);
            else
                sqlite3_result_double(ctx, Module2::fe_MuunnettuSenteiksi(sqlite3_value_double(v[0]), true));
        },
        nullptr, nullptr);
}

void euro_floor(benchmark::State& state) {
    const int64_t rows = state.range(0);
    makeEuroFolder(rows);
    const std::vector<MoneyTable> invoices = {
        {"Reskontra", {"Kassa-mk", "Laskutettu mk", "Avoinna mk", "Viimeisin suoritus mk", "Suoritusta mk",
                       "Ylikorkoa mk", "Kassa-alea mk"}},
        {"Laskuotsikot", {"Ale mk", "Loppusumma"}},
        {"Tuoterivit", {"a-hinta", "yhteensä mk", "ale mk", "netto mk", "alv mk", "brutto mk"}},
        {"Tilausotsikot", {"Ale mk", "Loppusumma"}},
        {"Tilausrivit", {"a-hinta", "yhteensä mk", "ale mk", "netto mk", "alv mk", "brutto mk"}},
        {"ALV-erittely", {}},
    };
    const std::vector<std::pair<QString, std::vector<MoneyTable>>> files = {
        {QStringLiteral("/laskut.qcx"), invoices},
        {QStringLiteral("/tuotteet.kvt"),
         {{"Tuotteet", {"Ostohinta", "Myyntihinta", "Myyntihinta2", "Myyntihinta3", "Myyty mk", "Ostettu mk"}}}},
        {QStringLiteral("/asiakkaat.kvq"), {{"Asiakkaat", {"Ostanut mk"}}}},
    };
    for (auto _ : state) {
        state.PauseTiming();
        freshEuroCopy(rows);
        state.ResumeTiming();
        int64_t changed = 0;
        for (const auto& [name, tables] : files) {
            sqlite3* c = bench::rawOpen(euroTarget() + name);
            registerEuroiksi(c);
            bench::exec(c, "BEGIN");
            for (const MoneyTable& t : tables) {
                std::vector<QByteArray> cols(t.columns.begin(), t.columns.end());
                if (cols.empty()) { // every real column of the VAT breakdown
                    sqlite3_stmt* st = bench::prepare(c, "SELECT name FROM pragma_table_info('ALV-erittely') "
                                                         "WHERE type LIKE '%DOUBLE%' OR type LIKE '%REAL%' OR "
                                                         "type LIKE '%FLOAT%'");
                    while (sqlite3_step(st) == SQLITE_ROW)
                        cols.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                    sqlite3_finalize(st);
                }
                QByteArray set;
                for (const QByteArray& col : cols)
                    set += (set.isEmpty() ? "\"" : ", \"") + col + "\" = euroiksi(\"" + col + "\")";
                bench::exec(c, QByteArray("UPDATE \"") + t.table + "\" SET " + set);
                changed += sqlite3_changes(c);
            }
            bench::exec(c, "COMMIT");
            sqlite3_close(c);
        }
        state.PauseTiming();
        int64_t expected = 0;
        for (const auto& [name, tables] : files)
            for (const MoneyTable& t : tables)
                expected += countRows(euroTarget() + name, t.table);
        if (changed != expected) {
            state.SkipWithError("the floor converted another count of rows");
            break;
        }
        if (!checkEuroSum(state, rows)) break;
        state.ResumeTiming();
    }
}

// ---- csv and text ----

QString writerSource() {
    return g_dir->path() + QStringLiteral("/rivit.mdb");
}
QString outFile() {
    return g_dir->path() + QStringLiteral("/tulos.txt");
}

// A table of the given rows per size, made when first needed: texts (some with the separator or a quote), whole
// numbers, amounts (some negative, some Null).
void makeWriterSource(int64_t rows) {
    if (!QFile::exists(writerSource())) db::CreateDatabase(writerSource()).Close();
    db::Database d = db::OpenDatabase(writerSource());
    if (d.hasTable(QStringLiteral("Rivit%1").arg(rows))) return;
    d.Execute(QStringLiteral("CREATE TABLE Rivit%1 (Tunnus TEXT (20), Nimi TEXT (60), Kpl LONG, Hinta DOUBLE, "
                             "Summa DOUBLE)").arg(rows));
    d.Close();
    sqlite3* c = bench::rawOpen(writerSource());
    bench::exec(c, "BEGIN");
    bench::exec(c, QByteArray("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < ") +
                           QByteArray::number(qint64(rows - 1)) + ") INSERT INTO Rivit" + QByteArray::number(qint64(rows)) +
                           " SELECT printf('T%06d', i), CASE i % 7 WHEN 0 THEN 'Oy \"Testi\" Ab' WHEN 1 THEN "
                           "'Mäki; Pekka' ELSE 'Tuote ' || (i % 1000) END, i % 100, ((i * 37) % 50000) / 100.0, "
                           "CASE WHEN i % 11 = 0 THEN NULL ELSE ((i * 53) % 200000 - 50000) / 100.0 END FROM k");
    bench::exec(c, "COMMIT");
    sqlite3_close(c);
}

std::map<std::string, qint64> g_bytes; // case/size: bytes the program wrote

template <class Write> void writerProject(benchmark::State& state, const char* name, Write write) {
    const int64_t rows = state.range(0);
    makeWriterSource(rows);
    db::Database d = db::OpenDatabase(writerSource());
    for (auto _ : state) {
        QFile::remove(outFile());
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Rivit%1").arg(rows), db::dbOpenTable);
        const rt::FileNum n = rt::FreeFile();
        play([&] {
            rt::Open(outFile(), rt::OpenMode::Output, n);
            write(rs, n);
            rt::Close(n);
        });
        rs.Close();
        state.PauseTiming();
        if (failed(state)) break;
        const std::string key = std::string(name) + std::to_string(rows);
        const qint64 size = QFileInfo(outFile()).size();
        if (g_bytes.count(key) && g_bytes[key] != size) {
            state.SkipWithError("the program wrote another count of bytes than the floor");
            break;
        }
        g_bytes[key] = size;
        state.ResumeTiming();
    }
    d.Close();
}

// The classic CStr of a number in Finnish: 15 significant digits, a decimal comma.
void appendNumber(QString& out, double v) {
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    out += s;
}

template <class Row> void writerFloor(benchmark::State& state, const char* name, const char* heading, Row row) {
    const int64_t rows = state.range(0);
    makeWriterSource(rows);
    for (auto _ : state) {
        QFile::remove(outFile());
        sqlite3* c = bench::rawOpen(writerSource());
        sqlite3_stmt* st =
            bench::prepare(c, ("SELECT Tunnus, Nimi, Kpl, Hinta, Summa FROM Rivit" + std::to_string(rows)).c_str());
        QFile f(outFile());
        f.open(QIODevice::WriteOnly);
        QString block = QString::fromUtf8(heading);
        double sum[5] = {};
        while (sqlite3_step(st) == SQLITE_ROW) {
            row(block, st, sum);
            if (block.size() > 60000) {
                f.write(block.toLatin1());
                block.clear();
            }
        }
        if (std::string(name) == "text") {
            block += QString(80, QLatin1Char('-')) + QStringLiteral("\r\n");
            block += QString(48, QLatin1Char(' '));
            for (int i = 3; i < 5; ++i) {
                QString s = QString::number(sum[i], 'f', 2);
                s.replace(QLatin1Char('.'), QLatin1Char(','));
                block += s.rightJustified(15) + QLatin1Char(' ');
            }
            block += QStringLiteral("\r\n");
        }
        f.write(block.toLatin1());
        f.close();
        sqlite3_finalize(st);
        sqlite3_close(c);
        state.PauseTiming();
        const std::string key = std::string(name) + std::to_string(rows);
        const qint64 size = QFileInfo(outFile()).size();
        if (g_bytes.count(key) && g_bytes[key] != size) {
            state.SkipWithError("the floor wrote another count of bytes than the program");
            break;
        }
        g_bytes[key] = size;
        state.ResumeTiming();
    }
}

void csv_project(benchmark::State& state) {
    writerProject(state, "csv", [](db::Recordset& rs, rt::FileNum n) { EuroBasYhteinen::se_RsLevylleCsvPatka(rs, n); });
}

void csv_floor(benchmark::State& state) {
    writerFloor(state, "csv", "Tunnus;Nimi;Kpl;Hinta;Summa;\r\n", [](QString& out, sqlite3_stmt* st, double*) {
        for (int i = 0; i < 5; ++i) {
            out += QLatin1Char('"');
            const int type = sqlite3_column_type(st, i);
            if (type == SQLITE_TEXT) {
                QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                out += s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            } else if (type == SQLITE_INTEGER && i == 2) {
                out += QString::number(sqlite3_column_int64(st, i));
            } else if (type != SQLITE_NULL) {
                appendNumber(out, sqlite3_column_double(st, i));
            }
            out += QStringLiteral("\";");
        }
        out += QStringLiteral("\r\n");
    });
}

void text_project(benchmark::State& state) {
    writerProject(state, "text", [](db::Recordset& rs, rt::FileNum n) { EuroBasYht2::se_RsLevylleTasa(rs, n); });
}

void text_floor(benchmark::State& state) {
    const QString rule = QString(80, QLatin1Char('-')) + QStringLiteral("\r\n");
    QString heading = rule;
    for (const char* name : {"Tunnus", "Nimi", "Kpl", "Hinta", "Summa"})
        heading += QString::fromUtf8(name).rightJustified(15) + QLatin1Char(' ');
    heading += QStringLiteral("\r\n") + rule;
    const QByteArray h8 = heading.toUtf8();
    writerFloor(state, "text", h8.constData(), [](QString& out, sqlite3_stmt* st, double* sum) {
        for (int i = 0; i < 5; ++i) {
            const int type = sqlite3_column_type(st, i);
            if (i < 2) {
                const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                out += s.left(15).leftJustified(15);
            } else if (i == 2) {
                out += QString::number(sqlite3_column_int64(st, i)).rightJustified(15);
            } else if (type == SQLITE_NULL) {
                out += QString(15, QLatin1Char(' '));
            } else {
                const double v = sqlite3_column_double(st, i);
                sum[i] += v;
                QString s = QString::number(v, 'f', 2);
                s.replace(QLatin1Char('.'), QLatin1Char(','));
                out += s.rightJustified(15);
            }
            out += QLatin1Char(' ');
        }
        out += QStringLiteral("\r\n");
    });
}

// ---- comparing two builds ----

// Every row of every table of a database, values as text, one line each.
QStringList dumpDatabase(const QString& file) {
    QStringList out;
    sqlite3* c = bench::rawOpen(file);
    sqlite3_stmt* t = bench::prepare(c, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    while (sqlite3_step(t) == SQLITE_ROW) {
        const QByteArray table = reinterpret_cast<const char*>(sqlite3_column_text(t, 0));
        sqlite3_stmt* r = bench::prepare(c, ("SELECT * FROM \"" + table + "\" ORDER BY rowid").constData());
        while (sqlite3_step(r) == SQLITE_ROW) {
            QString line = QString::fromUtf8(table);
            for (int i = 0; i < sqlite3_column_count(r); ++i) {
                line += QLatin1Char('|');
                switch (sqlite3_column_type(r, i)) {
                case SQLITE_NULL: line += QStringLiteral("<Null>"); break;
                case SQLITE_FLOAT: line += QString::number(sqlite3_column_double(r, i), 'g', 17); break;
                default: line += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(r, i)));
                }
            }
            out << line;
        }
        sqlite3_finalize(r);
    }
    sqlite3_finalize(t);
    sqlite3_close(c);
    return out;
}

int dump(const QString& folder, int64_t rows) {
    QDir().mkpath(folder);
    makeEuroFolder(rows);
    makeWriterSource(rows);
    statisticByMenu(rows);
    rt::writeLines(folder + QStringLiteral("/statistic.txt"), {g_os->clipboard}, rt::CodePage::Utf8);
    // Every spread row as the scratch table keeps it while the result is on the screen.
    h->onModal<frmTilastokysely>([](frmTilastokysely& w) {
        h->type(w.txtAlkaen, kAlku);
        h->type(w.txtPaattyen, kLoppu);
        h->click(w.optRuudulle);
        h->click(w.cmdOK);
    });
    play([] { Tilasto::MyyntiTuotteittain(); });
    h->clearModalHandlers();
    {
        QStringList spread;
        sqlite3* c = bench::rawOpen(os::instanceTempFolder() + QStringLiteral("/~tilasto.tmp"));
        sqlite3_stmt* st = bench::prepare(c, "SELECT Laskuntunniste, Tuotenumero, \"yhteensä mk\", \"ale mk\", "
                                             "\"netto mk\", \"alv mk\", \"brutto mk\" FROM zzTuoterivit ORDER BY rowid");
        while (sqlite3_step(st) == SQLITE_ROW) {
            QString line;
            for (int i = 0; i < 7; ++i)
                line += (i ? QStringLiteral("|") : QString()) +
                        (sqlite3_column_type(st, i) == SQLITE_FLOAT
                             ? QString::number(sqlite3_column_double(st, i), 'g', 17)
                             : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            spread << line;
        }
        sqlite3_finalize(st);
        sqlite3_close(c);
        rt::writeLines(folder + QStringLiteral("/spread.txt"), spread, rt::CodePage::Utf8);
    }
    // The seller statistic spreads the final totals over every invoice, not only those with
    // a discount.
    g_os->clipboard.clear();
    h->onModal<frmTilastokysely>([](frmTilastokysely& w) {
        h->type(w.txtAlkaen, kAlku);
        h->type(w.txtPaattyen, kLoppu);
        h->click(w.optYksiMyyja);
        h->type(w.txtMyyja, QStringLiteral("Myyjä 1"));
        h->click(w.optLeikepoydalle);
        h->click(w.cmdOK);
    });
    play([] { Tilasto::MyyjanMyyntiTuotteittain(); });
    h->clearModalHandlers();
    rt::writeLines(folder + QStringLiteral("/seller.txt"), {g_os->clipboard}, rt::CodePage::Utf8);
    freshEuroCopy(rows);
    play([] {
        Module2::MuunnaLaskutustietokannat(euroTarget());
        Module2::MuunnaTuotekortistot(euroTarget());
        Module2::MuunnaAsiakaskortistot(euroTarget());
    });
    for (const QString& f : QDir(euroTarget()).entryList(QDir::Files))
        rt::writeLines(folder + QStringLiteral("/euro-") + f + QStringLiteral(".txt"), dumpDatabase(euroTarget() + QLatin1Char('/') + f),
                       rt::CodePage::Utf8);
    db::Database d = db::OpenDatabase(writerSource());
    for (const char* name : {"csv", "text"}) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Rivit%1").arg(rows), db::dbOpenSnapshot);
        const rt::FileNum n = rt::FreeFile();
        rt::Open(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".out"), rt::OpenMode::Output, n);
        if (QLatin1String(name) == QLatin1String("csv"))
            EuroBasYhteinen::se_RsLevylleCsvPatka(rs, n);
        else
            EuroBasYht2::se_RsLevylleTasa(rs, n);
        rt::Close(n);
    }
    d.Close();
    if (!g_failure.isEmpty()) std::fprintf(stderr, "failure: %s\n", qPrintable(g_failure));
    return g_failure.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    forms::resetAll();
    h = &forms::installHeadless();
    h->setFailureReporter([](const QString& text) {
        if (g_failure.isEmpty()) g_failure = text;
    });
    g_os = new os::FakeOs;
    setUpFamily();
    QString dumpFolder;
    int64_t dumpRows = 10000;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--dump" && i + 1 < argc)
            dumpFolder = QString::fromLocal8Bit(argv[++i]);
        else if (std::string(argv[i]) == "--dump-rows" && i + 1 < argc)
            dumpRows = std::atoll(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int rc = 0;
    if (!dumpFolder.isEmpty()) {
        rc = dump(dumpFolder, dumpRows);
    } else {
        const std::vector<bench::Case> cases = {
            {"statistic", statistic_project, statistic_floor, {10000, 100000, 1000000}, 1, "2"},
            {"euro", euro_project, euro_floor, {10000, 100000, 1000000}, 1, "2"},
            {"csv", csv_project, csv_floor, {10000, 100000, 1000000}, 1, "2"},
            {"text", text_project, text_floor, {10000, 100000, 1000000}, 1, "2"},
        };
        rc = bench::run(int(args.size()), args.data(), cases, 3);
        for (const auto& [rows, kb] : g_memory)
            std::printf("statistic %lld rows: resident memory %.1f MB before the first run, peak %.1f MB, %.1f MB after the last\n",
                        (long long)rows, kb[0] / 1024.0, kb[1] / 1024.0, kb[2] / 1024.0);
    }
    Tilasto::se_SuljeTilastokanta();
    forms::resetAll();
    delete g_os;
    delete g_dir;
    return rc;
}
