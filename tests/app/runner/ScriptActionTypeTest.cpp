// The README's table of script actions is the runner's own table.
#include "app/runner/ScriptActionType.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace parkhaven::app {
namespace {

// Compares the README text between two markers, character for character, with what
// ScriptActionsMarkdown builds from the table. The begin marker includes its newline, so the
// compared part starts on the next line. On a mismatch the message prints the text to paste in.
TEST(ScriptActionTypeTest, TheReadmeListsEveryActionAsTheTableHasIt) {
    std::ifstream in(PARKHAVEN_SOURCE_DIR "/README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string begin = "<!-- script actions: begin -->\n";
    const auto from = readme.find(begin);
    const auto to = readme.find("<!-- script actions: end -->");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), ScriptActionsMarkdown())
        << "paste this between the README's script-action markers:\n"
        << ScriptActionsMarkdown();
}

} // namespace
} // namespace parkhaven::app
