// The game in a web page: the same session as the window's (the save, the engine, the loading
// screen first) in the same Window, its frames on the browser's requestAnimationFrame (the page
// calls parkhaven_frame). The page
// (index.html and parkhaven-page.js beside it) holds the save's folder in the browser's storage
// and keeps it in step, passes the page's safe area, the browser's back gesture and the options
// of its address, and reads the state dump through the functions below.
#include "app/runner/Options.h"
#include "app/runner/Runner.h"
#include "app/runner/StateDump.h"
#include "app/web/WebDevice.h"
#include "app/web/WebLocate.h"
#include "app/window/Window.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <optional>
#include <string>
#include <vector>

// WebLibrary.js: the page is told that the game cannot start (and why), and that its first frame is
// on the canvas.
extern "C" void parkhaven_page_failed(const char* why);
extern "C" void parkhaven_page_started();

namespace parkhaven::app {

namespace {

// Where the page keeps the save: a folder that the page mounts on the browser's storage.
constexpr const char* saveFile = "/parkhaven/save.db";

struct WebGame {
    WebDevice device;
    std::optional<Window> window;
    std::optional<PreparedRun> run;
    bool firstFrame = true;
    bool simulatedSafeArea = false; // --safe-area: the page's own insets do not replace it
    std::string text;               // the last answer handed to the page
};
WebGame* game = nullptr;

void Frame() {
    engine::Engine& engine = game->run->session->GetEngine();
    game->window->Frame(engine);
    if (game->firstFrame) {
        game->firstFrame = false;
        parkhaven_page_started();
    }
}

int Fail(const std::string& why) {
    engine::Log::Error(why);
    parkhaven_page_failed(why.c_str());
    return 1;
}

} // namespace

} // namespace parkhaven::app

int main(int argc, char** argv) {
    using namespace parkhaven::app;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        return Fail("the page's options: " + parsed.error);
    }
    Options options = parsed.options;
    if (options.headless || options.script || options.screenshot || options.stateOut || options.autoplay ||
        options.report || options.save || options.fresh || options.summary) {
        return Fail("the page's options: only --seed, --offline, --online, --log-level, --safe-area, --away, "
                    "--service and --services apply in a browser");
    }
    engine::Log::Instance().SetEcho(true, options.logLevel);
    options.save = saveFile;

    static WebGame web;
    game = &web;
    // Neither SDL nor the game may sleep the page's thread.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    parkhaven::WindowOptions windowOptions;
    windowOptions.pacedByHost = true;
    windowOptions.soundAfterFirstPress = true;
    // The page's own cut-outs are the phone's; simulated ones (--safe-area) are drawn, as in the window.
    const bool simulated = options.safeArea.top > 0 || options.safeArea.right > 0 ||
                           options.safeArea.bottom > 0 || options.safeArea.left > 0;
    windowOptions.drawCutOuts = simulated;
    web.simulatedSafeArea = simulated;
    engine::EngineOptions engineOptions;
    engineOptions.maxCatchUpSteps = parkhaven::WindowOptions::maxCatchUpSteps;
    int exitCode = 1;
    web.run = PrepareRun(options, exitCode, engineOptions, [&](const Script&) {
        web.window.emplace(windowOptions);
        return web.window->Open() ? 0 : Fail("no WebGL 2 in this browser: " + web.window->OpenError());
    });
    if (!web.run) {
        // The reason is on the console already (the page shows its last lines).
        return Fail("the game could not start");
    }
    engine::Engine& engine = web.run->session->GetEngine();
    engine.GetDevice().SetPlatform(&web.device);
    web.window->onBack = [] {
        if (parkhaven::GameManager::_instance) {
            parkhaven::GameManager::_instance->OnBackKey();
        }
    };
    // The page calls parkhaven_frame once per displayed frame from here on.
    return 0;
}

// What the page and its tests call.
extern "C" {

// One frame of the game: the page's requestAnimationFrame calls it. While the game waits on
// blocking work (its stack unwound to the browser), frames are skipped.
EMSCRIPTEN_KEEPALIVE void parkhaven_frame() {
    if (!parkhaven::app::game || !parkhaven::app::game->run || engine::BlockingWorkUnderWay()) {
        return;
    }
    parkhaven::app::Frame();
}

// The game's state dump, as `--state-out` writes it; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* parkhaven_state() {
    using namespace parkhaven::app;
    if (!game || !game->run) {
        return "null";
    }
    game->text = StateJson(game->run->session->GetEngine());
    return game->text.c_str();
}

// Where a finger would land on `what` (see WebLocate), as JSON; the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* parkhaven_locate(const char* what) {
    using namespace parkhaven::app;
    if (!game || !game->run) {
        return "null";
    }
    game->text = Locate(game->run->session->GetEngine(), what ? what : "");
    return game->text.c_str();
}

// The browser's back gesture: closes the panel on top; 0 when none was open (the page then lets
// the browser go back). While the game waits on blocking work it is in the middle of a frame, and
// no game code may run: -1, and the page asks again after the wait, as a key pressed meanwhile
// in the window waits for the next frame.
EMSCRIPTEN_KEEPALIVE int parkhaven_back() {
    if (engine::BlockingWorkUnderWay()) {
        return -1;
    }
    return parkhaven::GameManager::_instance && parkhaven::GameManager::_instance->OnBackKey() ? 1 : 0;
}

// The page's safe area, from its env(safe-area-inset-*), in CSS pixels; a simulated one
// (--safe-area) stays.
EMSCRIPTEN_KEEPALIVE void parkhaven_set_safe_area(double top, double right, double bottom, double left) {
    using namespace parkhaven::app;
    if (!game || !game->run || game->simulatedSafeArea) {
        return;
    }
    engine::Input& input = game->run->session->GetEngine().GetInput();
    const double ratio = emscripten_get_device_pixel_ratio();
    input.SetSafeInsets({static_cast<float>(top * ratio), static_cast<float>(right * ratio),
                         static_cast<float>(bottom * ratio), static_cast<float>(left * ratio)});
}

} // extern "C"
