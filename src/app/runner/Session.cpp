#include "app/runner/Session.h"

#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "profile/SavedKeys.h"

namespace parkhaven::app {

namespace {
bool HasAnyKey(const engine::KeyValueStore& store) {
    bool any = false;
    store.ForEach([&](const std::string&, const engine::StoredValue&) { any = true; });
    return any;
}

// The service settings: built-in defaults, then the settings file, then the command line's.
bool LoadServices(const Options& options, engine::ServiceSettings& services, std::string& error) {
    const auto file =
        options.services ? *options.services : DataFolder() / std::string(engine::ServiceSettings::fileName);
    if (!services.LoadFile(file, options.services.has_value(), error)) {
        return false;
    }
    for (const std::string& setting : options.serviceSettings) {
        if (!services.SetFromArgument(setting, error)) {
            return false;
        }
    }
    return true;
}
} // namespace

std::unique_ptr<Session> Session::Start(const Options& options, std::string& error,
                                        engine::EngineOptions engineOptions) {
    // Settings first: a bad settings file must stop the run before the save is touched.
    engineOptions.offline = options.offline;
    if (!LoadServices(options, engineOptions.services, error)) {
        return nullptr;
    }
    std::unique_ptr<Session> session(new Session());
    std::filesystem::path dataFolder;
    const std::optional<std::filesystem::path> saveFile = SaveFile(options);
    if (!saveFile) {
        // A fresh run without a save of its own must not touch the player's save.
        session->store = std::make_unique<engine::MemoryStore>();
        session->saveDescription = "a fresh store in memory (nothing is saved)";
    } else {
        const std::filesystem::path& file = *saveFile;
        engine::OpenResult result;
        auto sqlite = engine::SqliteStore::Open(file, &result);
        if (!sqlite) {
            error = result.message.empty() ? "cannot open the save " + file.string() : result.message;
            return nullptr;
        }
        if (options.fresh) {
            if (result.status == engine::OpenStatus::Opened && HasAnyKey(*sqlite)) {
                // The player's progress is never emptied without a copy kept beside it.
                std::string why;
                auto copy = sqlite->KeepCopy("before-fresh", &why);
                if (!copy) {
                    error = "--fresh: could not keep a copy of the save " + file.string() + " (" + why +
                            "), so it is left as it is";
                    return nullptr;
                }
                engine::Log::Warning("--fresh: the old save " + file.string() + " was copied to " +
                                     copy->string() + " before it was emptied.");
            }
            sqlite->DeleteAll();
            sqlite->Save(); // when it fails, it stays pending and is retried with the next frame
        }
        dataFolder = file.has_parent_path() ? file.parent_path() : std::filesystem::current_path();
        session->saveDescription = file.string();
        session->store = std::move(sqlite);
    }
    engineOptions.seed = options.seed;
    if (options.headless || options.away) {
        // A clock of the run's own, so that a run repeats exactly: it starts where the save's last
        // frame was (or at a fixed date for a new game), plus the time away given, and runs with
        // game time.
        constexpr std::int64_t newGameClock = 1767225600; // 2026-01-01 00:00 UTC
        std::int64_t start = newGameClock;
        const std::string last = session->store->GetString(keys::lastFrameTime, "");
        if (!last.empty() && last.size() < 19 && last.find_first_not_of("0123456789") == std::string::npos) {
            start = std::stoll(last);
        }
        start += static_cast<std::int64_t>(options.away.value_or(0.0));
        // It stands still until first read (the game screen's start, after the loading screen),
        // so the time away is exactly the one given.
        Session* s = session.get();
        engineOptions.wallClock = [s, start, origin = -1.0]() mutable {
            const double now = s->engine ? s->engine->Time().Time() : 0.0;
            if (origin < 0.0) {
                origin = now;
            }
            return start + static_cast<std::int64_t>(now - origin);
        };
    }
    if (options.headless) {
        // A headless run goes far faster than real time: its commits are paced by the wall clock
        // (a kill loses at most this much wall time; the end of the run and a stop signal commit
        // everything).
        engineOptions.commitInterval = headlessCommitInterval;
        // Nothing draws the park: the figures' legs need not swing.
        engineOptions.poseFigures = false;
    }
    engineOptions.dataFolder = dataFolder;
    session->engine = std::make_unique<engine::Engine>(*session->store, engineOptions);
    session->engine->GetInput().SetSafeInsets(options.safeArea);
    content::RegisterScenes(*session->engine);
    session->engine->LoadScene(content::loadingScene);
    return session;
}

bool Session::Finish(std::string& error) {
    engine.reset();
    store->Save();
    if (store->LastCommitFailed()) {
        error = "the game could not be saved to " + saveDescription + ": the last changes are lost";
        return false;
    }
    return true;
}

Session::~Session() {
    // The engine ends the scene (which may still write) before the store makes it durable.
    engine.reset();
    if (store) {
        store->Save();
    }
}

} // namespace parkhaven::app
