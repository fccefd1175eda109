#include "engine/ui/SafeArea.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasLayout.h"

#include <algorithm>

namespace engine {

void SafeArea::Fit() {
    if (!HasEngine()) {
        return;
    }
    const Input& input = GetInput();
    Fit(input.ScreenSize(), input.SafeArea());
}

void SafeArea::Update() {
    if (!HasEngine()) {
        return;
    }
    const Input& input = GetInput();
    if (!StillFits(input.ScreenSize(), input.SafeArea())) {
        Fit(input.ScreenSize(), input.SafeArea());
    }
}

bool SafeArea::StillFits(glm::vec2 screen, glm::vec4 safe) const {
    if (!fitted) {
        return false;
    }
    // A component stays on its object for the object's life: the canvas is the one found while
    // the parent is the same.
    const Object* object = GetObject();
    const Canvas* canvas = last.canvas;
    const RectTransform* layout = last.own;
    const RectTransform& was = last.layout;
    return object->Parent() == last.parent && screen == last.screen && safe == last.safe &&
           canvas->referenceResolution == last.reference && canvas->matchHeight == last.match &&
           canvas->bottomInset == last.inset && object->transform.scale == last.scale &&
           layout->anchorMin == was.anchorMin && layout->anchorMax == was.anchorMax &&
           layout->pivot == was.pivot && layout->anchoredPosition == was.anchoredPosition &&
           layout->sizeDelta == was.sizeDelta;
}

void SafeArea::Fit(glm::vec2 screen, glm::vec4 safe) {
    fitted = false;
    Object* object = GetObject();
    Object* parent = object ? object->Parent() : nullptr;
    RectTransform* layout = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!parent || !layout) {
        return;
    }
    const std::optional<WidgetPlacement> parentPlacement =
        parent->GetComponent<Canvas>() ? CanvasLayout::Root(*parent->GetComponent<Canvas>(), screen)
                                       : CanvasLayout::Place(*parent, screen);
    if (!parentPlacement) {
        return; // not on a canvas
    }
    if (!captured) {
        designed = *layout;
        designedScale = object->transform.scale;
        captured = true;
    }
    // The safe area in the parent's units (widgets on a canvas are upright and unturned).
    const Rect& whole = parentPlacement->rect;
    // The design: a widget on a canvas is laid out on the whole canvas, also when the canvas
    // leaves a strip free at its foot (an ad banner), so that what stood apart stays apart.
    Rect design = whole;
    if (const Canvas* c = parent->GetComponent<Canvas>()) {
        const float height = screen.y / CanvasLayout::Scale(*c, screen);
        design = {whole.x, 0.0f, whole.width, height};
    }
    const glm::mat3 toLocal = glm::inverse(parentPlacement->toScreen);
    // Only where the parent has room too: above the strip, not over it.
    const glm::vec2 wholeLo{whole.x, whole.y};
    const glm::vec2 wholeHi{whole.x + whole.width, whole.y + whole.height};
    const glm::vec2 lo = glm::clamp(glm::vec2(toLocal * glm::vec3(safe.x, safe.y, 1.0f)), wholeLo, wholeHi);
    const glm::vec2 hi =
        glm::clamp(glm::vec2(toLocal * glm::vec3(safe.x + safe.z, safe.y + safe.w, 1.0f)), wholeLo, wholeHi);
    const glm::vec2 safeSize = glm::max(hi - lo, glm::vec2(0.0f));

    float s = 1.0f;
    if (design.width > 0.0f && design.height > 0.0f) {
        s = std::min({1.0f, safeSize.x / design.width, safeSize.y / design.height});
    }
    s = std::max(s, 0.01f);
    const glm::vec2 origin = lo + (safeSize - glm::vec2(design.width, design.height) * s) * 0.5f;

    const Rect r = designed.Compute(design);
    const glm::vec2 pivotAt{r.x + r.width * designed.pivot.x, r.y + r.height * designed.pivot.y};
    const glm::vec2 fittedPivot = origin + (pivotAt - glm::vec2(design.x, design.y)) * s;

    // Pinned at the parent's corner: the fitted pivot and the designed size, scaled about the pivot.
    layout->anchorMin = layout->anchorMax = glm::vec2(0.0f);
    layout->pivot = designed.pivot;
    layout->sizeDelta = {r.width, r.height};
    layout->anchoredPosition = fittedPivot - glm::vec2(whole.x, whole.y);
    object->transform.scale = {designedScale.x * s, designedScale.y * s, designedScale.z};
    fitScale = s;
    // A widget right on a canvas depends on nothing else: kept, so that the next frames need not
    // fit it again while nothing changes.
    if (const Canvas* c = parent->GetComponent<Canvas>()) {
        fitted = true;
        last = {parent,         c,
                layout,         screen,
                safe,           c->referenceResolution,
                c->matchHeight, c->bottomInset,
                *layout,        object->transform.scale};
    }
}

} // namespace engine
