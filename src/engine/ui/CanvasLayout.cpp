/*
 * Turns the widget tree into screen geometry and answers pointer queries from that same geometry.
 * A placement starts at the canvas root and goes down one parent-to-child step at a time, each
 * step taking its rect from the parent's rect and its matrix from the parent's matrix. Hit tests
 * walk the tree against drawing order, last canvas and last sibling first, and map the screen
 * point back into canvas units. Nothing is cached here: each query rebuilds the placements it
 * needs from the screen size passed in.
 */
#include "engine/ui/CanvasLayout.h"

#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are indexed by column, so the offset goes in the third one.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// The topmost target in `object`'s subtree: later siblings draw over earlier ones, children over
// their parent.
Object* TopmostIn(Object& object, const WidgetPlacement& placement, glm::vec2 point) {
    for (auto it = object.Children().rbegin(); it != object.Children().rend(); ++it) {
        Object& child = **it;
        // Skipping a child drops its whole subtree, even descendants that are active themselves.
        if (!child.ActiveSelf() || child.IsDestroyed()) {
            continue;
        }
        // The parent's rect does not clip: a child that sticks out of it can still be hit there.
        if (Object* hit = TopmostIn(child, CanvasLayout::Child(placement, child), point)) {
            return hit;
        }
    }
    const Image* image = object.GetComponent<Image>();
    if (image && image->raycastTarget && placement.Contains(point)) {
        return &object;
    }
    return nullptr;
}

// Every target in `object`'s subtree under the point, the topmost first.
void TargetsIn(Object& object, const WidgetPlacement& placement, glm::vec2 point,
               std::vector<std::pair<Object*, WidgetPlacement>>& found) {
    // Same order as TopmostIn, but it does not stop at a hit, so covered targets are listed too.
    for (auto it = object.Children().rbegin(); it != object.Children().rend(); ++it) {
        Object& child = **it;
        if (child.ActiveSelf() && !child.IsDestroyed()) {
            TargetsIn(child, CanvasLayout::Child(placement, child), point, found);
        }
    }
    const Image* image = object.GetComponent<Image>();
    if (image && image->raycastTarget && placement.Contains(point)) {
        found.emplace_back(&object, placement);
    }
}

} // namespace

glm::vec2 WidgetPlacement::ToScreen(glm::vec2 canvasPoint) const {
    return glm::vec2(toScreen * glm::vec3(canvasPoint, 1.0f));
}

bool WidgetPlacement::Contains(glm::vec2 screenPoint) const {
    // The inverse below would divide by this determinant. It is a factor of area: a uniform scale
    // of s gives s * s.
    if (std::abs(glm::determinant(toScreen)) < 1e-12f) {
        return false; // scaled to nothing
    }
    // Testing in canvas units keeps the hit exact for a turned widget, where its upright screen
    // bounds would take in empty corners.
    const glm::vec2 local = glm::vec2(glm::inverse(toScreen) * glm::vec3(screenPoint, 1.0f));
    return local.x >= rect.x && local.x <= rect.x + rect.width && local.y >= rect.y &&
           local.y <= rect.y + rect.height;
}

