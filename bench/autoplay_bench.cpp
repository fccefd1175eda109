// Long runs as the headless runner plays them: through the loading screen, offline, nothing drawn
// (the figures' legs rest), every frame stepped at 50 a second.
// BM_AutoplayTenHours: ten hours of game time on a fresh park, `--autoplay POLICY --report DIR`:
// the autoplay's taps and clicks and the report's row a minute. The goal is ten hours in under a
// minute of wall time. The counters show what the traffic earned (parked cars, tickets and
// visits paid) and the purchases made.
// BM_GrownParkHour: an hour of the README's grown park (the rows of docs/grown-park.sql: every
// island bought, every item at its last stage), played by nobody, then by the autoplay's
// "cheapest" policy. Goals: the hour under 0.7 s; with the autoplay at most 1.5 times that.
#include "BenchSave.h"
#include "app/runner/Autoplay.h"
#include "app/runner/EconomyReport.h"
#include "app/runner/Runner.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace parkhaven::app;
using parkhaven::CoinSource;
using parkhaven::GameManager;

// A run as `parkhaven --headless --offline` starts it: the loading screen first, then the park.
struct Run {
    explicit Run(engine::MemoryStore& store) : engine(store, Options()) {
        parkhaven::content::RegisterScenes(engine);
        engine.LoadScene(parkhaven::content::loadingScene);
    }
    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.offline = true; // a connectivity check would time the network, not the game
        options.poseFigures = false;
        return options;
    }
    // Plays `seconds` of game time, by the autoplay's policy when given.
    void Play(double seconds, const AutoplayPolicy* policy, EconomyReport* report = nullptr) {
        std::optional<Autoplay> autoplay;
        if (policy) {
            autoplay.emplace(*policy);
        }
        std::string error;
        const bool ok = RunTimeline(
            engine, Script{}, seconds, [](engine::Engine& e) { e.Step(headlessFrame); },
            [&](double) {
                if (report) {
                    report->AfterFrame(engine);
                }
            },
            error,
            autoplay
                ? std::function<bool(ScriptContext&, std::string&)>(
                      [&autoplay](ScriptContext& c, std::string& e) { return autoplay->BeforeFrame(c, e); })
                : nullptr);
        if (!ok) {
            throw std::runtime_error(error);
        }
    }
    const GameManager& Controller() {
        return *engine.ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
    }
    engine::Engine engine;
};

void BM_AutoplayTenHours(benchmark::State& state) {
    const auto policy = static_cast<AutoplayPolicy>(state.range(0));
    for (auto _ : state) {
        engine::MemoryStore store;
        Run run(store);
        EconomyReport report;
        run.Play(10 * 3600.0, &policy, &report);
        benchmark::DoNotOptimize(report.Points().size());
        const auto& tally = run.Controller().tally;
        state.counters["parked"] = static_cast<double>(tally.Of(CoinSource::Parking).count);
        state.counters["tickets"] = static_cast<double>(tally.Of(CoinSource::Tickets).count);
        state.counters["visits"] = static_cast<double>(tally.Of(CoinSource::Visits).count);
        state.counters["purchases"] = static_cast<double>(tally.Of(CoinSource::Purchases).count);
    }
    state.SetLabel(AutoplayPolicies()[static_cast<std::size_t>(state.range(0))].name);
}
BENCHMARK(BM_AutoplayTenHours)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_GrownParkHour(benchmark::State& state) {
    const bool autoplay = state.range(0) == 1;
    const AutoplayPolicy cheapest = AutoplayPolicy::CheapestFirst;
    for (auto _ : state) {
        state.PauseTiming();
        engine::MemoryStore store;
        bench::LoadSaveRows(PARKHAVEN_DOCS "/grown-park.sql", store);
        auto run = std::make_unique<Run>(store);
        state.ResumeTiming();
        run->Play(3600.0, autoplay ? &cheapest : nullptr);
        state.PauseTiming();
        state.counters["tileRebuilds"] = static_cast<double>(run->engine.GetNavigation().TileRebuilds());
        state.counters["visits"] = static_cast<double>(run->Controller().tally.Of(CoinSource::Visits).count);
        run.reset(); // the scene's end is not the hour's
        state.ResumeTiming();
    }
    state.SetLabel(autoplay ? "cheapest" : "nobody playing");
}
BENCHMARK(BM_GrownParkHour)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
