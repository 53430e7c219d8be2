// What the benchmarks share: raw SQLite helpers for the floor side, and the runner that
// runs every case's project and floor side as pairs, round after round, and prints the
// ratio project / floor of each case and size at the end.
#pragma once
#include "platform/db/SqlDialect.h"
#include "platform/runtime/Dates.h"

#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <random>
#include <regex>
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

// The first column of the first row of `sql` (a count, say) on the file, read straight from SQLite.
inline qint64 scalar(const QString& file, const char* sql)
{
    sqlite3* h = rawOpen(file);
    sqlite3_stmt* st = prepare(h, sql);
    sqlite3_step(st);
    const qint64 n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    return n;
}

// The resident memory of the process in kB ("VmRSS:"), or its peak since the last resetPeak()
// ("VmHWM:"); -1 without /proc.
inline long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The memory of a case's runs by side ("project", "floor") and size, in kB: the highest peak of
// the process's resident memory in a run, and that peak above what it held as the run began.
struct PeakMemory {
    long peakKb = 0;
    long growthKb = 0;
};
using CaseMemory = std::map<std::string, std::map<int64_t, PeakMemory>>;

// One run of `work`, timed, with the peak of the process's resident memory taken around it into
// `memory` under the side and the state's size.
template <typename F>
void withPeakMemory(benchmark::State& state, CaseMemory& memory, const char* side, F&& work)
{
    state.PauseTiming();
    // What the other side freed goes back to the system, so that each side's figures are its own.
    malloc_trim(0);
    resetPeak();
    const long before = statusKb("VmRSS:");
    state.ResumeTiming();
    work();
    state.PauseTiming();
    const long peak = statusKb("VmHWM:");
    PeakMemory& m = memory[side][state.range(0)];
    m.peakKb = std::max(m.peakKb, peak);
    m.growthKb = std::max(m.growthKb, peak - before);
    state.ResumeTiming();
}

// Prints each size's memory of both sides beside the size of the file the case made.
inline void printPeakMemory(const char* name, const CaseMemory& memory, const std::map<int64_t, qint64>& fileBytes)
{
    if (!memory.count("project") || !memory.count("floor"))
        return;
    const auto& floor = memory.at("floor");
    for (const auto& [size, p] : memory.at("project")) {
        if (!floor.count(size))
            continue;
        const PeakMemory& f = floor.at(size);
        const auto bytes = fileBytes.find(size);
        std::printf("%s %lld: file %.1f MB; peak resident memory %.1f MB (%.1f MB above the run's start), "
                    "floor %.1f MB (%.1f MB above)\n",
                    name, (long long)size, bytes == fileBytes.end() ? 0.0 : bytes->second / 1048576.0,
                    p.peakKb / 1024.0, p.growthKb / 1024.0, f.peakKb / 1024.0, f.growthKb / 1024.0);
    }
}

// Collects each benchmark's time per round: every call of the library runs one benchmark
// once, and the runner tells which round it belongs to.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    int round = 0;
    std::map<std::string, std::map<int, double>> times; // name, round: real time
    bool ReportContext(const Context& context) override
    {
        // Printed once, not before every single run.
        if (m_contextShown)
            return true;
        m_contextShown = true;
        return ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration)
                continue;
            std::string name = r.run_name.str();
            name = name.substr(0, std::min({name.find("/iterations"), name.find("/repeats"), name.find("/manual_time")}));
            times[name][round] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    bool m_contextShown = false;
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

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Runs the cases and prints the table of ratios. Other programs share the machine and its
// speed drifts from second to second, so the two sides of a case are measured as pairs: in
// each round every case and size runs its program side and its floor side back to back (which
// first alternates from round to round, the pairs in a shuffled order), and a case's ratio is
// the median of its rounds' ratios. Its times are the medians of each side. The rounds are
// `repetitions` unless --benchmark_repetitions gives their number; --benchmark_filter picks
// the cases as usual (matched against "case/side/size").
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
    std::vector<char*> args;
    int rounds = repetitions;
    std::string filter = ".";
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--benchmark_repetitions=", 0) == 0)
            rounds = std::max(1, std::atoi(a.c_str() + 24));
        else if (a.rfind("--benchmark_filter=", 0) == 0)
            filter = a.substr(19);
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    const std::regex picked(filter);

    // The pairs: a case at one size, the names of its two sides.
    struct Pair {
        const Case* c;
        std::string size, project, floor;
    };
    std::vector<Pair> pairs;
    for (const Case& c : cases) {
        std::vector<std::string> sizes;
        for (int64_t s : c.sizes)
            sizes.push_back("/" + std::to_string(s));
        if (sizes.empty())
            sizes.push_back("");
        for (const std::string& s : sizes) {
            Pair p{&c, s, std::string(c.name) + "/project" + s, std::string(c.name) + "/floor" + s};
            if (std::regex_search(p.project, picked) || std::regex_search(p.floor, picked))
                pairs.push_back(p);
        }
    }
    RatioReporter reporter;
    std::mt19937 shuffle(20261216);
    for (int r = 0; r < rounds; ++r) {
        reporter.round = r;
        std::vector<Pair> order = pairs;
        std::shuffle(order.begin(), order.end(), shuffle);
        for (const Pair& p : order) {
            const std::string first = r % 2 ? p.floor : p.project, second = r % 2 ? p.project : p.floor;
            for (const std::string& name : {first, second})
                if (std::regex_search(name, picked))
                    benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "(/|$)");
        }
    }

    std::printf("\n%-16s %8s %12s %12s %8s %6s\n", "case", "size", "project ms", "floor ms", "ratio", "goal");
    for (const Pair& p : pairs) {
        const auto& pt = reporter.times[p.project];
        const auto& ft = reporter.times[p.floor];
        if (pt.empty() || ft.empty())
            continue;
        std::vector<double> pv, fv, ratios;
        for (const auto& [r, t] : pt)
            pv.push_back(t);
        for (const auto& [r, t] : ft)
            fv.push_back(t);
        for (const auto& [r, t] : pt)
            if (ft.count(r) && ft.at(r) > 0)
                ratios.push_back(t / ft.at(r));
        std::printf("%-16s %8s %12.2f %12.2f %8.2f %6s\n", p.c->name, p.size.empty() ? "-" : p.size.c_str() + 1,
                    median(pv), median(fv), median(ratios), p.c->goal);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
