// A tween animation made in the scene (a punch of a label, a fade of a panel), restarted by the
// game by id. The engine keeps which animation was restarted and when; a front end draws it.
#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace engine {

class Object;

enum class TweenAnimationKind { Punch, Fade };

class TweenAnimation final : public ComponentOf<TweenAnimation> {
public:
    std::string id;
    TweenAnimationKind kind = TweenAnimationKind::Punch;
    double duration = 0.5;

    void Restart(double now);
    int RestartCount() const { return restarts; }
    double LastRestart() const { return lastRestart; }
    // 0 to 1 through the animation at time `now`; 1 once it has run (or never ran).
    float Progress(double now) const;

    // What the animation does to its widget at `now`: a scale about the centre and an opacity.
    // With reduced motion a punch does not swell: it dims briefly and comes back.
    struct Effect {
        float scale = 1.0f;
        float alpha = 1.0f;
    };
    Effect EffectAt(double now, bool reducedMotion) const;

    // Restarts every animation on `object` (with this id, or every one for an empty id);
    // returns how many were restarted.
    static int RestartOn(Object& object, std::string_view id, double now);

private:
    int restarts = 0;
    double lastRestart = -1.0;
};

} // namespace engine
