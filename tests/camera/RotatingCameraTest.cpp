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

TEST(RotatingCameraTest, CirclesItsPointAndHandsTheViewBack) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto scene = std::make_unique<engine::Scene>("test");
    content::Builder b(*scene);
    engine::Object* main = b.Node("Main Camera");
    main->AddComponent<engine::Camera>();
    engine::Object* closeUp = b.Node("Close-up", nullptr, {5.0f, 0.0f, 5.0f});
    closeUp->AddComponent<engine::Camera>()->isMain = false;
    closeUp->AddComponent<RotatingCamera>();
    closeUp->SetActive(false);
    engine::Scene* running = scene.get();
    engine.LoadScene(std::move(scene));
    engine.Step(0.02);
    EXPECT_EQ(engine::CameraMath::Main(*running)->GetObject(), main);

    closeUp->SetActive(true);
    for (int i = 0; i < 100; ++i) {
        engine.Step(0.02);
    }
    EXPECT_EQ(engine::CameraMath::Main(*running)->GetObject(), closeUp);
    EXPECT_NEAR(glm::distance(closeUp->WorldPosition(), glm::vec3(5.0f, 0.0f, 5.0f)),
                std::sqrt(16.0f * 16.0f + 81.0f), 1e-3f);
    const glm::vec3 ahead = engine::CameraMath::Forward(*closeUp);
    EXPECT_GT(glm::dot(ahead, glm::normalize(glm::vec3(5.0f, 0.0f, 5.0f) - closeUp->WorldPosition())),
              0.999f);

    closeUp->SetActive(false);
    EXPECT_EQ(engine::CameraMath::Main(*running)->GetObject(), main);
}

// A camera marked main that is shown while the close-up shows, and comes first in the scene (the
// first run's car camera), does not take the view from it; both cameras it took the view from
// have it back when it goes, the first of them seen.
TEST(RotatingCameraTest, KeepsTheViewFromACameraShownAfterIt) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto scene = std::make_unique<engine::Scene>("test");
    content::Builder b(*scene);
    engine::Object* car = b.Node("Car Camera");
    car->AddComponent<engine::Camera>();
    car->SetActive(false);
    engine::Object* main = b.Node("Main Camera");
    main->AddComponent<engine::Camera>();
    engine::Object* closeUp = b.Node("Close-up", nullptr, {5.0f, 0.0f, 5.0f});
    closeUp->AddComponent<engine::Camera>()->isMain = false;
    closeUp->AddComponent<RotatingCamera>();
    closeUp->SetActive(false);
    engine::Scene* running = scene.get();
    engine.LoadScene(std::move(scene));
    engine.Step(0.02);

    closeUp->SetActive(true);
    engine.Step(0.02);
    car->SetActive(true);
    for (int i = 0; i < 3; ++i) {
        engine.Step(0.02);
        EXPECT_EQ(engine::CameraMath::Main(*running)->GetObject(), closeUp) << i;
    }
    closeUp->SetActive(false);
    EXPECT_EQ(engine::CameraMath::Main(*running)->GetObject(), car);
    car->SetActive(false);
    EXPECT_EQ(engine::CameraMath::Main(*running)->GetObject(), main);
}

// The park's controls it is given are hidden while it shows; only those it hid come back.
TEST(RotatingCameraTest, HidesTheParksControlsWhileItShows) {
    engine::MemoryStore store;
    engine::Engine engine(store);
    auto scene = std::make_unique<engine::Scene>("test");
    content::Builder b(*scene);
    b.Node("Main Camera")->AddComponent<engine::Camera>();
    engine::Object* shown = b.Node("Home");
    engine::Object* away = b.Node("Hidden already");
    away->SetActive(false);
    engine::Object* closeUp = b.Node("Close-up");
    closeUp->AddComponent<engine::Camera>()->isMain = false;
    auto* circling = closeUp->AddComponent<RotatingCamera>();
    circling->parkControls = {shown, away};
    closeUp->SetActive(false);
    engine.LoadScene(std::move(scene));
    engine.Step(0.02);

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
