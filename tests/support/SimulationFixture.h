// A small scene for the simulation's behaviours: an engine on a memory store, a scene built with
// the content builder, and stepping in game time.
#pragma once

#include "content/Builder.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/store/MemoryStore.h"

#include <memory>

namespace parkhaven::testing {

class SimulationFixture {
public:
    SimulationFixture()
        : engine(store, Options()), scene(std::make_unique<engine::Scene>("Fixture")), b(*scene) {}

    // Starts the scene (its walkable mesh is built now) and runs its first frame.
    void Load() {
        engine.LoadScene(std::move(scene));
        engine.Step(dt);
    }
    // Runs frames until `seconds` more of game time have passed, calling `each` after every one.
    template <typename Each>
    void Run(double seconds, Each each) {
        const engine::Micros end = engine.Time().Now() + engine::ToMicros(seconds);
        while (engine.Time().Now() < end) {
            engine.Step(dt);
            each();
        }
    }
    void Run(double seconds) {
        Run(seconds, [] {});
    }
    double Now() const { return engine.Time().Time(); }

    static engine::EngineOptions Options() {
        engine::EngineOptions options;
        options.seed = 7;
        return options;
    }
    static constexpr double dt = 0.02;
    engine::MemoryStore store;
    engine::Engine engine;
    std::unique_ptr<engine::Scene> scene;
    content::Builder b;
};

} // namespace parkhaven::testing
