// Canvas layout: the canvas's scale for a screen, where nested widgets land, transforms on top of
// the layout, and which widget a screen point is over.
#include "engine/ui/CanvasLayout.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct ScaleCase {
    glm::vec2 screen;
    float matchHeight;
    float scale;
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, MatchesWidthHeightOrABlend) {
    Canvas canvas; // reference 1080 x 1920
    canvas.matchHeight = GetParam().matchHeight;
    EXPECT_NEAR(CanvasLayout::Scale(canvas, GetParam().screen), GetParam().scale, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{{540, 960}, 0.5f, 0.5f},  // the reference's shape
                                           ScaleCase{{1080, 960}, 0.0f, 1.0f}, // wide: by width
                                           ScaleCase{{1080, 960}, 1.0f, 0.5f}, // wide: by height
                                           ScaleCase{{1080, 960}, 0.5f, std::sqrt(0.5f)},
                                           ScaleCase{{0, 0}, 0.5f, 1.0f}));

class CanvasLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvasObject = scene.Create("Canvas");
        canvasObject->AddComponent<Canvas>();
    }
    // A widget with a raycast-target image, `size` large, its pivot at `position` from the
    // parent's centre.
    Object* AddWidget(const char* name, Object* parent, glm::vec2 position, glm::vec2 size) {
        Object* widget = scene.Create(name, parent);
        auto* rect = widget->AddComponent<RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        widget->AddComponent<Image>();
        return widget;
    }

    Scene scene{"UI"};
    Object* canvasObject = nullptr;
    const glm::vec2 screen{540, 960}; // half the reference: half a pixel per unit
};

TEST_F(CanvasLayoutTest, NestedWidgetsLandInsideTheirParentsOnTheScreen) {
    // A top bar stretched across the canvas, 200 units high, and a label at its right end.
    Object* bar = scene.Create("Bar", canvasObject);
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    barRect->pivot = {0.5f, 1};
    barRect->sizeDelta = {0, 200};
    Object* label = scene.Create("Label", bar);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->anchorMin = labelRect->anchorMax = {1, 0.5f};
    labelRect->pivot = {1, 0.5f};
    labelRect->anchoredPosition = {-20, 0};
    labelRect->sizeDelta = {300, 100};

    const auto placement = CanvasLayout::Place(*label, screen);
    ASSERT_TRUE(placement);
    ExpectRect(placement->rect, {1080 - 20 - 300, 1920 - 150, 300, 100});
    ExpectRect(placement->ScreenBounds(), {380, 885, 150, 50});
    EXPECT_FALSE(CanvasLayout::Place(*scene.Create("Loose"), screen));
}

TEST_F(CanvasLayoutTest, TransformsScaleAndTurnAboutThePivotWithTheChildren) {
    Object* panel = AddWidget("Panel", canvasObject, {0, 0}, {400, 200});
    Object* child = AddWidget("Child", panel, {100, 0}, {100, 100});
    panel->transform.scale = {0.5f, 0.5f, 1};
    ExpectRect(CanvasLayout::Place(*panel, screen)->ScreenBounds(), {220, 455, 100, 50});
    ExpectRect(CanvasLayout::Place(*child, screen)->ScreenBounds(), {282.5f, 467.5f, 25, 25});

    panel->transform.scale = {1, 1, 1};
    panel->transform.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    ExpectRect(CanvasLayout::Place(*panel, screen)->ScreenBounds(), {220, 380, 100, 200});
    ExpectRect(CanvasLayout::Place(*child, screen)->ScreenBounds(), {245, 505, 50, 50});
}

TEST_F(CanvasLayoutTest, ThePointerIsOverTheTopmostActiveTarget) {
    Object* back = AddWidget("Back", canvasObject, {0, 0}, {600, 600});
    Object* front = AddWidget("Front", canvasObject, {0, 0}, {200, 200});
    Object* inner = AddWidget("Inner", back, {0, 0}, {100, 100});
    const glm::vec2 centre{270, 480};

    EXPECT_EQ(CanvasLayout::RaycastTarget(scene, centre, screen), front);
    front->SetActive(false);
    EXPECT_EQ(CanvasLayout::RaycastTarget(scene, centre, screen), inner);
    inner->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(CanvasLayout::RaycastTarget(scene, centre, screen), back);
    EXPECT_EQ(CanvasLayout::RaycastTarget(scene, {10, 10}, screen), nullptr);

    // A canvas sorted above takes the point even when it comes first in the scene.
    Object* overlay = scene.Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 1;
    scene.Create("Other")->AddComponent<Canvas>();
    Object* popup = AddWidget("Popup", overlay, {0, 0}, {50, 50});
    AddWidget("Late", scene.FindPath("Other"), {0, 0}, {50, 50});
    EXPECT_EQ(CanvasLayout::RaycastTarget(scene, centre, screen), popup);
}

// A press on a button reaches it unless something else is drawn over its centre; a target that
// spans its whole canvas takes every press, wherever the point is.
TEST_F(CanvasLayoutTest, AWidgetOverACentreCoversItAndAWholeCanvasTargetCoversEverything) {
    Object* button = AddWidget("Button", canvasObject, {300, 0}, {200, 100});
    Object* icon = AddWidget("Icon", button, {0, 0}, {50, 50});           // the button's own picture
    Object* edge = AddWidget("Edge", canvasObject, {380, 0}, {100, 100}); // over its right end only
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *button, screen), nullptr) << "its own icon is part of it";
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *icon, screen), nullptr);
    EXPECT_EQ(CanvasLayout::ScreenCover(scene, {420, 480}, screen), nullptr) << "a widget is not a cover";

    Object* dim = scene.Create("Dim", canvasObject);
    auto* fill = dim->AddComponent<RectTransform>();
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    dim->AddComponent<Image>();
    Object* panel = AddWidget("Panel", canvasObject, {-200, 0}, {400, 400}); // the modal panel
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *button, screen), dim);
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *edge, screen), dim);
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *panel, screen), nullptr) << "the panel is over the dim";
    EXPECT_EQ(CanvasLayout::ScreenCover(scene, {420, 480}, screen), dim);
    EXPECT_EQ(CanvasLayout::ScreenCover(scene, {5, 5}, screen), dim);
    EXPECT_EQ(CanvasLayout::ScreenCover(scene, {170, 480}, screen), dim)
        << "on the panel, the dim below it still keeps the press from the scene";

    // With a banner's strip left free at the canvas's foot, the dim spans what is left.
    canvasObject->GetComponent<Canvas>()->bottomInset = 150;
    EXPECT_EQ(CanvasLayout::ScreenCover(scene, {420, 480}, screen), dim);
    EXPECT_EQ(CanvasLayout::ScreenCover(scene, {420, 30}, screen), nullptr) << "the strip is the banner's";

    dim->SetActive(false);
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *button, screen), nullptr);
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *edge, screen), nullptr);
    button->transform.position = {2000, 0, 0}; // off the screen: nothing can be said
    EXPECT_EQ(CanvasLayout::CoveredBy(scene, *button, screen), nullptr);
}

} // namespace
