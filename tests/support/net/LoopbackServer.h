// What the test servers share: a socket listening on 127.0.0.1 on a port of its own, and the
// thread that serves it until the server is stopped or its lifetime is over.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace parkhaven::testing {

// Neither copied nor moved: its stop flag cannot be.
class LoopbackServer {
public:
    // Listens with a queue of `backlog` connections. `nonBlocking`: the listener and the
    // connections it accepts never block.
    LoopbackServer(int backlog, bool nonBlocking);
    ~LoopbackServer(); // stops, then closes the listener

    int Port() const { return port; }
    int Listener() const { return listener; }

    // Runs `serve` on a thread of its own; `serve` loops while Serving() and then returns.
    void Start(std::chrono::seconds lifetime, std::function<void()> serve);
    // Neither stopped nor past its lifetime.
    bool Serving() const { return !stop && std::chrono::steady_clock::now() < end; }
    // Ends serving and waits for the thread. The owning server calls it first in its destructor,
    // before what `serve` uses goes away; calling it again does nothing.
    void Stop();
    // A connection that arrives within `wait`, or -1.
    int Accept(std::chrono::milliseconds wait) const;

    // A bare socket listening on 127.0.0.1, and its port in `port`; throws where none can be had.
    static int Listen(int backlog, bool nonBlocking, int& port);

private:
    bool nonBlocking = false;
    int listener = -1;
    int port = 0;
    std::chrono::steady_clock::time_point end{};
    std::atomic<bool> stop{false};
    std::thread thread;
};

} // namespace parkhaven::testing
