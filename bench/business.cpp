// Benchmarks of the program's everyday work on a company database, each case next to the
// same work done directly through the SQLite C API (one transaction per business
// operation, the same schema and indexes): the "floor". At the end the ratio
// project / floor of every case and size is printed.
//
//   create_company   a new company database with its 20 tables and key indexes
//   open_register    open the product register (a dynaset over Tuotteet) and read the
//                    first screen of 40 cards, at 10,000 and 100,000 products
//   sorted_view      the register ordered by Nimike, first screen (floor: the keys sorted
//                    with QCollator), 10,000 and 100,000 products
//   save_products    the product part of saving a 500-row sales order: each row's product
//                    looked up in Tuotteet (all exist), 10,000 and 100,000 products
//   save_first       the same as the first save of a process, at 10,000 products: each
//                    iteration starts this program anew, which opens the company as the
//                    program does and the working rows, then times the save alone
//   permanent_sort   "Aakkosta pysyvästi" by Nimike: the register copied aside and written
//                    back in order, 10,000 and 100,000 products
//   csv_import       a CSV file imported into Tuotteet, 10,000 and 100,000 lines
//   posting_500      the stock posting of a 500-row cash sale: each product's stock lowered
//                    and a stock-change log row written, 10,000 and 100,000 products
//   cash_sale_10     the same for 10 rows, with a stock-change log of 1,000 and 100,000 rows
//   open_log         opening the stock-change log as a company opens, 1,000 and 100,000 rows
//   month_stat       an own SQL report of sales per customer per month (Year(), Month() of the
//                    order date kept as text) over 100,000 and 1,000,000 order headers, every
//                    result row read (floor: the same grouping written natively)
//   sorted_walk      the register ordered by Nimike walked to its end, 10,000 and 100,000
//                    products (floor: the names alone in the Finnish order)
//   open_company     the database part of opening a company: its tables brought up to date,
//                    the key indexes made sure of, the stock-change log and the VAT accounts
//                    file opened (floor: under one read lock the columns of the tables the
//                    opening checks counted and the key indexes looked up as the program
//                    makes them, the log's index made if missing, the VAT accounts read,
//                    through the SQLite C API)
//   transfer_export  the sales-order transfer file of a range of 1,000, 10,000 and all 100,000
//                    orders out of 100,000 (ten rows each: a file of some 160 MB for all),
//                    exported as the export dialog does: the database built whole in memory
//                    and written over the file through a work file beside it (floor: the same
//                    tables copied by SQLite into a new file, synced and renamed in). The peak of
//                    the resident memory of each side's runs, and that peak above what the
//                    process held as a run began, are printed at the end beside the file's size
//   note_transfer    the delivery notes 1..1,000 and 1..100,000 of a company of 100,000 unmarked
//                    notes of five rows each (stored out of their Järjestys order) handed to the
//                    invoicing program as the range dialog does (LaheteSiirto::siirraValilta, with
//                    the company database open as the sales window keeps it): the notes picked,
//                    copied into a transfer database built whole in memory, checked still
//                    unmarked under the company's write lock, the file written over its name and
//                    the notes marked (floor: the same pick, copy, check, write and mark straight
//                    through the SQLite C API, the picked numbers in a temporary table and one
//                    statement for the headers and one for the rows). The notes are unmarked again
//                    between runs, untimed. Peak resident memory printed as for transfer_export
//   restore      a company's database restored from its backup in pieces (the default piece
//                size): the pieces decompressed beside the file, the database's integrity
//                checked, the file renamed into place, 10,000 and 100,000 products (floor: the
//                same with qUncompress and the SQLite C API)
//
// Every floor counts the rows it read; a count other than the program's ends the case.
//
// Run by hand on a Release build: build-rel/bench/business [--benchmark_filter=...]
#include "BenchSupport.h"
#include "foundation/EuroBasYht2.h"
#include "foundation/EuroBasYhteinen.h"
#include "foundation/Globaalit.h"
#include "foundation/Kokonaisena.h"
#include "orders/calc/ALV.h"
#include "orders/calc/RekisteriinTallennus.h"
#include "orders/calc/Varastokirjaus.h"
#include "orders/windows/LaheteSiirto.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/runtime/TextFile.h"
#include "registers/EuroBasYhteinenCsv.h"
#include "registers/Varastonmuutosloki.h"
#include "shell/Kaynnistys.h"
#include "shell/KoAstuote.h"
#include "shell/Levykevarmuus.h"
#include "shell/siirtoTietokanta.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QtEndian>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_root; // the folder of the data: g_dir's, or in a child the one it was given
QStringList g_schema; // the company database's CREATE statements, from a created file

QString path(const QString& name) {
    return QDir(g_root).filePath(name);
}

using bench::exec;
using bench::rawOpen;

QString companyFile(int products) {
    return path(QStringLiteral("yritys%1/yritys.kvx").arg(products));
}

// A company database of the program with `products` products in Tuotteet.
void makeCompany(int products) {
    QDir().mkpath(path(QStringLiteral("yritys%1").arg(products)));
    const QString file = companyFile(products);
    KoAstuote::LuoUusiTietokanta(file);
    sqlite3* h = rawOpen(file);
    std::mt19937 rng(products);
    const char* syllables[] = {"ka", "lo", "mä", "ri", "ön", "sa", "tu", "vi", "ää", "ne", "å", "pe"};
    exec(h, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        h,
        "INSERT INTO Tuotteet (Tuotenumero, Nimike, Yksikkö, Myyntihinta, ALVkoodi, \"Varastossa kpl\", "
        "Viivakoodi, Hyllypaikka) VALUES (?,?,'kpl',?,24,?,?,?)",
        -1, &st, nullptr);
    for (int i = 0; i < products; ++i) {
        char num[16], ean[16], shelf[16];
        std::snprintf(num, sizeof num, "P%06d", i);
        std::snprintf(ean, sizeof ean, "64%011d", i);
        std::snprintf(shelf, sizeof shelf, "H%03d", int(rng() % 400));
        std::string name;
        for (int k = 0; k < 4; ++k)
            name += syllables[rng() % 12];
        sqlite3_bind_text(st, 1, num, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, (rng() % 100000) / 100.0);
        sqlite3_bind_double(st, 4, rng() % 500);
        sqlite3_bind_text(st, 5, ean, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, shelf, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    sqlite3_close(h);
}

void readSchema() {
    sqlite3* h = rawOpen(companyFile(10000));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        g_schema << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
}

int products(const benchmark::State& state) {
    return int(state.range(0));
}

// ---- create_company ----

int g_newCompany = 0;

void create_company_project(benchmark::State& state) {
    for (auto _ : state) {
        const QString file = path(QStringLiteral("uusi%1.kvx").arg(++g_newCompany));
        KoAstuote::LuoUusiTietokanta(file);
    }
}

void create_company_floor(benchmark::State& state) {
    for (auto _ : state) {
        const QString file = path(QStringLiteral("uusi%1.kvx").arg(++g_newCompany));
        sqlite3* h = rawOpen(file);
        exec(h, "BEGIN");
        for (const QString& s : g_schema)
            exec(h, s.toUtf8().constData());
        exec(h, "COMMIT");
        sqlite3_close(h);
    }
}

// ---- open_register ----

constexpr int kScreen = 40;

void open_register_project(benchmark::State& state) {
    db::Database d = db::OpenDatabase(companyFile(products(state)));
    for (auto _ : state) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Tuotteet"), db::dbOpenDynaset);
        qsizetype chars = 0;
        for (int r = 0; r < kScreen && !rs.Eof(); ++r, rs.MoveNext())
            for (int c = 0; c < rs.FieldCount(); ++c)
                chars += rs[c].text().size();
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(rs.RecordCount());
    }
}

// The floor of a register view: the key list, then the first screen's rows.
void open_register_floor(benchmark::State& state) {
    sqlite3* h = rawOpen(companyFile(products(state)));
    for (auto _ : state) {
        std::vector<qint64> ids;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT rowid FROM Tuotteet", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        // The first screen's rows by their row ids: the permanent sort run beside this case
        // rewrites the table, so the ids of one screen need not be consecutive.
        sqlite3_prepare_v2(h, "SELECT * FROM Tuotteet WHERE rowid >= ? ORDER BY rowid LIMIT ?", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, ids.front());
        sqlite3_bind_int(st, 2, kScreen);
        qsizetype chars = 0;
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           sqlite3_column_bytes(st, c))
                             .size();
        }
        sqlite3_finalize(st);
        if (rows != std::min<int>(kScreen, int(ids.size()))) state.SkipWithError("the floor read another count of rows");
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_close(h);
}

