// Letters and tags of rich text: what is a tag, what is a letter, and where texts are cut.
#include "engine/tween/RichText.h"

#include <gtest/gtest.h>

using engine::RichText;

namespace {

struct CutCase {
    const char* text;
    std::size_t letters; // how many it shows
    std::size_t cut;
    const char* head;
    const char* tail;
};

class RichTextCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(RichTextCutTest, CountsLettersAndCutsBetweenThem) {
    const CutCase& c = GetParam();
    EXPECT_EQ(RichText::Letters(c.text), c.letters);
    EXPECT_EQ(RichText::Head(c.text, c.cut), c.head);
    EXPECT_EQ(RichText::Tail(c.text, c.cut), c.tail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextCutTest,
    ::testing::Values(CutCase{"", 0, 3, "", ""}, CutCase{"plain", 5, 2, "pl", "ain"},
                      CutCase{"<b>bold</b> x", 6, 4, "<b>bold</b>", "</b> x"},
                      CutCase{"<color=#ffcc00>ab</color>", 2, 1, "<color=#ffcc00>a", "b</color>"},
                      CutCase{"<size=40>A</size>", 1, 0, "<size=40>", "<size=40>A</size>"},
                      // Not tags: a lone '<', an unclosed one, one with no name.
                      CutCase{"3 < 5", 5, 3, "3 <", " 5"}, CutCase{"a <b", 4, 3, "a <", "b"},
                      CutCase{"<>x", 3, 2, "<>", "x"},
                      // Whole UTF-8 characters: "é" is two bytes, "🦁" four.
                      CutCase{"\xC3\xA9t\xC3\xA9", 3, 1, "\xC3\xA9", "t\xC3\xA9"},
                      CutCase{"\xF0\x9F\xA6\x81!", 2, 1, "\xF0\x9F\xA6\x81", "!"},
                      // A stray byte is one letter of its own.
                      CutCase{"\xC3x", 2, 1, "\xC3", "x"}));

} // namespace
