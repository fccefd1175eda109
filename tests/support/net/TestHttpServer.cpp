/*
 * Serves canned HTTP answers from one thread that polls the listener and its connections together,
 * so a silent or stalled route does not hold up the others. Each pass takes at most one new
 * connection, reads what has come, picks a route once the request's head is complete, and sends as
 * much as that route's behaviour allows by now. The routes are in place before the thread starts
 * and are only read after that; the request count is atomic because tests read it from their own
 * thread.
 */
#include "support/net/TestHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace parkhaven::testing {

namespace {

using Clock = std::chrono::steady_clock;

std::string Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

// What Serve remembers of one client between passes. The route is borrowed, from the server's
// routes or the static 404 one, and the socket is closed by Serve, as there is no destructor to do
// it.
struct Connection {
    int fd = -1;
    std::string request;
    bool answered = false; // the route was chosen
    const TestHttpServer::Route* route = nullptr;
    std::string out; // bytes still to send
    std::size_t sentTotal = 0;
    Clock::time_point next{};  // when the delayed answer goes
    Clock::time_point began{}; // when a trickled body began
    std::size_t head = 0;      // bytes of the head at the front of a trickled answer
    bool closeAfter = false;   // close once `out` is sent
};

// A null body leaves the length out, so the client reads until the connection ends. Otherwise
// `missing` is added to the length: a body of 5 bytes with 1000 missing claims 1005.
std::string Head(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                 const std::string* body, std::size_t missing = 0) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
    for (const auto& [name, value] : headers) {
        head += name + ": " + value + "\r\n";
    }
    if (body) {
        head += "Content-Length: " + std::to_string(body->size() + missing) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    return head;
}

} // namespace

TestHttpServer::TestHttpServer(std::vector<Route> serverRoutes, std::chrono::seconds lifetime)
    : routes(std::move(serverRoutes)), server(16, true) {
    // A proxy in the environment must not stand between a test and its own server.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    // Comes last, as the new thread may use the routes, the count and the listener before this
    // constructor returns.
    server.Start(lifetime, [this] { Serve(); });
}

TestHttpServer::~TestHttpServer() {
    server.Stop();
}

std::string TestHttpServer::Address(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(server.Port()) + std::string(path);
}

int TestHttpServer::RefusedPort() {
    int port = 0;
    const int fd = LoopbackServer::Listen(16, true, port);
    ::close(fd); // nobody listens there now; the port is not handed out again at once
    return port;
}

TestHttpServer::FullPort::FullPort() {
    listener = LoopbackServer::Listen(0, false, port);
    // One connection fills the queue of a listener with a backlog of 0.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // The connect above does not block, so this waits up to 2 s for the socket to turn writable,
    // which means it is connected and holds its place in the queue.
    pollfd p{filler, POLLOUT, 0};
    ::poll(&p, 1, 2000);
}

TestHttpServer::FullPort::~FullPort() {
    ::close(filler);
    ::close(listener);
}

