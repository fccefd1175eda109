// The islands with no controller: a park of three islands from a table of three, bought one after
// the other at the table's prices, the office's buttons following, and damaged saves repaired.
#include "islands/Islands.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "support/SystemFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// Plays purchases and save repairs against a hand-built scene. The table made here has three
// islands, and its shops open at 0, 2 and 3 open islands. The fixture builds the scene objects
// that table needs, and its Buy repeats the three calls of a purchase: ask the price, open and
// pay, then save the next price and show the park. The tests compare the scene, the saved values,
// the balance and the log after those calls, so a change in Islands can surface in any of the
// four.
ParkTable ThreeIslands() {
    ParkTable park = StandardPark();
    park.islands.resize(3);
    park.priceAfterLastIsland = "999999";
    park.shopsOpenAt = {0, 2, 3};
    return park;
}

// Islands are indexed from 0 throughout: areas, animals and buyIsland at k belong to the same
// island. Index 0 is open from the start, so the first purchase concerns index 1.
class IslandsTest : public testing::SystemFixture {
protected:
    IslandsTest() : SystemFixture("Islands") {
        for (int k = 0; k < 3; ++k) {
            fields.areas.emplace_back(b.Node("Area " + std::to_string(k + 1)));
            engine::Object* group = b.Node("Animals " + std::to_string(k + 1));
            // The enclosure has to be the group's first child, because Newest returns Child(0) as
            // the object the camera should fly to.
            b.Node("Enclosure", group);
            fields.animals.emplace_back(group);
            engine::Object* slot = b.Widget("Island " + std::to_string(k + 1), canvas, box);
            b.Panel("Back", slot, box, {0.5f, 0.5f, 0.5f, 0.5f});
            engine::Button* buy = b.Button("Buy", slot, box, "");
            // The label must stay the first child of the button, since PriceLabel reads Child(0).
            // It starts inactive, but its text can be read all the same.
            b.Label("Price", buy->GetObject(), box, "")->GetObject()->SetActive(false);
            fields.buyIsland.emplace_back(buy);
        }
        // The parking lot's, the ticket office's and the office's areas come after the islands'.
        for (const char* name : {"Parking Area", "Home", "Office Area"}) {
            fields.areas.emplace_back(b.Node(name));
        }
        for (int i = 0; i < 3; ++i) {
            fields.shops.emplace_back(b.Node("Shop " + std::to_string(i)));
            fields.offices.emplace_back(b.Node("Office " + std::to_string(i)));
            fields.entrances.emplace_back(b.Node("Entrance " + std::to_string(i)));
        }
        // Everything an island opens starts hidden, so an object found active later was switched
        // on by Islands and not by the scene's construction.
        for (auto* list : {&fields.areas, &fields.animals, &fields.shops}) {
            for (const auto& o : *list) {
                o->SetActive(false);
            }
        }
        fields.done = "done";
    }

    engine::Object* Newest(int k) const { return fields.animals[k]->Child(0); }
    // Returns the text as the player sees it, in short notation, not the digits kept in the save.
    std::string PriceLabel(int k) const {
        return fields.buyIsland[k]->GetObject()->Child(0)->GetComponent<engine::Text>()->text;
    }
    // Buys the next island as the office's button does, and shows the park.
    std::string Buy() {
        // An empty price means that nothing can be bought, either for lack of coins or because no
        // island is left. Then no later call runs, and the caller gets the empty text back.
        const std::string price = islands.PriceToBuy();
        if (!price.empty()) {
            islands.Open(price);
            islands.SetNextPrice(price);
            islands.Show([this](engine::Object* target) { flights.push_back(target); });
        }
        return price;
    }

    // The order of these members matters: islands takes park and fields, so both must be declared
    // before it. It is also constructed before the constructor's body fills fields, so Islands has
    // to look at the lists when it is called, not when it is made.
    const ParkTable park = ThreeIslands();
    IslandsFields fields;
    Islands islands{fields, park, wallet, store};
    std::vector<engine::Object*> flights; // where the camera was sent
};

