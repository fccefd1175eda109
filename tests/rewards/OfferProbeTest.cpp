// The offers' connectivity check against a server on 127.0.0.1: one request for the checks of one
// address in one frame, a new one for another frame, address or offline state, and the outcome by
// the page's marker.
#include "rewards/OfferProbe.h"

#include "engine/net/HttpClient.h"
#include "support/net/TestHttpServer.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::TestHttpServer;

// Runs the probe against a small local server and counts what it asks for. Check takes an address,
// a marker and a frame number; it reuses the last answer while address, frame and offline state
// are unchanged, and otherwise makes a new request. The two counters in the fields tell these
// apart, and the server's own count shows what was really sent.
TEST(OfferProbeTest, ChecksOfOneAddressInOneFrameShareOneRequest) {
    TestHttpServer server(
        {{"/probe", 200, "<html>the-marker</html>"}, {"/plain", 200, "<html>nothing</html>"}});
    engine::HttpClient http;
    OfferProbeFields fields;
    OfferProbe probe(fields, http);
    const std::string probeAt = server.Address("/probe"), plainAt = server.Address("/plain");

    struct Step {
        const char* what;
        std::uint64_t frame;
        bool offline;
        bool plain;
        OfferConnection outcome;
        int requests, shared; // the counts after it
    };
    // The steps build on each other. The fourth needs a new request although its address was asked
    // before in that frame, so just the latest answer is kept.
    for (const Step& s : {
             Step{"the first check", 1, false, false, OfferConnection::Online, 1, 0},
             Step{"again in its frame", 1, false, false, OfferConnection::Online, 1, 1},
             Step{"another address", 1, false, true, OfferConnection::NoMarker, 2, 1},
             Step{"back to the first in the same frame", 1, false, false, OfferConnection::Online, 3, 1},
             Step{"offline now", 1, true, false, OfferConnection::Offline, 4, 1},
             Step{"offline again", 1, true, false, OfferConnection::Offline, 4, 2},
             Step{"the next frame", 2, false, false, OfferConnection::Online, 5, 2},
         }) {
        SCOPED_TRACE(s.what);
        http.SetOffline(s.offline);
        EXPECT_EQ(probe.Check(s.plain ? plainAt : probeAt, "the-marker", s.frame), s.outcome);
        EXPECT_EQ(fields.probeRequests, s.requests);
        EXPECT_EQ(fields.probeShared, s.shared);
    }
    // The probe counted 5 requests, one of them made while offline, which leaves 4 for the server.
    EXPECT_EQ(server.Requests(), 4) << "the offline check sent nothing";
    const std::string page = probe.Page(probeAt, 2);
    // The page has 23 characters, so 57 of the 80 are padding.
    EXPECT_EQ(page.size(), 80u) << "the page's start, padded";
    EXPECT_EQ(page.substr(0, 23), "<html>the-marker</html>");
}

TEST(OfferProbeTest, APageThatCannotBeFetchedIsOffline) {
    engine::HttpClient http;
    OfferProbeFields fields;
    OfferProbe probe(fields, http);
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort()) + "/probe";
    EXPECT_EQ(probe.Page(refused, 1), "");
    // A different frame from the call above, so the failed answer is not reused and the count
    // reaches 2.
    EXPECT_EQ(probe.Check(refused, "the-marker", 2), OfferConnection::Offline);
    EXPECT_EQ(fields.probeRequests, 2);
}

} // namespace
} // namespace parkhaven
