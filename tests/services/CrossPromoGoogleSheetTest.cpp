// The cross-promotion slots: the pick's rules over a feed, and the slots of the real "GamePlay"
// scene against a local probe, feed and picture server.
#include "services/CrossPromoGoogleSheet.h"
#include "engine/Engine.h"
#include "engine/device/Device.h"
#include "engine/net/JsonReader.h"
#include "engine/net/PageStart.h"
#include "support/PlayFixture.h"
#include "support/net/TestHttpServer.h"
#include "support/net/TestPictures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace parkhaven {
namespace {

using testing::PlayFixture;
using testing::TestHttpServer;

// Checks the cross-promotion pick in two layers. Entry, Feed and Tree turn plain rows of strings
// into a parsed feed, and the first test hands that straight to EligibleRows. The slot tests build
// a SlotPark, which serves a probe page, a feed and pictures over local HTTP, starts the real
// scene and steps it until the downloads have been handed over. After that they read each slot's
// state, pick and visibility, click it, and compare the addresses the device was asked to open.
constexpr const char* ownPackage = "com.parkhaven.game";

// One feed entry: the service's six own fields, then the sheet's columns.
nlohmann::ordered_json Entry(const std::vector<std::string>& columns) {
    // ordered_json keeps keys in the order they were added, where plain nlohmann::json would sort
    // them by name; here the six own fields stay ahead of the sheet's columns.
    nlohmann::ordered_json e = nlohmann::ordered_json::object();
    for (const char* own : {"id", "updated", "category", "title", "content", "link"}) {
        e[own] = {{"$t", "x"}};
    }
    // Columns are keyed by position, so a row of two strings gets gsx$c0 and gsx$c1 and simply
    // lacks the later keys. That is how the short row below is made.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        e["gsx$c" + std::to_string(i)] = {{"$t", columns[i]}};
    }
    return e;
}

// Rows keep their order, so a row's index in `rows` is the row number the tests expect back. No
// rows still gives an "entry" key, holding an empty array.
std::string Feed(const std::vector<std::vector<std::string>>& rows) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& row : rows) {
        entries.push_back(Entry(row));
    }
    return nlohmann::ordered_json{{"feed", {{"entry", entries}}}}.dump();
}

// The parse result is dereferenced without a check and the error text is dropped, so the text must
// be well-formed JSON. Feeds of the wrong shape are fine here; text that is not JSON is tested
// through a slot instead.
engine::JsonReader::Tree Tree(const std::string& text) {
    std::string error;
    return *engine::JsonReader::Parse(text, error);
}

TEST(CrossPromoPickTest, OnlyEnabledRowsOfOtherAppsNotOnAnotherSlotAreCandidates) {
    struct Case {
        const char* name;
        std::string feed;
        std::vector<std::int32_t> taken;
        std::vector<std::int32_t> rows;
    };
    // Column order in these rows: picture address, package, iOS value, enabled flag. Each row
    // below differs from a plain candidate in the one column its case is about, or stops short.
    const std::vector<std::string> a{"http://p/a.png", "com.other.a", "ios-a", "TRUE"};
    const std::vector<std::string> b{"http://p/b.png", "com.other.b", "ios-b", "TRUE"};
    const std::vector<std::string> own{"http://p/o.png", ownPackage, "ios-o", "TRUE"};
    const std::vector<std::string> ownIos{"http://p/i.png", "com.other.i", "ios-own", "TRUE"};
    const std::vector<std::string> off{"http://p/c.png", "com.other.c", "ios-c", "FALSE"};
    const std::vector<std::string> shortRow{"http://p/d.png", "com.other.d"};
    // Expected rows are positions in the whole feed, not among the survivors: {off, a, off, b}
    // gives 1 and 3. Taken rows are matched by position too: with 0 and 2 taken from {a, b, a}
    // only 1 is left, and the -1 in that list rules nothing out.
    const Case cases[] = {
        {"plain", Feed({a, b}), {}, {0, 1}},
        {"this app's own rows", Feed({own, a, ownIos}), {}, {1}},
        {"other slots' picks", Feed({a, b, a}), {0, 2, -1}, {1}},
        {"enabled after disabled, kept at its place", Feed({off, a, off, b}), {}, {1, 3}},
        {"short rows skipped", Feed({shortRow, a}), {}, {1}},
        {"nothing left", Feed({own, off}), {}, {}},
        {"empty table", Feed({}), {}, {}},
        {"no entries", R"({"feed":{"entry":{"a":1}}})", {}, {}},
        {"wrong types", R"({"feed":{"entry":[1,"x",[],{"id":{}}]}})", {}, {}},
    };
    for (const Case& c : cases) {
        const auto candidates =
            CrossPromoGoogleSheet::EligibleRows(Tree(c.feed), 4, c.taken, ownPackage, "ios-own");
        EXPECT_EQ(candidates.rows, c.rows) << c.name;
        // A reason is given exactly when no row is eligible, so an empty result is never silent
        // and a usable one carries no leftover text.
        EXPECT_EQ(candidates.why.empty(), !c.rows.empty()) << c.name << ": " << candidates.why;
    }
    // Without an iOS store value of its own the game tests nothing by it: rows with an empty iOS
    // column are other apps' all the same.
    const std::vector<std::string> noIos{"http://p/n.png", "com.other.n", "", "TRUE"};
    EXPECT_EQ(CrossPromoGoogleSheet::EligibleRows(Tree(Feed({noIos, a})), 4, {}, ownPackage, "").rows,
              (std::vector<std::int32_t>{0, 1}));
}

