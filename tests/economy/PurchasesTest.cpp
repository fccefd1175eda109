// Purchases by item, with no panel: each charges the table's price through the wallet and saves
// what it bought, a refusal changes nothing, and the rows stop at their limits.
#include "economy/Purchases.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// The fixture joins a wallet, a tally, statistics and a purchases object over one in-memory store,
// so what a purchase saves can be read back through the progress and preferences views. Tests set
// a balance and levels, buy or ask for a quote, then check the result code, the store, the
// balance, the spending figures and the balances sent to the display. The figures add up within
// one test and start afresh in the next, as each test gets its own fixture.
class PurchasesTest : public ::testing::Test {
protected:
    void SetBalance(const std::string& coins) { Preferences(store).SetScore(coins); }
    std::string Balance() { return Preferences(store).Score(); }

    engine::MemoryStore store;
    CoinTally tally;
    ParkStatistics statistics;
    std::vector<std::string> shown; // what the display was told
    // Declared after the store, tally, statistics and list it works on, since members are built in
    // this order and destroyed in reverse.
    Wallet wallet{store, tally, statistics, [this](const std::string& b) { shown.push_back(b); }};
    Purchases purchases{StandardPark(), wallet, store};
    SavedProgress progress{store};
};

TEST_F(PurchasesTest, ALevelChargesTheTablesPriceAndSavesTheLevelAndItsPayment) {
    struct Case {
        int item;
        std::int32_t level;
        const char* price;
        const char* amountKey;
        const char* amount; // at the level bought
    };
    // The price goes by the level held and the saved amount by the level bought: enclosure 3 costs
    // 100 x 3 x 15 x 7 = 31500 and then pays 12 x 3 x 8 = 288.
    for (const Case& c : {Case{3, 7, "31500", "3AVA", "288"}, Case{101, 7, "70000", "101LA", "80"},
                          Case{102, 7, "49000", "102TA", "160"}}) {
        SCOPED_TRACE(c.item);
        // Refilled for each case, while the tally and statistics run on: the total below is 31500
        // + 70000 + 49000 = 150500.
        SetBalance("100000");
        progress.SetItemLevel(c.item, c.level);
        EXPECT_EQ(purchases.LevelPrice(c.item), c.price);
        std::int32_t bought = 0;
        ASSERT_EQ(purchases.BuyLevel(c.item, &bought), Purchase::Bought);
        EXPECT_EQ(bought, c.level + 1);
        EXPECT_EQ(progress.ItemLevel(c.item), c.level + 1);
        EXPECT_EQ(store.GetString(c.amountKey), c.amount);
        EXPECT_EQ(Balance(), NumberFormatter::Instance().findDiff("100000", c.price));
        EXPECT_EQ(shown.back(), Balance()) << "the display follows the purchase";
    }
    EXPECT_EQ(tally.Of(CoinSource::Purchases).count, 3);
    EXPECT_EQ(statistics.Session().spent[static_cast<std::size_t>(SpendKind::Levels)], "150500");
}

TEST_F(PurchasesTest, WhatTheBalanceDoesNotCoverChangesNothing) {
    // One coin short: enclosure 1 has no saved level, which counts as level 1 and costs 1500. The
    // exact price, tried further down, is enough.
    SetBalance("1499");
    EXPECT_EQ(purchases.BuyLevel(1), Purchase::NotEnoughCoins);
    EXPECT_EQ(Balance(), "1499");
    EXPECT_FALSE(store.HasKey(keys::Level(1))) << "no level written";
    EXPECT_FALSE(store.HasKey(keys::VisitAmount(1))) << "no amount written";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(tally.Of(CoinSource::Purchases).count, 0);
    SetBalance("1500");
    EXPECT_EQ(purchases.BuyLevel(1), Purchase::Bought);
    EXPECT_EQ(Balance(), "0");
}

