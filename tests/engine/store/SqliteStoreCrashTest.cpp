// A game killed at random moments while it saves frame after frame: every time, the save must
// open as a good save holding whole frames only.
#include "StoreTestSupport.h"

#include "engine/store/SqliteStore.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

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

} // namespace
} // namespace engine::test
