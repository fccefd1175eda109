// Breaks a text into the lines a label shows: at newlines, and at the last space before a line
// would run wider than its rect; a word wider than the rect stays whole on a line of its own. The
// window draws by these lines and TextFit measures by them, each with its own advances (the font's
// glyphs, or the estimate headless runs use), so what fits in a test breaks the same on screen.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace engine {

class LineBreaker {
public:
    // One line: the characters [begin, end); the space or newline it was broken at is in no line.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f; // the advances of its characters added up, left to right
    };

    // The lines of `chars` (at least one, empty for an empty text) for a rect `maxWidth` wide.
    // `advance(c)` is the width of the character `c`, in the units of `maxWidth`.
    template <typename Advance>
    static std::vector<Line> Break(std::span<const char32_t> chars, float maxWidth, Advance&& advance) {
        std::vector<Line> lines;
        std::size_t lineStart = 0;
        std::size_t lastBreak = std::string::npos;
        float width = 0.0f;        // of [lineStart, i]
        float widthAtBreak = 0.0f; // of [lineStart, lastBreak)
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (chars[i] == U'\n') {
                lines.push_back({lineStart, i, width});
                lineStart = i + 1;
                lastBreak = std::string::npos;
                width = 0.0f;
                continue;
            }
            if (chars[i] == U' ') {
                lastBreak = i;
                widthAtBreak = width;
            }
            width += advance(chars[i]);
            // A space that runs past the edge breaks nothing by itself (a text that ends in one,
            // "1200 ", stays one line): the next character to run past breaks at it.
            if (chars[i] != U' ' && width > maxWidth && lastBreak != std::string::npos &&
                lastBreak >= lineStart) {
                lines.push_back({lineStart, lastBreak, widthAtBreak});
                lineStart = lastBreak + 1;
                lastBreak = std::string::npos;
                width = 0.0f;
                for (std::size_t j = lineStart; j <= i; ++j) {
                    width += advance(chars[j]);
                }
            }
        }
        lines.push_back({lineStart, chars.size(), width});
        return lines;
    }
};

} // namespace engine
