#include "ui/AdOverlay.h"

#include "engine/Engine.h"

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
    const engine::Ad* strip = ads.Banner();
    if (engine::Object* o = banner.Get()) {
        o->SetActive(strip != nullptr);
    }
    if (strip) {
        if (engine::Text* t = bannerText.Get()) {
            t->text = "Stand-in banner from the " + NetworkName(strip->Network());
        }
    }
    if (engine::Canvas* canvas = parkCanvas.Get()) {
        canvas->bottomInset = strip ? bannerHeight : 0.0f;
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
