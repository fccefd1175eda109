// What the HTTP client does the same on every platform: its limits, the blocking GET around the
// platform's transfer, the handles of downloads, and their delivery at a frame's start. The
// transfers themselves are the platform's: libcurl on worker threads (HttpClient.cpp), the
// browser's fetch in a web page (HttpClient.Web.cpp).
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"

namespace engine {

HttpResponse HttpResponse::Failure(HttpOutcome outcome, std::string error) {
    HttpResponse response;
    response.outcome = outcome;
    response.error = std::move(error);
    return response;
}

std::string_view ToString(HttpOutcome outcome) {
    switch (outcome) {
    case HttpOutcome::Ok:
        return "ok";
    case HttpOutcome::Offline:
        return "offline";
    case HttpOutcome::BadAddress:
        return "bad address";
    case HttpOutcome::ConnectFailed:
        return "connect failed";
    case HttpOutcome::TimedOut:
        return "timed out";
    case HttpOutcome::TooLarge:
        return "too large";
    case HttpOutcome::TooManyRedirects:
        return "too many redirects";
    case HttpOutcome::Cancelled:
        return "cancelled";
    case HttpOutcome::Failed:
        return "failed";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "failed";
}

void HttpClient::SetLimits(const HttpLimits& newLimits) {
    std::lock_guard lock(mutex);
    limits = newLimits;
}

HttpLimits HttpClient::Limits() const {
    std::lock_guard lock(mutex);
    return limits;
}

HttpResponse HttpClient::Get(const std::string& address) {
    return Get(address, Limits());
}

// Runs Fetch through `runner` when one was given, otherwise on the calling thread, and returns
// once the answer is there. The work holds its own copies of the address and bounds, so it does
// not lean on the caller's references wherever the runner executes it.
HttpResponse HttpClient::Get(const std::string& address, const HttpLimits& bounds) {
    if (offline) {
        return HttpResponse::Failure(HttpOutcome::Offline, "offline: " + address.substr(0, 200));
    }
    auto work = [address, bounds] { return Fetch(address, bounds, bounds.maxBodyBytes); };
    HttpResponse response = runner ? runner(work) : work();
    if (!response.Ok()) {
        // An Ok answer can still carry an error text: a read of the first characters that broke
        // off keeps what came and says why.
        Log::Info("HTTP GET " + std::string(ToString(response.outcome)) + ": " + response.error);
    } else if (!response.error.empty()) {
        Log::Info("HTTP GET of " + address.substr(0, 200) + ": " + response.error +
                  "; what came is the answer");
    }
    return response;
}

// The caller holds `mutex`, as Start does. When `handedBack` comes out true the download is
// already in `ready` with an Offline failure, so Start must not queue it as well; its callback
// still runs from the next DeliverFinished, not from inside the call that started it.
DownloadHandle HttpClient::List(const std::string& address, bool isImage,
                                std::function<void(const Download&)> onDone, bool& handedBack) {
    auto download = std::make_shared<Download>();
    download->address = address;
    download->isImage = isImage;
    download->onDone = std::move(onDone);
    all.push_back(download);
    handedBack = offline || closing;
    if (handedBack) {
        download->response =
            HttpResponse::Failure(HttpOutcome::Offline, "offline: " + address.substr(0, 200));
        ready.push_back(download);
    }
    return download;
}

DownloadHandle HttpClient::DownloadText(const std::string& address,
                                        std::function<void(const Download&)> onDone) {
    return Start(address, false, std::move(onDone));
}

DownloadHandle HttpClient::DownloadImage(const std::string& address,
                                         std::function<void(const Download&)> onDone) {
    return Start(address, true, std::move(onDone));
}

// Takes the whole `ready` list under the lock and runs the callbacks after releasing it, because a
// callback may start another download and Start locks the same mutex. Whatever finishes meanwhile
// waits for the next call.
void HttpClient::DeliverFinished() {
    std::vector<DownloadHandle> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(ready);
        for (const auto& d : batch) {
            std::erase(all, d);
        }
    }
    for (const auto& d : batch) {
        d->done = true;
        // Moved out so that a handle the owner keeps does not hold on to the callback and its
        // captures.
        auto callback = std::move(d->onDone);
        // Looked at here again, so a cancel that arrives after the transfer ended, even from an
        // earlier callback of this batch, still suppresses the callback.
        if (d->cancelled) {
            // Done, so that nobody waits on it, but with nothing in it and no callback.
            d->response = HttpResponse::Failure(HttpOutcome::Cancelled, "cancelled");
            d->image.reset();
            d->imageError.clear();
            continue;
        }
        if (!d->response.Ok()) {
            Log::Info("HTTP download " + std::string(ToString(d->response.outcome)) + ": " +
                      d->response.error);
        }
        if (callback) {
            callback(*d);
        }
    }
}

// Only raises the flags: each download stays in `all`, and in Pending's count, until
// DeliverFinished hands it out.
void HttpClient::CancelAll() {
    std::lock_guard lock(mutex);
    for (auto& d : all) {
        d->cancelled = true;
    }
}

std::size_t HttpClient::Pending() const {
    std::lock_guard lock(mutex);
    return all.size();
}

} // namespace engine
