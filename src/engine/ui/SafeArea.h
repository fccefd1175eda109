// Fits its widget into the screen's safe area, the part that no cut-out covers. Every widget
// that carries it is laid out as designed on the whole canvas, and then the canvas is mapped
// into the safe area (above a strip the canvas leaves free at its foot, for an ad banner):
// scaled by the same factor for all (only when that room is smaller) and centred in it. Widgets that did not
// overlap on the whole screen do not overlap in the safe area, and none reaches under a cut-out. On a desktop
// the safe area is the window, and the layout stays exactly as designed.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>

namespace engine {

class SafeArea final : public BehaviourOf<SafeArea> {
public:
    void Start() override { Fit(); }
    void OnEnable() override { Fit(); }
    // Fits again only when what the fit depends on changed since the last one (the screen, the
    // safe area, the canvas's scaling and strip), or something else moved the widget meanwhile.
    void Update() override;

    // Fits the widget for the running engine's screen and safe area.
    void Fit();
    // Fits the widget for a screen of `screen` pixels whose safe area is `safe` (x, y of its
    // bottom-left corner, width, height, in pixels).
    void Fit(glm::vec2 screen, glm::vec4 safe);
    // The factor the widget is scaled by to fit (1 when the safe area is the whole screen).
    float FitScale() const { return fitScale; }

private:
    // What the last fit was made for and what it wrote: the same inputs give the same fit.
    struct Fitted {
        const Object* parent = nullptr;
        const Canvas* canvas = nullptr;     // the parent's
        const RectTransform* own = nullptr; // the widget's
        glm::vec2 screen{0.0f};
        glm::vec4 safe{0.0f};
        glm::vec2 reference{0.0f};
        float match = 0.0f;
        float inset = 0.0f;
        RectTransform layout;
        glm::vec3 scale{1.0f};
    };
    bool StillFits(glm::vec2 screen, glm::vec4 safe) const;

    bool fitted = false; // `last` holds the last fit (only for a widget right on a canvas)
    Fitted last;
    bool captured = false;
    RectTransform designed;
    glm::vec3 designedScale{1.0f};
    float fitScale = 1.0f;
};

} // namespace engine
