// The follow camera: it starts at its place behind the target, eases after a moving target and
// settles there, looking at it; a camera without a target stays put.
#include "engine/Engine.h"
#include "engine/scene/SceneTestSupport.h"

#include "engine/render/CameraMath.h"
#include "engine/render/FollowCamera.h"

namespace engine::test {
namespace {

TEST(FollowCameraTest, StartsBehindItsTargetEasesAfterItAndSettlesLookingAtIt) {
    MemoryStore store;
    Engine engine(store);
    auto owned = std::make_unique<Scene>("Test");
    Object* car = owned->Create("Car");
    Object* eye = owned->Create("Follow Camera");
    eye->transform.position = {100, 100, 100};
    auto* follow = eye->AddComponent<FollowCamera>();
    follow->target = car;
    Object* idle = owned->Create("Idle Camera");
    idle->transform.position = {1, 2, 3};
    idle->AddComponent<FollowCamera>();
    engine.LoadScene(std::move(owned));

    EXPECT_EQ(eye->transform.position, follow->offset); // snapped on enabling
    float lastGap = 0.0f;
    for (int i = 0; i < 100; ++i) { // the car drives off at 10 units a second
        car->transform.position.x += 0.2f;
        engine.Step(0.02);
        const float gap = glm::length(eye->transform.position - (car->transform.position + follow->offset));
        EXPECT_GT(gap, 0.0f);                        // smoothly behind, never jumping onto its place
        EXPECT_LT(gap, 0.2f * 0.35f / 0.02f + 0.5f); // and never far behind
        lastGap = gap;
    }
    EXPECT_GT(lastGap, 0.5f);
    for (int i = 0; i < 200; ++i) { // the car stops
        engine.Step(0.02);
    }
    EXPECT_LT(glm::length(eye->transform.position - (car->transform.position + follow->offset)), 1e-3f);
    const glm::vec3 towardsCar = glm::normalize(car->transform.position - eye->transform.position);
    EXPECT_GT(glm::dot(CameraMath::Forward(*eye), towardsCar), 0.9999f);
    EXPECT_EQ(idle->transform.position, glm::vec3(1, 2, 3));
}

} // namespace
} // namespace engine::test
