#include "engine/animation/Animator.h"

#include "engine/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

bool Animator::HasParameter(std::string_view name) const {
    for (const Parameter& p : parameters) {
        if (p.name == name) {
            return true;
        }
    }
    return false;
}

void Animator::Set(std::string_view name, Kind kind, int value) {
    for (Parameter& p : parameters) {
        if (p.name == name) {
            p.kind = kind;
            p.value = value;
            return;
        }
    }
    parameters.push_back({std::string(name), kind, value});
    walkSlotKnown = false; // it may be the walk parameter
}

int Animator::Get(std::string_view name) const {
    for (const Parameter& p : parameters) {
        if (p.name == name) {
            return p.value;
        }
    }
    return 0;
}

float Animator::LegAngle(std::size_t index) const {
    const float side = index % 2 == 0 ? 1.0f : -1.0f;
    return side * swingDegrees * weight * std::sin(glm::two_pi<float>() * phase);
}

void Animator::FindWalkSlot() {
    walkSlot = parameters.size();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == walkParameter) {
            walkSlot = i;
            break;
        }
    }
    walkSlotFor = walkParameter;
    walkSlotKnown = true;
}

Object* Animator::Leg(std::size_t index) {
    const Ref<Object>& ref = legs[index];
    const Scene& scene = GetScene();
    if (ref.scene != &scene) {
        return ref.Get(); // a leg in another scene (or none): no cache
    }
    if (legObjects.scene != &scene || legObjects.destroyed != scene.DestroyedSoFar() ||
        legObjects.entries.size() != legs.size()) {
        legObjects.scene = &scene;
        legObjects.destroyed = scene.DestroyedSoFar();
        legObjects.entries.assign(legs.size(), {ObjectId{}, nullptr});
    }
    LegObjects::Entry& entry = legObjects.entries[index];
    if (!entry.object || entry.id != ref.id) {
        entry = {ref.id, ref.Get()};
    }
    return entry.object;
}

void Animator::Update() {
    const float dt = static_cast<float>(GetEngine().Time().DeltaTime());
    // The walk parameter's place in the list, found again only when a parameter was added or the
    // walk parameter changed: parameters are never removed.
    if (!walkSlotKnown || walkSlotFor != walkParameter) {
        FindWalkSlot();
    }
    const bool walking = walkSlot < parameters.size() && parameters[walkSlot].value != 0;
    const float rate = blendSeconds > 0.0f ? dt / blendSeconds : 1.0f;
    weight = std::clamp(weight + (walking ? rate : -rate), 0.0f, 1.0f);
    if (weight > 0.0f) {
        // The same as fmod(phase + step, 1) while the step is under a whole cycle (x - 1 is exact
        // for x in [1, 2)), without its cost.
        const float next = phase + dt * stepsPerSecond;
        phase = next < 1.0f && next >= 0.0f   ? next
                : next < 2.0f && next >= 1.0f ? next - 1.0f
                                              : std::fmod(next, 1.0f);
    } else {
        phase = 0.0f;
    }
    if (rest.size() != legs.size()) {
        rest.clear();
        for (std::size_t i = 0; i < legs.size(); ++i) {
            const Object* o = Leg(i);
            rest.push_back(o ? o->transform.rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        atRest = false;
    }
    if (weight == 0.0f && atRest) {
        return; // standing, legs already at rest
    }
    // One swing for all legs, every second one the other way.
    const float swing = swingDegrees * weight * std::sin(glm::two_pi<float>() * phase);
    // A turn about x by the swing and one by minus the swing: one sine and cosine of the half angle.
    const float half = glm::radians(swing) * 0.5f;
    const float c = std::cos(half);
    const float s = std::sin(half);
    const glm::vec3 x(1.0f, 0.0f, 0.0f);
    const glm::quat forward(c, x * s);
    const glm::quat back(c, x * -s);
    for (std::size_t i = 0; i < legs.size(); ++i) {
        if (Object* leg = Leg(i)) {
            leg->transform.rotation = rest[i] * (i % 2 == 0 ? forward : back);
        }
    }
    atRest = weight == 0.0f;
}

} // namespace engine
