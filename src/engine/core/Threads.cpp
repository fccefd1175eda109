#include "engine/core/Threads.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

namespace engine {

unsigned HardwareThreads() {
    return std::max(1u, std::thread::hardware_concurrency());
}

void RunBlockingWork(const std::function<void()>& work, const std::function<void()>& pump) {
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(16)) != std::future_status::ready) {
        if (pump) {
            pump();
        }
    }
    result.get();
}

void WaitWhileBlocked(const std::function<bool()>& done) {
    while (!done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

} // namespace engine