Rect WidgetPlacement::ScreenBounds() const {
    // All four corners are needed, because after a turn any of them can be the extreme one.
    const glm::vec2 corners[] = {ToScreen({rect.x, rect.y}), ToScreen({rect.x + rect.width, rect.y}),
                                 ToScreen({rect.x, rect.y + rect.height}),
                                 ToScreen({rect.x + rect.width, rect.y + rect.height})};
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float CanvasLayout::Scale(const Canvas& canvas, glm::vec2 screen) {
    // At least 1 on each axis, so the ratios below never divide by zero.
    const glm::vec2 reference = glm::max(canvas.referenceResolution, glm::vec2(1.0f));
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(canvas.matchHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms treats doubling and halving as equal and opposite. With ratios 2 and 0.5
    // and a match of 0.5, the logs 1 and -1 meet at 0, giving scale 1, where a plain average would
    // give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

WidgetPlacement CanvasLayout::Root(const Canvas& canvas, glm::vec2 screen) {
    const float scale = Scale(canvas, screen);
    WidgetPlacement root;
    const float height = screen.y / scale;
    // The strip raises the rect's bottom edge but not the origin of the units, so y = 0 stays at
    // the bottom of the screen. The clamp keeps the remaining height from going negative.
    const float inset = std::clamp(canvas.bottomInset, 0.0f, height);
    root.rect = {0.0f, inset, screen.x / scale, height - inset};
    root.toScreen = glm::mat3(scale);
    // glm::mat3(scale) fills the whole diagonal; the last entry must be 1 again for points and
    // offsets to transform properly.
    root.toScreen[2][2] = 1.0f;
    return root;
}

WidgetPlacement CanvasLayout::Child(const WidgetPlacement& parent, const Object& child) {
    WidgetPlacement placement;
    const RectTransform* layout = child.GetComponent<RectTransform>();
    // Without a RectTransform the child takes its parent's whole rect and turns and scales about
    // the centre.
    placement.rect = layout ? layout->Compute(parent.rect) : parent.rect;
    const glm::vec2 pivotFraction = layout ? layout->pivot : glm::vec2(0.5f);
    const glm::vec2 pivot{placement.rect.x + placement.rect.width * pivotFraction.x,
                          placement.rect.y + placement.rect.height * pivotFraction.y};

    const Transform& t = child.transform;
    // The rect stays as laid out; moves, turns and scales go into the matrix only, and starting
    // from the parent's carries them down to everything below.
    placement.toScreen = parent.toScreen;
    const bool moved = t.position.x != 0.0f || t.position.y != 0.0f;
    const bool turned = t.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const bool scaled = t.scale.x != 1.0f || t.scale.y != 1.0f;
    if (moved || turned || scaled) {
        const glm::vec3 right = t.rotation * glm::vec3(1.0f, 0.0f, 0.0f);
        const float angle = std::atan2(right.y, right.x); // the turn about z
        glm::mat3 turn(1.0f);
        turn[0] = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
        turn[1] = glm::vec3(-std::sin(angle), std::cos(angle), 0.0f);
        glm::mat3 scale(1.0f);
        scale[0][0] = t.scale.x;
        scale[1][1] = t.scale.y;
        // Read from right to left: the pivot goes to the origin, then scale, turn, and back with
        // the position added. With pivot (100, 50), scale 2 and position (10, 0), the point (110,
        // 50) becomes (10, 0), (20, 0) and finally (130, 50).
        placement.toScreen =
            placement.toScreen * Translate(glm::vec2(t.position) + pivot) * turn * scale * Translate(-pivot);
    }
    return placement;
}

std::optional<WidgetPlacement> CanvasLayout::Place(const Object& widget, glm::vec2 screen) {
    // The chain from the widget up to the nearest canvas.
    std::vector<const Object*> chain;
    const Canvas* canvas = nullptr;
    for (const Object* o = &widget; o; o = o->Parent()) {
        // The canvas's own object is left out of the chain, so its transform plays no part, just
        // as in Root.
        if ((canvas = o->GetComponent<Canvas>())) {
            break;
        }
        chain.push_back(o);
    }
    if (!canvas) {
        return std::nullopt;
    }
    WidgetPlacement placement = Root(*canvas, screen);
    // Outermost first, since each step needs its parent's finished placement.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        placement = Child(placement, **it);
    }
    return placement;
}

std::vector<Canvas*> CanvasLayout::Canvases(const Scene& scene) {
    // The scene's kept list of the canvases on active objects, but those inside another canvas:
    // they are part of it.
    std::vector<Canvas*> found = scene.ActiveComponents<Canvas>();
    std::erase_if(found, [](const Canvas* canvas) {
        const Object* o = canvas->GetObject();
        if (o->GetComponent<Canvas>() != canvas) {
            return true; // a second canvas on the same object
        }
        for (const Object* p = o->Parent(); p; p = p->Parent()) {
            if (p->GetComponent<Canvas>()) {
                return true;
            }
        }
        return false;
    });
    // Stable, so canvases with equal sortingOrder keep the order of the scene's list.
    std::stable_sort(found.begin(), found.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return found;
}

Object* CanvasLayout::RaycastTarget(const Scene& scene, glm::vec2 point, glm::vec2 screen) {
    const std::vector<Canvas*> canvases = Canvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Object& object = *(*it)->GetObject();
        if (Object* hit = TopmostIn(object, Root(**it, screen), point)) {
            return hit;
        }
    }
    return nullptr;
}

Object* CanvasLayout::CoveredBy(const Scene& scene, const Object& widget, glm::vec2 screen) {
    const std::optional<WidgetPlacement> placement = Place(widget, screen);
    if (!placement) {
        return nullptr;
    }
    const Rect& r = placement->rect;
    const glm::vec2 centre = placement->ToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    // The right and top edges are already off: on a screen 1920 wide, x = 1920 is outside.
    if (centre.x < 0.0f || centre.y < 0.0f || centre.x >= screen.x || centre.y >= screen.y) {
        return nullptr;
    }
    Object* hit = RaycastTarget(scene, centre, screen);
    // Walking up from the hit lets an image nested in the widget count as the widget. With no hit
    // the loop does not run and the null is returned.
    for (const Object* o = hit; o; o = o->Parent()) {
        if (o == &widget) {
            return nullptr; // the widget or one of its own parts
        }
    }
    return hit;
}

Object* CanvasLayout::ScreenCover(const Scene& scene, glm::vec2 point, glm::vec2 screen) {
    const std::vector<Canvas*> canvases = Canvases(scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<std::pair<Object*, WidgetPlacement>> targets;
        // The topmost target alone would not do: a small button over a full-canvas image would
        // hide that image from the search.
        TargetsIn(*(*it)->GetObject(), Root(**it, screen), point, targets);
        // The canvas's rect without its free strip, so a target need not reach over the strip to
        // count.
        const Rect whole = Root(**it, screen).ScreenBounds();
        for (const auto& [target, placement] : targets) {
            const Rect r = placement.ScreenBounds();
            constexpr float slack = 0.5f; // pixels of rounding
            if (r.x <= whole.x + slack && r.y <= whole.y + slack &&
                r.x + r.width >= whole.x + whole.width - slack &&
                r.y + r.height >= whole.y + whole.height - slack) {
                return target;
            }
        }
    }
    return nullptr;
}

} // namespace engine
