// The parking lot's rows 2 and 3 (guards and cameras) and its parked-cars label.
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "support/PanelFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Exercises the parking lot's panel, opened as item 101, from a level and balance stored before
// Start. Row texts, prices and button states are read back through the fixture, while purchases go
// through the row's button or straight to the handlers: OnClickUpdateCount for the guards in row
// 2, OnClickUpdateQueue for the cameras in row 3. A purchase shows up in the balance, a saved key,
// the object in the park and the row's done state.
TEST(ParkingRowsTest, TheLabelShowsParkedCarsAgainstTheCapacityOfTheLevel) {
    // Levels on both sides of a step pin where capacity changes: 24 still gives 10 places and 25
    // gives 15. Level -1 stands for no level stored.
    const std::pair<int, const char*> cases[] = {{-1, "3/10"},  {24, "3/10"},  {25, "3/15"}, {50, "3/25"},
                                                 {100, "3/31"}, {199, "3/31"}, {200, "3/48"}};
    for (const auto& [level, shown] : cases) {
        PanelFixture park;
        if (level >= 0) {
            park.store.SetInt("101", level);
        }
        park.Start();
        park.gm->parkingCount = 2;
        park.gm->OnClickitem(101);
        // The two cars set above plus this one make the 3 in the label, so an open panel must
        // follow the change.
        park.gm->OnChangeParkingNumber(1); // a car parks while the panel is open
        EXPECT_EQ(park.Info(1, 0), shown) << level;
    }
    // Here -1 is passed as an actual level and yields no places, unlike the table's -1.
    EXPECT_EQ(GameManager::ParkingCapacity(-1), 0);
}

TEST(ParkingRowsTest, GuardsAndCamerasUnlockWithTheLevelAndFollowTheBalance) {
    struct Case {
        int level;
        const char* balance;
        const char *securityShown, *cctvShown; // nullptr: "Update Level"
        bool securityClickable, cctvClickable;
    };
    // Guards need level 100 and 25000000 coins, cameras level 200 and 500000000. A row that is
    // unlocked but not covered still shows its price and only its button is disabled, as with
    // 499999999 at level 200.
    const Case cases[] = {
        {99, "1000000000", nullptr, nullptr, false, false},
        {100, "30000000", "25000000", nullptr, true, false},
        {100, "24999999", "25000000", nullptr, false, false},
        {200, "499999999", "25000000", "500000000", true, false},
        {200, "500000000", "25000000", "500000000", true, true},
    };
    // Expected prices pass through the game's own formatter, so this test pins the amounts and not
    // their notation.
    const NumberFormatter& f = NumberFormatter::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << " with " << c.balance);
        PanelFixture park;
        park.SetBalance(c.balance);
        park.store.SetInt("101", c.level);
        park.Start();
        park.gm->OnClickitem(101);
        EXPECT_EQ(park.RowTitle(2), "Add Security");
        EXPECT_EQ(park.RowTitle(3), "Add Surveillance Camera");
        EXPECT_EQ(park.RowPrice(2),
                  c.securityShown ? f.shortNotation(c.securityShown, false) : "Update Level");
        EXPECT_EQ(park.RowPrice(3), c.cctvShown ? f.shortNotation(c.cctvShown, false) : "Update Level");
        EXPECT_EQ(park.RowClickable(2), c.securityClickable);
        EXPECT_EQ(park.RowClickable(3), c.cctvClickable);
    }
}

TEST(ParkingRowsTest, EachExtraIsBoughtOnceAndOnlyWhenCovered) {
    PanelFixture park;
    // Covers the guards and leaves 5000000, far below the cameras' price.
    park.SetBalance("30000000");
    park.store.SetInt("101", 200);
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(101);

    ASSERT_TRUE(park.RowButton(2)->Click());
    EXPECT_EQ(park.Balance(), "5000000");
    EXPECT_EQ(park.store.GetInt("101security"), 1);
    EXPECT_TRUE(gm.security->ActiveSelf());
    EXPECT_TRUE(park.RowDone(2));
    gm.OnClickUpdateCount(); // the guards again: nothing more to buy
    EXPECT_EQ(park.Balance(), "5000000");

    // The cameras' button was priced before the purchase; the purchase itself checks again.
    gm.OnClickUpdateQueue();
    EXPECT_EQ(park.Balance(), "5000000");
    // A refused purchase must not write the key at all, not even as 0.
    EXPECT_FALSE(park.store.HasKey("101cctv"));
    EXPECT_FALSE(gm.CCTVs->ActiveSelf());

    // Exactly the cameras' price, so the purchase succeeds and leaves 0.
    park.SetBalance("500000000");
    gm.OnClickUpdateQueue();
    EXPECT_EQ(park.Balance(), "0");
    EXPECT_EQ(park.store.GetInt("101cctv"), 1);
    EXPECT_TRUE(gm.CCTVs->ActiveSelf());
    EXPECT_TRUE(park.RowDone(3));
}

} // namespace
} // namespace parkhaven
