// Script fingers on the real park: a tap reaches its item through the pointer dispatch, on
// screen or not; a drag pans and a pinch zooms the camera by exactly their pixels.
#include "app/runner/Runner.h"

#include "camera/ClickOnItemHandler.h"
#include "camera/LookAtObjects.h"
#include "content/GamePlayCamera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "support/PlayFixture.h"

#include <gtest/gtest.h>

namespace parkhaven::app {
namespace {

class PressCounter final : public engine::BehaviourOf<PressCounter> {
public:
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
    int downs = 0, ups = 0;
};

class ScriptFingersTest : public ::testing::Test {
protected:
    void SetUp() override {
        park.Start();
        GameManager::isPanelOpen = false; // the first tutorial does not stand in the way here
        camera = engine::CameraMath::Main(*park.engine->ActiveScene())->GetObject();
    }
    void TearDown() override { GameManager::isPanelOpen = false; }

    void Play(const std::string& text) {
        const Script script = ParseScript(text, "s.txt");
        ASSERT_EQ(script.error, "");
        std::string error;
        ASSERT_TRUE(RunTimeline(
            *park.engine, script, script.Length() + 0.1, [](engine::Engine& e) { e.Step(headlessFrame); }, {},
            error))
            << error;
    }

    testing::PlayFixture park;
    engine::Object* camera = nullptr;
};

TEST_F(ScriptFingersTest, ATapReachesItsItemThroughThePointerWhereverTheCameraLooks) {
    engine::Object* office = park.engine->ActiveScene()->Create("Office");
    office->transform.position = {0.0f, 0.0f, -20.0f};
    content::AddTapTarget(*office, 103, {6.0f, 6.0f, 6.0f});
    auto* presses = office->AddComponent<PressCounter>();

    struct Case {
        const char* name;
        glm::vec3 cameraAt;
        glm::vec3 lookingAt;
    };
    for (const Case& c : {Case{"in view", {0, 90, -110}, {0, 0, -20}},
                          Case{"behind the camera", {0, 90, -110}, {0, 90, -300}},
                          Case{"off to one side", {300, 90, -110}, {400, 0, -20}}}) {
        camera->transform.position = c.cameraAt;
        camera->transform.rotation = engine::CameraMath::LookRotation(c.lookingAt - c.cameraAt);
        park.gm->currentItemSelected = 0;
        GameManager::isPanelOpen = false;
        const int before = presses->ups;
        Play("tap 103\nwait 0.1\n");
        EXPECT_EQ(presses->ups, before + 1) << c.name;
        EXPECT_EQ(presses->downs, presses->ups) << c.name;
        EXPECT_EQ(park.gm->currentItemSelected, 103) << c.name;
    }
}

TEST_F(ScriptFingersTest, ADragPansAndAPinchZoomsByTheirPixels) {
    camera->transform.rotation = engine::CameraMath::LookRotation({0.0f, -1.0f, 1.0f});
    const glm::vec3 start = camera->WorldPosition();
    auto* cam = camera->GetComponent<engine::Camera>();
    cam->fieldOfView = 50.0f;

    // 100 pixels to the right at 0.1 units a pixel: the camera, looking along +z, goes 10 to +x.
    Play("drag 270 400 370 400 0.5\nwait 0.1\n");
    EXPECT_NEAR(camera->WorldPosition().x, start.x + 10.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldPosition().y, start.y, 1e-3f);
    EXPECT_NEAR(camera->WorldPosition().z, start.z, 1e-3f);
    EXPECT_EQ(cam->fieldOfView, 50.0f);

    // Fingers 200 apart spreading to 220: 20 pixels, 10 degrees narrower. The first finger
    // travels 10 pixels to the left, and pans the camera back by 1 as it goes.
    Play("pinch 270 480 200 220 1\nwait 0.1\n");
    EXPECT_NEAR(cam->fieldOfView, 40.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldPosition().x, start.x + 9.0f, 1e-3f);
}

TEST_F(ScriptFingersTest, ADragThatStartsOnAnItemIsNoTap) {
    engine::Object* office = park.engine->ActiveScene()->Create("Office");
    office->transform.position = {0.0f, 0.0f, -20.0f};
    content::AddTapTarget(*office, 103, {30.0f, 6.0f, 30.0f});
    const glm::vec2 screen = park.engine->GetInput().ScreenSize();
    const glm::vec3 p = engine::CameraMath::WorldToScreenPoint(*camera->GetComponent<engine::Camera>(),
                                                               screen, office->WorldPosition());
    Play("drag " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.x + 40.0f) + " " +
         std::to_string(p.y) + " 0.3\nwait 0.1\n");
    EXPECT_EQ(park.gm->currentItemSelected, 0);
    Play("tap 103\nwait 0.1\n");
    EXPECT_EQ(park.gm->currentItemSelected, 103);
}

} // namespace
} // namespace parkhaven::app
