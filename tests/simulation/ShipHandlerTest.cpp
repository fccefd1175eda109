// The visitors' ship: the hull for the group's size, the wait at the landing of two seconds a
// visitor, and the group let off one every two seconds onto the ship's arrival path.
#include "support/TrafficFixture.h"

#include "simulation/ShipHandler.h"
#include "simulation/TrafficCensus.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(ShipVariantTest, TheGroupSizeChoosesTheHull) {
    const std::pair<int, int> cases[] = {{10, 0}, {20, 0}, {21, 1}, {30, 1}, {31, 2},
                                         {45, 2}, {46, 3}, {60, 3}, {61, 4}, {70, 4}};
    for (const auto& [visitors, hull] : cases) {
        EXPECT_EQ(ShipHandler::VariantFor(visitors), hull) << visitors;
    }
}

class ShipTest : public ::testing::TestWithParam<int>, public testing::TrafficFixture {
protected:
    using testing::TrafficFixture::Run;
    void SetUp() override { Start(); }
};

TEST_P(ShipTest, TheShipWaitsTwoSecondsAVisitorWhileTheGroupGetsOffOneEveryTwoSeconds) {
    const int n = GetParam();
    ShipHandler::noOfVisitors = n;
    engine::Object* ship = gm->ship.Get();
    ship->SetActive(true);
    auto* follower = ship->GetComponent<engine::PathFollower>();
    follower->StartFollowing();
    for (int v = 0; v < 5; ++v) {
        EXPECT_EQ(ship->Child(static_cast<std::size_t>(v))->ActiveSelf(), v == ShipHandler::VariantFor(n))
            << v;
    }
    ASSERT_TRUE(RunUntil([&] { return follower->IsPaused(); }, 120.0));
    const double landed = Time().Time();
    auto ashore = [&] { return TrafficCensus::Of(Scene()).visitors.size(); };
    Run(0.5);
    ASSERT_EQ(ashore(), 1u);
    const TrafficCensus::Visitor first = TrafficCensus::Of(Scene()).visitors.front();
    EXPECT_FALSE(first.byCar);
    EXPECT_EQ(first.object->GetComponent<engine::PathFollower>()->GetPath()->Name(),
              "Character Ship Entry Path");
    auto* handler = ship->GetComponent<ShipHandler>();
    Run(2.0 * (n - 1) - 1.5);
    EXPECT_EQ(handler->x, n - 1) << "one every two seconds from the landing on";
    ASSERT_TRUE(RunUntil([&] { return !follower->IsPaused(); }, 2.0 * n + 1.0));
    EXPECT_NEAR(Time().Time() - landed, 2.0 * n, 0.05);
    EXPECT_EQ(handler->x, n);
    Run(4.0);
    EXPECT_EQ(handler->x, n) << "exactly the group";
    // Sailing on, the ship ends its trip at the end of its way and goes away.
    ASSERT_TRUE(RunUntil([&] { return !ship->ActiveSelf(); }, 120.0));
    EXPECT_FALSE(ship->Child(static_cast<std::size_t>(ShipHandler::VariantFor(n)))->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Groups, ShipTest, ::testing::Values(10, 70),
                         [](const ::testing::TestParamInfo<int>& paramInfo) {
                             return "visitors" + std::to_string(paramInfo.param);
                         });

} // namespace
} // namespace parkhaven
