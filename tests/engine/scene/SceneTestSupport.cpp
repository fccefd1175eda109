/*
 * Builds an engine over the fixture's memory store, moves the scene into it on Run(), and steps or
 * reads that engine for the tests.
 */
#include "engine/scene/SceneTestSupport.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

namespace engine::test {

SceneFixture::SceneFixture(EngineOptions options)
    : engine(std::make_unique<Engine>(store, std::move(options))), scene(owned.get()) {
}

// Defined here, where Engine is a complete type, so that unique_ptr can delete it.
SceneFixture::~SceneFixture() = default;

void SceneFixture::Run() {
    engine->LoadScene(std::move(owned));
}

void SceneFixture::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        engine->Step(dt);
    }
}

const Clock& SceneFixture::Time() const {
    return engine->Time();
}

Input& SceneFixture::GetInput() {
    return engine->GetInput();
}

Tweens& SceneFixture::GetTweens() {
    return engine->GetTweens();
}

} // namespace engine::test
