/*
 * Works out a widget's scale and opacity from the time since the last restart. Nothing advances
 * per frame: Restart stores a time, Progress turns it into 0 to 1, and EffectAt derives the look
 * from that.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/scene/Object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void TweenAnimation::Restart(double now) {
    ++restarts;
    lastRestart = now;
}

float TweenAnimation::Progress(double now) const {
    // A fade that never ran therefore has opacity 0, and a punch leaves its widget unchanged. This
    // also keeps a zero duration out of the division.
    if (restarts == 0 || duration <= 0.0) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp((now - lastRestart) / duration, 0.0, 1.0));
}

TweenAnimation::Effect TweenAnimation::EffectAt(double now, bool reducedMotion) const {
    const float t = Progress(now);
    Effect effect;
    if (kind == TweenAnimationKind::Fade) {
        // Shown in full when it starts, gone when it ends (and before it first runs).
        effect.alpha = 1.0f - t;
    } else if (t < 1.0f) {
        if (reducedMotion) {
            // Half a sine wave: opacity falls from 1 to 0.55 at t = 0.5 and returns to 1.
            effect.alpha = 1.0f - 0.45f * std::sin(t * std::numbers::pi_v<float>);
        } else {
            // A quick swell that settles back with a wobble.
            effect.scale =
                1.0f + 0.22f * std::sin(t * 3.0f * std::numbers::pi_v<float>) * std::pow(1.0f - t, 1.5f);
        }
    }
    return effect;
}

int TweenAnimation::RestartOn(Object& object, std::string_view id, double now) {
    int count = 0;
    for (const auto& component : object.Components()) {
        auto* animation = Object::As<TweenAnimation>(component.get());
        if (animation && (id.empty() || animation->id == id)) {
            animation->Restart(now);
            ++count;
        }
    }
    return count;
}

} // namespace engine
