// A returning player's afternoon, end to end through the executable: a local probe page and
// scripted ad networks; the helicopter lands and its investor offer is taken, the ship brings its
// visitors, and the level-up reward is doubled by a video. The balance is checked against the
// bonuses paid.
#include "engine/store/SqliteStore.h"
#include "support/net/TestHttpServer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using parkhaven::testing::TestHttpServer;

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(OffersScenarioTest, HelicopterShipAndDoubledLevelRewardPayWhatTheyOffer) {
    const fs::path dir = fs::temp_directory_path() / ("parkhaven-offers-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = engine::SqliteStore::Open(dir / "save.db");
        ASSERT_TRUE(store);
        store->SetInt("t0", 1); // the opening was seen: the traffic and the offers start at once
        store->Commit();
    }
    TestHttpServer server(
        {{"/probe", 200, "<!doctype html><html itemscope itemtype=\"http://schema.org/WebPage\">"}},
        std::chrono::seconds(120));
    const auto at = [&](const char* name) { return (dir / name).string(); };
    std::ofstream(dir / "script.txt") << "service probeAddress=" << server.Address("/probe") << "\n"
                                      << "ad-network video nofill 1\n"
                                      << "ad-network admob fill 1\n"
                                      << "wait 85\n"
                                      << "dump " << at("landed.json") << "\n"
                                      << "click Canvas/HeliButton\n"
                                      << "dump " << at("offer.json") << "\n"
                                      << "click Canvas/InvestorPanel/ActionButton\n"
                                      << "wait 7\n"
                                      << "dump " << at("investor.json") << "\n"
                                      << "wait 25\n"
                                      << "click Canvas/ShipButton\n"
                                      << "click Canvas/ShipPanel/ActionButton\n"
                                      << "wait 7\n"
                                      << "dump " << at("ship.json") << "\n"
                                      << "wait 40\n"
                                      << "click Canvas/LevelPanel/LevelUpButton\n"
                                      << "click Canvas/LevelUpPanel/DoubleButton\n"
                                      << "wait 7\n"
                                      << "dump " << at("level.json") << "\n"
                                      << "wait 200\n"
                                      << "dump " << at("end.json") << "\n";
    const std::string command = std::string(PARKHAVEN_EXE) + " --headless --save '" + at("save.db") +
                                "' --script '" + at("script.txt") + "' > '" + at("out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    const auto landed = Read(dir / "landed.json");
    EXPECT_EQ(landed["offers"]["heliPhase"], "landed");
    EXPECT_EQ(landed["controller"]["fields"]["heliBtn"]["active"], true);
    // Down on its pad by the park, not still where the offer sent it off from, high over the sea.
    EXPECT_EQ(landed["offers"]["heli"]["active"], true);
    EXPECT_LT(landed["offers"]["heli"]["position"][1].get<double>(), 5.0);
    EXPECT_GT(landed["offers"]["heli"]["position"][0].get<double>(), -100.0);

    const auto offer = Read(dir / "offer.json");
    EXPECT_EQ(offer["controller"]["rewardedVideoID"], 2);
    const std::string investor = offer["offers"]["investorRewardedCoins"];
    EXPECT_FALSE(investor.empty());

    const auto paid = Read(dir / "investor.json");
    EXPECT_EQ(paid["traffic"]["tally"]["rewards"]["coins"], investor);
    EXPECT_EQ(paid["ads"]["lastRewarded"], "admob");
    EXPECT_EQ(paid["offers"]["heliPhase"], "leaving");

    const auto ship = Read(dir / "ship.json");
    const int group = ship["offers"]["ShipHandler.noOfVisitors"];
    EXPECT_GE(group, 10);
    EXPECT_LE(group, 70);
    EXPECT_EQ(ship["offers"]["ship"]["sailing"], true);
    EXPECT_EQ(ship["controller"]["fields"]["shipBtn"]["active"], false);
    EXPECT_EQ(ship["offers"]["heli"]["active"], false) << "the helicopter flew off after the offer";
    EXPECT_EQ(ship["offers"]["heliPhase"], "waiting");

    const auto level = Read(dir / "level.json");
    EXPECT_EQ(level["keys"]["_Level"]["value"], 1);
    EXPECT_EQ(level["analytics"]["recent"].back()["event"], "level_achieved_with_double_reward");
    EXPECT_EQ(level["offers"]["bonusesPaid"], 3);
    // The balance is the starting 5000 and the tally of the park's coins: the traffic's, the
    // investor's and the doubled reward of level 1 (the ship brought visitors, not coins).
    const auto& tally = level["traffic"]["tally"];
    EXPECT_EQ(tally["rewards"]["coins"], std::to_string(std::stoll(investor) + 600));
    EXPECT_EQ(tally["rewards"]["count"], 2);
    EXPECT_EQ(tally["spentMoreThanEarned"], false);
    EXPECT_EQ(level["keys"]["_score"]["value"],
              std::to_string(5000 + std::stoll(tally["net"].get<std::string>())));

    const auto end = Read(dir / "end.json");
    EXPECT_EQ(end["offers"]["ship"]["sailing"], false) << "the ship unloaded its group and sailed away";
    EXPECT_EQ(end["ads"]["networks"]["admob"]["finished"], 3);
    fs::remove_all(dir);
}

// Out of order, as players do: the video button pressed three times in one frame, Esc while the
// video plays, and a second video that plays across the ship's check (103 s in). The investor's
// offer is paid once, by the video watched to its end; the other networks keep their ready videos.
TEST(OffersScenarioTest, EscAndTheShipCheckDuringAVideoLeaveTheOfferToBePaidOnce) {
    const fs::path dir = fs::temp_directory_path() / ("parkhaven-offers-esc-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = engine::SqliteStore::Open(dir / "save.db");
        ASSERT_TRUE(store);
        store->SetInt("t0", 1);
        store->SetInt("t2", 1); // the helicopter's hint was seen: nothing lies over its button
        store->SetInt("t3", 1);
        store->Commit();
    }
    TestHttpServer server(
        {{"/probe", 200, "<!doctype html><html itemscope itemtype=\"http://schema.org/WebPage\">"}},
        std::chrono::seconds(120));
    const auto at = [&](const char* name) { return (dir / name).string(); };
    const char* video = "click Canvas/InvestorPanel/ActionButton\n";
    std::ofstream(dir / "script.txt") << "service probeAddress=" << server.Address("/probe") << "\n"
                                      << "ad-network video fill 1\n"
                                      << "wait 85\n"
                                      << "click Canvas/HeliButton\n"
                                      << "dump " << at("offer.json") << "\n"
                                      << video << video << video << "dump " << at("pressed.json") << "\n"
                                      << "wait 1\n"
                                      << "back\n"
                                      << "wait 0.5\n"
                                      << "dump " << at("esc.json") << "\n"
                                      << "wait 14\n" // 100.5 s: the video ends at 105.5
                                      << video << "wait 2.6\n"
                                      << "dump " << at("check.json") << "\n"
                                      << "wait 3\n"
                                      << "dump " << at("paid.json") << "\n";
    const std::string command = std::string(PARKHAVEN_EXE) + " --headless --save '" + at("save.db") +
                                "' --script '" + at("script.txt") + "' > '" + at("out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    const auto offer = Read(dir / "offer.json");
    ASSERT_EQ(offer["controller"]["rewardedVideoID"], 2);
    const std::string investor = offer["offers"]["investorRewardedCoins"];
    const auto pressed = Read(dir / "pressed.json");
    EXPECT_EQ(pressed["ads"]["shown"]["network"], "video");
    for (const char* network : {"admob", "fb"}) {
        EXPECT_EQ(pressed["ads"]["networks"][network]["requests"],
                  offer["ads"]["networks"][network]["requests"])
            << network << "'s ready video is kept";
    }
    EXPECT_EQ(pressed["ads"]["isRewardVideoAvailable"], true);

    const auto esc = Read(dir / "esc.json");
    EXPECT_EQ(esc["ads"]["shown"], nullptr) << "Esc closed the video";
    EXPECT_EQ(esc["ads"]["networks"]["video"]["closed"], 1);
    EXPECT_EQ(esc["controller"]["fields"]["rewardedPanel"]["active"], true) << "and not the offer under it";
    EXPECT_EQ(esc["offers"]["heliPhase"], "offerOpen");
    EXPECT_EQ(esc["offers"]["bonusesPaid"], 0) << "a video closed early pays nothing on this network";

    const auto check = Read(dir / "check.json");
    EXPECT_EQ(check["controller"]["fields"]["shipBtn"]["active"], true) << "the ship's check has run";
    EXPECT_EQ(check["controller"]["rewardedVideoID"], 2) << "and left the investor's video its bonus";

    const auto paid = Read(dir / "paid.json");
    EXPECT_EQ(paid["ads"]["networks"]["video"]["finished"], 1);
    EXPECT_EQ(paid["offers"]["bonusesPaid"], 1);
    EXPECT_EQ(paid["traffic"]["tally"]["rewards"]["coins"], investor);
    EXPECT_EQ(paid["traffic"]["tally"]["rewards"]["count"], 1);
    EXPECT_EQ(paid["offers"]["heliPhase"], "leaving");
    fs::remove_all(dir);
}

} // namespace
