// The parkhaven executable: the game in a window, or a headless run (see --help).
#include "app/runner/Options.h"
#include "app/runner/Runner.h"
#include "app/runner/StopSignal.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/WindowMain.h"
#include "game/GameManager.h"
#endif

// The exit code is 2 for a command line that does not parse, 0 after the help text, and 1 when a
// build without a window is asked for one; otherwise it is whatever the runner returns.
int main(int argc, char** argv) {
    using namespace parkhaven::app;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "parkhaven: %s\n\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // Parse errors and the help text have already returned, so neither of them echoes the log or
    // installs the stop signal.
    engine::Log::Instance().SetEcho(true, options.logLevel);
    StopSignal::Install();
    if (options.headless) {
        return RunHeadless(options);
    }
#ifdef PARKHAVEN_HAS_WINDOW
    return RunWindowed(options, [](engine::Engine&) {
        // Tested at each key press, since one can arrive while no GameManager exists.
        if (parkhaven::GameManager::_instance) {
            parkhaven::GameManager::_instance->OnBackKey();
        }
    });
#else
    std::fputs("parkhaven: this build has no window; run it with --headless\n", stderr);
    return 1;
#endif
}
