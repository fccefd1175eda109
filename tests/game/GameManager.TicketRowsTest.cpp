// The ticket office's rows 2 (issuing time) and 3 (counters).
#include "numbers/NumberFormatter.h"
#include "support/PanelFixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Row 2 opens its steps at levels 300, 600 and 900, row 3 at 500 and 1000. The price shown belongs
// to the step's own level, while the charge follows the current one: a time step costs 22500 per
// level, so at level 500 the first shows 22500 * 300 = 6750000 and takes 22500 * 500 = 11250000.
TEST(TicketRowsTest, StepsShowTheStepPriceAndChargeByLevel) {
    struct Case {
        int level, time, count;
        // A null price means the row is locked at this level, so its button is not pressed below.
        const char *timeShown, *timeCharge; // nullptr: "Update Level"
        const char *countShown, *countCharge;
    };
    const Case cases[] = {
        {1, 5, 0, nullptr, nullptr, nullptr, nullptr},
        {299, 5, 0, nullptr, nullptr, nullptr, nullptr},
        {300, 5, 0, "6750000", "6750000", nullptr, nullptr},
        {300, 6, 0, nullptr, nullptr, nullptr, nullptr},
        {500, 5, 0, "6750000", "11250000", "15000000", "15000000"},
        {600, 6, 0, "13500000", "13500000", "15000000", "18000000"},
        {900, 7, 0, "20250000", "20250000", "15000000", "27000000"},
        {1000, 7, 1, "20250000", "22500000", "30000000", "30000000"},
        // Hand-edited extremes: counters are shown as they are, with no sum wrapping; an issuing
        // time the game never saves (5 to 8) reads as 5.
        {1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), nullptr,
         nullptr, nullptr, nullptr},
        {300, std::numeric_limits<std::int32_t>::max(), 0, "6750000", "6750000", nullptr, nullptr},
        {300, 9, 0, "6750000", "6750000", nullptr, nullptr},
    };
    const NumberFormatter& f = NumberFormatter::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " time " << c.time);
        PanelFixture park;
        park.SetBalance("1000000000");
        park.store.SetInt("102", c.level);
        park.store.SetInt("102time", c.time);
        park.store.SetInt("102count", c.count);
        park.Start();
        park.gm->OnClickitem(102);
        EXPECT_EQ(park.RowTitle(2), "Decrease Wait Time");
        EXPECT_EQ(park.RowTitle(3), "Add More Entrance");
        // Mirrors how the saved time is read: 9 lies outside 5 to 8 and counts as 5, which shows a
        // wait of 10 - 5 = 5.
        const int time = c.time >= 5 && c.time <= 8 ? c.time : 5;
        EXPECT_EQ(park.Info(2, 2), std::to_string(10 - time));
        // Widened before the addition, because the largest saved count plus one does not fit in 32
        // bits.
        EXPECT_EQ(park.Info(2, 1), std::to_string(std::int64_t{c.count} + 1));
        EXPECT_EQ(park.RowPrice(2), c.timeShown ? f.shortNotation(c.timeShown, false) : "Update Level");
        EXPECT_EQ(park.RowPrice(3), c.countShown ? f.shortNotation(c.countShown, false) : "Update Level");
        std::string balance = "1000000000";
        if (c.timeShown) {
            ASSERT_TRUE(park.RowButton(2)->Click());
            // The expected balance is carried on to row 3's check: at level 500 it ends at
            // 1000000000 - 11250000 - 15000000 = 973750000.
            balance = f.findDiff(balance, c.timeCharge);
            EXPECT_EQ(park.Balance(), balance);
            EXPECT_EQ(park.Info(2, 2), std::to_string(9 - time));
        }
        if (c.countShown) {
            ASSERT_TRUE(park.RowButton(3)->Click());
            EXPECT_EQ(park.Balance(), f.findDiff(balance, c.countCharge));
        }
    }
}

TEST(TicketRowsTest, AtLevelThousandEveryExtraUpToItsLimit) {
    PanelFixture park;
    park.SetBalance("1000000000");
    park.store.SetInt("102", 1000);
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(102);
    // With no time saved the office starts at 5, so three purchases lead to 8 and a wait of 10 - 8
    // = 2.
    for (const char* shown : {"4", "3", "2"}) {
        ASSERT_TRUE(park.RowButton(2)->Click()) << shown;
        EXPECT_EQ(park.Info(2, 2), shown);
    }
    EXPECT_TRUE(park.RowDone(2));
    for (int counters : {2, 3}) {
        ASSERT_TRUE(park.RowButton(3)->Click()) << counters;
        EXPECT_EQ(park.Info(2, 1), std::to_string(counters));
        for (int i = 0; i < 3; ++i) {
            // The models replace one another: with two counters only index 1 is active, with three
            // only index 2.
            EXPECT_EQ(gm.offices[i]->ActiveSelf(), i == counters - 1) << counters;
            EXPECT_EQ(gm.entrances[i]->ActiveSelf(), i == counters - 1) << counters;
        }
    }
    EXPECT_TRUE(park.RowDone(3));

    const std::string balance = park.Balance();
    // The handlers are called directly, past the finished buttons, so they must refuse a step
    // beyond the limit themselves.
    gm.OnClickUpdateCount();
    gm.OnClickUpdateQueue();
    EXPECT_EQ(park.Balance(), balance);
    EXPECT_EQ(park.store.GetInt("102time"), 8);
    EXPECT_EQ(park.store.GetInt("102count"), 2);
}

TEST(TicketRowsTest, APurchaseTheBalanceDoesNotCoverChangesNothing) {
    PanelFixture park;
    // One coin less than the 15000000 that the first counter costs at level 500.
    park.SetBalance("14999999");
    park.store.SetInt("102", 500);
    park.Start();
    park.gm->OnClickitem(102);
    ASSERT_TRUE(park.RowButton(3)->Click()); // shown as buyable: the balance plays no part there
    ASSERT_TRUE(park.RowButton(2)->Click()); // charge 11250000 is covered
    // 14999999 - 11250000, which also proves that the press on row 3 took nothing.
    EXPECT_EQ(park.Balance(), "3749999");
    EXPECT_FALSE(park.store.HasKey("102count"));
    EXPECT_TRUE(park.gm->offices[0]->ActiveSelf());
}

} // namespace
} // namespace parkhaven
