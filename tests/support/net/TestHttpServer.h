// A small HTTP server on 127.0.0.1 for tests, on a port of its own. Each route answers in one way:
// a plain answer, never a byte, a trickle, an endless body, an answer after a delay, or a body
// that stops short (the connection stays open, or closes).
// It runs on its own thread, and stops when destroyed or after its lifetime, whichever is first.
#pragma once

#include "support/net/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace parkhaven::testing {

class TestHttpServer {
public:
    enum class Behaviour {
        Answer,  // the status, headers and body at once
        Silent,  // accepts, reads the request, never answers
        Trickle, // the status and headers at once, then the body one byte every `delay` (1 s if 0)
        Endless, // status 200 and a body that never ends (up to 256 MiB): `body`, then x's
        Delayed, // the answer after `delay`
        Stall,   // the answer at once with a length 1000 bytes longer than `body`: nothing more comes
        Drop,    // the same, and then the connection closes
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;
    struct Route {
        Route(std::string p, int s, std::string b, Headers h = {}, Behaviour how = Behaviour::Answer,
              std::chrono::milliseconds wait = std::chrono::milliseconds(0))
            : path(std::move(p)), status(s), body(std::move(b)), headers(std::move(h)), behaviour(how),
              delay(wait) {}
        std::string path;
        int status = 200;
        std::string body;
        Headers headers;
        Behaviour behaviour = Behaviour::Answer;
        std::chrono::milliseconds delay{0};
    };

    explicit TestHttpServer(std::vector<Route> routes,
                            std::chrono::seconds lifetime = std::chrono::seconds(60));
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;
    ~TestHttpServer();

    int Port() const { return server.Port(); }
    std::string Address(std::string_view path) const;
    // Requests that reached a route (any route; unknown paths answer 404).
    int Requests() const { return requests; }

    // A port on 127.0.0.1 where nobody listens: a connection to it is refused.
    static int RefusedPort();

    // A port on 127.0.0.1 whose queue of connections is full and never taken from: a new
    // connection to it never completes, so only the client's connect time-out ends it.
    class FullPort {
    public:
        FullPort();
        FullPort(const FullPort&) = delete;
        FullPort& operator=(const FullPort&) = delete;
        ~FullPort();
        int Port() const { return port; }

    private:
        int listener = -1;
        int filler = -1;
        int port = 0;
    };

private:
    void Serve();

    std::vector<Route> routes;
    std::atomic<int> requests{0};
    LoopbackServer server;
};

} // namespace parkhaven::testing
