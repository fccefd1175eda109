// Widgets that keep to the safe area: laid out as designed when the screen has no cut-outs, and
// inside the safe area, scaled alike and side by side as designed, when it has.
#include "engine/ui/SafeArea.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneTestSupport.h"
#include "engine/ui/CanvasLayout.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace engine::test {
namespace {

class SafeAreaTest : public SceneFixture {
protected:
    SafeAreaTest() {
        canvas = Make("Canvas");
        canvas->AddComponent<Canvas>();
        // A phone's HUD: two corner panels at the top, a big panel at the bottom, a full cover.
        Widget("Coins", {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -40.0f}, {520.0f, 130.0f});
        Widget("Level", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {440.0f, 130.0f});
        Widget("Panel", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {1020.0f, 1250.0f});
        Widget("Hands", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        // A dialog pinned under the top, its foot just above the big panel's top.
        Widget("Dialog", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -300.0f}, {1020.0f, 330.0f});
        for (Object* w : widgets) {
            designed.push_back(On(*w));
        }
    }
    void Widget(const char* name, glm::vec2 min, glm::vec2 max, glm::vec2 pivot, glm::vec2 at,
                glm::vec2 size) {
        Object* w = Make(name, canvas);
        auto* layout = w->AddComponent<RectTransform>();
        layout->anchorMin = min, layout->anchorMax = max, layout->pivot = pivot;
        layout->anchoredPosition = at, layout->sizeDelta = size;
        w->AddComponent<Image>()->raycastTarget = std::string(name) != "Hands";
        w->AddComponent<SafeArea>();
        widgets.push_back(w);
    }
    Rect On(const Object& w) const { return CanvasLayout::Place(w, screen)->ScreenBounds(); }

    const glm::vec2 screen{540.0f, 960.0f};
    Object* canvas;
    std::vector<Object*> widgets;
    std::vector<Rect> designed;
};

bool Inside(const Rect& r, glm::vec4 area) {
    return r.x >= area.x - 0.01f && r.y >= area.y - 0.01f && r.x + r.width <= area.x + area.z + 0.01f &&
           r.y + r.height <= area.y + area.w + 0.01f;
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(SafeAreaTest, WidgetsFitTheSafeAreaOfEachInsetSet) {
    Run();
    struct Case {
        ScreenInsets insets;
        float scale; // the widgets' common factor
    } cases[] = {
        {{0, 0, 0, 0}, 1.0f},             // a desktop window: as designed
        {{88, 0, 68, 0}, 804.0f / 960},   // a notch and a home bar
        {{60, 44, 40, 44}, 452.0f / 540}, // rounded corners on every side: the width decides
        {{0, 30, 0, 0}, 510.0f / 540},    // one side only
        {{0, 0, 0, 0}, 1.0f},             // back to none: nothing left over from the fits before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.insets.top << "," << c.insets.right << "," << c.insets.bottom
                                        << "," << c.insets.left);
        GetInput().SetSafeInsets(c.insets);
        Frames(1);
        const glm::vec4 safe = GetInput().SafeArea();
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const Rect r = On(*widgets[i]);
            EXPECT_NEAR(widgets[i]->GetComponent<SafeArea>()->FitScale(), c.scale, 1e-4f);
            EXPECT_TRUE(Inside(r, safe)) << widgets[i]->Name();
            EXPECT_NEAR(r.width, designed[i].width * c.scale, 0.01f) << widgets[i]->Name();
            EXPECT_NEAR(r.height, designed[i].height * c.scale, 0.01f) << widgets[i]->Name();
            if (c.scale == 1.0f && safe == glm::vec4(0.0f, 0.0f, screen)) {
                EXPECT_NEAR(r.x, designed[i].x, 0.01f) << widgets[i]->Name();
                EXPECT_NEAR(r.y, designed[i].y, 0.01f) << widgets[i]->Name();
            }
        }
        // The three panels stay apart; the cover takes the whole fitted area.
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = i + 1; j < 3; ++j) {
                EXPECT_FALSE(Overlap(On(*widgets[i]), On(*widgets[j])));
            }
        }
        // What is seen is what is clicked: the panel's fitted centre hits it.
        const Rect panel = On(*widgets[2]);
        EXPECT_EQ(CanvasLayout::RaycastTarget(*scene, {panel.x + panel.width / 2, panel.y + 5.0f}, screen),
                  widgets[2]);
    }
}

