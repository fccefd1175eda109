// The office's stats tab: its table of figures (what, this start, all time), the last hour's
// income per minute by source and the visits per open enclosure, drawn from the statistics.
#pragma once

#include "engine/scene/Ref.h"
#include "stats/ParkStatistics.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class BarChart;
class LineChart;
class Text;
} // namespace engine

namespace parkhaven {

// The tab's widgets, filled by the scene: three labels a row of the table, the income chart and
// the visits chart; and the play second the tab was last drawn in.
struct StatsTabFields {
    std::vector<engine::Ref<engine::Text>> statsLines;
    engine::Ref<engine::LineChart> statsIncomeChart;
    engine::Ref<engine::BarChart> statsVisitsChart;
    std::int64_t statsTabSecond = -1;
};

class StatsTab {
public:
    using Row = std::array<std::string, 3>; // what, this start, all time

    StatsTab(StatsTabFields& fields, const ParkStatistics& statistics) : tab(&fields), stats(&statistics) {}

    // The table's rows: earned by source, spent by kind, the traffic's counts.
    std::vector<Row> Rows() const;
    // Draws the table and the charts, with a bar for each of the first `enclosures` enclosures.
    void Show(std::int32_t enclosures) const;
    // Whether a second of play has passed since the tab was last drawn.
    bool Due() const;

    // A figure as the tab shows it: short notation, without the blank it leaves for no unit.
    static std::string Short(const std::string& digits);

private:
    StatsTabFields* tab;
    const ParkStatistics* stats;
};

} // namespace parkhaven
