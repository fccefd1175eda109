// The README's table of script actions is the runner's own table.
#include "app/runner/ScriptActionType.h"

#include "app/runner/Script.h"
#include "engine/Engine.h"
#include "engine/ads/AdNetworks.h"
#include "engine/store/MemoryStore.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace parkhaven::app {
namespace {

// Checks the script actions from two sides: the README's table has to equal the generated one
// character for character, and parsed ad lines, run directly on an engine without a timeline, have
// to change the plans that engine holds.
TEST(ScriptActionTypeTest, TheReadmeListsEveryActionAsTheTableHasIt) {
    std::ifstream in(PARKHAVEN_SOURCE_DIR "/README.md");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    // The start marker includes its newline and the end marker stands alone, so the generated text
    // must end with its own line break. With the start at 100 and the end at 500, the 31-character
    // marker leaves 369 characters from 131.
    const std::string begin = "<!-- script actions: begin -->\n";
    const auto from = readme.find(begin);
    const auto to = readme.find("<!-- script actions: end -->");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), ScriptActionsMarkdown())
        << "paste this between the README's script-action markers:\n"
        << ScriptActionsMarkdown();
}

// The ad lines set each network's plan (a wrong network, fill or ending is a bad line: ScriptTest).
TEST(ScriptActionTypeTest, AdLinesSetTheNetworksPlans) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    // One context serves every line, so the plans add up from call to call.
    ScriptContext context{engine};
    const auto run = [&](const std::string& line, std::string& error) {
        const Script s = ParseScript(line + "\n", "s.txt");
        EXPECT_EQ(s.error, "") << line;
        // A line that parsed to no action counts as failed, which also keeps actions[0] from being
        // read on an empty list.
        return !s.actions.empty() && s.actions[0].type->run(context, s.actions[0], error);
    };
    std::string error;
    ASSERT_TRUE(run("ad-network fb nofill 7.5", error)) << error;
    ASSERT_TRUE(run("ad-ending skipped", error)) << error;
    ASSERT_TRUE(run("ad-ending video failed", error)) << error;
    const engine::AdNetworks& ads = engine.GetAds();
    // Admob still fills, so the fb line changed no plan but its own there; its ending comes from
    // the line that names no network.
    EXPECT_FALSE(ads.Plan(engine::AdNetworkId::Fb).fills);
    EXPECT_EQ(ads.Plan(engine::AdNetworkId::Fb).loadSeconds, 7.5);
    EXPECT_TRUE(ads.Plan(engine::AdNetworkId::Admob).fills);
    EXPECT_EQ(ads.Plan(engine::AdNetworkId::Admob).ending, engine::AdEnding::Skipped);
    EXPECT_EQ(ads.Plan(engine::AdNetworkId::Video).ending, engine::AdEnding::Failed);
    EXPECT_TRUE(run("ad-close", error)) << "nothing on screen: a warning, not a stop";
}

} // namespace
} // namespace parkhaven::app
