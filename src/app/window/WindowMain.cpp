#include "app/window/WindowMain.h"

#include "app/runner/Runner.h"
#include "app/runner/StateDump.h"
#include "app/runner/StopSignal.h"
#include "app/window/Window.h"
#include "app/window/WindowDevice.h"
#include "engine/Engine.h"
#include "engine/device/Device.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace parkhaven::app {

namespace {
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

int NoWindow(const std::string& why) {
    std::fprintf(stderr,
                 "parkhaven: no window can be opened: %s.\n"
                 "Run the game headless instead, for example: parkhaven --headless --seconds 600 --summary\n",
                 why.c_str());
    return noWindowExitCode;
}
} // namespace

int RunWindowed(const Options& options, std::function<void(engine::Engine&)> onBack) {
    WindowDevice device; // outlives the engine that points at it
    // Without a display, SDL would fall back on a driver that shows nothing. One chosen with
    // SDL_VIDEODRIVER is the player's own choice.
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("SDL_VIDEODRIVER")) {
        return NoWindow("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    engine::EngineOptions engineOptions;
    engineOptions.maxCatchUpSteps = WindowOptions::maxCatchUpSteps;
    WindowOptions windowOptions;
    // Made before the save is opened (and so ends after the engine): a run that cannot open its
    // window leaves the save as it was.
    std::optional<Window> opened;
    int exitCode = 1;
    auto run = PrepareRun(options, exitCode, engineOptions, [&](const Script& script) {
        windowOptions.seconds = options.seconds ? *options.seconds : options.script ? script.Length() : 0.0;
        if (options.screenshot) {
            windowOptions.screenshotPath = options.screenshot->string();
            windowOptions.fixedFrameTime = headlessFrame; // the same frames as a headless run
        }
        opened.emplace(windowOptions);
        return opened->Open() ? 0 : NoWindow(opened->OpenError());
    });
    if (!run) {
        return exitCode;
    }
    const Script& script = run->script;
    engine::Engine& engine = run->session->GetEngine();
    Window& window = *opened;
    if (onBack) {
        window.onBack = [&onBack, &engine] { onBack(engine); };
    }
    std::string error;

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
            ReportError(error);
            return 1;
        }
        if (options.screenshot && !StopSignal::Received() &&
            !window.SaveScreenshot(engine, windowOptions.screenshotPath)) {
            code = 1;
        }
    } else {
        code = window.Run(engine);
    }
    if (options.stateOut && !WriteState(engine, *options.stateOut, error)) {
        ReportError(error);
        return 1;
    }
    if (options.summary) {
        std::printf("Parkhaven: %s", Summary(engine).c_str());
        std::printf("The window drew %llu of its %llu frames (the others showed nothing new).\n",
                    static_cast<unsigned long long>(window.FramesDrawn()),
                    static_cast<unsigned long long>(window.FramesRun()));
        std::fflush(stdout);
    }
    const double time = engine.Time().Time();
    const auto frames = engine.Time().FrameCount();
    window.Close();
    if (!run->session->Finish(error)) {
        ReportError(error);
        return 1;
    }
    return StoppedOr(code, time, frames, options, *run->session);
}

} // namespace parkhaven::app
