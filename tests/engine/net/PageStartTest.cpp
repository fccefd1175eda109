// The connectivity check's read of a page: the first 80 characters for a status of 200 to 298,
// padded with NUL characters; the empty text for anything else. Hostile pages are read as far as
// the check needs, within its bound.
#include "engine/net/PageStart.h"
#include "engine/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/store/MemoryStore.h"
#include "support/net/TestHttpServer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::chrono_literals;
using parkhaven::testing::TestHttpServer;
using B = TestHttpServer::Behaviour;

TEST(PageStart, StatusAndLengthDecideTheResult) {
    const std::string marker = "<html itemtype=\"http://schema.example/WebPage\">";
    const std::string longPage = marker + std::string(200, 'x');
    TestHttpServer server({{"/200", 200, longPage},
                           {"/298", 298, longPage},
                           {"/299", 299, longPage},
                           {"/404", 404, longPage},
                           {"/short", 200, "tiny"},
                           {"/empty", 204, ""}});
    struct Case {
        const char* path;
        std::string expected;
    };
    const Case cases[] = {
        {"/200", longPage.substr(0, 80)},
        {"/298", longPage.substr(0, 80)},
        {"/299", ""},
        {"/404", ""},
        {"/short", "tiny" + std::string(76, '\0')},
        {"/empty", std::string(80, '\0')},
    };
    HttpClient http;
    for (const Case& c : cases) {
        const std::string page = PageStart(http, server.Address(c.path));
        EXPECT_EQ(page, c.expected) << c.path;
        EXPECT_TRUE(page.empty() || page.size() == 80) << c.path;
    }
    EXPECT_EQ(PageStart(http, "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort()) + "/"), "");
    EXPECT_EQ(PageStart(http, "file:///etc/passwd"), "");
    http.SetOffline(true);
    EXPECT_EQ(PageStart(http, server.Address("/200")), "");
}

TEST(PageStart, HostilePagesAreReadOnlyAsFarAsTheCheckNeedsAndNeverLongerThanItsBound) {
    const std::string marker = "<html itemscope itemtype=\"http://schema.org/WebPage\">";
    const std::string rest(400, 'x'); // at 40 bytes a second, the whole page would take 10 s
    TestHttpServer server({{"/big", 200, marker + std::string(2u << 20, 'x')}, // past the 1 MiB cap
                           {"/stall", 200, marker, {}, B::Stall},
                           {"/drop", 200, marker, {}, B::Drop},
                           {"/trickle", 200, marker + rest, {}, B::Trickle, 25ms}});
    const std::string start = (marker + rest).substr(0, 80);
    const std::string padded = marker + std::string(80 - marker.size(), '\0'); // what came, padded
    struct Case {
        const char* path;
        const std::string* expected; // null: the marker, and as much after it as the trickle brought
    };
    const Case cases[] = {{"/big", &start}, {"/stall", &padded}, {"/drop", &padded}, {"/trickle", nullptr}};
    MemoryStore store;
    Engine engine(store);
    int pumps = 0;
    engine.SetPump([&pumps] { ++pumps; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        pumps = 0;
        const std::string page = PageStart(engine.GetHttp(), server.Address(c.path));
        EXPECT_EQ(page.size(), 80u);
        EXPECT_EQ(page.substr(0, marker.size()), marker);
        if (c.expected) {
            EXPECT_EQ(page, *c.expected);
        }
        // The window is pumped about every 16 ms of the wait: the bound of 3 s is some 190 pumps,
        // the 8 s of a request of the whole page some 500. Slowness only makes fewer.
        EXPECT_LE(pumps, pageStartTimeout / 16ms + 60);
    }
}

TEST(PageStart, CountsCharactersNotBytes) {
    // 79 ASCII characters then a two-byte letter: all 80 characters are kept whole.
    const std::string body = std::string(79, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(FirstCharacters(body, 80), std::string(79, 'a') + "\xC3\xA9");
    // A broken sequence reads as one replacement character, never past the end.
    EXPECT_EQ(FirstCharacters("ab\xC3", 4), std::string("ab\xEF\xBF\xBD") + '\0');
}

} // namespace
} // namespace engine
