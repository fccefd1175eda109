// The park's traffic on the real "GamePlay" scene:
//
//     build/release/bench/traffic_bench
//
// BM_VisitorsFrame/N: one whole frame (Engine::Step) with N visitors walking: four in five follow
// the enclosures' ways, closed into rings, round the islands (with the path-end and waypoint
// handlers called as they go: the rings match no row of the name table, so they walk them again
// without end), spread round them on the curve; one in five walks the walkable mesh to random
// points of the entrance island (a new one on arrival).
// `s_per_visitor` is the frame's time divided by N (shown in nanoseconds).
// BM_FullParkHour: one hour of game time of the full park (twelve islands, three counters, the
// largest parking lot, walk-ins and cars) at 50 frames a second, headless and offline (as the
// headless runs with --offline: the level-ups' connectivity checks fail at once instead of the
// hour waiting on name lookups, which measured the network and not the park).
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/paths/Path.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/GameManager.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CharacterMovementHandler.h"
#include "simulation/CharacterSpawner.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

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
        engine::Random& r = GetRandom();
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
    // Rings: each enclosure's way closed (its first waypoint once more at the end) under a name that
    // matches no row, so that a walker at its end starts it again where it stands.
    std::vector<engine::Object*> rings;
    std::vector<int> lapFrames;
    for (int e = 1; e <= 12; ++e) {
        engine::Object* ring = scene.Instantiate(*wm->Find("Cage " + std::to_string(e) + " Path"), wm);
        ring->SetName("Ring " + std::to_string(e));
        scene.Instantiate(*ring->Child(0), ring);
        rings.push_back(ring);
        const float lap = engine::Path::Of(*ring).Spline()->Length() / CharacterMovementHandler::normalSpeed;
        lapFrames.push_back(static_cast<int>(std::ceil(lap / 0.02f)));
    }
    // The walkers set out one by one over a lap (as a park fills), so that they are spread round
    // their rings, on the curve, when the measured frames begin. They wait at the start paused
    // rather than disabled: enabled again in the order they set out, the followers' list would
    // walk the walkers in a random order of their memory, which no park does (at 10,000 that
    // measured some 10 % slower).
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
        const auto e = static_cast<std::size_t>(i % 12);
        engine::Object* ring = rings[e];
        v->transform.position = ring->Child(0)->WorldPosition();
        v->GetComponent<CharacterMovementHandler>()->currentMove = ring;
        auto* follower = v->GetComponent<engine::PathFollower>();
        follower->SetPath(ring);
        follower->StartFollowing();
        if (const int wait = random.Range(0, lapFrames[e]); wait > 0) {
            follower->Pause(wait * 0.02);
        }
    }
    const int warmUp = *std::max_element(lapFrames.begin(), lapFrames.end());
    for (int f = 0; f < warmUp; ++f) {
        park.engine->Step(0.02);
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
