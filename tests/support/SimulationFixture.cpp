/*
 * Puts an engine beside a scene it does not own yet: a test fills the scene through b, calls Load,
 * then steps.
 */
#include "SimulationFixture.h"

#include "engine/Engine.h"

namespace parkhaven::testing {

SimulationFixture::SimulationFixture()
    : engine(std::make_unique<engine::Engine>(store, Options())),
      scene(std::make_unique<engine::Scene>("Fixture")), b(*scene) {
}

SimulationFixture::~SimulationFixture() = default;

void SimulationFixture::Load() {
    // Ownership passes to the engine here, so Load can run once and Scene() works from the engine
    // afterwards.
    engine->LoadScene(std::move(scene));
    engine->Step(dt);
}

void SimulationFixture::Step() {
    engine->Step(dt);
}

engine::Scene& SimulationFixture::Scene() const {
    return *engine->ActiveScene();
}

const engine::Clock& SimulationFixture::Time() const {
    return engine->Time();
}

engine::Input& SimulationFixture::GetInput() const {
    return engine->GetInput();
}

} // namespace parkhaven::testing
