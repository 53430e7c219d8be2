// Benchmarks of the database layer, each next to the same work done with the raw SQLite
// C API in the same run (the floor); the ratio layer / floor is printed at the end.
//
//   dynaset_walk     open a dynaset over 100,000 products and read number and price of each
//   find_first       FindFirst by product number in that dynaset (raw: the same lookup query)
//   order_by_nordic  ORDER BY Nimike with the NORDIC collation over 100,000 names, read all
//   group_by_stat    a GROUP BY statistic in the classic dialect over 1,000,000 order rows
//                    (raw: the translated statement; raw_native: a hand-written SQLite query)
//   addnew_10000     10,000 AddNew/Update in one transaction (raw: prepared INSERTs)
//   open_write       open the database, change a product and add a row in one transaction,
//                    close (raw: the same on a connection of its own)
#include "BenchSupport.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <random>

namespace {

QTemporaryDir* g_dir = nullptr;
QString g_path;
QString g_company; // a small company database of its own, for opening it

const char* kStatistic =
    "SELECT Tuotenumero, Sum([Määrä]) AS MääräYht, Sum([brutto e]) AS Summa FROM Myyntitilausrivit "
    "WHERE CDate([Tilauspäivä]) BETWEEN DateValue('1.1.2024') AND DateValue('31.12.2024') "
    "GROUP BY Tuotenumero ORDER BY Tuotenumero";

using bench::exec;

void makeData()
{
    g_dir = new QTemporaryDir(QDir::tempPath() + "/korvio-bench-XXXXXX");
    g_path = g_dir->filePath("bench.kvx");
    db::Database d = db::CreateDatabase(g_path);
    auto table = [&](const QString& name, std::initializer_list<std::pair<const char*, db::FieldType>> cols) {
        db::TableDef td = d.CreateTableDef(name);
        for (const auto& c : cols)
            td.Fields().Append(td.CreateField(QString::fromUtf8(c.first), c.second));
        d.getTableDefs().Append(td);
    };
    table("Tuotteet", {{"Tuotenumero", db::dbText}, {"Nimike", db::dbText}, {"Myyntihinta", db::dbDouble},
                       {"Varastossa kpl", db::dbDouble}, {"Muistio1", db::dbMemo}});
    table("Uudet", {{"Tuotenumero", db::dbText}, {"Nimike", db::dbText}, {"Myyntihinta", db::dbDouble},
                    {"Varastossa kpl", db::dbDouble}, {"Muistio1", db::dbMemo}});
    table("Myyntitilausrivit", {{"Tuotenumero", db::dbText}, {"Tilauspäivä", db::dbText}, {"Määrä", db::dbDouble},
                                {"brutto e", db::dbDouble}, {"Tila", db::dbText}});
    sqlite3* h = d.handle();
    std::mt19937 rng(42);
    const char* syllables[] = {"ka", "lo", "mä", "ri", "ön", "sa", "tu", "vi", "ää", "ne", "å", "pe"};
    exec(h, "BEGIN");
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Tuotteet VALUES (?,?,?,?,NULL)", -1, &st, nullptr);
        for (int i = 0; i < 100000; ++i) {
            char num[16];
            std::snprintf(num, sizeof num, "P%06d", i);
            std::string name;
            for (int k = 0; k < 4; ++k)
                name += syllables[rng() % 12];
            if (rng() % 2)
                name[0] = char(std::toupper(name[0]));
            sqlite3_bind_text(st, 1, num, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, (rng() % 100000) / 100.0);
            sqlite3_bind_double(st, 4, rng() % 500);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h, "INSERT INTO Myyntitilausrivit VALUES (?,?,?,?,'myyntitilaus')", -1, &st, nullptr);
        for (int i = 0; i < 1000000; ++i) {
            char num[16], date[16];
            std::snprintf(num, sizeof num, "P%06d", int(rng() % 2000));
            std::snprintf(date, sizeof date, "%d.%d.%d", int(rng() % 28 + 1), int(rng() % 12 + 1), 2023 + int(rng() % 2));
            sqlite3_bind_text(st, 1, num, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, date, -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, rng() % 10 + 1);
            sqlite3_bind_double(st, 4, (rng() % 10000) / 100.0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
    }
    exec(h, "COMMIT");
    d.Close();
    g_company = g_dir->filePath("yritys.kvx");
    {
        db::Database c = db::CreateDatabase(g_company);
        c.Execute("CREATE TABLE Tuotteet (Tuotenumero TEXT(20), Nimike TEXT(255), [Varastossa kpl] DOUBLE)");
        c.Execute("CREATE TABLE Kirjaukset (Tuotenumero TEXT(20), Selite TEXT(255))");
        c.BeginTrans();
        for (int i = 0; i < 1000; ++i)
            c.executeWith("INSERT INTO Tuotteet VALUES (?, 'Tuote', 0)", {QStringLiteral("P%1").arg(i)});
        c.CommitTrans();
        c.ensureKeyIndex("Tuotteet", "Tuotenumero");
    }
    // Read the whole file once so that neither side of the first case meets a cold cache.
    QFile f(g_path);
    if (f.open(QIODevice::ReadOnly))
        while (!f.read(1 << 20).isEmpty()) {
        }
}

sqlite3* rawOpen()
{
    return bench::rawOpen(g_path);
}

// ---- dynaset walk ----

void dynaset_walk_layer(benchmark::State& state)
{
    db::Database d = db::OpenDatabase(g_path);
    for (auto _ : state) {
        db::Recordset rs = d.OpenRecordset("Tuotteet", db::dbOpenDynaset);
        double sum = 0;
        qsizetype chars = 0;
        db::Field num = rs["Tuotenumero"];
        db::Field price = rs["Myyntihinta"];
        for (; !rs.Eof(); rs.MoveNext()) {
            chars += num.Value().toString().size();
            sum += price.Value().toDouble();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
}

void dynaset_walk_raw(benchmark::State& state)
{
    sqlite3* h = rawOpen();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM Tuotteet", -1, &st, nullptr);
        double sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0)).size();
            sum += sqlite3_column_double(st, 2);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_close(h);
}

// ---- FindFirst ----

void find_first_layer(benchmark::State& state)
{
    db::Database d = db::OpenDatabase(g_path);
    db::Recordset rs = d.OpenRecordset("Tuotteet", db::dbOpenDynaset);
    int i = 0;
    for (auto _ : state) {
        const QString key = QStringLiteral("P%1").arg(10000 + (i++ * 7919) % 80000, 6, 10, QLatin1Char('0'));
        rs.FindFirst(QStringLiteral("Tuotenumero = '%1'").arg(key));
        benchmark::DoNotOptimize(rs["Nimike"].Value());
    }
}

void find_first_raw(benchmark::State& state)
{
    sqlite3* h = rawOpen();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT Nimike FROM Tuotteet WHERE Tuotenumero = ?", -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        const QByteArray key = QStringLiteral("P%1").arg(10000 + (i++ * 7919) % 80000, 6, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// ---- ORDER BY with NORDIC ----

void order_by_nordic_layer(benchmark::State& state)
{
    db::Database d = db::OpenDatabase(g_path);
    for (auto _ : state) {
        db::Recordset rs = d.OpenRecordset("SELECT Nimike FROM Tuotteet ORDER BY Nimike", db::dbOpenSnapshot);
        qsizetype chars = 0;
        db::Field name = rs["Nimike"];
        for (; !rs.Eof(); rs.MoveNext())
            chars += name.Value().toString().size();
        benchmark::DoNotOptimize(chars);
    }
}

void order_by_nordic_raw(benchmark::State& state)
{
    sqlite3* h = rawOpen();
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        // In the Finnish order, as the layer sorts texts: the raw connection has the same
        // NORDIC collation registered (bench::rawOpen).
        sqlite3_prepare_v2(h, "SELECT Nimike FROM Tuotteet ORDER BY Nimike COLLATE NORDIC", -1, &st, nullptr);
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            chars += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0)).size();
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_close(h);
}

// The floor must sort as the layer does: the two orders are compared name by name once,
// before anything is timed.
void checkNordicOrder()
{
    QStringList layer, raw;
    {
        db::Database d = db::OpenDatabase(g_path);
        db::Recordset rs = d.OpenRecordset("SELECT Nimike FROM Tuotteet ORDER BY Nimike", db::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            layer << rs["Nimike"].Value().toString();
    }
    sqlite3* h = rawOpen();
    sqlite3_stmt* st = bench::prepare(h, "SELECT Nimike FROM Tuotteet ORDER BY Nimike COLLATE NORDIC");
    while (sqlite3_step(st) == SQLITE_ROW)
        raw << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(h);
    if (layer != raw) {
        std::fprintf(stderr, "order_by_nordic: the floor sorts otherwise than the layer\n");
        std::exit(1);
    }
}

// ---- GROUP BY statistic ----

void walkStatistic(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(h));
        std::exit(1);
    }
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sum += sqlite3_column_double(st, 2);
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sum);
}

