// The stage sets of the parking lot and the ticket office: one model shown by level.
#include "support/PanelFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Checks which model of a stage set is shown for a level, by reading the active flags of the set's
// children in order. Each park is a fresh PanelFixture whose levels are saved under the item's
// number before Start, then changed through the manager's panel: open an item, buy, close.
// Comparing the whole list, not one child, also catches a second model left showing.
std::vector<bool> Shown(const engine::Object* set) {
    std::vector<bool> shown;
    for (const engine::Object* child : set->Children()) {
        shown.push_back(child->ActiveSelf());
    }
    return shown;
}

TEST(EliteUpdateSystemTest, OneModelByLevelAndRowOneClosedByTheLastOfFive) {
    struct Case {
        int item; // 101: five models, 102: three
        int level;
        std::vector<bool> shown;
        bool rowOneDone;
    };
    const Case cases[] = {
        {101, 0, {true, false, false, false, false}, false},
        {101, 30, {false, true, false, false, false}, false},
        {101, 150, {false, false, false, true, false}, false},
        {101, 200, {false, false, false, false, true}, true}, // the last model and row 1's end at once
        {101, 500, {false, false, false, false, true}, true},
        {102, 60, {false, false, true}, false},
        {102, 500, {false, false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.item << " at level " << c.level);
        PanelFixture park;
        park.store.SetInt(std::to_string(c.item), c.level);
        park.Start();
        engine::Object* set =
            park.gm->areas[c.item == 101 ? PanelFixture::islands : PanelFixture::islands + 1].Get();
        // Checked before the panel is opened, so the saved level alone must have chosen the model
        // by the end of Start.
        EXPECT_EQ(Shown(set), c.shown);
        // Row one's state belongs to the open panel, so the item has to be opened before it is
        // read.
        park.gm->OnClickitem(c.item);
        EXPECT_EQ(park.RowDone(1), c.rowOneDone);
    }
}

TEST(EliteUpdateSystemTest, TheParkingLotFollowsEachPurchaseTheTicketOfficeItsNextOpening) {
    PanelFixture park;
    park.SetBalance("100000000");
    // Both items start one purchase short of their next model, so a single buy each shows when the
    // set reacts.
    park.store.SetInt("101", 24);
    park.store.SetInt("102", 49);
    park.Start();
    GameManager& gm = *park.gm;
    engine::Object* parking = gm.areas[PanelFixture::islands].Get();
    engine::Object* ticket = gm.areas[PanelFixture::islands + 1].Get();

    gm.OnClickitem(101);
    gm.OnClickUpdateItemLevel();
    EXPECT_TRUE(parking->Child(1)->ActiveSelf());
    gm.OnCloseUpgradePanel();

    gm.OnClickitem(102);
    gm.OnClickUpdateItemLevel();
    EXPECT_TRUE(ticket->Child(1)->ActiveSelf()) << "not yet";
    gm.OnCloseUpgradePanel();
    // Opening the item again is what brings the third model in.
    gm.OnClickitem(102);
    EXPECT_EQ(Shown(ticket), (std::vector<bool>{false, false, true}));

    // A negative level in a damaged save leaves the models as they are.
    park.store.SetInt("101", -5);
    // Called directly, as the manager would not save such a level by itself. The second model,
    // shown since the purchase, must stay.
    parking->GetComponent<EliteUpdateSystem>()->LevelUpdated("101");
    EXPECT_TRUE(parking->Child(1)->ActiveSelf());
}

// Counts its object's switching on and off.
class Switches final : public engine::BehaviourOf<Switches> {
public:
    int on = 0, off = 0;
    void OnEnable() override { ++on; }
    void OnDisable() override { ++off; }
};

TEST(EliteUpdateSystemTest, AModelThatStaysShownIsNeverSwitchedOffAndOnAgain) {
    // Levels that show the first, second, fourth and fifth model.
    for (const int level : {0, 30, 150, 500}) {
        SCOPED_TRACE(::testing::Message() << "the parking lot at level " << level);
        PanelFixture park;
        park.SetBalance("100000000");
        park.store.SetInt("101", level);
        park.Start();
        engine::Object* set = park.gm->areas[12].Get();
        std::vector<Switches*> models;
        for (engine::Object* model : set->Children()) {
            // Added after Start, so switching during start-up is not counted. A component added to
            // a shown model gets its OnEnable once, which is the 1 expected below; on a hidden
            // model the count stays 0.
            models.push_back(model->AddComponent<Switches>());
        }
        const std::vector<bool> shown = Shown(set);
        park.gm->OnClickitem(101);
        park.gm->OnCloseUpgradePanel();
        park.gm->OnClickitem(101);
        // The same level once more: a set that hid every model and then showed the right one would
        // pass the list check but leave an off count of 1.
        set->GetComponent<EliteUpdateSystem>()->LevelUpdated("101");
        EXPECT_EQ(Shown(set), shown);
        for (const Switches* m : models) {
            EXPECT_EQ(m->off, 0);
            EXPECT_EQ(m->on, m->GetObject()->ActiveSelf() ? 1 : 0);
        }
    }
}

} // namespace
} // namespace parkhaven