TEST_F(IslandsTest, TheIslandsAreBoughtInTheTablesOrderAtItsPricesUntilNoneIsLeft) {
    // 20000 covers both purchases but not the price after them: 20000 - 750 = 19250, then 19250 -
    // 11250 = 8000, which is below 999999.
    Preferences(store).SetScore("20000");
    EXPECT_EQ(islands.IslandCount(), 3);
    islands.Show(nullptr);
    EXPECT_EQ(islands.OpenIslands(), 1);
    EXPECT_TRUE(fields.areas[0]->ActiveSelf());
    EXPECT_FALSE(fields.areas[1]->ActiveSelf());
    EXPECT_FALSE(fields.shops[1]->ActiveSelf());
    EXPECT_EQ(SavedProgress(store).LastAreaCost(""), "750") << "a fresh save asks the second island's price";
    // Short notation leaves a number of fewer than five digits whole and ends it with a space.
    EXPECT_EQ(PriceLabel(1), "750 ");
    EXPECT_TRUE(fields.buyIsland[1]->interactable);
    EXPECT_EQ(fields.buyIsland[0]->GetObject()->GetComponent<engine::Image>()->sprite, "done");
    EXPECT_TRUE(flights.empty()) << "no flight before a purchase";

    struct Step {
        const char* paid;
        const char* balance;
        const char* next; // the price saved for the island after
        bool nextAffordable;
    };
    // Counts the open islands. After the increment in the loop, open - 1 is the index of the
    // island just bought and open that of the next one.
    int open = 1;
    for (const Step& s : {Step{"750", "19250", "11250", true}, Step{"11250", "8000", "999999", false}}) {
        SCOPED_TRACE(s.paid);
        // Stops the test if the purchase fails, as the checks after it would all compare against
        // the wrong island.
        ASSERT_EQ(Buy(), s.paid);
        ++open;
        EXPECT_EQ(islands.OpenIslands(), open);
        EXPECT_EQ(Preferences(store).UnlockLevel(), open);
        EXPECT_EQ(Balance(), s.balance);
        EXPECT_EQ(balancesShown.back(), s.balance) << "the display follows the purchase";
        EXPECT_EQ(SavedProgress(store).LastAreaCost(""), s.next);
        EXPECT_TRUE(fields.areas[open - 1]->ActiveSelf());
        EXPECT_TRUE(fields.animals[open - 1]->ActiveSelf());
        EXPECT_TRUE(fields.shops[open - 1]->ActiveSelf()) << "its shop opens with the island";
        ASSERT_FALSE(flights.empty());
        EXPECT_EQ(flights.back(), Newest(open - 1)) << "the camera flies to the island bought";
        EXPECT_FALSE(fields.moveCameraToArea);
        EXPECT_EQ(fields.buyIsland[open - 1]->GetObject()->GetComponent<engine::Image>()->sprite, "done");
        EXPECT_EQ(fields.buyIsland[open - 1]->ListenerCount(), 0u);
        // After the second purchase open is 3, the size of buyIsland, so there is no next button
        // to look at.
        if (static_cast<std::size_t>(open) < fields.buyIsland.size()) {
            EXPECT_EQ(fields.buyIsland[open]->interactable, s.nextAffordable);
        }
    }
    EXPECT_EQ(flights.size(), 2u);
    // Nothing was bought since the last Show, so this one must not add a flight.
    islands.Show([this](engine::Object* target) { flights.push_back(target); });
    EXPECT_EQ(flights.size(), 2u) << "one flight for one purchase";
    // 750 + 11250 = 12000, counted as two purchases.
    EXPECT_EQ(statistics.Session().spent[static_cast<std::size_t>(SpendKind::Islands)], "12000");
    EXPECT_EQ(tally.Of(CoinSource::Purchases).count, 2);

    // Far more than 999999, so a lack of coins cannot be why the next Buy returns nothing.
    Preferences(store).SetScore("99999999");
    EXPECT_EQ(Buy(), "") << "every island is bought";
    EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Info, "Every island is bought already"));
    EXPECT_EQ(Balance(), "99999999");
    EXPECT_EQ(islands.OpenIslands(), 3);
}

