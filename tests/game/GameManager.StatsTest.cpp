// The statistics in the running park: incomes and purchases reach them and the stats tab; the
// earnings while away are offered from the last play's rate and paid once.
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Timers.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "stats/AwayEarnings.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PlayFixture;

TEST(GameManagerStatsTest, IncomesAndPurchasesReachTheStatisticsAndTheTab) {
    PlayFixture play;
    play.store->SetString(keys::profileScore, "1000000");
    play.Start();
    GameManager& gm = *play.gm;
    gm.AddParkingAmount();
    gm.AddParkingAmount();
    gm.AddTicketAmount();
    gm.currentItemSelected = 1;
    gm.AddAnimalVisitAmount();
    gm.OnClickBuyIsland();
    gm.OnClickitem(1);
    gm.OnClickUpdateItemLevel();
    gm.OnCloseUpgradePanel();
    gm.OnClickActivateMarketing(0);

    const ParkStatistics::Tally& s = gm.statistics.Session();
    EXPECT_EQ(s.earned, (std::array<std::string, 5>{"20", "20", "12", "0", "0"}));
    EXPECT_EQ(s.carsParked, 2);
    EXPECT_EQ(s.ticketsSold, 1);
    EXPECT_EQ(s.visits, std::vector<std::int64_t>{1});
    EXPECT_NE(s.spent[static_cast<int>(SpendKind::Islands)], "0");
    EXPECT_NE(s.spent[static_cast<int>(SpendKind::Levels)], "0");
    EXPECT_EQ(s.spent[static_cast<int>(SpendKind::Campaigns)], "240") << "each purchase under its own kind";
    // Earned less spent is what the balance moved by.
    const NumberFormatter& n = NumberFormatter::Instance();
    std::string balance = "1000052";
    for (const std::string& spent : s.spent) {
        balance = n.findDiff(balance, spent);
    }
    EXPECT_EQ(Preferences::Instance().Score(), balance);

    gm.OnClickitem(items::office);
    gm.OnSelectTabFromOfficePanel(2);
    EXPECT_TRUE(gm.statsPanel->ActiveSelf());
    EXPECT_FALSE(gm.buildPanel->ActiveSelf() || gm.marketingPanel->ActiveSelf());
    EXPECT_EQ(gm.statsBtn->sprite, gm.statsBtnClickedSprite);
    EXPECT_EQ(gm.buildBtn->sprite, gm.buildBtnUnclickedSprite);
    // The table: what, this start, all time, a row of three labels each.
    const std::vector<GameManager::StatsRow> rows = gm.StatsRows();
    ASSERT_EQ(gm.statsLines.size(), rows.size() * 3);
    for (std::size_t i = 0; i < gm.statsLines.size(); ++i) {
        EXPECT_EQ(gm.statsLines[i]->text, rows[i / 3][i % 3]);
    }
    using Row = GameManager::StatsRow;
    EXPECT_EQ(rows[0], (Row{"Earned", "This start", "All time"}));
    EXPECT_EQ(rows[1], (Row{"Parking", "20", "20"}));
    EXPECT_EQ(rows[8], (Row{"Campaign visitors", "0", "0"}));
    EXPECT_EQ(rows[13], (Row{"Campaigns", "240", "240"}));
    EXPECT_EQ(rows[14], (Row{"Traffic", "", ""}));
    EXPECT_EQ(rows[15], (Row{"Cars parked", "2", "2"}));
    // Two islands are open now: a bar each, the first enclosure's with its visit.
    const engine::BarChart& bars = *gm.statsVisitsChart;
    ASSERT_EQ(bars.bars.size(), 2u);
    EXPECT_EQ(bars.bars[0].value, 1.0f);
    EXPECT_EQ(bars.bars[1].value, 0.0f);
    // The income chart shows whole minutes: this one once it has ended (the tab follows it open).
    const engine::LineChart& chart = *gm.statsIncomeChart;
    ASSERT_EQ(chart.series.size(), incomeSourceCount);
    EXPECT_TRUE(chart.series[0].values.empty());
    play.Run(60.0);
    ASSERT_EQ(chart.series[0].values.size(), 1u);
    EXPECT_EQ(chart.series[0].values.back(), 20.0f);
    EXPECT_EQ(chart.series[2].values.back(), 12.0f);
    EXPECT_EQ(chart.maxValue, 20.0f);
    EXPECT_EQ(chart.yTicks.back().label, "20");

    // The figures are saved with the frame, and with the coins: a ticket paid late in a frame (by a
    // timer, after the controller's update) is in the store once that frame has ended, and one paid
    // as the game screen ends goes with the screen's end.
    play.engine->GetTimers().After(&play, "late ticket", 0.0, [&gm] { gm.AddTicketAmount(); });
    play.Run(PlayFixture::frame);
    ParkStatistics saved;
    saved.Load(*play.store);
    EXPECT_EQ(saved.AllTime().ticketsSold, 2);
    EXPECT_EQ(saved.AllTime().earned[1], "40");
    gm.AddTicketAmount();
    // A new start reads all time back and this start anew.
    play.Start();
    EXPECT_EQ(play.gm->statistics.AllTime().earned[0], "20");
    EXPECT_EQ(play.gm->statistics.AllTime().ticketsSold, 3);
    EXPECT_EQ(play.gm->statistics.Session().earned[0], "0");
}

