// Script parsing: every action, and the line number of the first bad line.
#include "app/runner/Script.h"

#include <gtest/gtest.h>

namespace parkhaven::app {
namespace {

// Feeds short texts to ParseScript and checks the actions or the error it returns, without running
// anything. Blanks around a line, notes and empty lines make no action, but they still count in
// line numbers.
TEST(ScriptTest, ParsesEveryAction) {
    const Script s =
        ParseScript("wait 1.5\n  click Canvas/Home Button  \n# note\n\nslider Canvas/Settings/Music 0.25\n"
                    "dump out/state.json\nwait 2\n",
                    "s.txt");
    ASSERT_EQ(s.error, "");
    // Seven lines give five actions: the note and the empty line drop out.
    ASSERT_EQ(s.actions.size(), 5u);
    EXPECT_EQ(s.actions[0].kind, ScriptAction::Kind::Wait);
    EXPECT_EQ(s.actions[0].seconds, 1.5);
    EXPECT_EQ(s.actions[1].path, "Canvas/Home Button") << "paths may hold blanks";
    EXPECT_EQ(s.actions[1].line, 2);
    EXPECT_EQ(s.actions[2].path, "Canvas/Settings/Music");
    EXPECT_FLOAT_EQ(s.actions[2].value, 0.25f);
    EXPECT_EQ(s.actions[3].path, "out/state.json");
    // Only the waits take time: 1.5 + 2.
    EXPECT_EQ(s.Length(), 3.5);
}

TEST(ScriptTest, BadLinesAreNamedByNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait 1\nfly 2\n", "s.txt:2: unknown action"},
        {"wait\n", "s.txt:1: wait takes a number"},
        {"wait -3\n", "s.txt:1: wait takes a number"},
        {"wait 1x\n", "s.txt:1: wait takes a number"},
        {"\n\nslider Canvas/Music\n", "s.txt:3: slider takes an object path and a value"},
        {"click\n", "s.txt:1: unknown action"},
    };
    for (const auto& [text, error] : cases) {
        const Script s = ParseScript(text, "s.txt");
        // A prefix test, so the message may go on after the expected part. A click without a path
        // counts as an unknown action.
        EXPECT_EQ(s.error.rfind(error, 0), 0u) << text << " -> " << s.error;
    }
}

} // namespace
} // namespace parkhaven::app
