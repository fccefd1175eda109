// The player's accessibility settings: the text size (100 %, 125 % or 150 %) and reduced motion
// (camera flights and punches become short fades). Saved in the store beside the volumes and
// applied at start and on every change: the text size to the canvas it sits on, reduced motion
// to the engine's tweens. Its buttons live in the settings panel.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace parkhaven {

class AccessibilitySettings final : public engine::BehaviourOf<AccessibilitySettings> {
public:
    static constexpr std::array<std::int32_t, 3> textSizes{100, 125, 150};

    // One button for each of textSizes, in order; the chosen one shows `chosenColour`.
    std::vector<engine::Ref<engine::Button>> textSizeButtons;
    engine::Ref<engine::Button> reducedMotionButton;
    engine::Ref<engine::Text> reducedMotionLabel; // "On" or "Off"
    glm::vec4 chosenColour{1.0f, 0.82f, 0.25f, 1.0f};
    glm::vec4 otherColour{0.17f, 0.27f, 0.42f, 0.96f};

    void Start() override { Apply(); }
    void VisitRefs(engine::RefVisitor& v) override;

    // The saved settings; a value that is not one of the choices reads as the default (logged once).
    std::int32_t TextSize() const;
    bool ReducedMotion() const;

    // Button handlers.
    void OnClickTextSize(std::int32_t percent);
    void OnClickReducedMotion();

    // Puts the saved settings into effect and shows them on the buttons.
    void Apply();
};

} // namespace parkhaven
