// What the benchmarks share: raw SQLite helpers for the floor side, and the runner that
// runs every case's project and floor side, interleaved and repeated, and prints the ratio
// project / floor of each case and size at the end.
#pragma once
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Dates.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace bench {

inline void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        std::exit(1);
    }
}

inline void exec(sqlite3* h, const QString& sql)
{
    exec(h, sql.toUtf8().constData());
}

inline void exec(sqlite3* h, const QByteArray& sql)
{
    exec(h, sql.constData());
}

// A raw connection with the program's collation and functions, as the statements need.
inline sqlite3* rawOpen(const QString& file)
{
    sqlite3* h = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(h, 10000);
    db::sql::registerFunctions(h);
    return h;
}

// A statement prepared or the run ends: a floor that silently does nothing proves nothing.
inline sqlite3_stmt* prepare(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h));
        std::exit(1);
    }
    return st;
}

// Collects each benchmark's time, the median of the repetitions when there are several.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    std::set<std::string> medians;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.error_occurred)
                continue;
            std::string name = r.run_name.str();
            name = name.substr(0, std::min({name.find("/iterations"), name.find("/repeats"), name.find("/manual_time")}));
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                times[name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !medians.count(name))
                times[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate)
                medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// One case: the program's side and the floor's, at each size.
struct Case {
    const char* name;
    void (*project)(benchmark::State&);
    void (*floor)(benchmark::State&);
    std::vector<int64_t> sizes; // empty: one size
    int iterations;             // 0: chosen by the library
    const char* goal;
    bool manualTime = false; // the case sets each iteration's time itself
};

// Runs the cases and prints the table of ratios. Other programs share the machine: unless
// told otherwise every case runs `repetitions` times, the cases interleaved at random, and
// the ratios are taken from the medians.
inline int run(int argc, char** argv, const std::vector<Case>& cases, int repetitions)
{
    // The time zone as the program keeps it from its start.
    rt::keepLocalTimeZone();
    for (const Case& c : cases)
        for (auto [side, f] : {std::pair{"project", c.project}, std::pair{"floor", c.floor}}) {
            auto* b = benchmark::RegisterBenchmark((std::string(c.name) + "/" + side).c_str(), f)
                          ->Unit(benchmark::kMillisecond);
            for (int64_t s : c.sizes)
                b->Arg(s);
            if (c.iterations > 0)
                b->Iterations(c.iterations);
            if (c.manualTime)
                b->UseManualTime();
        }
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string inter = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given = given || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given) {
        args.push_back(reps.data());
        args.push_back(inter.data());
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-16s %8s %12s %12s %8s %6s\n", "case", "size", "project ms", "floor ms", "ratio", "goal");
    for (const Case& c : cases) {
        std::vector<std::string> sizes;
        for (int64_t s : c.sizes)
            sizes.push_back("/" + std::to_string(s));
        if (sizes.empty())
            sizes.push_back("");
        for (const std::string& s : sizes) {
            const std::string p = std::string(c.name) + "/project" + s, f = std::string(c.name) + "/floor" + s;
            if (!reporter.times.count(p) || !reporter.times.count(f))
                continue;
            std::printf("%-16s %8s %12.2f %12.2f %8.2f %6s\n", c.name, s.empty() ? "-" : s.c_str() + 1,
                        reporter.times[p], reporter.times[f], reporter.times[p] / reporter.times[f], c.goal);
        }
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
