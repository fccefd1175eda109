#include "engine/ui/BarChart.h"

#include "engine/ui/TextFit.h"

#include <algorithm>

namespace engine {

float BarValueLabelSize(const BarChart& chart, float slotWidth) {
    const float designed = chart.fontSize * 0.85f;
    float widest = 0.0f; // at a font size of 1
    for (const BarChart::Bar& bar : chart.bars) {
        widest = std::max(widest, TextFit::Extent(bar.valueLabel, 1.0f, true, 1e30f).x);
    }
    // A little room either side, so that two labels never touch.
    const float room = slotWidth * 0.92f;
    if (widest * designed <= room) {
        return designed;
    }
    const float fitted = std::max(room / widest, 0.0f);
    return fitted >= designed * 0.7f ? fitted : 0.0f;
}

} // namespace engine
