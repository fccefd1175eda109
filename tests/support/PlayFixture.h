// Runs the real "GamePlay" scene on a store of the test's choosing, frame by frame.
#pragma once

#include "content/Scenes.h"
#include "engine/EngineOptions.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "park/ParkTable.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
class Input;
class Tweens;
} // namespace engine

namespace parkhaven::testing {

class PlayFixture {
public:
    static constexpr double frame = 1.0 / 50.0;

    explicit PlayFixture(engine::KeyValueStore* external = nullptr);
    ~PlayFixture();

    // Starts (or restarts, as a new game screen) the park and runs its first frame.
    void Start();
    // Ends the game screen: the scene and its engine go.
    void Stop();
    // One frame.
    void Step();
    void Run(double seconds);
    // Steps until `done` holds or `maxSeconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    // The running scene, its clock, its input and its tweens. A test that reaches into the engine further
    // includes engine/Engine.h; the fixture's own code is in PlayFixture.cpp.
    engine::Scene& Scene() const;
    const engine::Clock& Time() const;
    engine::Input& GetInput() const;
    engine::Tweens& GetTweens() const;
    engine::Object* Path(const char* path) const;
    std::string Label(const char* path) const;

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
