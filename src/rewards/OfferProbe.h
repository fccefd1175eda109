// The connectivity check the offers (the helicopter, the ship, the doubled level reward) and the
// cross-promotion run first: the start of a page, one request for the checks of one address in
// one frame.
#pragma once

#include "rewards/OfferProbeFields.h"

#include <cstdint>
#include <string>

namespace engine {
class HttpClient;
}

namespace parkhaven {

class OfferProbe {
public:
    OfferProbe(OfferProbeFields& probe, engine::HttpClient& client) : fields(&probe), http(&client) {}

    // The first 80 characters of the page at `address` (padded with NUL characters), or the empty
    // text when it could not be fetched; blocks until answered, at most 3 s. A check of the
    // address already asked in frame `frame`, with the client as offline as it was, shares that
    // answer.
    std::string Page(const std::string& address, std::uint64_t frame);
    // The check of `address`: Online when its page carries `marker`.
    OfferConnection Check(const std::string& address, const std::string& marker, std::uint64_t frame);

private:
    OfferProbeFields* fields;
    engine::HttpClient* http;
};

} // namespace parkhaven
