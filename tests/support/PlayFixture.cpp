/*
 * Runs the real game scene on an engine for tests that play it. Start builds the engine over the
 * chosen store, loads the park and plays one frame; the stepping methods then advance it by fixed
 * frames. Everything else goes through the engine, so it needs a Start before it, and again after
 * a Stop. The store is kept across both, so Stop and Start together act as a restart on the same
 * saved data.
 */
#include "PlayFixture.h"

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"

namespace parkhaven::testing {

PlayFixture::PlayFixture(engine::KeyValueStore* external) : store(external ? external : &own) {
}

PlayFixture::~PlayFixture() = default;

void PlayFixture::Start() {
    // The old engine must be gone before the new one is built on the same store; the assignment
    // below would build first and destroy afterwards.
    engine.reset();
    // Offline unless a test says otherwise: the offers' checks must not reach out of the machine.
    engine::EngineOptions options;
    options.offline = offline;
    options.services = services;
    engine = std::make_unique<engine::Engine>(*store, options);
    if (pump) {
        engine->SetPump(pump);
    }
    engine->LoadScene(park ? content::BuildGamePlay(*engine, *park) : content::BuildGamePlay(*engine));
    // Looked up at each Start, since the previous manager went with its scene.
    gm = engine->ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
    engine->Step(frame);
}

void PlayFixture::Stop() {
    engine.reset();
}

void PlayFixture::Step() {
    engine->Step(frame);
}

void PlayFixture::Run(double seconds) {
    const engine::Micros end = engine->Time().Now() + engine::ToMicros(seconds);
    while (engine->Time().Now() < end) {
        engine->Step(frame);
    }
}

bool PlayFixture::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const engine::Micros end = engine->Time().Now() + engine::ToMicros(maxSeconds);
    // The condition is tested before the time limit, so one that already holds takes no frame, and
    // one met by the last frame still counts.
    while (!done()) {
        if (engine->Time().Now() >= end) {
            return false;
        }
        engine->Step(frame);
    }
    return true;
}

engine::Scene& PlayFixture::Scene() const {
    return *engine->ActiveScene();
}

const engine::Clock& PlayFixture::Time() const {
    return engine->Time();
}

engine::Input& PlayFixture::GetInput() const {
    return engine->GetInput();
}

engine::Tweens& PlayFixture::GetTweens() const {
    return engine->GetTweens();
}

engine::Object* PlayFixture::Path(const char* path) const {
    return engine->ActiveScene()->FindPath(path);
}

std::string PlayFixture::Label(const char* path) const {
    return Path(path)->GetComponent<engine::Text>()->text;
}

} // namespace parkhaven::testing
