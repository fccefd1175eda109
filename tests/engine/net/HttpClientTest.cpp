// The HTTP client against a real server on 127.0.0.1: every request returns within its bounds
// with the outcome it should have, the blocking GET keeps the front end pumping, and downloads
// come back on the main thread at the start of a frame.
#include "engine/net/HttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "support/net/TestHttpServer.h"
#include "support/net/TestPictures.h"
#include "support/net/TestTlsServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpLimits;
using engine::HttpOutcome;
using parkhaven::testing::TestHttpServer;
using B = TestHttpServer::Behaviour;

namespace {

// The cases compare the fetched body with this text as a whole, and it also serves as the answer
// that is no picture in the picture test.
const std::string page = "<!doctype html><html itemscope itemtype=\"http://schema.org/WebPage\" lang=\"en\">"
                         "<head><title>probe</title></head><body>hello</body></html>";

// Gives a text whose byte count is twice its character count: 20 letters are 40 bytes. A read that
// stopped after 20 bytes would bring only 10 letters, so the first characters case can tell the
// two ways of counting apart.
std::string Accented(int letters) {
    std::string text;
    for (int i = 0; i < letters; ++i) {
        text += "\xC3\xA9";
    }
    return text;
}

// The answers that the tests below ask for by path. The redirects lead to another scheme, to
// themselves or to a good page, and the two huge bodies of 200000 bytes lie well past the 65536
// that TestLimits allows.
std::vector<TestHttpServer::Route> Routes() {
    return {
        {"/good", 200, page},
        {"/status298", 298, page},
        {"/status299", 299, page},
        {"/short", 200, "<html>tiny</html>"},
        {"/silent", 200, "", {}, B::Silent},
        {"/trickle", 200, page, {}, B::Trickle},
        {"/endless", 200, "", {}, B::Endless},
        {"/declared-huge", 200, std::string(200000, 'y')},
        {"/declared-huge-accented", 200, Accented(100000)}, // 200000 bytes
        {"/dropped", 200, "<html>the start", {}, B::Drop},
        {"/to-file", 302, "", {{"Location", "file:///etc/passwd"}}},
        {"/to-ftp", 302, "", {{"Location", "ftp://127.0.0.1/x"}}},
        {"/loop", 302, "", {{"Location", "/loop"}}},
        {"/to-good", 301, "", {{"Location", "/good"}}},
        {"/delayed", 200, page, {}, B::Delayed, 400ms},
        {"/picture.bmp", 200, parkhaven::testing::Bmp(3, 2)},
        {"/wide.bmp", 200, parkhaven::testing::Bmp(4, 1, 5000, 1)},
    };
}

// Bounds small enough that a stalled request ends within seconds. Cases below quote some of these
// numbers in their expected errors, so a change here may need a change there.
HttpLimits TestLimits() {
    HttpLimits limits;
    limits.connectTimeout = 2000ms;
    limits.totalTimeout = 5000ms;
    // The low speed time of 2 s lies below the total of 5 s, so a silent or trickling server is
    // given up as too slow before the total time is reached.
    limits.lowSpeedBytes = 32;
    limits.lowSpeedTime = 2s;
    limits.maxRedirects = 3;
    // This is 65536, the number that the endless body's error must name.
    limits.maxBodyBytes = 64 * 1024;
    return limits;
}

// One request and what must come of it. The path may also be the bare word refused or full, which
// the test replaces with the address of a port that behaves so.
struct GetCase {
    const char* name;
    std::string path; // on the test server; a full address when it has a scheme
    HttpOutcome outcome;
    long status;                     // checked when the outcome is Ok
    std::string body;                // checked when the outcome is Ok
    // It counts for an Ok outcome too: left empty, the response must carry no error; otherwise the
    // error must contain it, as with the dropped answer that is Ok and still says where it
    // stopped.
    const char* errorHas = "";       // otherwise: which bound ended it, as the error says
    // Zero asks for the whole body and also picks the overload of Get that takes no limits.
    std::size_t firstCharacters = 0; // a read of the body's start: the answer is partial
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GetCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GetCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpGet : public testing::TestWithParam<GetCase> {};

// Each case gets its own server and client, so no connection or limit carries over from one case
// to the next.
TEST_P(HttpGet, ReturnsWithinItsBoundsWithTheExpectedOutcome) {
    const GetCase& c = GetParam();
    TestHttpServer server(Routes());
    HttpClient client;
    client.SetLimits(TestLimits());
    // The address is settled in steps: a path with a scheme is used as it stands, others go
    // through the server, and the two special words are then overwritten below.
    std::string address = c.path.find("://") != std::string::npos ? c.path : server.Address(c.path);
    if (c.path == "refused") {
        address = "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort()) + "/";
    }
    // Declared outside the condition so that the port is held until the request has returned;
    // inside it, the port would be given up before Get is called.
    TestHttpServer::FullPort full;
    if (c.path == "full") {
        address = "http://127.0.0.1:" + std::to_string(full.Port()) + "/";
    }
    HttpLimits bounds = TestLimits();
    bounds.firstCharacters = c.firstCharacters;
    const auto started = std::chrono::steady_clock::now();
    // Both ways of setting bounds are used: the limits handed to Get for a read of the start, and
    // those stored by SetLimits for the rest. Both come from TestLimits, so the expected errors
    // hold for either.
    const engine::HttpResponse response =
        c.firstCharacters ? client.Get(address, bounds) : client.Get(address);
    const auto took = std::chrono::steady_clock::now() - started;

    // Compared as text so that a failure shows the outcomes by name, with the client's own error
    // beside them.
    EXPECT_EQ(ToString(response.outcome), ToString(c.outcome)) << response.error;
    EXPECT_EQ(response.partial, c.firstCharacters > 0);
    if (c.outcome == HttpOutcome::Ok) {
        EXPECT_EQ(response.status, c.status);
        // For the first characters case this is 20 letters, or 40 bytes, out of a body of 200000:
        // the size limit does not turn it into TooLarge, because the read ends long before.
        EXPECT_EQ(response.body, c.body);
        EXPECT_NE(response.error.find(c.errorHas), std::string::npos) << response.error;
        EXPECT_EQ(response.error.empty(), *c.errorHas == '\0') << response.error;
    } else {
        // A request that fails hands over none of what it had received, not even the endless
        // body's bytes up to the limit.
        EXPECT_TRUE(response.body.empty());
        // An empty expected text is found in any string, so for cases that name no bound only the
        // next check says something: there must be some error.
        EXPECT_NE(response.error.find(c.errorHas), std::string::npos) << response.error;
        EXPECT_FALSE(response.error.empty());
    }
    // Not a speed goal: a request without its bounds would hang far past this.
    EXPECT_LT(took, TestLimits().totalTimeout + 10s);
}

// The outcome tells how the transfer went, not what the status means, so a 404 is Ok. The dropped
// answer holds 15 bytes, 6 of tag and 9 of text, which is less than the 80 characters asked for
// and is still accepted as partial. The names become parts of test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpGet,
    testing::Values(
        GetCase{"Good", "/good", HttpOutcome::Ok, 200, page},
        GetCase{"Status298", "/status298", HttpOutcome::Ok, 298, page},
        GetCase{"Status299", "/status299", HttpOutcome::Ok, 299, page},
        GetCase{"ShortPage", "/short", HttpOutcome::Ok, 200, "<html>tiny</html>"},
        GetCase{"UnknownPath", "/nothing", HttpOutcome::Ok, 404, "not found"},
        GetCase{"RedirectToPage", "/to-good", HttpOutcome::Ok, 200, page},
        GetCase{"NeverAnswers", "/silent", HttpOutcome::TimedOut, 0, "", "too slow"},
        GetCase{"OneByteASecond", "/trickle", HttpOutcome::TimedOut, 0, "", "too slow"},
        GetCase{"ConnectNeverCompletes", "full", HttpOutcome::TimedOut, 0, "", "Failed to connect"},
        GetCase{"EndlessBody", "/endless", HttpOutcome::TooLarge, 0, "", "larger than 65536 bytes"},
        GetCase{"DeclaredHugeBody", "/declared-huge", HttpOutcome::TooLarge, 0, ""},
        // A read of the first characters stops once it has them, or takes what came before a drop.
        GetCase{"FirstCharactersOfAHugeBody", "/declared-huge-accented", HttpOutcome::Ok, 200, Accented(20),
                "", 20},
        GetCase{"FirstCharactersOfADroppedAnswer", "/dropped", HttpOutcome::Ok, 200, "<html>the start",
                "stopped after 15 bytes", 80},
        GetCase{"RedirectToFile", "/to-file", HttpOutcome::BadAddress, 0, ""},
        GetCase{"RedirectToFtp", "/to-ftp", HttpOutcome::BadAddress, 0, ""},
        GetCase{"RedirectLoop", "/loop", HttpOutcome::TooManyRedirects, 0, ""},
        GetCase{"RefusedPort", "refused", HttpOutcome::ConnectFailed, 0, ""},
        GetCase{"FileAddress", "file:///etc/passwd", HttpOutcome::BadAddress, 0, ""},
        GetCase{"NoScheme", "127.0.0.1/good", HttpOutcome::BadAddress, 0, ""}),
    [](const testing::TestParamInfo<GetCase>& paramInfo) { return paramInfo.param.name; });

TEST(HttpClient, HttpsChecksTheServersCertificate) {
    parkhaven::testing::TestTlsServer tls(page);
    // The redirect starts on plain http, so the certificate check must also hold for an address
    // reached only by following Location.
    TestHttpServer server({{"/to-tls", 302, "", {{"Location", tls.Address()}}}});
    HttpClient client;
    client.SetLimits(TestLimits());
    for (const std::string& address : {tls.Address(), server.Address("/to-tls")}) {
        const engine::HttpResponse response = client.Get(address);
        EXPECT_EQ(response.outcome, HttpOutcome::Failed) << address;
        EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
        EXPECT_TRUE(response.body.empty());
    }
    EXPECT_EQ(tls.Handshakes(), 0); // no request went out over a connection that was not trusted
}

TEST(HttpClient, HttpsFetchesFromAServerWhoseCertificateIsTrusted) {
    parkhaven::testing::TestTlsServer tls(page);
    parkhaven::testing::TestTlsServer stranger(page); // a certificate of its own, not trusted
    TestHttpServer server({{"/to-tls", 302, "", {{"Location", tls.Address()}}}});
    // The process id keeps test processes that run at the same time from writing over one
    // another's file.
    const std::filesystem::path ca =
        std::filesystem::temp_directory_path() / ("parkhaven-test-ca-" + std::to_string(::getpid()) + ".pem");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a request reads it.
    std::ofstream(ca) << tls.CertificatePem();
    HttpLimits limits = TestLimits();
    limits.caFile = ca.string();
    engine::MemoryStore store;
    engine::Engine e(store);
    // The limits are set once on the engine's client and serve both the blocking Get and the
    // download below.
    e.GetHttp().SetLimits(limits);

    for (const std::string& address : {tls.Address(), server.Address("/to-tls")}) {
        const engine::HttpResponse response = e.GetHttp().Get(address);
        EXPECT_EQ(ToString(response.outcome), ToString(HttpOutcome::Ok)) << address << ": " << response.error;
        EXPECT_EQ(response.status, 200) << address;
        EXPECT_EQ(response.body, page) << address;
    }
    // Waiting only lets the transfer finish; the Step that follows delivers it, and until then the
    // handle is not done.
    auto download = e.GetHttp().DownloadText(tls.Address());
    ASSERT_TRUE(e.GetHttp().WaitForDownloads(20s));
    e.Step(0.02);
    ASSERT_TRUE(download->IsDone());
    EXPECT_EQ(download->Response().body, page) << download->Response().error;
    // One handshake for the direct Get, one for the redirected Get and one for the download. A
    // client that reused connections would give a lower count.
    EXPECT_EQ(tls.Handshakes(), 3);

    // Trusting one server's certificate trusts no other.
    const engine::HttpResponse refused = e.GetHttp().Get(stranger.Address());
    EXPECT_EQ(refused.outcome, HttpOutcome::Failed);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_EQ(stranger.Handshakes(), 0);
    std::filesystem::remove(ca);
}

TEST(HttpClient, OfflineFailsEveryRequestAtOnceWithoutSendingIt) {
    TestHttpServer server(Routes());
    engine::MemoryStore store;
    engine::EngineOptions options;
    // The option is given to the engine, not to the client, so this also checks that it reaches
    // the client that GetHttp returns.
    options.offline = true;
    engine::Engine e(store, options);
    EXPECT_EQ(e.GetHttp().Get(server.Address("/good")).outcome, HttpOutcome::Offline);
    auto download = e.GetHttp().DownloadText(server.Address("/good"));
    EXPECT_FALSE(download->IsDone()); // even a failure comes back at a frame's start
    e.Step(0.02);
    ASSERT_TRUE(download->IsDone());
    EXPECT_EQ(download->Response().outcome, HttpOutcome::Offline);
    // Counted on the server's side: neither the blocking Get nor the download got as far as a
    // request.
    EXPECT_EQ(server.Requests(), 0);
}

TEST(HttpClient, BlockingGetKeepsTheFrontEndPumpingWhileItWaits) {
    TestHttpServer server(Routes());
    engine::MemoryStore store;
    engine::Engine e(store);
    int pumps = 0;
    const auto mainThread = std::this_thread::get_id();
    bool pumpedOnMain = true;
    e.SetPump([&] {
        ++pumps;
        // Once false it stays false, so a single pump from another thread is enough to fail the
        // test.
        pumpedOnMain = pumpedOnMain && std::this_thread::get_id() == mainThread;
    });
    const auto response = e.GetHttp().Get(server.Address("/delayed")); // answers after 0.4 s
    EXPECT_EQ(response.status, 200);
    // At about 16 ms a pump, a wait of 400 ms has room for some 25; asking only for more than 2
    // leaves a slow machine plenty of slack.
    EXPECT_GT(pumps, 2);
    EXPECT_TRUE(pumpedOnMain);
}

// Records, in its first update after a download was started, whether the download was already
// done: a download is delivered before the frame's behaviours run.
class Watcher : public engine::BehaviourOf<Watcher> {
public:
    engine::DownloadHandle download;
    std::vector<bool> doneAtUpdate;
    void Update() override {
        // The handle is empty until the test assigns it, so the frame stepped before that records
        // nothing.
        if (download) {
            doneAtUpdate.push_back(download->IsDone());
        }
    }
};

TEST(HttpClient, DownloadsAreDeliveredOnTheMainThreadAtAFramesStart) {
    TestHttpServer server(Routes());
    engine::MemoryStore store;
    engine::Engine e(store);
    auto scene = std::make_unique<engine::Scene>("Test");
    // The pointer outlives the move below: moving the unique_ptr hands over ownership and leaves
    // the scene and its components where they are.
    auto* watcher = scene->Create("Watcher")->AddComponent<Watcher>();
    e.LoadScene(std::move(scene));
    e.Step(0.02);

    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> delivered;
    bool onMain = true;
    // Notes a delivery as the last part of the address and the outcome, such as "/good ok", which
    // leaves out the port that changes from run to run.
    auto record = [&](const engine::Download& d) {
        onMain = onMain && std::this_thread::get_id() == mainThread;
        delivered.push_back(d.Address().substr(d.Address().rfind('/')) + " " +
                            std::string(ToString(d.Response().outcome)));
    };
    watcher->download = e.GetHttp().DownloadText(server.Address("/good"), record);
    auto failing = e.GetHttp().DownloadText(server.Address("/to-file"), record);
    auto dropped = e.GetHttp().DownloadText(server.Address("/short"), record);
    // A cancelled download must not reach the callback, which is why /short is absent from the
    // delivered list, yet its handle must still become done.
    dropped->Cancel();
    ASSERT_TRUE(e.GetHttp().WaitForDownloads(20s));
    EXPECT_TRUE(delivered.empty()); // finished, but nothing runs until the next frame starts
    EXPECT_FALSE(watcher->download->IsDone());

    e.Step(0.02);
    // Exactly one entry, and it is true: the download was done by the time Update ran in the very
    // frame that delivered it.
    EXPECT_EQ(watcher->doneAtUpdate, (std::vector<bool>{true}));
    // The two downloads may finish in either order, so the list is sorted before it is compared.
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, (std::vector<std::string>{"/good ok", "/to-file bad address"}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(watcher->download->Response().body, page);
    EXPECT_TRUE(dropped->IsDone()); // nobody waits on it for ever
    EXPECT_EQ(dropped->Response().outcome, HttpOutcome::Cancelled);
    EXPECT_TRUE(dropped->Response().body.empty());
    // The cancelled download must leave the count as well, not only the two that were delivered.
    EXPECT_EQ(e.GetHttp().Pending(), 0u);
}

TEST(HttpClient, PicturesArriveDecodedOrWithTheReasonTheyWereNot) {
    TestHttpServer server(Routes());
    engine::MemoryStore store;
    engine::Engine e(store);
    auto good = e.GetHttp().DownloadImage(server.Address("/picture.bmp"));
    auto wide = e.GetHttp().DownloadImage(server.Address("/wide.bmp"));
    auto html = e.GetHttp().DownloadImage(server.Address("/good"));
    auto missing = e.GetHttp().DownloadImage(server.Address("/to-file"));
    ASSERT_TRUE(e.GetHttp().WaitForDownloads(20s));
    e.Step(0.02);
    ASSERT_TRUE(good->IsDone() && wide->IsDone() && html->IsDone() && missing->IsDone());
    // Asserted rather than expected, since the lines after it read through the pointer.
    ASSERT_NE(good->Image(), nullptr);
    EXPECT_EQ(good->Image()->width, 3);
    EXPECT_EQ(good->Image()->height, 2);
    // Four bytes a pixel: 3 × 2 × 4 makes 24, whatever the layout of the file was.
    EXPECT_EQ(good->Image()->pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(wide->Image(), nullptr);
    // The text of the error tells a picture refused for its size from the page below that is no
    // picture at all.
    EXPECT_NE(wide->ImageError().find("over the limit of 2048"), std::string::npos) << wide->ImageError();
    EXPECT_EQ(html->Image(), nullptr);
    EXPECT_NE(html->ImageError().find("not a picture"), std::string::npos) << html->ImageError();
    EXPECT_EQ(missing->Image(), nullptr);
    // Here the transfer itself failed, so the reason stands in the response's outcome.
    EXPECT_EQ(missing->Response().outcome, HttpOutcome::BadAddress);
}

TEST(HttpClient, ASceneSwitchDropsItsDownloadsAndClosingDoesNotWaitOnAStalledOne) {
    // The server, the store and the counter are declared before the engine's block and so outlive
    // it: the silent connection is still open when the engine closes, and a late callback would
    // still have a counter to raise.
    TestHttpServer server(Routes());
    engine::MemoryStore store;
    int calls = 0;
    engine::DownloadHandle stalled;
    {
        engine::Engine e(store);
        e.LoadScene(std::make_unique<engine::Scene>("First"));
        auto early =
            e.GetHttp().DownloadText(server.Address("/good"), [&](const engine::Download&) { ++calls; });
        // The first download has finished but is not yet delivered when the scene changes, so the
        // switch must drop results that are waiting, not only transfers under way.
        ASSERT_TRUE(e.GetHttp().WaitForDownloads(20s));
        e.LoadScene(std::make_unique<engine::Scene>("Second"));
        e.Step(0.02);
        EXPECT_EQ(early->Response().outcome, HttpOutcome::Cancelled);
        stalled =
            e.GetHttp().DownloadText(server.Address("/silent"), [&](const engine::Download&) { ++calls; });
    } // the engine closes with the stalled download in flight
    // Neither callback ran: the first was dropped with its scene, the second with the engine.
    EXPECT_EQ(calls, 0);
    // The handle may be kept after the engine is gone, and it stays undone because no further
    // frame could deliver it.
    EXPECT_FALSE(stalled->IsDone());
}

} // namespace
