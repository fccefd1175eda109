// The item upgrade panel: opening, row 1's prices and purchase, the level bar and closing, the
// item's own level, and what a grey buy button says when pressed.
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "profile/SavedKeys.h"
#include "support/PanelFixture.h"
#include "support/PlayFixture.h"
#include "ui/Tutorials.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace parkhaven {
namespace {

using testing::PanelFixture;

TEST(UpgradePanelTest, FirstOpeningOfEnclosureOne) {
    PanelFixture park;
    park.Start();
    park.HideTutorial(); // the opening's, which another tutorial would wait for
    GameManager& gm = *park.gm;
    gm.OnClickitem(1);

    EXPECT_EQ(park.TutorialShown(), 3);
    EXPECT_EQ(park.store.GetInt("t1"), 1);
    EXPECT_EQ(park.store.GetString("1AVA"), "12");
    EXPECT_EQ(park.Info(0, 2), "12");
    EXPECT_EQ(park.Info(0, 0), "5") << "queue places";
    EXPECT_EQ(park.Info(0, 1), "1") << "animals";
    EXPECT_EQ(park.RowTitle(1), "Upgrade Animal1 Cage");
    EXPECT_EQ(gm.UEB1details->text, "Increase Ticket Price");
    EXPECT_EQ(gm.UEB1icon->sprite, "icon0");
    EXPECT_EQ(park.RowPrice(1), "1500 ");
    EXPECT_TRUE(park.RowClickable(1));
    EXPECT_EQ(park.RowTitle(2), "Expand Queue");
    EXPECT_EQ(park.RowTitle(3), "Increase Animals");
    EXPECT_EQ(park.RowPrice(2), "Update Level");
    EXPECT_EQ(park.RowPrice(3), "Update Level");
    EXPECT_FALSE(park.RowClickable(2));
    EXPECT_EQ(gm.lastLevelText->text, "Level 0");
    EXPECT_EQ(gm.NextLevelText->text, "Level 25");
    EXPECT_EQ(gm.UpgradeLevelFillImage->fillAmount, 0.0f);
    EXPECT_EQ(gm.itemName->text, "Animal1");
    EXPECT_EQ(gm.itemImage->sprite, "picture0");
    EXPECT_TRUE(GameManager::isPanelOpen);
    EXPECT_TRUE(gm.isAnimalsPanelOpen);
    EXPECT_TRUE(gm.upgradePanel->ActiveSelf());
    EXPECT_TRUE(gm.camBtn->ActiveSelf());
    EXPECT_TRUE(gm.Elements[0]->ActiveSelf());

    gm.OnCloseUpgradePanel();
    park.HideTutorial();
    gm.OnClickitem(1);
    EXPECT_EQ(park.TutorialShown(), -1) << "the hint shows once";
}

struct RowOneCase {
    int item;        // tapped
    int panelItem;   // currentItemSelected afterwards
    const char* key; // level key
    const char* amountKey;
    const char *price, *amountAfter, *nextPrice;
    const char* title;
};

TEST(UpgradePanelTest, RowOnePricesAndPurchaseOfEveryKind) {
    const RowOneCase cases[] = {
        {1, 1, "1", "1AVA", "1500", "24", "3000", "Upgrade Animal1 Cage"},
        {7, 7, "7", "7AVA", "10500", "168", "21000", "Upgrade Animal7 Cage"},
        {101, 13, "101", "101LA", "10000", "20", "20000", "Upgrade Parking Lot"},
        {102, 14, "102", "102TA", "7000", "40", "14000", "Upgrade Ticket Office"},
    };
    const NumberFormatter& f = NumberFormatter::Instance();
    for (const RowOneCase& c : cases) {
        SCOPED_TRACE(c.item);
        PanelFixture park;
        park.SetBalance("50000");
        park.Start();
        park.gm->OnClickitem(c.item);
        EXPECT_EQ(park.gm->currentItemSelected, c.panelItem);
        EXPECT_EQ(park.RowTitle(1), c.title);
        EXPECT_EQ(park.RowPrice(1), f.shortNotation(c.price, false));

        ASSERT_TRUE(park.RowButton(1)->Click());
        EXPECT_EQ(park.Balance(), f.findDiff("50000", c.price));
        EXPECT_EQ(park.store.GetInt(c.key), 2) << "the first purchase stores level 2";
        EXPECT_EQ(park.store.GetString(c.amountKey), c.amountAfter);
        EXPECT_EQ(park.RowPrice(1), f.shortNotation(c.nextPrice, false));
        EXPECT_EQ(park.gm->UpgradeLevelFillImage->fillAmount, 2.0f / 25.0f);
    }
}

TEST(UpgradePanelTest, RowOneFollowsTheBalanceAndRefusesWhatItCannotCover) {
    // A balance equal to the price buys; one coin less does not, whatever calls the handler.
    const std::pair<int, const char*> kinds[] = {{1, "1500"}, {101, "10000"}, {102, "7000"}};
    const NumberFormatter& f = NumberFormatter::Instance();
    for (const auto& [item, price] : kinds) {
        SCOPED_TRACE(item);
        PanelFixture park;
        park.SetBalance(f.findDiff(price, "1"));
        park.Start();
        park.gm->OnClickitem(item);
        EXPECT_FALSE(park.RowClickable(1));
        park.gm->OnClickUpdateItemLevel();
        EXPECT_EQ(park.Balance(), f.findDiff(price, "1")) << "nothing is paid out";
        EXPECT_FALSE(park.store.HasKey(item > 100 ? std::to_string(item) : "1"));
        EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Info, "Not enough coins"));
        EXPECT_TRUE(park.gm->notEnoughCoins->ActiveSelf()) << "the player is told too";