TEST_F(IslandsTest, AnIslandTheBalanceDoesNotCoverChangesNothing) {
    // One coin short of the second island's 750.
    Preferences(store).SetScore("749");
    islands.Show(nullptr);
    EXPECT_FALSE(fields.buyIsland[1]->interactable);
    EXPECT_EQ(Buy(), "");
    // The log counts from 0: island 1 is the second one.
    EXPECT_TRUE(engine::Log::Instance().Contains(
        engine::LogLevel::Info, "Not enough coins for island 1: the balance 749 is below the price 750"));
    EXPECT_EQ(Balance(), "749");
    EXPECT_EQ(Preferences(store).UnlockLevel(), 1);
    EXPECT_FALSE(fields.moveCameraToArea);
    EXPECT_TRUE(balancesShown.empty());
}

TEST_F(IslandsTest, AnIslandBoughtAtAHandEditedPriceLeavesThatPriceTimes15AndTheReadRepairsIt) {
    // The price kept once every island is bought, while one is open: a price the game asks, so
    // the second island sells at it; the purchase keeps it x 15, which no island asks.
    SavedProgress(store).SetLastAreaCost("999999");
    Preferences(store).SetScore("1000000");
    ASSERT_EQ(Buy(), "999999");
    EXPECT_EQ(Balance(), "1");
    // 999999 x 15 = 14999985. Two islands are open by now, so the repair picks the third island's
    // price.
    EXPECT_TRUE(engine::Log::Instance().Contains(
        engine::LogLevel::Warning, "The saved price of the next island \"" + keys::LastAreaCost() +
                                       "\" (\"14999985\") is not one the game asks: it is 11250 again"));
    EXPECT_EQ(SavedProgress(store).LastAreaCost(""), "11250");
}

TEST_F(IslandsTest, DamagedSavesOpenWhatTheParkHasAndAskAPriceOfTheTable) {
    struct Case {
        std::int32_t unlock;
        const char* lastCost;
        std::int32_t open;
        const char* price;   // asked and saved
        const char* warning; // "" for none
    };
    // Only a price the game never asks is replaced: the save with 9 islands keeps 750 although all
    // three are open. The replacement follows the open count, 750 for one island and 11250 for
    // two.
    for (const Case& c : {
             Case{2, "11250", 2, "11250", ""},
             Case{3, "999999", 3, "999999", ""},
             Case{0, "750", 1, "750", "The save opens 0 islands; it counts as 1"},
             Case{9, "750", 3, "750", "The save opens 9 islands but the park has 3; the others stay closed"},
             Case{2, "abc", 2, "11250", "is not one the game asks: it is 11250 again"},
             Case{2, "0", 2, "11250", "is not one the game asks: it is 11250 again"},
             Case{1, "123", 1, "750", "is not one the game asks: it is 750 again"},
         }) {
        SCOPED_TRACE(std::to_string(c.unlock) + " " + c.lastCost);
        // Each case gets its own store, so a price repaired in one case cannot reach the next. The
        // scene and the wallet are shared.
        engine::MemoryStore saves;
        Islands own(fields, park, wallet, saves);
        // The log is shared by the whole process, and a warning left from an earlier case would
        // spoil the check for none.
        engine::Log::Instance().Clear();
        Preferences(saves).SetUnlockLevel(c.unlock);
        SavedProgress(saves).SetLastAreaCost(c.lastCost);
        EXPECT_EQ(own.OpenIslands(), c.open);
        EXPECT_EQ(own.NextAreaPrice(), c.price);
        // The repair must reach the save too, not just the returned price.
        EXPECT_EQ(SavedProgress(saves).LastAreaCost(""), c.price);
        if (*c.warning) {
            EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Warning, c.warning));
        } else {
            EXPECT_FALSE(engine::Log::Instance().Contains(engine::LogLevel::Warning, ""));
        }
    }

    // A scene with fewer of the office's buttons than the table has islands shows what it can.
    fields.buyIsland.pop_back();
    // The save opens three islands, but the two remaining buttons limit the count to 2.
    Preferences(store).SetUnlockLevel(3);
    EXPECT_EQ(islands.IslandCount(), 2);
    EXPECT_EQ(islands.OpenIslands(), 2);
    islands.Show(nullptr);
    EXPECT_TRUE(fields.areas[1]->ActiveSelf());
    // The third island's area is still in the scene, yet it stays hidden because its button is
    // gone.
    EXPECT_FALSE(fields.areas[2]->ActiveSelf());
}

} // namespace
} // namespace parkhaven
