// The dump's traffic: every enclosure's queue of the park's table, also of an island past the
// standard twelve, and its visits in the statistics beside it.
#include "app/runner/TrafficDump.h"
#include "app/runner/StateDump.h"
#include "game/GameManager.h"
#include "support/PlayFixture.h"
#include "support/ThirteenIslands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace parkhaven {
namespace {

TEST(TrafficDumpTest, AThirteenIslandParksDumpHasTheThirteenthEnclosuresQueueAndVisits) {
    const ParkTable table = testing::ThirteenIslands();
    testing::PlayFixture play;
    testing::StartPark(play, table, 13, "0");
    const GameManager& gm = *play.gm;
    ASSERT_EQ(gm.enclosureQueues.size(), 13u);
    const auto& queue = gm.enclosureQueues[12];
    // Until a visitor stands in its queue, with visits there already.
    ASSERT_TRUE(play.RunUntil(
        [&] {
            const auto& visits = gm.statistics.Session().visits;
            return visits.size() == 13 && visits[12] >= 1 &&
                   std::any_of(queue.begin(), queue.end(), [](std::int32_t slot) { return slot != 0; });
        },
        1800.0));

    const nlohmann::json state = nlohmann::json::parse(app::StateJson(*play.engine));
    const nlohmann::json& slots = state.at("traffic").at("slots");
    for (std::int32_t e = 0; e < 13; ++e) {
        ASSERT_TRUE(slots.contains(GameManager::EnclosureQueueName(e))) << e;
    }
    EXPECT_EQ(slots.at("_13Queue").get<std::vector<std::int32_t>>(), queue);
    EXPECT_FALSE(slots.contains("_14Queue"));
    const nlohmann::json& visits = state.at("statistics").at("session").at("visits");
    ASSERT_EQ(visits.size(), 13u);
    EXPECT_EQ(visits[12].get<std::int64_t>(), static_cast<std::int64_t>(gm.statistics.Session().visits[12]));
}

} // namespace
} // namespace parkhaven