// ---- sorted_view ----

void sorted_view_project(benchmark::State& state) {
    db::Database d = db::OpenDatabase(companyFile(products(state)));
    for (auto _ : state) {
        db::Recordset rs =
            d.OpenRecordset(QStringLiteral("SELECT * FROM Tuotteet ORDER BY Nimike"), db::dbOpenDynaset);
        qsizetype chars = 0;
        for (int r = 0; r < kScreen && !rs.Eof(); ++r, rs.MoveNext())
            for (int c = 0; c < rs.FieldCount(); ++c)
                chars += rs[c].text().size();
        benchmark::DoNotOptimize(chars);
    }
}

// The floor: the names and row ids read, sorted with QCollator's Finnish order, and the
// first screen's rows read by row id.
void sorted_view_floor(benchmark::State& state) {
    sqlite3* h = rawOpen(companyFile(products(state)));
    QCollator collator{QLocale(QLocale::Finnish, QLocale::Finland)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : state) {
        struct Key {
            QCollatorSortKey key;
            qint64 id;
        };
        std::vector<Key> keys;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT rowid, Nimike FROM Tuotteet", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            keys.push_back(
                {collator.sortKey(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                                    sqlite3_column_bytes(st, 1))),
                 sqlite3_column_int64(st, 0)});
        sqlite3_finalize(st);
        std::stable_sort(keys.begin(), keys.end(),
                         [](const Key& a, const Key& b) { return a.key.compare(b.key) < 0; });
        sqlite3_prepare_v2(h, "SELECT * FROM Tuotteet WHERE rowid = ?", -1, &st, nullptr);
        qsizetype chars = 0;
        for (size_t r = 0; r < keys.size() && r < size_t(kScreen); ++r) {
            sqlite3_bind_int64(st, 1, keys[r].id);
            if (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                               sqlite3_column_bytes(st, c))
                                 .size();
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_close(h);
}

// ---- save_products ----

constexpr int kOrderRows = 500;

// The sales window's working rows of an order of existing products, every row delivered.
void makeOrderRows(int productCount, int rows = kOrderRows, const QString& folder = QString()) {
    const QString file = path((folder.isEmpty() ? QStringLiteral("temp%1").arg(productCount) : folder) +
                              QStringLiteral("/myrividb.tmp"));
    QDir().mkpath(QFileInfo(file).path());
    QFile::remove(file);
    sqlite3* h = rawOpen(file);
    exec(h, "CREATE TABLE Myyntitilausrivit (Tuotenumero TEXT, Tuoteryhmä TEXT, Nimike TEXT, Yksikkö TEXT, "
            "\"a-hinta\" DOUBLE, \"alv %\" DOUBLE, \"Määrä\" DOUBLE, \"Toimitettu kpl\" DOUBLE)");
    exec(h, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO Myyntitilausrivit VALUES (?, 'R', 'Rivi', 'kpl', 1.5, 24, 1, 1)", -1, &st,
                       nullptr);
    for (int i = 0; i < rows; ++i) {
        char num[16];
        std::snprintf(num, sizeof num, "P%06d", int((i * 7919L) % productCount));
        sqlite3_bind_text(st, 1, num, -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    sqlite3_close(h);
}

void save_products_project(benchmark::State& state) {
    const int n = products(state);
    Globaalit::gdbkvx = companyFile(n);
    Globaalit::gFirmanPolku = QFileInfo(companyFile(n)).path() + QLatin1Char('/');
    Globaalit::gTempKansio = path(QStringLiteral("temp%1/").arg(n));
    Globaalit::gTyovaihe = QStringLiteral("my");
    Aloitus::gSilmukassa = false;
    db::Database pidetty = db::OpenDatabase(Globaalit::gdbkvx); // the program keeps the company open
    // and the sales window's row grid keeps the working row database open.
    db::Database rivitAuki = db::OpenDatabase(Globaalit::gTempKansio + QStringLiteral("myrividb.tmp"));
    for (auto _ : state)
        LsTiedosto::TallennaUudetTuotteet();
    db::Database check = db::OpenDatabase(Globaalit::gdbkvx);
    if (check.OpenRecordset(QStringLiteral("Tuotteet")).RecordCount() != n)
        state.SkipWithError("products were added");
}

// The floor's save: the working rows read and each product looked up, in one transaction;
// returns the count of products found.
int floorSave(sqlite3* h) {
    sqlite3_stmt* rows = bench::prepare(h, "SELECT Tuotenumero, Tuoteryhmä, Nimike, Yksikkö, \"a-hinta\", \"alv %\" "
                                           "FROM rivit.Myyntitilausrivit");
    sqlite3_stmt* find = bench::prepare(h, "SELECT rowid FROM Tuotteet WHERE Tuotenumero = ?1 COLLATE NOCASE AND "
                                           "Tuotenumero = ?1 COLLATE NORDIC");
    int found = 0;
    exec(h, "BEGIN");
    while (sqlite3_step(rows) == SQLITE_ROW) {
        sqlite3_bind_text(find, 1, reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)), -1, SQLITE_TRANSIENT);
        found += sqlite3_step(find) == SQLITE_ROW;
        sqlite3_reset(find);
    }
    exec(h, "COMMIT");
    sqlite3_finalize(rows);
    sqlite3_finalize(find);
    return found;
}

// The company's file opened with the working rows attached as `rivit`.
sqlite3* floorOpen(int n) {
    sqlite3* h = rawOpen(companyFile(n));
    exec(h, ("ATTACH '" + path(QStringLiteral("temp%1/myrividb.tmp").arg(n)).toStdString() + "' AS rivit").c_str());
    return h;
}