        // An income that makes up the difference re-prices the open panel.
        park.SetBalance(price);
        park.gm->UpdateCoins();
        EXPECT_TRUE(park.RowClickable(1));
        park.gm->OnClickUpdateItemLevel();
        park.gm->OnClickUpdateItemLevel(); // the second click of the same frame finds 0 coins
        EXPECT_EQ(park.Balance(), "0");
        EXPECT_EQ(park.store.GetInt(item > 100 ? std::to_string(item) : "1"), 2);
        EXPECT_FALSE(park.RowClickable(1));
    }
}

TEST(UpgradePanelTest, LevelBarSegments) {
    struct Case {
        int level;
        const char *last, *next;
        float fill;
    };
    const Case cases[] = {
        {0, "Level 0", "Level 25", 0.0f},
        {24, "Level 0", "Level 25", 24.0f / 25},
        {25, "Level 25", "Level 50", 0.0f},
        {49, "Level 25", "Level 50", 24.0f / 25},
        {75, "Level 50", "Level 100", 0.5f},
        {150, "Level 100", "Level 200", 0.5f},
        {250, "Level 200", "Level 300", 0.5f},
        {399, "Level 300", "Level 400", 0.99f},
        {400, "Level 400", "Level 500", 0.0f},
        {625, "Level 500", "Level 750", 0.5f},
        {999, "Level 750", "Level 1000", 249.0f / 250},
        {-7, "Level 0", "Level 25", 0.0f}, // a damaged save reads as level 0
    };
    PanelFixture park;
    park.Start();
    for (const Case& c : cases) {
        park.store.SetInt("3", c.level);
        park.gm->itemLevelBar(3);
        EXPECT_EQ(park.gm->lastLevelText->text, c.last) << c.level;
        EXPECT_EQ(park.gm->NextLevelText->text, c.next) << c.level;
        EXPECT_FLOAT_EQ(park.gm->UpgradeLevelFillImage->fillAmount, c.fill) << c.level;
    }
    park.store.SetInt("3", 1000);
    park.gm->itemLevelBar(3);
    EXPECT_EQ(park.gm->lastLevelText->text, "Level 0") << "from 1000 on the bar is left as it was";
}

engine::Button* RowButton(const GameManager& gm, int row) {
    return (row == 1 ? gm.UEB1upgrade : row == 2 ? gm.UEB2upgrade : gm.UEB3upgrade).Get();
}

