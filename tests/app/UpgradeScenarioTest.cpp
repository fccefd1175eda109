// Purchases on the real park, driven by scripts alone: taps on the items, clicks on the panels'
// buttons by controller field, and the state dump to check what happened.
#include "engine/store/SqliteStore.h"
#include "park/ParkTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class UpgradeScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("parkhaven-scenario-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless on `args` with `script`; the exit code.
    int Run(const std::string& args, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const std::string command = std::string(PARKHAVEN_EXE) + " --headless " + args + " --script '" +
                                    (dir / "script.txt").string() + "' > '" + (dir / "out.txt").string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in);
    }
    std::string DumpLine(const std::string& name) const { return "dump " + (dir / name).string() + "\n"; }

    fs::path dir;
};

// The park replaces the loading screen after its bar is full.
constexpr const char* untilThePark = "wait 8\n";
constexpr const char* buyLevel = "click GameManager.UEB1upgrade\n";
constexpr const char* closePanel = "click Canvas/UpgradePanel/CloseButton\n";

TEST_F(UpgradeScenarioTest, AFreshParkBuysAnIslandAndTheFirstLevelOfWhatItCanAfford) {
    std::string script = untilThePark;
    // 750; the camera flies there (4 s), and then the player closes the break's video.
    script += "tap 103\nclick GameManager.buyIsland[1]\nwait 4.5\nad-close\nwait 1\n";
    for (int item : {1, 101, 102}) {
        script += "tap " + std::to_string(item) + "\n" + buyLevel + closePanel;
    }
    script += DumpLine("end.json");
    ASSERT_EQ(Run("--fresh --seconds 14", script), 0);
    const nlohmann::json state = Dump("end.json");
    // 5000 - 750 (island) - 1500 (enclosure 1); the parking lot (10000) and the ticket office
    // (7000) cost more than the 2750 left, and their buttons do nothing.
    EXPECT_EQ(state["keys"]["_score"]["value"], "2750");
    EXPECT_EQ(state["keys"]["_LevelUnlock"]["value"], 2);
    EXPECT_EQ(state["keys"]["1"]["value"], 2);
    EXPECT_FALSE(state["keys"].contains("101"));
    EXPECT_FALSE(state["keys"].contains("102"));
    EXPECT_EQ(state["controller"]["isPanelOpen"], false);
}

TEST_F(UpgradeScenarioTest, TheBulkSwitchBuysTenLevelsAndIsSavedWithTheGame) {
    const fs::path save = dir / "save.db";
    {
        auto store = engine::SqliteStore::Open(save);
        store->SetString("_score", "100000");
        store->Commit();
    }
    std::string script = untilThePark;
    script += "tap 1\nclick GameManager.bulkBuyButtons[1]\n";
    script += buyLevel + DumpLine("end.json");
    ASSERT_EQ(Run("--save '" + save.string() + "' --seconds 10", script), 0);
    const nlohmann::json state = Dump("end.json");
    EXPECT_EQ(state["keys"]["1"]["value"], 11);
    EXPECT_EQ(state["keys"]["_score"]["value"], "17500"); // 1500 x (1 + 2 + ... + 10)
    auto store = engine::SqliteStore::Open(save);
    EXPECT_EQ(store->GetInt("bulkbuy"), 1);
}

