// The player profile on both stores: defaults, saving all eight keys, Reset, damaged balances.
#include "profile/Preferences.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "profile/SavedKeys.h"
#include "support/PlayFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <unistd.h>

namespace parkhaven {
namespace {

// Every test runs on the memory store and on a real save file.
class PreferencesTest : public ::testing::TestWithParam<bool> {
protected:
    // The process id and the test's name keep runs side by side out of each other's folders. Names
    // of parameterized tests contain a slash, which would make nested folders, so it is replaced.
    // A folder left by an earlier run with the same name is removed first, since the tests expect
    // an empty store. If the file does not open, the assertion ends the setup and the test body
    // does not run.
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
        // The save file is closed before its folder is deleted. On the memory store the folder is
        // empty and nothing is removed.
        sqlite.reset();
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    engine::MemoryStore memory;
    std::unique_ptr<engine::SqliteStore> sqlite;
    std::filesystem::path folder;
    // Owns nothing: it points at memory or at the store held by sqlite, so tests need not know
    // which one they run on.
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
    // The fallback of -1 tells a key that was saved as 0 from one that was never written; with a
    // fallback of 0 both would pass.
    EXPECT_EQ(store->GetInt("_Level", -1), 0);
    EXPECT_EQ(store->GetInt("_LevelUnlock", -1), 1);
    EXPECT_EQ(store->GetInt("_quality", -1), 0);
    EXPECT_EQ(store->GetInt("_diamonds", -1), 0);
    EXPECT_EQ(store->GetInt("_showads", -1), 0);
    EXPECT_EQ(store->GetFloat("_sound", -1.0f), 1.0f);
    EXPECT_EQ(store->GetFloat("_music", -1.0f), 1.0f);
}

// A profile reads its values when it is constructed, so first still has level 0 after another
// object has saved 4. Code that needs the present value has to make a new Preferences.
TEST_P(PreferencesTest, EachAccessSeesTheStoreAsItIsNow) {
    Preferences first(*store);
    Preferences(*store).SetLevel(4);
    EXPECT_EQ(Preferences(*store).Level(), 4);
    EXPECT_EQ(first.Level(), 0) << "an older profile keeps the values of its own load";
}

// Reset reaches past the profile's own keys: the item level and the tutorial flag, written through
// SavedProgress, go too, and item 3 is back at its default level 1.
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
                         [](const auto& paramInfo) { return paramInfo.param ? "Sqlite" : "Memory"; });

TEST(BalanceTest, DamagedBalancesAreMendedOrReplaced) {
    struct Case {
        const char* stored;
        const char* loaded;
        bool warned;
    };
    // Leading zeros are mended silently, so "007" becomes 7 and "0000" becomes 0. Anything but the
    // digits 0 to 9, including a sign, a space, an exponent or digits of another script, gives the
    // default 5000 and a warning, and so does an empty text.
    const Case cases[] = {
        {"5000", "5000", false}, {"007", "7", false},  {"0000", "0", false},  {"0", "0", false},
        {"12a4", "5000", true},  {"", "5000", true},   {"-50", "5000", true}, {" 12", "5000", true},
        {"1e9", "5000", true},   {"١٢", "5000", true},
    };
    for (const Case& c : cases) {
        engine::MemoryStore store;
        store.SetString("_score", c.stored);
        // The log is one object for the whole process, so an earlier case's warning would
        // otherwise be found here.
        engine::Log::Instance().Clear();
        EXPECT_EQ(Preferences(store).Score(), c.loaded) << '"' << c.stored << '"';
        EXPECT_EQ(engine::Log::Instance().Contains(engine::LogLevel::Warning, "balance"), c.warned)
            << c.stored;
    }
}

// Values are not converted between kinds: the number 77 is no balance, the text "9" is no level,
// and an integer 0 does not mute the sound.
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

// A value the game cannot use, or a +1 that would leave the 32-bit range: read as the default (or
// kept at the top), said once in a warning that names the key and the value, and the stored value
// left as it is while the game goes on writing other keys.
TEST(UnusableValueTest, IsReportedOnceAndKeptUntilTheGameWritesTheKey) {
    using Act = std::function<void(engine::KeyValueStore&)>;
    // Each line loads a new profile and saves another key, so the damaged value is met twice and a
    // setter gets two chances to overwrite it.
    const Act loadTwiceAndSaveAnother = [](engine::KeyValueStore& store) {
        Preferences(store).SetMusic(0.5f);
        Preferences(store).SetMusic(0.25f);
    };
    // Two rounds of ticks with the timer started again between them, so the level is due to rise
    // twice while it already stands at the top of its range.
    const Act levelUpTwice = [](engine::KeyValueStore& store) {
        testing::PlayFixture play(&store);
        play.Start();
        for (int tick = 0; tick < 10; ++tick) {
            play.gm->LevelUpdate();
        }
        play.gm->StartLevelTimer();
        for (int tick = 0; tick < 10; ++tick) {
            play.gm->LevelUpdate();
        }
    };
    // Serves two cases: the one with key 101 at the top and the one with 102count there. The other
    // key of the pair rises normally, so it adds no warning.
    const Act buyTwice = [](engine::KeyValueStore& store) {
        SavedProgress progress(store);
        progress.RaiseItemLevel(items::parkingLot);
        progress.RaiseItemLevel(items::parkingLot);
        progress.RaiseExtraCounters();
        progress.RaiseExtraCounters();
    };
    // Both values are read whichever of the two keys is damaged; the other is absent and gives the
    // same default without a warning. A new SavedProgress each time shows that the single warning
    // does not depend on keeping one object.
    const Act readEnclosureTwice = [](engine::KeyValueStore& store) {
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(SavedProgress(store).AnimalCount(3), 0);
            EXPECT_EQ(SavedProgress(store).ItemLevel(3), 1);
        }
    };
    const Act earnTwice = [](engine::KeyValueStore& store) {
        testing::PlayFixture play(&store);
        play.Start();
        for (int i = 0; i < 2; ++i) {
            play.gm->AddParkingAmount();
            play.gm->AddTicketAmount();
            play.gm->AddAnimalVisitAmount(1);
        }
        // 5000 + 2 x (10 + 20 + 12) = 5084, so a damaged amount is paid as its default and not as
        // 0.
        EXPECT_EQ(Preferences(store).Score(), "5084") << "twice the amounts of level 1: 10, 20 and 12";
    };
    const Act readIssueTimeTwice = [](engine::KeyValueStore& store) {
        EXPECT_EQ(SavedProgress(store).IssueTime(), 5);
        EXPECT_EQ(SavedProgress(store).IssueTime(), 5);
    };
    constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* key;
        engine::StoredValue stored;
        Act act;
        // Texts are listed with their quotes, so an empty one can still be looked for. The last
        // case uses "is 4," because a bare 4 could match elsewhere in the message.
        const char* valueShown; // as the warning quotes it
    };
    const Case cases[] = {
        {"_score", std::int32_t{77}, loadTwiceAndSaveAnother, "77"},
        {"_score", std::string(), loadTwiceAndSaveAnother, "\"\""},
        {"_score", std::string("12a4"), loadTwiceAndSaveAnother, "\"12a4\""},
        {"_Level", std::string("9"), loadTwiceAndSaveAnother, "\"9\""},
        {"_sound", std::int32_t{0}, loadTwiceAndSaveAnother, "0"},
        {"_Level", top, levelUpTwice, "2147483647"},
        {"101", top, buyTwice, "2147483647"},
        {"102count", top, buyTwice, "2147483647"},
        {"3count", std::string("two"), readEnclosureTwice, "\"two\""},
        {"3", 2.5f, readEnclosureTwice, "2.5"},
        {"102TA", std::string("abc"), earnTwice, "\"abc\""},
        {"101LA", std::string("6XYY"), earnTwice, "\"6XYY\""},
        {"1AVA", std::string("-1"), earnTwice, "\"-1\""},
        {"102TA", std::string(" 20"), earnTwice, "\" 20\""},
        {"102time", top, readIssueTimeTwice, "2147483647"},
        {"102time", std::int32_t{4}, readIssueTimeTwice, "is 4,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.valueShown);
        engine::MemoryStore store;
        // Writes the value with the setter of the kind it holds, because a wrong kind under a key
        // is part of what the cases try.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    store.SetInt(c.key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    store.SetFloat(c.key, v);
                } else {
                    store.SetString(c.key, v);
                }
            },
            c.stored);
        engine::Log::Instance().Clear();
        c.act(store);
        ASSERT_NE(store.Find(c.key), nullptr);
        // The kind is compared along with the value, so 77 turned into the text "77" would fail.
        EXPECT_EQ(*store.Find(c.key), c.stored) << "kept as it was";
        int warnings = 0;
        for (const engine::LogEntry& e : engine::Log::Instance().Entries()) {
            // The key is searched for with its quotes, so a warning about "3count" is not counted
            // as one about "3".
            const bool aboutKey = e.message.find(std::string("\"") + c.key + "\"") != std::string::npos;
            if (e.level == engine::LogLevel::Warning && aboutKey) {
                ++warnings;
                EXPECT_NE(e.message.find(c.valueShown), std::string::npos) << e.message;
            }
        }
        EXPECT_EQ(warnings, 1);
    }
}

TEST(UnusableValueTest, TheGameWritingTheKeyReplacesItAndNegativeLevelsCountOn) {
    engine::MemoryStore store;
    store.SetString("_Level", "nine");
    store.SetInt("_score", 12);
    store.SetInt("3", -4);
    Preferences p(store);
    // The stored score is an integer, so this also replaces the kind: the key holds a text
    // afterwards.
    p.SetScore("5010"); // an income: the balance is the game's again
    EXPECT_EQ(store.GetString("_score"), "5010");
    EXPECT_EQ(store.GetString("_Level"), "nine") << "a setter of another key leaves it";
    // The text "nine" reads as level 0, so one more is 1, and writing this key at last replaces
    // the damaged text.
    p.SetLevel(PlusOne(store, keys::profileLevel, p.Level()));
    EXPECT_EQ(store.GetInt("_Level", -1), 1);
    // Only values that cannot be used fall back to a default; -4 can, so it rises to -3 and not to
    // 2.
    EXPECT_EQ(SavedProgress(store).RaiseItemLevel(3), -3) << "a level below 0 keeps its meaning";
}

} // namespace
} // namespace parkhaven
