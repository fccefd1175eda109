// The renderer's frame at 100, 1,000 and 10,000 moving objects: the time the renderer takes on
// the CPU to draw a frame (walking the scene, sorting and packing instances, uploading them and
// handing the draws to GL), as a ratio to the 100-object frame, with its draw calls. The window is a small
// hidden one on the display in $DISPLAY; run it under Xvfb:
//
//     xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/render_bench
//
// BM_GatherScene times the walk over the scene alone, which needs no display.
#include "engine/Engine.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/FrameContents.h"
#include "app/window/Window.h"
#include "app/window/gl/Gl.h"
#endif

namespace {

// A park of `count` moving objects, a third of them cars (boxes), the rest visitors (capsules),
// one in ten see-through, on a square of ground seen from above by a perspective camera.
struct MovingPark {
    explicit MovingPark(int count) : engine(store) {
        auto scene = std::make_unique<engine::Scene>("Bench");
        engine::Object* camera = scene->Create("Main Camera");
        camera->transform.position = {0.0f, 140.0f, -140.0f};
        camera->transform.rotation = engine::CameraMath::LookRotation(-camera->transform.position);
        camera->AddComponent<engine::Camera>();
        scene->Create("Light")->AddComponent<engine::DirectionalLight>();
        engine::Object* ground = scene->Create("Ground");
        ground->transform.scale = {220.0f, 1.0f, 220.0f};
        ground->AddComponent<engine::Shape>(engine::ShapeKind::Plane, glm::vec4(0.42f, 0.74f, 0.33f, 1.0f));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            engine::Object* mover = scene->Create("Mover");
            const float x = (static_cast<float>(i % side) / static_cast<float>(side) - 0.5f) * 200.0f;
            const float z = (static_cast<float>(i / side) / static_cast<float>(side) - 0.5f) * 200.0f;
            mover->transform.position = {x, 0.8f, z};
            const bool car = i % 3 == 0;
            mover->transform.scale = car ? glm::vec3(1.2f, 0.8f, 2.2f) : glm::vec3(0.5f, 1.6f, 0.5f);
            mover->AddComponent<engine::Shape>(car ? engine::ShapeKind::Box : engine::ShapeKind::Capsule,
                                               glm::vec4(0.9f, 0.3f + 0.5f * static_cast<float>(i % 7) / 7.0f,
                                                         0.3f, i % 10 == 0 ? 0.6f : 1.0f));
            movers.push_back(mover);
        }
        engine.LoadScene(std::move(scene));
    }
    // Every object takes a step along its own circle.
    void Move() {
        phase += 0.05f;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            engine::Transform& t = movers[i]->transform;
            const float a = phase + static_cast<float>(i);
            t.position.x += 0.1f * std::cos(a);
            t.position.z += 0.1f * std::sin(a);
            t.rotation = glm::angleAxis(a, glm::vec3(0.0f, 1.0f, 0.0f));
        }
    }
    engine::MemoryStore store;
    engine::Engine engine;
    std::vector<engine::Object*> movers;
    float phase = 0.0f;
};

const std::vector<std::int64_t> objectCounts = {100, 1000, 10000};

#ifdef PARKHAVEN_HAS_WINDOW

parkhaven::Window* BenchWindow() {
    static std::unique_ptr<parkhaven::Window> window = [] {
        parkhaven::WindowOptions options;
        options.width = 270;
        options.height = 480;
        options.hidden = true;
        options.sound = false;
        auto made = std::make_unique<parkhaven::Window>(options);
        return made->Open() ? std::move(made) : nullptr;
    }();
    return window.get();
}

// The time is the renderer's own CPU work before it hands the frame to GL. The whole frame's time
// is the counter frame_ms: under Xvfb that includes the GPU's work too, which Mesa's software
// GPU (llvmpipe) does on the CPU, much of it inside the draw calls.
void BM_RenderFrame(benchmark::State& state) {
    static std::map<std::int64_t, double> perFrame; // mean renderer seconds per frame, by object count
    parkhaven::Window* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no display for a window: run under xvfb-run");
        return;
    }
    const auto count = state.range(0);
    MovingPark park(static_cast<int>(count));
    park.engine.Step(0.02);
    int drawCalls = 0;
    double renderer = 0.0;
    double frames = 0.0;
    for (auto _ : state) {
        park.Move();
        glFinish(); // the last frame's GPU work is not this frame's
        const auto start = std::chrono::steady_clock::now();
        const parkhaven::FrameStats stats = window->Draw(park.engine);
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        drawCalls = stats.drawCalls;
        state.SetIterationTime(stats.prepareSeconds);
        renderer += stats.prepareSeconds;
        frames += frame;
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double mean = renderer / iterations;
    perFrame[count] = mean;
    state.counters["objects"] = static_cast<double>(count);
    state.counters["draw_calls"] = drawCalls;
    state.counters["us_per_object"] = mean * 1e6 / static_cast<double>(count);
    state.counters["frame_ms"] = frames / iterations * 1e3;
    if (perFrame.contains(objectCounts.front())) {
        state.counters["vs_100"] = mean / perFrame[objectCounts.front()];
    }
}

void BM_GatherScene(benchmark::State& state) {
    MovingPark park(static_cast<int>(state.range(0)));
    parkhaven::FrameContents contents;
    for (auto _ : state) {
        park.Move();
        contents.Gather(*park.engine.ActiveScene());
        benchmark::DoNotOptimize(contents.shapeCount);
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#else

void BM_RenderFrame(benchmark::State& state) {
    state.SkipWithError("this build has no window (PARKHAVEN_WINDOW is off)");
}
void BM_GatherScene(benchmark::State& state) {
    state.SkipWithError("this build has no window (PARKHAVEN_WINDOW is off)");
}

#endif

} // namespace

// A fixed number of frames: the manual time leaves out the GPU's part of a frame, so the library
// would otherwise run far too many of them on a software GPU.
BENCHMARK(BM_RenderFrame)->Arg(100)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame)->Arg(1000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrame)->Arg(10000)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GatherScene)->ArgsProduct({objectCounts})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
