// The spawners: walk-ins every 3 s and cars every 10 s from the moment the traffic starts, each
// with one body variant shown, starting on their own path.
#include "support/TrafficFixture.h"

#include "simulation/TrafficCensus.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

class SpawnerTest : public ::testing::Test, public testing::TrafficFixture {
protected:
    using testing::TrafficFixture::Run;
    void SetUp() override { Start(); }
};

TEST_F(SpawnerTest, WalkInsComeEveryThreeSecondsAndCarsEveryTenFromTheStartOfTheTraffic) {
    Run(5.0);
    ASSERT_TRUE(TrafficCensus::Of(Scene()).visitors.empty()) << "off until the traffic starts";
    gm->ActivateMach();
    // Pairs of seconds since the start and the expected count. The times lie just before or after
    // a spawn: at 2.8 there is still one walk-in, at 3.1 there are two.
    const std::pair<double, std::size_t> walkIns[] = {{0.1, 1}, {2.8, 1}, {3.1, 2}, {6.1, 3}, {9.1, 4}};
    const std::pair<double, std::size_t> cars[] = {{0.1, 1}, {2.8, 1}, {3.1, 1}, {6.1, 1}, {9.1, 1}};
    double at = 0.0;
    for (std::size_t i = 0; i < std::size(walkIns); ++i) {
        // The table holds times from the start, so only the difference is run, such as 2.8 - 0.1 =
        // 2.7 s.
        Run(walkIns[i].first - at);
        at = walkIns[i].first;
        const TrafficCensus census = TrafficCensus::Of(Scene());
        EXPECT_EQ(census.visitors.size(), walkIns[i].second) << "at " << at;
        EXPECT_EQ(census.cars.size(), cars[i].second) << "at " << at;
    }
    Run(1.0);
    // 9.1 + 1.0 = 10.1 s, just past the second car.
    EXPECT_EQ(TrafficCensus::Of(Scene()).cars.size(), 2u) << "the second car at 10 s";

    for (const TrafficCensus::Visitor& v : TrafficCensus::Of(Scene()).visitors) {
        int shown = 0;
        // The body variants are the children from index 3 on; the first three are other parts and
        // are not counted.
        for (std::size_t c = 3; c < v.object->ChildCount(); ++c) {
            shown += v.object->Child(c)->ActiveSelf() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1) << "one body variant";
        EXPECT_FALSE(v.byCar);
    }
}

} // namespace
} // namespace parkhaven
