// What every KeyValueStore promises, run against each store. The SQLite store is also closed and
// opened again between writing and reading, so each case checks what a save gives back.
#include "StoreTestSupport.h"

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace engine::test {
namespace {

// One store to run the cases against: how to open it on a file, and whether its contents outlive
// the object.
struct StoreMaker {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const fs::path& file)> open;
    bool persists;
};

class KeyValueStoreTest : public ::testing::TestWithParam<StoreMaker> {
protected:
    void SetUp() override {
        store = GetParam().open(file);
        ASSERT_NE(store, nullptr);
    }

    // Commits, closes and opens again a store that persists; leaves a memory store as it is.
    void Reload() {
        // A new memory store would be empty, so its cases go on with the same object.
        if (!GetParam().persists) {
            return;
        }
        store->Commit();
        // Closed before it is opened again: assigning straight over it would open the file a
        // second time while the first store still had it.
        store.reset();
        store = GetParam().open(file);
        ASSERT_NE(store, nullptr);
    }

    std::vector<std::pair<std::string, StoredValue>> Contents() const {
        std::vector<std::pair<std::string, StoredValue>> all;
        store->ForEach(
            [&](const std::string& key, const StoredValue& value) { all.emplace_back(key, value); });
        return all;
    }

    // The order matters: `file` is built from `folder`, and `store`, declared last, is destroyed
    // first, while `folder` is still there.
    TempFolder folder;
    fs::path file = folder / "save.db";
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(KeyValueStoreTest, MissingKeyGivesTheDefault) {
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetInt("absent", 7), 7);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent"), "");
    EXPECT_EQ(store->GetString("absent", "none"), "none");
}

// Kinds are not converted: the int 42 read as a float gives the default -1.0f, not 42.0f. HasKey
// asks only for the name, whatever the kind.
TEST_P(KeyValueStoreTest, KeyOfAnotherKindGivesTheDefault) {
    store->SetInt("int", 42);
    store->SetFloat("float", 1.5f);
    store->SetString("text", "hello");
    Reload();

    for (const char* key : {"int", "float", "text"}) {
        EXPECT_TRUE(store->HasKey(key)) << key;
    }
    EXPECT_EQ(store->GetInt("int", -1), 42);
    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "def"), "def");

    EXPECT_EQ(store->GetFloat("float", -1.0f), 1.5f);
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "def"), "def");

    EXPECT_EQ(store->GetString("text", "def"), "hello");
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetFloat("text", -1.0f), -1.0f);
}

TEST_P(KeyValueStoreTest, OverwriteChangesTheKind) {
    store->SetInt("k", 5);
    Reload();
    store->SetString("k", "five"); // across a commit
    Reload();
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "five");

    store->SetFloat("k", 0.5f);
    store->SetInt("k", 6); // twice within one frame: the last one counts
    Reload();
    EXPECT_EQ(store->GetInt("k"), 6);
    EXPECT_EQ(store->GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("k", "def"), "def");
    // One key holds one value: a change of kind replaces the entry and adds none beside it.
    EXPECT_EQ(Contents().size(), 1u);
}

TEST_P(KeyValueStoreTest, ManyKeysOfSimilarTextsEachKeepTheirOwnValue) {
    // Far more keys than a first index holds, in the forms the game writes, so the index grows.
    const auto key = [](int i) {
        // Three keys per number: 0, 1, 2 and 3 give "0", "0count", "0AVA" and "1", and 2999 gives
        // "999AVA".
        return std::to_string(i / 3) + (i % 3 == 0 ? "" : i % 3 == 1 ? "count" : "AVA");
    };
    constexpr int count = 3000;
    for (int i = 0; i < count; ++i) {
        store->SetInt(key(i), i);
    }
    // The first pass reads what was just written, the second what a reopened store gives back.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(store->GetInt(key(i), -1), i) << key(i) << " pass " << pass;
        }
        // The numbers stop at 999, so this key was never written.
        EXPECT_FALSE(store->HasKey("3000"));
        Reload();
    }
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey(key(7)));
    store->SetInt(key(7), 70);
    EXPECT_EQ(store->GetInt(key(7)), 70);
}

