// Work that the window does beside its frames (composing the music): on a thread of its own on
// the desktop; in a web page, which has no threads, on the page's thread between two frames.
#pragma once

#include <functional>
#include <memory>

namespace parkhaven {

class BackgroundTask {
public:
    explicit BackgroundTask(std::function<void()> work);
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;
    // Waits for work that has begun; work that has not begun is dropped.
    ~BackgroundTask();

    // The work has run to its end; what it wrote may be read now.
    bool Done() const;

    struct State; // the platform's own

private:
    std::shared_ptr<State> state;
};

} // namespace parkhaven
