// The level-up reward on the real "GamePlay" scene: the panel, the plain and the doubled reward,
// the probe's three outcomes for the double button, and the reward kept across a restart.
#include "engine/Engine.h"
#include "engine/services/Analytics.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "support/PlayFixture.h"
#include "support/net/TestHttpServer.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PlayFixture;
using testing::TestHttpServer;

constexpr const char* rewardPath = "Canvas/LevelUpPanel/Line";
constexpr const char* doublePath = "Canvas/LevelUpPanel/DoubleButton";
// The text the probe looks for in a page. The pages below are built from it, so they change
// together with it.
const std::string marker = "schema.org/WebPage";

// A returning player (the opening seen) at `level` with 5000 coins.
void Returning(PlayFixture& play, std::int32_t level) {
    // Both values go into the store before Start(), so the game begins with them.
    play.own.SetInt("t0", 1);
    Preferences(play.own).SetLevel(level);
}

// Starts the park one level below `level` and lets the tick raise it.
void ReachLevel(PlayFixture& play, std::int32_t level) {
    // Level 1 is reached from a stored level 0.
    Returning(play, level - 1);
    play.Start();
    // A level takes ten ticks of 15 seconds; the extra 0.1 carries the run past the tenth.
    play.Run(150.1);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(Preferences(play.own).Level(), level);
    ASSERT_TRUE(play.gm->UpdateLevelBtn->ActiveSelf());
}

engine::Button& Double(PlayFixture& play) {
    return *play.Path(doublePath)->GetComponent<engine::Button>();
}

// Needs at least one recorded event, as back() of an empty container is undefined.
const engine::Analytics::Event& LastEvent(PlayFixture& play) {
    return play.engine->GetAnalytics().RecentEvents().back();
}

TEST(LevelUpRewardTest, PlainAndDoubledRewardsByLevel) {
    struct Case {
        std::int32_t level;
        const char* plain;
        const char* doubled;
    };
    // The reward is 300 coins a level, 600 when doubled: level 12 gives 12 x 300 = 3600 or 7200.
    for (const Case& c : {Case{1, "300", "600"}, Case{12, "3600", "7200"}, Case{40, "12000", "24000"}}) {
        for (const bool doubled : {false, true}) {
            SCOPED_TRACE(std::to_string(c.level) + (doubled ? " doubled" : " plain"));
            PlayFixture play;
            ReachLevel(play, c.level);
            play.gm->OnClickUpdateLevel();
            // Opening the panel sets the id that tells which reward a finished video is for: 1
            // here, 2 for the investor and 3 for the ship.
            EXPECT_EQ(GameManager::rewardedVideoID, 1);
            EXPECT_EQ(play.Label(rewardPath), c.plain) << "the full digits, not the short notation";
            EXPECT_TRUE(play.gm->LevelUpdatePanel->ActiveSelf());
            // Read after the last Run() and right before the collect, so the difference is the
            // reward alone.
            const long long before = std::stoll(Preferences(play.own).Score()); // the park earns meanwhile
            if (doubled) {
                play.gm->OnRewardedForDouble();
                EXPECT_EQ(GameManager::rewardedVideoID, 0);
            } else {
                play.gm->OnClickNoOfLevelUpdate();
                EXPECT_EQ(GameManager::rewardedVideoID, 1) << "kept after a plain collect";
            }
            const std::string reward = doubled ? c.doubled : c.plain;
            EXPECT_EQ(Preferences(play.own).Score(), std::to_string(before + std::stoi(reward)));
            EXPECT_FALSE(play.gm->LevelUpdatePanel->ActiveSelf());
            EXPECT_FALSE(play.gm->UpdateLevelBtn->ActiveSelf());
            EXPECT_EQ(LastEvent(play).first,
                      doubled ? "level_achieved_with_double_reward" : "level_achieved");
            EXPECT_EQ(LastEvent(play).second.at("fb_description"),
                      "User Level Updated to " + std::to_string(c.level));
            // Neither reaching the level nor opening the panel sends an event; only the collect
            // does.
            EXPECT_EQ(play.engine->GetAnalytics().EventCount(), 1);
            // The next level needs ten further ticks.
            play.Run(149.9);
            EXPECT_EQ(Preferences(play.own).Level(), c.level);
            play.Run(0.2);
            EXPECT_EQ(Preferences(play.own).Level(), c.level + 1);
        }
    }
}

