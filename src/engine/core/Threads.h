// How many threads the engine's work may run on at once, and how blocking work waits on the main
// thread: the two things a platform without threads (a web page) does differently.
#pragma once

#include <functional>

namespace engine {

// The threads that can run at once: the machine's cores on the desktop (at least 1); 1 in a web
// page, which starts no threads.
unsigned HardwareThreads();

// Runs blocking `work` (a network call, say) to its end, calling `pump` (when set) about every
// 16 ms meanwhile so that a front end keeps answering and drawing. On the desktop the work runs on
// a thread of its own while this thread pumps. A web page has one thread, which must never block:
// there the work runs here, and each of its waits (WaitWhileBlocked) hands the thread back to the
// browser, which draws and takes in events meanwhile.
void RunBlockingWork(const std::function<void()>& work, const std::function<void()>& pump);

// True while blocking work runs: a front end whose frames the host calls (a web page) starts no
// frame then; it would begin in the middle of the frame that waits.
bool BlockingWorkUnderWay();

// Inside blocking work: waits until `done` answers true. On the desktop it sleeps 16 ms between
// its looks; in a web page it pumps and gives the browser its thread until the next display frame.
void WaitWhileBlocked(const std::function<bool()>& done);

} // namespace engine