void save_products_floor(benchmark::State& state) {
    sqlite3* h = floorOpen(products(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(floorSave(h));
    sqlite3_close(h);
}

// ---- save_first ----

// In a child started by save_first ("--first-save FOLDER PRODUCTS project|floor"): the
// company opened as the program opens it and the working rows as the window has them, then
// one save timed; its nanoseconds are printed, or nothing when the save went wrong.
int firstSaveChild(char** argv) {
    rt::keepLocalTimeZone();
    g_root = QString::fromLocal8Bit(argv[2]);
    const int n = std::atoi(argv[3]);
    const bool project = std::string(argv[4]) == "project";
    qint64 ns = 0;
    int found = 0;
    if (project) {
        Globaalit::gdbkvx = companyFile(n);
        Globaalit::gFirmanPolku = QFileInfo(companyFile(n)).path() + QLatin1Char('/');
        Globaalit::gTempKansio = path(QStringLiteral("temp%1/").arg(n));
        Globaalit::gTyovaihe = QStringLiteral("my");
        Aloitus::gSilmukassa = false;
        // The company opened as the program opens it, before any product is looked up.
        KoAstuote::LisaaKentatTietokantaan();
        Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
        ALV::alv_AlustaPerusAlv();
        db::Database pidetty = db::OpenDatabase(Globaalit::gdbkvx);
        db::Database rivitAuki = db::OpenDatabase(Globaalit::gTempKansio + QStringLiteral("myrividb.tmp"));
        const auto t0 = std::chrono::steady_clock::now();
        LsTiedosto::TallennaUudetTuotteet();
        ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        found = pidetty.OpenRecordset(QStringLiteral("Tuotteet")).RecordCount() == n ? kOrderRows : 0;
    } else {
        sqlite3* h = floorOpen(n);
        const auto t0 = std::chrono::steady_clock::now();
        found = floorSave(h);
        ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
        sqlite3_close(h);
    }
    if (found == kOrderRows)
        std::printf("%lld\n", static_cast<long long>(ns));
    return 0;
}

// One side of save_first: each iteration a new process, the time it printed.
void firstSave(benchmark::State& state, const char* side) {
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--first-save"), g_root, QString::number(products(state)), QString::fromLatin1(side)});
        child.waitForFinished(120000);
        bool ok = false;
        const qint64 ns = child.readAllStandardOutput().trimmed().toLongLong(&ok);
        if (!ok) {
            state.SkipWithError("the child process did not save every row");
            break;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
}

void save_first_project(benchmark::State& state) {
    firstSave(state, "project");
}

void save_first_floor(benchmark::State& state) {
    firstSave(state, "floor");
}

// ---- permanent_sort ----

void permanent_sort_project(benchmark::State& state) {
    const QString file = companyFile(products(state));
    db::Database d = db::OpenDatabase(file);
    for (auto _ : state) {
        // As the register window does it: its recordset copied aside, then the register
        // written back from the copy in order.
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Tuotteet"), db::dbOpenDynaset);
        EuroBasYht2::se_KopioiRsTauluksi(rs, file, QStringLiteral("Tuotteet_kopio"));
        rs.Close();
        EuroBasYhteinen::se_JarjestaTaulu(file, QStringLiteral("Tuotteet"), QStringLiteral("Tuotteet_kopio"),
                                          QStringLiteral("Nimike"), QStringLiteral("ASC"));
    }
}

void permanent_sort_floor(benchmark::State& state) {
    sqlite3* h = rawOpen(companyFile(products(state)));
    for (auto _ : state) {
        exec(h, "BEGIN");
        exec(h, "CREATE TABLE Tuotteet_kopio AS SELECT * FROM Tuotteet");
        exec(h, "DELETE FROM Tuotteet");
        exec(h, "INSERT INTO Tuotteet SELECT * FROM Tuotteet_kopio ORDER BY Nimike COLLATE NORDIC");
        exec(h, "DROP TABLE Tuotteet_kopio");
        exec(h, "COMMIT");
    }
    sqlite3_close(h);
}

// ---- csv_import ----

QString csvFile(int lines) {
    return path(QStringLiteral("tuonti%1.csv").arg(lines));
}

void makeCsv(int lines) {
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << QStringLiteral("\"C%1\";\"Tuotava tuote %1\";\"%2\";")
                   .arg(i)
                   .arg(i % 1000 / 10.0, 0, 'f', 2)
                   .replace(QLatin1Char('.'), QLatin1Char(','));
    QFile f(csvFile(lines));
    f.open(QIODevice::WriteOnly);
    f.write(out.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
}

// An empty products table of the program's layout to import into.
QString importTarget() {
    return path(QStringLiteral("tuonti.kvx"));
}

void csv_import_project(benchmark::State& state) {
    const int lines = products(state);
    db::Database d = db::OpenDatabase(importTarget());
    for (auto _ : state) {
        state.PauseTiming();
        d.Execute(QStringLiteral("DELETE * FROM Tuotteet"));
        db::Recordset rs = d.OpenRecordset(QStringLiteral("Tuotteet"), db::dbOpenDynaset);
        QVector<EuroBasYhteinen::CsvSarakkeet> kartta(rs.FieldCount());
        kartta[rs.getFields().indexOf(QStringLiteral("Tuotenumero"))].tuo = 1;
        kartta[rs.getFields().indexOf(QStringLiteral("Nimike"))].tuo = 2;
        kartta[rs.getFields().indexOf(QStringLiteral("Myyntihinta"))].tuo = 3;
        state.ResumeTiming();
        const int n = EuroBasYhteinen::fe_TuoCsv(rs, csvFile(lines), kartta);
        if (n != lines) state.SkipWithError("not every line was imported");
    }
}

// The floor: the file read and split, one prepared INSERT per line, one transaction. Each
// row gets what the import gives a card: the three mapped fields, an empty text in every
// other text field, 0 in every other number field and nothing in a date.
void csv_import_floor(benchmark::State& state) {
    const int lines = products(state);
    sqlite3* h = rawOpen(importTarget());
    QStringList names, params;
    std::vector<char> kinds; // 't' text, 'n' number, 'd' date
    {
        sqlite3_stmt* info = bench::prepare(h, "SELECT name, type FROM pragma_table_info('Tuotteet')");
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
            names << QStringLiteral("\"%1\"").arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0))));
            params << QStringLiteral("?%1").arg(params.size() + 1);
            kinds.push_back(type.startsWith(QLatin1String("TEXT")) || type.startsWith(QLatin1String("MEMO")) ? 't'
                            : type.startsWith(QLatin1String("DATETIME"))                                     ? 'd'
                                                                                                              : 'n');
        }
        sqlite3_finalize(info);
    }
    const QByteArray insert = QStringLiteral("INSERT INTO Tuotteet (%1) VALUES (%2)")
                                  .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")))
                                  .toUtf8();
    const int numero = int(names.indexOf(QStringLiteral("\"Tuotenumero\""))) + 1;
    const int nimike = int(names.indexOf(QStringLiteral("\"Nimike\""))) + 1;
    const int hinta = int(names.indexOf(QStringLiteral("\"Myyntihinta\""))) + 1;
    for (auto _ : state) {
        state.PauseTiming();
        exec(h, "DELETE FROM Tuotteet");
        state.ResumeTiming();
        const QStringList rows = rt::readLines(csvFile(lines));
        sqlite3_stmt* st = bench::prepare(h, insert.constData());
        exec(h, "BEGIN");
        for (const QString& row : rows) {
            if (row.isEmpty()) continue;
            for (size_t c = 0; c < kinds.size(); ++c) {
                if (kinds[c] == 't')
                    sqlite3_bind_text(st, int(c) + 1, "", 0, SQLITE_STATIC);
                else if (kinds[c] == 'n')
                    sqlite3_bind_double(st, int(c) + 1, 0);
                else
                    sqlite3_bind_null(st, int(c) + 1);
            }
            const QStringList cols = row.split(QLatin1Char(';'));
            auto unq = [](QString s) { return s.mid(1, s.size() - 2); };
            const QByteArray a = unq(cols[0]).toUtf8(), b = unq(cols[1]).toUtf8();
            sqlite3_bind_text(st, numero, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, nimike, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, hinta, unq(cols[2]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        exec(h, "COMMIT");
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
}

// ---- posting_500, cash_sale_10, open_log ----

// A stock-change log of the program's layout with `rows` rows in `folder`.
void makeLog(const QString& folder, int rows) {
    QDir().mkpath(path(folder));
    sqlite3* h = rawOpen(path(folder + QStringLiteral("/vamuutos.log")));
    exec(h, "CREATE TABLE Varastonmuutokset (ID LONG, Tuotenumero TEXT(255), Nimike TEXT(255), Ennen DOUBLE, "
            "Muutos DOUBLE, \"Jälkeen\" DOUBLE, Ohjelma TEXT(255), Numero TEXT(255), \"Päiväys\" TEXT(255), "
            "\"Leimapäiväys\" TEXT(255), Leimakellonaika TEXT(255), \"Työvaihe\" TEXT(255), Aliohjelma TEXT(255))");
    exec(h, "CREATE INDEX ID ON Varastonmuutokset (ID)");
    exec(h, "BEGIN");
    sqlite3_stmt* st = bench::prepare(h, "INSERT INTO Varastonmuutokset VALUES (?, 'P000001', 'Tuote', 5, -1, 4, "
                                         "'Korvio Tilaustenkäsittely', 'M1', '1.1.2026', '1.1.2026', '12:00:00', "
                                         "'käteiskuitti', 'PienennaVarastomaaraa')");
    for (int i = 1; i <= rows; ++i) {
        sqlite3_bind_int(st, 1, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    sqlite3_close(h);
}

// The program's globals for a posting on `company`, its log and working rows in `folder`.
void postingGlobals(const QString& company, const QString& folder) {
    Globaalit::gdbkvx = company;
    Globaalit::gFirmanPolku = path(folder) + QLatin1Char('/');
    Globaalit::gTempKansio = path(folder) + QLatin1Char('/');
    Globaalit::gTuotekoodi = QStringLiteral("XA");
    Aloitus::gSilmukassa = true; // no product window to refresh
}

void postingProject(benchmark::State& state, const QString& company, const QString& folder) {
    postingGlobals(company, folder);
    db::Database pidetty = db::OpenDatabase(company); // the program keeps the company open
    for (auto _ : state)
        Tilasto::PienennaVarastomaaraa();
    Aloitus::gSilmukassa = false;
}

// The floor: each row's product found through the key index, its stock lowered, and a log
// row written with the next ID, all in one transaction with the log attached.
void postingFloor(benchmark::State& state, const QString& company, const QString& folder) {
    sqlite3* h = rawOpen(company);
    exec(h, QStringLiteral("ATTACH '%1' AS loki").arg(path(folder + QStringLiteral("/vamuutos.log"))));
    exec(h, QStringLiteral("ATTACH '%1' AS rivit").arg(path(folder + QStringLiteral("/myrividb.tmp"))));
    sqlite3_stmt* rows = bench::prepare(h, "SELECT Tuotenumero, \"Määrä\" FROM rivit.Myyntitilausrivit");
    sqlite3_stmt* find = bench::prepare(h, "SELECT rowid, Nimike, \"Varastossa kpl\" FROM Tuotteet WHERE "
                                           "Tuotenumero = ?1 COLLATE NOCASE AND Tuotenumero = ?1 COLLATE NORDIC");
    sqlite3_stmt* update = bench::prepare(h, "UPDATE Tuotteet SET \"Varastossa kpl\" = ?1 WHERE rowid = ?2");
    sqlite3_stmt* maxId = bench::prepare(h, "SELECT max(ID) FROM loki.Varastonmuutokset");
    sqlite3_stmt* log = bench::prepare(
        h, "INSERT INTO loki.Varastonmuutokset VALUES (?1, ?2, ?3, ?4, ?5, ?6, 'Korvio Tilaustenkäsittely', 'M', '', "
           "'1.1.2026', '12:00:00', 'käteiskuitti tai myyntitilauksen korjaaminen', 'PienennaVarastomaaraa')");
    for (auto _ : state) {
        exec(h, "BEGIN IMMEDIATE");
        while (sqlite3_step(rows) == SQLITE_ROW) {
            sqlite3_bind_value(find, 1, sqlite3_column_value(rows, 0));
            if (sqlite3_step(find) == SQLITE_ROW) {
                const double before = sqlite3_column_double(find, 2);
                const double after = before - sqlite3_column_double(rows, 1);
                sqlite3_bind_double(update, 1, after);
                sqlite3_bind_int64(update, 2, sqlite3_column_int64(find, 0));
                sqlite3_step(update);
                sqlite3_reset(update);
                sqlite3_step(maxId);
                sqlite3_bind_int64(log, 1, sqlite3_column_int64(maxId, 0) + 1);
                sqlite3_reset(maxId);
                sqlite3_bind_value(log, 2, sqlite3_column_value(rows, 0));
                sqlite3_bind_text(log, 3, reinterpret_cast<const char*>(sqlite3_column_text(find, 1)), -1,
                                  SQLITE_TRANSIENT);
                sqlite3_bind_double(log, 4, before);
                sqlite3_bind_double(log, 5, -sqlite3_column_double(rows, 1));
                sqlite3_bind_double(log, 6, after);
                sqlite3_step(log);
                sqlite3_reset(log);
            }
            sqlite3_reset(find);
        }
        sqlite3_reset(rows);
        exec(h, "COMMIT");
    }
    for (sqlite3_stmt* st : {rows, find, update, maxId, log})
        sqlite3_finalize(st);
    sqlite3_close(h);
}

QString postingFolder(int productCount) {
    return QStringLiteral("kirjaus%1").arg(productCount);
}

void posting_500_project(benchmark::State& state) {
    postingProject(state, companyFile(products(state)), postingFolder(products(state)));
}

void posting_500_floor(benchmark::State& state) {
    postingFloor(state, companyFile(products(state)), postingFolder(products(state)));
}

QString cashFolder(int logRows) {
    return QStringLiteral("kassa%1").arg(logRows);
}

void cash_sale_10_project(benchmark::State& state) {
    postingProject(state, companyFile(10000), cashFolder(products(state)));
}

void cash_sale_10_floor(benchmark::State& state) {
    postingFloor(state, companyFile(10000), cashFolder(products(state)));
}

void open_log_project(benchmark::State& state) {
    postingGlobals(companyFile(10000), cashFolder(products(state)));
    for (auto _ : state)
        Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    Varastonmuutosloki::vml_Sulje();
    Aloitus::gSilmukassa = false;
}

// The floor: the log opened, its ID index made sure of, and closed.
void open_log_floor(benchmark::State& state) {
    const QString file = path(cashFolder(products(state)) + QStringLiteral("/vamuutos.log"));
    for (auto _ : state) {
        sqlite3* h = rawOpen(file);
        exec(h, "CREATE INDEX IF NOT EXISTS ID ON Varastonmuutokset (ID)");
        sqlite3_close(h);
    }
}

// ---- month_stat ----

QString statFile(int rows) {
    return path(QStringLiteral("tilasto%1/tilasto%1.kvx").arg(rows));
}

// Order headers of 500 customers over three years, the date kept as the windows type it.
void makeOrderHeaders(int rows) {
    QDir().mkpath(QFileInfo(statFile(rows)).path());
    KoAstuote::LuoUusiTietokanta(statFile(rows));
    sqlite3* h = rawOpen(statFile(rows));
    std::mt19937 rng(rows);
    exec(h, "BEGIN");
    sqlite3_stmt* st = bench::prepare(h, "INSERT INTO Myyntitilausotsikot (Tunniste, Tilausnumero, Tila, Asiakasnumero, "
                                         "\"Tilauspäivä\", Loppusumma) VALUES (?1, ?1, 'myyntitilaus', ?2, ?3, ?4)");
    for (int i = 1; i <= rows; ++i) {
        const QByteArray date = QStringLiteral("%1.%2.%3").arg(1 + rng() % 28).arg(1 + rng() % 12).arg(2023 + rng() % 3).toUtf8();
        const QByteArray customer = QByteArray::number(1000 + int(rng() % 500));
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, customer.constData(), int(customer.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, (rng() % 100000) / 100.0);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    exec(h, "COMMIT");
    sqlite3_close(h);
}

// What each case's project side read, for its floor to compare with.
std::map<std::string, qint64> g_projectRows;

void checkRows(benchmark::State& state, const char* name, qint64 floorRows) {
    const std::string key = std::string(name) + "/" + std::to_string(state.range(0));
    auto it = g_projectRows.find(key);
    if (it != g_projectRows.end() && it->second != floorRows)
        state.SkipWithError("the floor read another count of rows than the program");
}

void noteRows(benchmark::State& state, const char* name, qint64 rows) {
    g_projectRows[std::string(name) + "/" + std::to_string(state.range(0))] = rows;
}

const char* kMonthStat =
    "SELECT Asiakasnumero, Year([Tilauspäivä]) AS Vuosi, Month([Tilauspäivä]) AS Kuukausi, "
    "Sum(Loppusumma) AS Myynti FROM Myyntitilausotsikot "
    "GROUP BY Asiakasnumero, Year([Tilauspäivä]), Month([Tilauspäivä])";

void month_stat_project(benchmark::State& state) {
    db::Database d = db::OpenDatabase(statFile(int(state.range(0))));
    qint64 rows = 0;
    for (auto _ : state) {
        // As the report tool runs a user's own SQL: one read-only statement, its rows shown.
        db::Recordset rs = d.openUserQuery(QString::fromUtf8(kMonthStat));
        rows = 0;
        qsizetype chars = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++rows)
            for (int c = 0; c < rs.FieldCount(); ++c)
                chars += rs[c].text().size();
        benchmark::DoNotOptimize(chars);
    }
    noteRows(state, "month_stat", rows);
}

// The floor: the same grouping in SQLite's own terms, the year and month cut from the text.
void month_stat_floor(benchmark::State& state) {
    sqlite3* h = rawOpen(statFile(int(state.range(0))));
    sqlite3_stmt* st = bench::prepare(
        h, "SELECT Asiakasnumero, CAST(substr(t, instr(substr(t, instr(t, '.') + 1), '.') + instr(t, '.') + 1) AS INTEGER) "
           "AS Vuosi, CAST(substr(t, instr(t, '.') + 1) AS INTEGER) AS Kuukausi, Sum(Loppusumma) "
           "FROM (SELECT Asiakasnumero, \"Tilauspäivä\" AS t, Loppusumma FROM Myyntitilausotsikot) "
           "GROUP BY Asiakasnumero COLLATE NORDIC, 2, 3");
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < 4; ++c)
                chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                           sqlite3_column_bytes(st, c))
                             .size();
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    checkRows(state, "month_stat", rows);
}

// ---- sorted_walk ----

void sorted_walk_project(benchmark::State& state) {
    db::Database d = db::OpenDatabase(companyFile(products(state)));
    qint64 rows = 0;
    for (auto _ : state) {
        db::Recordset rs =
            d.OpenRecordset(QStringLiteral("SELECT * FROM Tuotteet ORDER BY Nimike"), db::dbOpenDynaset);
        rows = 0;
        qsizetype chars = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++rows)
            chars += rs[QStringLiteral("Nimike")].text().size();
        benchmark::DoNotOptimize(chars);
    }
    noteRows(state, "sorted_walk", rows);
}

void sorted_walk_floor(benchmark::State& state) {
    sqlite3* h = rawOpen(companyFile(products(state)));
    sqlite3_stmt* st = bench::prepare(h, "SELECT Nimike FROM Tuotteet ORDER BY Nimike COLLATE NORDIC");
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                       sqlite3_column_bytes(st, 0))
                         .size();
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    checkRows(state, "sorted_walk", rows);
}

// ---- open_company ----

QString openFolder() {
    return path(QStringLiteral("avaus"));
}

void open_company_project(benchmark::State& state) {
    Globaalit::gdbkvx = openFolder() + QStringLiteral("/avaus.kvx");
    Globaalit::gFirmanPolku = openFolder() + QLatin1Char('/');
    Aloitus::gSilmukassa = false;
    for (auto _ : state) {
        KoAstuote::LisaaKentatTietokantaan();
        Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
        ALV::alv_AlustaPerusAlv();
        Varastonmuutosloki::vml_Sulje();
    }
}

// What the opening checks in the company file: the field counts of the tables with
// upgrade steps (and of those whose key fields it resolves), and the key indexes by the
// names and in the form the program makes them.
const char* const kOpeningTables[] = {"Asiakkaat",         "Tuotteet",          "Myyjät",
                                      "Ostotilausrivit",   "Myyntitilausotsikot", "Myyntitilausrivit",
                                      "Ostotilausotsikot", "Läheteotsikot",     "Läheterivit"};
const char* const kOpeningKeys[][2] = {
    {"Tuotteet", "Tuotenumero"},           {"Tuotteet", "Viivakoodi"},
    {"Asiakkaat", "Numero"},               {"Myyjät", "Numero"},
    {"Myyntitilausotsikot", "Tunniste"},   {"Myyntitilausrivit", "Tunniste"},
    {"Ostotilausotsikot", "Tunniste"},     {"Ostotilausrivit", "Tunniste"},
    {"Läheteotsikot", "Laskuntunniste"},   {"Läheterivit", "Laskuntunniste"},
};

void open_company_floor(benchmark::State& state) {
    const QString folder = openFolder() + QLatin1Char('/');
    for (auto _ : state) {
        sqlite3* h = rawOpen(folder + QStringLiteral("avaus.kvx"));
        // The checks are reads, under one read lock.
        exec(h, "BEGIN");
        QStringList tables;
        sqlite3_stmt* st = bench::prepare(h, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (sqlite3_step(st) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        int columns = 0;
        sqlite3_stmt* info = bench::prepare(h, "SELECT count(*) FROM pragma_table_info(?1)");
        for (const char* t : kOpeningTables) {
            sqlite3_bind_text(info, 1, t, -1, SQLITE_STATIC);
            sqlite3_step(info);
            columns += sqlite3_column_int(info, 0);
            sqlite3_reset(info);
        }
        sqlite3_finalize(info);
        QStringList missing;
        sqlite3_stmt* idx = bench::prepare(h, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1");
        for (const auto& key : kOpeningKeys) {
            const QString table = QString::fromUtf8(key[0]), field = QString::fromUtf8(key[1]);
            const QByteArray name = QStringLiteral("korvio_key_%1_%2").arg(table, field).toUtf8();
            const QString create = QStringLiteral("CREATE INDEX \"%1\" ON \"%2\" (\"%3\" COLLATE NOCASE)")
                                       .arg(QString::fromUtf8(name), table, field);
            sqlite3_bind_text(idx, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(idx) != SQLITE_ROW ||
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(idx, 0))) != create)
                missing << create;
            sqlite3_reset(idx);
        }
        sqlite3_finalize(idx);
        exec(h, "COMMIT");
        sqlite3_close(h);
        sqlite3* log = rawOpen(folder + QStringLiteral("vamuutos.log"));
        exec(log, "CREATE INDEX IF NOT EXISTS ID ON Varastonmuutokset (ID)");
        sqlite3_close(log);
        sqlite3* alv = rawOpen(folder + QStringLiteral("perusalv.oma"));
        st = bench::prepare(alv, "SELECT * FROM AlvTilit");
        int accounts = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            ++accounts;
        sqlite3_finalize(st);
        sqlite3_close(alv);
        // The company as made for the case has all its key indexes (the program would make
        // a missing one) and its VAT accounts: a floor that found otherwise would not be
        // checking what the program checks.
        if (!missing.isEmpty() || accounts == 0) {
            state.SkipWithError("the company file is not as the program left it");
            break;
        }
        benchmark::DoNotOptimize(columns);
    }
}

// ---- restore ----

// A company folder of its own (a copy of the company of `n` products) and its backup in
// pieces of the default size in a medium folder, as "Varmuuskopioi levykkeille" leaves it.
QString restoreFolder(int n) {
    return path(QStringLiteral("palautus%1").arg(n));
}
QString restoreMedium(int n) {
    return path(QStringLiteral("media%1").arg(n));
}
void makeRestore(int n) {
    QDir().mkpath(restoreFolder(n));
    QDir().mkpath(restoreMedium(n));
    QFile::copy(companyFile(n), restoreFolder(n) + QStringLiteral("/yritys.kvx"));
    QString kohde = restoreMedium(n);
    const auto tulos = Aloitus::fe_VarmuuskopioiTiedostot(kohde, restoreFolder(n), {QStringLiteral("yritys.kvx")},
                                                          Aloitus::kOletusPalakoko, QStringLiteral("ainapäälle"), false);
    if (tulos.tila != Aloitus::Varmuuskopiointi::Valmis) {
        std::fprintf(stderr, "restore: the backup was not made\n");
        std::exit(1);
    }
}

void restore_project(benchmark::State& state) {
    const int n = products(state);
    for (auto _ : state) {
        const QString vika = Aloitus::fe_PalautaKansiosta(restoreMedium(n), restoreFolder(n));
        if (!vika.isEmpty()) {
            state.SkipWithError(vika.toUtf8().constData());
            return;
        }
    }
}

// The floor: the pieces read in order, each block decompressed with qUncompress into a file
// beside the company's, the file checked with SQLite's integrity check and renamed over it.
void restore_floor(benchmark::State& state) {
    const int n = products(state);
    const QStringList palat = QDir(restoreMedium(n)).entryList({QStringLiteral("yritys.kvx.*")}, QDir::Files, QDir::Name);
    const QString kohde = restoreFolder(n) + QStringLiteral("/yritys.kvx");
    const QString tyo = restoreFolder(n) + QStringLiteral("/yritys.kvx.floor");
    for (auto _ : state) {
        QByteArray virta;
        for (const QString& p : palat) {
            QFile f(restoreMedium(n) + QLatin1Char('/') + p);
            f.open(QIODevice::ReadOnly);
            virta += f.readAll();
        }
        QFile out(tyo);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        qsizetype at = 4; // the stream's mark
        for (;;) {
            const quint32 len = qFromBigEndian<quint32>(virta.constData() + at);
            at += 4;
            if (len == 0)
                break;
            out.write(qUncompress(reinterpret_cast<const uchar*>(virta.constData() + at), int(len)));
            at += len;
        }
        out.close();
        sqlite3* h = nullptr;
        sqlite3_open_v2(QFile::encodeName(tyo).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = bench::prepare(h, "PRAGMA integrity_check");
        const bool ok = sqlite3_step(st) == SQLITE_ROW
                        && std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        sqlite3_close(h);
        if (!ok) {
            state.SkipWithError("restore floor: integrity check failed");
            return;
        }
        ::rename(QFile::encodeName(tyo).constData(), QFile::encodeName(kohde).constData());
    }
}

} // namespace

// ---- transfer_export ----

QString exportTarget() {
    return path(QStringLiteral("siirto/siirto.qcx"));
}

// The company the orders are exported from: the 100,000 order headers of the statistics, each
// with ten rows of a product named in some sixty characters, some 1.5 kB an order in all, as a
// company's orders are.
QString exportSource() {
    return path(QStringLiteral("siirtolahde/siirtolahde.kvx"));
}

void makeExportSource() {
    QDir().mkpath(QFileInfo(exportSource()).path());
    QFile::copy(statFile(100000), exportSource());
    sqlite3* h = rawOpen(exportSource());
    exec(h, "BEGIN");
    exec(h, "WITH RECURSIVE r(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM r WHERE j < 10) "
            "INSERT INTO Myyntitilausrivit (Tunniste, Tilausnumero, Asiakasnumero, Tuotenumero, Tuoteryhmä, "
            "Nimike, \"Määrä\", \"Yksikkö\", \"a-hinta\", \"yhteensä e\", \"alv %\", \"brutto e\", Tila, "
            "\"Järjestys\") "
            "SELECT o.Tunniste, o.Tilausnumero, o.Asiakasnumero, printf('P%06d', (o.Tunniste * 7919 + j) % 100000), "
            "'R', printf('Tuote %d, pakkaus %d kpl, väri %d, koko %d x %d mm', j, j * 6, o.Tunniste % 17, "
            "100 + j, 200 + j), j, 'kpl', 1.5 * j, 1.5 * j * j, 25.5, 1.8825 * j * j, 'myyntitilaus', j "
            "FROM Myyntitilausotsikot o, r");
    exec(h, "COMMIT");
    sqlite3_close(h);
}

int countHeaders(const QString& file) {
    return int(bench::scalar(file, "SELECT Count(*) FROM Myyntitilausotsikot"));
}

bench::CaseMemory g_exportMemory;
std::map<int64_t, qint64> g_exportBytes;
bench::CaseMemory g_noteMemory;
std::map<int64_t, qint64> g_noteBytes;

void transfer_export_project(benchmark::State& state) {
    Globaalit::gdbkvx = exportSource();
    const QString mihin = QString::number(state.range(0));
    for (auto _ : state) {
        bench::withPeakMemory(state, g_exportMemory, "project", [&] {
            EuroBasYhteinen::Kokonaisena tyo(exportTarget());
            tyo.rakenna([&](const QString& uusi) {
                db::Database siirto = db::OpenDatabase(uusi);
                siirtoTietokanta::VieSiirtotietokantaan(QStringLiteral("1"), mihin, siirto);
                siirto.Close();
            });
            tyo.paikalleen();
        });
    }
    g_exportBytes[state.range(0)] = QFileInfo(exportTarget()).size();
    noteRows(state, "transfer_export", countHeaders(exportTarget()));
}

void transfer_export_floor(benchmark::State& state) {
    const QByteArray company = QFile::encodeName(exportSource());
    const QByteArray target = QFile::encodeName(exportTarget());
    const QByteArray work = target + ".tyo";
    const QByteArray range = QByteArray::number(state.range(0));
    for (auto _ : state) {
        bench::withPeakMemory(state, g_exportMemory, "floor", [&] {
            ::unlink(work.constData());
            sqlite3* h = rawOpen(QFile::decodeName(work));
            sqlite3_stmt* attach = bench::prepare(h, "ATTACH DATABASE ?1 AS y");
            sqlite3_bind_text(attach, 1, company.constData(), int(company.size()), SQLITE_TRANSIENT);
            sqlite3_step(attach);
            sqlite3_finalize(attach);
            exec(h, "BEGIN");
            for (const char* table : {"Myyntitilausotsikot", "Myyntitilausrivit"})
                exec(h, QByteArray("CREATE TABLE ") + table + " AS SELECT * FROM y." + table +
                            " WHERE CAST(Tilausnumero AS REAL) BETWEEN 1 AND " + range);
            exec(h, "COMMIT");
            exec(h, "DETACH DATABASE y");
            sqlite3_close(h);
            const int fd = ::open(work.constData(), O_RDONLY | O_CLOEXEC);
            ::fsync(fd);
            ::close(fd);
            ::rename(work.constData(), target.constData());
        });
    }
    checkRows(state, "transfer_export", countHeaders(exportTarget()));
}

// ---- note_transfer ----

constexpr int kNoteCompanyNotes = 100000;

QString noteCompany() {
    return path(QStringLiteral("lahetteet/lahetteet.kvx"));
}

QString noteTarget() {
    return path(QStringLiteral("lahetteet/siirto.qcx"));
}

// The transfer database's CREATE statements, as the program makes them.
QStringList g_noteSchema;

// Header columns 1 to 28 of the transfer table and, by position, of the company's.
const char* const kNoteHeaderColumns[] = {
    "Istunto", "Laskuntunniste", "Vaihe", "Laskunnumero", "Päivämäärä", "Asiakasnumero", "Laskutusnimi",
    "Laskutuslisänimi", "Laskutusosoite", "Laskutuspaikka", "Laskutuspuhelin", "Toimitusasno", "Toimitusnimi",
    "Toimituslisänimi", "Toimitusosoite", "Toimituspaikka", "Toimituspuhelin", "Maksuehto", "Eräpäivä",
    "Viitenumero", "Huomautusaika", "Viivekorko", "Viitteenne", "Viitteemme", "Toimitus", "Ale %", "Ale mk",
    "Loppusumma"};

// Row columns of the transfer table and the company column each is filled from.
const std::pair<const char*, const char*> kNoteRowColumns[] = {
    {"Istunto", "Istunto"}, {"Laskuntunniste", "Laskuntunniste"}, {"Laskunnumero", "Laskunnumero"},
    {"Päivämäärä", "Päivämäärä"}, {"Asiakasnumero", "Asiakasnumero"}, {"Tuotenumero", "Tuotenumero"},
    {"Tuoteryhmä", "Tuoteryhmä"}, {"Nimike", "Nimike"}, {"Määrä", "Määrä"}, {"Tilattu", "Tilattu kpl"},
    {"Toimitettu", "Toimitettu kpl"}, {"Jälkitoimitus", "Toimittamatta kpl"}, {"Yksikkö", "Yksikkö"},
    {"a-hinta", "a-hinta"}, {"yhteensä mk", "yhteensä e"}, {"ale %", "ale %"}, {"ale mk", "ale e"},
    {"netto mk", "netto e"}, {"alv %", "alv %"}, {"alv mk", "alv e"}, {"brutto mk", "brutto e"},
    {"kp-tili", "kp-tili"}, {"Järjestys", "Järjestys"}};

// A company of 100,000 delivery notes numbered 1..100,000, each with a header that names its
// customer, addresses and terms and five rows of a product named in some forty characters,
// the rows stored out of their Järjestys order (5, 2, 4, 1, 3) as a note edited over time
// has them; and the transfer database's schema, from a file the program makes.
void makeNoteCompany() {
    QDir().mkpath(QFileInfo(noteCompany()).path());
    KoAstuote::LuoUusiTietokanta(noteCompany());
    sqlite3* h = rawOpen(noteCompany());
    exec(h, "BEGIN");
    exec(h, QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO \"Läheteotsikot\" (Istunto, Laskuntunniste, Vaihe, Laskunnumero, \"Päivämäärä\", "
                "Asiakasnumero, Laskutusnimi, Laskutusosoite, Laskutuspaikka, Laskutuspuhelin, Toimitusasno, "
                "Toimitusnimi, Toimitusosoite, Toimituspaikka, Maksuehto, \"Eräpäivä\", Viitenumero, "
                "Huomautusaika, Viivekorko, Viitteemme, Toimitus, \"Ale %\", \"Ale e\", Loppusumma) "
                "SELECT printf('%d.%d.2026 10:%02d', 1 + i % 28, 1 + i % 12, i % 60), i, 'lähete', i, "
                "printf('%d.%d.2026', 1 + i % 28, 1 + i % 12), 1000 + i % 500, printf('Asiakas %d Oy', i % 500), "
                "printf('Kauppakatu %d B %d', i % 90, i % 30), printf('%05d KAUPUNKI', i % 99999), "
                "printf('040 %07d', i % 1000000), 1000 + i % 500, printf('Asiakas %d Oy', i % 500), "
                "printf('Varastotie %d', i % 70), printf('%05d KAUPUNKI', i % 99999), '14 pv netto', "
                "printf('%d.%d.2026', 1 + (i + 14) % 28, 1 + i % 12), printf('%d%04d', i, i % 9999), "
                "'8 pv', '11,5 %', 'Myyjä Meikäläinen', 'Nouto', 0, 0, 5 * 12.5 * (1 + i % 7) FROM n")
                 .arg(kNoteCompanyNotes));
    exec(h, "WITH RECURSIVE r(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM r WHERE j < 5) "
            "INSERT INTO \"Läheterivit\" (Istunto, Laskuntunniste, Laskunnumero, \"Päivämäärä\", Asiakasnumero, "
            "Tuotenumero, \"Tuoteryhmä\", Nimike, \"Määrä\", \"Yksikkö\", \"a-hinta\", \"yhteensä e\", \"ale %\", "
            "\"ale e\", \"netto e\", \"alv %\", \"alv e\", \"brutto e\", \"kp-tili\", Tila, \"Tilattu kpl\", "
            "\"Toimitettu kpl\", \"Toimittamatta kpl\", \"Järjestys\") "
            "SELECT o.Istunto, o.Laskuntunniste, o.Laskunnumero, o.\"Päivämäärä\", o.Asiakasnumero, "
            "printf('P%06d', (o.rowid * 7919 + j) % 100000), 'R', printf('Tuote %d, pakkaus %d kpl, väri %d', "
            "j, j * 6, o.rowid % 17), j, 'kpl', 12.5, 12.5 * j, 0, 0, 12.5 * j, 25.5, 3.19 * j, 15.69 * j, "
            "'3000', 'lähete', j, j, 0, j FROM \"Läheteotsikot\" o, r ORDER BY o.rowid, (r.j * 3) % 5");
    exec(h, "COMMIT");
    sqlite3_close(h);

    const QString malli = path(QStringLiteral("lahetteet/malli.qcx"));
    LaheteSiirto::LuoSiirtotiedosto(malli);
    h = rawOpen(malli);
    sqlite3_stmt* st = bench::prepare(h, "SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    while (sqlite3_step(st) == SQLITE_ROW)
        g_noteSchema << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    QFile::remove(malli);
}

// Every note unmarked again, outside the timed part, so that each run transfers the same notes.
void unmarkNotes() {
    sqlite3* h = rawOpen(noteCompany());
    exec(h, "UPDATE \"Läheteotsikot\" SET \"Ei laskuteta\" = NULL WHERE \"Ei laskuteta\" IS NOT NULL");
    sqlite3_close(h);
}

// The headers in the transfer file and the notes marked in the company, as one figure to compare.
qint64 transferredNotes() {
    return bench::scalar(noteTarget(), "SELECT Count(*) FROM Laheteotsikot") * 1000000 +
           bench::scalar(noteCompany(), "SELECT Count(*) FROM \"Läheteotsikot\" WHERE \"Ei laskuteta\" = "
                                        "'viety laskutukseen'");
}

void note_transfer_project(benchmark::State& state) {
    Globaalit::gdbkvx = noteCompany();
    Globaalit::gFirmanPolku = QFileInfo(noteCompany()).path() + QLatin1Char('/');
    const LaheteSiirto::Rajaus rajaus{QStringLiteral("Lähetenro"), QStringLiteral("1"),
                                      QString::number(state.range(0)), false};
    // The company open as the sales window keeps it while its File menu opens the dialog.
    db::Database ikkuna = db::OpenDatabase(noteCompany());
    for (auto _ : state) {
        state.PauseTiming();
        unmarkNotes();
        state.ResumeTiming();
        bench::withPeakMemory(state, g_noteMemory, "project", [&] {
            const std::optional<int> n = LaheteSiirto::siirraValilta(noteTarget(), rajaus);
            if (n != state.range(0))
                state.SkipWithError("the program transferred another number of notes");
        });
    }
    ikkuna.Close();
    g_noteBytes[state.range(0)] = QFileInfo(noteTarget()).size();
    noteRows(state, "note_transfer", transferredNotes());
}

void note_transfer_floor(benchmark::State& state) {
    const QByteArray company = QFile::encodeName(noteCompany());
    const QByteArray target = QFile::encodeName(noteTarget());
    const QByteArray work = target + ".tyo";
    QStringList headerTo, headerFrom, rowTo, rowFrom;
    for (const char* c : kNoteHeaderColumns) {
        headerTo << QStringLiteral("\"%1\"").arg(QString::fromUtf8(c));
        headerFrom << QStringLiteral("o.\"%1\"").arg(QString::fromUtf8(std::strcmp(c, "Ale mk") ? c : "Ale e"));
    }
    for (const auto& [to, from] : kNoteRowColumns) {
        rowTo << QStringLiteral("\"%1\"").arg(QString::fromUtf8(to));
        rowFrom << QStringLiteral("r.\"%1\"").arg(QString::fromUtf8(from));
    }
    const QByteArray copyHeaders =
        QStringLiteral("INSERT INTO Laheteotsikot (%1, \"Lisätieto6\") SELECT %2, 'Korvio Tilaustenkäsittelystä' "
                       "FROM temp.k JOIN y.\"Läheteotsikot\" o ON o.Laskuntunniste = k.n COLLATE NOCASE "
                       "ORDER BY k.rowid")
            .arg(headerTo.join(QStringLiteral(", ")), headerFrom.join(QStringLiteral(", ")))
            .toUtf8();
    const QByteArray copyRows =
        QStringLiteral("INSERT INTO Laheterivit (%1) SELECT %2 FROM temp.k JOIN y.\"Läheterivit\" r "
                       "ON r.Laskuntunniste = k.n COLLATE NOCASE ORDER BY k.rowid, kv_val(r.\"Järjestys\")")
            .arg(rowTo.join(QStringLiteral(", ")), rowFrom.join(QStringLiteral(", ")))
            .toUtf8();
    const QByteArray pick =
        QByteArray("INSERT INTO temp.k (n) SELECT Laskuntunniste FROM y.\"Läheteotsikot\" WHERE Laskuntunniste IS "
                   "NOT NULL AND trim(coalesce(\"Ei laskuteta\", '')) = '' AND kv_val(Laskuntunniste) BETWEEN 1 AND ") +
        QByteArray::number(state.range(0)) + " GROUP BY Laskuntunniste ORDER BY kv_val(Laskuntunniste)";
    for (auto _ : state) {
        state.PauseTiming();
        unmarkNotes();
        state.ResumeTiming();
        bench::withPeakMemory(state, g_noteMemory, "floor", [&] {
            // The transfer database in memory, kept as its file would be, as the program keeps it.
            sqlite3* h = nullptr;
            sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
            sqlite3_deserialize(h, "main", nullptr, 0, 0, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
            sqlite3_busy_timeout(h, 10000);
            db::sql::registerFunctions(h);
            exec(h, "PRAGMA temp_store = MEMORY");
            for (const QString& create : g_noteSchema)
                exec(h, create);
            sqlite3_stmt* attach = bench::prepare(h, "ATTACH DATABASE ?1 AS y");
            sqlite3_bind_text(attach, 1, company.constData(), int(company.size()), SQLITE_TRANSIENT);
            sqlite3_step(attach);
            sqlite3_finalize(attach);
            // The pick, the numbers in their order, and the copy.
            exec(h, "CREATE TEMP TABLE k (n TEXT)");
            exec(h, "BEGIN");
            exec(h, pick);
            exec(h, copyHeaders);
            exec(h, copyRows);
            exec(h, "COMMIT");
            // Under the company's write lock: still unmarked, the file written, the notes marked.
            exec(h, "BEGIN IMMEDIATE");
            sqlite3_stmt* check = bench::prepare(
                h, "SELECT 1 FROM temp.k WHERE NOT EXISTS (SELECT 1 FROM y.\"Läheteotsikot\" o WHERE o.Laskuntunniste = "
                   "k.n COLLATE NOCASE AND trim(coalesce(o.\"Ei laskuteta\", '')) = '') LIMIT 1");
            const bool taken = sqlite3_step(check) == SQLITE_ROW;
            sqlite3_finalize(check);
            if (taken) {
                state.SkipWithError("a note was marked already");
                exec(h, "ROLLBACK");
                sqlite3_close(h);
                return;
            }
            sqlite3_int64 size = 0;
            const unsigned char* bytes = sqlite3_serialize(h, "main", &size, SQLITE_SERIALIZE_NOCOPY);
            const int fd = ::open(work.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            for (sqlite3_int64 done = 0; done < size;) {
                const ssize_t n = ::write(fd, bytes + done, size_t(size - done));
                if (n <= 0)
                    break;
                done += n;
            }
            ::fsync(fd);
            ::close(fd);
            ::rename(work.constData(), target.constData());
            exec(h, "UPDATE y.\"Läheteotsikot\" SET \"Ei laskuteta\" = 'viety laskutukseen' WHERE Laskuntunniste "
                    "COLLATE NOCASE IN (SELECT n FROM temp.k) AND trim(coalesce(\"Ei laskuteta\", '')) = ''");
            exec(h, "COMMIT");
            sqlite3_close(h);
        });
    }
    checkRows(state, "note_transfer", transferredNotes());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--first-save")
        return firstSaveChild(argv);
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/korvio-bench-XXXXXX"));
    g_root = g_dir->path();
    for (int n : {10000, 100000}) {
        makeCompany(n);
        makeOrderRows(n);
        makeLog(postingFolder(n), 0);
        makeOrderRows(n, kOrderRows, postingFolder(n));
        makeLog(cashFolder(n == 10000 ? 1000 : n), n == 10000 ? 1000 : n);
        makeOrderRows(10000, 10, cashFolder(n == 10000 ? 1000 : n));
    }
    readSchema();
    KoAstuote::LuoUusiTietokanta(importTarget());
    for (int n : {10000, 100000})
        makeCsv(n);
    for (int n : {100000, 1000000})
        makeOrderHeaders(n);
    // A company as it is opened, its log and VAT accounts file made by a first opening.
    QDir().mkpath(openFolder());
    KoAstuote::LuoUusiTietokanta(openFolder() + QStringLiteral("/avaus.kvx"));
    Globaalit::gdbkvx = openFolder() + QStringLiteral("/avaus.kvx");
    Globaalit::gFirmanPolku = openFolder() + QLatin1Char('/');
    Varastonmuutosloki::vml_AlustaVarastonmuutosloki();
    Varastonmuutosloki::vml_Sulje();
    // A company's basic settings hold its VAT rates, from which the accounts file is seeded.
    for (const auto& [avain, kanta] : {std::pair{"KANTA1", "25,5"}, {"KANTA2", "14"}, {"KANTA3", "10"}})
        EuroBasYht2::se_IniKirjoita(openFolder() + QStringLiteral("/perus.oma"), {}, QString::fromLatin1(avain),
                                    QString::fromLatin1(kanta));
    ALV::alv_AlustaPerusAlv();
    for (int n : {10000, 100000})
        makeRestore(n);
    QDir().mkpath(QFileInfo(exportTarget()).path());
    makeExportSource();
    makeNoteCompany();

    const std::vector<bench::Case> cases = {
        {"create_company", create_company_project, create_company_floor, {}, 0, "2"},
        {"open_register", open_register_project, open_register_floor, {10000, 100000}, 0, "3"},
        {"sorted_view", sorted_view_project, sorted_view_floor, {10000, 100000}, 0, "3"},
        {"save_products", save_products_project, save_products_floor, {10000, 100000}, 0, "3"},
        {"save_first", save_first_project, save_first_floor, {10000}, 5, "2", true},
        {"posting_500", posting_500_project, posting_500_floor, {10000, 100000}, 0, "3"},
        {"cash_sale_10", cash_sale_10_project, cash_sale_10_floor, {1000, 100000}, 0, "3"},
        {"open_log", open_log_project, open_log_floor, {1000, 100000}, 0, "2"},
        {"permanent_sort", permanent_sort_project, permanent_sort_floor, {10000, 100000}, 2, "2"},
        {"csv_import", csv_import_project, csv_import_floor, {10000, 100000}, 2, "2"},
        {"month_stat", month_stat_project, month_stat_floor, {100000, 1000000}, 2, "2"},
        {"sorted_walk", sorted_walk_project, sorted_walk_floor, {10000, 100000}, 0, "2"},
        {"open_company", open_company_project, open_company_floor, {}, 0, "2"},
        {"restore", restore_project, restore_floor, {10000, 100000}, 0, "2"},
        {"transfer_export", transfer_export_project, transfer_export_floor, {1000, 10000, 100000}, 0, "2"},
        {"note_transfer", note_transfer_project, note_transfer_floor, {1000, 100000}, 0, "2"},
    };
    const int rc = bench::run(argc, argv, cases, 3);
    bench::printPeakMemory("transfer_export", g_exportMemory, g_exportBytes);
    bench::printPeakMemory("note_transfer", g_noteMemory, g_noteBytes);
    delete g_dir;
    return rc;
}
