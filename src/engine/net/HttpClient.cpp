/*
 * Runs HTTP GETs through libcurl, either on the caller's thread by way of Fetch or on a small pool
 * of worker threads. Start queues a download, a worker takes it, fetches it without holding the
 * lock, decodes it if it is an image, and puts it in `ready` for the main thread. Within a
 * transfer, libcurl calls Write and Progress, which share one Sink and stop the transfer through
 * their return values; OutcomeOf and CutShort then turn libcurl's code into an outcome. `mutex`
 * guards the queue, the counters and the limits.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/net/ImageDecoder.h"
#include "engine/net/Utf8.h"
#include "engine/net/WebAddress.h"

#include <curl/curl.h>
#include <mutex>

namespace engine {

namespace {

// Workers and a blocking GET can get here at the same moment; call_once lets one of them
// initialise libcurl while the others wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state of one transfer. It lives on Fetch's stack, which outlasts curl_easy_perform and so
// the callbacks that point to it.
struct Sink {
    std::string body;
    std::size_t cap = 0;
    bool overflow = false;
    const std::atomic<bool>* cancel = nullptr;
    std::size_t firstCharacters = 0; // 0: the whole body
    std::size_t characters = 0;      // whole characters in `body` up to `scanned`
    std::size_t scanned = 0;
    bool enough = false; // the first characters are here: the transfer was stopped on purpose
};

// Returning fewer bytes than were offered makes libcurl abort, so both 0 returns end the transfer
// and the flags tell why. With firstCharacters 3, a chunk of "ab" plus the first byte of a
// two-byte character leaves scanned at 2 and characters at 2; the next chunk completes the
// character, scanned becomes 4, and the body is trimmed to 4 bytes.
std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never exceeds the cap: with a cap of 10 and 8 bytes
    // held, 2 more fit and 3 do not.
    if (sink->body.size() + bytes > sink->cap) {
        sink->overflow = true;
        return 0; // aborts the transfer with CURLE_WRITE_ERROR
    }
    sink->body.append(data, bytes);
    if (sink->firstCharacters > 0) {
        while (sink->characters < sink->firstCharacters && sink->scanned < sink->body.size()) {
            const std::size_t length = CharacterLength(sink->body, sink->scanned, true);
            if (length == 0) {
                break; // a character whose last bytes are still to come
            }
            sink->scanned += length;
            ++sink->characters;
        }
        if (sink->characters == sink->firstCharacters) {
            sink->body.resize(sink->scanned);
            sink->enough = true;
            return 0; // stops the transfer: what is here is the answer
        }
    }
    return bytes;
}

// A read of the first characters keeps what came when the answer stopped short of them: the
// connection dropped, broke or ran out of time after part of the body arrived.
bool CutShort(CURLcode code, const Sink& sink) {
    return sink.firstCharacters > 0 && !sink.body.empty() &&
           (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_OPERATION_TIMEDOUT);
}

// A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which OutcomeOf reports as
// Cancelled. libcurl also calls this while no data flows, so a stalled transfer can be cancelled
// too.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* sink = static_cast<Sink*>(user);
    return sink->cancel && sink->cancel->load() ? 1 : 0;
}

HttpOutcome OutcomeOf(CURLcode code, const Sink& sink) {
    switch (code) {
    case CURLE_OK:
        return HttpOutcome::Ok;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return HttpOutcome::BadAddress;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpOutcome::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpOutcome::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpOutcome::TooLarge;
    case CURLE_WRITE_ERROR:
        // Write's deliberate stop and its cap both arrive as this one code; only the sink's flags
        // tell them apart.
        return sink.enough ? HttpOutcome::Ok : sink.overflow ? HttpOutcome::TooLarge : HttpOutcome::Failed;
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpOutcome::TooManyRedirects;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpOutcome::Cancelled;
    default:
        return HttpOutcome::Failed;
    }
}

} // namespace

HttpResponse HttpClient::Fetch(const std::string& address, const HttpLimits& limits, std::size_t maxBody,
                               const std::atomic<bool>* cancel) {
    if (!WebAddress::IsWebAddress(address)) {
        return HttpResponse::Failure(HttpOutcome::BadAddress,
                                     "not an http or https address: " + address.substr(0, 200));
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        return HttpResponse::Failure(HttpOutcome::Failed, "the HTTP client could not start");
    }
    Sink sink;
    sink.cap = maxBody;
    sink.cancel = cancel;
    sink.firstCharacters = limits.firstCharacters;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    // Keeps libcurl from using signals for its time-outs, which does not go together with
    // transfers on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    // A transfer slower than this many bytes a second for the whole low-speed time ends as
    // CURLE_OPERATION_TIMEDOUT, the same code as the total time-out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    if (limits.firstCharacters == 0) { // a read of the start stops long before any cap
        // Turns down an answer whose announced length is over the cap before its body is read;
        // Write's own check covers one that announces no length.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // libcurl calls Progress only with this switched off; without it a cancel would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Parkhaven/0.1");
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, ""); // the cap counts the decoded bytes
    if (!limits.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, limits.caFile.c_str());
    }

    const CURLcode code = curl_easy_perform(curl);
    HttpResponse response;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);

    response.outcome = OutcomeOf(code, sink);
    response.partial = sink.enough;
    // Must follow OutcomeOf, whose verdict it overrides: a time-out after 500 bytes of a
    // first-characters read becomes Ok and partial, with the reason kept in `error`.
    if (CutShort(code, sink)) {
        response.outcome = HttpOutcome::Ok;
        response.partial = true;
        response.error = "the answer stopped after " + std::to_string(sink.body.size()) + " bytes (" +
                         std::string(*errorText ? errorText : curl_easy_strerror(code)) + ")";
    }
    if (response.outcome == HttpOutcome::Ok) {
        response.body = std::move(sink.body);
    } else if (response.outcome == HttpOutcome::TooLarge) {
        response.error =
            "the answer from " + address + " is larger than " + std::to_string(maxBody) + " bytes";
    } else {
        response.error =
            std::string(*errorText ? errorText : curl_easy_strerror(code)) + " (" + address + ")";
    }
    return response;
}

HttpClient::HttpClient(BlockingRunner blockingRunner) : runner(std::move(blockingRunner)) {
}

// The cancel flags make running transfers abort through Progress, so the joins need not wait for
// whole downloads. The joins come after the lock is released, since a worker needs it to finish
// its round. Downloads still queued are dropped without a callback.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex);
        closing = true;
        for (auto& d : all) {
            d->cancelled = true;
        }
    }
    wake.notify_all();
    for (auto& worker : workers) {
        worker.join();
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
    queued.push_back(download);
    // Threads are started only as work calls for them. With one worker busy (running 1) and one
    // download queued, 1 < 2 adds a second; with that worker idle, 1 < 1 is false and it is woken
    // instead.
    if (workers.size() < workerCount && workers.size() < queued.size() + running) {
        workers.emplace_back([this] { WorkerLoop(); });
    }
    wake.notify_one();
    return download;
}

void HttpClient::WorkerLoop() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return closing || !queued.empty(); });
        if (closing) {
            return;
        }
        DownloadHandle d = std::move(queued.front());
        queued.pop_front();
        // Counted under the same lock as the removal from the queue, so WaitForDownloads cannot
        // see an empty queue and no running transfer in between.
        ++running;
        const HttpLimits bounds = limits;
        lock.unlock();

        HttpResponse response;
        std::optional<Texture> image;
        std::string imageError;
        // Cancelled while queued: the network is skipped, but the download still passes through
        // `ready` so that DeliverFinished marks it done.
        if (d->cancelled) {
            response = HttpResponse::Failure(HttpOutcome::Cancelled, "cancelled");
        } else {
            response = Fetch(d->address, bounds, d->isImage ? bounds.maxImageBytes : bounds.maxBodyBytes,
                             &d->cancelled);
            if (d->isImage && response.Ok()) {
                image = ImageDecoder::Decode(response.body, imageError, bounds.maxImageSide);
                response.body.clear(); // the pixels are what the owner wants
                response.body.shrink_to_fit();
            }
        }

        lock.lock();
        // The worker alone writes these until the download is in `ready`; the main thread reads
        // them only after taking it from there under the lock.
        d->response = std::move(response);
        d->image = std::move(image);
        d->imageError = std::move(imageError);
        ready.push_back(std::move(d));
        --running;
        finished.notify_all();
    }
}

// True means that every transfer has ended, not that its callback ran: the results still wait in
// `ready` for DeliverFinished. False means that the bound passed first.
bool HttpClient::WaitForDownloads(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex);
    return finished.wait_for(lock, bound, [this] { return queued.empty() && running == 0; });
}

} // namespace engine
