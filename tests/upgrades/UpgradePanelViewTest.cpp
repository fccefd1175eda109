// The upgrade panel's presenter with no controller: the level bar between its milestones, the
// rows' prices, done and lock lines, the note shown again, and the panel emptied on closing.
#include "upgrades/UpgradePanelView.h"

#include "content/Builder.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Tests the panel's presenter against real widgets in a scene, with no engine, store or manager.
// The view is constructed over a fields struct that is still empty, and SetUp then fills that
// struct, partly through the view's own RowOf, so the view has to read the fields at each call.
// Tests call the view's methods and look at the widgets for the result. Several checks reach a
// text or picture by its child position, so the order in which SetUp creates children matters.
class UpgradePanelViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        content::Builder b(scene);
        // One layout serves every widget, since no test looks at positions.
        const content::Layout box = content::Layout::At({0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 50.0f});
        engine::Object* canvas = b.Canvas();
        engine::Object* panel = b.Widget("Panel", canvas, box);
        f.upgradePanel = panel;
        f.itemName = b.Label("Name", panel, box, "");
        f.itemDetail = b.Label("Detail", panel, box, "");
        f.itemImage = b.Picture("Image", panel, box, "");
        f.itemLevelText = b.Label("Own Level", panel, box, "");
        engine::Object* bar = b.Widget("Bar", panel, box);
        f.UpgradeLevelFillImage = b.Bar("Fill", bar, box, 0.0f);
        f.lastLevelText = b.Label("Last", panel, box, "");
        f.NextLevelText = b.Label("Next", panel, box, "");
        // Three groups of four cells, each cell with its text as first child. SetInfoLabel(1, 3,
        // ...) therefore lands in Elements[1], Child(3), Child(0).
        for (int g = 0; g < 3; ++g) {
            engine::Object* group = b.Widget("Group " + std::to_string(g), panel, box);
            for (int c = 0; c < 4; ++c) {
                b.Label("Text", b.Widget("Info " + std::to_string(c), group, box), box, "");
            }
            f.Elements.emplace_back(group);
        }
        for (int row = 1; row <= 3; ++row) {
            engine::Object* r = b.Widget("Row " + std::to_string(row), panel, box);
            // What is assigned through this row ends up in the numbered fields of f, which is why
            // the tests can read f.UEB2icon or f.UEB3icon afterwards.
            const UpgradePanelView::Row refs = view.RowOf(row);
            refs.icon = b.Picture("Icon", r, box, "");
            refs.title = b.Label("Title", r, box, "");
            refs.details = b.Label("Details", r, box, "");
            engine::Button* buy = b.Button("Buy", r, box, "");
            // The coin goes in before the price: PriceOf takes the button's second child as the
            // price text.
            b.Picture("Coin", buy->GetObject(), box, "coin");
            b.Label("Price", buy->GetObject(), box, "");
            refs.upgrade = buy;
            refs.done = b.Button("Done", r, box, "Done");
            refs.done->GetObject()->SetActive(false);
        }
        f.UEB2lock = b.Label("Lock 2", panel, box, "");
        f.UEB3lock = b.Label("Lock 3", panel, box, "");
        // Row icons are chosen by index in this list, so 1 is "person" and the 7 used below is out
        // of range.
        f.ElementIcons = {"star", "person", "heart"};
        f.itemNames = {"Rabbit"};
        f.itemImages = {"rabbit"};
        f.itemDetails = {"Soft"};
        engine::Object* note = b.Widget("Note", canvas, box);
        // Picture first, line second: the note is checked by these positions.
        b.Picture("Picture", note, box, "");
        b.Label("Line", note, box, "");
        note->SetActive(false);
        f.notEnoughCoins = note;
    }

    std::string PriceOf(int row) const {
        return view.RowOf(row).upgrade->GetObject()->Child(1)->GetComponent<engine::Text>()->text;
    }

    // Declared in order of need: the fields refer to objects of the scene, and the view is
    // constructed from the fields. Members are destroyed in reverse, so the view goes first and
    // the scene last.
    engine::Scene scene{"Upgrade Panel"};
    UpgradePanelFields f;
    UpgradePanelView view{f};
};