// Rows 2 and 3 that the item's level does not allow yet say which level unlocks them, and a
// press on any grey buy button says why it is grey for a moment: that level, or that the
// balance does not cover the price. The item's own level shows on the panel.
TEST(UpgradePanelTest, AGreyRowSaysWhatUnlocksItAndAPressOnItSaysWhy) {
    const struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::int32_t>> keys;
        std::string balance;
        int item;
        const char *row2, *row3; // the lock lines; "" for a row on sale or done
        int pressed;             // a grey row pressed, and the note it shows
        const char* note;
        const char* level;
    } cases[] = {
        {"a fresh ten-stage enclosure",
         {},
         "5000",
         1,
         "Unlocks at level 200",
         "Unlocks at level 500",
         2,
         "Unlocks at level 200",
         "Level 1"},
        {"a five-stage enclosure at its first step",
         {{"7", 40}},
         "1000000000",
         7,
         "",
         "Unlocks at level 100",
         3,
         "Unlocks at level 100",
         "Level 40"},
        {"a five-stage enclosure whose step is bought",
         {{"7", 40}, {"7queue", 6}},
         "1000000000",
         7,
         "Unlocks at level 80",
         "Unlocks at level 100",
         2,
         "Unlocks at level 80",
         "Level 40"},
        {"a ten-stage enclosure with every extra",
         {{"2", 1000}, {"2queue", 10}, {"2count", 2}},
         "0",
         2,
         "",
         "",
         0,
         nullptr,
         "Level 1000"},
        {"the parking lot below its guards' level",
         {{"101", 99}},
         "1000000000",
         items::parkingLot,
         "Unlocks at level 100",
         "Unlocks at level 200",
         3,
         "Unlocks at level 200",
         "Level 99"},
        {"the parking lot's guards beyond the balance",
         {{"101", 150}},
         "1000",
         items::parkingLot,
         "",
         "Unlocks at level 200",
         2,
         GameManager::notEnoughCoinsLine,
         "Level 150"},
        {"a fresh ticket office",
         {},
         "5000",
         items::ticketOffice,
         "Unlocks at level 300",
         "Unlocks at level 500",
         3,
         "Unlocks at level 500",
         "Level 1"},
        {"a ticket office saved below level 0",
         {{"102", -5}},
         "1000000000",
         items::ticketOffice,
         "Unlocks at level 300",
         "Unlocks at level 500",
         2,
         "Unlocks at level 300",
         "Level 1"},
        {"a ticket office at the largest level a save holds",
         {{"102", std::numeric_limits<std::int32_t>::max()}},
         "100000000000000000000",
         items::ticketOffice,
         "",
         "",
         1,
         GameManager::noHigherLevelLine,
         "Level 2147483647"},
        {"the ticket office past its last counter step",
         {{"102", 600}, {"102time", 7}, {"102count", 1}},
         "0",
         items::ticketOffice,
         "Unlocks at level 900",
         "Unlocks at level 1000",
         1,
         GameManager::notEnoughCoinsLine,
         "Level 600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::PlayFixture park;
        park.own.SetInt(SavedProgress::FlagKey(TutorialFlag::Opening), 1);
        for (const auto& [key, value] : c.keys) {
            park.own.SetInt(key, value);
        }
        park.Start();
        GameManager& gm = *park.gm;
        Preferences::Instance().SetScore(c.balance);
        gm.OnClickitem(c.item);
        EXPECT_EQ(gm.UEB2lock->text, c.row2);
        EXPECT_EQ(gm.UEB3lock->text, c.row3);
        EXPECT_EQ(gm.itemLevelText->text, c.level);
        if (!c.note) {
            continue;
        }
        engine::Button* grey = RowButton(gm, c.pressed);
        ASSERT_FALSE(grey->interactable);
        const std::string balance = Preferences::Instance().Score();
        EXPECT_FALSE(grey->Press()) << "a press it cannot take";
        EXPECT_TRUE(gm.notEnoughCoins->ActiveSelf());
        EXPECT_EQ(gm.notEnoughCoins->Child(1)->GetComponent<engine::Text>()->text, c.note);
        EXPECT_EQ(Preferences::Instance().Score(), balance) << "and nothing bought";
        park.Run(2.1);
        EXPECT_FALSE(gm.notEnoughCoins->ActiveSelf()) << "for a moment";
    }
}

