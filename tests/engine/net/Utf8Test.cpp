// How the readers of web text count UTF-8 characters, also while a text is still arriving.
#include "engine/net/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8, EachCharacterIsItsWholeSequenceOrOneByteWhenBroken) {
    struct Case {
        const char* name;
        std::string_view text;
        bool more;
        std::size_t length;
    };
    const Case cases[] = {
        {"ascii", "a", false, 1},
        {"two bytes", "\xC3\xA9x", false, 2},
        {"three bytes", "\xE2\x82\xAC", false, 3},
        {"four bytes", "\xF0\x9F\x8E\xA1", false, 4},
        {"a stray continuation byte", "\x80x", false, 1},
        {"a byte that starts nothing", "\xFFx", false, 1},
        {"broken by a byte that does not continue it", "\xE2\x82x", true, 1},
        {"cut off at the end", "\xF0\x9F\x8E", false, 1},
        {"cut off, more to come", "\xF0\x9F\x8E", true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterLength(c.text, 0, c.more), c.length) << c.name;
    }
}

} // namespace
} // namespace engine
