// The park's walkers and its walkable mesh, on a park-sized scene of twelve islands joined by
// boardwalks, each with an enclosure's fences, a building and trees:
//
//     build/release/bench/sim_bench
//
// BM_BuildWalkableMesh/C: building the walkable mesh from the scene, as a scene load does, with
// cells of C hundredths of a unit (40 is the engine's setting).
// BM_WalkersFrame/N: one whole frame (Engine::Step) of N walkers, half following paths round
// the islands and half walking the mesh to random points (a new one on arrival, so the cost of
// planning walks is in the figure); `per_walker` is the frame's time divided by N.
#include "engine/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/Navigation.h"
#include "engine/paths/PathFollower.h"
#include "engine/paths/PathFollowerHooks.h"
#include "engine/render/Shape.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <random>

namespace {

using engine::NavSurfaceKind;
using engine::Object;
using engine::ShapeKind;

constexpr int islandColumns = 4;
constexpr int islandRows = 3;
constexpr float islandSpacing = 80.0f;
const glm::vec2 islandSize{60.0f, 44.0f};

glm::vec3 IslandCentre(int i) {
    return {(static_cast<float>(i % islandColumns) - 1.5f) * islandSpacing, 0.0f,
            (static_cast<float>(i / islandColumns) - 1.0f) * islandSpacing};
}

Object* Solid(engine::Scene& scene, Object* parent, ShapeKind kind, glm::vec3 at, glm::vec3 size,
              NavSurfaceKind nav) {
    Object* o = scene.Create("Solid", parent);
    o->transform.position = at;
    o->transform.scale = size;
    o->AddComponent<engine::Shape>(kind, glm::vec4(1.0f));
    o->AddComponent<engine::NavSurface>(nav);
    return o;
}

// Twelve islands of grass in a 4 × 3 grid with boardwalks between neighbours; on each an
// enclosure (four fences), a building and six trees; and the water, which is not walkable.
std::unique_ptr<engine::Scene> Park() {
    auto scene = std::make_unique<engine::Scene>("Park");
    Object* water = scene->Create("Water");
    water->transform.scale = {1200.0f, 1.0f, 1200.0f};
    water->transform.position.y = -0.8f;
    water->AddComponent<engine::Shape>(ShapeKind::Plane, glm::vec4(0.2f, 0.5f, 0.8f, 1.0f));
    for (int i = 0; i < islandColumns * islandRows; ++i) {
        const glm::vec3 c = IslandCentre(i);
        Object* island = scene->Create("Island " + std::to_string(i + 1));
        island->transform.position = c;
        Solid(*scene, island, ShapeKind::Cylinder, {0, -0.5f, 0}, {islandSize.x, 1, islandSize.y},
              NavSurfaceKind::Walkable);
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side % 2 == 0;
            const float offset = side < 2 ? 9.0f : -9.0f;
            Solid(*scene, island, ShapeKind::Box,
                  alongX ? glm::vec3(0, 0.8f, offset) : glm::vec3(offset, 0.8f, 0),
                  alongX ? glm::vec3(18, 1.6f, 0.4f) : glm::vec3(0.4f, 1.6f, 18), NavSurfaceKind::Obstacle);
        }
        Solid(*scene, island, ShapeKind::Box, {18, 2.5f, -8}, {8, 5, 6}, NavSurfaceKind::Obstacle);
        for (int t = 0; t < 6; ++t) {
            const float a = glm::two_pi<float>() * static_cast<float>(t) / 6.0f;
            Solid(*scene, island, ShapeKind::Cylinder, {20.0f * std::cos(a), 1.5f, 15.0f * std::sin(a)},
                  {0.6f, 3, 0.6f}, NavSurfaceKind::Obstacle);
        }
        if (i % islandColumns + 1 < islandColumns) { // a boardwalk east
            Solid(*scene, nullptr, ShapeKind::Box, c + glm::vec3(islandSpacing / 2, -0.15f, 0), {26, 0.3f, 5},
                  NavSurfaceKind::Walkable);
        }
        if (i / islandColumns + 1 < islandRows) { // and north
            Solid(*scene, nullptr, ShapeKind::Box, c + glm::vec3(0, -0.15f, islandSpacing / 2), {5, 0.3f, 42},
                  NavSurfaceKind::Walkable);
        }
    }
    return scene;
}

