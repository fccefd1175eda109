// The player profile on both stores: defaults, saving all eight keys, Reset, damaged balances.
#include "profile/Preferences.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace parkhaven {
namespace {

// Every test runs on the memory store and on a real save file.
class PreferencesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            std::string name = "parkhaven-prefs-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
            std::replace(name.begin(), name.end(), '/', '_');
            folder = std::filesystem::temp_directory_path() / name;
            std::filesystem::remove_all(folder);
            sqlite = engine::SqliteStore::Open(folder / "save.db");
            ASSERT_TRUE(sqlite);
            store = sqlite.get();
        } else {
            store = &memory;
        }
    }
    void TearDown() override {
        sqlite.reset();
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    engine::MemoryStore memory;
    std::unique_ptr<engine::SqliteStore> sqlite;
    std::filesystem::path folder;
    engine::KeyValueStore* store = nullptr;
};

TEST_P(PreferencesTest, EmptyStoreGivesANewPlayer) {
    const Preferences p(*store);
    EXPECT_EQ(p.Quality(), 0);
    EXPECT_EQ(p.Sound(), 1.0f);
    EXPECT_EQ(p.Music(), 1.0f);
    EXPECT_EQ(p.Level(), 0);
    EXPECT_EQ(p.UnlockLevel(), 1);
    EXPECT_EQ(p.Score(), "5000");
    EXPECT_EQ(p.Diamond(), 0);
    EXPECT_EQ(p.ShowAds(), 0);
}

TEST_P(PreferencesTest, ASetterSavesAllEightKeys) {
    Preferences(*store).SetScore("5010");
    EXPECT_EQ(store->GetString("_score"), "5010");
    EXPECT_EQ(store->GetInt("_Level", -1), 0);
    EXPECT_EQ(store->GetInt("_LevelUnlock", -1), 1);
    EXPECT_EQ(store->GetInt("_quality", -1), 0);
    EXPECT_EQ(store->GetInt("_diamonds", -1), 0);
    EXPECT_EQ(store->GetInt("_showads", -1), 0);
    EXPECT_EQ(store->GetFloat("_sound", -1.0f), 1.0f);
    EXPECT_EQ(store->GetFloat("_music", -1.0f), 1.0f);
}

TEST_P(PreferencesTest, EachAccessSeesTheStoreAsItIsNow) {
    Preferences first(*store);
    Preferences(*store).SetLevel(4);
    EXPECT_EQ(Preferences(*store).Level(), 4);
    EXPECT_EQ(first.Level(), 0) << "an older profile keeps the values of its own load";
}

TEST_P(PreferencesTest, ResetDeletesEveryKeyAndLoadsTheDefaults) {
    Preferences p(*store);
    p.SetScore("123456");
    SavedProgress progress(*store);
    progress.SetItemLevel(3, 7);
    progress.MarkTutorialSeen(TutorialFlag::Opening);
    p.Reset();
    EXPECT_EQ(p.Score(), "5000");
    EXPECT_FALSE(store->HasKey("_score"));
    EXPECT_FALSE(store->HasKey("3"));
    EXPECT_FALSE(progress.TutorialSeen(TutorialFlag::Opening));
    EXPECT_EQ(progress.ItemLevel(3), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

TEST(BalanceTest, DamagedBalancesAreMendedOrReplaced) {
    struct Case {
        const char* stored;
        const char* loaded;
        bool warned;
    };
    const Case cases[] = {
        {"5000", "5000", false}, {"007", "7", false},  {"0000", "0", false},  {"0", "0", false},
        {"12a4", "5000", true},  {"", "5000", true},   {"-50", "5000", true}, {" 12", "5000", true},
        {"1e9", "5000", true},   {"١٢", "5000", true},
    };
    for (const Case& c : cases) {
        engine::MemoryStore store;
        store.SetString("_score", c.stored);
        engine::Log::Instance().Clear();
        EXPECT_EQ(Preferences(store).Score(), c.loaded) << '"' << c.stored << '"';
        EXPECT_EQ(engine::Log::Instance().Contains(engine::LogLevel::Warning, "balance"), c.warned)
            << c.stored;
    }
}

TEST(BalanceTest, KeysOfAnotherKindReadAsTheirDefaults) {
    engine::MemoryStore store;
    store.SetInt("_score", 77);
    store.SetString("_Level", "9");
    store.SetInt("_sound", 0);
    const Preferences p(store);
    EXPECT_EQ(p.Score(), "5000");
    EXPECT_EQ(p.Level(), 0);
    EXPECT_EQ(p.Sound(), 1.0f);
}

} // namespace
} // namespace parkhaven
