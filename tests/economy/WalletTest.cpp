// The wallet: every income and purchase moves the balance, the coin tally and the statistics
// together, and the display is told each new balance.
#include "economy/Wallet.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "profile/Preferences.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// One wallet is taken through three incomes, a refused purchase and one that empties it, and after
// these the balance, tally, session statistics and displayed values are compared. The steps build
// on each other: 100 grows to 140, 147 and 1147, and the last purchase spends exactly that.
TEST(WalletTest, IncomesAndPurchasesMoveTheBalanceTheTallyAndTheFiguresTogether) {
    engine::MemoryStore store;
    CoinTally tally;
    ParkStatistics statistics;
    std::vector<std::string> shown;
    Wallet wallet(store, tally, statistics, [&](const std::string& b) { shown.push_back(b); });
    Preferences(store).SetScore("100");
    wallet.Earn("40", IncomeSource::Tickets);
    wallet.Earn("7", IncomeSource::Investors);
    wallet.Earn("1000", IncomeSource::Rewards, false);
    EXPECT_EQ(wallet.Balance(), "1147");
    EXPECT_EQ(shown, (std::vector<std::string>{"140", "147", "1147"}));
    EXPECT_EQ(tally.Of(CoinSource::Tickets).coins, "40");
    EXPECT_EQ(tally.Of(CoinSource::Rewards).coins, "1007") << "the tally keeps investors with rewards";
    EXPECT_EQ(statistics.Session().earned[static_cast<std::size_t>(IncomeSource::Investors)], "7");
    EXPECT_EQ(statistics.Session().earned[static_cast<std::size_t>(IncomeSource::Rewards)], "1000");

    engine::Log::Instance().Clear();
    // A refusal returns false and logs the reason with both figures, leaving the balance and the
    // display list as they were.
    EXPECT_FALSE(wallet.Spend("2000", "a test", SpendKind::Extras));
    EXPECT_TRUE(engine::Log::Instance().Contains(
        engine::LogLevel::Info, "Not enough coins for a test: the balance 1147 is below the price 2000"));
    EXPECT_EQ(wallet.Balance(), "1147");
    EXPECT_EQ(shown.size(), 3u) << "a refusal shows nothing new";
    EXPECT_TRUE(wallet.Covers("1147"));
    EXPECT_FALSE(wallet.Covers("1148"));
    // A price equal to the balance is covered, so the balance may reach zero.
    EXPECT_TRUE(wallet.Spend("1147", "a test", SpendKind::Extras));
    EXPECT_EQ(wallet.Balance(), "0");
    EXPECT_EQ(shown.back(), "0");
    EXPECT_EQ(tally.Of(CoinSource::Purchases).coins, "1147");
    EXPECT_EQ(statistics.Session().spent[static_cast<std::size_t>(SpendKind::Extras)], "1147");
    // The opening 100 was set directly and never tallied, so the tally holds 1047 in and 1147 out;
    // Net gives "0" here, not a negative number.
    EXPECT_EQ(tally.Net(), "0");
}

} // namespace
} // namespace parkhaven
