#include "app/window/WindowMain.h"

#include "app/runner/Runner.h"
#include "app/runner/StateDump.h"
#include "app/window/Window.h"
#include "app/window/WindowDevice.h"

#include <cstdio>

namespace parkhaven::app {

int RunWindowed(const Options& options, std::function<void(engine::Engine&)> onBack) {
    WindowDevice device; // outlives the engine that points at it
    engine::EngineOptions engineOptions;
    engineOptions.maxCatchUpSteps = WindowOptions::maxCatchUpSteps;
    auto run = PrepareRun(options, engineOptions);
    if (!run) {
        return 1;
    }
    const Script& script = run->script;
    engine::Engine& engine = run->session->GetEngine();
    std::string error;

    WindowOptions windowOptions;
    windowOptions.seconds = options.seconds ? *options.seconds : options.script ? script.Length() : 0.0;
    if (options.screenshot) {
        windowOptions.screenshotPath = options.screenshot->string();
        windowOptions.fixedFrameTime = headlessFrame; // the same frames as a headless run
    }
    Window window(windowOptions);
    if (onBack) {
        window.onBack = [&onBack, &engine] { onBack(engine); };
    }
    if (!window.Open()) {
        std::fprintf(stderr, "parkhaven: no window could be opened (try --headless)\n");
        return 1;
    }

    // Only a game played by hand opens the browser; scripted and screenshot runs record the
    // addresses as a headless run does.
    const bool interactive = !options.script && !options.screenshot;
    if (interactive) {
        engine.GetDevice().SetPlatform(&device);
    }

    int code = 0;
    if (options.script) {
        // The script's actions run between frames at their game times, as in a headless run.
        const bool ok = RunTimeline(
            engine, script, windowOptions.seconds,
            [&window](engine::Engine& e) {
                if (!window.Frame(e)) {
                    e.Step(headlessFrame); // closed: the rest of the run goes on headless
                }
            },
            {}, error);
        if (!ok) {
            std::fprintf(stderr, "parkhaven: %s\n", error.c_str());
            return 1;
        }
        if (options.screenshot && !window.SaveScreenshot(engine, windowOptions.screenshotPath)) {
            code = 1;
        }
    } else {
        code = window.Run(engine);
    }
    if (options.stateOut && !WriteState(engine, *options.stateOut, error)) {
        std::fprintf(stderr, "parkhaven: %s\n", error.c_str());
        return 1;
    }
    if (options.summary) {
        std::printf("Parkhaven: %s", Summary(engine).c_str());
    }
    window.Close();
    if (!run->session->Finish(error)) {
        std::fprintf(stderr, "parkhaven: %s\n", error.c_str());
        return 1;
    }
    return code;
}

} // namespace parkhaven::app