TEST(LevelUpRewardTest, TheProbeDecidesWhetherTheVideoCanDoubleIt) {
    // The marker must come early in the page. In "/online" it ends at character 56 and is found;
    // in "/late" it starts after 80 spaces and counts as absent. Status 299 counts as a failure
    // even with the marker in the page.
    TestHttpServer server({{"/online", 200, "<!doctype html><html itemtype=\"http://" + marker + "\">"},
                           {"/elsewhere", 200, "<!doctype html><html><body>a captive portal</body>"},
                           {"/299", 299, "<html itemtype=\"http://" + marker + "\">"},
                           {"/late", 200, std::string(80, ' ') + marker}});
    struct Case {
        const char* path; // null: offline
        bool before;
        bool after;
    };
    // A failed request turns the button off, a page with the marker turns it on, and a page
    // without it leaves the button as it was. That is why "/elsewhere" is tried from both states,
    // and the others from the state that would show a change.
    const Case cases[] = {
        {nullptr, true, false},     {"/299", true, false},        {"/online", false, true},
        {"/elsewhere", true, true}, {"/elsewhere", false, false}, {"/late", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path ? c.path : "offline") + (c.before ? " from on" : " from off"));
        PlayFixture play;
        play.offline = c.path == nullptr;
        // Offline also gets the address of the good page, so only the offline flag can make that
        // case fail.
        play.services.probeAddress = server.Address(c.path ? c.path : "/online");
        Returning(play, 3);
        play.Start();
        Double(play).interactable = c.before;
        play.gm->OnClickUpdateLevel();
        // Checked without a Run() in between: the probe's answer has been applied by the time
        // OnClickUpdateLevel() returns.
        EXPECT_EQ(Double(play).interactable, c.after);
        EXPECT_TRUE(play.gm->LevelUpdatePanel->ActiveSelf()) << "the panel opens whatever the answer";
    }
}

TEST(LevelUpRewardTest, AVideoAfterThePlainCollectPaysNothing) {
    PlayFixture play;
    ReachLevel(play, 2);
    play.gm->OnClickUpdateLevel();
    play.gm->OnClickNoOfLevelUpdate();
    ASSERT_EQ(GameManager::rewardedVideoID, 1);
    const std::string collected = Preferences(play.own).Score();
    // The video ends with the id still 1, so the id alone must not be enough to pay: the reward
    // has already been collected.
    AdsSDK::instance->RewardPlayer();
    EXPECT_EQ(Preferences(play.own).Score(), collected);
    EXPECT_EQ(play.engine->GetAnalytics().EventCount(), 1);
}

TEST(LevelUpRewardTest, AnUntakenRewardIsOfferedAgainAfterARestart) {
    PlayFixture play;
    ReachLevel(play, 5);
    // The store keeps the level whose reward is due, not the coins; 0 means none is due. The sum
    // is worked out again on opening: 5 x 300 = 1500.
    EXPECT_EQ(SavedProgress(play.own).PendingLevelReward(), 5);

    play.Start(); // the game closed before the reward was taken
    EXPECT_TRUE(play.gm->UpdateLevelBtn->ActiveSelf());
    // Twenty ticks' worth of time, enough for two levels if the timer were running.
    play.Run(300);
    EXPECT_EQ(Preferences(play.own).Level(), 5) << "the tick waits for the reward";
    play.gm->OnClickUpdateLevel();
    EXPECT_EQ(play.Label(rewardPath), "1500");
    play.gm->OnClickNoOfLevelUpdate();
    EXPECT_EQ(SavedProgress(play.own).PendingLevelReward(), 0);
    // Collecting the reward starts the level timer again; without that the player would stay at
    // this level until a restart.
    EXPECT_TRUE(play.gm->IsInvoking(GameManager::levelTimer));
    play.Start();
    EXPECT_FALSE(play.gm->UpdateLevelBtn->ActiveSelf()) << "taken: not offered again";
}

} // namespace
} // namespace parkhaven
