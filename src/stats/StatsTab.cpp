/*
 * Turns the park's running statistics into label texts and chart data for a tab. The caller asks
 * Due, and when it says yes calls Show, which notes the play second, lays the strings from Rows
 * over a flat list of labels and refills both charts. Numbers reach the screen through Short,
 * whether they start as digit strings, counts or approximate doubles. The statistics are only read
 * here; what Show changes is the widgets and the second stored beside them, which is why it can be
 * const.
 */
#include "stats/StatsTab.h"

#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "engine/ui/Widgets.h"
#include "numbers/NumberFormatter.h"
#include "ui/PanelWidgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace parkhaven {

namespace {

// Both overloads end in Short, so coin strings of any length and plain counts look alike.
std::string Figure(const std::string& digits) {
    return StatsTab::Short(digits);
}
std::string Figure(std::int64_t n) {
    return Figure(std::to_string(n));
}
// Rounds down before printing, since "%.0f" alone would show 1.7 coins as 2; negative amounts show
// as 0. The largest double prints as 309 digits, so 400 characters always hold the text.
std::string ShortCoins(double coins) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", std::max(std::floor(coins), 0.0));
    return Figure(std::string(buf));
}

// The smallest of 1, 2 and 5 times a power of ten that is at least `v` (1 for nothing).
double NiceCeiling(double v) {
    // Written as a negated test so that NaN also gives 1 and never reaches the logarithm.
    if (!(v > 1.0)) {
        return 1.0;
    }
    // For 340 the power is 100: 100 and 200 are too small, so 500 is returned. For 700 the factor
    // 10 gives 1000.
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * power >= v) {
            return f * power;
        }
    }
    return 10.0 * power;
}

// Labels the foot, middle and top of a value axis: a top of 500 gives 0, 250 and 500.
std::vector<engine::ChartTick> ValueTicks(double top) {
    return {{0.0f, "0"},
            {static_cast<float>(top / 2.0), ShortCoins(top / 2.0)},
            {static_cast<float>(top), ShortCoins(top)}};
}

// Indexed by IncomeSource, so the order must follow the enum.
const glm::vec4 sourceColours[incomeSourceCount] = {
    {0.35f, 0.70f, 1.00f, 1.0f}, // parking
    {1.00f, 0.80f, 0.20f, 1.0f}, // tickets
    {0.40f, 0.90f, 0.45f, 1.0f}, // visits
    {1.00f, 0.50f, 0.70f, 1.0f}, // rewards
    {0.75f, 0.55f, 1.00f, 1.0f}, // investors
};

// The arithmetic holds only for a name that starts with a lowercase ASCII letter; an empty name
// comes back unchanged.
std::string Capitalised(const char* name) {
    std::string s = name;
    if (!s.empty()) {
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
    }
    return s;
}

} // namespace

std::string StatsTab::Short(const std::string& digits) {
    std::string s = NumberFormatter::Instance().shortNotation(digits, false);
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// Compares whole seconds, so redraws come at most once per second of play. The stored second
// starts at -1, which makes the first draw due at once.
bool StatsTab::Due() const {
    return static_cast<std::int64_t>(stats->PlaySeconds()) != tab->statsTabSecond;
}

// Builds 19 rows, headings included, in a fixed order that Show maps to labels by position. The
// loops cast the index to the enum, so names and amounts stay paired only while the enums count up
// from 0 without gaps.
std::vector<StatsTab::Row> StatsTab::Rows() const {
    const ParkStatistics::Tally& s = stats->Session();
    const ParkStatistics::Tally& a = stats->AllTime();
    std::vector<Row> rows;
    rows.push_back({"Earned", "This start", "All time"});
    for (std::size_t i = 0; i < incomeSourceCount; ++i) {
        rows.push_back({Capitalised(SourceName(static_cast<IncomeSource>(i))), Figure(s.earned[i]),
                        Figure(a.earned[i])});
    }
    rows.push_back({"Best minute", ShortCoins(s.bestMinute), ShortCoins(a.bestMinute)});
    rows.push_back({"Tickets sold", Figure(s.ticketsSold), Figure(a.ticketsSold)});
    rows.push_back({"Campaign visitors", Figure(s.campaignVisitors), Figure(a.campaignVisitors)});
    rows.push_back({"Spent", "", ""});
    for (std::size_t i = 0; i < spendKindCount; ++i) {
        rows.push_back(
            {Capitalised(KindName(static_cast<SpendKind>(i))), Figure(s.spent[i]), Figure(a.spent[i])});
    }
    rows.push_back({"Traffic", "", ""});
    rows.push_back({"Cars parked", Figure(s.carsParked), Figure(a.carsParked)});
    rows.push_back({"Cars turned away", Figure(s.carsTurnedAway), Figure(a.carsTurnedAway)});
    rows.push_back({"Visitors served", Figure(s.visitorsServed), Figure(a.visitorsServed)});
    rows.push_back({"Visitors turned away", Figure(s.visitorsTurnedAway), Figure(a.visitorsTurnedAway)});
    return rows;
}

void StatsTab::Show(std::int32_t enclosures) const {
    tab->statsTabSecond = static_cast<std::int64_t>(stats->PlaySeconds());
    const std::vector<Row> rows = Rows();
    for (std::size_t i = 0; i < tab->statsLines.size(); ++i) {
        // Three labels make a row: label 7 is row 2, column 1, the tickets earned this start.
        // Labels beyond the last row are blanked, and with fewer than 57 labels the last rows go
        // undrawn.
        const std::size_t row = i / 3;
        panel::SetText(tab->statsLines[i], row < rows.size() ? rows[row][i % 3] : std::string());
    }

    if (engine::LineChart* chart = tab->statsIncomeChart.Get()) {
        const auto& history = stats->History();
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
                // The top is taken over all the sources, because the lines share one axis.
                top = std::max(top, m[k]);
            }
        }
        // An empty history leaves top at 0, which becomes 1, so the axis keeps a height.
        top = NiceCeiling(top);
        chart->maxValue = static_cast<float>(top);
        chart->yTicks = ValueTicks(top);
        // In a full history of 60 minutes, oldest first, slot 0 lies 60 minutes back and slot 59
        // is the minute closed last.
        chart->xTicks = {{0.0f, "-60m"}, {15.0f, "-45m"}, {30.0f, "-30m"}, {45.0f, "-15m"}, {59.0f, "-1m"}};
    }

    if (engine::BarChart* chart = tab->statsVisitsChart.Get()) {
        const auto& visits = stats->AllTime().visits;
        chart->bars.clear();
        double top = 0.0;
        for (std::int32_t n = 1; n <= enclosures; ++n) {
            // The list may be shorter than the number of enclosures; those past its end get a bar
            // of 0.
            const std::int64_t v =
                static_cast<std::size_t>(n) <= visits.size() ? visits[static_cast<std::size_t>(n - 1)] : 0;
            chart->bars.push_back({std::to_string(n), static_cast<float>(v), Figure(v)});
            top = std::max(top, static_cast<double>(v));
        }
        top = NiceCeiling(top);
        chart->maxValue = static_cast<float>(top);
        chart->yTicks = ValueTicks(top);
    }
}

} // namespace parkhaven