// A purchase the balance does not cover says so, in the same note, after a lock's line.
TEST(UpgradePanelTest, TheNoteOfACoverlessPurchaseSaysCoinsAfterALocksLine) {
    testing::PlayFixture park;
    park.own.SetInt("7", 40);
    park.Start();
    GameManager& gm = *park.gm;
    Preferences::Instance().SetScore("10");
    gm.OnClickitem(7);
    RowButton(gm, 3)->Press();
    ASSERT_EQ(gm.notEnoughCoins->Child(1)->GetComponent<engine::Text>()->text, "Unlocks at level 100");
    ASSERT_TRUE(RowButton(gm, 2)->CanClick()) << "on sale, whatever the balance";
    RowButton(gm, 2)->Press();
    EXPECT_EQ(gm.notEnoughCoins->Child(1)->GetComponent<engine::Text>()->text,
              GameManager::notEnoughCoinsLine);
    EXPECT_EQ(gm.notEnoughCoins->Child(0)->GetComponent<engine::Image>()->sprite, "coin");
}

TEST(UpgradePanelTest, ClosingEmptiesThePanelAndClearsItsFlags) {
    PanelFixture park;
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(2);
    gm.OnCloseUpgradePanel();
    for (int g = 0; g < 3; ++g) {
        EXPECT_FALSE(gm.Elements[g]->ActiveSelf());
    }
    EXPECT_EQ(gm.itemName->text, "");
    EXPECT_EQ(gm.itemImage->sprite, "");
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(park.RowTitle(r), "");
        EXPECT_EQ(park.RowPrice(r), "");
    }
    EXPECT_EQ(gm.UEB3icon->sprite, "");
    EXPECT_FALSE(GameManager::isPanelOpen);
    EXPECT_FALSE(gm.upgradePanel->ActiveSelf());
    EXPECT_FALSE(gm.isAnimalsPanelOpen || gm.isParkingPanelOpen || gm.isTicketingPanelOpen);
    EXPECT_EQ(gm.currentItemSelected, 2) << "the item opened last is kept";
}

