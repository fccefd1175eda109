// The parkhaven executable: the game in a window, or a headless run (see --help).
#include "app/runner/Options.h"
#include "app/runner/Runner.h"
#include "app/runner/StopSignal.h"
#include "engine/core/Log.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#ifdef PARKHAVEN_HAS_WINDOW
#include "app/window/WindowMain.h"
#include "game/GameManager.h"
#endif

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
    engine::Log::Instance().SetEcho(true, options.logLevel);
    StopSignal::Install();
    // A file size limit (ulimit -f) makes the write that passes it fail, as a full disk does,
    // rather than killing the game: the run then says what could not be written and exits with 1.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        if (options.headless) {
            return RunHeadless(options);
        }
#ifdef PARKHAVEN_HAS_WINDOW
        return RunWindowed(options, [](engine::Engine&) {
            if (parkhaven::GameManager::_instance) {
                parkhaven::GameManager::_instance->OnBackKey();
            }
        });
#else
        std::fputs("parkhaven: this build has no window; run it with --headless\n", stderr);
        return 1;
#endif
    } catch (const std::exception& e) {
        // Whatever went wrong, the save was closed and its lock removed on the way here.
        std::fprintf(stderr, "parkhaven: the run failed: %s\n", engine::ValidUtf8(e.what()).c_str());
        return 1;
    }
}
