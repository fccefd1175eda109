// The park as data: a thirteenth island is one row more (with its layout), and the real park built
// from that table has it everywhere: its enclosure and paths, its viewing places, its visits and
// their pay, its prices in its panel and its place in the office's list.
#include "park/ParkTable.h"
#include "engine/scene/Scene.h"
#include "engine/ui/BarChart.h"
#include "engine/ui/Widgets.h"
#include "numbers/NumberFormatter.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "simulation/CharacterMovementHandler.h"
#include "support/PlayFixture.h"
#include "support/ThirteenIslands.h"
#include "upgrades/UpgradeSystem.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::ThirteenIslands;

// Starts a whole park from a table of thirteen islands and follows the last one through the scene,
// the office, its own panel and its visits. Each test first saves any progress it needs, then
// calls StartWith, which builds the park and sets gm, and from there acts through the GameManager
// as the buttons would. Results are read back from the widgets, the saved keys and the session's
// statistics. Islands are counted from 0 in the lists but from 1 as panel items and in saved keys,
// so index 12 and item 13 are the same island.
std::string Text(const engine::Object* o) {
    return o->GetComponent<engine::Text>()->text;
}

class ThirteenIslandsTest : public ::testing::Test {
protected:
    // Progress that the park should find has to be in play.own before this call, and gm is null
    // until it returns.
    void StartWith(std::int32_t open, const char* balance) {
        testing::StartPark(play, table, open, balance);
        gm = play.gm;
    }

    // Declared before play, so the table outlives the park that was started from it.
    const ParkTable table = ThirteenIslands();
    testing::PlayFixture play;
    GameManager* gm = nullptr;
};

TEST_F(ThirteenIslandsTest, TheSceneHasTheIslandItsPathsItsPlacesAndItsButton) {
    StartWith(1, "5000");
    ASSERT_EQ(gm->Park().IslandCount(), 13);
    // 13 islands and the three other areas make 16.
    ASSERT_EQ(gm->areas.size(), 16u) << "the islands, the parking lot, the ticket office, the office";
    ASSERT_EQ(gm->animals.size(), 13u);
    ASSERT_EQ(gm->buyIsland.size(), 13u) << "the office lists it";
    EXPECT_EQ(Text(gm->buyIsland[12]->GetObject()->Parent()->Find("Name")), "Koala");
    EXPECT_EQ(gm->areas[12]->GetComponent<UpgradeSystem>()->no, 13);
    EXPECT_EQ(gm->areas[12]->GetComponent<UpgradeSystem>()->objects.size(), 5u);
    EXPECT_EQ(gm->itemNames.size(), 16u);
    EXPECT_EQ(gm->itemNames[12], "Koala");
    // The parking lot and the ticket office come right after the islands, so a thirteenth island
    // moves their panel items to 14 and 15.
    EXPECT_EQ(gm->ParkingPanelItem(), 14);
    EXPECT_EQ(gm->TicketPanelItem(), 15);

    // Its walk, its stands and its way out, and its viewing places.
    engine::Object* paths = play.Scene().Find("Waypoint Manager");
    for (const char* name : {"Cage 13 Path", "Cage 13 Stop Points", "Cage 13 Exit"}) {
        EXPECT_NE(paths->Find(name), nullptr) << name;
    }
    // Ten stands on the path match the ten places of the enclosure's queue checked below.
    EXPECT_EQ(paths->Find("Cage 13 Stop Points")->ChildCount(), 10u);
    engine::Object* visitor = play.Path("Templates/Visitor");
    ASSERT_NE(visitor, nullptr);
    EXPECT_EQ(visitor->GetComponent<CharacterMovementHandler>()->cagePathNames.size(), 13u);
    ASSERT_NE(gm->EnclosureQueue(12), nullptr);
    EXPECT_EQ(gm->EnclosureQueue(12)->size(), 10u);
    EXPECT_EQ(gm->EnclosureQueue(13), nullptr);
    EXPECT_EQ(GameManager::EnclosureQueueName(12), "_13Queue");
}

