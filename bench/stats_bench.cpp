// The office panel's stats tab on the real park with a played hour of statistics: the renderer's
// CPU time for a frame with the tab open against the same frame with the panel closed (the
// difference is what the tab costs; the goal is under 0.2 ms), and the game's refresh of the tab
// (once a second while it is open). The frames need a display; run under Xvfb:
//
//     xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/stats_bench
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"
#include "profile/Preferences.h"
#include "stats/ParkStatistics.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/Window.h"
#include "app/window/gl/Gl.h"
#endif

namespace {

using parkhaven::GameManager;
using parkhaven::IncomeSource;

// Six islands open and an hour of play in the statistics, every source earning each minute.
struct Park {
    Park() : engine(store) {
        parkhaven::Preferences profile(store);
        profile.SetScore(std::string(40, '7'));
        profile.SetUnlockLevel(6);
        for (const char* flag : {"t0", "t1", "t2", "t3", "t5"}) {
            store.SetInt(flag, 1);
        }
        parkhaven::ParkStatistics played;
        for (int minute = 0; minute < 75; ++minute) {
            for (int source = 0; source < 5; ++source) {
                const double coins = 1000.0 * (1 + source) * (1.0 + 0.5 * std::sin(minute * 0.2 + source));
                played.Earned(static_cast<IncomeSource>(source),
                              std::to_string(static_cast<long long>(coins)));
            }
            for (int n = 1; n <= 6; ++n) {
                played.VisitorServed(n);
            }
            played.Advance(60.0);
        }
        played.Save(store);
        engine.LoadScene(parkhaven::content::BuildGamePlay(engine));
        engine.Step(0.02);
        gm = engine.ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
    }
    void OpenStatsTab() {
        gm->OnClickitem(103);
        gm->OnSelectTabFromOfficePanel(2);
    }
    engine::MemoryStore store;
    engine::Engine engine;
    GameManager* gm;
};

void BM_RefreshStatsTab(benchmark::State& state) {
    Park park;
    park.OpenStatsTab();
    for (auto _ : state) {
        park.gm->UpdateStatsTab();
    }
}
BENCHMARK(BM_RefreshStatsTab)->Unit(benchmark::kMicrosecond);

#ifdef PARKHAVEN_HAS_WINDOW

parkhaven::Window* BenchWindow() {
    static std::unique_ptr<parkhaven::Window> window = [] {
        parkhaven::WindowOptions options;
        options.width = 540;
        options.height = 960;
        options.hidden = true;
        options.sound = false;
        auto made = std::make_unique<parkhaven::Window>(options);
        return made->Open() ? std::move(made) : nullptr;
    }();
    return window.get();
}

// Argument 0: the park with no panel open; 1: the stats tab open; 2: the office's build tab open. Time: the
// renderer's own CPU work for the frame (see render_bench).
void BM_DrawFrame(benchmark::State& state) {
    parkhaven::Window* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no display for a window: run under xvfb-run");
        return;
    }
    Park park;
    if (state.range(0) == 1) {
        park.OpenStatsTab();
    } else if (state.range(0) == 2) {
        park.gm->OnClickitem(103);
    }
    window->Draw(park.engine); // the first frame fills the glyph atlas
    for (auto _ : state) {
        glFinish();
        const parkhaven::FrameStats stats = window->Draw(park.engine);
        state.SetIterationTime(stats.prepareSeconds);
    }
    const char* labels[] = {"no panel", "stats tab open", "build tab open"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_DrawFrame)->DenseRange(0, 2)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

#endif

} // namespace

BENCHMARK_MAIN();
