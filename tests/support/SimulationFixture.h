// A small scene for the simulation's behaviours: an engine on a memory store, a scene built with
// the content builder, and stepping in game time.
#pragma once

#include "content/Builder.h"
#include "engine/EngineOptions.h"
#include "engine/store/MemoryStore.h"
#include "engine/time/Clock.h"

#include <memory>

namespace engine {
class Engine;
class Input;
} // namespace engine

namespace parkhaven::testing {

class SimulationFixture {
public:
    SimulationFixture();
    ~SimulationFixture();

    // Starts the scene (its walkable mesh is built now) and runs its first frame.
    void Load();
    // One frame.
    void Step();
    // Runs frames until `seconds` more of game time have passed, calling `each` after every one.
    template <typename Each>
    void Run(double seconds, Each each) {
        const engine::Micros end = Time().Now() + engine::ToMicros(seconds);
        while (Time().Now() < end) {
            Step();
            each();
        }
    }
    void Run(double seconds) {
        Run(seconds, [] {});
    }
    double Now() const { return Time().Time(); }

    // The running scene, the engine's clock and its input. A test that reaches into the engine
    // further includes engine/Engine.h; the fixture's own code is in SimulationFixture.cpp.
    engine::Scene& Scene() const;
    const engine::Clock& Time() const;
    engine::Input& GetInput() const;

    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.seed = 7;
        return options;
    }
    static constexpr double dt = 0.02;
    engine::MemoryStore store;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Scene> scene;
    content::Builder b;
};

} // namespace parkhaven::testing
