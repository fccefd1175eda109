// A game that earns and spends is killed at random moments: every save it leaves behind opens,
// holds a digit balance, has every purchase applied whole or not at all, and saved statistics that
// account for every coin of the balance, whether it commits every frame (as a window does) or
// several frames in one commit (as a headless run does).
#include "content/Scenes.h"
#include "engine/Engine.h"
#include "engine/EngineOptions.h"
#include "engine/scene/Scene.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreTestSupport.h"
#include "engine/time/Timers.h"
#include "game/GameManager.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "stats/ParkStatistics.h"

#include <cerrno>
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

// The child tells its parent that the park has loaded (however long building the scene and its
// walkable mesh took), so that the kill lands while it plays.
void SayReady(int ready) {
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) {
        _exit(4);
    }
    ::close(ready);
}

// Forks a child that runs `play(readyDescriptor)` and returns its id once the child says it is
// ready (or has ended).
template <typename Play>
pid_t StartChild(Play play) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        play(fds[1]);
    }
    ::close(fds[1]);
    char byte = 0;
    while (child > 0 && ::read(fds[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(fds[0]);
    return child;
}

// The child: opens the save, loads the park, says it is ready, then plays frames until it is
// killed: in each, `turn(store, gameManager, frame)` and one step, which commits what it wrote or,
// with `framesPerCommit` above 0, what that many frames wrote (the commit clock moves a millisecond
// a frame). One turn in three comes between frames, as a script's click does; the others inside
// the frame, after the game's own update, as the park's timers and walkers pay their coins. Spared most
// syncs, a paced child plays several times the frames: they are shorter by as much, so that a round stays as
// short in game time and the park's own traffic, which would earn beside the test's cars, has not started.
template <typename Turn>
[[noreturn]] void PlayUntilKilled(const fs::path& save, int ready, int framesPerCommit, Turn turn) {
    auto store = engine::SqliteStore::Open(save);
    if (!store) {
        _exit(3);
    }
    std::int64_t frames = 0;
    engine::EngineOptions options;
    options.commitInterval = framesPerCommit * 0.001;
    options.commitClock = [&frames] { return frames * 1000; };
    engine::Engine engine(*store, options);
    engine.LoadScene(content::BuildGamePlay(engine));
    engine.Step(0.02);
    SayReady(ready);
    for (int frame = 0;; ++frame) {
        GameManager& gm = *GameManager::_instance;
        if (frame % 3 == 0) {
            turn(*store, gm, frame);
        } else {
            engine.GetTimers().After(&frames, "turn", 0.0,
                                     [&store, &gm, &turn, frame] { turn(*store, gm, frame); });
        }
        ++frames;
        engine.Step(framesPerCommit > 0 ? 0.02 / framesPerCommit : 0.02);
    }
}

// Plays `turn` in a child and kills it `pause` after it said it was ready; false when the child
// could not start or stopped by itself.
template <typename Turn>
bool KilledWhilePlaying(const fs::path& save, std::chrono::milliseconds pause, int framesPerCommit,
                        Turn turn) {
    const pid_t child = StartChild([&](int ready) { PlayUntilKilled(save, ready, framesPerCommit, turn); });
    if (child < 0) {
        return false;
    }
    std::this_thread::sleep_for(pause);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

// Each frame one car pays its fee and, when the balance allows, one level of enclosure 1 is
// bought; the frame commits both or neither.
void PayAndBuyALevel(engine::KeyValueStore& store, GameManager& gm, int) {
    const NumberFormatter& n = NumberFormatter::Instance();
    gm.AddParkingAmount();
    store.SetInt(carsKey, store.GetInt(carsKey, 0) + 1);
    const std::string balance = Preferences::Instance().Score();
    if (!n.isSmaller(balance, price)) {
        Preferences::Instance().SetScore(n.findDiff(balance, price));
        SavedProgress progress = SavedProgress::Current();
        progress.SetItemLevel(enclosure, progress.ItemLevel(enclosure) + 1);
        gm.UpdateCoins();
    }
}

// The frames in each commit: 0, every frame commits; more, a kill lands among commits of that many
// frames, and what the frames since the last commit wrote is lost whole.
class CrashSafetyTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashSafetyTest, KilledGamesLeaveWholeSaves) {
    const engine::test::TempFolder folder; // removed however the test ends
    const fs::path save = folder / "save.db";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 25);
    int lastCars = 0;
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(KilledWhilePlaying(save, std::chrono::milliseconds(5 + pause(random)), GetParam(),
                                       PayAndBuyALevel))
            << "round " << round << ": the game did not start or stopped by itself";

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
        if (GetParam() > 0) {
            EXPECT_EQ((cars - lastCars) % GetParam(), 0) << "round " << round << ": part of a commit";
        }
        lastCars = cars;
    }
    EXPECT_GT(lastCars, 0) << "the games never got to play";
}

constexpr const char* earnedKey = "test.earned"; // coins this save has been paid, in all
constexpr const char* extrasKey = "test.extras"; // coins its extras cost, in all
constexpr const char* earning = "100000";

