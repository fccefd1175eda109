// Widgets as a player meets them: a button that only clicks when it can, listeners that may come
// and go during a click, a slider that clamps and tells of changes only, and rect layout.
#include "engine/ui/Widgets.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Drives Button, Slider and RectTransform directly, with no frame loop between a call and its
// checks. The button tests share a small scene in which the button's object sits under a panel, so
// that a state can come from the button itself or from its parent. Their listeners count or record
// what they hear, and the tests compare that record with the values the calls return. The slider
// tests use a bare Slider, and the layout tests hand a parent rect straight to Compute(). Click
// states and layouts are tables, one test for each row.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        panel = scene.Create("Panel");
        button = scene.Create("Buy", panel)->AddComponent<Button>();
    }
    Scene scene{"UI"};
    Object* panel;
    Button* button;
    std::vector<std::string> calls;
};

struct ClickCase {
    const char* name;
    // Runs after the click listener is added and before the first click, so it changes a button
    // that is already wired up.
    std::function<void(Button&)> arrange;
    // The one answer expected of CanClick(), Click() and Press() alike.
    bool clicks;
    bool refuses = false; // a player's press on it is refused: it shows, but is not interactable
};

class ButtonClickTest : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTest, ReachesTheListenersOnlyWhenItCanBeClicked) {
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    GetParam().arrange(*button);
    EXPECT_EQ(button->CanClick(), GetParam().clicks);
    EXPECT_EQ(button->Click(), GetParam().clicks);
    EXPECT_EQ(clicks, GetParam().clicks ? 1 : 0);
    // A player's press: a click, or a refusal its refused listeners hear of, or nothing.
    int refusals = 0;
    // Added only after Click(), so the count covers Press() alone.
    button->AddRefusedListener([&] { ++refusals; });
    EXPECT_EQ(button->Press(), GetParam().clicks);
    // The count runs on from Click(): a ready button stands at 1 after it and at 2 after Press(),
    // while a blocked one stays at 0.
    EXPECT_EQ(clicks, GetParam().clicks ? 2 : 0);
    EXPECT_EQ(refusals, GetParam().refuses ? 1 : 0);
}

// Only NotInteractable is refused aloud; a button that is hidden, under a hidden parent or
// destroyed stays silent. The Destroyed row goes on calling the button after Destroy(), so the
// component has to outlast that call. The names become test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClickTest,
    ::testing::Values(
        ClickCase{"Ready", [](Button&) {}, true},
        ClickCase{"NotInteractable", [](Button& b) { b.interactable = false; }, false, true},
        ClickCase{"Inactive", [](Button& b) { b.GetObject()->SetActive(false); }, false},
        ClickCase{"ParentInactive", [](Button& b) { b.GetObject()->Parent()->SetActive(false); }, false},
        ClickCase{"Destroyed", [](Button& b) { b.GetObject()->GetScene().Destroy(b.GetObject()); }, false}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(ButtonTest, ListenersRunInOrderAndCanBeRemoved) {
    const int first = button->AddListener([&] { calls.push_back("first"); });
    button->AddListener([&] { calls.push_back("second"); });
    button->Click();
    button->RemoveListener(first);
    // Neither a used id nor an unknown one may disturb the other listeners: "second" is still
    // heard on the next click.
    button->RemoveListener(first); // again: nothing
    button->RemoveListener(999);
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
    button->RemoveAllListeners();
    // Click() reports that the button could be clicked, not that somebody listened, so it is true
    // with no listeners left.
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ButtonTest, ChangesToTheListenersDuringAClickCountFromTheNextClick) {
    // Declared before the listener, which captures it by reference: the id is known only once
    // AddListener() returns, and is read when the click comes.
    int self = 0;
    self = button->AddListener([&] {
        calls.push_back("once");
        button->RemoveListener(self); // removes itself while it runs
        button->AddListener([&] { calls.push_back("added"); });
    });
    button->AddListener([&] {
        calls.push_back("clear");
        button->RemoveAllListeners();
    });
    button->AddListener([&] { calls.push_back("last"); });
    button->Click();
    // A click runs the listeners it started with: "last" is heard although "clear" has already
    // removed it, and "added" is not. As "clear" runs after "added" was registered, it removes
    // that one too, which leaves a count of 0.
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "clear", "last"}));
    EXPECT_EQ(button->ListenerCount(), 0u);
    calls.clear();
    button->Click();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, AListenerMayDestroyTheButton) {
    button->AddListener([&] { scene.Destroy(button->GetObject()); });
    button->AddListener([&] { calls.push_back("after"); });
    // The click under way still reaches the second listener and returns true; the destruction
    // shows in the next Click().
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(button->Click());
}

