// The HTTP client in a web page: the browser's fetch in place of libcurl, with the same bounds
// and the same delivery at a frame's start. A page has no threads: a transfer runs in the
// browser and its end comes back to the page's one thread as a call into the game
// (parkhaven_http_finished), between frames. The blocking GET waits through RunBlockingWork, so
// the page's thread is never held: the browser draws and takes in events while the game waits.
//
// The bounds, as the browser lets them be kept: no answer within the connect time-out (headers
// included) or no whole answer within the total time-out is a time-out, an answer slower than the
// low-speed limit is given up, a body past its cap is cut off as it streams in, and only http and
// https addresses are asked for, also where a redirect ended. The browser follows redirects
// itself (at most 20) and refuses pages of other sites that do not allow the game's (CORS): such
// a page fails as a connect failure.
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/Utf8.h"
#include "engine/net/WebAddress.h"

#include <chrono>
#include <cstdlib>
#include <emscripten.h>
#include <map>

namespace engine {

namespace {

// The transfers the browser runs, by their number: who waits for each end, and the flag that
// cancels it. The owner is the client that started it (null for a bare Fetch), so that a client
// that goes drops its own.
struct Transfer {
    const HttpClient* owner = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::function<void(HttpResponse&&)> done;
};
std::map<int, Transfer>& Transfers() {
    static std::map<int, Transfer> transfers;
    return transfers;
}
int nextTransfer = 1;

} // namespace
} // namespace engine

// The browser's side, in HttpClient.Web.js: starts the fetch of `address` as transfer `id` (its
// end comes back through parkhaven_http_finished), and forgets one.
extern "C" void parkhaven_http_start(int id, const char* address, double maxBytes, double firstBytes,
                                     int connectMs, int totalMs, int lowSpeedBytes, int lowSpeedMs);
extern "C" void parkhaven_http_drop(int id);

namespace engine {
namespace {

int StartTransfer(const HttpClient* owner, const std::string& address, const HttpLimits& limits,
                  std::size_t maxBody, const std::atomic<bool>* cancel,
                  std::function<void(HttpResponse&&)> done) {
    const int id = nextTransfer++;
    Transfers()[id] = Transfer{owner, cancel, std::move(done)};
    // A read of the first characters needs 4 bytes a character at most.
    parkhaven_http_start(
        id, address.c_str(), static_cast<double>(maxBody), static_cast<double>(limits.firstCharacters) * 4.0,
        static_cast<int>(limits.connectTimeout.count()), static_cast<int>(limits.totalTimeout.count()),
        static_cast<int>(limits.lowSpeedBytes),
        static_cast<int>(std::chrono::milliseconds(limits.lowSpeedTime).count()));
    return id;
}

} // namespace

} // namespace engine

// The browser's end of transfer `id`: the outcome, status and body (handed over: freed here), and
// whether the body stopped before its end (a read of the first characters; `error` says why when
// the answer stalled or dropped).
extern "C" EMSCRIPTEN_KEEPALIVE void parkhaven_http_finished(int id, int outcome, int status, char* body,
                                                             int length, char* error, int partial) {
    using namespace engine;
    HttpResponse response;
    response.outcome = static_cast<HttpOutcome>(outcome);
    response.status = status;
    response.partial = partial != 0;
    if (response.Ok() && body) {
        response.body.assign(body, static_cast<std::size_t>(length));
    }
    if (!response.Ok() || partial != 0) {
        response.error = error ? error : (response.Ok() ? "" : "failed");
    }
    std::free(body);
    std::free(error);
    auto& transfers = Transfers();
    const auto it = transfers.find(id);
    if (it == transfers.end()) {
        return;
    }
    auto done = std::move(it->second.done);
    transfers.erase(it);
    if (done) {
        done(std::move(response));
    }
}

// Whether the owner of transfer `id` has cancelled it (the browser looks four times a second).
extern "C" EMSCRIPTEN_KEEPALIVE int parkhaven_http_cancelled(int id) {
    const auto& transfers = engine::Transfers();
    const auto it = transfers.find(id);
    return it == transfers.end() || (it->second.cancel && it->second.cancel->load()) ? 1 : 0;
}

namespace engine {

HttpResponse HttpClient::Fetch(const std::string& address, const HttpLimits& limits, std::size_t maxBody,
                               const std::atomic<bool>* cancel) {
    if (!WebAddress::IsWebAddress(address)) {
        return HttpResponse::Failure(HttpOutcome::BadAddress,
                                     "not an http or https address: " + address.substr(0, 200));
    }
    bool finished = false;
    HttpResponse response;
    StartTransfer(nullptr, address, limits, maxBody, cancel, [&](HttpResponse&& r) {
        response = std::move(r);
        finished = true;
    });
    WaitWhileBlocked([&] { return finished; });
    if (limits.firstCharacters > 0 && response.Ok()) {
        // The browser stopped once it had bytes enough for that many characters (4 a character
        // at most); what is kept is those characters, as the desktop's transfer keeps them.
        std::size_t at = 0;
        std::size_t characters = 0;
        while (characters < limits.firstCharacters && at < response.body.size()) {
            const std::size_t length = CharacterLength(response.body, at, response.partial);
            if (length == 0) {
                break; // a character whose last bytes did not come
            }
            at += length;
            ++characters;
        }
        if (characters == limits.firstCharacters) {
            response.body.resize(at);
            response.partial = true;
        }
    }
    return response;
}

HttpClient::HttpClient(BlockingRunner blockingRunner) : runner(std::move(blockingRunner)) {
}

HttpClient::~HttpClient() {
    closing = true;
    for (auto& d : all) {
        d->cancelled = true;
    }
    std::vector<int> mine;
    for (const auto& [id, transfer] : Transfers()) {
        if (transfer.owner == this) {
            mine.push_back(id);
        }
    }
    for (const int id : mine) {
        parkhaven_http_drop(id);
        Transfers().erase(id);
    }
}

DownloadHandle HttpClient::Start(const std::string& address, bool isImage,
                                 std::function<void(const Download&)> onDone) {
    std::lock_guard lock(mutex);
    bool handedBack = false;
    DownloadHandle download = List(address, isImage, std::move(onDone), handedBack);
    if (handedBack) {
        return download;
    }
    if (!WebAddress::IsWebAddress(address)) {
        download->response = HttpResponse::Failure(HttpOutcome::BadAddress,
                                                   "not an http or https address: " + address.substr(0, 200));
        ready.push_back(download);
        return download;
    }
    ++running;
    const HttpLimits bounds = limits;
    StartTransfer(this, address, bounds, isImage ? bounds.maxImageBytes : bounds.maxBodyBytes,
                  &download->cancelled, [this, download, bounds](HttpResponse&& response) {
                      if (download->isImage && response.Ok() && !download->cancelled) {
                          download->image =
                              ImageDecoder::Decode(response.body, download->imageError, bounds.maxImageSide);
                          response.body.clear(); // the pixels are what the owner wants
                          response.body.shrink_to_fit();
                      }
                      download->response = std::move(response);
                      ready.push_back(download);
                      --running;
                  });
    return download;
}

void HttpClient::WorkerLoop() {
    // A page has no worker threads: the browser runs every transfer.
}

bool HttpClient::WaitForDownloads(std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    WaitWhileBlocked([&] { return running == 0 || std::chrono::steady_clock::now() >= until; });
    return running == 0;
}

} // namespace engine
