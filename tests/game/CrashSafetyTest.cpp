// A game that earns and spends is killed at random moments: every save it leaves behind opens,
// holds a digit balance, and has every purchase applied whole or not at all.
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/store/SqliteStore.h"
#include "game/GameManager.h"
#include "game/ParkStatistics.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace parkhaven {
namespace {

namespace fs = std::filesystem;

constexpr const char* carsKey = "test.cars"; // how many cars this save has been paid for
constexpr int enclosure = 1;
constexpr const char* price = "30";

// The child: plays frames until it is killed. Each frame one car pays its fee and, when the
// balance allows, one level of enclosure 1 is bought; the frame commits both or neither.
[[noreturn]] void PlayUntilKilled(const fs::path& save) {
    auto store = engine::SqliteStore::Open(save);
    if (!store) {
        _exit(3);
    }
    engine::Engine engine(*store);
    engine.LoadScene(content::BuildGamePlay(engine));
    engine.Step(0.02);
    GameManager* gm = GameManager::_instance;
    const NumberFormatter& n = NumberFormatter::Instance();
    for (;;) {
        gm->AddParkingAmount();
        store->SetInt(carsKey, store->GetInt(carsKey, 0) + 1);
        const std::string balance = Preferences::Instance().Score();
        if (!n.isSmaller(balance, price)) {
            Preferences::Instance().SetScore(n.findDiff(balance, price));
            SavedProgress progress = SavedProgress::Current();
            progress.SetItemLevel(enclosure, progress.ItemLevel(enclosure) + 1);
            gm->UpdateCoins();
        }
        engine.Step(0.02);
    }
}

TEST(CrashSafetyTest, KilledGamesLeaveWholeSaves) {
    const fs::path dir = fs::temp_directory_path() / ("parkhaven-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path save = dir / "save.db";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 25);
    int lastCars = 0;
    for (int round = 0; round < 50; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PlayUntilKilled(save);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game stopped by itself";

        engine::OpenResult result;
        auto store = engine::SqliteStore::Open(save, &result);
        ASSERT_TRUE(store) << result.message;
        ASSERT_NE(result.status, engine::OpenStatus::Recovered)
            << "round " << round << ": " << result.message;
        const std::string balance = store->GetString(keys::profileScore, Preferences::defaultScore);
        ASSERT_FALSE(balance.empty());
        ASSERT_EQ(balance.find_first_not_of("0123456789"), std::string::npos) << balance;
        // Every car paid 10 and every level bought cost 30: the three keys move together.
        const int cars = store->GetInt(carsKey, 0);
        const int bought = SavedProgress(*store).ItemLevel(enclosure) - 1;
        EXPECT_EQ(std::stoll(balance), 5000LL + 10LL * cars - 30LL * bought) << "round " << round;
        // The statistics are written in the same frames: every car paid is counted, no more.
        ParkStatistics stats;
        stats.Load(*store);
        EXPECT_EQ(stats.AllTime().carsParked, cars) << "round " << round;
        EXPECT_EQ(stats.AllTime().earned[0], std::to_string(10LL * cars)) << "round " << round;
        EXPECT_GE(cars, lastCars) << "a committed frame was lost";
        lastCars = cars;
    }
    EXPECT_GT(lastCars, 0) << "the games never got to play";
    fs::remove_all(dir);
}

constexpr const char* earnedKey = "test.earned"; // coins this save has been paid, in all
constexpr const char* earning = "100000";

// The child: every frame earns once and buys through the panels' own handlers, in turn the next
// level of enclosure 1, of the parking lot, of the ticket office, and the next island.
[[noreturn]] void BuyUntilKilled(const fs::path& save) {
    auto store = engine::SqliteStore::Open(save);
    if (!store) {
        _exit(3);
    }
    engine::Engine engine(*store);
    engine.LoadScene(content::BuildGamePlay(engine));
    engine.Step(0.02);
    GameManager* gm = GameManager::_instance;
    const NumberFormatter& n = NumberFormatter::Instance();
    for (int frame = 0;; ++frame) {
        Preferences profile = Preferences::Instance();
        profile.SetScore(n.findSum(profile.Score(), earning));
        store->SetString(earnedKey, n.findSum(store->GetString(earnedKey, "0"), earning));
        const int what = frame % 4;
        if (what == 3) {
            gm->OnClickBuyIsland();
        } else {
            gm->OnClickitem(what == 0 ? 1 : what == 1 ? items::parkingLot : items::ticketOffice);
            gm->OnClickUpdateItemLevel();
            gm->OnClickUpdateItemLevel(); // a second click in the same frame
            gm->OnCloseUpgradePanel();
        }
        engine.Step(0.02);
    }
}

// What the levels and islands in a save cost, by the prices of the panels.
long long SpentOn(engine::KeyValueStore& store) {
    long long spent = 0;
    const SavedProgress progress(store);
    const std::pair<int, long long> levels[] = {
        {1, 1500}, {items::parkingLot, 10000}, {items::ticketOffice, 7000}};
    for (const auto& [item, perLevel] : levels) {
        for (long long l = 1; l < progress.ItemLevel(item); ++l) {
            spent += perLevel * l;
        }
    }
    long long island = 50;
    for (int i = 1; i < Preferences(store).UnlockLevel(); ++i) {
        island *= 15;
        spent += island;
    }
    return spent;
}

TEST(CrashSafetyTest, KilledBuyersLeaveSavesWhoseCoinsAddUp) {
    const fs::path dir = fs::temp_directory_path() / ("parkhaven-crash-buy-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path save = dir / "save.db";
    std::mt19937 random(678);
    std::uniform_int_distribution<int> pause(0, 25);
    long long lastSpent = 0;
    for (int round = 0; round < 30; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            BuyUntilKilled(save);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game stopped by itself";

        auto store = engine::SqliteStore::Open(save);
        ASSERT_TRUE(store);
        const long long balance = std::stoll(store->GetString(keys::profileScore, Preferences::defaultScore));
        const long long earned = std::stoll(store->GetString(earnedKey, "0"));
        const long long spent = SpentOn(*store);
        EXPECT_EQ(balance + spent, 5000 + earned) << "round " << round;
        EXPECT_GE(balance, 0);
        lastSpent = spent;
    }
    EXPECT_GT(lastSpent, 0) << "the games never bought anything";
    fs::remove_all(dir);
}

} // namespace
} // namespace parkhaven
