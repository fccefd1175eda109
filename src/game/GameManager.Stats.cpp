// The statistics: fed by the incomes and purchases, saved with each commit that holds them, shown on
// the office panel's stats tab; and the earnings while away, offered on the welcome-back panel.
#include "game/GameManager.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "game/AwayEarnings.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "services/AdsSDK.h"
#include "upgrades/PanelWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace parkhaven {

namespace {

// Short notation without the space it leaves where no unit follows.
std::string Short(const std::string& digits) {
    std::string s = NumberFormatter::Instance().shortNotation(digits, false);
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}
std::string Short(std::int64_t n) {
    return Short(std::to_string(n));
}
std::string ShortCoins(double coins) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::max(std::floor(coins), 0.0));
    return Short(std::string(buf));
}

// The smallest of 1, 2 and 5 times a power of ten that is at least `v` (1 for nothing).
double NiceCeiling(double v) {
    if (!(v > 1.0)) {
        return 1.0;
    }
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * power >= v) {
            return f * power;
        }
    }
    return 10.0 * power;
}

std::vector<engine::ChartTick> ValueTicks(double top) {
    return {{0.0f, "0"},
            {static_cast<float>(top / 2.0), ShortCoins(top / 2.0)},
            {static_cast<float>(top), ShortCoins(top)}};
}

const glm::vec4 sourceColours[incomeSourceCount] = {
    {0.35f, 0.70f, 1.00f, 1.0f}, // parking
    {1.00f, 0.80f, 0.20f, 1.0f}, // tickets
    {0.40f, 0.90f, 0.45f, 1.0f}, // visits
    {1.00f, 0.50f, 0.70f, 1.0f}, // rewards
    {0.75f, 0.55f, 1.00f, 1.0f}, // investors
};

std::string Capitalised(const char* name) {
    std::string s = name;
    if (!s.empty()) {
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    }
    return s;
}

} // namespace

ParkStatistics& GameManager::Statistics() {
    static ParkStatistics spare;
    return _instance ? _instance->statistics : spare;
}

void GameManager::VisitorArrived() {
    if (isMarketingActive) {
        Statistics().CampaignVisitor();
    }
}

void GameManager::Update() {
    statistics.Advance(GetEngine().Time().DeltaTime()); // saved by the store's commit (see Start)
    WriteFrameTime();
    FollowHeliDeparture();
    TakeIslandBreak();
    if (isOfficePanelOpen) {
        if (engine::Object* tab = marketingPanel.Get(); tab && tab->ActiveSelf() && runningCampaign >= 0) {
            ShowCampaignBars();
        }
        if (engine::Object* tab = statsPanel.Get(); tab && tab->ActiveSelf()) {
            // Once a second of play is enough for figures that change by the second.
            const auto second = static_cast<std::int64_t>(statistics.PlaySeconds());
            if (second != statsTabSecond) {
                UpdateStatsTab();
            }
        }
    }
}

void GameManager::WriteStatistics() {
    if (Started()) {
        statistics.Write(GetEngine().Store());
    }
}

void GameManager::WriteFrameTime() {
    const std::int64_t now = GetEngine().WallClock();
    if (now != lastFrameTimeWritten) {
        GetEngine().Store().SetString(keys::lastFrameTime, std::to_string(now));
        lastFrameTimeWritten = now;
    }
}

