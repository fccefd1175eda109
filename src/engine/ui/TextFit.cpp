#include "engine/ui/TextFit.h"

#include <algorithm>
#include <cstdint>
#include <string>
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
    // The same breaking as the window's: at newlines, and at the last space before a line
    // would run past the rect; a word longer than the rect stays whole (and does not fit).
    const std::vector<char32_t> chars = Decode(content);
    const float maxWidth = rect.width / fontSize;
    int lines = 1;
    float width = 0.0f;
    float widest = 0.0f;
    std::size_t lineStart = 0;
    std::size_t lastBreak = std::string::npos;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == U'\n') {
            widest = std::max(widest, width);
            ++lines;
            lineStart = i + 1;
            lastBreak = std::string::npos;
            width = 0.0f;
            continue;
        }
        if (chars[i] == U' ') {
            lastBreak = i;
        }
        width += Advance(chars[i], bold);
        if (width > maxWidth && lastBreak != std::string::npos && lastBreak >= lineStart) {
            float before = 0.0f;
            for (std::size_t j = lineStart; j < lastBreak; ++j) {
                before += Advance(chars[j], bold);
            }
            widest = std::max(widest, before);
            ++lines;
            lineStart = lastBreak + 1;
            lastBreak = std::string::npos;
            width = 0.0f;
            for (std::size_t j = lineStart; j <= i; ++j) {
                width += Advance(chars[j], bold);
            }
        }
    }
    widest = std::max(widest, width);
    return widest <= maxWidth + 1e-4f &&
           static_cast<float>(lines) * lineHeight * fontSize <= rect.height + 1e-3f;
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