// One key object is used with two stores and across a reopening, and must find the entry of
// whichever store it is given.
TEST_P(KeyValueStoreTest, AResolvedKeyReadsAndWritesItsStoreOnly) {
    const StoreKey key("_score");
    // A lookup that found nothing must not stick: the same key finds the entry once it is written.
    EXPECT_EQ(store->Find(key), nullptr);
    store->SetString(key, "10");
    ASSERT_NE(store->Find(key), nullptr);
    EXPECT_EQ(*store->Find(key), StoredValue(std::string("10")));
    MemoryStore other;
    EXPECT_EQ(other.Find(key), nullptr) << "another store resolves it again";
    other.SetInt(key, 3);
    EXPECT_EQ(store->GetString("_score"), "10");
    EXPECT_EQ(*store->Find(key), StoredValue(std::string("10")));
    Reload();
    store->DeleteAll();
    EXPECT_EQ(store->Find(key), nullptr) << "not the entry from before the DeleteAll";
    store->SetFloat(key, 0.5f);
    Reload();
    EXPECT_EQ(store->GetFloat("_score"), 0.5f);
    // Neither the DeleteAll nor the float written to the first store reached this one.
    EXPECT_EQ(*other.Find(key), StoredValue(std::int32_t{3}));
}

TEST_P(KeyValueStoreTest, DeleteAllRemovesEveryKeyAndLaterWritesStay) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    Reload();

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("c", "gone"), "gone");
    EXPECT_TRUE(Contents().empty());

    // The save must delete first and write afterwards: the other way round b would be gone too. It
    // also returns as an int where it was a float.
    store->SetInt("b", 20); // written after the DeleteAll of the same frame
    Reload();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("b"), 20);
    EXPECT_EQ(Contents().size(), 1u);
}

TEST_P(KeyValueStoreTest, ForEachVisitsKeysInAscendingOrder) {
    // Order is by bytes, as std::string compares: "" first, "10" before "9", "Z" before "_score"
    // before "a", "level_10" before "level_2", and the key starting with byte c3 last.
    const std::vector<std::string> scrambled = {
        "level_2",           "",        "Level_1", "level_10", "_score", "a",
        "\xc3\xa9t\xc3\xa9", "level_1", "Z",       "aa",       "10",     "9"};
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        store->SetInt(scrambled[i], static_cast<std::int32_t>(i));
    }
    Reload();

    std::vector<std::string> expected = scrambled;
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> visited;
    for (const auto& [key, value] : Contents()) {
        visited.push_back(key);
        // Each key was stored with its index in `scrambled`, so a value handed out with the wrong
        // key shows.
        auto at = std::find(scrambled.begin(), scrambled.end(), key) - scrambled.begin();
        EXPECT_EQ(std::get<std::int32_t>(value), at) << key;
    }
    EXPECT_EQ(visited, expected);
}

TEST_P(KeyValueStoreTest, ValuesComeBackExactly) {
    const std::vector<std::int32_t> ints = {0, -1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    const std::vector<float> floats = {0.1f,
                                       -0.0f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest()};
    // The length is given for the second text, as the literal alone would end at its zero byte; 3
    // + 1 + 6 characters make 10.
    const std::vector<std::string> texts = {"", std::string("nul\0inside", 10), "\xe2\x9c\x93 ok",
                                            "123456789012345678901234567890", std::string(100000, 'x')};
    for (std::size_t i = 0; i < ints.size(); ++i) {
        store->SetInt("i" + std::to_string(i), ints[i]);
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        store->SetFloat("f" + std::to_string(i), floats[i]);
    }
    // Kept out of the list because NaN equals nothing, itself included, so EXPECT_EQ would fail on
    // it.
    store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        store->SetString("t" + std::to_string(i), texts[i]);
    }
    Reload();

    for (std::size_t i = 0; i < ints.size(); ++i) {
        // The default is none of the stored values, so a lost entry cannot pass for a 0.
        EXPECT_EQ(store->GetInt("i" + std::to_string(i), 1234), ints[i]) << i;
    }
    for (std::size_t i = 0; i < floats.size(); ++i) {
        float got = store->GetFloat("f" + std::to_string(i), 1234.0f);
        EXPECT_EQ(got, floats[i]) << i;
        // -0.0f == 0.0f holds, so a lost sign shows only here.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(store->GetString("t" + std::to_string(i), "def"), texts[i]) << i;
    }
}

// Another store joins by one more StoreMaker here and then runs all the cases above. Its name
// becomes part of the test names, where GoogleTest takes only letters, digits and underscores,
// with no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(
        StoreMaker{"Memory", [](const fs::path&) { return std::make_unique<MemoryStore>(); }, false},
        StoreMaker{"Sqlite", [](const fs::path& file) { return SqliteStore::Open(file); }, true}),
    [](const ::testing::TestParamInfo<StoreMaker>& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace engine::test
