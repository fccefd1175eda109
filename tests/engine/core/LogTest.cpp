// The log's texts: every byte that is not part of a well-formed UTF-8 character is replaced, so
// that a message quoting a save's or a server's bytes never breaks what it is written into.
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

TEST(LogTest, EveryByteOutsideAWellFormedCharacterIsReplaced) {
    const std::string bad = "\xEF\xBF\xBD"; // U+FFFD
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA1", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xA1"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},         // U+10FFFF, the last code point
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},                 // U+D7FF, just below the surrogates
        {"\xFF x \x80", bad + " x " + bad},               // bytes that start nothing
        {"\xC3", bad},                                    // cut short at the end
        {"\xE2\x82 z", bad + bad + " z"},                 // cut short before another character
        {"\xC0\xAF", bad + bad},                          // an overlong '/'
        {"\xE0\x9F\xBF", bad + bad + bad},                // overlong in three bytes
        {"\xF0\x8F\xBF\xBF", bad + bad + bad + bad},      // overlong in four bytes
        {"\xED\xA0\x80", bad + bad + bad},                // a surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},      // past U+10FFFF
        {"\xF5\x80\x80\x80", bad + bad + bad + bad},      // a lead byte no character has
        {std::string("a\0b", 3), std::string("a\0b", 3)}, // a NUL is a character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValidUtf8(c.text), c.written) << c.text;
    }
}

} // namespace
} // namespace engine
