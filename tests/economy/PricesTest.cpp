// Prices from the park's table: the standard park's rows give the prices the game has always
// asked, and a row of its own gives its own.
#include "economy/Prices.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Expected prices are worked out here with the same decimal-string arithmetic the game uses, then
// compared with what Prices reads from a park table. The tests go from the standard park's rows,
// to sums over several levels, to the step rules for extras, and end with a table whose third row
// is changed. Amounts are compared as strings, so a result must match digit for digit.
std::string Times(std::string a, std::int64_t b) {
    return NumberFormatter::Instance().findmultiply(a, std::to_string(b));
}

TEST(PricesTest, TheStandardParksRowsAskWhatEachIslandAlwaysCost) {
    const ParkTable& park = StandardPark();
    const Prices prices(park);
    ASSERT_EQ(park.IslandCount(), 12);
    // One step before the first price: the loop multiplies first, so n = 1 expects 750 and n = 2
    // expects 11250.
    std::string island = "50";
    for (std::int32_t n = 1; n <= park.IslandCount(); ++n) {
        SCOPED_TRACE(n);
        // Level 0 must cost and pay "0"; the last value is the largest 32-bit level, whose price
        // no longer fits in 32 bits.
        for (std::int64_t level : {0, 1, 2, 199, 1000, 2147483647}) {
            // A level costs 100 x n x 15 a level, a visit pays 12 x n a level.
            EXPECT_EQ(prices.LevelPrice(n, level), Times(Times("100", n * 15), level));
            EXPECT_EQ(prices.VisitAmount(n, level), Times(Times("12", n), level));
        }
        island = Times(island, 15);
        EXPECT_EQ(prices.IslandPrice(n), island) << "50 x 15^n for the n-th island bought";
        // The reverse of IslandPrice: it finds which purchase a saved price belongs to, and gives
        // 0 when no row within the count matches.
        EXPECT_EQ(prices.IslandPriceIndex(island, park.IslandCount()), n);
        EXPECT_EQ(prices.IslandPriceAfter(island, park.IslandCount()), Times(island, 15))
            << "a purchase leaves the price paid x 15 in the save, also after the last island's";
        const bool ten = n <= 6;
        EXPECT_EQ(park.Island(n)->stageKind.stages, ten ? 10 : 5);
        EXPECT_EQ(prices.QueueRule(n)->step, ten ? 200 : 40);
        EXPECT_EQ(prices.AnimalRule(n)->step, ten ? 500 : 100);
    }
    EXPECT_EQ(prices.IslandPrice(0), "") << "the first island is not sold";
    EXPECT_EQ(prices.IslandPrice(13), "");
    EXPECT_EQ(prices.IslandPriceIndex("0", 12), 0);
    EXPECT_EQ(prices.IslandPriceIndex("100", 12), 0);
    EXPECT_EQ(prices.IslandPriceIndex(prices.IslandPrice(12), 11), 0)
        << "only the islands the scene can show";
    // A price found in no row is still multiplied by 15.
    EXPECT_EQ(prices.IslandPriceAfter("123", 12), "1845");

    EXPECT_EQ(prices.LevelPrice(items::parkingLot, 7), "70000");   // 500 x 20 a level
    EXPECT_EQ(prices.LevelPrice(items::ticketOffice, 7), "49000"); // 350 x 20 a level
    EXPECT_EQ(prices.ParkingAmount(3), "30");
    EXPECT_EQ(prices.TicketAmount(3), "60");
    EXPECT_EQ(prices.LevelBase(items::office), "0") << "an item with no levels";
    // An item number past the last island gives "0" or a null rule, so callers of QueueRule must
    // check for null.
    EXPECT_EQ(prices.LevelBase(13), "0");
    EXPECT_EQ(prices.QueueRule(13), nullptr);
    EXPECT_EQ(prices.VisitAmount(13, 5), "0");
}

TEST(PricesTest, LevelsTogetherCostTheirSingleLevelsSummed) {
    const Prices prices(StandardPark());
    for (int item : {1, 7, items::parkingLot, items::ticketOffice}) {
        for (std::int64_t level : {1, 24, 999}) {
            std::string sum = "0";
            for (std::int64_t count = 1; count <= 12; ++count) {
                // The range starts at the given level itself: two levels of island 1 from 24 cost
                // 1500 x 24 + 1500 x 25 = 73500.
                sum = NumberFormatter::Instance().findSum(sum, prices.LevelPrice(item, level + count - 1));
                EXPECT_EQ(prices.LevelsPrice(item, level, count), sum)
                    << item << " " << level << " x" << count;
            }
        }
    }
}

TEST(PricesTest, StepRowsSellOnePurchaseAStepAndChargeByTheLevel) {
    const StepRule queue = StandardPark().islands[0].stageKind.queueRule; // 750, from 200, every 200, 5 base
    struct Case {
        std::int64_t level, bought;
        bool onSale;
        std::int64_t unlocksAt;
    };
    // The next purchase unlocks at 200 + (bought - 5) x 200, so 6 bought gives 400 and 10 gives
    // 1200. Fewer than the base 5 counts as the base: 0 bought still unlocks at 200.
    for (const Case& c : {Case{199, 5, false, 200}, Case{200, 5, true, 200}, Case{399, 6, false, 400},
                          Case{400, 6, true, 400}, Case{1000, 10, false, 1200}, Case{1, 0, false, 200}}) {
        SCOPED_TRACE(::testing::Message() << c.level << " with " << c.bought);
        EXPECT_EQ(Prices::StepOnSale(queue, c.level, c.bought), c.onSale);
        EXPECT_EQ(Prices::StepUnlocksAt(queue, c.bought), c.unlocksAt);
    }
    EXPECT_EQ(Prices::StepShownPrice(queue, 210), "4500000") << "750 x 200 x 30: the step's level";
    EXPECT_EQ(Prices::StepCharge(queue, 210), "4725000") << "750 x 210 x 30: the level itself";
    EXPECT_EQ(Prices::CampaignPrice(60, "40"), "480");
    EXPECT_EQ(Prices::CampaignPrice(-5, "40"), "0");
}

TEST(PricesTest, AnIslandsOwnRowGivesItsOwnPrices) {
    ParkTable park = StandardPark();
    // Index 2 is island 3 for levels, visits and queue rules, but purchase 2 for IslandPrice,
    // because the first island is not sold.
    park.islands[2].levelPrice = "7";
    park.islands[2].visitAmount = "1000";
    park.islands[2].islandPrice = "99";
    park.islands[2].stageKind = FiveStages();
    const Prices prices(park);
    EXPECT_EQ(prices.LevelPrice(3, 10), "70");
    EXPECT_EQ(prices.VisitAmount(3, 10), "10000");
    EXPECT_EQ(prices.IslandPrice(2), "99");
    EXPECT_EQ(prices.QueueRule(3)->step, 40);
    EXPECT_EQ(prices.LevelPrice(2, 10), "30000") << "the others keep theirs";
}

} // namespace
} // namespace parkhaven
