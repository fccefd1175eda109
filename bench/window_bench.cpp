// The busy park in the window, as the README's picture shows it (docs/busy-park.sql and
// docs/busy-park.script: three islands, two and a half minutes of traffic, zoomed in a little), at
// 540 x 960 on the display in $DISPLAY. Each frame is a whole one: a step of the game, the draw,
// the swap, and GL's work finished (a software GPU such as Mesa's llvmpipe does it on the CPU).
// Run it under Xvfb:
//
//     xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/window_bench
//
// BM_BusyParkFrame/SAMPLES/SHADOW: with SAMPLES of multisampling and a shadow map of SHADOW
// texels a side; the game's own choice is the first. Counters: frame_ms (the whole frame's wall
// time), cpu_ms (the CPU time of all the game's threads a frame), vertices (the vertices the
// draws hand to GL: the meshes' triangles' corners times their instances, every pass, shadows
// too), draw_calls and shapes (the solids in view of the frame).
// Goals: a frame under 16.7 ms, under 250 k vertices a frame.
#include "BenchSave.h"
#include "app/runner/Runner.h"
#include "app/runner/Script.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/Window.h"
#include "app/window/gl/Gl.h"
#endif

namespace {

using namespace parkhaven::app;

// The busy park after its script, as the README's screenshot run plays it (headless here: only
// the frames measured are drawn).
struct BusyPark {
    BusyPark() : engine(store, Options()) {
        bench::LoadSaveRows(PARKHAVEN_DOCS "/busy-park.sql", store);
        parkhaven::content::RegisterScenes(engine);
        engine.LoadScene(parkhaven::content::loadingScene);
        const Script script = LoadScript(PARKHAVEN_DOCS "/busy-park.script");
        if (!script.error.empty()) {
            throw std::runtime_error(script.error);
        }
        std::string error;
        if (!RunTimeline(
                engine, script, script.Length(), [](engine::Engine& e) { e.Step(headlessFrame); }, {},
                error)) {
            throw std::runtime_error(error);
        }
    }
    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.offline = true;
        options.seed = 1;
        return options;
    }
    engine::MemoryStore store;
    engine::Engine engine;
};

#ifdef PARKHAVEN_HAS_WINDOW

void BM_BusyParkFrame(benchmark::State& state) {
    parkhaven::WindowOptions options;
    options.sound = false;
    options.title = "Parkhaven: window_bench";
    options.samples = static_cast<int>(state.range(0));
    options.shadowMapSize = static_cast<int>(state.range(1));
    auto park = std::make_unique<BusyPark>();
    parkhaven::Window window(options);
    if (!window.Open()) {
        state.SkipWithError("no display for a window: run under xvfb-run");
        return;
    }
    parkhaven::FrameStats stats;
    double seconds = 0.0;
    for (int i = 0; i < 10; ++i) { // the first frames build the glyphs and pictures
        park->engine.Step(1.0 / 60.0);
        window.Draw(park->engine);
        window.Present();
    }
    glFinish();
    timespec cpuStart{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuStart);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        park->engine.Step(1.0 / 60.0);
        stats = window.Draw(park->engine);
        window.Present();
        glFinish();
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(frame);
        seconds += frame;
    }
    timespec cpuEnd{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpuEnd);
    const double cpu = static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) +
                       static_cast<double>(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-9;
    state.counters["frame_ms"] = seconds / static_cast<double>(state.iterations()) * 1e3;
    // The CPU time of all the game's threads a frame (Mesa's software GPU runs on several): what
    // the frame costs whatever else the machine runs; the X server's copy of the picture is not in it.
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
    state.counters["vertices"] = static_cast<double>(stats.vertices);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shapes"] = static_cast<double>(stats.shapes);
    window.Close();
}

#else

void BM_BusyParkFrame(benchmark::State& state) {
    state.SkipWithError("this build has no window (PARKHAVEN_WINDOW is off)");
}

#endif

} // namespace

// The game's choice first (-1: multisampling when the GPU is a real one, none on a software
// one; a shadow map of 1024 texels), then what each part costs: 0, 2 and 4 samples, shadow maps
// of 512 to 2048 texels.
BENCHMARK(BM_BusyParkFrame)
    ->Args({-1, 1024})
    ->Args({0, 512})
    ->Args({0, 2048})
    ->Args({2, 1024})
    ->Args({4, 1024})
    ->Args({4, 2048})
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
