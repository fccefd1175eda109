// A web page's background work: the page's one thread runs it once the frame in flight is over
// (a call queued after it), so it never lands in the middle of a frame.
#include "app/window/BackgroundTask.h"

#include <emscripten.h>

namespace parkhaven {

struct BackgroundTask::State {
    std::function<void()> work; // emptied when the task goes before it ran
    bool done = false;
};

namespace {
void RunQueued(void* arg) {
    auto* held = static_cast<std::shared_ptr<BackgroundTask::State>*>(arg);
    if ((*held)->work) {
        auto work = std::move((*held)->work);
        work();
        (*held)->done = true;
    }
    delete held;
}
} // namespace

BackgroundTask::BackgroundTask(std::function<void()> work) : state(std::make_shared<State>()) {
    state->work = std::move(work);
    emscripten_async_call(&RunQueued, new std::shared_ptr<State>(state), 0);
}

BackgroundTask::~BackgroundTask() {
    state->work = nullptr;
}

bool BackgroundTask::Done() const {
    return state->done;
}

} // namespace parkhaven