TEST_F(PurchasesTest, TheExtrasStopAtTheirLimits) {
    // Far more than the extras cost together, so the loops below end at a limit and not for lack
    // of coins.
    SetBalance("1000000000000000");
    // High enough to open the steps being sold: queue places open every 200 levels from 200, so
    // the fifth needs exactly 1000, and animals open at 500 and 1000.
    progress.SetItemLevel(1, 1000);
    progress.SetItemLevel(102, 1000);
    int queue = 0, animals = 0, times = 0, counters = 0;
    while (purchases.BuyQueuePlace(1) == Purchase::Bought) {
        ++queue;
    }
    while (purchases.BuyAnimal(1) == Purchase::Bought) {
        ++animals;
    }
    while (purchases.BuyIssueTime() == Purchase::Bought) {
        ++times;
    }
    while (purchases.BuyCounter() == Purchase::Bought) {
        ++counters;
    }
    EXPECT_EQ(queue, 5) << "from 5 places to the stands' 10";
    EXPECT_EQ(progress.QueueSize(1), StandardPark().viewingPlaces);
    EXPECT_EQ(animals, 2);
    EXPECT_EQ(times, 3) << "issuing times 5 to 8";
    EXPECT_EQ(counters, 2);
    EXPECT_EQ(purchases.BuySecurity(), Purchase::Bought);
    EXPECT_EQ(purchases.BuySecurity(), Purchase::NotOnSale);
    EXPECT_EQ(purchases.BuyCctv(), Purchase::Bought);
    EXPECT_EQ(purchases.BuyCctv(), Purchase::NotOnSale);
    EXPECT_EQ(purchases.BuyQueuePlace(13), Purchase::NotOnSale) << "no such enclosure";
    // At level 1000: queue places and issuing times at 750 x 1000 x 30, animals and counters at
    // 1000 x 1000 x 30, the guards and the cameras at their prices.
    EXPECT_EQ(statistics.Session().spent[static_cast<std::size_t>(SpendKind::Extras)], "825000000");
}

TEST_F(PurchasesTest, BulkQuotesSumTheirLevelsAndMaxStopsAtTheBalanceOrTheLastStage) {
    progress.SetItemLevel(2, 40);
    SetBalance("1000000");
    // A fixed bundle is quoted whole even when the balance falls short; only Max shrinks to what
    // the coins cover.
    const Purchases::Quote ten = purchases.QuoteLevels(2, BulkBuy::Ten, 1000, 1000);
    EXPECT_EQ(ten.count, 10);
    std::string sum = "0";
    for (std::int64_t l = 40; l < 50; ++l) {
        sum = NumberFormatter::Instance().findSum(sum, std::to_string(3000 * l)); // 3000 a level at island 2
    }
    EXPECT_EQ(ten.total, sum);
    EXPECT_EQ(ten.total, "1335000");
    EXPECT_FALSE(ten.affordable);
    // 1,000,000 covers levels 40 to 46 (3000 x (40 + ... + 46) = 903,000) but not 47 as well.
    const Purchases::Quote max = purchases.QuoteLevels(2, BulkBuy::Max, 1000, 1000);
    EXPECT_EQ(max.count, 7);
    EXPECT_EQ(max.total, "903000");
    EXPECT_TRUE(max.affordable);
    // The third argument is the level to stop at, here the level already held. The quote is not
    // affordable although the balance would cover the 120000 shown, so the flag also means there
    // is something to buy.
    const Purchases::Quote atLast = purchases.QuoteLevels(2, BulkBuy::Hundred, 40, 1000);
    EXPECT_EQ(atLast.count, 0) << "at its last stage nothing is left to sell";
    EXPECT_EQ(atLast.total, "120000") << "the price of one level shows";
    EXPECT_FALSE(atLast.affordable);
    SetBalance("0");
    // A stopping level below the current one must give a count of 0, not a negative one.
    EXPECT_EQ(purchases.QuoteLevels(2, BulkBuy::Max, -1, 1000).count, 0);
}

TEST_F(PurchasesTest, ADamagedLevelReadsAsUnsavedAndIsSaidOnce) {
    // The log is shared by the whole process, so older entries are dropped before warnings are
    // counted.
    engine::Log::Instance().Clear();
    store.SetInt("4", -7);
    // The second argument is what an unsaved level reads as, and the damaged -7 falls back to it.
    // LevelPrice falls back to level 1: 100 x 4 x 15 = 6000. The three reads together may log a
    // single warning.
    EXPECT_EQ(purchases.Level(4, 1), 1);
    EXPECT_EQ(purchases.Level(4, 0), 0);
    EXPECT_EQ(purchases.LevelPrice(4), "6000");
    std::size_t warnings = 0;
    for (const engine::LogEntry& e : engine::Log::Instance().Entries()) {
        warnings +=
            e.level == engine::LogLevel::Warning && e.message.find("item 4 is -7") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);
}

} // namespace
} // namespace parkhaven
