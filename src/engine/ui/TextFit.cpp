#include "engine/ui/TextFit.h"

#include "engine/ui/LineBreaker.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// The widest advance of each printable ASCII character (space to '~') in the window's font
// (DejaVu Sans and DejaVu Sans Bold) at any size from 10 to 100 pixels, hinted as the window
// loads it, in thousandths of the font size: a sum of these is never narrower than the window's
// line.
constexpr std::uint16_t regularAdvances[95] = {
    364, 429,  500, 867, 667, 1000, 818, 308, 417, 417, 545, 867, 364, 400,  364, 364, 667, 667,  667,
    667, 667,  667, 667, 667, 667,  667, 364, 364, 867, 867, 867, 562, 1000, 727, 727, 727, 800,  667,
    600, 818,  800, 333, 333, 700,  600, 900, 769, 818, 636, 818, 727, 667,  643, 769, 727, 1000, 727,
    643, 727,  417, 364, 417, 867,  545, 545, 643, 667, 600, 667, 643, 400,  667, 667, 308, 308,  615,
    308, 1000, 667, 643, 667, 667,  455, 545, 417, 667, 636, 846, 636, 636,  550, 667, 364, 667,  867,
};
constexpr std::uint16_t boldAdvances[95] = {
    385, 500,  545, 867, 727, 1000, 909, 333,  500, 500, 545, 867, 417, 455,  417, 400, 727, 727,  727,
    727, 727,  727, 727, 727, 727,  727, 429,  429, 867, 867, 867, 615, 1000, 818, 800, 769, 857,  727,
    727, 846,  867, 400, 400, 818,  667, 1000, 867, 900, 769, 900, 800, 750,  727, 846, 818, 1133, 800,
    750, 750,  500, 400, 500, 867,  545, 545,  700, 750, 636, 750, 714, 467,  750, 750, 368, 368,  700,
    368, 1083, 750, 727, 750, 750,  500, 636,  500, 750, 700, 947, 667, 700,  615, 750, 400, 750,  867,
};

// The characters of a UTF-8 text; a broken sequence counts as one wide character.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(s[i]);
        if (byte < 0x80u) {
            out.push_back(byte);
            continue;
        }
        const std::size_t length = byte >= 0xF0u ? 4 : byte >= 0xE0u ? 3 : byte >= 0xC0u ? 2 : 1;
        char32_t c = length == 1 ? 0 : byte & (0x7Fu >> length);
        std::size_t k = 1;
        for (; k < length && i + k < s.size(); ++k) {
            const auto next = static_cast<std::uint8_t>(s[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                break;
            }
            c = (c << 6) | (next & 0x3Fu);
        }
        out.push_back(k == length && length > 1 ? c : U'\uFFFD');
        i += k - 1;
    }
    return out;
}

} // namespace

float TextFit::Advance(char32_t c, bool bold) {
    if (c == U'\u00A0') {
        c = U' '; // a space that keeps its words on one line
    }
    if (c >= U' ' && c <= U'~') {
        // (The table's thousandths are rounded down: one more keeps the estimate on the wide side.)
        return static_cast<float>((bold ? boldAdvances : regularAdvances)[c - U' '] + 1) / 1000.0f;
    }
    return c < U' ' ? 0.0f : bold ? 1.13f : 1.0f; // a character the table does not know counts as a wide one
}

glm::vec2 TextFit::Extent(std::string_view content, float fontSize, bool bold, float maxWidth) {
    if (content.empty() || fontSize <= 0.0f) {
        return glm::vec2(0.0f);
    }
    const std::vector<char32_t> chars = Decode(content);
    const std::vector<LineBreaker::Line> lines =
        LineBreaker::Break(chars, maxWidth / fontSize, [bold](char32_t c) { return Advance(c, bold); });
    float widest = 0.0f;
    for (const LineBreaker::Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    return {widest * fontSize, static_cast<float>(lines.size()) * lineHeight * fontSize};
}

bool TextFit::Fits(std::string_view content, float fontSize, bool bold, const Rect& rect) {
    if (content.empty() || fontSize <= 0.0f) {
        return true;
    }
    // Broken into lines as the window breaks them; a word wider than the rect does not fit.
    const glm::vec2 extent = Extent(content, fontSize, bold, rect.width);
    return extent.x <= rect.width + 1e-4f * fontSize && extent.y <= rect.height + 1e-3f;
}

float TextFit::FontSize(const Text& text, const Rect& rect, float textScale) {
    const float wanted = text.fontSize * std::clamp(textScale, 1.0f, 4.0f);
    if (wanted <= text.fontSize || Fits(text.text, wanted, text.bold, rect)) {
        return wanted;
    }
    // The designed size always stands (it was laid out in the font); above it, the largest size
    // that fits, to a tenth of a unit.
    float lo = text.fontSize;
    float hi = wanted;
    if (!Fits(text.text, lo, text.bold, rect)) {
        return lo;
    }
    while (hi - lo > 0.1f) {
        const float mid = (lo + hi) * 0.5f;
        (Fits(text.text, mid, text.bold, rect) ? lo : hi) = mid;
    }
    return lo;
}

} // namespace engine
