// A web page's side of the engine's threads: none to start, and blocking work that never blocks
// the page. The work runs on the page's one thread; where it waits, Asyncify unwinds the game's
// stack back to the browser, which takes in events and shows the pump's picture, and winds it
// back at the next display frame (Threads.Web.js).
// Meanwhile the page's frames skip (BlockingWorkUnderWay), so that none begins in the middle of
// the frame that waits.
#include "engine/core/Threads.h"

// Threads.Web.js: unwinds the game's stack to the browser until its next display frame.
extern "C" void parkhaven_wait_frame();

namespace engine {

namespace {
const std::function<void()>* blockedPump = nullptr; // the pump of the blocking work under way
} // namespace

unsigned HardwareThreads() {
    return 1;
}

void RunBlockingWork(const std::function<void()>& work, const std::function<void()>& pump) {
    const std::function<void()>* outer = blockedPump;
    blockedPump = &pump;
    struct Restore {
        const std::function<void()>* outer;
        ~Restore() { blockedPump = outer; }
    } restore{outer};
    work();
}

bool BlockingWorkUnderWay() {
    return blockedPump != nullptr;
}

void WaitWhileBlocked(const std::function<bool()>& done) {
    while (!done()) {
        if (blockedPump && *blockedPump) {
            (*blockedPump)();
        }
        parkhaven_wait_frame();
    }
}

} // namespace engine
