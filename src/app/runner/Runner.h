// Runs the game: headless with a fixed frame time as fast as the machine allows, following a
// script, or in the window. Returns the process's exit code.
#pragma once

#include "app/runner/Options.h"
#include "app/runner/Script.h"
#include "app/runner/Session.h"
#include "engine/EngineOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace parkhaven::app {

// The fixed frame time of headless runs (and of the window's screenshot runs).
inline constexpr double headlessFrame = 1.0 / 50.0;

// Carries out one script action on the running game; false (with `error`) stops the run.
bool RunAction(ScriptContext& context, const ScriptAction& action, std::string& error);

// Steps `engine` with `step` for `seconds` of game time, carrying out the script's actions at
// their times; `onFrame` sees every frame's game time (for a progress bar). A stop signal ends it
// after the frame in flight. Returns false (with `error`) when an action failed. `player`, when
// given, acts before every frame with the script's context (the autoplay); false stops the run.
bool RunTimeline(engine::Engine& engine, const Script& script, double seconds,
                 const std::function<void(engine::Engine&)>& step, const std::function<void(double)>& onFrame,
                 std::string& error, const std::function<bool(ScriptContext&, std::string&)>& player = {});

// What every run starts with: its script and its session (save, engine, loading screen).
struct PreparedRun {
    Script script;
    std::unique_ptr<Session> session;
};
// Null when the run cannot start (the reason is printed, `exitCode` says how to exit): the script
// cannot be read, a screenshot run has no length (2), a file the run writes cannot be written, or
// the save cannot be used (1). Nothing is written before the run starts. `beforeSave`, when
// given, runs once the script and the output files are checked and before the save is opened
// (the window opens there, so that a run with no window leaves the save alone); a code other
// than 0 ends the run with that exit code.
std::optional<PreparedRun> PrepareRun(const Options& options, int& exitCode,
                                      engine::EngineOptions engineOptions = {},
                                      const std::function<int(const Script&)>& beforeSave = {});

// Prints an error of the run once (a message the log has already shown is not repeated).
void ReportError(const std::string& message);

// Once the run has been saved: `code`, or for a run that a stop signal ended, the line that says
// so and the signal's exit code.
int StoppedOr(int code, double gameTime, std::uint64_t frames, const Options& options,
              const Session& session);

// The whole headless run for `options`: 0 completed, 1 failed.
int RunHeadless(const Options& options);

// A summary of the state for the end of a run: balance, level, game time.
std::string Summary(engine::Engine& engine);

} // namespace parkhaven::app