const std::string probePage = "<html itemscope itemtype=\"http://schema.org/WebPage\">";
constexpr const char* feedPath = "/feeds/list/sheet1/od6/public/values?alt=json";

// The park with its slots fed from a local server: the probe page `probe` (answered as `how`
// says) and the feed `feed`; pictures come from a server of their own.
struct SlotPark {
    SlotPark(std::string probe, const std::function<std::string(const TestHttpServer&)>& feed,
             TestHttpServer::Behaviour how = TestHttpServer::Behaviour::Answer,
             std::chrono::milliseconds delay = {}, std::function<void()> pump = {})
        : pictures({{"/a.bmp", 200, testing::Bmp(8, 6)}, {"/broken.bmp", 200, "not a picture"}}),
          server({{"/probe", 200, std::move(probe), {}, how, delay}, {feedPath, 200, feed(pictures)}}) {
        play.offline = false;
        play.pump = std::move(pump);
        play.services.probeAddress = server.Address("/probe");
        play.services.feedBaseAddress = server.Address("/feeds/list/");
        play.services.feedSheetId = "sheet1";
        play.services.storePageAddress = "https://store.example/details?id=";
        play.Start();
        // Feed, then picture: each is handed over at a frame's start.
        for (int i = 0; i < 6; ++i) {
            play.engine->GetHttp().WaitForDownloads(std::chrono::seconds(5));
            play.Run(0.1);
        }
    }
    CrossPromoGoogleSheet& Slot(int id) {
        return *play.Path(("Canvas/CrossPromo" + std::to_string(id)).c_str())
                    ->GetComponent<CrossPromoGoogleSheet>();
    }
    bool Shows(int id) { return Slot(id).Web_image->GetObject()->ActiveSelf(); }
    TestHttpServer pictures;
    TestHttpServer server;
    PlayFixture play;
};

std::vector<std::string> Row(const TestHttpServer& pictures, const char* package,
                             const char* picture = "/a.bmp") {
    return {pictures.Address(picture), package, std::string("ios-") + package, "TRUE"};
}

