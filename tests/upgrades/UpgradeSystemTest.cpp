// An enclosure's stage set: stages by level, the camera flight on a stage reached, the closing of row 1.
#include "support/PanelFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Each case starts a new park from a saved level, so the stages come from loading and no upgrade
// is bought.
TEST(UpgradeSystemTest, StagesByLevelAndTheClosingOfRowOne) {
    struct Case {
        int enclosure, level;
        int shown; // stages 0 .. shown - 1 are active
        bool rowOneDone;
    };
    // Levels sit on both sides of a threshold: enclosure 1 shows one stage at 24 and two at 25.
    // Row 1 closes only with the last stage, at 1000 for enclosure 1 and 200 for enclosure 7, and
    // level 5000 adds nothing more.
    const Case cases[] = {
        {1, 0, 1, false},   {1, 1, 1, false},   {1, 24, 1, false},   {1, 25, 2, false},
        {1, 300, 6, false}, {1, 999, 9, false}, {1, 1000, 10, true}, {7, 0, 1, false},
        {7, 100, 4, false}, {7, 199, 4, false}, {7, 200, 5, true},   {7, 5000, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "enclosure " << c.enclosure << " level " << c.level);
        PanelFixture park;
        // Unlock level and enclosure level must be in the store before Start, since the islands
        // are opened there.
        Preferences(park.store).SetUnlockLevel(PanelFixture::islands);
        park.store.SetInt(std::to_string(c.enclosure), c.level);
        park.Start();
        park.Step(); // the islands opened at start start their stage sets
        std::vector<bool> expected(
            static_cast<std::size_t>(StandardPark().Island(c.enclosure)->stageKind.stages), false);
        // shown must not exceed the stage count, or the fill would run past the end of the vector.
        std::fill(expected.begin(), expected.begin() + c.shown, true);
        EXPECT_EQ(park.Stages(c.enclosure), expected);

        park.gm->OnClickitem(c.enclosure);
        EXPECT_EQ(park.RowDone(1), c.rowOneDone);
        EXPECT_EQ(park.LevelBarShown(), !c.rowOneDone);
    }
}

TEST(UpgradeSystemTest, ReachingAStageFliesTheCameraThereAndHidesThePanel) {
    PanelFixture park;
    park.SetBalance("10000000");
    // One level short of 25, so a single upgrade reaches the second stage, index 1.
    park.store.SetInt("1", 24);
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(1);
    gm.OnClickUpdateItemLevel();
    EXPECT_EQ(park.Stages(1)[1], true);
    EXPECT_TRUE(park.Focus()->Enabled());
    EXPECT_EQ(park.Focus()->obj.GetObject(), gm.animals[0]->Child(0));
    EXPECT_FALSE(gm.upgradePanel->ActiveSelf());
    EXPECT_FALSE(GameManager::isPanelOpen);
    EXPECT_TRUE(gm.isAnimalsPanelOpen) << "only the panel itself is hidden";

    // Clearing the focus by hand means the later check can only fail if the second upgrade starts
    // a flight.
    park.Focus()->SetEnabled(false);
    park.Focus()->obj = nullptr;
    gm.OnClickitem(1);
    gm.OnClickUpdateItemLevel(); // 25 to 26: no stage reached
    EXPECT_FALSE(park.Focus()->Enabled());
    EXPECT_TRUE(gm.upgradePanel->ActiveSelf());
}

} // namespace
} // namespace parkhaven