// The enclosure's tutorial explains its panel and points at its buttons: however the panel goes
// (its close button, the back key, the close-up camera, hidden by the flight to a stage reached),
// the dialog and its hand go with it, and the tutorial is not shown again.
TEST(UpgradePanelTest, TheEnclosuresTutorialGoesWithItsPanel) {
    const struct Case {
        const char* how;
        std::function<void(GameManager&)> close;
    } cases[] = {
        {"its close button", [](GameManager& gm) { gm.OnCloseUpgradePanel(); }},
        {"the back key", [](GameManager& gm) { gm.OnBackKey(); }},
        {"the close-up camera", [](GameManager& gm) { gm.OnClickRotatingCamera(); }},
        {"a stage reached", [](GameManager& gm) { gm.OnClickUpdateItemLevel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        testing::PlayFixture park;
        park.own.SetInt(SavedProgress::FlagKey(TutorialFlag::Opening), 1);
        park.own.SetInt("1", 24); // the next level reaches a stage
        park.own.SetString(keys::profileScore, "100000");
        park.Start();
        GameManager& gm = *park.gm;
        Tutorials& tutorials = *gm.tutorials;
        gm.OnClickitem(1);
        gm.OnClickCloseTutorials(); // "Tap this button to buy the next level", with its hand
        ASSERT_EQ(tutorials.Index, 3);
        const engine::Object* hand = tutorials.handsParent->Child(3);
        ASSERT_TRUE(hand->ActiveSelf());
        c.close(gm);
        park.Run(0.1);
        EXPECT_FALSE(tutorials.IsShowing());
        EXPECT_FALSE(hand->ActiveSelf());
        EXPECT_EQ(park.own.GetInt(SavedProgress::FlagKey(TutorialFlag::FirstEnclosurePanel)), 1);
        gm.OnClickCloseRotatingCamera();
        gm.OnClickitem(1);
        EXPECT_FALSE(tutorials.IsShowing()) << "shown once";
    }
}

TEST(UpgradePanelTest, APanelOpenedOverAHiddenOneShowsAndPricesOnlyItsOwnKind) {
    // A stage reached hides the enclosure's panel without closing it; the parking lot's panel
    // opened next shows the parking lot's information only, priced as the parking lot.
    PanelFixture park;
    park.SetBalance("100000");
    park.store.SetInt("1", 24);
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(1);
    gm.OnClickUpdateItemLevel(); // level 25: the camera flies to the new stage, the panel hides
    ASSERT_FALSE(gm.upgradePanel->ActiveSelf());
    gm.OnClickitem(101);
    gm.AddParkingAmount();
    EXPECT_EQ(park.RowPrice(1), "10.00 T(s)");
    EXPECT_FALSE(gm.isAnimalsPanelOpen);
    EXPECT_FALSE(gm.Elements[0]->ActiveSelf());
    EXPECT_TRUE(gm.Elements[1]->ActiveSelf());
}

TEST(UpgradePanelTest, DamagedSavesAndUnknownItemsDoNotBreakThePanel) {
    PanelFixture park;
    park.Start();
    for (int item : {0, -3, 13, 15, 99, 106}) {
        park.gm->OnClickitem(item);
        EXPECT_FALSE(GameManager::isPanelOpen) << item;
    }
    EXPECT_TRUE(
        engine::Log::Instance().Contains(engine::LogLevel::Warning, "No upgrade panel entry for item 99"));
}

// A stored level below 0 counts as level 1 (priced, bought and shown so), with one warning for
// the value however often the panel reads it; the largest level a save holds closes the button.
TEST(UpgradePanelTest, LevelsBelowZeroAndAtTheLargestValue) {
    struct Case {
        int item;
        std::int32_t stored;
        const char* price;
        bool clickable;
        std::int32_t afterPress;
        int warnings; // of the stored value, after two openings, a purchase and the re-pricing
    };
    const Case cases[] = {
        {2, -40, "3000 ", true, 2, 1},
        {items::ticketOffice, -1, "7000 ", true, 2, 1},
        {2, 2147483647, "6.44 T(s)", false, 2147483647, 0},
        {items::ticketOffice, 2147483647, "15.03 T(s)", false, 2147483647, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " at " + std::to_string(c.stored));
        engine::Log::Instance().Clear();
        PanelFixture park;
        park.SetBalance("100000000000000000000");
        park.store.SetInt(std::to_string(c.item), c.stored);
        park.Start();
        GameManager& gm = *park.gm;
        gm.OnClickitem(c.item);
        gm.OnCloseUpgradePanel();
        gm.OnClickitem(c.item);
        EXPECT_EQ(park.RowPrice(1), c.price);
        EXPECT_EQ(park.RowClickable(1), c.clickable);
        const std::string before = park.Balance();
        gm.OnClickUpdateItemLevel();
        EXPECT_EQ(park.store.GetInt(std::to_string(c.item)), c.afterPress);
        EXPECT_EQ(park.Balance() == before, !c.clickable);
        const std::string warning = "The saved level of item " + std::to_string(c.item) + " is ";
        int warned = 0;
        for (const engine::LogEntry& e : engine::Log::Instance().Entries()) {
            if (e.level == engine::LogLevel::Warning && e.message.find(warning) != std::string::npos) {
                ++warned;
                // Whichever reader comes first, the one warning says how the panel counts it.
                EXPECT_NE(e.message.find("priced and bought as level 1"), std::string::npos) << e.message;
            }
        }
        EXPECT_EQ(warned, c.warnings);
    }
}

} // namespace
} // namespace parkhaven
