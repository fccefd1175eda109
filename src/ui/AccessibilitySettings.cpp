/*
 * Keeps two display choices in the key-value store and puts them into effect. The click handlers
 * only write the store and then call Apply, which reads both values back through TextSize and
 * ReducedMotion. The store is thus the single source, and Start takes the same path as a click.
 */
#include "ui/AccessibilitySettings.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Widgets.h"
#include "profile/SavedKeys.h"

#include <algorithm>
#include <string>

namespace parkhaven {

// A Ref field added to the class must be passed on here too, or visitors will not reach it.
void AccessibilitySettings::VisitRefs(engine::RefVisitor& v) {
    for (auto& button : textSizeButtons) {
        v(button);
    }
    v(reducedMotionButton);
    v(reducedMotionLabel);
}

std::int32_t AccessibilitySettings::TextSize() const {
    const engine::KeyValueStore& store = Store();
    const std::int32_t percent = store.GetInt(keys::profileTextSize, textSizes[0]);
    // Checked on reading as well as on writing, so a stored 110 yields 100 and Apply never scales
    // by an unlisted size.
    if (std::find(textSizes.begin(), textSizes.end(), percent) == textSizes.end()) {
        store.WarnOnce(keys::profileTextSize,
                       "text size " + std::to_string(percent) + " is not 100, 125 or 150; using 100");
        return textSizes[0];
    }
    return percent;
}

bool AccessibilitySettings::ReducedMotion() const {
    // Any value other than 0 counts as on; the toggle below writes only 0 or 1.
    return Store().GetInt(keys::profileReducedMotion, 0) != 0;
}

void AccessibilitySettings::OnClickTextSize(std::int32_t percent) {
    // A size outside the list is refused before the store is touched, so the current choice stays.
    if (std::find(textSizes.begin(), textSizes.end(), percent) == textSizes.end()) {
        engine::Log::Warning("AccessibilitySettings: no text size of " + std::to_string(percent) + " %");
        return;
    }
    Store().SetInt(keys::profileTextSize, percent);
    Apply();
}

void AccessibilitySettings::OnClickReducedMotion() {
    Store().SetInt(keys::profileReducedMotion, ReducedMotion() ? 0 : 1);
    Apply();
}

void AccessibilitySettings::Apply() {
    const std::int32_t percent = TextSize();
    const bool reduced = ReducedMotion();
    if (auto* canvas = GetObject()->GetComponent<engine::Canvas>()) {
        // 125 percent becomes a scale of 1.25, on the canvas of this component's own object.
        canvas->textScale = static_cast<float>(percent) / 100.0f;
    }
    GetTweens().SetReducedMotion(reduced);
    // Buttons pair with sizes by index; stopping at the shorter list allows for missing or surplus
    // buttons.
    for (std::size_t i = 0; i < textSizeButtons.size() && i < textSizes.size(); ++i) {
        if (engine::Button* button = textSizeButtons[i].Get()) {
            if (auto* image = button->GetObject()->GetComponent<engine::Image>()) {
                image->color = textSizes[i] == percent ? chosenColour : otherColour;
            }
        }
    }
    if (engine::Button* button = reducedMotionButton.Get()) {
        if (auto* image = button->GetObject()->GetComponent<engine::Image>()) {
            image->color = reduced ? chosenColour : otherColour;
        }
    }
    if (engine::Text* label = reducedMotionLabel.Get()) {
        label->text = reduced ? "On" : "Off";
    }
}

} // namespace parkhaven