TEST_F(UpgradeScenarioTest, EveryExtraUpToItsLimitAndThenNothingMore) {
    const fs::path save = dir / "save.db";
    {
        auto store = engine::SqliteStore::Open(save);
        store->SetString("_score", "1000000000000");
        store->SetInt("_LevelUnlock", parkhaven::StandardPark().IslandCount());
        store->SetInt("1", 1000); // ten-stage
        store->SetInt("7", 200);  // five-stage
        store->SetInt("101", 200);
        store->SetInt("102", 1000);
        store->Commit();
    }
    struct Item {
        int no;
        int row2, row3; // purchases each row allows
    };
    const Item items[] = {{1, 5, 2}, {7, 5, 2}, {101, 1, 1}, {102, 3, 2}};
    std::string script = untilThePark;
    for (const Item& item : items) {
        script += "tap " + std::to_string(item.no) + "\n";
        for (int i = 0; i < item.row2 + 2; ++i) { // two clicks more than it allows
            script += "click GameManager.UEB2upgrade\n";
        }
        for (int i = 0; i < item.row3 + 2; ++i) {
            script += "click GameManager.UEB3upgrade\n";
        }
        script += DumpLine("item" + std::to_string(item.no) + ".json") + closePanel;
    }
    ASSERT_EQ(Run("--save '" + save.string() + "' --seconds 10", script), 0);

    // The charges: by the level, 22500 x level a queue place or a wait step, 30000 x level an
    // animal or a counter; the guards 25000000 and the cameras 500000000.
    const char* balances[] = {"999827500000", "999793000000", "999268000000", "999140500000"};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].no);
        const nlohmann::json state = Dump("item" + std::to_string(items[i].no) + ".json");
        const nlohmann::json& fields = state["controller"]["fields"];
        for (const char* row : {"UEB2", "UEB3"}) {
            EXPECT_EQ(fields[std::string(row) + "upgradeDone"]["active"], true) << row;
            EXPECT_EQ(fields[std::string(row) + "upgrade"]["active"], false) << row;
        }
        EXPECT_EQ(state["keys"]["_score"]["value"], balances[i]);
    }
    const nlohmann::json end = Dump("item102.json");
    EXPECT_EQ(end["keys"]["1queue"]["value"], 10);
    EXPECT_EQ(end["keys"]["7count"]["value"], 2);
    EXPECT_EQ(end["keys"]["101cctv"]["value"], 1);
    EXPECT_EQ(end["keys"]["102time"]["value"], 8);
    EXPECT_EQ(end["keys"]["102count"]["value"], 2);
}

// A click on a grey buy button does what a player's press on it does, and no more: it says why
// the button is grey (the level that unlocks the row, or that the coins do not cover it), and
// buys nothing whatever the balance. The dump names what such a press calls (`whenGrey`).
TEST_F(UpgradeScenarioTest, AGreyBuyButtonOnlySaysWhy) {
    const fs::path save = dir / "save.db";
    {
        auto store = engine::SqliteStore::Open(save);
        store->SetString("_score", "1000000000000");
        store->SetInt("t1", 1);
        store->SetInt("101", 150); // the guards on sale, the cameras not yet
        store->Commit();
    }
    std::string script = untilThePark;
    script += "tap 1\nclick GameManager.UEB2upgrade\n" + DumpLine("enclosure.json") + closePanel;
    script += "tap 101\nclick GameManager.UEB3upgrade\n" + DumpLine("parking.json") + closePanel;
    ASSERT_EQ(Run("--save '" + save.string() + "' --seconds 10", script), 0);
    std::ifstream out(dir / "out.txt");
    const std::string log((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("GameManager.UEB2upgrade is not interactable: it only says why"), std::string::npos)
        << log;

    const struct {
        const char* dump;
        const char* row;
        const char* note;
    } cases[] = {{"enclosure.json", "Row2", "Unlocks at level 200"},
                 {"parking.json", "Row3", "Unlocks at level 200"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dump);
        const nlohmann::json state = Dump(c.dump);
        const nlohmann::json& button = state["buttons"][std::string("Canvas/UpgradePanel/") + c.row + "/Buy"];
        EXPECT_EQ(button["interactable"], false);
        EXPECT_EQ(button["whenGrey"],
                  nlohmann::json::array({std::string("GameManager.OnClickLockedRow(") + c.row[3] + ")"}));
        EXPECT_EQ(state["labels"]["Canvas/NotEnoughCoins/Line"], c.note);
        EXPECT_EQ(state["keys"]["_score"]["value"], "1000000000000") << "nothing bought";
    }
    const nlohmann::json end = Dump("parking.json");
    EXPECT_FALSE(end["keys"].contains("1queue"));
    EXPECT_FALSE(end["keys"].contains("101cctv"));
}

} // namespace
