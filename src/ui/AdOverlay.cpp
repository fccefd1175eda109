#include "ui/AdOverlay.h"

#include "engine/Engine.h"
#include "engine/ads/AdNetworks.h"
#include "engine/device/ServiceSettings.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Widgets.h"
#include "profile/Preferences.h"

#include <algorithm>

#include <cmath>

namespace parkhaven {

namespace {
std::string NetworkName(engine::AdNetworkId id) {
    switch (id) {
    case engine::AdNetworkId::Admob:
        return "banner network";
    case engine::AdNetworkId::Fb:
        return "second network";
    case engine::AdNetworkId::Video:
        return "video network";
    }
    return "";
}
} // namespace

void AdOverlay::Update() {
    const engine::AdNetworks& ads = GetEngine().GetAds();
    const engine::Ad* shown = ads.Shown();
    if (engine::Object* o = fullScreen.Get()) {
        o->SetActive(shown != nullptr);
    }
    if (shown) {
        if (engine::Text* t = title.Get()) {
            // The video network's placements are all videos; the rewarded one pays.
            const bool rewarded = shown->Network() == engine::AdNetworkId::Video &&
                                  shown->Unit() == GetEngine().Services().placementId;
            t->text = "Stand-in " +
                      std::string(rewarded ? "rewarded video" : engine::ToString(shown->Format())) +
                      "\nfrom the " + NetworkName(shown->Network());
        }
        if (engine::Text* t = countdown.Get()) {
            t->text = "Ends in " + std::to_string(static_cast<int>(std::ceil(ads.ShownSecondsLeft()))) + " s";
        }
    }
    Place();
}

void AdOverlay::Place() {
    const engine::Ad* strip = GetEngine().GetAds().Banner();
    // While the player has ads on, the strip is there and takes presses from the first frame,
    // blank until a banner has loaded (or during a break).
    const bool room = strip || Preferences::Instance().ShowAds() == 0;
    // The banner sits at the foot of the safe area, clear of a home bar and of the corners'
    // cut-outs, and the park's canvas leaves free everything up to its top edge.
    const engine::Input& input = GetInput();
    const glm::vec2 screen = input.ScreenSize();
    const glm::vec4 safe = input.SafeArea();
    const float safeBottom = safe.y; // pixels
    const float safeLeft = safe.x;
    const float safeRight = std::max(0.0f, screen.x - safe.x - safe.z);
    if (engine::Object* o = banner.Get()) {
        o->SetActive(room);
        const engine::Canvas* own = GetObject()->GetComponent<engine::Canvas>();
        const float scale = own ? engine::CanvasLayout::Scale(*own, screen) : 1.0f;
        if (auto* layout = o->GetComponent<engine::RectTransform>()) {
            layout->anchorMin = {0.0f, 0.0f};
            layout->anchorMax = {1.0f, 0.0f};
            layout->pivot = {0.5f, 0.0f};
            layout->anchoredPosition = {(safeLeft - safeRight) / (2.0f * scale), safeBottom / scale};
            layout->sizeDelta = {-(safeLeft + safeRight) / scale, bannerHeight};
        }
    }
    if (engine::Text* t = bannerText.Get()) {
        t->text = strip ? "Stand-in banner from the " + NetworkName(strip->Network()) : "";
    }
    if (engine::Canvas* canvas = parkCanvas.Get()) {
        canvas->bottomInset =
            room ? safeBottom / engine::CanvasLayout::Scale(*canvas, screen) + bannerHeight : 0.0f;
    }
}

void AdOverlay::OnClickClose() {
    GetEngine().GetAds().CloseShown();
}

void AdOverlay::OnClickAd() {
    GetEngine().GetAds().ClickShown();
}

void AdOverlay::OnClickBanner() {
    GetEngine().GetAds().ClickBanner();
}

} // namespace parkhaven