// One click on an extra's buy button. When the extra's count moved, its price by the rows' rules
// (the level of the item when it was bought) is added to the save's record of the extras' cost,
// in the same frame as the purchase.
template <typename Count>
void BuyExtra(engine::KeyValueStore& store, GameManager& gm, void (GameManager::*click)(), Count count,
              long long extraPrice) {
    const SavedProgress progress(store);
    const auto before = count(progress);
    (gm.*click)();
    if (count(progress) != before) {
        store.SetString(extrasKey, std::to_string(std::stoll(store.GetString(extrasKey, "0")) + extraPrice));
    }
}

// Every frame earns once (a reward) and buys through the panels' own handlers, in turn the next
// level and the extras of enclosure 1, of the parking lot, of the ticket office, and the next island.
void EarnAndBuy(engine::KeyValueStore& s, GameManager& gm, int frame) {
    const NumberFormatter& n = NumberFormatter::Instance();
    const SavedProgress progress(s);
    gm.AddRewardAmount(earning);
    s.SetString(earnedKey, n.findSum(s.GetString(earnedKey, "0"), earning));
    const int what = frame % 4;
    if (what == 3) {
        gm.OnClickBuyIsland();
        return;
    }
    const int item = what == 0 ? 1 : what == 1 ? items::parkingLot : items::ticketOffice;
    gm.OnClickitem(item);
    gm.OnClickUpdateItemLevel();
    gm.OnClickUpdateItemLevel(); // a second click in the same frame
    const long long level = progress.ItemLevel(item);
    if (item == 1) {
        BuyExtra(
            s, gm, &GameManager::OnClickUpdateCount, [](const SavedProgress& p) { return p.QueueSize(1); },
            22500 * level);
        BuyExtra(
            s, gm, &GameManager::OnClickUpdateQueue, [](const SavedProgress& p) { return p.AnimalCount(1); },
            30000 * level);
    } else if (item == items::parkingLot) {
        BuyExtra(
            s, gm, &GameManager::OnClickUpdateCount, [](const SavedProgress& p) { return p.HasSecurity(); },
            25000000);
        BuyExtra(
            s, gm, &GameManager::OnClickUpdateQueue, [](const SavedProgress& p) { return p.HasCctv(); },
            500000000);
    } else {
        BuyExtra(
            s, gm, &GameManager::OnClickUpdateCount, [](const SavedProgress& p) { return p.IssueTime(); },
            22500 * level);
        BuyExtra(
            s, gm, &GameManager::OnClickUpdateQueue, [](const SavedProgress& p) { return p.ExtraCounters(); },
            30000 * level);
    }
    gm.OnCloseUpgradePanel();
}

// What the levels, islands and extras in a save cost, by the prices of the panels.
long long SpentOn(engine::KeyValueStore& store) {
    long long spent = std::stoll(store.GetString(extrasKey, "0"));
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

// The balance the saved statistics account for: the start's 5000, plus every coin earned, less
// every coin spent, all time.
std::string BalanceByTheBooks(engine::KeyValueStore& store) {
    const NumberFormatter& n = NumberFormatter::Instance();
    ParkStatistics stats;
    stats.Load(store);
    std::string in = Preferences::defaultScore;
    for (const std::string& coins : stats.AllTime().earned) {
        in = n.findSum(in, coins);
    }
    std::string out = "0";
    for (const std::string& coins : stats.AllTime().spent) {
        out = n.findSum(out, coins);
    }
    return n.isSmaller(in, out) ? "-" + n.findDiff(in, out) : n.findDiff(in, out);
}

TEST_P(CrashSafetyTest, KilledBuyersLeaveSavesWhoseCoinsAddUp) {
    const engine::test::TempFolder folder; // removed however the test ends
    const fs::path save = folder / "save.db";
    std::mt19937 random(678);
    std::uniform_int_distribution<int> pause(0, 25);
    long long lastSpent = 0;
    long long lastExtras = 0;
    for (int round = 0; round < 30; ++round) {
        ASSERT_TRUE(
            KilledWhilePlaying(save, std::chrono::milliseconds(10 + pause(random)), GetParam(), EarnAndBuy))
            << "round " << round << ": the game did not start or stopped by itself";

        auto store = engine::SqliteStore::Open(save);
        ASSERT_TRUE(store);
        const long long balance = std::stoll(store->GetString(keys::profileScore, Preferences::defaultScore));
        const long long earned = std::stoll(store->GetString(earnedKey, "0"));
        const long long spent = SpentOn(*store);
        EXPECT_EQ(balance + spent, 5000 + earned) << "round " << round;
        EXPECT_GE(balance, 0);
        // The saved statistics keep the same books: the balance is the start, plus what they say
        // was earned, less what they say was spent.
        EXPECT_EQ(std::to_string(balance), BalanceByTheBooks(*store)) << "round " << round;
        lastSpent = spent;
        lastExtras = std::stoll(store->GetString(extrasKey, "0"));
    }
    EXPECT_GT(lastSpent, 0) << "the games never bought anything";
    EXPECT_GT(lastExtras, 0) << "the games never bought an extra";
}

INSTANTIATE_TEST_SUITE_P(Commits, CrashSafetyTest, ::testing::Values(0, 4),
                         [](const auto& paramInfo) { return paramInfo.param > 0 ? "Paced" : "EveryFrame"; });

} // namespace
} // namespace parkhaven
