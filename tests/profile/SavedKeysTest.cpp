// The saved-key catalogue: key texts and each reader's default.
#include "profile/SavedKeys.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>

namespace parkhaven {
namespace {

// Pins the exact text of the saved keys, since a changed text would orphan values in existing
// saves, and the default each reader gives when its key is absent. The keys functions turn an item
// number into a text, and SavedProgress reads and writes a store under those texts. Enclosures use
// their own number, while the parking lot and the ticket office use 101 and 102, so the tests also
// check that the two groups stay apart.
TEST(SavedKeysTest, KeyTexts) {
    EXPECT_EQ(keys::Level(3), "3");
    EXPECT_EQ(keys::AnimalCount(3), "3count");
    EXPECT_EQ(keys::Queue(3), "3queue");
    EXPECT_EQ(keys::VisitAmount(3), "3AVA");
    EXPECT_EQ(keys::Level(items::parkingLot), "101");
    EXPECT_EQ(keys::Level(items::ticketOffice), "102");
    EXPECT_EQ(keys::ParkingAmount(), "101LA");
    EXPECT_EQ(keys::TicketAmount(), "102TA");
    EXPECT_EQ(keys::ParkingSecurity(), "101security");
    EXPECT_EQ(keys::ParkingCctv(), "101cctv");
    EXPECT_EQ(keys::IssueTime(), "102time");
    EXPECT_EQ(keys::ExtraCounters(), "102count");
    EXPECT_EQ(keys::LastAreaCost(), "lastareacost");
    // The numbers skip from t3 to t5, so a key cannot be worked out from a flag's position in this
    // list.
    const std::pair<TutorialFlag, const char*> flags[] = {{TutorialFlag::Opening, "t0"},
                                                          {TutorialFlag::FirstEnclosurePanel, "t1"},
                                                          {TutorialFlag::HelicopterMarker, "t2"},
                                                          {TutorialFlag::ShipButton, "t3"},
                                                          {TutorialFlag::OfficePanel, "t5"}};
    for (const auto& [flag, key] : flags) {
        EXPECT_STREQ(SavedProgress::FlagKey(flag), key);
    }
}

TEST(SavedKeysTest, KeysOfNumbersNoSceneHasAreRightAndHeldOnlyAFewAtATime) {
    // A damaged save or a script may name any number: each is formed right, and however many come
    // by, the keys held stay bounded.
    for (int item : {-7, 128, 100000, std::numeric_limits<int>::max()}) {
        EXPECT_EQ(keys::Level(item), std::to_string(item));
        EXPECT_EQ(keys::VisitAmount(item), std::to_string(item) + "AVA");
    }
    engine::MemoryStore store;
    SavedProgress progress(store);
    // A hundred thousand different items, each absent and so at level 1, which one raise makes 2.
    for (int item = 1000; item < 101000; ++item) {
        ASSERT_EQ(progress.RaiseItemLevel(item), 2);
    }
    // The limit is on the key texts held in memory, not on what is saved: the last item's level is
    // still in the store.
    EXPECT_EQ(store.GetInt("100999", 0), 2);
    EXPECT_LE(keys::ItemKeysHeld(), 128 + keys::otherItemSlots);
}

// Levels are the riskiest, being bare numbers: enclosure 101 would have the parking lot's key, so
// the range checked stops at 100.
TEST(SavedKeysTest, EnclosureKeysNeverCollideWithTheOtherItems) {
    std::set<std::string> fixed = {keys::Level(101),     keys::Level(102),        keys::ParkingAmount(),
                                   keys::TicketAmount(), keys::ParkingSecurity(), keys::ParkingCctv(),
                                   keys::IssueTime(),    keys::ExtraCounters(),   keys::LastAreaCost()};
    for (int n = 1; n <= 100; ++n) {
        for (const std::string& key :
             {keys::Level(n), keys::AnimalCount(n), keys::Queue(n), keys::VisitAmount(n)}) {
            EXPECT_EQ(fixed.count(key), 0u) << key;
        }
    }
}

TEST(SavedKeysTest, AnEmptyStoreGivesEveryReaderItsDefault) {
    engine::MemoryStore store;
    const SavedProgress p(store);
    for (int item : {1, 3, items::parkingLot, items::ticketOffice}) {
        // Two readers of one key differ when it is absent: ItemLevel gives 1 to calculate with,
        // ItemLevelShown gives 0. QueueSize and QueueSizeStored differ likewise, with 5 and 0.
        EXPECT_EQ(p.ItemLevel(item), 1) << item;
        EXPECT_EQ(p.ItemLevelShown(item), 0) << item;
    }
    EXPECT_EQ(p.AnimalCount(2), 0);
    EXPECT_EQ(p.QueueSize(2), 5);
    EXPECT_EQ(p.QueueSizeStored(2), 0);
    EXPECT_EQ(p.IssueTime(), 5);
    EXPECT_EQ(p.ExtraCounters(), 0);
    EXPECT_FALSE(p.HasSecurity());
    EXPECT_FALSE(p.HasCctv());
    EXPECT_FALSE(p.HasVisitAmount(1));
    EXPECT_FALSE(p.HasLastAreaCost());
    // This default comes from the caller, not from the catalogue.
    EXPECT_EQ(p.ParkingAmount("10"), "10");
    EXPECT_FALSE(p.TutorialSeen(TutorialFlag::Opening));
}

TEST(SavedKeysTest, ValuesLandUnderTheirKeysAndReadBack) {
    engine::MemoryStore store;
    SavedProgress p(store);
    p.SetItemLevel(items::ticketOffice, 2);
    p.SetQueueSize(1, 6);
    p.SetSecurity();
    p.SetVisitAmount(3, "36");
    p.MarkTutorialSeen(TutorialFlag::OfficePanel);
    // Read from the store by literal key, so a setter and a getter that agreed on a wrong key
    // would still fail.
    EXPECT_EQ(store.GetInt("102"), 2);
    EXPECT_EQ(store.GetInt("1queue"), 6);
    EXPECT_EQ(p.QueueSize(2), 5) << "a queue bought at enclosure 1 stays at enclosure 1";
    EXPECT_EQ(store.GetInt("101security"), 1);
    EXPECT_TRUE(p.HasSecurity());
    EXPECT_EQ(store.GetString("3AVA"), "36");
    EXPECT_EQ(store.GetInt("t5"), 1);
    // A flag stored as 2 (a hand-edited save) still counts as bought.
    store.SetInt("101cctv", 2);
    EXPECT_TRUE(p.HasCctv());
}

} // namespace
} // namespace parkhaven
