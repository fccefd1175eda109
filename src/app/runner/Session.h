// One run of the game: the save store (opened safely, or refused), the engine and the scenes,
// starting on the loading screen. The headless runner and the window share it.
#pragma once

#include "app/runner/Options.h"
#include "engine/EngineOptions.h"
#include "engine/store/KeyValueStore.h"

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace parkhaven::app {

// Wall-clock seconds between a headless run's commits of its save (see
// EngineOptions::commitInterval); a window commits every frame.
inline constexpr double headlessCommitInterval = 0.02;

class Session {
public:
    // Opens the save and starts the engine on the loading screen; null with `error` set when the
    // save cannot be used (another game holds it, or it cannot be opened).
    static std::unique_ptr<Session> Start(const Options& options, std::string& error,
                                          engine::EngineOptions engineOptions = {});
    ~Session();

    engine::Engine& GetEngine() { return *engine; }
    engine::KeyValueStore& Store() { return *store; }
    // Ends the run: the scene ends, and what it wrote is made durable. False (with `error`) when
    // the save could not be written, so that a run never reports success over lost progress.
    bool Finish(std::string& error);
    std::string SaveDescription() const { return saveDescription; }

private:
    Session() = default;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Engine> engine;
    std::string saveDescription;
};

} // namespace parkhaven::app
