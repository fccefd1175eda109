// A bar chart's value labels: drawn at their designed size while they fit their bars' slots,
// smaller, all alike, once the widest would run into its neighbours, and left out when they would
// be too small to read.
#include "engine/ui/BarChart.h"
#include "engine/ui/TextFit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(BarChartTest, ValueLabelsShrinkToTheirSlotOnlyWhenTheWidestWouldNotFit) {
    const struct Case {
        const char* what;
        std::vector<std::string> labels;
        float slot;
        bool shrinks;
    } cases[] = {
        {"short labels in wide slots", {"4200", "3100", "260"}, 155.0f, false},
        {"no bars", {}, 77.0f, false},
        {"one label a little too wide", {"12", "12.34 M(s)", "7"}, 120.0f, true},
        {"twelve enclosures of thousands", std::vector<std::string>(12, "9999"), 58.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarChart chart;
        chart.fontSize = 22.0f;
        for (const std::string& label : c.labels) {
            chart.bars.push_back({"1", 1.0f, label});
        }
        const float size = BarValueLabelSize(chart, c.slot);
        if (!c.shrinks) {
            EXPECT_FLOAT_EQ(size, 22.0f * 0.85f);
            continue;
        }
        EXPECT_LT(size, 22.0f * 0.85f);
        EXPECT_GE(size, 22.0f * 0.85f * 0.7f);
        for (const std::string& label : c.labels) {
            EXPECT_LT(TextFit::Extent(label, size, true, 1e30f).x, c.slot) << label;
        }
    }

    BarChart millions;
    millions.fontSize = 22.0f;
    millions.bars.assign(12, {"1", 1.0f, "12.34 M(s)"});
    EXPECT_EQ(BarValueLabelSize(millions, 66.0f), 0.0f) << "too small to read: left out";
}

} // namespace
} // namespace engine
