#include "engine/scene/SceneTestSupport.h"

#include "engine/Engine.h"

namespace engine::test {

SceneFixture::SceneFixture(EngineOptions options)
    : engine(std::make_unique<Engine>(store, std::move(options))), scene(owned.get()) {}

SceneFixture::~SceneFixture() = default;

void SceneFixture::Run() {
    engine->LoadScene(std::move(owned));
}

void SceneFixture::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        engine->Step(dt);
    }
}

Input& SceneFixture::GetInput() {
    return engine->GetInput();
}

} // namespace engine::test
