// The shared slot lists: made from the park's table, and no list outside it.
#include "park/ParkLists.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Makes the lists from a changed copy of the standard park and checks their count, sizes and
// starting values, then checks the parking lot's capacity by level. Enclosure and ticket lists are
// reached by an index from 0, and an index with no list gives a null pointer.
TEST(ParkListsTest, ListsFollowTheTableAndNothingLiesOutsideThem) {
    ParkTable park = StandardPark();
    // A thirteenth row; the table is a copy, so the standard park stays as it was.
    park.islands.push_back(park.islands.back());
    park.viewingPlaces = 7;
    park.ticketPlaces = 4;
    ParkLists lists;
    lists.MakeLists(park, 31);
    ASSERT_EQ(lists.enclosureQueues.size(), 13u);
    for (std::int32_t e = 0; e < 13; ++e) {
        ASSERT_NE(lists.EnclosureQueue(e), nullptr) << e;
        EXPECT_EQ(*lists.EnclosureQueue(e), std::vector<std::int32_t>(7, 0)) << e;
    }
    EXPECT_EQ(lists.EnclosureQueue(13), nullptr);
    EXPECT_EQ(lists.EnclosureQueue(-1), nullptr);
    EXPECT_EQ(lists._ParkingQueue.size(), 31u);
    lists.ResetTicketCounters();
    for (std::int32_t k = 0; k < 3; ++k) {
        ASSERT_NE(lists.TicketQueue(k), nullptr);
        EXPECT_EQ(lists.TicketQueue(k)->size(), 4u);
        // With 4 places the last index is 4 - 1 = 3.
        EXPECT_EQ(*lists.TicketCounter(k), 3) << "the next free place is the line's last";
    }
    EXPECT_EQ(lists.TicketQueue(3), nullptr);
    EXPECT_EQ(lists.TicketCounter(-1), nullptr);
    EXPECT_EQ(ParkLists::EnclosureQueueName(0), "_1Queue");
    EXPECT_EQ(ParkLists::EnclosureQueueName(12), "_13Queue");
}

TEST(ParkListsTest, TheLotGrowsWithItsLevel) {
    struct Case {
        std::int32_t level, places;
    };
    // Levels on both sides of a step show where it falls: 24 still gives 10 places and 25 gives
    // 15.
    for (const Case& c : {Case{-1, 0}, Case{0, 10}, Case{24, 10}, Case{25, 15}, Case{99, 25}, Case{100, 31},
                          Case{200, 48}, Case{2147483647, 48}}) {
        EXPECT_EQ(ParkTable::ParkingCapacity(c.level), c.places) << c.level;
    }
}

} // namespace
} // namespace parkhaven
