// One income as the game pays it (read the amount, add it to the balance, the profile's save of
// eight keys, the coin display's refresh), on both stores, and one frame's commit of it. The
// store holds a player's save: 250 keys and a 60-digit balance.
#include "BenchSave.h"
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/GameManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using parkhaven::GameManager;

struct Park {
    explicit Park(engine::KeyValueStore& store) : engine(Filled(store)) {
        engine.LoadScene(parkhaven::content::BuildGamePlay(engine));
        engine.Step(0.02);
        gm = engine.ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
    }
    static engine::KeyValueStore& Filled(engine::KeyValueStore& store) {
        bench::FillPlayerSave(store);
        return store;
    }
    engine::Engine engine;
    GameManager* gm;
};

std::filesystem::path TempSave(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("parkhaven-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

void BM_Income_MemoryStore(benchmark::State& state) {
    engine::MemoryStore store;
    Park park(store);
    for (auto _ : state) {
        park.gm->AddParkingAmount();
    }
}
BENCHMARK(BM_Income_MemoryStore);

// The same on a save: writes land in the mirror and the pending set; nothing is committed.
void BM_Income_SqliteStore(benchmark::State& state) {
    auto store = engine::SqliteStore::Open(TempSave("income.db"));
    Park park(*store);
    for (auto _ : state) {
        park.gm->AddParkingAmount();
    }
    store.reset();
    std::filesystem::remove_all(TempSave("income.db").parent_path());
}
BENCHMARK(BM_Income_SqliteStore);

// One frame that earns once and commits it: the whole cost of a car's fee reaching the disk.
void BM_IncomeFrameCommit_SqliteStore(benchmark::State& state) {
    auto store = engine::SqliteStore::Open(TempSave("frame.db"));
    Park park(*store);
    for (auto _ : state) {
        park.gm->AddParkingAmount();
        store->Commit();
    }
    store.reset();
    std::filesystem::remove_all(TempSave("frame.db").parent_path());
}
BENCHMARK(BM_IncomeFrameCommit_SqliteStore)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