TEST(SliderTest, ClampsToItsRangeAndTellsOnlyOfChanges) {
    Slider slider;
    slider.minValue = 1.0f;
    slider.maxValue = 5.0f;
    slider.SetValueWithoutNotify(2.0f);
    std::vector<float> heard;
    const int id = slider.AddListener([&](float v) { heard.push_back(v); });
    // From 2, the calls give 3 (told), 3 (no change), 9 held to 5 (told), 5 (no change), -1 held
    // to 1 (told), 1 (no change). Changes are judged after clamping, otherwise 5 after 9 would be
    // told again.
    for (float v : {3.0f, 3.0f, 9.0f, 5.0f, -1.0f, 1.0f}) {
        slider.SetValue(v);
    }
    EXPECT_EQ(heard, (std::vector<float>{3.0f, 5.0f, 1.0f}));
    EXPECT_EQ(slider.Value(), 1.0f);
    slider.SetValueWithoutNotify(4.0f);
    EXPECT_EQ(slider.Value(), 4.0f);
    slider.RemoveListener(id);
    slider.SetValue(2.0f);
    // Still the three from the loop: neither the silent set to 4 nor the set to 2 after the
    // removal was heard.
    EXPECT_EQ(heard.size(), 3u);
}

TEST(SliderTest, AListenerMayRemoveItselfWhileTold) {
    Slider slider;
    std::vector<float> heard;
    int id = 0;
    // The listener reads `id` while it runs, so the variable has to exist before AddListener()
    // returns its value.
    id = slider.AddListener([&](float v) {
        heard.push_back(v);
        slider.RemoveListener(id);
    });
    slider.SetValue(0.5f);
    slider.SetValue(0.7f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f}));
}

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; // inside a parent at (100, 50), 1000 x 400
};

class RectTransformTest : public ::testing::TestWithParam<LayoutCase> {};

// The size is the anchors' span of the parent plus sizeDelta; the pivot is the point of the rect
// that anchoredPosition moves from the anchors. The parent's origin is not zero, so a result that
// left it out would fail.
TEST_P(RectTransformTest, PlacesTheRectByAnchorsPivotPositionAndSize) {
    RectTransform rect;
    rect.anchorMin = GetParam().anchorMin;
    rect.anchorMax = GetParam().anchorMax;
    rect.pivot = GetParam().pivot;
    rect.anchoredPosition = GetParam().position;
    rect.sizeDelta = GetParam().size;
    const Rect r = rect.Compute({100, 50, 1000, 400});
    EXPECT_FLOAT_EQ(r.x, GetParam().expected.x);
    EXPECT_FLOAT_EQ(r.y, GetParam().expected.y);
    EXPECT_FLOAT_EQ(r.width, GetParam().expected.width);
    EXPECT_FLOAT_EQ(r.height, GetParam().expected.height);
}

// The y axis points up. TopLeftCornerPivot: the parent's top is 50 + 400 = 450, less 10 and the
// height of 100 gives y = 340. StretchedWithAMargin: the width is 1000 - 40 = 960, centred on 600,
// so x = 120. StretchedLeftHalf: half of 1000 less 20 is 480, starting at 100 + 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformTest,
    ::testing::Values(
        LayoutCase{"CentredPoint",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {200, 100},
                   {500, 200, 200, 100}},
        LayoutCase{"PointMovedByPosition",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {30, -20},
                   {200, 100},
                   {530, 180, 200, 100}},
        LayoutCase{"TopLeftCornerPivot", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100}, {110, 340, 200, 100}},
        LayoutCase{
            "BottomRightCornerPivot", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {890, 60, 200, 100}},
        LayoutCase{
            "StretchedWithAMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 60, 960, 380}},
        LayoutCase{"StretchedAcrossTheTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {100, 370, 1000, 80}},
        LayoutCase{"StretchedLeftHalf", {0, 0}, {0.5f, 1}, {0, 0}, {20, 0}, {-20, 0}, {120, 50, 480, 400}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

} // namespace
} // namespace engine
