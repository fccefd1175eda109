/*
 * Runs the work at once on its own thread, which the destructor joins.
 */
#include "app/window/BackgroundTask.h"

#include <atomic>
#include <thread>

namespace parkhaven {

struct BackgroundTask::State {
    std::atomic<bool> done{false};
    std::thread thread;
};

BackgroundTask::BackgroundTask(std::function<void()> work) : state(std::make_shared<State>()) {
    state->thread = std::thread([s = state.get(), work = std::move(work)] {
        work();
        // Release here pairs with the acquire in Done: whoever sees true also sees all that the
        // work wrote.
        s->done.store(true, std::memory_order_release);
    });
}

BackgroundTask::~BackgroundTask() {
    if (state->thread.joinable()) {
        state->thread.join();
    }
}

bool BackgroundTask::Done() const {
    return state->done.load(std::memory_order_acquire);
}

} // namespace parkhaven
