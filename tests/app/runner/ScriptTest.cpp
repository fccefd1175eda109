// Script parsing: every action, and the line number of the first bad line.
#include "app/runner/Script.h"

#include <gtest/gtest.h>

namespace parkhaven::app {
namespace {

// A byte-order mark before the first line (as some editors save) is not part of it.
TEST(ScriptTest, ParsesEveryAction) {
    // The mark's last escape ends at the w of wait, which is no hex digit; a first word starting
    // with a letter from a to f would be read into the escape.
    const Script s = ParseScript(
        "\xEF\xBB\xBFwait 1.5\n  click Canvas/Home Button  \n# note\n\nslider Canvas/Settings/Music 0.25\n"
        "dump out/state.json\nwait 2\n",
        "s.txt");
    ASSERT_EQ(s.error, "");
    // Seven lines give five actions: the note and the blank line make none, yet both still count
    // in the line numbers, so the dump below is at s.txt:6. The check is fatal because the lines
    // after it index up to the fourth action.
    ASSERT_EQ(s.actions.size(), 5u);
    EXPECT_STREQ(s.actions[0].type->name, "wait");
    EXPECT_EQ(s.actions[0].numbers, std::vector<double>{1.5});
    EXPECT_STREQ(s.actions[1].type->name, "click");
    EXPECT_EQ(s.actions[1].text, "Canvas/Home Button") << "paths may hold blanks";
    EXPECT_EQ(s.actions[1].location, "s.txt:2");
    // A slider's last word is its value and what stands before it is the path.
    EXPECT_EQ(s.actions[2].text, "Canvas/Settings/Music");
    EXPECT_EQ(s.actions[2].numbers, std::vector<double>{0.25});
    EXPECT_EQ(s.actions[3].text, "out/state.json");
    // Only the waits add to the length: 1.5 + 2 = 3.5. These numbers are exact in binary, so plain
    // equality holds.
    EXPECT_EQ(s.Length(), 3.5);
    ASSERT_EQ(s.OutputFiles().size(), 1u);
    EXPECT_EQ(s.OutputFiles()[0].first, "s.txt:6");
    EXPECT_EQ(s.OutputFiles()[0].second, "out/state.json");
}

TEST(ScriptTest, BadLinesAreNamedByNumber) {
    // Each script is paired with the start of its error. The waits 1 + 315359999 make 315360000
    // seconds, which is 3650 days and still allowed, so the error falls on the third line. The
    // overlong line is one byte past the limit and made of # signs: a note is held to the limit
    // too.
    const std::pair<std::string, const char*> cases[] = {
        {"wait 1\nfly 2\n", "s.txt:2: unknown action (the actions are wait, click, slider, dump"},
        {"wait\n", "s.txt:1: wait needs a number of seconds"},
        {"wait 1 2\n", "s.txt:1: wait needs a number of seconds"},
        {"wait -3\n", "s.txt:1: wait: '-3' is not a number of seconds"},
        {"wait 1x\n", "s.txt:1: wait: '1x' is not a number"},
        {"wait nan\n", "s.txt:1: wait: 'nan' is not a number"},
        {"wait inf\n", "s.txt:1: wait: 'inf' is not a number"},
        {"wait 1e300\n", "s.txt:1: the script's waits add up to more than ten years"},
        {"wait 1\nwait 315359999\nwait 1\n", "s.txt:3: the script's waits add up to more than ten years"},
        {"\n\nslider Canvas/Music\n", "s.txt:3: slider needs an object path and a value"},
        {"slider Canvas/Music loud\n", "s.txt:1: slider: 'loud' is not a value"},
        {"click\n", "s.txt:1: click needs an object path"},
        {"dump   \n", "s.txt:1: dump needs a file name"},
        // Every value is checked before the run, whatever it takes until the line is reached.
        {"wait 1\nservice probeAddress=file:///etc/passwd\n",
         "s.txt:2: service setting probeAddress must be an http or https address"},
        {"service nosuch=1\n", "s.txt:1: unknown service setting 'nosuch'"},
        {"service probeAddress\n", "s.txt:1: a service setting is KEY=VALUE"},
        {"offline maybe\n", "s.txt:1: offline takes on or off, not 'maybe'"},
        {"wait-downloads -1\n", "s.txt:1: wait-downloads: a limit is 0 to 600 seconds"},
        {"ad-network banner fill 1\n", "s.txt:1: ad-network takes admob, fb or video"},
        {"ad-network fb maybe 1\n", "s.txt:1: ad-network takes admob, fb or video"},
        {"ad-network fb fill -1\n", "s.txt:1: ad-network: a load time is 0 to 3600 seconds"},
        {"ad-ending sometimes\n", "s.txt:1: ad-ending takes"},
        {"ad-ending tv finished\n", "s.txt:1: ad-ending takes"},
        {"tap 1e10\n", "s.txt:1: tap: an item number is a whole number"},
        {"click GameManager.nope\n", "s.txt:1: GameManager.nope: GameManager has no field nope"},
        {"wait 1\n" + std::string(maxScriptLineBytes + 1, '#') + "\n",
         "s.txt:2: the line is longer than 64 KiB"},
    };
    for (const auto& [text, error] : cases) {
        const Script s = ParseScript(text, "s.txt");
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix and the table may leave off a message's tail. A script accepted by mistake has an
        // empty error, which gives npos and fails. The cut to 80 characters keeps the overlong
        // line out of the failure text.
        EXPECT_EQ(s.error.rfind(error, 0), 0u) << text.substr(0, 80) << " -> " << s.error;
    }
}

} // namespace
} // namespace parkhaven::app
