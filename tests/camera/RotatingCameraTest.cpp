// The close-up camera takes over the view while active and hands it back when put away.
#include "camera/RotatingCamera.h"
#include "content/Builder.h"
#include "engine/Engine.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/store/MemoryStore.h"

#include <gtest/gtest.h>

namespace parkhaven {
namespace {

// A scene of cameras: a test makes the nodes it needs, then LoadWithCloseUp adds the close-up after
// them (at (5, 0, 5), put away, with a camera that is not main and the circling behaviour) and
// loads the scene.
class RotatingCameraTest : public ::testing::Test {
protected:
    engine::MemoryStore store;
    engine::Engine engine{store};
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>("test");
    content::Builder b{*scene};
    engine::Scene* running = scene.get();
    engine::Object* closeUp = nullptr;

    engine::Object* CameraNode(const char* name) {
        engine::Object* node = b.Node(name);
        node->AddComponent<engine::Camera>();
        return node;
    }

    void LoadWithCloseUp(std::vector<engine::Ref<engine::Object>> parkControls = {}) {
        closeUp = b.Node("Close-up", nullptr, {5.0f, 0.0f, 5.0f});
        closeUp->AddComponent<engine::Camera>()->isMain = false;
        closeUp->AddComponent<RotatingCamera>()->parkControls = std::move(parkControls);
        closeUp->SetActive(false);
        engine.LoadScene(std::move(scene));
        engine.Step(0.02);
    }

    engine::Object* Main() { return engine::CameraMath::Main(*running)->GetObject(); }
};

TEST_F(RotatingCameraTest, CirclesItsPointAndHandsTheViewBack) {
    engine::Object* main = CameraNode("Main Camera");
    LoadWithCloseUp();
    EXPECT_EQ(Main(), main);

    closeUp->SetActive(true);
    for (int i = 0; i < 100; ++i) {
        engine.Step(0.02);
    }
    EXPECT_EQ(Main(), closeUp);
    EXPECT_NEAR(glm::distance(closeUp->WorldPosition(), glm::vec3(5.0f, 0.0f, 5.0f)),
                std::sqrt(16.0f * 16.0f + 81.0f), 1e-3f);
    const glm::vec3 ahead = engine::CameraMath::Forward(*closeUp);
    EXPECT_GT(glm::dot(ahead, glm::normalize(glm::vec3(5.0f, 0.0f, 5.0f) - closeUp->WorldPosition())),
              0.999f);

    closeUp->SetActive(false);
    EXPECT_EQ(Main(), main);
}

// A camera marked main that is shown while the close-up shows, and comes first in the scene (the
// first run's car camera), does not take the view from it; both cameras it took the view from
// have it back when it goes, the first of them seen.
TEST_F(RotatingCameraTest, KeepsTheViewFromACameraShownAfterIt) {
    engine::Object* car = CameraNode("Car Camera");
    car->SetActive(false);
    engine::Object* main = CameraNode("Main Camera");
    LoadWithCloseUp();

    closeUp->SetActive(true);
    engine.Step(0.02);
    car->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        engine.Step(0.02);
        EXPECT_EQ(Main(), closeUp) << i;
    }
    closeUp->SetActive(false);
    EXPECT_EQ(Main(), car);
    car->SetActive(false);
    EXPECT_EQ(Main(), main);
}

// The park's controls it is given are hidden while it shows; only those it hid come back.
TEST_F(RotatingCameraTest, HidesTheParksControlsWhileItShows) {
    CameraNode("Main Camera");
    engine::Object* shown = b.Node("Home");
    engine::Object* away = b.Node("Hidden already");
    away->SetActive(false);
    LoadWithCloseUp({shown, away});

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        closeUp->SetActive(true);
        engine.Step(0.02);
        EXPECT_FALSE(shown->ActiveSelf());
        EXPECT_FALSE(away->ActiveSelf());
        closeUp->SetActive(false);
        engine.Step(0.02);
        EXPECT_TRUE(shown->ActiveSelf());
        EXPECT_FALSE(away->ActiveSelf()) << "not shown by the close-up";
    }
    closeUp->SetActive(true); // and the scene ends while it shows
    engine.Step(0.02);
}

} // namespace
} // namespace parkhaven
