// The park's traffic on the real "GamePlay" scene:
//
//     build/release/bench/traffic_bench
//
// BM_VisitorsFrame/N: one whole frame (Engine::Step) with N visitors walking: four in five follow
// paths round the islands (with the path-end and waypoint handlers called as they go: their loop
// paths match no row of the name table, so they walk them again without end), one in five walks
// the walkable mesh to random points of the entrance island (a new one on arrival).
// `ns_per_visitor` is the frame's time divided by N.
// BM_FullParkHour: one hour of game time of the full park (twelve islands, three counters, the
// largest parking lot, walk-ins and cars) at 50 frames a second, headless and offline (as the
// headless runs with --offline: the level-ups' connectivity checks fail at once instead of the
// hour waiting on name lookups, which measured the network and not the park).
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CharacterMovementHandler.h"
#include "simulation/CharacterSpawner.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <utility>

namespace {

using namespace parkhaven;

// Walks its agent to random walkable points near the ticket office, a new one on arrival.
class Wander final : public engine::BehaviourOf<Wander> {
public:
    engine::NavAgent* agent = nullptr;
    void Start() override { agent = GetObject()->GetComponent<engine::NavAgent>(); }
    void Update() override {
        if (!agent->IsOnNavMesh() || agent->RemainingDistance() > 0.5f) {
            return;
        }
        engine::Random& r = GetEngine().GetRandom();
        agent->SetDestination({r.Range(-20.0f, 25.0f), 0.5f, r.Range(-48.0f, -12.0f)});
    }
};

struct Park {
    engine::MemoryStore store;
    std::unique_ptr<engine::Engine> engine;
    GameManager* gm = nullptr;

    explicit Park(bool traffic) {
        SavedProgress progress(store);
        if (traffic) {
            progress.MarkTutorialSeen(TutorialFlag::Opening);
            progress.SetExtraCounters(2);
            progress.SetItemLevel(items::parkingLot, 200);
            for (int n = 1; n <= 12; ++n) {
                progress.SetQueueSize(n, 10);
            }
            Preferences(store).SetUnlockLevel(12);
        }
        engine::EngineOptions options;
        options.offline = true;
        engine = std::make_unique<engine::Engine>(store, std::move(options));
        engine->LoadScene(content::BuildGamePlay(*engine));
        gm = engine->ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
        engine->Step(0.02);
    }
};

void BM_VisitorsFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Park park(false); // the opening on screen: no spawning, only the visitors made here
    engine::Scene& scene = *park.engine->ActiveScene();
    engine::Object* wm = scene.Find("Waypoint Manager");
    // Loop paths: copies of the enclosures' ways under names that match no row.
    std::vector<engine::Object*> loops;
    for (int e = 1; e <= 12; ++e) {
        engine::Object* loop = scene.Instantiate(*wm->Find("Cage " + std::to_string(e) + " Path"), wm);
        loop->SetName("Loop " + std::to_string(e));
        loops.push_back(loop);
    }
    auto* spawner = park.gm->GetObject()->GetComponent<CharacterSpawner>();
    engine::Random& random = park.engine->GetRandom();
    for (int i = 0; i < n; ++i) {
        engine::Object* v = spawner->Create();
        if (i % 5 == 4) {
            v->GetComponent<CharacterMovementHandler>()->SetEnabled(false);
            v->GetComponent<engine::PathFollower>()->SetEnabled(false);
            v->transform.position = {random.Range(-20.0f, 25.0f), 0.5f, random.Range(-48.0f, -12.0f)};
            v->GetComponent<engine::NavAgent>()->SetEnabled(true);
            v->AddComponent<Wander>();
            continue;
        }
        engine::Object* loop = loops[static_cast<std::size_t>(i % 12)];
        engine::Object* at =
            loop->Child(static_cast<std::size_t>(random.Range(0, static_cast<int>(loop->ChildCount()))));
        v->transform.position = at->WorldPosition();
        v->GetComponent<CharacterMovementHandler>()->currentMove = loop;
        v->GetComponent<engine::PathFollower>()->SetPath(loop);
    }
    for (int f = 0; f < 100; ++f) {
        park.engine->Step(0.02); // everyone on the way
    }
    for (auto _ : state) {
        park.engine->Step(0.02);
    }
    // Seconds per visitor-frame, shown in nanoseconds.
    state.counters["s_per_visitor"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VisitorsFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FullParkHour(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Park park(true);
        state.ResumeTiming();
        for (int f = 0; f < 3600 * 50; ++f) {
            park.engine->Step(0.02);
        }
        benchmark::DoNotOptimize(park.gm->parkingCount);
    }
}
BENCHMARK(BM_FullParkHour)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
