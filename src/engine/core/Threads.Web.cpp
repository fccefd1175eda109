// A web page's side of the engine's threads: none to start, and blocking work that never blocks
// the page. The work runs on the page's one thread; where it waits, Asyncify unwinds the game's
// stack back to the browser, which draws and delivers events, and winds it back after 16 ms. The
// frame loop is paused meanwhile, so no frame begins in the middle of a frame that waits.
#include "engine/core/Threads.h"

#include <emscripten.h>

// Whether the page's frame loop has been started (work can block before it has); Threads.Web.js.
extern "C" int parkhaven_frame_loop_started();

namespace engine {

namespace {
const std::function<void()>* blockedPump = nullptr; // the pump of the blocking work under way

} // namespace

unsigned HardwareThreads() {
    return 1;
}

void RunBlockingWork(const std::function<void()>& work, const std::function<void()>& pump) {
    const std::function<void()>* outer = blockedPump;
    const bool paused = !outer && parkhaven_frame_loop_started();
    blockedPump = &pump;
    if (paused) {
        emscripten_pause_main_loop();
    }
    struct Resume {
        const std::function<void()>* outer;
        bool paused;
        ~Resume() {
            blockedPump = outer;
            if (paused) {
                emscripten_resume_main_loop();
            }
        }
    } resume{outer, paused};
    work();
}

void WaitWhileBlocked(const std::function<bool()>& done) {
    while (!done()) {
        if (blockedPump && *blockedPump) {
            (*blockedPump)();
        }
        emscripten_sleep(16);
    }
}

} // namespace engine
