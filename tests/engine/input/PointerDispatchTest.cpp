// The pointer sent into a scene: buttons are held and clicked, sliders dragged, the interface
// shields the park below it, and colliders hear pointer down and up through the main camera.
#include "engine/input/PointerDispatch.h"
#include "engine/render/Shape.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>
#include <memory>

using namespace engine;

namespace {

class PressCounter final : public BehaviourOf<PressCounter> {
public:
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
    int downs = 0;
    int ups = 0;
};

class PointerDispatchTest : public ::testing::Test {
protected:
    // A camera at the origin looking down -Z at a box 10 units away, and a canvas with a button
    // in its lower half and a slider at its top.
    void SetUp() override {
        scene = std::make_unique<Scene>("Pointer");
        scene->Create("Camera")->AddComponent<Camera>();
        box = scene->Create("Box");
        box->transform.position = {0, 0, -10};
        box->AddComponent<BoxCollider>();
        counter = box->AddComponent<PressCounter>();

        Object* canvas = scene->Create("Canvas");
        canvas->AddComponent<Canvas>();
        Object* buttonObject = AddWidget("Button", canvas, {0, -600}, {400, 200});
        button = buttonObject->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        AddWidget("Label", buttonObject, {0, 0}, {300, 100}); // clicks on it reach the button
        Object* sliderObject = AddWidget("Slider", canvas, {0, 600}, {800, 100});
        slider = sliderObject->AddComponent<Slider>();
        slider->maxValue = 10.0f;
    }
    Object* AddWidget(const char* name, Object* parent, glm::vec2 position, glm::vec2 size) {
        Object* widget = scene->Create(name, parent);
        auto* rect = widget->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        widget->AddComponent<Image>();
        return widget;
    }
    void Down(glm::vec2 p) { dispatch.Down(*scene, p, screen); }
    void Move(glm::vec2 p) { dispatch.Move(*scene, p, screen); }
    void Up(glm::vec2 p) { dispatch.Up(*scene, p, screen); }

    const glm::vec2 screen{540, 960};
    const glm::vec2 centre{270, 480};   // over the box
    const glm::vec2 onButton{270, 180}; // canvas (540, 360)
    const glm::vec2 offButton{270, 300};
    std::unique_ptr<Scene> scene;
    PointerDispatch dispatch;
    Object* box = nullptr;
    PressCounter* counter = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    int clicks = 0;
};

TEST_F(PointerDispatchTest, AButtonIsHeldThenClickedOnReleaseOverIt) {
    Down(onButton);
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(clicks, 0);
    Up(onButton + glm::vec2(40, 10)); // still over it (on its label)
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter->downs, 0); // the park below never heard of it
}

TEST_F(PointerDispatchTest, ReleasingElsewhereOrOnADisabledButtonDoesNotClick) {
    Down(onButton);
    Up(offButton);
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, 0);

    button->interactable = false;
    int refusals = 0;
    button->AddRefusedListener([&] { ++refusals; });
    Down(onButton);
    EXPECT_FALSE(button->pressed) << "not drawn pressed";
    Up(onButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(refusals, 1) << "told of the press, so that the game can say why";
    EXPECT_EQ(counter->downs, 0); // a disabled button still covers the park
    Down(onButton);
    Up(offButton);
    EXPECT_EQ(refusals, 1) << "a press let go elsewhere is no press";
}

TEST_F(PointerDispatchTest, AColliderHearsDownAndUpEvenWhenReleasedElsewhere) {
    Down(centre);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(dispatch.PressedObject(), box);
    Up({10, 900});
    EXPECT_EQ(counter->ups, 1);

    Down({10, 900}); // misses the box
    Up(centre);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);

    counter->SetEnabled(false);
    Down(centre);
    Up(centre);
    EXPECT_EQ(counter->downs, 1);
}

TEST_F(PointerDispatchTest, ADestroyedPressedObjectGetsNoRelease) {
    Down(centre);
    scene->Destroy(box);
    Up(centre);
    EXPECT_EQ(counter->ups, 0);
    EXPECT_EQ(dispatch.PressedObject(), nullptr);
}

TEST_F(PointerDispatchTest, ASliderFollowsThePointerWhileHeld) {
    // The slider spans canvas x 140..940 (screen 70..470) at canvas y 1560 (screen 780).
    std::vector<float> told;
    slider->AddListener([&](float v) { told.push_back(v); });
    Down({170, 780});
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4f);
    Move({370, 100}); // off the slider: it still follows along x
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4f);
    Up({370, 100});
    Move({70, 780});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4f);
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(PointerDispatchTest, APressOnAnObjectReachesItUnderTheInterface) {
    dispatch.PressOn(*scene, *box, onButton, screen); // the button covers the point
    EXPECT_EQ(counter->downs, 1);
    EXPECT_FALSE(button->pressed);
    Up(onButton);
    EXPECT_EQ(counter->ups, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerDispatchTest, ANewSceneStartsWithNothingHeld) {
    Down(centre);
    Down(onButton);
    EXPECT_EQ(counter->ups, 1); // a second press ends the first
    scene = std::make_unique<Scene>("Next");
    dispatch.Up(*scene, centre, screen); // must not reach into the old scene
    EXPECT_EQ(dispatch.PressedButton(), nullptr);
    EXPECT_EQ(dispatch.PressedObject(), nullptr);
}

} // namespace
