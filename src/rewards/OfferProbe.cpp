/*
 * Answers whether an offer may run by fetching the start of a web page, with the last answer kept
 * in the shared fields.
 */
#include "rewards/OfferProbe.h"

#include "engine/net/HttpClient.h"
#include "engine/net/PageStart.h"

namespace parkhaven {

std::string OfferProbe::Page(const std::string& address, std::uint64_t frame) {
    OfferProbeFields::ProbeAnswer& answer = fields->probeAnswer;
    // One answer is kept, the empty one of a failed fetch too: asking for A, B and A again in one
    // frame sends three requests.
    if (answer.valid && answer.frame == frame && answer.offline == http->Offline() &&
        answer.address == address) {
        ++fields->probeShared;
        return answer.page;
    }
    ++fields->probeRequests;
    answer = {true, frame, http->Offline(), address, engine::PageStart(*http, address, 80)};
    return answer.page;
}

OfferConnection OfferProbe::Check(const std::string& address, const std::string& marker,
                                  std::uint64_t frame) {
    const std::string page = Page(address, frame);
    if (page.empty()) {
        return OfferConnection::Offline;
    }
    return page.find(marker) != std::string::npos ? OfferConnection::Online : OfferConnection::NoMarker;
}

} // namespace parkhaven
