// Runs the real "GamePlay" scene on a store of the test's choosing, frame by frame.
#pragma once

#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "park/ParkTable.h"

#include <functional>
#include <memory>

namespace parkhaven::testing {

class PlayFixture {
public:
    static constexpr double frame = 1.0 / 50.0;

    explicit PlayFixture(engine::KeyValueStore* external = nullptr) : store(external ? external : &own) {}

    // Starts (or restarts, as a new game screen) the park and runs its first frame.
    void Start() {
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
        gm = engine->ActiveScene()->Find("GameManager")->GetComponent<GameManager>();
        engine->Step(frame);
    }

    void Run(double seconds) {
        const engine::Micros end = engine->Time().Now() + engine::ToMicros(seconds);
        while (engine->Time().Now() < end) {
            engine->Step(frame);
        }
    }

    // Steps until `done` holds or `maxSeconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        const engine::Micros end = engine->Time().Now() + engine::ToMicros(maxSeconds);
        while (!done()) {
            if (engine->Time().Now() >= end) {
                return false;
            }
            engine->Step(frame);
        }
        return true;
    }

    engine::Object* Path(const char* path) const { return engine->ActiveScene()->FindPath(path); }
    std::string Label(const char* path) const { return Path(path)->GetComponent<engine::Text>()->text; }

    bool offline = true;
    const ParkTable* park = nullptr; // the standard park unless set
    engine::ServiceSettings services;
    std::function<void()> pump; // the front end's, while a blocking request waits
    engine::MemoryStore own;
    engine::KeyValueStore* store;
    std::unique_ptr<engine::Engine> engine;
    GameManager* gm = nullptr;
};

} // namespace parkhaven::testing