// A loop of twelve waypoints round island `i`, outside its enclosure.
Object* Loop(engine::Scene& scene, int i) {
    Object* path = scene.Create("Loop " + std::to_string(i));
    const glm::vec3 c = IslandCentre(i);
    for (int w = 0; w <= 12; ++w) {
        const float a = glm::two_pi<float>() * static_cast<float>(w % 12) / 12.0f;
        scene.Create("Point", path)->transform.position =
            c + glm::vec3(14.0f * std::cos(a), 0, 13.0f * std::sin(a));
    }
    return path;
}

// Walks its path again from the start at each end.
class Lapper final : public engine::BehaviourOf<Lapper>, public engine::PathFollowerHooks {
public:
    void Start() override { follower = GetObject()->GetComponent<engine::PathFollower>(); }
    void OnReachEnd() override { follower->StartFollowing(); }
    engine::PathFollower* follower = nullptr;
};

// Walks to a random point of its island outside the enclosure, and on arrival to another.
class Wanderer final : public engine::BehaviourOf<Wanderer> {
public:
    glm::vec3 home{0.0f};
    std::minstd_rand draw{1};
    engine::NavAgent* agent = nullptr;
    void Start() override { agent = GetObject()->GetComponent<engine::NavAgent>(); }
    void Update() override {
        if (agent->IsOnNavMesh() && !agent->HasPath()) {
            const float a = std::uniform_real_distribution<float>(0.0f, glm::two_pi<float>())(draw);
            const float r = std::uniform_real_distribution<float>(14.0f, 20.0f)(draw);
            // As the game's wanderers do: the walkable point nearest a random one.
            glm::vec3 goal;
            if (GetEngine().GetNavigation().Mesh().SamplePosition(
                    home + glm::vec3(r * std::cos(a), 0, 0.7f * r * std::sin(a)), 6.0f, engine::allAreas,
                    goal)) {
                agent->SetDestination(goal);
            }
        }
    }
};

void BM_BuildWalkableMesh(benchmark::State& state) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto park = Park();
    engine::NavMesh mesh;
    engine::NavMeshSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.Build(*park, settings));
    }
    state.counters["polygons"] = static_cast<double>(mesh.PolygonCount());
}
BENCHMARK(BM_BuildWalkableMesh)->Arg(40)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_WalkersFrame(benchmark::State& state) {
    const int walkers = static_cast<int>(state.range(0));
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto park = Park();
    std::vector<Object*> loops;
    for (int i = 0; i < islandColumns * islandRows; ++i) {
        loops.push_back(Loop(*park, i));
    }
    for (int w = 0; w < walkers; ++w) {
        Object* walker = park->Create("Walker");
        const int island = w % (islandColumns * islandRows);
        if (w % 2 == 0) {
            Object* loop = loops[static_cast<std::size_t>(island)];
            walker->transform.position = loop->Child(0)->transform.position;
            auto* follower = walker->AddComponent<engine::PathFollower>();
            follower->SetPath(loop);
            follower->speed = 4.0f + static_cast<float>(w % 5) * 0.25f;
            walker->AddComponent<Lapper>();
        } else {
            const glm::vec3 c = IslandCentre(island);
            const float a = static_cast<float>(w) * 0.37f;
            walker->transform.position = c + glm::vec3(16.0f * std::cos(a), 0, 11.0f * std::sin(a));
            walker->AddComponent<engine::NavAgent>()->speed = 3.5f;
            auto* wanderer = walker->AddComponent<Wanderer>();
            wanderer->home = c;
            wanderer->draw.seed(static_cast<std::uint32_t>(w) * 7919u + 1u);
        }
    }
    engine.LoadScene(std::move(park));
    for (int i = 0; i < 100; ++i) { // everyone started and under way
        engine.Step(0.02);
    }
    for (auto _ : state) {
        engine.Step(0.02);
    }
    state.counters["per_walker"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * walkers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["on_mesh"] = static_cast<double>(engine.GetNavigation().AgentCount());
}
BENCHMARK(BM_WalkersFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
