/*
 * Serves one fixed page over TLS with blocking calls on a single thread. The constructor makes the
 * key, the certificate and the SSL_CTX before it starts that thread, so the PEM text no longer
 * changes once clients can be served. For each connection the thread does the handshake, reads
 * once without looking at what was asked, sends the page and closes; a failed handshake goes
 * straight to the clean-up.
 */
#include "support/net/TestTlsServer.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace parkhaven::testing {

namespace {

// A fresh P-256 key and a self-signed certificate for 127.0.0.1, valid for a day; `pem` receives
// the certificate.
SSL_CTX* MakeContext(std::string& pem) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starts a minute in the past, so the certificate is already valid when a client checks it at
    // once.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Host checks look for an IP address among the IP entries of this extension. X509_add_ext adds
    // a copy, so the original is freed here.
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1")) {
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
    }
    // Signed last: the signature covers the fields set above, and a later change would break it.
    X509_sign(cert, key, EVP_sha256());
    if (BIO* out = BIO_new(BIO_s_mem())) {
        if (PEM_write_bio_X509(out, cert) == 1) {
            char* text = nullptr;
            const long size = BIO_get_mem_data(out, &text);
            pem.assign(text, static_cast<std::size_t>(size));
        }
        BIO_free(out);
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to both, so they are freed below whether this succeeds
    // or not.
    const bool ok = ctx && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ok) {
        SSL_CTX_free(ctx);
        throw std::runtime_error("cannot make the test certificate");
    }
    return ctx;
}

} // namespace

TestTlsServer::TestTlsServer(std::string page, std::chrono::seconds lifetime)
    : body(std::move(page)), server(8, false) {
    context = MakeContext(certificatePem);
    server.Start(lifetime, [this] { Serve(); });
}

// Serve() makes its SSL objects from the context, so the thread must end before the context is
// freed.
TestTlsServer::~TestTlsServer() {
    server.Stop();
    SSL_CTX_free(static_cast<SSL_CTX*>(context));
}

void TestTlsServer::Serve() {
    while (server.Serving()) {
        const int fd = server.Accept(std::chrono::milliseconds(20));
        if (fd < 0) {
            continue;
        }
        // Blocking, but never for long: a client that goes quiet is dropped.
        timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context));
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) {
            ++handshakes;
            char request[4096];
            SSL_read(ssl, request, sizeof request);
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                       "\r\nConnection: close\r\n\r\n" + body;
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            // Sends the close notice without waiting for the client's, so the client can tell a
            // finished answer from a cut one.
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(fd);
    }
}

} // namespace parkhaven::testing
