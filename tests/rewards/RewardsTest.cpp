// The bonuses' amounts with no controller: the level-up reward, the investor's offer from the
// balance and the park's next levels, and the ship's visitors.
#include "rewards/Rewards.h"

#include "engine/core/Random.h"
#include "engine/store/MemoryStore.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(RewardsTest, TheLevelRewardIsThreeHundredALevelAndTheVideoDoublesIt) {
    struct Case {
        std::int32_t level;
        const char* plain;
        const char* doubled;
    };
    for (const Case& c : {Case{0, "0", "0"}, Case{1, "300", "600"}, Case{7, "2100", "4200"},
                          Case{2147483647, "644245094100", "1288490188200"}}) {
        EXPECT_EQ(Rewards::LevelReward(c.level, false), c.plain) << c.level;
        EXPECT_EQ(Rewards::LevelReward(c.level, true), c.doubled) << c.level;
    }
}

TEST(RewardsTest, TheInvestorOffersThreeQuartersOfTheDistanceToTheParksNextLevels) {
    engine::MemoryStore store;
    CoinTally tally;
    ParkStatistics statistics;
    Wallet wallet(store, tally, statistics, [](const std::string&) {});
    const ParkTable& park = StandardPark();
    const Purchases purchases(park, wallet, store);
    const Rewards rewards(park, purchases);
    // A fresh park: enclosure 1's next level 1500, the parking lot's 10000 x the ticket office's
    // level 1, the ticket office's 7000 x the parking lot's level 1: 18500.
    EXPECT_EQ(rewards.InvestorOffer("5000", 1, "0"), "10125");
    EXPECT_EQ(rewards.InvestorOffer("18500", 1, "0"), "0");

    // Two islands open, enclosure 1 at level 3 (4500), enclosure 2 at level 1 (3000), the ticket
    // office at 2 (the parking lot's price: 20000) and the parking lot at 3 (the ticket office's:
    // 21000), after an offer of 100: 48600.
    SavedProgress progress(store);
    progress.SetItemLevel(1, 3);
    progress.SetItemLevel(items::ticketOffice, 2);
    progress.SetItemLevel(items::parkingLot, 3);
    struct Case {
        const char* balance;
        std::int32_t open;
        const char* offer;
    };
    for (const Case& c :
         {Case{"50000", 2, "1050"}, Case{"0", 2, "36450"}, Case{"48603", 2, "0"}, Case{"50000", 1, "3300"}}) {
        EXPECT_EQ(rewards.InvestorOffer(c.balance, c.open, "100"), c.offer) << c.balance << " " << c.open;
    }
}

TEST(RewardsTest, TheShipBringsTenToSeventyVisitors) {
    engine::Random random(1);
    std::int32_t least = 1000, most = 0;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t n = Rewards::ShipVisitors(random);
        least = std::min(least, n);
        most = std::max(most, n);
    }
    EXPECT_EQ(least, 10);
    EXPECT_EQ(most, 70);
}

} // namespace
} // namespace parkhaven
