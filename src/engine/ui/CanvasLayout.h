// Where widgets land on the screen: a canvas scaled to the screen, the rect layout of each widget
// inside its parent's rect, and the widget under a screen point. Front ends draw with it and
// pointer handling hit-tests with it, so what is seen is what is clicked.
//
// Screen points are pixels from the bottom-left corner. On top of its layout, a widget's
// transform moves it (position x, y in canvas units), turns it (about z) and scales it, about
// its pivot, together with everything below it.
#pragma once

#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

class Object;
class Scene;

// A widget's rect in its canvas's units, and the map from those units to screen pixels.
struct WidgetPlacement {
    Rect rect;
    glm::mat3 toScreen{1.0f};

    glm::vec2 ToScreen(glm::vec2 canvasPoint) const;
    bool Contains(glm::vec2 screenPoint) const;
    // The rect's corners on the screen, and the smallest upright rect around them.
    Rect ScreenBounds() const;
};

class CanvasLayout {
public:
    // Screen pixels per canvas unit: the screen's ratio to the reference resolution, matching
    // the width (matchHeight 0), the height (1) or a blend of the two in log space.
    static float Scale(const Canvas& canvas, glm::vec2 screen);
    // The canvas itself: the whole screen, in canvas units.
    static WidgetPlacement Root(const Canvas& canvas, glm::vec2 screen);
    // One step down: where `child` lands inside its parent's placement.
    static WidgetPlacement Child(const WidgetPlacement& parent, const Object& child);
    // A widget's placement, found by walking up to its canvas; nullopt when no canvas is above it.
    static std::optional<WidgetPlacement> Place(const Object& widget, glm::vec2 screen);

    // The top-level canvases on active objects, in drawing order (sortingOrder, then scene order).
    static std::vector<Canvas*> Canvases(const Scene& scene);
    // The topmost active image with raycastTarget under a screen point, over every canvas;
    // nullptr when the point is over no widget.
    static Object* RaycastTarget(const Scene& scene, glm::vec2 point, glm::vec2 screen);
    // What a press on `widget` lands on instead: the topmost target at the centre of its rect when
    // that is neither the widget nor a widget below it (something is drawn over it, such as the dim
    // behind a modal panel); nullptr when a press there reaches the widget, when no target is
    // there, or when the centre is off the screen.
    static Object* CoveredBy(const Scene& scene, const Object& widget, glm::vec2 screen);
    // The topmost target under `point` that spans its whole canvas, whatever is drawn over it
    // there: it keeps every press at that point from the scene behind (the dim behind a modal
    // panel, under the panel too; a full-screen ad). nullptr when there is none.
    static Object* ScreenCover(const Scene& scene, glm::vec2 point, glm::vec2 screen);
};

} // namespace engine
