/*
 * Opens a TCP listener on the loopback address and runs the test's serving function on one thread.
 * The constructor opens the socket, Start sets the deadline and launches the thread, and Stop
 * raises a flag and joins. Nothing here interrupts the serving function, so it must return by
 * itself for Stop to finish.
 */
#include "support/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace parkhaven::testing {

LoopbackServer::LoopbackServer(int backlog, bool nonBlockingSockets) : nonBlocking(nonBlockingSockets) {
    listener = Listen(backlog, nonBlocking, port);
}

LoopbackServer::~LoopbackServer() {
    // The thread must end before the descriptor closes, or it could still be using it.
    Stop();
    ::close(listener);
}

void LoopbackServer::Start(std::chrono::seconds lifetime, std::function<void()> serve) {
    end = std::chrono::steady_clock::now() + lifetime;
    thread = std::thread(std::move(serve));
}

void LoopbackServer::Stop() {
    stop = true;
    // Lets Stop run twice, or without Start.
    if (thread.joinable()) {
        thread.join();
    }
}

int LoopbackServer::Accept(std::chrono::milliseconds wait) const {
    pollfd p{listener, POLLIN, 0};
    // Timeout and poll failure both give -1.
    if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) {
        return -1;
    }
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0));
}

int LoopbackServer::Listen(int backlog, bool nonBlockingSocket, int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlockingSocket ? SOCK_NONBLOCK : 0), 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname then reports.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace parkhaven::testing