TEST(CrossPromoSlotTest, ThreeSlotsShowThreeDifferentRowsAndOpenTheirStorePages) {
    SlotPark park(probePage, [](const TestHttpServer& p) {
        return Feed({Row(p, ownPackage), Row(p, "com.other.a"), Row(p, "com.other.b"), Row(p, "com.other.c"),
                     Row(p, "com.other.d")});
    });
    std::set<std::int32_t> picks;
    for (int id = 1; id <= 3; ++id) {
        CrossPromoGoogleSheet& slot = park.Slot(id);
        EXPECT_EQ(CrossPromoGoogleSheet::StateName(slot.CurrentState()), std::string("shown"))
            << id << slot.Why();
        EXPECT_TRUE(park.Shows(id));
        EXPECT_NE(slot.Pick(), 0) << "never this app's own row";
        picks.insert(slot.Pick());
    }
    EXPECT_EQ(picks.size(), 3u) << "no row on two slots";
    EXPECT_EQ((std::vector<std::int32_t>{park.play.gm->Icon1, park.play.gm->Icon2, park.play.gm->Icon3}),
              (std::vector<std::int32_t>{park.Slot(1).Pick(), park.Slot(2).Pick(), park.Slot(3).Pick()}));
    park.Slot(2).OnClickButton();
    EXPECT_EQ(park.play.engine->GetDevice().OpenedAddresses(),
              std::vector<std::string>{"https://store.example/details?id=" + park.Slot(2).link});

    // Every candidate has its chance, the last one too: slot 3, drawing again among the two rows
    // the other slots leave it, shows each of them (a fair draw misses one 24 times in 2^23).
    std::set<std::int32_t> drawn;
    for (int draw = 0; draw < 24 && drawn.size() < 2; ++draw) {
        park.play.gm->Icon3 = -1;
        park.Slot(3).StartSequence(park.Slot(3).Data());
        for (int i = 0; i < 3; ++i) {
            park.play.engine->GetHttp().WaitForDownloads(std::chrono::seconds(5));
            park.play.Run(0.1);
        }
        drawn.insert(park.Slot(3).Pick());
    }
    EXPECT_EQ(drawn.size(), 2u);
}

TEST(CrossPromoSlotTest, EverySlotEndsHiddenWhenNothingCanBeShown) {
    struct Case {
        const char* name;
        std::string probe;
        std::function<std::string(const TestHttpServer&)> feed;
        const char* state; // of slot 1
    };
    const Case cases[] = {
        {"no marker", "<html><body>elsewhere</body></html>",
         [](const TestHttpServer& p) { return Feed({Row(p, "com.other.a")}); }, "noMarker"},
        {"only this app", probePage, [](const TestHttpServer& p) { return Feed({Row(p, ownPackage)}); },
         "noRow"},
        {"not JSON", probePage, [](const TestHttpServer&) { return std::string("<html>"); }, "badFeed"},
        {"bad package id", probePage, [](const TestHttpServer& p) { return Feed({Row(p, "../../etc; rm")}); },
         "badRow"},
        {"picture not on the web", probePage,
         [](const TestHttpServer&) {
             return Feed({{"file:///etc/passwd", "com.other.a", "ios", "TRUE"}});
         },
         "badRow"},
        {"picture not a picture", probePage,
         [](const TestHttpServer& p) { return Feed({Row(p, "com.other.a", "/broken.bmp")}); },
         "pictureFailed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotPark park(c.probe, c.feed);
        EXPECT_EQ(CrossPromoGoogleSheet::StateName(park.Slot(1).CurrentState()), std::string(c.state));
        for (int id = 1; id <= 3; ++id) {
            EXPECT_FALSE(park.Shows(id)) << id;
        }
        park.Slot(1).OnClickButton();
        EXPECT_TRUE(park.play.engine->GetDevice().OpenedAddresses().empty());
        if (std::string(c.state) == "noMarker") {
            EXPECT_EQ(park.server.Requests(), 1) << "one probe for the three slots, and no feed";
        }
    }
}

TEST(CrossPromoSlotTest, SlotsStartingTogetherWaitForOneBoundedCheck) {
    // A probe that trickles 40 bytes a second: its whole page would take 10 s.
    int pumps = 0;
    SlotPark park(
        probePage + std::string(400, ' '),
        [](const TestHttpServer& p) {
            return Feed({Row(p, "com.other.a"), Row(p, "com.other.b"), Row(p, "com.other.c")});
        },
        TestHttpServer::Behaviour::Trickle, std::chrono::milliseconds(25), [&pumps] { ++pumps; });
    for (int id = 1; id <= 3; ++id) {
        EXPECT_TRUE(park.Shows(id)) << id << park.Slot(id).Why();
    }
    EXPECT_EQ(park.play.gm->probeRequests, 1);
    EXPECT_EQ(park.play.gm->probeShared, 2);
    EXPECT_EQ(park.server.Requests(), 4) << "one probe, and the feed for each slot";
    // The window is pumped about every 16 ms of a wait: one check of at most 3 s is some 190
    // pumps, three checks of the whole page some 1500. Slowness only makes fewer.
    EXPECT_LE(pumps, engine::pageStartTimeout / std::chrono::milliseconds(16) + 60);
}

} // namespace
} // namespace parkhaven
