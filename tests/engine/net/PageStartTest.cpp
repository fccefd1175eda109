// The connectivity check's read of a page: the first 80 characters for a status of 200 to 298,
// padded with NUL characters; the empty text for anything else.
#include "engine/net/PageStart.h"
#include "engine/net/HttpClient.h"
#include "support/net/TestHttpServer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using parkhaven::testing::TestHttpServer;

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

TEST(PageStart, CountsCharactersNotBytes) {
    // 79 ASCII characters then a two-byte letter: all 80 characters are kept whole.
    const std::string body = std::string(79, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(FirstCharacters(body, 80), std::string(79, 'a') + "\xC3\xA9");
    // A broken sequence reads as one replacement character, never past the end.
    EXPECT_EQ(FirstCharacters("ab\xC3", 4), std::string("ab\xEF\xBF\xBD") + '\0');
}

} // namespace
} // namespace engine
