// The statistics: events tallied by source and kind, minutes closed and kept for an hour, the
// saved form read back, damaged texts refused, and the saved size bounded over a year of play.
#include "stats/ParkStatistics.h"

#include "engine/store/MemoryStore.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(ParkStatisticsTest, TalliesEventsAndReadsBackAllTimeButNotThisStart) {
    ParkStatistics s;
    s.Earned(IncomeSource::Parking, "10");
    s.Earned(IncomeSource::Parking, "99999999999999999999999"); // beyond 64 bits: kept exact
    s.Earned(IncomeSource::Investors, "5");
    s.Earned(IncomeSource::Tickets, "not a number"); // ignored
    s.Earned(IncomeSource::Rewards, "7000", false);  // earned while away: in the totals, not the minute
    s.Spent(SpendKind::Islands, "300");
    s.CarParked();
    s.CarTurnedAway();
    s.TicketSold();
    s.VisitorServed(3);
    s.VisitorServed(3);
    s.VisitorServed(0); // counted as served, at no enclosure
    s.VisitorTurnedAway();
    s.Advance(61.0); // closes the first minute

    EXPECT_EQ(s.Session().earned[0], "100000000000000000000009");
    EXPECT_EQ(s.Session().earned[1], "0");
    EXPECT_EQ(s.Session().earned[4], "5");
    EXPECT_EQ(s.Session().earned[3], "7000");
    EXPECT_EQ(s.Session().spent[2], "300");
    EXPECT_EQ(s.Session().visits, (std::vector<std::int64_t>{0, 0, 2}));
    EXPECT_EQ(s.Session().visitorsServed, 3);
    ASSERT_EQ(s.History().size(), 1u);
    EXPECT_DOUBLE_EQ(s.History()[0][4], 5.0);
    EXPECT_DOUBLE_EQ(s.History()[0][3], 0.0);
    EXPECT_GT(s.AllTime().bestMinute, 9e22);

    engine::MemoryStore store;
    s.Save(store);
    EXPECT_FALSE(s.Dirty());
    ParkStatistics again;
    again.Load(store);
    const ParkStatistics::Tally& a = again.AllTime();
    EXPECT_EQ(a.earned, s.AllTime().earned);
    EXPECT_EQ(a.spent, s.AllTime().spent);
    EXPECT_EQ(a.visits, s.AllTime().visits);
    EXPECT_EQ(
        (std::array{a.carsParked, a.carsTurnedAway, a.ticketsSold, a.visitorsServed, a.visitorsTurnedAway}),
        (std::array<std::int64_t, 5>{1, 1, 1, 3, 1}));
    EXPECT_DOUBLE_EQ(a.bestMinute, s.AllTime().bestMinute);
    EXPECT_NEAR(again.PlaySeconds(), 61.0, 1e-9);
    EXPECT_EQ(again.History(), s.History());
    // This start begins at zero.
    EXPECT_EQ(again.Session().earned[0], "0");
    EXPECT_EQ(again.Session().carsParked, 0);
    // Until a minute of it has been played, its rate is the one the last start left.
    again.Earned(IncomeSource::Parking, "1000");
    again.Advance(59.0);
    EXPECT_DOUBLE_EQ(again.TrafficRate(), again.LastPlayRate());
}

TEST(ParkStatisticsTest, KeepsTheLastHourOfMinutesAndTheBestMinute) {
    ParkStatistics s;
    for (int minute = 0; minute < 90; ++minute) {
        s.Earned(IncomeSource::Visits, std::to_string(minute == 20 ? 5000 : minute));
        s.Advance(60.0);
    }
    ASSERT_EQ(s.History().size(), ParkStatistics::historyMinutes);
    EXPECT_DOUBLE_EQ(s.History().front()[2], 30.0); // minutes 30..89 are kept
    EXPECT_DOUBLE_EQ(s.History().back()[2], 89.0);
    EXPECT_DOUBLE_EQ(s.Session().bestMinute, 5000.0); // even after its minute left the history
    // A long step (the game paused in the background) closes the minutes it spans, empty.
    s.Earned(IncomeSource::Visits, "7");
    s.Advance(3.0 * 3600.0);
    EXPECT_EQ(s.History().size(), ParkStatistics::historyMinutes);
    EXPECT_DOUBLE_EQ(s.History().back()[2], 0.0);
    // The traffic's rate over this start: the coins that parking, tickets and visits brought in
    // (not rewards, not investors) over the seconds played.
    s.Earned(IncomeSource::Rewards, "1000000");
    s.Earned(IncomeSource::Investors, "1000000");
    EXPECT_NEAR(s.TrafficRate(), (89.0 * 90.0 / 2.0 - 20.0 + 5000.0 + 7.0) / (90.0 * 60.0 + 3.0 * 3600.0),
                1e-9);
}

