/*
 * Runs timed changes of values on scene objects. The starters read the present value, capture it
 * with a reference to the target in a setter, and pass that to Start, which queues it; LookAt goes
 * through Rotate. Run then turns elapsed time into eased progress, calls the setter and, at the
 * end, the completion callback. Finished and killed tweens are only marked dead during the walk
 * and erased after it, so that indices stay valid.
 */
#include "engine/tween/Tweens.h"

#include "engine/render/CameraMath.h"
#include "engine/render/Shape.h"
#include "engine/tween/RichText.h"
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace engine {

float Apply(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        // The halves meet at 0.5: t = 0.25 gives 0.125, t = 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    }
    return t;
}

std::uint64_t Tweens::Start(Ref<Object> owner, double duration, Setter apply, Callback onComplete,
                            Ease ease) {
    // The start time is `current`, and the setter is first called by a later step of Run. A
    // negative duration becomes 0, which completes the first time Run reaches the tween.
    tweens.push_back({nextId, owner, current, std::max<Micros>(0, ToMicros(duration)), std::move(apply),
                      std::move(onComplete), ease});
    return nextId++;
}

std::uint64_t Tweens::Fill(Image& image, float to, double duration, Callback onComplete, Ease ease) {
    const float from = image.fillAmount;
    Ref<Image> target(&image);
    return Start(
        Ref<Object>(image.GetObject()), duration,
        [target, from, to](float t) {
            if (Image* img = target.Get()) {
                img->SetFillAmount(from + (to - from) * t);
            }
        },
        std::move(onComplete), ease);
}

std::uint64_t Tweens::Move(Object& object, glm::vec3 to, double duration, Callback onComplete, Ease ease) {
    const glm::vec3 from = object.WorldPosition();
    Ref<Object> target(&object);
    return Start(
        target, duration,
        [target, from, to](float t) {
            if (Object* o = target.Get()) {
                o->SetWorldPosition(from + (to - from) * t);
            }
        },
        std::move(onComplete), ease);
}

std::uint64_t Tweens::Rotate(Object& object, glm::quat to, double duration, Callback onComplete, Ease ease) {
    const glm::quat from = object.WorldRotation();
    // The dot product and slerp below expect unit quaternions, and the last step sets `to` as it
    // is.
    to = glm::normalize(to);
    if (glm::dot(from, to) < 0.0f) {
        to = -to; // the same rotation, reached the shorter way
    }
    Ref<Object> target(&object);
    return Start(
        target, duration,
        [target, from, to](float t) {
            if (Object* o = target.Get()) {
                o->SetWorldRotation(t >= 1.0f ? to : glm::normalize(glm::slerp(from, to, t)));
            }
        },
        std::move(onComplete), ease);
}

std::uint64_t Tweens::LookAt(Object& object, glm::vec3 target, double duration, Callback onComplete,
                             Ease ease) {
    // The direction is fixed here: if the object moves during the tween, the final rotation does
    // not follow.
    const glm::vec3 forward = target - object.WorldPosition();
    // Compares the squared length, so this means closer than one millionth of a unit.
    if (glm::dot(forward, forward) < 1e-12f) {
        // Standing on the point: there is no way to look; the tween keeps the rotation.
        return Rotate(object, object.WorldRotation(), duration, std::move(onComplete), ease);
    }
    return Rotate(object, CameraMath::LookRotation(forward, {0.0f, 1.0f, 0.0f}), duration,
                  std::move(onComplete), ease);
}

std::uint64_t Tweens::FieldOfView(Camera& camera, float to, double duration, Callback onComplete, Ease ease) {
    const float from = camera.fieldOfView;
    Ref<Camera> target(&camera);
    return Start(
        Ref<Object>(camera.GetObject()), duration,
        [target, from, to](float t) {
            if (Camera* c = target.Get()) {
                // The last step assigns `to` itself, so no rounding from the interpolation
                // remains.
                c->fieldOfView = t >= 1.0f ? to : from + (to - from) * t;
            }
        },
        std::move(onComplete), ease);
}

std::uint64_t Tweens::Typing(Text& text, std::string to, double duration, Callback onComplete, Ease ease) {
    const std::string from = text.text;
    // Counted before `to` is moved into the setter below.
    const std::size_t letters = RichText::Letters(to);
    Ref<Text> target(&text);
    return Start(
        Ref<Object>(text.GetObject()), duration,
        [target, from, to = std::move(to), letters](float t) {
            Text* label = target.Get();
            if (!label) {
                return;
            }
            if (t >= 1.0f) {
                // Also drops what is left of a longer old text: going from "Hello" to "Hi", the
                // label reads "Hello" with one letter typed, and "Hi" only here.
                label->text = to;
                return;
            }
            // Rounds down, so a letter appears once its share of the progress is complete: 10
            // letters at 0.55 show 5.
            const auto typed =
                static_cast<std::size_t>(static_cast<double>(t) * static_cast<double>(letters));
            label->text = RichText::Head(to, typed) + RichText::Tail(from, typed);
        },
        std::move(onComplete), ease);
}

// Only marks the tween, so a callback can call this while Run walks the deque. The completion
// callback is not called.
void Tweens::Kill(std::uint64_t id) {
    for (auto& t : tweens) {
        if (t.id == id) {
            t.dead = true;
        }
    }
}

void Tweens::KillAll(const Object& owner) {
    for (auto& t : tweens) {
        if (t.owner.GetObject() == &owner) {
            t.dead = true;
        }
    }
}

void Tweens::KillScene(const Scene* scene) {
    // Compares the scene kept in the reference, without looking up the object, and erases at once.
    std::erase_if(tweens, [scene](const Tween& t) { return t.owner.scene == scene; });
}

bool Tweens::IsRunning(std::uint64_t id) const {
    return std::any_of(tweens.begin(), tweens.end(), [id](const Tween& t) { return t.id == id && !t.dead; });
}

void Tweens::Run(Micros now) {
    current = now;
    // Callbacks may start tweens: walk by index, and only the tweens that were there at the start.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tweens[i].dead) {
            continue;
        }
        // When the owner is gone, the tween ends without its completion callback.
        if (!tweens[i].owner.GetObject()) {
            tweens[i].dead = true;
            continue;
        }
        const Micros elapsed = now - tweens[i].start;
        const float t =
            tweens[i].duration <= 0
                ? 1.0f
                : static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(tweens[i].duration));
        // A late frame can give t above 1, say 1.02; Apply clamps it, so the last value passed on
        // is exactly 1.
        tweens[i].apply(Apply(tweens[i].ease, t));
        // Checked again because the setter may have killed this tween, which then must not
        // complete.
        if (t >= 1.0f && !tweens[i].dead) {
            // Marked before the callback runs, so that IsRunning already answers false inside it.
            tweens[i].dead = true;
            Callback done = std::move(tweens[i].onComplete);
            if (done) {
                done();
            }
        }
    }
    std::erase_if(tweens, [](const Tween& t) { return t.dead; });
}

} // namespace engine
