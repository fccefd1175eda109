/*
 * Hands blocking work to a second thread while the calling thread pumps, and counts the calls
 * under way.
 */
#include "engine/core/Threads.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace engine {

unsigned HardwareThreads() {
    // The library may answer 0 when it cannot tell.
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {
int blockingDepth = 0; // blocking work under way on the main thread (nested waits count each)
}

void RunBlockingWork(const std::function<void()>& work, const std::function<void()>& pump) {
    ++blockingDepth;
    // Lowers the count even when `pump` or the work throws.
    struct Done {
        ~Done() { --blockingDepth; }
    } done;
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(16)) != std::future_status::ready) {
        if (pump) {
            pump();
        }
    }
    // Rethrows here what the work threw on its thread.
    result.get();
}

bool BlockingWorkUnderWay() {
    return blockingDepth > 0;
}

void WaitWhileBlocked(const std::function<bool()>& done) {
    while (!done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

} // namespace engine
