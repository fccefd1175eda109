// An object flies toward the world point behind a screen point, at most `time` units a physics
// step, and stays there once it arrives.
#include "simulation/MoveTowards.h"
#include "engine/Engine.h"

#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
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
        f.GetInput().SetScreenSize({1080, 1920});
        const glm::vec3 target{0, 0, -10};
        f.engine->LoadScene(std::move(f.scene));
        f.Step(); // the first frame's physics step comes before the behaviours start
        coin->SetWorldPosition(c.from);
        const std::uint64_t first = f.engine->PhysicsSteps();
        for (int s = 1; s <= c.steps + 3; ++s) {
            f.Step();
            ASSERT_EQ(f.engine->PhysicsSteps() - first, static_cast<std::uint64_t>(s));
            const float left = glm::length(coin->WorldPosition() - target);
            const float expected =
                std::max(0.0f, glm::length(c.from - target) - c.time * static_cast<float>(s));
            EXPECT_NEAR(left, expected, 1e-3f) << "step " << s;
        }
    }
}

TEST(MoveTowardsTest, AWidgetIsAimedAtWhereItShowsOnTheScreenAtTheDepthOfItsZ) {
    testing::SimulationFixture f;
    f.b.Node("Main Camera")->AddComponent<engine::Camera>(); // at the origin, looking down -z
    engine::Object* canvas = f.b.Canvas();
    // The top-left corner of a 1080 x 1920 screen: its centre at (100, 1820) pixels.
    engine::Object* icon =
        f.b.Picture("Coin Icon", canvas, content::Layout::At({0.0f, 1.0f}, {50.0f, -50.0f}, {100.0f, 100.0f}),
                    "coin")
            ->GetObject();
    engine::Object* point = f.b.Node("Coin Target", icon, {0.0f, 0.0f, 15.0f});
    engine::Object* coin = f.b.Node("Coin", nullptr, {0, 0, -40});
    coin->AddComponent<MoveTowards>()->point = point;
    f.GetInput().SetScreenSize({1080, 1920});
    f.Load();
    const engine::Camera* camera = engine::CameraMath::Main(f.Scene());
    const glm::vec3 target = engine::CameraMath::ScreenToWorldPoint(*camera, {1080, 1920}, {100, 1820, 20});
    f.Run(1.0);
    EXPECT_NEAR(glm::length(coin->WorldPosition() - target), 0.0f, 1e-3f);
    const glm::vec3 seen =
        engine::CameraMath::WorldToScreenPoint(*camera, {1080, 1920}, coin->WorldPosition());
    EXPECT_NEAR(seen.x, 100.0f, 0.5f);
    EXPECT_NEAR(seen.y, 1820.0f, 0.5f);
    EXPECT_NEAR(seen.z, 20.0f, 1e-3f);
}

} // namespace
} // namespace parkhaven
