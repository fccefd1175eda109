// Script fingers on the real park: a tap reaches its item through the pointer dispatch, on
// screen or not; a drag pans and a pinch zooms the camera by exactly their pixels.
#include "app/runner/Runner.h"
#include "engine/Engine.h"

#include "camera/ClickOnItemHandler.h"
#include "camera/LookAtObjects.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/ui/CanvasLayout.h"
#include "support/PlayFixture.h"
#include "ui/Tutorials.h"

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
        camera = engine::CameraMath::Main(park.Scene())->GetObject();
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
        std::vector<engine::Object*> open(park.Scene().Roots());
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
    // The ticket office (item 103), with the camera looking down on it from above its front.
    engine::Object* OfficeInView() {
        engine::Object* office = Item(103);
        if (office) {
            camera->transform.position = office->WorldPosition() + glm::vec3(0, 60, -60);
            camera->transform.rotation = engine::CameraMath::LookRotation({0, -60, 60});
        }
        return office;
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
    engine::Object* office = OfficeInView();
    ASSERT_NE(office, nullptr);
    const glm::vec2 screen = park.GetInput().ScreenSize();
    const glm::vec3 p = engine::CameraMath::WorldToScreenPoint(*camera->GetComponent<engine::Camera>(),
                                                               screen, office->WorldPosition());
    Play("drag " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.x + 40.0f) + " " +
         std::to_string(p.y) + " 0.3\nwait 0.1\n");
    EXPECT_EQ(park.gm->currentItemSelected, 0);
    Play("tap 103\nwait 0.1\n");
    EXPECT_EQ(park.gm->currentItemSelected, 103);
}

// A widget over an item's centre takes a finger there: the tap lands on a part of the item that
// shows beside it, and when the widget hides all of it, nothing is pressed and the run says so.
TEST_F(ScriptFingersTest, ATapGoesBesideAWidgetOverItsItemAndIsRefusedWhenTheWidgetHidesIt) {
    engine::Object* office = OfficeInView();
    ASSERT_NE(office, nullptr);
    auto* presses = office->AddComponent<PressCounter>();
    const glm::vec2 screen = park.GetInput().ScreenSize();
    const glm::vec3 p = engine::CameraMath::WorldToScreenPoint(*camera->GetComponent<engine::Camera>(),
                                                               screen, office->WorldPosition());
    // A widget centred on the office, not as large as the screen (no dim).
    engine::Object* cover = park.Scene().Create("Cover", park.Path("Canvas"));
    auto* rect = cover->AddComponent<engine::RectTransform>();
    // (The canvas leaves the banner's strip at its foot.)
    const engine::WidgetPlacement root =
        engine::CanvasLayout::Root(*park.Path("Canvas")->GetComponent<engine::Canvas>(), screen);
    const glm::vec2 at = glm::vec2(glm::inverse(root.toScreen) * glm::vec3(p.x, p.y, 1.0f));
    rect->anchorMin = rect->anchorMax =
        (at - glm::vec2(root.rect.x, root.rect.y)) / glm::vec2(root.rect.width, root.rect.height);
    cover->AddComponent<engine::Image>();
    for (const float size : {20.0f, 900.0f}) {
        SCOPED_TRACE(size);
        rect->sizeDelta = {size, size};
        ASSERT_EQ(engine::CanvasLayout::RaycastTarget(park.Scene(), {p.x, p.y}, screen), cover);
        park.gm->currentItemSelected = 0;
        GameManager::isPanelOpen = false;
        engine::Log::Instance().Clear();
        const int before = presses->downs;
        Play("tap 103\nwait 0.1\n");
        const bool hidden = size > 100.0f;
        EXPECT_EQ(presses->downs, before + (hidden ? 0 : 1));
        EXPECT_EQ(park.gm->currentItemSelected, hidden ? 0 : 103);
        EXPECT_EQ(engine::Log::Instance().Contains(engine::LogLevel::Warning,
                                                   "item 103 is covered by Canvas/Cover: nothing happens"),
                  hidden);
    }
}

// With the settings open over the first tutorial, the dim behind the panel takes the script's
// fingers as it takes a player's: a click on the tutorial's Next and a tap on an item are refused
// with a warning, a finger on the edge of Next that shows beside the panel clicks nothing; once
// the panel is closed, all three work again.
TEST_F(ScriptFingersTest, WhileTheSettingsAreOpenTheTutorialAndTheParkBehindThemTakeNoPresses) {
    engine::Object* office = OfficeInView();
    ASSERT_NE(office, nullptr);
    auto* presses = office->AddComponent<PressCounter>();
    Tutorials& tutorial = *park.gm->tutorials;
    const auto where = [&] {
        return std::make_pair(tutorial.GetObject()->ActiveSelf(), tutorial.currentIndex);
    };
    ASSERT_TRUE(where().first) << "the opening tutorial shows";

    // A point on Next that the settings panel leaves free, in screen pixels.
    const glm::vec2 screen = park.GetInput().ScreenSize();
    engine::Object* next = park.Path("Canvas/TutorialPanel/NextButton");
    const engine::Rect n = engine::CanvasLayout::Place(*next, screen)->ScreenBounds();
    const engine::Rect p = engine::CanvasLayout::Place(*park.gm->settingsPanel, screen)->ScreenBounds();
    const glm::vec2 edge = n.x + n.width > p.x + p.width + 4
                               ? glm::vec2(n.x + n.width - 2, n.y + n.height / 2)
                               : glm::vec2(n.x + n.width / 2, n.y + n.height - 2);
    const std::string fingerOnNext = "drag " + std::to_string(edge.x) + " " + std::to_string(edge.y) + " " +
                                     std::to_string(edge.x) + " " + std::to_string(edge.y) +
                                     " 0.1\nwait 0.1\n";

    Play("click Canvas/SettingsButton\nwait 0.1\n");
    ASSERT_TRUE(park.gm->settingsPanel->ActiveSelf());
    const auto before = where();
    engine::Log::Instance().Clear();
    Play("click Canvas/TutorialPanel/NextButton\ntap 103\nwait 0.1\n" + fingerOnNext);
    EXPECT_EQ(where(), before) << "the tutorial stays where it was";
    EXPECT_EQ(presses->downs, 0) << "the park behind the dim is out of reach";
    EXPECT_EQ(park.gm->currentItemSelected, 0);
    EXPECT_TRUE(park.gm->settingsPanel->ActiveSelf());
    EXPECT_TRUE(engine::Log::Instance().Contains(
        engine::LogLevel::Warning,
        "the button Canvas/TutorialPanel/NextButton is covered by Canvas/SettingsPanel")) // or its dim
        << "Next's centre is under the panel or beside it";
    EXPECT_TRUE(engine::Log::Instance().Contains(
        engine::LogLevel::Warning, "item 103 is covered by Canvas/SettingsPanelDim: nothing happens"));

    Play("click Canvas/SettingsPanel/ActionButton\nwait 0.1\n");
    ASSERT_FALSE(park.gm->settingsPanel->ActiveSelf());
    Play(fingerOnNext);
    const auto afterFinger = where();
    EXPECT_NE(afterFinger, before) << "a finger on Next moves the tutorial on";
    Play("click Canvas/TutorialPanel/NextButton\nwait 0.1\n");
    EXPECT_NE(where(), afterFinger) << "and so does a click";
    GameManager::isPanelOpen = false; // whichever tutorial shows now
    Play("tap 103\nwait 0.1\n");
    EXPECT_EQ(presses->downs, 1);
    EXPECT_EQ(park.gm->currentItemSelected, 103);
}

} // namespace
} // namespace parkhaven::app
