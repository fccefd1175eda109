// An HTTPS server on 127.0.0.1 for tests, with a certificate it makes for itself (so no client
// trusts it unless told to, by its PEM text). It answers every request with one page, one connection at a
// time, and stops when destroyed or after its lifetime.
#pragma once

#include "support/net/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <string>

namespace parkhaven::testing {

class TestTlsServer {
public:
    explicit TestTlsServer(std::string body, std::chrono::seconds lifetime = std::chrono::seconds(60));
    TestTlsServer(const TestTlsServer&) = delete;
    TestTlsServer& operator=(const TestTlsServer&) = delete;
    ~TestTlsServer();

    std::string Address() const { return "https://127.0.0.1:" + std::to_string(server.Port()) + "/"; }
    // The server's certificate in PEM form: a client that trusts it reaches the server.
    const std::string& CertificatePem() const { return certificatePem; }
    // TLS handshakes the server completed (a client that refuses the certificate completes none).
    int Handshakes() const { return handshakes; }

private:
    void Serve();

    std::string body;
    std::string certificatePem;
    void* context = nullptr; // SSL_CTX
    std::atomic<int> handshakes{0};
    LoopbackServer server;
};

} // namespace parkhaven::testing
