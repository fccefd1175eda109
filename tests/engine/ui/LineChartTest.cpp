// The room a chart's value axis keeps for its labels: the widest label fits in it, short ones
// keep the usual column.
#include "engine/ui/LineChart.h"

#include "engine/ui/TextFit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(LineChartTest, TheValueAxisKeepsRoomForItsWidestLabel) {
    constexpr float fontSize = 26.0f;
    const std::vector<ChartTick> shortLabels = {{0.0f, "0"}, {10.0f, "10"}, {20.0f, "20"}};
    EXPECT_FLOAT_EQ(ValueAxisLabelWidth(shortLabels, fontSize), fontSize * 3.2f);
    EXPECT_FLOAT_EQ(ValueAxisLabelWidth({}, fontSize), fontSize * 3.2f);
    // Short notation with a named magnitude: as long as the stats tab's income chart shows them.
    const std::vector<ChartTick> named = {{0.0f, "0"}, {10.0f, "10.00 T(s)"}, {20.0f, "200.00 Qd(s)"}};
    const float width = ValueAxisLabelWidth(named, fontSize);
    for (const ChartTick& tick : named) {
        // The label's own rect is the column less a small gap to the axis.
        EXPECT_TRUE(TextFit::Fits(tick.label, fontSize, false,
                                  {0.0f, 0.0f, width - fontSize * 0.3f, fontSize * 1.2f}))
            << tick.label;
    }
}

} // namespace
} // namespace engine
