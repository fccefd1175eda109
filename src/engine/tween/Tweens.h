// Tweens: a value carried from where it is to a target over a time, with an easing and a
// completion callback. A tween belongs to an object and dies with it.
#pragma once

#include "engine/scene/Ref.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace engine {

class Camera;
class Image;
class Text;

enum class Ease { Linear, OutQuad, InOutQuad };

float Apply(Ease ease, float t);

class Tweens {
public:
    using Setter = std::function<void(float eased)>; // eased progress 0..1
    using Callback = std::function<void()>;

    // Starts a tween on `owner` that calls `apply` with the eased progress every frame for
    // `duration` seconds and `onComplete` once it has reached 1. Returns its id.
    std::uint64_t Start(Ref<Object> owner, double duration, Setter apply, Callback onComplete = {},
                        Ease ease = Ease::OutQuad);
    // Tweens the fill amount of `image` from its present value to `to`.
    std::uint64_t Fill(Image& image, float to, double duration, Callback onComplete = {},
                       Ease ease = Ease::OutQuad);
    // Moves `object` in world space from where it is to `to`, through fractional positions.
    std::uint64_t Move(Object& object, glm::vec3 to, double duration, Callback onComplete = {},
                       Ease ease = Ease::OutQuad);
    // Turns `object` from its present world rotation to `to`, along the shorter way.
    std::uint64_t Rotate(Object& object, glm::quat to, double duration, Callback onComplete = {},
                         Ease ease = Ease::OutQuad);
    // Turns `object` so that it ends up looking (its -Z axis) at the world point `target`, with
    // its up towards the world's up; every axis turns as needed.
    std::uint64_t LookAt(Object& object, glm::vec3 target, double duration, Callback onComplete = {},
                         Ease ease = Ease::OutQuad);
    // Carries the camera's field of view from its present value to `to` degrees.
    std::uint64_t FieldOfView(Camera& camera, float to, double duration, Callback onComplete = {},
                              Ease ease = Ease::OutQuad);
    // Types `to` into the label over the duration: the typed part of `to` grows letter by letter
    // over what the label showed before. Rich-text tags (<b>, <color=#fff>, </color>) appear
    // whole, never cut, and take no time; letters are whole UTF-8 characters.
    std::uint64_t Typing(Text& text, std::string to, double duration, Callback onComplete = {},
                         Ease ease = Ease::OutQuad);

    void Kill(std::uint64_t id);
    void KillAll(const Object& owner);
    // Kills every tween on an object of `scene` (the scene is ending).
    void KillScene(const Scene* scene);
    bool IsRunning(std::uint64_t id) const;
    std::size_t Count() const { return tweens.size(); }

    // The player asked for less motion: flights and punches give way to short fades.
    bool ReducedMotion() const { return reducedMotion; }
    void SetReducedMotion(bool on) { reducedMotion = on; }

    void SetNow(Micros now) { current = now; }
    // Advances every tween to `now`; completion callbacks run after their final value is set.
    void Run(Micros now);

private:
    struct Tween {
        std::uint64_t id;
        Ref<Object> owner;
        Micros start;
        Micros duration;
        Setter apply;
        Callback onComplete;
        Ease ease;
        bool dead = false;
    };
    std::deque<Tween> tweens; // a deque: starting a tween from a callback must not move the running one
    Micros current = 0;
    std::uint64_t nextId = 1;
    bool reducedMotion = false;
};

} // namespace engine
