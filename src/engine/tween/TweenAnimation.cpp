#include "engine/tween/TweenAnimation.h"

#include "engine/scene/Object.h"

#include <algorithm>

namespace engine {

void TweenAnimation::Restart(double now) {
    ++restarts;
    lastRestart = now;
}

float TweenAnimation::Progress(double now) const {
    if (restarts == 0 || duration <= 0.0) {
        return 1.0f;
    }
    return static_cast<float>(std::clamp((now - lastRestart) / duration, 0.0, 1.0));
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
