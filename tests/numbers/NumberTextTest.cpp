// A result's digits in place or on the heap: copies, moves and conversions keep the text.
#include "numbers/NumberText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace parkhaven {
namespace {

// A text of `size` characters, from `offset` on in what was reserved (as the operations keep a
// result after the leading zeros they wrote).
NumberText Written(std::size_t size, std::size_t offset) {
    NumberText text;
    char* out = text.Reserve(offset + size);
    for (std::size_t i = 0; i < offset + size; ++i) {
        out[i] = i < offset ? '0' : static_cast<char>('1' + i % 9);
    }
    text.Keep(offset, size);
    return text;
}

std::string Expected(std::size_t size, std::size_t offset) {
    std::string text;
    for (std::size_t i = offset; i < offset + size; ++i) {
        text += static_cast<char>('1' + i % 9);
    }
    return text;
}

// Sizes in place, at the edge and on the heap, each with and without dropped leading zeros.
TEST(NumberText, CopiesAndMovesKeepTheText) {
    const std::vector<std::size_t> sizes = {
        0, 1, 15, NumberText::kInlineSize - 3, NumberText::kInlineSize, NumberText::kInlineSize + 1, 1000};
    for (const std::size_t size : sizes) {
        for (const std::size_t offset : {std::size_t{0}, std::size_t{3}}) {
            const std::string expected = Expected(size, offset);
            const NumberText original = Written(size, offset);
            ASSERT_EQ(original, expected) << size;

            NumberText copy(original);
            EXPECT_EQ(copy, expected) << size;
            NumberText moved(std::move(copy));
            EXPECT_EQ(moved, expected) << size;
            EXPECT_TRUE(copy.empty()) << size; // NOLINT(bugprone-use-after-move): moved-from is empty

            NumberText assigned = Written(7, 1); // replaced, whatever it held
            assigned = original;
            EXPECT_EQ(assigned, expected) << size;
            NumberText large = Written(500, 0);
            large = std::move(assigned);
            EXPECT_EQ(large, expected) << size;
            large = large; // NOLINT(misc-redundant-expression): assignment to itself keeps the text
            EXPECT_EQ(large, expected) << size;
            large.DropFront(size / 2);
            EXPECT_EQ(large, expected.substr(size / 2)) << size;
        }
    }
}

TEST(NumberText, ReadsAsAString) {
    const NumberText text(std::string_view("4250"));
    const std::string asString = text;
    const std::string_view asView = text;
    EXPECT_EQ(asString, "4250");
    EXPECT_EQ(asView, "4250");
    EXPECT_EQ(text.str() + " coins", "4250 coins");
    EXPECT_EQ("-" + text, "-4250");
    EXPECT_EQ(std::string("balance ") + text, "balance 4250");
    EXPECT_EQ(text + " coins", "4250 coins");
    EXPECT_EQ(text + text, "42504250");
    EXPECT_EQ(std::string(text.begin(), text.end()), "4250");
    EXPECT_EQ(text[0], '4');
    EXPECT_EQ(text.size(), 4u);
    EXPECT_TRUE(text == "4250");
    EXPECT_FALSE(text == "425");
    std::ostringstream out;
    out << text;
    EXPECT_EQ(out.str(), "4250");
}

} // namespace
} // namespace parkhaven
