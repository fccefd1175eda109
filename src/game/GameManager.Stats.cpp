// The statistics: fed by the incomes and purchases, saved with each commit that holds them, shown on
// the office panel's stats tab; and the earnings while away, offered on the welcome-back panel.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "stats/AwayEarnings.h"
#include "stats/StatsTab.h"
#include "ui/PanelWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace parkhaven {

namespace {
std::string Short(const std::string& digits) {
    return StatsTab::Short(digits);
}
} // namespace

// The spare lives as long as the program and is what callers get before Start and after OnDestroy.
// Update saves only the manager's own statistics, so what is counted in the spare is never stored.
ParkStatistics& GameManager::Statistics() {
    static ParkStatistics spare;
    return _instance ? _instance->statistics : spare;
}

void GameManager::CampaignVisitor() {
    statistics.CampaignVisitor();
}

void GameManager::Update() {
    statistics.Advance(Time().DeltaTime()); // saved by the store's commit (see Start)
    WriteFrameTime();
    FollowHeliDeparture();
    TakeIslandBreak();
    if (isOfficePanelOpen) {
        if (engine::Object* tab = marketingPanel.Get(); tab && tab->ActiveSelf() && runningCampaign >= 0) {
            ShowCampaignBars();
        }
        if (engine::Object* tab = statsPanel.Get(); tab && tab->ActiveSelf()) {
            // Once a second of play is enough for figures that change by the second.
            if (StatsTab(*this, statistics).Due()) {
                UpdateStatsTab();
            }
        }
    }
}

void GameManager::WriteStatistics() {
    if (Started()) {
        statistics.Write(Store());
    }
}

void GameManager::WriteFrameTime() {
    const std::int64_t now = GetEngine().WallClock();
    if (now != lastFrameTimeWritten) {
        Store().SetString(keys::lastFrameTime, std::to_string(now));
        lastFrameTimeWritten = now;
    }
}

std::vector<GameManager::StatsRow> GameManager::StatsRows() const {
    return StatsTab(const_cast<GameManager&>(*this), statistics).Rows();
}

void GameManager::UpdateStatsTab() {
    StatsTab(*this, statistics).Show(std::max(OpenIslands(), 1));
}

void GameManager::OfferAwayEarnings() {
    const std::string last = Store().GetString(keys::lastFrameTime, "");
    awaySeconds = AwayEarnings::PaidSeconds(last, GetEngine().WallClock());
    awayEarnings = AwayEarnings::Coins(statistics.LastPlayRate(), awaySeconds);
    if (awayEarnings == "0") {
        return;
    }
    const std::int64_t minutes = awaySeconds / 60;
    panel::SetText(welcomeBackTimeText, "You were away for " + std::to_string(minutes / 60) + " h " +
                                            std::to_string(minutes % 60) + " min");
    panel::SetText(welcomeBackCoinsText, Short(awayEarnings));
    panel::SetActive(welcomeBackPanel, true);
    isPanelOpen = true;
    engine::Log::Info("The park earned " + awayEarnings + " coins in " + std::to_string(awaySeconds) +
                      " s away");
}

void GameManager::PayAwayEarnings(std::int32_t times) {
    if (awayEarnings == "0") {
        engine::Log::Info("There are no earnings while away to collect");
        return;
    }
    // Only 2 doubles, by adding the amount to itself as digit text; any other value pays it once.
    const std::string amount =
        times == 2 ? NumberFormatter::Instance().findSum(awayEarnings, awayEarnings) : awayEarnings;
    // Cleared before the payment, so a second tap or a reward that comes late finds "0" and pays
    // nothing.
    awayEarnings = "0";
    // Earned over the time away, not in this minute: the chart and the best minute leave it out.
    AddToBalance(amount, IncomeSource::Rewards, false);
    panel::SetActive(welcomeBackPanel, false);
    isPanelOpen = false;
}

void GameManager::OnClickCollectAwayEarnings() {
    PayAwayEarnings(1);
}

// Pays nothing itself. The offer stays open until the reward arrives, so without an ads service or
// a finished video the plain collect still works.
void GameManager::OnClickDoubleAwayEarnings() {
    if (awayEarnings == "0") {
        return;
    }
    rewardedVideoID = awayRewardId;
    if (AdsSDK* ads = AdsSDK::instance) {
        ads->ShowRewardedVideoAd();
    }
}

void GameManager::RewardAwayEarningsDoubled() {
    PayAwayEarnings(2);
    // Cleared only while it is still this reward's number, so that another video's request is not
    // lost.
    if (rewardedVideoID == awayRewardId) {
        rewardedVideoID = 0;
    }
}

} // namespace parkhaven
