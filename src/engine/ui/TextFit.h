// How large a label's text may be drawn so that it stays inside its rect: the designed font size
// times the player's text size, made smaller where the text would run past the rect, but never
// smaller than designed. Headless
// runs have no fonts, so the width of a text is estimated on the wide side of the window's font;
// the window draws at the size found here, so what fits in a test fits on the screen.
#pragma once

#include "engine/ui/Widgets.h"

#include <glm/vec2.hpp>
#include <string_view>

namespace engine {

class TextFit {
public:
    // Height of a line, in font sizes.
    static constexpr float lineHeight = 1.17f;

    // The estimated advance of a character, in font sizes.
    static float Advance(char32_t c, bool bold);
    // The width of the widest line and the height of all lines of `content` drawn at `fontSize`,
    // broken between words as the window breaks it for a rect `maxWidth` wide.
    static glm::vec2 Extent(std::string_view content, float fontSize, bool bold, float maxWidth);
    // Whether `content`, broken into lines between words as the window breaks it, fits `rect`.
    static bool Fits(std::string_view content, float fontSize, bool bold, const Rect& rect);
    // The size to draw `text` at in `rect` for the text size `textScale` (1 and up).
    static float FontSize(const Text& text, const Rect& rect, float textScale);
};

} // namespace engine
