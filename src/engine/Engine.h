// The engine: the frame, the clock and the services that behaviours use (timers, tweens, the
// save store, random numbers, input, analytics, the device, the ads), and the scene that is running.
//
// The services are declared here, not included: a file that uses one includes its header, so
// changing one service rebuilds its users only. The options an engine is made with are in
// EngineOptions.h.
#pragma once

#include "engine/time/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AdNetworks;
class Analytics;
class Animators;
class Device;
class HttpClient;
class Input;
class KeyValueStore;
class Navigation;
class PathFollowers;
class Random;
class Scene;
class Timers;
class Tweens;
struct EngineOptions;
struct ServiceSettings;

// A scene load running in the background (see Engine::LoadSceneAsync).
class AsyncOperation {
public:
    AsyncOperation();
    ~AsyncOperation();

    // 0 to 0.9 while loading; 0.9 once loaded while the switch is held back; 1 when done.
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    // While false, a loaded scene waits; set it to switch to the scene at the end of a frame.
    bool allowSceneActivation = true;

private:
    friend class Engine;
    std::string sceneName;
    std::unique_ptr<Scene> loaded;
    float progress = 0.0f;
    bool done = false;
};

class Engine {
public:
    using SceneBuilder = std::function<std::unique_ptr<Scene>(Engine&)>;

    Engine(KeyValueStore& store);
    Engine(KeyValueStore& store, EngineOptions options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine that runs now (the game's statics reach the store through it).
    static Engine& Current();
    static bool HasCurrent();

    KeyValueStore& Store() const { return store; }
    const Clock& Time() const { return clock; }
    Timers& GetTimers() { return *timers; }
    Tweens& GetTweens() { return *tweens; }
    Random& GetRandom() { return *random; }
    Input& GetInput() { return *input; }
    Analytics& GetAnalytics() { return *analytics; }
    // The path followers that move each frame, and the walkable mesh with its agents (built from
    // a scene's walkable surfaces when the scene loads).
    PathFollowers& GetPathFollowers() { return *pathFollowers; }
    // The animation controllers, animated each frame after the behaviours' updates.
    Animators& GetAnimators() { return *animators; }
    Navigation& GetNavigation() { return *navigation; }
    HttpClient& GetHttp() { return *http; }
    Device& GetDevice() { return *device; }
    AdNetworks& GetAds() { return *ads; }
    const ServiceSettings& Services() const;
    // The wall clock (see EngineOptions::wallClock).
    std::int64_t WallClock() const;
    // Changes one service setting ("KEY=VALUE") from now on; false (with `error`) when it is bad.
    bool ChangeService(std::string_view setting, std::string& error);

    void RegisterScene(std::string name, SceneBuilder builder);
    // Ends the running scene and starts the named one: at once, or at the end of the frame when
    // asked during one.
    bool LoadScene(std::string_view name);
    // Starts the named scene given (for tests and tools).
    void LoadScene(std::unique_ptr<Scene> scene);
    // Loads the named scene with the switch held back (`allowSceneActivation` starts false); it
    // replaces the running one at the end of the frame in which `allowSceneActivation` is set.
    // Null when no such scene is known. The operation stays readable until the next call.
    AsyncOperation* LoadSceneAsync(std::string_view name);
    Scene* ActiveScene() const { return scene.get(); }

    // One frame of `dt` seconds: physics steps, starts and updates, the animators, timers,
    // sequences, tweens, path followers and agents, removal of destroyed objects, and the store's
    // commit of what the frame wrote (or, with a commit interval, of what the frames since the last
    // commit wrote).
    void Step(double dt);
    std::uint64_t PhysicsSteps() const { return physicsSteps; }
    // Commits what the store holds pending now, whatever the commit interval, and starts the
    // interval again.
    void CommitStore();

    // Runs blocking `work` (a network call, say) on a worker thread and waits for its result
    // here, calling the pump about every 16 ms meanwhile, so that a window keeps answering the
    // system and showing the park while the game waits. The pump must not run game code.
    // Between frames, what the store holds pending is committed first; inside a frame it is not,
    // so a commit never holds half a frame (the frame's end commits as usual).
    // In a web page the work runs on the page's one thread and its waits hand that thread to the
    // browser (see RunBlockingWork).
    template <typename Work>
    auto RunBlocking(Work&& work) -> decltype(work()) {
        std::optional<decltype(work())> result;
        RunBlockingErased([&] { result.emplace(work()); });
        return std::move(*result);
    }
    // Set by a front end; empty for headless runs.
    void SetPump(std::function<void()> frontEndPump) { pump = std::move(frontEndPump); }

private:
    // RunBlocking's work with its result type taken out, so that this header needs nothing of how
    // a platform waits (engine/core/Threads.h).
    void RunBlockingErased(const std::function<void()>& work);
    void SwitchTo(std::unique_ptr<Scene> next);
    void AdvanceSceneLoad();
    // The end of a frame's commit: every frame, or once the commit interval has passed.
    void CommitIfDue();
    std::int64_t CommitClock() const;

    KeyValueStore& store;
    std::unique_ptr<EngineOptions> options;
    Clock clock;
    std::unique_ptr<Timers> timers;
    std::unique_ptr<Tweens> tweens;
    std::unique_ptr<Random> random;
    std::unique_ptr<Input> input;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<PathFollowers> pathFollowers;
    std::unique_ptr<Animators> animators;
    std::unique_ptr<Navigation> navigation;

    std::map<std::string, SceneBuilder, std::less<>> builders;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<AsyncOperation> pendingLoad;
    std::unique_ptr<Scene> pendingSwitch; // asked for during a frame: switched to at its end
    bool stepping = false;
    std::function<void()> pump;
    std::unique_ptr<Device> device;
    std::unique_ptr<AdNetworks> ads;
    std::unique_ptr<HttpClient> http; // last: its workers stop before anything else goes
    Micros physicsOwed = 0;
    std::uint64_t physicsSteps = 0;
    std::int64_t lastCommit = 0; // CommitClock() at the last commit (or the engine's start)
};

} // namespace engine