void TestHttpServer::Serve() {
    // 256 * 1048576 = 268435456 bytes, head included. It is checked before each refill, so the
    // last block may run past it.
    constexpr std::size_t endlessCap = 256u << 20;
    std::vector<Connection> connections;
    while (server.Serving()) {
        std::vector<pollfd> fds;
        fds.push_back({server.Listener(), POLLIN, 0});
        for (const auto& c : connections) {
            short events = POLLIN;
            // Once a trickle's head is out, room to send is not waited for: an idle socket nearly
            // always has it, and poll would return at once, over and over. The 20 ms time-out
            // paces the body instead.
            if (!c.out.empty() &&
                (c.route == nullptr || c.route->behaviour != Behaviour::Trickle || c.sentTotal < c.head)) {
                events |= POLLOUT;
            }
            fds.push_back({c.fd, events, 0});
        }
        ::poll(fds.data(), fds.size(), 20);
        if (fds[0].revents & POLLIN) {
            const int fd = server.Accept(std::chrono::milliseconds(0));
            if (fd >= 0) {
                Connection c;
                c.fd = fd;
                connections.push_back(std::move(c));
            }
        }
        const auto now = Clock::now();
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& c = connections[i];
            bool close = false;
            char buffer[4096];
            // Tried on each connection whatever poll reported; the sockets do not block, so with
            // nothing to read this gives -1 and the pass goes on.
            const ssize_t got = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (got == 0) {
                close = true; // the client went away
            } else if (got > 0 && c.request.size() < 16384) {
                // Past the limit, bytes are still read but dropped, so a long upload cannot grow
                // the request without end.
                c.request.append(buffer, static_cast<std::size_t>(got));
            }
            if (!c.answered && c.request.find("\r\n\r\n") != std::string::npos) {
                c.answered = true;
                ++requests;
                // For "GET /a HTTP/1.1" the path starts at 4 and the next space is at 6, which
                // gives "/a". A query string stays part of the path.
                const auto pathStart = c.request.find(' ') + 1;
                const std::string path =
                    c.request.substr(pathStart, c.request.find(' ', pathStart) - pathStart);
                static const Route notFound("", 404, "not found");
                c.route = &notFound;
                // The search does not stop at a match, so of two routes with one path the later
                // wins.
                for (const auto& r : routes) {
                    if (r.path == path) {
                        c.route = &r;
                    }
                }
                const Route& r = *c.route;
                switch (r.behaviour) {
                case Behaviour::Answer:
                    c.out = Head(r.status, r.headers, &r.body) + r.body;
                    c.closeAfter = true;
                    break;
                case Behaviour::Trickle:
                    c.out = Head(r.status, r.headers, &r.body);
                    c.head = c.out.size();
                    c.out += r.body;
                    c.began = now;
                    c.closeAfter = true;
                    break;
                case Behaviour::Stall:
                    // closeAfter stays false, so the client is left waiting for 1000 bytes on an
                    // open connection.
                    c.out = Head(r.status, r.headers, &r.body, 1000) + r.body;
                    break;
                case Behaviour::Drop:
                    c.out = Head(r.status, r.headers, &r.body, 1000) + r.body;
                    c.closeAfter = true;
                    break;
                case Behaviour::Delayed:
                    c.next = now + r.delay;
                    break;
                case Behaviour::Endless:
                    c.out = Head(200, r.headers, nullptr) + r.body;
                    break;
                case Behaviour::Silent:
                    break;
                }
            }
            if (c.route) {
                const Route& r = *c.route;
                // closeAfter also marks the delayed answer as queued, so it is built once.
                if (r.behaviour == Behaviour::Delayed && c.out.empty() && !c.closeAfter && now >= c.next) {
                    c.out = Head(r.status, r.headers, &r.body) + r.body;
                    c.closeAfter = true;
                }
                if (r.behaviour == Behaviour::Endless && c.out.empty() && c.sentTotal < endlessCap) {
                    c.out.assign(65536, 'x');
                }
                std::size_t chunk = c.out.size();
                if (r.behaviour == Behaviour::Trickle) {
                    // The head at once, then the body's bytes as they fall due since it began.
                    const auto every = r.delay.count() > 0 ? r.delay : std::chrono::milliseconds(1000);
                    // With a head of 80 bytes and a delay of 100 ms, 350 ms after the start 3 body
                    // bytes are due and 83 are allowed in all; if 81 have gone, 2 go now.
                    const auto due = static_cast<std::size_t>((now - c.began) / every);
                    const std::size_t allowed = c.head + due;
                    chunk = std::min(c.out.size(), allowed > c.sentTotal ? allowed - c.sentTotal : 0);
                }
                if (chunk > 0) {
                    // MSG_NOSIGNAL turns a write to a closed connection into an error; the signal
                    // would end the test process. A partial send keeps the rest in `out` for a
                    // later pass.
                    const ssize_t sent = ::send(c.fd, c.out.data(), chunk, MSG_NOSIGNAL);
                    if (sent > 0) {
                        c.out.erase(0, static_cast<std::size_t>(sent));
                        c.sentTotal += static_cast<std::size_t>(sent);
                    } else if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                        close = true;
                    }
                }
                if (c.closeAfter && c.out.empty()) {
                    close = true;
                }
            }
            if (close) {
                ::close(c.fd);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                // The next connection has moved into this place. At 0 the unsigned index wraps,
                // and the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    for (auto& c : connections) {
        ::close(c.fd);
    }
}

} // namespace parkhaven::testing