TEST_F(ThirteenIslandsTest, TheOfficeSellsItAtItsPriceAndThenNoneMore) {
    const std::string price = table.islands[12].islandPrice;
    // The office asks the saved cost of the next area, so it is set to the thirteenth island's
    // price before the park starts with twelve open.
    SavedProgress(play.own).SetLastAreaCost(price);
    StartWith(12, "100000000000000000000");
    gm->OnClickitem(items::office);
    EXPECT_EQ(Text(gm->buyIsland[12]->GetObject()->Child(0)),
              NumberFormatter::Instance().shortNotation(price, false));
    EXPECT_TRUE(gm->buyIsland[12]->interactable);
    gm->OnClickBuyIsland();
    EXPECT_EQ(Preferences(play.own).UnlockLevel(), 13);
    // The balance has 21 digits, more than a 64-bit integer can hold, so the difference is taken
    // on the decimal strings.
    EXPECT_EQ(Preferences(play.own).Score(),
              NumberFormatter::Instance().findDiff("100000000000000000000", price));
    EXPECT_TRUE(gm->areas[12]->ActiveSelf());
    EXPECT_EQ(play.own.GetString(keys::LastAreaCost()), "123456789") << "the table's price after the last";
    gm->OnClickBuyIsland();
    EXPECT_EQ(Preferences(play.own).UnlockLevel(), 13) << "no island past the last row";
    EXPECT_EQ(gm->OpenIslands(), 13);
    gm->OnClickitem(items::office);
    gm->OnSelectTabFromOfficePanel(2);
    EXPECT_EQ(gm->statsVisitsChart->bars.size(), 13u) << "the stats tab's visits, an enclosure each";
}

TEST_F(ThirteenIslandsTest, ItsPanelAsksItsOwnPricesAndItsRowsFollowItsStageKind) {
    // Saved before the start, so the panel opens at level 100 and the visit amount is already 5000
    // x 100 = 500000.
    SavedProgress(play.own).SetItemLevel(13, 100);
    StartWith(13, "100000000000");
    gm->OnClickitem(13);
    ASSERT_TRUE(gm->upgradePanel->ActiveSelf());
    EXPECT_EQ(gm->itemName->text, "Koala");
    EXPECT_EQ(Text(gm->UEB1upgrade->GetObject()->Child(1)), "77.70 T(s)") << "777 a level, at level 100";
    EXPECT_EQ(play.own.GetString(keys::VisitAmount(13)), "500000") << "5000 a visit a level";
    EXPECT_TRUE(gm->UEB3upgrade->interactable) << "a five-stage kind: its first animal at level 100";
    gm->OnClickUpdateItemLevel();
    // 100000000000 less the 77700 of one level. The visit amount then follows level 101: 5000 x
    // 101 = 505000.
    EXPECT_EQ(Preferences(play.own).Score(), "99999922300");
    EXPECT_EQ(play.own.GetString(keys::VisitAmount(13)), "505000");
}

TEST_F(ThirteenIslandsTest, VisitorsGoThereAndEachVisitPaysItsOwnAmount) {
    StartWith(13, "0");
    const ParkStatistics& stats = gm->statistics;
    // The size is tested before visits[12] is read, because the list may still be shorter than
    // thirteen. Visitors choose for themselves, so the test waits for two visits there, up to the
    // limit of 1800.
    ASSERT_TRUE(play.RunUntil(
        [&] { return stats.Session().visits.size() >= 13 && stats.Session().visits[12] >= 2; }, 1800.0))
        << "visitors choose among all thirteen enclosures";

    // With nothing bought, every visit paid its enclosure's amount at level 1.
    std::string paid = "0";
    // Every enclosure is added up, not just the new one, because the statistics keep one total for
    // all visits. An island paid by another row's amount would make the sums differ.
    for (std::size_t e = 0; e < stats.Session().visits.size(); ++e) {
        paid = NumberFormatter::Instance().findSum(
            paid, NumberFormatter::Instance().findmultiply(table.islands[e].visitAmount,
                                                           std::to_string(stats.Session().visits[e])));
    }
    EXPECT_EQ(stats.Session().earned[static_cast<std::size_t>(IncomeSource::Visits)], paid);
}

} // namespace
} // namespace parkhaven
