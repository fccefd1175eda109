// A game killed at random moments while it saves frame after frame: every time, the save must
// open as a good save holding whole frames only.
#include "StoreTestSupport.h"

#include "engine/store/SqliteStore.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace engine::test {
namespace {

constexpr std::uint64_t kStartBalance = 1000;
constexpr std::uint64_t kPrice = 150;

std::uint64_t Number(const std::string& text) {
    return text.empty() ? 0 : std::stoull(text);
}

// Plays frames until killed: each frame earns, buys a level when it can and commits. The total
// earned is written in the same frame, so balance + level * price == start + earned holds after
// every whole frame and breaks when a frame is half saved. Tells `readyFd` once the save is open.
[[noreturn]] void PlayUntilKilled(const fs::path& file, int readyFd) {
    auto store = SqliteStore::Open(file);
    if (!store) {
        ::_exit(3);
    }
    [[maybe_unused]] auto written = ::write(readyFd, "r", 1);
    std::mt19937 rng(static_cast<unsigned>(::getpid()));
    for (std::uint64_t frame = 0;; ++frame) {
        std::uint64_t balance = Number(store->GetString("_score", std::to_string(kStartBalance)));
        std::uint64_t earned = Number(store->GetString("earned"));
        std::uint64_t amount = rng() % 100 + 1;
        balance += amount;
        earned += amount;
        store->SetString("_score", std::to_string(balance));
        store->SetString("earned", std::to_string(earned));
        if (balance >= kPrice) {
            store->SetString("_score", std::to_string(balance - kPrice));
            store->SetInt("level", store->GetInt("level") + 1);
        }
        // Texts of changing length under changing keys, so frames rewrite and split pages.
        store->SetString("note_" + std::to_string(frame % 64),
                         std::string(rng() % 3000, char('a' + frame % 26)));
        store->Commit();
    }
}

TEST(SqliteStoreCrashTest, KilledWhileSavingLeavesWholeFrames) {
    Log::Instance().Clear();
    TempFolder folder;
    const fs::path file = folder / "save.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    std::uint64_t lastEarned = 0;
    for (int kill = 0; kill < 60; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            PlayUntilKilled(file, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the game could not open its save";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20001));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;

        OpenResult result;
        auto store = SqliteStore::Open(file, &result);
        ASSERT_NE(store, nullptr) << result.message;
        ASSERT_EQ(result.status, OpenStatus::Opened) << "kill " << kill << ": " << result.message;
        const std::string balance = store->GetString("_score", std::to_string(kStartBalance));
        ASSERT_FALSE(balance.empty());
        ASSERT_TRUE(std::all_of(balance.begin(), balance.end(), [](char c) { return c >= '0' && c <= '9'; }))
            << balance;
        const std::uint64_t earned = Number(store->GetString("earned"));
        const auto level = static_cast<std::uint64_t>(store->GetInt("level"));
        ASSERT_EQ(Number(balance) + level * kPrice, kStartBalance + earned) << "kill " << kill;
        ASSERT_GE(earned, lastEarned) << "a committed frame was lost at kill " << kill;
        lastEarned = earned;
    }
    EXPECT_GT(lastEarned, 0u);
    EXPECT_TRUE(CorruptFilesIn(folder.Path()).empty());
}

// What a folder holds of the save's copies: the finished ones and what is left of unfinished ones.
struct Copies {
    std::vector<fs::path> finished;
    std::vector<fs::path> unfinished; // `.tmp` and its journal
};
Copies CopiesIn(const fs::path& folder) {
    Copies copies;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.before-fresh-")) {
            (name.find(".tmp") != std::string::npos ? copies.unfinished : copies.finished)
                .push_back(entry.path());
        }
    }
    return copies;
}

// A game killed while it keeps a copy of its save before --fresh empties it: what the copy left
// is removed at the next start, and every finished copy stays, whole.
TEST(SqliteStoreCrashTest, KilledWhileKeepingACopyLeavesNothingHalfMade) {
    Log::Instance().Clear();
    TempFolder folder;
    const fs::path file = folder / "save.db";
    {
        auto store = SqliteStore::Open(file);
        ASSERT_TRUE(store);
        for (int i = 0; i < 3000; ++i) {
            store->SetString("note_" + std::to_string(i), std::string(1000, char('a' + i % 26))); // 3 MB
        }
        store->SetInt("level", 42);
        store->Commit();
    }
    // How long a copy takes here: the kills land within twice that after the copy starts.
    std::chrono::microseconds copying{};
    {
        auto store = SqliteStore::Open(file);
        std::string why;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(store->KeepCopy("before-fresh", &why)) << why;
        copying =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int halfMade = 0;
    for (int kill = 0; kill < 20; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            auto store = SqliteStore::Open(file);
            [[maybe_unused]] auto written = ::write(ready[1], "r", 1);
            std::string why;
            store->KeepCopy("before-fresh", &why);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (2 * copying.count() + 1)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const Copies before = CopiesIn(folder.Path());
        halfMade += before.unfinished.empty() ? 0 : 1;

        OpenResult result;
        auto store = SqliteStore::Open(file, &result);
        ASSERT_EQ(result.status, OpenStatus::Opened) << result.message;
        EXPECT_EQ(store->GetInt("level"), 42);
        const Copies after = CopiesIn(folder.Path());
        EXPECT_TRUE(after.unfinished.empty()) << "kill " << kill << ": " << after.unfinished[0];
        EXPECT_EQ(after.finished, before.finished) << "kill " << kill << ": finished copies are kept";
    }
    EXPECT_GT(halfMade, 0) << "no kill landed during a copy";
    for (const fs::path& copy : CopiesIn(folder.Path()).finished) {
        EXPECT_EQ(RawValue(copy, "level"), "42") << copy;
    }
}

} // namespace
} // namespace engine::test
