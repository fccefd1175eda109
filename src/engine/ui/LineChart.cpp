/*
 * Estimates the width of a chart's tick labels from TextFit's advances, counting one character per
 * UTF-8 lead byte.
 */
#include "engine/ui/LineChart.h"

#include "engine/ui/TextFit.h"

#include <algorithm>

namespace engine {

float ValueAxisLabelWidth(const std::vector<ChartTick>& ticks, float fontSize) {
    float widest = 0.0f;
    for (const ChartTick& tick : ticks) {
        float width = 0.0f;
        for (const char c : tick.label) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte & 0xC0u) != 0x80u) { // not a continuation of the character before
                width += TextFit::Advance(byte < 0x80u ? static_cast<char32_t>(byte) : U'\uFFFD', false);
            }
        }
        widest = std::max(widest, width * fontSize);
    }
    // At font size 10, a widest label of 20 gives max(32, 23) = 32, and one of 40 gives 43.
    return std::max(fontSize * 3.2f, widest + fontSize * 0.3f);
}

} // namespace engine
