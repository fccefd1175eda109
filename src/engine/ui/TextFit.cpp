#include "engine/ui/TextFit.h"

#include "engine/ui/LineBreaker.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// The characters of a UTF-8 text; a character the table does not know counts as a wide one.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(s[i]);
        if ((byte & 0xC0u) == 0x80u) {
            continue; // a continuation byte of the character before
        }
        out.push_back(byte < 0x80u ? static_cast<char32_t>(byte) : U'\uFFFD');
    }
    return out;
}

} // namespace

float TextFit::Advance(char32_t c, bool bold) {
    float em = 1.0f;
    if (c == U' ') {
        em = 0.35f;
    } else if (c == U'm' || c == U'w' || c == U'M' || c == U'W') {
        em = 1.0f;
    } else if (c == U'i' || c == U'l' || c == U'j' || c == U'f' || c == U't' || c == U'r' || c == U'I') {
        em = 0.45f;
    } else if (c >= U'a' && c <= U'z') {
        em = 0.66f;
    } else if (c >= U'0' && c <= U'9') {
        em = 0.70f;
    } else if (c >= U'A' && c <= U'Z') {
        em = 0.80f;
    } else if (c < 0x80) {
        em = 0.55f; // punctuation
    }
    return bold ? em * 1.08f : em;
}

bool TextFit::Fits(std::string_view content, float fontSize, bool bold, const Rect& rect) {
    if (content.empty() || fontSize <= 0.0f) {
        return true;
    }
    // Broken into lines as the window breaks them; a word wider than the rect does not fit.
    const std::vector<char32_t> chars = Decode(content);
    const float maxWidth = rect.width / fontSize;
    const std::vector<LineBreaker::Line> lines =
        LineBreaker::Break(chars, maxWidth, [bold](char32_t c) { return Advance(c, bold); });
    float widest = 0.0f;
    for (const LineBreaker::Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    return widest <= maxWidth + 1e-4f &&
           static_cast<float>(lines.size()) * lineHeight * fontSize <= rect.height + 1e-3f;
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
