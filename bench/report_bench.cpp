// The economy report over a simulated year of minutes (525,600 rows, as `--report` with
// `--seconds 31536000` makes them): the cost of a row, and the heap the report holds at the end,
// which stays bounded (its rows are on disk, the chart keeps at most maxPoints spans).
#include "app/runner/EconomyReport.h"

#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/store/MemoryStore.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using parkhaven::app::EconomyReport;

constexpr std::int64_t kYear = 365 * 24 * 60;

// Minute m of a park that grows: a balance of up to 20 digits, four sources, a purchase an hour.
EconomyReport::Row Minute(std::int64_t m) {
    const std::int64_t inHour = m % 60;
    std::string balance = std::to_string(1'000'000 + m * 7919 + inHour * 104'729);
    balance += std::string(balance.size() < 20 ? 20 - balance.size() : 0, '7');
    return {static_cast<double>(m) * 60.0,
            balance,
            {std::to_string(1200 + m % 97), std::to_string(8000 + m % 89), std::to_string(15000 + m % 83),
             inHour == 0 ? std::to_string(300 * (m / 60 + 1)) : "0"},
            inHour == 59 ? std::to_string(500'000 + m) : "0",
            inHour == 59 ? 1 : 0};
}

void BM_ReportYear(benchmark::State& state) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("parkhaven-report-bench-" + std::to_string(::getpid()));
    std::size_t heldBytes = 0, points = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        const std::size_t before = mallinfo2().uordblks;
        EconomyReport report(folder);
        for (std::int64_t m = 0; m < kYear; ++m) {
            report.Record(Minute(m));
        }
        heldBytes = mallinfo2().uordblks - before;
        points = report.Points().size();
        engine::MemoryStore store;
        engine::Engine engine(store, {});
        std::string error;
        if (!report.Finish(engine, error)) {
            state.SkipWithError(error.c_str());
        }
    }
    std::filesystem::remove_all(folder);
    state.counters["rows"] = static_cast<double>(kYear);
    state.counters["points"] = static_cast<double>(points);
    state.counters["heap_kB"] = static_cast<double>(heldBytes) / 1024.0;
    state.counters["per_row"] =
        benchmark::Counter(static_cast<double>(kYear),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReportYear)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
