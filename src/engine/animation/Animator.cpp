#include "engine/animation/Animator.h"

#include "engine/Engine.h"
#include "engine/scene/Object.h"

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

void Animator::Update() {
    const float dt = static_cast<float>(GetEngine().Time().DeltaTime());
    // The walk parameter's place in the list, found once: parameters are never removed.
    if (walkSlot >= parameters.size() || parameters[walkSlot].name != walkParameter) {
        walkSlot = parameters.size();
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name == walkParameter) {
                walkSlot = i;
                break;
            }
        }
    }
    const bool walking = walkSlot < parameters.size() && parameters[walkSlot].value != 0;
    const float rate = blendSeconds > 0.0f ? dt / blendSeconds : 1.0f;
    weight = std::clamp(weight + (walking ? rate : -rate), 0.0f, 1.0f);
    if (weight > 0.0f) {
        phase = std::fmod(phase + dt * stepsPerSecond, 1.0f);
    } else {
        phase = 0.0f;
    }
    if (rest.size() != legs.size()) {
        rest.clear();
        for (const Ref<Object>& leg : legs) {
            const Object* o = leg.Get();
            rest.push_back(o ? o->transform.rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        atRest = false;
    }
    if (weight == 0.0f && atRest) {
        return; // standing, legs already at rest
    }
    // One swing for all legs, every second one the other way.
    const float swing = swingDegrees * weight * std::sin(glm::two_pi<float>() * phase);
    const glm::quat forward = glm::angleAxis(glm::radians(swing), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat back = glm::angleAxis(glm::radians(-swing), glm::vec3(1.0f, 0.0f, 0.0f));
    for (std::size_t i = 0; i < legs.size(); ++i) {
        if (Object* leg = legs[i].Get()) {
            leg->transform.rotation = rest[i] * (i % 2 == 0 ? forward : back);
        }
    }
    atRest = weight == 0.0f;
}

} // namespace engine
