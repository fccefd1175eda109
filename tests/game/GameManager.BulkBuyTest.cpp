#include "numbers/NumberFormatter.h"
#include "support/PanelFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Every key but the bulk setting itself, with its value as text.
std::map<std::string, engine::StoredValue> Keys(const engine::MemoryStore& store) {
    std::map<std::string, engine::StoredValue> keys;
    store.ForEach([&](const std::string& key, const engine::StoredValue& value) {
        if (key != "bulkbuy") {
            keys[key] = value;
        }
    });
    return keys;
}

enum Mode { x1, x10, x100, max };

TEST(BulkBuyTest, ABulkBuyIsTheSameAsThatManySinglePurchases) {
    struct Case {
        int item;        // the item tapped
        const char* key; // its level key
        int level;       // the level it starts at
        Mode mode;
        int count;           // levels the bulk buy makes
        const char* balance; // before the buy
        bool flies;          // a stage is reached on the way
    };
    const Case cases[] = {
        {1, "1", 1, x10, 10, "100000000", false},
        {1, "1", 20, x100, 100, "1000000000", true},     // past 25, 50 and 100: one flight, at the end
        {7, "7", 190, x100, 10, "100000000000", true},   // five stages: the last (200) ends the buy
        {101, "101", 3, x10, 10, "100000000", false},    // the parking lot
        {102, "102", 1, x100, 100, "1000000000", false}, // the ticket office
        {2, "2", 1, max, 3, "18001", false},             // 3000 + 6000 + 9000 = 18000
    };
    const NumberFormatter& f = NumberFormatter::Instance();
    struct Outcome {
        std::string balance, shown;
        std::map<std::string, engine::StoredValue> keys;
        std::vector<bool> stages;
        bool rowDone = false, flown = false, panelShown = false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " from level " + std::to_string(c.level));
        // One game at a time: the controller and the profile are the running game's.
        auto play = [&c](bool inBulk) {
            PanelFixture park;
            // Both games at the same wall-clock second: the saves compared below hold the time of
            // the last frame.
            park.options.wallClock = [] { return std::int64_t{1'700'000'000}; };
            park.SetBalance(c.balance);
            park.store.SetInt(c.key, c.level);
            park.Start();
            park.gm->OnClickitem(c.item);
            Outcome out;
            if (inBulk) {
                park.gm->OnSelectBulkBuy(c.mode);
                EXPECT_TRUE(park.RowClickable(1));
                out.shown = park.RowPrice(1);
                EXPECT_TRUE(park.RowButton(1)->Click());
            } else {
                for (int i = 0; i < c.count; ++i) {
                    park.gm->OnClickitem(c.item); // a stage's flight hides the panel: tap again
                    EXPECT_TRUE(park.RowButton(1)->Click()) << "purchase " << i;
                }
            }
            out.balance = park.Balance();
            out.keys = Keys(park.store);
            if (c.item <= PanelFixture::islands) {
                out.stages = park.Stages(c.item);
            }
            out.rowDone = park.RowDone(1);
            out.flown = park.Focus()->Enabled();
            out.panelShown = park.gm->upgradePanel->ActiveSelf();
            return out;
        };
        const Outcome bulk = play(true);
        const Outcome single = play(false);
        EXPECT_EQ(bulk.shown, f.shortNotation(f.findDiff(c.balance, bulk.balance), false))
            << "the total was shown";
        EXPECT_EQ(bulk.balance, single.balance);
        EXPECT_EQ(std::get<std::int32_t>(bulk.keys.at(c.key)), c.level + c.count);
        EXPECT_EQ(bulk.keys, single.keys);
        EXPECT_EQ(bulk.stages, single.stages);
        EXPECT_EQ(bulk.rowDone, single.rowDone);
        EXPECT_EQ(bulk.flown, c.flies);
        EXPECT_EQ(bulk.panelShown, !c.flies) << "a flight hides the panel";
    }
}

TEST(BulkBuyTest, MaxBuysWhatTheBalanceCoversUpToTheLastStage) {
    struct Case {
        int item, level;
        const char* balance;
        int bought;            // levels Max buys
        const char* remaining; // the balance after
        bool rowDone;
    };
    // Enclosure 2's level L costs 3000 L; enclosure 7 (five stages) ends at level 200.
    const Case cases[] = {
        {2, 1, "18000", 3, "0", false},                             // exactly three levels
        {2, 1, "17999", 2, "8999", false},                          // one coin short of the third
        {7, 195, "1000000000000", 5, "999989657500", true},         // the last stage caps it
        {7, 200, "1000000000000", 0, "1000000000000", true},        // complete: nothing to buy
        {1, 1000, "1000000000000000", 0, "1000000000000000", true}, // ten stages end at 1000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " with " + c.balance);
        PanelFixture park;
        park.SetBalance(c.balance);
        park.store.SetInt(std::to_string(c.item), c.level);
        park.store.SetInt("bulkbuy", max);
        park.Start();
        park.gm->OnClickitem(c.item);
        EXPECT_EQ(park.RowClickable(1), c.bought > 0);
        park.gm->OnClickUpdateItemLevel(); // also when the button cannot be clicked
        park.gm->OnClickUpdateItemLevel(); // and again: what is left buys nothing more
        EXPECT_EQ(park.store.GetInt(std::to_string(c.item)), c.level + c.bought);
        EXPECT_EQ(park.Balance(), c.remaining);
        EXPECT_EQ(park.RowDone(1), c.rowDone);
    }

    // Without the coins for one level, Max shows that level's price and cannot be clicked.
    PanelFixture poor;
    poor.SetBalance("1499");
    poor.store.SetInt("bulkbuy", max);
    poor.Start();
    poor.gm->OnClickitem(1);
    EXPECT_EQ(poor.RowPrice(1), NumberFormatter::Instance().shortNotation("1500", false));
    EXPECT_FALSE(poor.RowClickable(1));
}

TEST(BulkBuyTest, TheSwitchIsSavedAndPricesTheOpenRow) {
    PanelFixture park;
    park.SetBalance("1000000");
    park.Start();
    park.gm->OnClickitem(1);
    const NumberFormatter& f = NumberFormatter::Instance();
    // Levels 1 to 10 of enclosure 1: 1500 x 55; levels 1 to 100: 1500 x 5050, more than the balance.
    const std::pair<Mode, const char*> prices[] = {
        {x10, "82500"}, {x100, "7575000"}, {x1, "1500"}, {max, "999000"}, // Max: levels 1 to 36
    };
    for (const auto& [mode, price] : prices) {
        park.gm->OnSelectBulkBuy(mode);
        EXPECT_EQ(park.store.GetInt("bulkbuy"), mode);
        EXPECT_EQ(park.RowPrice(1), f.shortNotation(price, false)) << mode;
        EXPECT_EQ(park.RowClickable(1), mode != x100) << mode;
    }
    park.gm->OnSelectBulkBuy(7); // no such setting
    EXPECT_EQ(park.store.GetInt("bulkbuy"), max);

    // A new game screen on the same store starts with the saved setting; a damaged one is x1.
    PanelFixture again;
    again.store.SetInt("bulkbuy", max);
    again.SetBalance("1000000");
    again.Start();
    again.gm->OnClickitem(1);
    EXPECT_EQ(again.RowPrice(1), f.shortNotation("999000", false));
    again.store.SetInt("bulkbuy", -3);
    again.gm->UpdateCoins();
    EXPECT_EQ(again.RowPrice(1), f.shortNotation("1500", false));
}

} // namespace
} // namespace parkhaven