TEST_F(SafeAreaTest, InsetsThatLeaveNoRoomShrinkTheWidgetsWithoutBreakingTheLayout) {
    Run();
    GetInput().SetSafeInsets({600.0f, 0.0f, 600.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(GetInput().SafeArea().w, 0.0f);
    for (Object* w : widgets) {
        const Rect r = On(*w);
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width)) << w->Name();
        EXPECT_LT(r.height, 15.0f) << w->Name();
    }
    GetInput().SetSafeInsets({});
    Frames(1);
    EXPECT_NEAR(On(*widgets[2]).height, designed[2].height, 0.01f) << "and they come back whole";
}

TEST_F(SafeAreaTest, ACanvasStripLeftFreeAtTheFootIsKeptFreeAndTheTopStaysPut) {
    Run();
    canvas->GetComponent<Canvas>()->bottomInset = 150.0f; // an ad banner: 75 px on this screen
    for (const ScreenInsets& insets : {ScreenInsets{0, 0, 0, 0}, ScreenInsets{88, 0, 68, 0}}) {
        SCOPED_TRACE(testing::Message() << "insets " << insets.top << "," << insets.bottom);
        GetInput().SetSafeInsets(insets);
        Frames(1);
        const glm::vec4 safe = GetInput().SafeArea();
        for (Object* w : widgets) {
            const Rect r = On(*w);
            EXPECT_TRUE(Inside(r, safe)) << w->Name();
            EXPECT_GE(r.y, 75.0f - 0.01f) << w->Name() << " reaches into the strip";
        }
        // What stood apart on the whole screen stays apart above the strip.
        EXPECT_FALSE(Overlap(On(*widgets[2]), On(*widgets[4]))) << "the dialog over the big panel";
        const float top = screen.y - insets.top;
        EXPECT_NEAR(On(*widgets[0]).y + On(*widgets[0]).height, top - 20.0f * On(*widgets[0]).height / 65.0f,
                    0.01f)
            << "the balance keeps its place under the top edge";
    }
}

// A fit is made again only when something it depends on changed; after each change the frame's
// fit is the one a fit made afresh gives.
TEST_F(SafeAreaTest, AFitFollowsEveryChangeOfTheScreenTheCanvasAndTheWidget) {
    Run();
    GetInput().SetSafeInsets({88, 0, 68, 0});
    Frames(2);
    Object* panel = widgets[2];
    Canvas* c = canvas->GetComponent<Canvas>();
    struct Change {
        const char* what;
        std::function<void()> make;
        bool moves; // the fit differs from the one before
    };
    const Change changes[] = {
        {"moved by hand",
         [&] { panel->GetComponent<RectTransform>()->anchoredPosition += glm::vec2(50, 20); }, false},
        {"scaled by hand", [&] { panel->transform.scale *= 2.0f; }, false},
        {"a banner's strip", [&] { c->bottomInset = 150.0f; }, true},
        {"the canvas's reference",
         [&] {
             c->referenceResolution = {540.0f, 1200.0f};
         },
         true},
        {"matching the width", [&] { c->matchHeight = 0.0f; }, true},
        {"other cut-outs",
         [&] {
             GetInput().SetSafeInsets({0, 40, 0, 40});
         },
         true},
        {"a larger screen",
         [&] {
             GetInput().SetScreenSize({1080.0f, 1920.0f});
         },
         true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const glm::vec2 size = GetInput().ScreenSize();
        const Rect before = CanvasLayout::Place(*panel, size)->ScreenBounds();
        change.make();
        Frames(1);
        const glm::vec2 now = GetInput().ScreenSize();
        const Rect framed = CanvasLayout::Place(*panel, now)->ScreenBounds();
        panel->GetComponent<SafeArea>()->Fit();
        const Rect fresh = CanvasLayout::Place(*panel, now)->ScreenBounds();
        EXPECT_EQ(glm::vec4(framed.x, framed.y, framed.width, framed.height),
                  glm::vec4(fresh.x, fresh.y, fresh.width, fresh.height));
        EXPECT_EQ(glm::vec4(before.x, before.y, before.width, before.height) !=
                      glm::vec4(framed.x, framed.y, framed.width, framed.height),
                  change.moves);
    }
}

} // namespace
} // namespace engine::test