void group_by_stat_layer(benchmark::State& state)
{
    db::Database d = db::OpenDatabase(g_path);
    for (auto _ : state) {
        db::Recordset rs = d.OpenRecordset(QString::fromUtf8(kStatistic), db::dbOpenSnapshot);
        double sum = 0;
        for (; !rs.Eof(); rs.MoveNext()) {
            benchmark::DoNotOptimize(rs[0].Value().toString());
            sum += rs[2].Value().toDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void group_by_stat_raw(benchmark::State& state)
{
    sqlite3* h = rawOpen();
    const QByteArray sql = db::sql::translate(h, QString::fromUtf8(kStatistic)).sql.toUtf8();
    for (auto _ : state)
        walkStatistic(h, sql.constData());
    sqlite3_close(h);
}

void group_by_stat_raw_native(benchmark::State& state)
{
    // What one would write for SQLite by hand over "d.m.yyyy" texts: the year is the last
    // four characters, and the period is the whole of 2024.
    sqlite3* h = rawOpen();
    for (auto _ : state)
        walkStatistic(h, "SELECT Tuotenumero, sum(\"Määrä\"), sum(\"brutto e\") FROM Myyntitilausrivit "
                         "WHERE substr(\"Tilauspäivä\", -4) = '2024' GROUP BY Tuotenumero ORDER BY Tuotenumero");
    sqlite3_close(h);
}

// ---- AddNew/Update ----

void addnew_10000_layer(benchmark::State& state)
{
    db::Database d = db::OpenDatabase(g_path);
    for (auto _ : state) {
        state.PauseTiming();
        d.Execute("DELETE FROM Uudet");
        state.ResumeTiming();
        db::Recordset rs = d.OpenRecordset("Uudet", db::dbOpenDynaset);
        d.BeginTrans();
        for (int i = 0; i < 10000; ++i) {
            rs.AddNew();
            rs["Tuotenumero"] = QStringLiteral("N%1").arg(i);
            rs["Nimike"] = QStringLiteral("Uusi tuote");
            rs["Myyntihinta"] = i * 0.5;
            rs["Varastossa kpl"] = 1.0;
            rs.Update();
        }
        d.CommitTrans();
    }
}

void addnew_10000_raw(benchmark::State& state)
{
    sqlite3* h = rawOpen();
    sqlite3_busy_timeout(h, 10000);
    for (auto _ : state) {
        state.PauseTiming();
        exec(h, "DELETE FROM Uudet");
        state.ResumeTiming();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Uudet (Tuotenumero, Nimike, Myyntihinta, \"Varastossa kpl\") VALUES (?,?,?,?)", -1, &st, nullptr);
        exec(h, "BEGIN");
        for (int i = 0; i < 10000; ++i) {
            const QByteArray num = QStringLiteral("N%1").arg(i).toUtf8();
            const QByteArray name = QStringLiteral("Uusi tuote").toUtf8();
            sqlite3_bind_text(st, 1, num.constData(), int(num.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, i * 0.5);
            sqlite3_bind_double(st, 4, 1.0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        exec(h, "COMMIT");
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
}

// ---- opening a database and a small write transaction ----
// What a routine that opens the company database for itself does: the file opened (its folder
// reached and held, HeldFolders.cpp), one product's stock changed and a row added in one
// transaction (its journal made, synced and removed through the held folder), the file closed.

void open_write_layer(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        db::Database d = db::OpenDatabase(g_company);
        d.BeginTrans();
        d.executeWith("UPDATE Tuotteet SET [Varastossa kpl] = [Varastossa kpl] + 1 WHERE Tuotenumero = ?",
                      {QStringLiteral("P%1").arg(i % 1000)});
        d.executeWith("INSERT INTO Kirjaukset (Tuotenumero, Selite) VALUES (?, 'Kirjaus')",
                      {QStringLiteral("P%1").arg(i % 1000)});
        d.CommitTrans();
        d.Close();
        ++i;
    }
}

void open_write_raw(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        sqlite3* h = bench::rawOpen(g_company);
        exec(h, "BEGIN IMMEDIATE");
        const QByteArray key = QStringLiteral("P%1").arg(i % 1000).toUtf8();
        sqlite3_stmt* st = bench::prepare(
            h, "UPDATE Tuotteet SET \"Varastossa kpl\" = \"Varastossa kpl\" + 1 WHERE Tuotenumero = ?1 COLLATE NOCASE");
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        st = bench::prepare(h, "INSERT INTO Kirjaukset (Tuotenumero, Selite) VALUES (?1, 'Kirjaus')");
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_finalize(st);
        exec(h, "COMMIT");
        sqlite3_close(h);
        ++i;
    }
}

// ---- a table copied out of a database from outside the company ----
// What the transfer import and the register merge do with the file they are given: its
// table's columns and rows, nothing else of it, into a new file of their own.

QString outsideTarget()
{
    return g_dir->filePath("ulkoa.kvx");
}

void outside_copy_layer(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(outsideTarget());
        state.ResumeTiming();
        db::copyOutsideTables(g_path, outsideTarget(), {QStringLiteral("Tuotteet")});
    }
}

// The same safe copy written for SQLite by hand: the source on a connection of its own, read
// only, with triggers, views and untrusted schema off and values limited to 16 MB, its stored
// columns' rows bound one by one into the new file in one transaction (never attached to the
// writing connection).
void outside_copy_raw(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(outsideTarget());
        state.ResumeTiming();
        sqlite3* src = nullptr;
        sqlite3_open_v2(g_path.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_db_config(src, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(src, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(src, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(src, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        sqlite3_limit(src, SQLITE_LIMIT_LENGTH, 16 * 1024 * 1024);
        sqlite3* h = bench::rawOpen(outsideTarget());
        exec(h, "BEGIN");
        exec(h, "CREATE TABLE Tuotteet (Tuotenumero TEXT, Nimike TEXT, Myyntihinta DOUBLE, "
                "\"Varastossa kpl\" DOUBLE, Muistio1 TEXT)");
        sqlite3_stmt* read = bench::prepare(
            src, "SELECT Tuotenumero, Nimike, Myyntihinta, \"Varastossa kpl\", Muistio1 FROM Tuotteet ORDER BY rowid");
        sqlite3_stmt* write = bench::prepare(h, "INSERT INTO Tuotteet VALUES (?,?,?,?,?)");
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int i = 0; i < 5; ++i)
                sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        exec(h, "COMMIT");
        sqlite3_close(h);
        sqlite3_close(src);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    makeData();
    checkNordicOrder();
    const std::vector<bench::Case> cases = {
        {"dynaset_walk", dynaset_walk_layer, dynaset_walk_raw, {}, 0, "2"},
        {"find_first", find_first_layer, find_first_raw, {}, 0, "2"},
        {"order_by_nordic", order_by_nordic_layer, order_by_nordic_raw, {}, 0, "2"},
        {"group_by_stat", group_by_stat_layer, group_by_stat_raw, {}, 3, "2"},
        // Against what one would write for SQLite by hand.
        {"group_by_native", group_by_stat_layer, group_by_stat_raw_native, {}, 3, "-"},
        {"addnew_10000", addnew_10000_layer, addnew_10000_raw, {}, 0, "2"},
        {"outside_copy", outside_copy_layer, outside_copy_raw, {}, 0, "2"},
        {"open_write", open_write_layer, open_write_raw, {}, 0, "2"},
    };
    const int rc = bench::run(argc, argv, cases, 5);
    delete g_dir;
    return rc;
}