TEST(ParkStatisticsTest, DamagedTextsStartFromZeroAndAreKept) {
    struct Case {
        const char* totals;
        const char* history;
        bool totalsKept, historyKept;
    };
    const Case cases[] = {
        {"1|1,2,3,4,5|1,2,3,4|1,2,3,4,5|9|60|0.5|0,0,0,0,0|7,8", "1|1,2,3,4,5", true, true},
        {"2|1,2,3,4,5|1,2,3,4|1,2,3,4,5|9|60|0.5|0,0,0,0,0|", "0|1,2,3,4,5", false, false}, // other versions
        {"1|1,x,3,4,5|1,2,3,4|1,2,3,4,5|9|60|0.5|0,0,0,0,0|", "1|1,2,3,4", false,
         false}, // a bad coin, a short minute
        {"1|1,2,3,4,5|1,2,3,4|1,2,-3,4,5|9|60|0.5|0,0,0,0,0|", "1|1,2,3,4,nan", false, false},
        {"1|1,2,3,4,5|1,2,3,4|1,2,3,4,5|9|inf|0.5|0,0,0,0,0|", "1|1,2,3,4,5;", false, false},
        {"", "", false, false},
        // Counts at the largest a save can hold stay there as they count on; coins with leading
        // zeros are read as the numbers they are.
        {"1|0,002,3,4,5|1,2,3,4|9223372036854775807,9223372036854775807,9223372036854775807,"
         "9223372036854775807,9223372036854775807|9|60|0.5|0,0,0,0,0|9223372036854775807,8|"
         "9223372036854775807",
         "1|1,2,3,4,5", true, true},
    };
    for (const Case& c : cases) {
        engine::MemoryStore store;
        store.SetString(keys::statsTotals, c.totals);
        store.SetString(keys::statsHistory, c.history);
        ParkStatistics s;
        s.Load(store);
        SCOPED_TRACE(c.totals);
        EXPECT_EQ(s.AllTime().earned[1], c.totalsKept ? "2" : "0");
        EXPECT_EQ(s.AllTime().visits.size(), c.totalsKept ? 2u : 0u);
        EXPECT_EQ(s.LastPlayRate(), c.totalsKept ? 0.5 : 0.0);
        EXPECT_EQ(s.History().size(), c.historyKept ? 1u : 0u);
        const bool totalsDamaged = !c.totalsKept && *c.totals != '\0';
        const bool historyDamaged = !c.historyKept && *c.history != '\0';
        EXPECT_EQ(store.GetString(keys::statsTotalsUnreadable, "none"), totalsDamaged ? c.totals : "none");
        EXPECT_EQ(store.GetString(keys::statsHistoryUnreadable, "none"), historyDamaged ? c.history : "none");
        s.CarParked();
        s.CarTurnedAway();
        s.TicketSold();
        s.VisitorServed(1);
        s.VisitorTurnedAway();
        s.CampaignVisitor();
        const ParkStatistics::Tally& a = s.AllTime();
        EXPECT_GT(std::min({a.carsParked, a.carsTurnedAway, a.ticketsSold, a.visitorsServed,
                            a.visitorsTurnedAway, a.visits[0], a.campaignVisitors}),
                  0)
            << "no count wraps";
    }
}

TEST(ParkStatisticsTest, AYearOfPlayKeepsTheSaveSmall) {
    ParkStatistics s;
    engine::MemoryStore store;
    std::string big = "123456789012345678901234567890"; // a late-game income
    std::size_t largest = 0;
    for (int minute = 0; minute < 365 * 24 * 60; ++minute) {
        s.Earned(static_cast<IncomeSource>(minute % 5), big);
        s.Spent(static_cast<SpendKind>(minute % 4), big);
        s.VisitorServed(1 + minute % 12);
        s.Advance(60.0);
        if (minute % 1000 == 0 || minute + 1 == 365 * 24 * 60) {
            s.Save(store);
            std::size_t bytes = 0;
            store.ForEach([&](const std::string& key, const engine::StoredValue& value) {
                bytes += key.size() + engine::Describe(value).size();
            });
            largest = std::max(largest, bytes);
        }
    }
    EXPECT_EQ(s.AllTime().visitorsServed, 365 * 24 * 60);
    EXPECT_LT(largest, 200u * 1024u);
}

} // namespace
} // namespace parkhaven