TEST_F(UpgradePanelViewTest, TheLevelBarFillsBetweenTheMilestonesAroundTheLevel) {
    struct Case {
        std::int32_t level;
        const char* from;
        const char* to;
        float fill;
    };
    // The fill is the share of the way between two milestones: 24 of 25 is 0.96, 150 is halfway
    // from 100 to 200, and 999 gives 249 / 250 = 0.996. A level that is itself a milestone opens
    // the next span, so 25 reads as empty, not full.
    for (const Case& c : {Case{0, "Level 0", "Level 25", 0.0f}, Case{24, "Level 0", "Level 25", 0.96f},
                          Case{25, "Level 25", "Level 50", 0.0f}, Case{150, "Level 100", "Level 200", 0.5f},
                          Case{999, "Level 750", "Level 1000", 0.996f}}) {
        SCOPED_TRACE(c.level);
        // The two numbers differ on purpose: the first is only for the level text, the second
        // places the bar.
        view.ShowLevel(c.level + 1, c.level);
        EXPECT_EQ(f.itemLevelText->text, "Level " + std::to_string(c.level + 1));
        EXPECT_EQ(f.lastLevelText->text, c.from);
        EXPECT_EQ(f.NextLevelText->text, c.to);
        EXPECT_NEAR(f.UpgradeLevelFillImage->fillAmount, c.fill, 1e-6f);
    }
    // The bar's expected values here are those left by the loop's last case, level 999, so that
    // case has to stay last.
    view.ShowLevel(5000, 5000);
    EXPECT_EQ(f.itemLevelText->text, "Level 5000");
    EXPECT_EQ(f.NextLevelText->text, "Level 1000") << "from level 1000 on the bar stays as it was";
    EXPECT_NEAR(f.UpgradeLevelFillImage->fillAmount, 0.996f, 1e-6f);

    // Hiding the bar also swaps row one's buy button for its done button, and showing it swaps
    // them back.
    view.ShowLevelBar(false);
    EXPECT_FALSE(f.UpgradeLevelFillImage->GetObject()->Parent()->ActiveSelf());
    EXPECT_TRUE(f.UEB1upgradeDone->GetObject()->ActiveSelf());
    EXPECT_FALSE(f.UEB1upgrade->GetObject()->ActiveSelf());
    view.ShowLevelBar(true);
    EXPECT_TRUE(f.UpgradeLevelFillImage->GetObject()->Parent()->ActiveSelf());
    EXPECT_FALSE(f.UEB1upgradeDone->GetObject()->ActiveSelf());
}

TEST_F(UpgradePanelViewTest, RowsShowTheirPricesLocksAndDoneAndClosingEmptiesThem) {
    view.ShowEntry(0);
    // Leaves group 1 as the only active group.
    view.ShowKind(1);
    view.SetRowTexts(2, "Add Security", "Guards", 1);
    view.SetRowTexts(3, "Cameras", "Watching", 7); // an icon the panel lacks shows none
    // Prices and balances come as strings of digits. One coin short disables the button, while a
    // balance equal to the price is enough.
    view.ShowAffordablePrice(2, "25000000", "24999999");
    EXPECT_EQ(PriceOf(2), "25.00 M(s)");
    EXPECT_FALSE(f.UEB2upgrade->interactable);
    view.ShowAffordablePrice(2, "25000000", "25000000");
    EXPECT_TRUE(f.UEB2upgrade->interactable);
    EXPECT_EQ(f.itemName->text, "Rabbit");
    EXPECT_EQ(f.itemImage->sprite, "rabbit");
    EXPECT_EQ(f.UEB2icon->sprite, "person");
    EXPECT_EQ(f.UEB3icon->sprite, "");
    EXPECT_EQ(std::vector<bool>(
                  {f.Elements[0]->ActiveSelf(), f.Elements[1]->ActiveSelf(), f.Elements[2]->ActiveSelf()}),
              std::vector<bool>({false, true, false}));
    view.SetInfoLabel(1, 3, "Parked 4");
    view.SetInfoLabel(5, 0, "no such group"); // ignored
    EXPECT_EQ(f.Elements[1]->Child(3)->Child(0)->GetComponent<engine::Text>()->text, "Parked 4");

    // The lock lines: clamped to what a save holds, none on row 1 or on a done row.
    view.SetRowUnlock(2, 100);
    // Five billion does not fit a signed 32-bit level, so the line shows the largest value that
    // does.
    view.SetRowUnlock(3, 5'000'000'000);
    // Row 1 takes no lock level: the 7 is dropped and RowUnlocksAt(1) stays 0.
    view.SetRowUnlock(1, 7);
    EXPECT_EQ(f.UEB2lock->text, "Unlocks at level 100");
    EXPECT_EQ(f.UEB3lock->text, "Unlocks at level 2147483647");
    EXPECT_EQ(view.RowUnlocksAt(2), 100);
    EXPECT_EQ(view.RowUnlocksAt(1), 0);
    // Finishing the row clears both the text and the stored level, and the later SetRowUnlock(2,
    // 300) must not bring the line back.
    view.SetRowDone(2, true);
    EXPECT_EQ(f.UEB2lock->text, "");
    EXPECT_EQ(view.RowUnlocksAt(2), 0);
    view.SetRowUnlock(2, 300);
    EXPECT_EQ(f.UEB2lock->text, "") << "a done row has nothing left to unlock";

    view.ShowNote("Not enough coins yet!", "coin");
    EXPECT_TRUE(f.notEnoughCoins->ActiveSelf());
    EXPECT_EQ(f.notEnoughCoins->Child(0)->GetComponent<engine::Image>()->sprite, "coin");
    EXPECT_EQ(f.notEnoughCoins->Child(1)->GetComponent<engine::Text>()->text, "Not enough coins yet!");

    // Row 3 still has its lock at this point, so the checks show that Clear drops the stored level
    // together with the text.
    view.Clear();
    EXPECT_EQ(f.itemName->text, "");
    EXPECT_EQ(f.itemImage->sprite, "");
    EXPECT_EQ(f.UEB2title->text, "");
    EXPECT_EQ(f.UEB2icon->sprite, "");
    EXPECT_EQ(PriceOf(2), "");
    EXPECT_EQ(f.UEB3lock->text, "");
    EXPECT_EQ(view.RowUnlocksAt(3), 0);
    EXPECT_FALSE(f.Elements[1]->ActiveSelf());
    EXPECT_TRUE(f.upgradePanel->ActiveSelf()) << "the controller hides the panel itself";
}

} // namespace
} // namespace parkhaven
