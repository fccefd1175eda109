// The command line of the parkhaven executable.
#pragma once

#include "engine/core/Log.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace parkhaven::app {

// The longest run, and the most game time a script may let pass: ten years.
inline constexpr double maxGameSeconds = 10.0 * 365.0 * 86400.0;
// "ten years of game time (315360000 s)", for messages.
std::string MaxGameSecondsText();

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<double> seconds; // game time to run; unset: the script's length, or until closed
    std::optional<std::filesystem::path> save; // unset: the user's data folder
    bool fresh = false;
    std::uint64_t seed = 0;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> stateOut;
    std::optional<std::filesystem::path> screenshot;
    bool summary = false;                                  // print a closing summary of the run
    engine::LogLevel logLevel = engine::LogLevel::Warning; // log lines from this level on are shown
    bool offline = false;                                  // every network request fails at once
    bool online = false; // network requests go out, even in an autoplay run (offline by default)
    std::optional<std::filesystem::path> services; // the service settings file; unset: the data folder's
    std::vector<std::string> serviceSettings;      // "KEY=VALUE" overrides, in order
    std::optional<std::string> autoplay;           // the policy of a run that plays by itself
    std::optional<std::filesystem::path> report;   // the folder of the run's economy report
    engine::ScreenInsets safeArea; // simulated cut-outs of the screen, in pixels; none by default
    // Seconds the player was away before this start, in place of the wall clock's difference.
    std::optional<double> away;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the arguments were fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

// Where saves live: $XDG_DATA_HOME/parkhaven, else ~/.local/share/parkhaven; with neither
// variable set, parkhaven-data in the working folder (DataFolderIsFallback() says so).
std::filesystem::path DataFolder();
bool DataFolderIsFallback();
// The save file a run with `options` uses: --save, else save.db in the data folder; none for a
// fresh run without --save (it keeps its store in memory).
std::optional<std::filesystem::path> SaveFile(const Options& options);

} // namespace parkhaven::app
