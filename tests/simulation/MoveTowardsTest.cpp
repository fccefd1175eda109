// An object flies toward the world point behind a screen point, at most `time` units a physics
// step, and stays there once it arrives.
#include "simulation/MoveTowards.h"

#include "engine/input/Input.h"
#include "engine/render/Shape.h"
#include "engine/scene/Object.h"
#include "support/SimulationFixture.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

TEST(MoveTowardsTest, ReachesItsScreenTargetInDistanceOverStepPhysicsStepsAndStays) {
    const struct {
        float time;
        glm::vec3 from;
        int steps; // physics steps to arrive
    } cases[] = {
        {2.0f, {10, 0, -10}, 5}, // 10 units away
        {2.0f, {0, 0, -13}, 2},  // 3 units: a full step, then the rest
        {0.5f, {0, 0, -11}, 2},
    };
    for (const auto& c : cases) {
        testing::SimulationFixture f;
        f.b.Node("Main Camera")->AddComponent<engine::Camera>(); // at the origin, looking down -z
        // The screen's centre at depth 5: with the extra 5, the point 10 units ahead.
        engine::Object* point = f.b.Node("Coins Label", nullptr, {540, 960, 5});
        engine::Object* coin = f.b.Node("Coin", nullptr, c.from);
        coin->AddComponent<MoveTowards>()->point = point;
        coin->GetComponent<MoveTowards>()->time = c.time;
        f.engine.GetInput().SetScreenSize({1080, 1920});
        const glm::vec3 target{0, 0, -10};
        f.engine.LoadScene(std::move(f.scene));
        f.engine.Step(0.02); // the first frame's physics step comes before the behaviours start
        coin->SetWorldPosition(c.from);
        const std::uint64_t first = f.engine.PhysicsSteps();
        for (int s = 1; s <= c.steps + 3; ++s) {
            f.engine.Step(0.02);
            ASSERT_EQ(f.engine.PhysicsSteps() - first, static_cast<std::uint64_t>(s));
            const float left = glm::length(coin->WorldPosition() - target);
            const float expected =
                std::max(0.0f, glm::length(c.from - target) - c.time * static_cast<float>(s));
            EXPECT_NEAR(left, expected, 1e-3f) << "step " << s;
        }
    }
}

} // namespace
} // namespace parkhaven
