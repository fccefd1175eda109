// The game in its window, for the command line's options: the same session as a headless run
// (save, seed, the loading screen first), run frame by frame in the window, with a script's
// actions carried out at their game times, a screenshot at the end when one is asked for, and
// the state dump and summary as headless runs give them.
#pragma once

#include "app/runner/Options.h"

#include <functional>

namespace engine {
class Engine;
}

namespace parkhaven::app {

// The exit code when no window can be opened (no display, or none that SDL can use).
inline constexpr int noWindowExitCode = 3;

// Returns the process exit code: 0 when the run went well, 1 otherwise, noWindowExitCode when no
// window can be opened, and a stop signal's code (see StopSignal). `onBack` is called when
// the player presses Esc or the back key (to close the open panel).
int RunWindowed(const Options& options, std::function<void(engine::Engine&)> onBack = {});

} // namespace parkhaven::app
