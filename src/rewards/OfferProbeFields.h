// What the offers' connectivity check keeps between checks (rewards/OfferProbe works on it): its
// counts for the dump and the frame's answer for the checks after it in the same frame.
#pragma once

#include <cstdint>
#include <string>

namespace parkhaven {

// The check's three outcomes: no answer, an answer with the marker, an answer without it.
enum class OfferConnection { Offline, Online, NoMarker };

struct OfferProbeFields {
    // The checks that went out to the network, and those answered by the frame's earlier one.
    std::int32_t probeRequests = 0, probeShared = 0;
    // The frame's check, for the checks after it in the same frame.
    struct ProbeAnswer {
        bool valid = false;
        std::uint64_t frame = 0;
        bool offline = false;
        std::string address, page;
    } probeAnswer;
};

} // namespace parkhaven
