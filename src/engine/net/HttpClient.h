// The engine's HTTP client over libcurl. A blocking GET runs on a worker thread through
// `Engine::RunBlocking`, so a window keeps drawing while the game waits for it; downloads of a
// text or a picture run on the client's own worker threads and are handed back on the main thread
// at the start of a frame (`DeliverFinished`), so game code never runs on another thread.
//
// Every request is bounded: a connect time-out, a total time-out, a low-speed limit, a few
// redirects at most, http and https only (also where a redirect points), a cap on the body, and
// no signals. A blocking GET may also read only the start of a body and then stop. Offline, every
// request fails at once. Another back end (a browser's fetch) keeps the same bounds and outcomes.
#pragma once

#include "engine/render/Texture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// How a request ended. `Ok` means a response arrived, whatever its status.
enum class HttpOutcome {
    Ok,
    Offline,          // the client is offline: nothing was sent
    BadAddress,       // not an http or https address, also where a redirect pointed
    ConnectFailed,    // the name did not resolve or the connection was refused
    TimedOut,         // no connection in time, no answer in time, or too slow an answer
    TooLarge,         // the body passed the cap
    TooManyRedirects, // more redirects than the limit (a loop, say)
    Cancelled,        // the request was cancelled (its owner went away, or the client closed)
    Failed,           // anything else (a TLS failure, a broken answer)
};
std::string_view ToString(HttpOutcome outcome);

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{3000};
    std::chrono::milliseconds totalTimeout{8000};
    // An answer slower than this many bytes a second for `lowSpeedTime` is given up.
    long lowSpeedBytes = 32;
    std::chrono::seconds lowSpeedTime{3};
    int maxRedirects = 3;
    std::size_t maxBodyBytes = 1u << 20;  // texts: the blocking GET and text downloads
    std::size_t maxImageBytes = 8u << 20; // picture downloads
    int maxImageSide = 2048;              // pixels, width and height
    // A read of the body's start: 0 reads the whole body. Otherwise the transfer stops once the
    // body holds this many characters (UTF-8, counted as engine/net/Utf8.h does), and the answer
    // is Ok with just those; a body that stops short (it ends, the connection drops, or the total
    // time runs out after part of it came) is answered with what came. The cap on the body does
    // not refuse a longer page then: only what is read counts.
    std::size_t firstCharacters = 0;
    // The certificate authorities to trust, as a PEM file (a local test server's own, say);
    // empty: the system's. Certificates and host names are always checked.
    std::string caFile;
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::Failed;
    long status = 0;   // the last response's status code; 0 when none arrived
    std::string body;  // empty unless `outcome` is Ok
    std::string error; // what went wrong, for the log; empty when Ok unless `partial` says why
    // A read of the first characters that did not reach the body's end: the transfer was stopped
    // once it had them, or the answer stalled or dropped after part of the body came (`error`
    // then says which).
    bool partial = false;

    bool Ok() const { return outcome == HttpOutcome::Ok; }
    // A response that failed with `outcome`, and why.
    static HttpResponse Failure(HttpOutcome outcome, std::string error);
};

// One download in flight or finished. It turns done only on the main thread, when the client
// delivers it at the start of a frame; read its response, picture and error once it is done.
class Download {
public:
    const std::string& Address() const { return address; }
    bool IsDone() const { return done; }
    const HttpResponse& Response() const { return response; }
    // The decoded picture of an image download that succeeded; null otherwise.
    const Texture* Image() const { return image ? &*image : nullptr; }
    // Why the picture could not be decoded; empty when it was, or when the request failed.
    const std::string& ImageError() const { return imageError; }
    // The download is dropped: its callback will not run, and it turns done with the outcome
    // Cancelled at the next frame's start after its transfer stops. Safe at any time.
    void Cancel() { cancelled = true; }
    bool Cancelled() const { return cancelled; }

private:
    friend class HttpClient;
    std::string address;
    bool isImage = false;
    std::function<void(const Download&)> onDone;
    std::atomic<bool> cancelled{false};
    bool done = false;
    HttpResponse response;
    std::optional<Texture> image;
    std::string imageError;
};
using DownloadHandle = std::shared_ptr<Download>;

class HttpClient {
public:
    // Runs blocking work and waits for it (the engine's RunBlocking); empty: run it here.
    using BlockingRunner = std::function<HttpResponse(const std::function<HttpResponse()>&)>;

    explicit HttpClient(BlockingRunner runner = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Cancels what is in flight and joins the workers (a transfer notices within about a second).
    ~HttpClient();

    void SetOffline(bool on) { offline = on; }
    bool Offline() const { return offline; }
    void SetLimits(const HttpLimits& newLimits);
    HttpLimits Limits() const;

    // A blocking GET of `address` within the client's limits: the status and the body, or why
    // it failed.
    HttpResponse Get(const std::string& address);
    // The same within `bounds` instead (a shorter time, a read of the first characters).
    HttpResponse Get(const std::string& address, const HttpLimits& bounds);

    // Downloads run off the main thread; `onDone` (optional) runs on the main thread when the
    // download is delivered, unless it was cancelled first.
    DownloadHandle DownloadText(const std::string& address, std::function<void(const Download&)> onDone = {});
    DownloadHandle DownloadImage(const std::string& address,
                                 std::function<void(const Download&)> onDone = {});

    // Hands finished downloads to their owners: marks them done and runs their callbacks, in the
    // order they finished. Called by the engine at the start of each frame, on the main thread.
    void DeliverFinished();
    // Cancels every download not yet delivered (a scene ends, say). Their owners see them done
    // and Cancelled; a client that closes delivers nothing more.
    void CancelAll();
    // Downloads started and not yet delivered.
    std::size_t Pending() const;
    // Waits until every started download has finished (not delivered: that stays at a frame's
    // start), at most `bound`. True when none is still running.
    bool WaitForDownloads(std::chrono::milliseconds bound);

    // The transfer itself, on the calling thread. `cancel`, when set, aborts it.
    static HttpResponse Fetch(const std::string& address, const HttpLimits& limits, std::size_t maxBody,
                              const std::atomic<bool>* cancel = nullptr);

private:
    DownloadHandle Start(const std::string& address, bool isImage,
                         std::function<void(const Download&)> onDone);
    // With the mutex held: a new download, listed among those not yet delivered. Offline or
    // closing, it has failed at once and is `handedBack` for the next frame's start, like every
    // other download; otherwise the platform starts its transfer.
    DownloadHandle List(const std::string& address, bool isImage, std::function<void(const Download&)> onDone,
                        bool& handedBack);
    void WorkerLoop();

    BlockingRunner runner;
    std::atomic<bool> offline{false};

    mutable std::mutex mutex;
    std::condition_variable wake;     // work queued, or closing
    std::condition_variable finished; // a download finished
    HttpLimits limits;
    std::deque<DownloadHandle> queued;
    std::vector<DownloadHandle> ready; // finished, waiting for the next frame's start
    std::vector<DownloadHandle> all;   // started and not yet delivered
    std::size_t running = 0;
    bool closing = false;
    std::vector<std::thread> workers;
    static constexpr std::size_t workerCount = 2;
};

} // namespace engine
