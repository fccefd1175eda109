// A line chart on a canvas: series of values over evenly spaced points, drawn inside the widget's
// rect with a value axis on the left and a point axis along the bottom. The game fills in the
// values and the axis labels (the engine does not know how the game writes numbers).
#pragma once

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// A labelled place on an axis: a value (or a point's index) and its text.
struct ChartTick {
    float at = 0.0f;
    std::string label;
};

// The room a value axis keeps for its labels, left of the plot: the widest label (as the window
// draws it, estimated on the wide side) and a little space, and never less than 3.2 font sizes.
float ValueAxisLabelWidth(const std::vector<ChartTick>& ticks, float fontSize);

class LineChart final : public ComponentOf<LineChart> {
public:
    struct Series {
        std::string name; // shown in the legend
        glm::vec4 color{1.0f};
        std::vector<float> values; // one per point, left to right
    };
    std::vector<Series> series;
    std::size_t points = 60;       // how many points the point axis spans
    float maxValue = 1.0f;         // the top of the value axis (the bottom is 0)
    std::vector<ChartTick> yTicks; // values, with labels
    std::vector<ChartTick> xTicks; // point indices, with labels
    glm::vec4 axisColor{1.0f, 1.0f, 1.0f, 0.7f};
    float fontSize = 26.0f;
    float lineWidth = 4.0f;
};

} // namespace engine
