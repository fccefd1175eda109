// Lines as labels show them: broken at newlines and at the last space that keeps a line inside its
// rect, a word too wide for the rect whole on its own line, each line's width from the advances.
#include "engine/ui/LineBreaker.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Every character one unit wide, a space half a unit: widths are easy to check by hand.
float Advance(char32_t c) {
    return c == U' ' ? 0.5f : 1.0f;
}

// The lines of an ASCII text, as their texts and widths.
std::vector<std::pair<std::string, float>> Lines(std::string_view text, float maxWidth) {
    const std::u32string chars(text.begin(), text.end());
    std::vector<std::pair<std::string, float>> out;
    for (const LineBreaker::Line& line : LineBreaker::Break(chars, maxWidth, Advance)) {
        EXPECT_LE(line.begin, line.end);
        EXPECT_LE(line.end, chars.size());
        out.emplace_back(std::string(text.substr(line.begin, line.end - line.begin)), line.width);
    }
    return out;
}

TEST(LineBreakerTest, BreaksAtNewlinesAndAtTheLastSpaceThatFits) {
    using L = std::vector<std::pair<std::string, float>>;
    struct Case {
        const char* text;
        float maxWidth;
        L expected;
    } cases[] = {
        {"", 10.0f, {{"", 0.0f}}},
        {"ab cd", 10.0f, {{"ab cd", 4.5f}}},                 // fits on one line
        {"ab cd", 4.5f, {{"ab cd", 4.5f}}},                  // exactly as wide as the rect
        {"ab cd", 4.0f, {{"ab", 2.0f}, {"cd", 2.0f}}},       // the space that broke is in neither
        {"ab cd ef", 6.0f, {{"ab cd", 4.5f}, {"ef", 2.0f}}}, // at the last space, not the first
        {"ab cd ef gh", 3.0f, {{"ab", 2.0f}, {"cd", 2.0f}, {"ef", 2.0f}, {"gh", 2.0f}}},
        {"abcdefgh ij", 4.0f, {{"abcdefgh", 8.0f}, {"ij", 2.0f}}}, // a long word stays whole
        {"abcdefgh", 4.0f, {{"abcdefgh", 8.0f}}},
        {"ab\ncd", 10.0f, {{"ab", 2.0f}, {"cd", 2.0f}}},
        {"ab\n\ncd\n", 10.0f, {{"ab", 2.0f}, {"", 0.0f}, {"cd", 2.0f}, {"", 0.0f}}},
        {"ab cd\nef gh ij", 5.0f, {{"ab cd", 4.5f}, {"ef gh", 4.5f}, {"ij", 2.0f}}},
        {"a  b", 2.0f, {{"a ", 1.5f}, {"b", 1.0f}}}, // two spaces: broken at the second
        {"ab ", 2.0f, {{"ab ", 2.5f}}},              // a space at the end makes no empty line
        {"ab \ncd", 2.0f, {{"ab ", 2.5f}, {"cd", 2.0f}}},
        {"ab cd", 1e30f, {{"ab cd", 4.5f}}}, // no wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.maxWidth);
        EXPECT_EQ(Lines(c.text, c.maxWidth), c.expected);
    }
}

TEST(LineBreakerTest, AsksTheAdvanceOfEveryCharacter) {
    const std::u32string chars = U"wide narrow";
    std::u32string asked;
    const auto lines = LineBreaker::Break(chars, 1e30f, [&](char32_t c) {
        asked += c;
        return c == U'w' ? 3.0f : 1.0f;
    });
    EXPECT_EQ(asked, chars);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FLOAT_EQ(lines[0].width, 3.0f * 2 + 9.0f);
}

} // namespace
} // namespace engine
