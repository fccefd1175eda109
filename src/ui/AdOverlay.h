// What the stand-in ad networks put on the screen: a shown full-screen ad as an overlay marked as
// a stand-in, with its countdown and a close button, and a shown banner as a strip at the foot of
// the safe area (above a home bar). The strip is there, and the park's canvas leaves it free,
// from the first frame for as long as the player has ads on, blank while no banner shows (one
// loads a moment after the start, and goes during a break), so that nothing rescales when it
// comes and no press falls through it onto the park.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class Text;
} // namespace engine

namespace parkhaven {

class AdOverlay final : public engine::BehaviourOf<AdOverlay> {
public:
    engine::Ref<engine::Object> fullScreen, banner;
    engine::Ref<engine::Text> title, countdown, bannerText;
    engine::Ref<engine::Canvas> parkCanvas; // the canvas that leaves the banner's strip free
    float bannerHeight = 150.0f;            // canvas units

    void Start() override { Place(); }
    void Update() override;
    void VisitRefs(engine::RefVisitor& v) override {
        v(fullScreen, banner, title, countdown, bannerText, parkCanvas);
    }
    // The overlay's close button: the ad ends, closed early.
    void OnClickClose();
    // A tap on the ad itself, or on the banner: its network hears the click.
    void OnClickAd();
    void OnClickBanner();

private:
    // The banner's strip, and the room the park's canvas leaves for it.
    void Place();
};

} // namespace parkhaven
