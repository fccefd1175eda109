// The walkable mesh of the real "GamePlay" scene:
//
//     build/release/bench/nav_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// BM_BuildParkMesh: building the whole park's mesh, as "GamePlay" does when it loads, on a park
// with all twelve islands bought (their boardwalks and trees in the mesh), three counters and the
// largest parking lot, its tiles built on four threads. BM_OpenIsland: building again the tiles under one
// island's area as it is bought (its boardwalk and trees appear), on the same park; the island is the
// argument (1..12). BM_ParkMeshCellSize: the whole build at other cell sizes (hundredths of a unit);
// BM_ParkMeshOneThread: the whole build with its tiles built one after another;
// BM_ParkMeshTileCells/C/T: tiles of C cells a side, built on T threads.
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace parkhaven;

struct FullPark {
    engine::MemoryStore store;
    std::unique_ptr<engine::Engine> engine;
    GameManager* gm = nullptr;

    FullPark() {
        SavedProgress progress(store);
        progress.MarkTutorialSeen(TutorialFlag::Opening);
        progress.SetExtraCounters(2);
        progress.SetItemLevel(items::parkingLot, 200);
        Preferences(store).SetUnlockLevel(12);
        engine = std::make_unique<engine::Engine>(store);
        engine->LoadScene(content::BuildGamePlay(*engine));
        gm = engine->ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
        engine->Step(0.02); // the islands open from the save; their tiles are built again
    }
    engine::Navigation& Nav() { return engine->GetNavigation(); }
};

void Report(benchmark::State& state, const engine::NavMesh& mesh) {
    state.counters["polygons"] = static_cast<double>(mesh.PolygonCount());
    state.counters["tiles"] = static_cast<double>(mesh.TileCount());
}

// Builds the whole park's mesh again and again with the settings `set` gives.
template <typename Set>
void BuildParkMesh(benchmark::State& state, const Set& set) {
    FullPark park;
    set(park.Nav().settings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(park.Nav().Rebuild(*park.engine->ActiveScene()));
    }
    Report(state, park.Nav().Mesh());
}

void BM_BuildParkMesh(benchmark::State& state) {
    BuildParkMesh(state, [](auto&) {});
}
BENCHMARK(BM_BuildParkMesh)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ParkMeshCellSize(benchmark::State& state) {
    BuildParkMesh(state,
                  [&](auto& settings) { settings.cellSize = static_cast<float>(state.range(0)) / 100.0f; });
}
BENCHMARK(BM_ParkMeshCellSize)->Arg(30)->Arg(50)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ParkMeshTileCells(benchmark::State& state) {
    BuildParkMesh(state, [&](auto& settings) {
        settings.tileCells = static_cast<int>(state.range(0));
        settings.buildThreads = static_cast<int>(state.range(1));
    });
}
BENCHMARK(BM_ParkMeshTileCells)
    ->Args({64, 1})
    ->Args({128, 1})
    ->Args({64, 4})
    ->Args({128, 4})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_ParkMeshOneThread(benchmark::State& state) {
    BuildParkMesh(state, [](auto& settings) { settings.buildThreads = 1; });
}
BENCHMARK(BM_ParkMeshOneThread)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_OpenIsland(benchmark::State& state) {
    FullPark park;
    engine::Object* area = park.gm->areas[static_cast<std::size_t>(state.range(0) - 1)].Get();
    std::size_t tiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        area->SetActive(false);
        park.Nav().RebuildChanged();
        area->SetActive(true);
        state.ResumeTiming();
        park.Nav().RebuildChanged();
        tiles = park.Nav().Mesh().LastBuiltTiles();
    }
    state.counters["tiles_built"] = static_cast<double>(tiles);
}
BENCHMARK(BM_OpenIsland)->Arg(1)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
