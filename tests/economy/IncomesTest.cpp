// Incomes (economy/Incomes): what a parked car, a sold ticket and an enclosure visit pay, through
// the controller as the park calls it.
#include "engine/tween/TweenAnimation.h"
#include "profile/Preferences.h"
#include "profile/SavedKeys.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

using testing::PlayFixture;

// Each case writes item levels and stored amounts into the fixture's store, starts the park, pays
// one income through the controller and compares the new balance both as saved and as shown on the
// coin label. The store is filled before Start, so the park comes up with those values already
// saved. A second test pays several incomes in a row and counts how often the label's animation
// restarts.
enum class Income { Car, Ticket, Visit };

struct IncomeCase {
    const char* name;
    std::vector<std::pair<const char*, int>> levels;          // stored item levels
    std::vector<std::pair<const char*, const char*>> amounts; // stored amounts
    int enclosure;                                            // for visits: the panel opened last
    Income income;
    const char* balanceAfter; // from 5000
};

class IncomeTest : public ::testing::TestWithParam<IncomeCase> {};

TEST_P(IncomeTest, AddsTheStoredAmountOrTheRule) {
    const IncomeCase& c = GetParam();
    PlayFixture play;
    for (const auto& [key, level] : c.levels) {
        play.own.SetInt(key, level);
    }
    for (const auto& [key, amount] : c.amounts) {
        play.own.SetString(key, amount);
    }
    play.Start();
    // Read by the visit, which names no enclosure itself: with 5 here and level 4 stored it pays
    // 12 x 5 x 4 = 240.
    play.gm->currentItemSelected = c.enclosure;
    switch (c.income) {
    case Income::Car:
        play.gm->AddParkingAmount();
        break;
    case Income::Ticket:
        play.gm->AddTicketAmount();
        break;
    case Income::Visit:
        play.gm->AddAnimalVisitAmount();
        break;
    }
    EXPECT_EQ(Preferences(play.own).Score(), c.balanceAfter);
    EXPECT_EQ(play.Label("Canvas/CoinsPanel/Coins"), c.balanceAfter);
}

// Without a stored amount the rule pays 10 a level for a car and 20 for a ticket, and an unsaved
// level counts as 1. A stored amount wins over the rule: level 5 would pay 50, but the stored 7
// gives 5007.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncomeTest,
    ::testing::Values(
        IncomeCase{"car_on_a_new_park", {}, {}, 0, Income::Car, "5010"},
        IncomeCase{"ticket_on_a_new_park", {}, {}, 0, Income::Ticket, "5020"},
        IncomeCase{"car_ignores_the_ticket_office", {{"102", 4}}, {{"102TA", "80"}}, 0, Income::Car, "5010"},
        IncomeCase{
            "ticket_after_three_purchases", {{"102", 4}}, {{"102TA", "80"}}, 0, Income::Ticket, "5080"},
        IncomeCase{"car_by_the_rule_before_any_amount_is_stored", {{"101", 3}}, {}, 0, Income::Car, "5030"},
        IncomeCase{"ticket_by_the_rule_takes_the_ticket_office_level",
                   {{"101", 3}, {"102", 2}},
                   {},
                   0,
                   Income::Ticket,
                   "5040"},
        IncomeCase{
            "a_stored_amount_is_used_as_stored", {{"101", 5}}, {{"101LA", "7"}}, 0, Income::Car, "5007"},
        IncomeCase{"visit_of_enclosure_5_at_level_4", {{"5", 4}}, {}, 5, Income::Visit, "5240"},
        IncomeCase{"visit_of_enclosure_5_at_level_1", {}, {}, 5, Income::Visit, "5060"}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(IncomeBurstTest, EveryIncomeRefreshesTheDisplayOnce) {
    PlayFixture play;
    // Just below 10000, so the three incomes (10 + 20 + 10) carry the label from plain digits into
    // the shortened form with its unit.
    Preferences(play.own).SetScore("9990");
    play.Start();
    auto* punch = play.Path("Canvas/CoinsPanel/Coins")->GetComponent<engine::TweenAnimation>();
    // Taken after Start, so restarts made while the park comes up are not counted.
    const int before = punch->RestartCount();
    play.gm->AddParkingAmount();
    play.gm->AddTicketAmount();
    play.gm->AddParkingAmount();
    EXPECT_EQ(punch->RestartCount(), before + 3);
    EXPECT_EQ(Preferences(play.own).Score(), "10030");
    EXPECT_EQ(play.Label("Canvas/CoinsPanel/Coins"), "10.03");
    EXPECT_EQ(play.Label("Canvas/CoinsPanel/CoinsUnit"), "Thousand(s)");
}

} // namespace
} // namespace parkhaven
