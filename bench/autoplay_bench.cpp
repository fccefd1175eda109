// The autoplay's ten hours of game time on a fresh park, as `--headless --autoplay POLICY
// --report DIR` runs them: every frame stepped, the autoplay's taps and clicks, the report's
// row a minute. The goal is ten hours in under a minute of wall time.
#include "app/runner/Autoplay.h"
#include "app/runner/EconomyReport.h"
#include "app/runner/Runner.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

#include <benchmark/benchmark.h>

namespace {

using namespace parkhaven::app;

void BM_AutoplayTenHours(benchmark::State& state) {
    const auto policy = static_cast<AutoplayPolicy>(state.range(0));
    for (auto _ : state) {
        engine::MemoryStore store;
        // No network: a connectivity check would time the network's answer, not the game.
        engine::EngineOptions options;
        options.offline = true;
        engine::Engine engine(store, options);
        engine.LoadScene(parkhaven::content::BuildGamePlay(engine));
        Autoplay autoplay(policy);
        EconomyReport report;
        std::string error;
        RunTimeline(
            engine, Script{}, 10 * 3600.0, [](engine::Engine& e) { e.Step(headlessFrame); },
            [&](double) { report.AfterFrame(engine); }, error,
            [&](ScriptContext& c, std::string& e) { return autoplay.BeforeFrame(c, e); });
        benchmark::DoNotOptimize(report.Points().size());
    }
    state.SetLabel(AutoplayPolicies()[static_cast<std::size_t>(state.range(0))].name);
}
BENCHMARK(BM_AutoplayTenHours)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
