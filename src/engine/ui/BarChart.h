// A bar chart on a canvas: one labelled bar per entry, with a value axis on the left; the game
// fills in the bars and the axis labels.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/LineChart.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class BarChart final : public ComponentOf<BarChart> {
public:
    struct Bar {
        std::string label; // under the bar
        float value = 0.0f;
        std::string valueLabel; // over the bar
    };
    std::vector<Bar> bars;
    float maxValue = 1.0f;
    std::vector<ChartTick> yTicks;
    glm::vec4 barColor{1.0f, 0.8f, 0.2f, 1.0f};
    glm::vec4 axisColor{1.0f, 1.0f, 1.0f, 0.7f};
    float fontSize = 26.0f;
};

// The size the bars' value labels are drawn at (bold): 0.85 of the chart's font size, smaller when
// the widest of them (estimated on the wide side, as TextFit measures) would not fit the width of
// a bar's slot, so that neighbours' labels never run into each other; 0 (none drawn: the value
// axis tells) when that would be below 70 % of the designed size, too small to read.
float BarValueLabelSize(const BarChart& chart, float slotWidth);

} // namespace engine
