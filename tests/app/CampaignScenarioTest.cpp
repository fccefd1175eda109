// A marketing campaign on the real park, driven by a script: bought in the office's marketing tab,
// which closes the office, it runs its whole minute all the same, walk-ins come twice as often
// meanwhile and are counted, and the tab shows how far it is when opened again.
#include "engine/store/SqliteStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(CampaignScenarioTest, ACampaignRunsItsWholeTimeWithTheOfficeClosedAndDoublesTheWalkIns) {
    const fs::path dir = fs::temp_directory_path() / ("parkhaven-campaign-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = engine::SqliteStore::Open(dir / "save.db");
        ASSERT_TRUE(store);
        store->SetInt("t0", 1); // the opening was seen: the traffic starts with the park
        store->SetInt("t5", 1); // and the office's hint
        store->Commit();
    }
    const auto dump = [&](const char* name) { return "dump " + (dir / name).string() + "\n"; };
    const std::string openTab = "tap 103\nclick Canvas/OfficePanel/MarketingTab\n";
    std::ofstream(dir / "script.txt")
        << "wait 10\n"
        << openTab << dump("before.json") << "click GameManager.marketingActiveBtns[0]\n"
        << dump("bought.json") << "wait 30\n"
        << dump("closed.json") << openTab << dump("tab.json") << "click Canvas/OfficePanel/CloseButton\n"
        << "wait 29.5\n"
        << dump("last.json") << "wait 1\n"
        << dump("over.json") << "wait 30\n"
        << dump("after.json");
    const std::string command = std::string(PARKHAVEN_EXE) + " --headless --offline --save '" +
                                (dir / "save.db").string() + "' --script '" + (dir / "script.txt").string() +
                                "' > '" + (dir / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

    const auto before = Read(dir / "before.json");
    EXPECT_EQ(before["buttons"]["Canvas/OfficePanel/MarketingPanel/Campaign1/Buy"]["interactable"], true);
    const auto bought = Read(dir / "bought.json");
    EXPECT_EQ(bought["controller"]["isOfficePanelOpen"], false) << "buying closes the office";
    EXPECT_EQ(bought["controller"]["isMarketingActive"], true);
    EXPECT_EQ(bought["traffic"]["tally"]["purchases"]["coins"], "240");
    EXPECT_EQ(bought["traffic"]["walkIns"]["interval"], 1.5);

    const auto closed = Read(dir / "closed.json");
    EXPECT_EQ(closed["controller"]["isMarketingActive"], true) << "the closed office does not stop it";
    EXPECT_EQ(closed["controller"]["campaign"]["secondsLeft"], 30.0);
    const auto tab = Read(dir / "tab.json");
    EXPECT_EQ(tab["controller"]["campaign"]["bar"], 0.5) << "the tab shows it half way, not from empty";
    for (const char* row : {"Campaign1", "Campaign2", "Campaign3"}) {
        EXPECT_EQ(
            tab["buttons"]["Canvas/OfficePanel/MarketingPanel/" + std::string(row) + "/Buy"]["interactable"],
            false)
            << row;
    }

    const auto last = Read(dir / "last.json");
    EXPECT_EQ(last["controller"]["isMarketingActive"], true) << "59.5 s in";
    const auto over = Read(dir / "over.json");
    EXPECT_EQ(over["controller"]["isMarketingActive"], false);
    EXPECT_EQ(over["controller"]["campaign"], nullptr);
    EXPECT_EQ(over["traffic"]["walkIns"]["interval"], 3.0);

    // A walk-in every 1.5 s over the campaign's minute, every 3 s in the half minute after it.
    const auto walkIns = [](const nlohmann::json& state) {
        return state["traffic"]["walkIns"]["made"].get<int>();
    };
    const int during = walkIns(over) - walkIns(bought);
    const int afterwards = walkIns(Read(dir / "after.json")) - walkIns(over);
    EXPECT_NEAR(during, 40, 1);
    EXPECT_NEAR(afterwards, 10, 1);
    // Every visitor who came meanwhile, on foot or by car, is counted, and no other.
    const auto campaignVisitors = [](const nlohmann::json& state) {
        return state["statistics"]["session"]["campaignVisitors"].get<int>();
    };
    EXPECT_GE(campaignVisitors(over), during);
    EXPECT_LE(campaignVisitors(over), during + 7) << "at most a car's visitor every 10 s";
    EXPECT_EQ(campaignVisitors(Read(dir / "after.json")), campaignVisitors(over));
    fs::remove_all(dir);
}

} // namespace
