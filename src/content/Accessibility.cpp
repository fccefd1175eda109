// The accessibility part of the game screen: the text size and reduced motion rows of the
// settings panel, the cover that hides a camera cut, and the safe-area fitting of the heads-up
// display and every panel.
#include "camera/LookAtObjects.h"
#include "content/GamePlayParts.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/SafeArea.h"
#include "game/GameManager.h"
#include "ui/AccessibilitySettings.h"

#include <string>

namespace parkhaven::content {

namespace {

constexpr glm::vec4 rowColour{0.17f, 0.27f, 0.42f, 0.96f};
constexpr glm::vec4 soft{0.82f, 0.88f, 0.97f, 1.0f};
// The settings panel grows to take the two rows below the volumes.
constexpr float settingsHeight = 1300.0f;

void SettingsRows(Builder& b, GameManager& gm, AccessibilitySettings& settings) {
    engine::Object* panel = gm.settingsPanel.Get();
    if (auto* layout = panel->GetComponent<engine::RectTransform>()) {
        layout->sizeDelta.y = settingsHeight;
    }
    b.Label("TextSizeCaption", panel, Layout::At({0.5f, 0.5f}, {-270.0f, -10.0f}, {300.0f, 100.0f}),
            "Text size", 36.0f, soft, engine::TextAlign::Left);
    for (std::size_t i = 0; i < AccessibilitySettings::textSizes.size(); ++i) {
        const std::int32_t percent = AccessibilitySettings::textSizes[i];
        engine::Button* button = b.Button(
            "TextSize" + std::to_string(percent), panel,
            Layout::At({0.5f, 0.5f}, {20.0f + 170.0f * static_cast<float>(i), -10.0f}, {155.0f, 120.0f}),
            std::to_string(percent) + "\u00A0%" /* kept on one line */, rowColour, 36.0f);
        AccessibilitySettings* s = &settings;
        Bind(*button, "AccessibilitySettings.OnClickTextSize", [s, percent] { s->OnClickTextSize(percent); });
        Bind(*button, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
        settings.textSizeButtons.emplace_back(button);
    }
    b.Label("ReducedMotionCaption", panel, Layout::At({0.5f, 0.5f}, {-270.0f, -150.0f}, {300.0f, 100.0f}),
            "Reduced motion", 36.0f, soft, engine::TextAlign::Left);
    engine::Button* motion =
        b.Button("ReducedMotion", panel, Layout::At({0.5f, 0.5f}, {190.0f, -150.0f}, {495.0f, 120.0f}), "Off",
                 rowColour, 36.0f);
    AccessibilitySettings* s = &settings;
    Bind(*motion, "AccessibilitySettings.OnClickReducedMotion", [s] { s->OnClickReducedMotion(); });
    Bind(*motion, "GameManager.OnButtonClickSound", [&gm] { gm.OnButtonClickSound(); });
    settings.reducedMotionButton = motion;
    settings.reducedMotionLabel = motion->GetObject()->Find("Label")->GetComponent<engine::Text>();
}

// A screen-wide cover with nothing on it: one that is not clicked and only shows while it fades
// out, or the dim behind a modal panel, which takes every press under the panel (cut-outs and
// all, so it is not fitted into the safe area).
bool IsCover(const engine::Object& o) {
    const auto* image = o.GetComponent<engine::Image>();
    const auto* layout = o.GetComponent<engine::RectTransform>();
    return image && (!image->raycastTarget || o.Children().empty()) && layout &&
           layout->anchorMin == glm::vec2(0.0f) && layout->anchorMax == glm::vec2(1.0f);
}

} // namespace

void BuildAccessibility(Builder& b, GameManager& gm, engine::Object* canvas) {
    auto* settings = canvas->AddComponent<AccessibilitySettings>();
    SettingsRows(b, gm, *settings);

    // A camera cut with reduced motion: the park fades in from black in a third of a second.
    engine::Image* cover = b.Panel("MotionFadePanel", canvas, Layout::Fill(), {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    cover->raycastTarget = false;
    auto* fade = cover->GetObject()->AddComponent<engine::TweenAnimation>();
    fade->kind = engine::TweenAnimationKind::Fade;
    fade->duration = 0.35;
    for (engine::Object* root : b.scene.Roots()) {
        if (auto* flyTo = root->GetComponent<LookAtObjects>()) {
            flyTo->fade = cover->GetObject();
        }
    }

    // The heads-up display and every panel keep out of the screen's cut-outs.
    for (engine::Object* child : canvas->Children()) {
        if (!IsCover(*child)) {
            child->AddComponent<engine::SafeArea>();
        }
    }
}

} // namespace parkhaven::content
