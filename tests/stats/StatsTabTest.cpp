// The stats tab drawn from the statistics alone: its table, its charts, and once a second.
#include "stats/StatsTab.h"

#include "content/Builder.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/LineChart.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Supplies the widgets the tab draws into, with no game around them. Each test makes its own
// StatsTab over `fields` and `stats`, so it chooses which events come before the tab exists.
class StatsTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::Builder b(scene);
        const content::Layout box = content::Layout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
        engine::Object* canvas = b.Canvas();
        for (int i = 0; i < 9; ++i) {
            fields.statsLines.push_back(b.Label("Line", canvas, box, ""));
        }
        fields.statsIncomeChart = b.Widget("Income", canvas, box)->AddComponent<engine::LineChart>();
        fields.statsVisitsChart = b.Widget("Visits", canvas, box)->AddComponent<engine::BarChart>();
    }

    // Declared first so that it is destroyed last, after the fields that refer to its widgets.
    engine::Scene scene{"Stats"};
    StatsTabFields fields;
    ParkStatistics stats;
};

TEST_F(StatsTabTest, TheTableAndTheChartsShowTheFiguresOfThisStartAndAllTime) {
    stats.Earned(IncomeSource::Parking, "1500", true);
    stats.Spent(SpendKind::Islands, "750");
    stats.TicketSold();
    stats.VisitorServed(2);
    stats.VisitorServed(2);
    stats.VisitorServed(5);
    const StatsTab tab(fields, stats);
    const std::vector<StatsTab::Row> rows = tab.Rows();
    ASSERT_EQ(rows.size(), 19u);
    // A row is a name, the figure of this start and the all-time figure. The two figures agree
    // here because no earlier save was loaded.
    EXPECT_EQ(rows[1], (StatsTab::Row{"Parking", "1500", "1500"}));
    EXPECT_EQ(rows[7], (StatsTab::Row{"Tickets sold", "1", "1"}));
    EXPECT_EQ(rows[12], (StatsTab::Row{"Islands", "750", "750"}));
    EXPECT_EQ(rows[17], (StatsTab::Row{"Visitors served", "3", "3"}));

    tab.Show(3);
    // Nine labels hold the first three rows, three to a row.
    EXPECT_EQ(fields.statsLines[3]->text, "Parking");
    // Row r begins at label 3 * r, so row 1 has labels 3 to 5 and its all-time figure is on label
    // 5.
    EXPECT_EQ(fields.statsLines[5]->text, "1500");
    const engine::BarChart& bars = *fields.statsVisitsChart;
    ASSERT_EQ(bars.bars.size(), 3u) << "a bar for each enclosure asked for, visited or not";
    EXPECT_EQ(bars.bars[1].value, 2.0f);
    EXPECT_EQ(bars.bars[2].value, 0.0f);
    // The bars are 0, 2 and 0, and the scale follows the tallest.
    EXPECT_EQ(bars.maxValue, 2.0f);
    EXPECT_EQ(fields.statsIncomeChart->series.size(), incomeSourceCount);
    tab.Show(6);
    EXPECT_EQ(fields.statsVisitsChart->bars.size(), 6u);
    // Enclosure 5 is bar 4. Its visit was tallied all along, though three bars had no place for
    // it.
    EXPECT_EQ(fields.statsVisitsChart->bars[4].value, 1.0f);
    EXPECT_EQ(StatsTab::Short("1234567"), "1.23 M(s)");
    EXPECT_EQ(StatsTab::Short("12"), "12") << "no blank where no unit follows";
}

TEST_F(StatsTabTest, TheTabIsDueOncePerSecondOfPlay) {
    const StatsTab tab(fields, stats);
    EXPECT_TRUE(tab.Due()) << "never drawn";
    tab.Show(1);
    EXPECT_FALSE(tab.Due());
    stats.Advance(0.5);
    EXPECT_FALSE(tab.Due());
    // Halves are exact in binary, so the two steps make exactly one second.
    stats.Advance(0.5);
    EXPECT_TRUE(tab.Due());
}

} // namespace
} // namespace parkhaven