std::vector<GameManager::StatsRow> GameManager::StatsRows() const {
    const ParkStatistics::Tally& s = statistics.Session();
    const ParkStatistics::Tally& a = statistics.AllTime();
    std::vector<StatsRow> rows;
    rows.push_back({"Earned", "This start", "All time"});
    for (std::size_t i = 0; i < incomeSourceCount; ++i) {
        rows.push_back(
            {Capitalised(SourceName(static_cast<IncomeSource>(i))), Short(s.earned[i]), Short(a.earned[i])});
    }
    rows.push_back({"Best minute", ShortCoins(s.bestMinute), ShortCoins(a.bestMinute)});
    rows.push_back({"Tickets sold", Short(s.ticketsSold), Short(a.ticketsSold)});
    rows.push_back({"Campaign visitors", Short(s.campaignVisitors), Short(a.campaignVisitors)});
    rows.push_back({"Spent", "", ""});
    for (std::size_t i = 0; i < spendKindCount; ++i) {
        rows.push_back(
            {Capitalised(KindName(static_cast<SpendKind>(i))), Short(s.spent[i]), Short(a.spent[i])});
    }
    rows.push_back({"Traffic", "", ""});
    rows.push_back({"Cars parked", Short(s.carsParked), Short(a.carsParked)});
    rows.push_back({"Cars turned away", Short(s.carsTurnedAway), Short(a.carsTurnedAway)});
    rows.push_back({"Visitors served", Short(s.visitorsServed), Short(a.visitorsServed)});
    rows.push_back({"Visitors turned away", Short(s.visitorsTurnedAway), Short(a.visitorsTurnedAway)});
    return rows;
}

void GameManager::UpdateStatsTab() {
    statsTabSecond = static_cast<std::int64_t>(statistics.PlaySeconds());
    const std::vector<StatsRow> rows = StatsRows();
    for (std::size_t i = 0; i < statsLines.size(); ++i) {
        const std::size_t row = i / 3;
        panel::SetText(statsLines[i], row < rows.size() ? rows[row][i % 3] : std::string());
    }

    if (engine::LineChart* chart = statsIncomeChart.Get()) {
        const auto& history = statistics.History();
        // Whole minutes only: the one running now would show as a drop at the end.
        chart->points = ParkStatistics::historyMinutes;
        chart->series.resize(incomeSourceCount);
        double top = 0.0;
        for (std::size_t k = 0; k < incomeSourceCount; ++k) {
            engine::LineChart::Series& line = chart->series[k];
            line.name = Capitalised(SourceName(static_cast<IncomeSource>(k)));
            line.color = sourceColours[k];
            line.values.clear();
            for (const ParkStatistics::Minute& m : history) {
                line.values.push_back(static_cast<float>(m[k]));
                top = std::max(top, m[k]);
            }
        }
        top = NiceCeiling(top);
        chart->maxValue = static_cast<float>(top);
        chart->yTicks = ValueTicks(top);
        chart->xTicks = {{0.0f, "-60m"}, {15.0f, "-45m"}, {30.0f, "-30m"}, {45.0f, "-15m"}, {59.0f, "-1m"}};
    }

    if (engine::BarChart* chart = statsVisitsChart.Get()) {
        const auto& visits = statistics.AllTime().visits;
        const std::int32_t open = std::max(OpenIslands(), 1);
        chart->bars.clear();
        double top = 0.0;
        for (std::int32_t n = 1; n <= open; ++n) {
            const std::int64_t v =
                static_cast<std::size_t>(n) <= visits.size() ? visits[static_cast<std::size_t>(n - 1)] : 0;
            chart->bars.push_back({std::to_string(n), static_cast<float>(v), Short(v)});
            top = std::max(top, static_cast<double>(v));
        }
        top = NiceCeiling(top);
        chart->maxValue = static_cast<float>(top);
        chart->yTicks = ValueTicks(top);
    }
}

void GameManager::OfferAwayEarnings() {
    const std::string last = GetEngine().Store().GetString(keys::lastFrameTime, "");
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
    const std::string amount =
        times == 2 ? NumberFormatter::Instance().findSum(awayEarnings, awayEarnings) : awayEarnings;
    awayEarnings = "0";
    // Earned over the time away, not in this minute: the chart and the best minute leave it out.
    AddToBalance(amount, IncomeSource::Rewards, false);
    panel::SetActive(welcomeBackPanel, false);
    isPanelOpen = false;
}

void GameManager::OnClickCollectAwayEarnings() {
    PayAwayEarnings(1);
}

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
    if (rewardedVideoID == awayRewardId) {
        rewardedVideoID = 0;
    }
}

} // namespace parkhaven
