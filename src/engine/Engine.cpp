#include "engine/Engine.h"

#include "engine/EngineOptions.h"
#include "engine/ads/AdNetworks.h"
#include "engine/animation/Animators.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Threads.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/net/HttpClient.h"
#include "engine/paths/PathFollowers.h"
#include "engine/scene/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Timers.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasLayout.h"

#include <cassert>

namespace engine {

namespace {
Engine* current = nullptr;
}

AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

Engine::Engine(KeyValueStore& kv) : Engine(kv, EngineOptions{}) {
}

Engine::Engine(KeyValueStore& kv, EngineOptions engineOptions)
    : store(kv), options(std::make_unique<EngineOptions>(std::move(engineOptions))),
      timers(std::make_unique<Timers>()), tweens(std::make_unique<Tweens>()),
      random(std::make_unique<Random>(options->seed)), input(std::make_unique<Input>()),
      analytics(std::make_unique<Analytics>(options->dataFolder)),
      pathFollowers(std::make_unique<PathFollowers>()), animators(std::make_unique<Animators>()),
      navigation(std::make_unique<Navigation>()), device(std::make_unique<Device>()),
      ads(std::make_unique<AdNetworks>()),
      http(std::make_unique<HttpClient>(
          [this](const std::function<HttpResponse()>& work) { return RunBlocking(work); })) {
    current = this;
    http->SetOffline(options->offline);
    animators->SetPosing(options->poseFigures);
    device->SetPackageId(options->services.packageId);
    lastCommit = CommitClock();
}

Engine::~Engine() {
    if (scene) {
        scene->Shutdown();
        tweens->KillScene(scene.get());
        scene.reset();
    }
    if (options->commitInterval > 0.0) {
        store.Commit(); // what the last frames and the scene's end wrote is not held back
    }
    if (current == this) {
        current = nullptr;
    }
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

std::int64_t Engine::WallClock() const {
    if (options->wallClock) {
        return options->wallClock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t Engine::CommitClock() const {
    if (options->commitClock) {
        return options->commitClock();
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Engine::CommitStore() {
    store.Commit();
    lastCommit = CommitClock();
}

void Engine::CommitIfDue() {
    if (options->commitInterval <= 0.0) {
        store.Commit();
        return;
    }
    const std::int64_t now = CommitClock();
    if (now < lastCommit) {
        lastCommit = now; // the clock went back: count the interval from here, not from the future
    }
    if (static_cast<double>(now - lastCommit) >= options->commitInterval * 1e6) {
        store.Commit();
        lastCommit = now;
    }
}

void Engine::RunBlockingErased(const std::function<void()>& work) {
    if (!stepping) {
        CommitStore(); // the frames played so far are not held back for the whole wait
    }
    RunBlockingWork(work, pump);
}

const ServiceSettings& Engine::Services() const {
    return options->services;
}

bool Engine::ChangeService(std::string_view setting, std::string& error) {
    if (!options->services.SetFromArgument(setting, error)) {
        return false;
    }
    device->SetPackageId(options->services.packageId);
    return true;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders[std::move(name)] = std::move(builder);
}

void Engine::SwitchTo(std::unique_ptr<Scene> next) {
    http->CancelAll(); // downloads belong to the scene that started them
    if (scene) {
        scene->Shutdown();
        tweens->KillScene(scene.get());
        scene.reset();
    }
    // What the old scene wrote, up to its end, is durable before the next one starts.
    CommitStore();
    scene = std::move(next);
    if (scene) {
        navigation->Rebuild(*scene); // before any behaviour runs, so agents find the mesh
        scene->Activate(*this);
    }
}

bool Engine::LoadScene(std::string_view name) {
    auto it = builders.find(name);
    if (it == builders.end()) {
        Log::Error("no scene named " + std::string(name));
        return false;
    }
    LoadScene(it->second(*this));
    return true;
}

void Engine::LoadScene(std::unique_ptr<Scene> next) {
    if (stepping) {
        // The running scene is being walked: it ends at the end of the frame.
        pendingSwitch = std::move(next);
        return;
    }
    SwitchTo(std::move(next));
}

AsyncOperation* Engine::LoadSceneAsync(std::string_view name) {
    if (builders.find(name) == builders.end()) {
        Log::Error("no scene named " + std::string(name));
        return nullptr;
    }
    pendingLoad = std::make_unique<AsyncOperation>();
    pendingLoad->sceneName = std::string(name);
    // Building a scene takes well under a frame, so it is loaded at once; the switch waits.
    pendingLoad->loaded = builders.find(name)->second(*this);
    pendingLoad->progress = 0.9f;
    pendingLoad->allowSceneActivation = false;
    return pendingLoad.get();
}

void Engine::AdvanceSceneLoad() {
    if (!pendingLoad || pendingLoad->done) {
        return;
    }
    if (pendingLoad->allowSceneActivation) {
        pendingLoad->progress = 1.0f;
        pendingLoad->done = true; // kept, so that whoever holds it reads it done
        SwitchTo(std::move(pendingLoad->loaded));
    }
}

// One frame. The scene's behaviours run in its tick phases (Scene::SetTickPhases); the game's
// phases and what each holds are listed in content/GameTick.h.
void Engine::Step(double dt) {
    stepping = true;
    const Micros frame = std::max<Micros>(0, ToMicros(dt));
    clock.Advance(frame);
    timers->SetNow(clock.Now());
    tweens->SetNow(clock.Now());
    input->BeginFrame();
    if (scene) {
        // The screen as the last frame left it is what the fingers went down on.
        input->MarkTouchesOverUi([&](glm::vec2 point) {
            return CanvasLayout::RaycastTarget(*scene, point, input->ScreenSize()) != nullptr;
        });
    }
    // Downloads that finished since the last frame are handed back here, on the main thread.
    http->DeliverFinished();

    if (scene) {
        scene->BeginFrame();
    }

    // Physics steps of 0.02 s while game time is owed.
    physicsOwed += frame;
    int steps = 0;
    while (physicsOwed >= Clock::fixedStep) {
        if (options->maxCatchUpSteps > 0 && steps >= options->maxCatchUpSteps) {
            physicsOwed %= Clock::fixedStep; // a stall: drop the time we cannot catch up on
            break;
        }
        physicsOwed -= Clock::fixedStep;
        ++steps;
        ++physicsSteps;
        if (scene) {
            scene->FixedUpdate();
        }
    }

    if (scene) {
        scene->StartAndUpdate();
    }
    animators->Run(clock.DeltaTime());
    timers->Run(clock.Now());
    ads->Advance(clock.Time());
    if (scene) {
        scene->RunSequences();
    }
    tweens->Run(clock.Now());
    pathFollowers->Run(ToSeconds(frame), clock.Now());
    navigation->Run(ToSeconds(frame));
    if (scene) {
        scene->RemoveDestroyed();
    }
    CommitIfDue();
    stepping = false;
    if (pendingSwitch) {
        SwitchTo(std::move(pendingSwitch));
    }
    AdvanceSceneLoad();
}

} // namespace engine
