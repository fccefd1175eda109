// Script fingers on the real park: a tap reaches its item through the pointer dispatch, on
// screen or not; a drag pans and a pinch zooms the camera by exactly their pixels.
#include "app/runner/Runner.h"

#include "camera/ClickOnItemHandler.h"
#include "camera/LookAtObjects.h"
#include "engine/input/Input.h"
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

    // The object whose tap handler carries item `no`.
    engine::Object* Item(std::int32_t no) const {
        std::vector<engine::Object*> open(park.engine->ActiveScene()->Roots());
        while (!open.empty()) {
            engine::Object* o = open.back();
            open.pop_back();
            if (auto* handler = o->GetComponent<ClickOnItemHandler>(); handler && handler->no == no) {
                return o;
            }
            open.insert(open.end(), o->Children().begin(), o->Children().end());
        }
        return nullptr;
    }

    testing::PlayFixture park;
    engine::Object* camera = nullptr;
};

TEST_F(ScriptFingersTest, ATapReachesItsItemThroughThePointerWhereverTheCameraLooks) {
    engine::Object* office = Item(103);
    ASSERT_NE(office, nullptr);
    auto* presses = office->AddComponent<PressCounter>();
    const glm::vec3 at = office->WorldPosition();

    struct Case {
        const char* name;
        glm::vec3 cameraAt;  // from the office
        glm::vec3 lookingAt; // from the office
    };
    for (const Case& c :
         {Case{"in view", {0, 60, -60}, {0, 0, 0}}, Case{"behind the camera", {0, 60, -60}, {0, 60, -300}},
          Case{"off to one side", {300, 60, -60}, {400, 0, 0}}}) {
        camera->transform.position = at + c.cameraAt;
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
    engine::Object* office = Item(103);
    ASSERT_NE(office, nullptr);
    camera->transform.position = office->WorldPosition() + glm::vec3(0, 60, -60);
    camera->transform.rotation = engine::CameraMath::LookRotation({0, -60, 60});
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
