// What an engine is made with: the seed, the catch-up bound, the data folder, the services'
// settings, the clocks and the commit interval (see Engine).
#pragma once

#include "engine/device/ServiceSettings.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace engine {

struct EngineOptions {
    std::uint64_t seed = 0;
    // Physics steps a frame may catch up on after a stall; 0: as many as the time owed.
    int maxCatchUpSteps = 0;
    std::filesystem::path dataFolder; // where analytics.jsonl goes; empty: nowhere
    bool offline = false;             // every HTTP request fails at once (repeatable runs)
    ServiceSettings services;         // the addresses and ids of the services the game uses
    // Wall-clock seconds since 1970; empty: the system clock. Headless runs give one of their own
    // so that a run repeats exactly.
    std::function<std::int64_t()> wallClock;
    // Wall-clock seconds between the store's commits; 0: every frame commits what it wrote. A
    // headless run, far faster than real time, would otherwise sync its save to disk tens of
    // thousands of times a minute: with an interval, a kill loses at most that much wall time.
    // Whatever is pending is committed at once before a scene switch and when the engine ends.
    double commitInterval = 0.0;
    // A monotonic wall clock in microseconds that paces the commits; empty: the steady system
    // clock. Not `wallClock`: a headless run's follows game time in whole seconds.
    std::function<std::int64_t()> commitClock;
    // Whether the animators turn the figures' legs every frame: a run that shows nothing (headless)
    // leaves them standing, since only a picture of the park reads them (Animators::SetPosing).
    bool poseFigures = true;
};

} // namespace engine