// A park started on `store` with the wall clock at `now`.
struct ClockedPark {
    ClockedPark(engine::MemoryStore& s, std::int64_t at) : store(s), now(at) {}
    engine::MemoryStore& store;
    std::int64_t now;
    std::unique_ptr<engine::Engine> engine;
    GameManager* gm = nullptr;
    void Start() {
        engine::EngineOptions options;
        options.wallClock = [this] { return now; };
        engine = std::make_unique<engine::Engine>(store, options);
        engine->LoadScene(content::BuildGamePlay(*engine));
        engine->Step(PlayFixture::frame);
        gm = GameManager::_instance;
    }
};

constexpr std::int64_t lastFrame = 1767225600;

TEST(GameManagerStatsTest, OffersTheLastPlaysRateTimesTheTimeAwayAgainstTheClock) {
    struct Case {
        const char* what;
        bool played; // false: a new game, no frame ever saved
        std::int64_t now;
        const char* offer;
    };
    // The last play earned 3 coins a second.
    const Case cases[] = {
        {"normal", true, lastFrame + 3600, "10800"},
        {"backwards", true, lastFrame - 3600, "0"},
        {"far forward", true, lastFrame + 30LL * 86400, "86400"},
        {"under a minute", true, lastFrame + 59, "0"},
        {"first start", false, lastFrame + 3600, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::MemoryStore store;
        if (c.played) {
            store.SetString(keys::statsTotals, "1|0,0,0,0,0|0,0,0,0|0,0,0,0,0|0|600|3|0,0,0,0,0|");
            store.SetString(keys::lastFrameTime, std::to_string(lastFrame));
        }
        ClockedPark park{store, c.now};
        park.Start();
        GameManager& gm = *park.gm;
        EXPECT_EQ(gm.awayEarnings, c.offer);
        EXPECT_EQ(gm.welcomeBackPanel->ActiveSelf(), std::string(c.offer) != "0");
        // The frame saved the wall clock's time.
        EXPECT_EQ(store.GetString(keys::lastFrameTime), std::to_string(c.now));
    }
}

TEST(GameManagerStatsTest, CollectingOrTheVideoPaysOnce) {
    for (const int times : {1, 2}) {
        SCOPED_TRACE(times);
        engine::MemoryStore store;
        store.SetString(keys::profileScore, "100");
        ClockedPark first{store, lastFrame};
        first.Start();
        // Two minutes of play in which the parking lot earns 10 coins a second.
        for (int frame = 1; frame <= 6000; ++frame) {
            if (frame % 50 == 0) {
                first.gm->AddParkingAmount();
            }
            first.now = lastFrame + frame / 50;
            first.engine->Step(PlayFixture::frame);
        }
        const std::string balance = Preferences::Instance().Score();
        const double rate = first.gm->statistics.TrafficRate();
        EXPECT_NEAR(rate, 10.0, 0.01);
        const std::string offer = AwayEarnings::Coins(rate, 3600);
        const std::string twice = NumberFormatter::Instance().findSum(offer, offer);
        first.engine.reset();

        ClockedPark back{store, lastFrame + 120 + 3600};
        back.Start();
        GameManager& gm = *back.gm;
        ASSERT_EQ(gm.awayEarnings, offer);
        EXPECT_TRUE(GameManager::isPanelOpen);
        if (times == 1) {
            gm.welcomeBackPanel->Find("ActionButton")->GetComponent<engine::Button>()->Click();
        } else {
            gm.welcomeBackPanel->Find("DoubleButton")->GetComponent<engine::Button>()->Click();
            EXPECT_EQ(GameManager::rewardedVideoID, GameManager::awayRewardId);
            EXPECT_EQ(Preferences::Instance().Score(), balance); // nothing before the video is watched
            gm.RewardAwayEarningsDoubled();
            EXPECT_EQ(GameManager::rewardedVideoID, 0);
        }
        const std::string paid = NumberFormatter::Instance().findSum(balance, times == 1 ? offer : twice);
        EXPECT_EQ(Preferences::Instance().Score(), paid);
        EXPECT_FALSE(gm.welcomeBackPanel->ActiveSelf() || GameManager::isPanelOpen);
        EXPECT_EQ(gm.statistics.Session().earned[static_cast<int>(IncomeSource::Rewards)],
                  times == 1 ? offer : twice);
        // Earned over the hour away, not in this minute: the chart and the best minute leave it out.
        EXPECT_EQ(gm.statistics.CurrentMinute()[static_cast<int>(IncomeSource::Rewards)], 0.0);
        // Neither a second collect nor a second reward pays again, nor does the next start.
        gm.OnClickCollectAwayEarnings();
        gm.RewardAwayEarningsDoubled();
        back.engine->Step(PlayFixture::frame);
        EXPECT_EQ(Preferences::Instance().Score(), paid);
        back.engine.reset();
        ClockedPark again{store, lastFrame + 120 + 3600};
        again.Start();
        EXPECT_EQ(again.gm->awayEarnings, "0");
    }
}

} // namespace
} // namespace parkhaven
