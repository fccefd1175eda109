// An enclosure's rows 2 (queue places) and 3 (animals): steps by level for ten-stage and
// five-stage enclosures, the price shown against the charge, limits and refusals.
#include "engine/core/Log.h"
#include "numbers/NumberFormatter.h"
#include "support/PanelFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PanelFixture;

// Covers every purchase made in these tests many times over, so a refusal in the tests that use it
// comes from a level or a limit, not from the balance.
constexpr const char* rich = "1000000000000";

// One enclosure before its purchases. The ten-stage rows open queue place q at level 200 x (q - 4)
// and animal n + 1 at 500 x (n + 1); the five-stage ones at 40 x (q - 4) and 100 x (n + 1), where
// q and n are the stored values.
struct StepCase {
    int enclosure; // 1 to 6 ten-stage, 7 to 12 five-stage
    int level, queue, count;
    // Shown and charged prices are separate because they follow different values. The label goes
    // by the step: 4500000 x (queue - 4) and 15000000 x (count + 1). The charge goes by the level:
    // 22500 x level and 30000 x level. At level 500 with queue 6, the row shows 9000000 and takes
    // 22500 x 500 = 11250000.
    const char *queueShown, *queueCharge; // nullptr: "Update Level"
    const char *animalShown, *animalCharge;
};

TEST(EnclosureRowsTest, StepsOfBothKindsShowTheStepPriceAndChargeByLevel) {
    const StepCase cases[] = {
        {1, 199, 5, 0, nullptr, nullptr, nullptr, nullptr},
        {1, 200, 5, 0, "4500000", "4500000", nullptr, nullptr},
        {1, 400, 6, 0, "9000000", "9000000", nullptr, nullptr},
        {1, 500, 6, 0, "9000000", "11250000", "15000000", "15000000"},
        {1, 600, 7, 0, "13500000", "13500000", "15000000", "18000000"},
        {1, 800, 8, 1, "18000000", "18000000", nullptr, nullptr},
        {1, 1000, 9, 1, "22500000", "22500000", "30000000", "30000000"},
        {7, 39, 5, 0, nullptr, nullptr, nullptr, nullptr},
        {7, 40, 5, 0, "4500000", "900000", nullptr, nullptr},
        {7, 100, 6, 0, "9000000", "2250000", "15000000", "3000000"},
        {7, 200, 9, 1, "22500000", "4500000", "30000000", "6000000"},
    };
    const NumberFormatter& f = NumberFormatter::Instance();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "enclosure " << c.enclosure << " level " << c.level);
        PanelFixture park;
        const std::string n = std::to_string(c.enclosure);
        park.SetBalance(rich);
        park.store.SetInt(n, c.level);
        park.store.SetInt(n + "queue", c.queue);
        park.store.SetInt(n + "count", c.count);
        park.Start();
        park.gm->OnClickitem(c.enclosure);

        // Carried from row 2 to row 3, since both are bought in the same park. At level 600:
        // 1000000000000 - 13500000 = 999986500000, then - 18000000 = 999968500000.
        std::string balance = rich;
        const struct {
            int row;
            const char *shown, *charge;
            std::string key;
            int before;
        } rows[] = {{2, c.queueShown, c.queueCharge, n + "queue", c.queue},
                    {3, c.animalShown, c.animalCharge, n + "count", c.count}};
        for (const auto& r : rows) {
            EXPECT_EQ(park.RowPrice(r.row), r.shown ? f.shortNotation(r.shown, false) : "Update Level")
                << r.row;
            EXPECT_EQ(park.RowClickable(r.row), r.shown != nullptr) << r.row;
            // A closed row is not clicked, so the expected balance stays as it was for the next
            // row.
            if (!r.shown) {
                continue;
            }
            ASSERT_TRUE(park.RowButton(r.row)->Click());
            balance = f.findDiff(balance, r.charge);
            EXPECT_EQ(park.Balance(), balance) << r.row;
            EXPECT_EQ(park.store.GetInt(r.key), r.before + 1);
        }
        EXPECT_EQ(park.Info(0, 0), std::to_string(park.store.GetInt(n + "queue")));
        // The stored count leaves out the animal the enclosure starts with, hence the + 1; the
        // queue is shown as stored.
        EXPECT_EQ(park.Info(0, 1), std::to_string(park.store.GetInt(n + "count") + 1));
    }
}

TEST(EnclosureRowsTest, AStepAllowsItsPurchasesAndTheLimitsCloseTheRows) {
    PanelFixture park;
    park.SetBalance(rich);
    park.store.SetInt("1", 1000);
    park.Start();
    GameManager& gm = *park.gm;
    gm.OnClickitem(1);
    // No queue key is stored, so the enclosure starts with 5 places and the first purchase makes
    // 6. Level 1000 covers all five steps of 200 levels.
    for (int queue = 6; queue <= 10; ++queue) {
        ASSERT_TRUE(park.RowButton(2)->Click()) << queue;
        EXPECT_EQ(park.store.GetInt("1queue"), queue);
    }
    EXPECT_TRUE(park.RowDone(2));
    for (int count = 1; count <= 2; ++count) {
        ASSERT_TRUE(park.RowButton(3)->Click()) << count;
    }
    EXPECT_TRUE(park.RowDone(3));
    EXPECT_EQ(park.Info(0, 1), "3");

    // Further purchases change nothing, even when called without the buttons.
    const std::string balance = park.Balance();
    gm.OnClickUpdateCount();
    gm.OnClickUpdateQueue();
    EXPECT_EQ(park.Balance(), balance);
    EXPECT_EQ(park.store.GetInt("1queue"), 10);
    EXPECT_EQ(park.store.GetInt("1count"), 2);

    // At level 200 one queue place is allowed, and then none until 400.
    park.store.SetInt("2", 200);
    // The level is written while the game runs; opening the enclosure picks it up. The purchase
    // takes the queue from 5 to 6, and the step after that needs level 400.
    gm.OnClickitem(2);
    ASSERT_TRUE(park.RowButton(2)->Click());
    EXPECT_EQ(park.RowPrice(2), "Update Level");
    EXPECT_FALSE(park.RowButton(2)->Click());
}

TEST(EnclosureRowsTest, APurchaseTheBalanceDoesNotCoverChangesNothing) {
    // The rows' buttons do not follow the balance, so the purchase itself must refuse.
    const struct {
        // The charges are 22500 x 600 = 13500000 and 30000 x 500 = 15000000.
        int row, level;
        const char* balance; // one coin short of the charge
        const char* key;
        int stored;
    } cases[] = {{2, 600, "13499999", "1queue", 7}, {3, 500, "14999999", "1count", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        PanelFixture park;
        park.SetBalance(c.balance);
        park.store.SetInt("1", c.level);
        park.store.SetInt(c.key, c.stored);
        park.Start();
        park.gm->OnClickitem(1);
        ASSERT_TRUE(park.RowClickable(c.row)) << "shown as buyable";
        // Click() is true here although nothing is bought: it tells that the button took the
        // press, not that the purchase went through.
        ASSERT_TRUE(park.RowButton(c.row)->Click());
        EXPECT_EQ(park.Balance(), c.balance) << "nothing is paid out";
        EXPECT_EQ(park.store.GetInt(c.key), c.stored);
        EXPECT_TRUE(engine::Log::Instance().Contains(engine::LogLevel::Info, "Not enough coins"));
    }
}

} // namespace
} // namespace parkhaven
