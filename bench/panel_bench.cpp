// The upgrade panels on the real park and a player's save (a few hundred keys, a 60-digit
// balance, levels bought): one income while a panel of each kind is open (the balance change
// re-prices row 1), and the opening of a panel with the frame after it.
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"
#include "profile/Preferences.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using parkhaven::GameManager;

struct Park {
    Park() : engine(store, Offline()) {
        parkhaven::Preferences profile(store);
        profile.SetScore(std::string(60, '7'));
        profile.SetUnlockLevel(12);
        // Every key form the game writes, for more enclosure numbers than the park has.
        for (int n = 1; n <= 60; ++n) {
            const std::string key = std::to_string(n);
            store.SetInt(key, 37 * n);
            store.SetInt(key + "count", n % 3);
            store.SetInt(key + "queue", 5 + n % 6);
            store.SetString(key + "AVA", std::to_string(12 * n * 37 * n));
        }
        store.SetInt("101", 150);
        store.SetInt("102", 420);
        store.SetString("101LA", "1500");
        store.SetString("102TA", "8400");
        store.SetInt("102time", 6);
        store.SetInt("102count", 1);
        store.SetString("lastareacost", "6487209375000");
        for (const char* flag : {"t0", "t1", "t2", "t3", "t5"}) {
            store.SetInt(flag, 1);
        }
        engine.LoadScene(parkhaven::content::BuildGamePlay(engine));
        engine.Step(0.02);
        gm = engine.ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
    }
    // No network: a level-up's connectivity check would time the network's answer, not the game.
    static engine::EngineOptions Offline() {
        engine::EngineOptions options;
        options.offline = true;
        return options;
    }
    engine::MemoryStore store;
    engine::Engine engine;
    GameManager* gm;
};

// The panel's item by the benchmark's argument: enclosure 3, the parking lot, the ticket office.
int Item(const benchmark::State& state) {
    const int items[] = {3, 101, 102};
    return items[state.range(0)];
}
const char* KindName(const benchmark::State& state) {
    const char* names[] = {"enclosure", "parking lot", "ticket office"};
    return names[state.range(0)];
}

// The same income with no panel open: what the open panel adds is the difference.
void BM_IncomeNoPanel(benchmark::State& state) {
    Park park;
    for (auto _ : state) {
        park.gm->AddParkingAmount();
    }
}
BENCHMARK(BM_IncomeNoPanel);

void BM_IncomeWithPanelOpen(benchmark::State& state) {
    Park park;
    park.gm->OnClickitem(Item(state));
    for (auto _ : state) {
        park.gm->AddParkingAmount();
    }
    state.SetLabel(KindName(state));
}
BENCHMARK(BM_IncomeWithPanelOpen)->DenseRange(0, 2);

// The enclosure's panel open with row 1's bulk switch at x1, x10, x100 or Max: each income
// re-prices the row's total (Max: as many levels as the balance covers).
void BM_IncomeWithBulkSwitch(benchmark::State& state) {
    Park park;
    park.gm->OnClickitem(3);
    park.gm->OnSelectBulkBuy(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state) {
        park.gm->AddParkingAmount();
    }
    const char* names[] = {"x1", "x10", "x100", "Max"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_IncomeWithBulkSwitch)->DenseRange(0, 3);

// A frame of the park with no panel opening: what an opening and its frame add is the difference.
void BM_Frame(benchmark::State& state) {
    Park park;
    for (auto _ : state) {
        park.engine.Step(0.02);
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// The tap's opening of a panel and the frame after it, where whatever the opening changed in the
// park is settled (a walkable surface that went or came has its tiles built then).
void BM_OpenPanel(benchmark::State& state) {
    Park park;
    for (auto _ : state) {
        park.gm->OnClickitem(Item(state));
        park.engine.Step(0.02);
    }
    state.SetLabel(KindName(state));
}
BENCHMARK(BM_OpenPanel)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The office panel: the build tab prices the next island, the marketing tab the campaigns.
void BM_OpenOfficePanel(benchmark::State& state) {
    Park park;
    for (auto _ : state) {
        park.gm->OnClickitem(103);
        park.gm->OnSelectTabFromOfficePanel(1);
    }
}
BENCHMARK(BM_OpenOfficePanel)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
