#include "engine/animation/Animator.h"

#include "engine/Engine.h"
#include "engine/core/Prefetch.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/constants.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
            if (walkSlotKnown && static_cast<std::size_t>(&p - parameters.data()) == walkSlot) {
                walking = value != 0;
            }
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
    walkSlotKnown = true;
    walking = walkSlot < parameters.size() && parameters[walkSlot].value != 0;
}

Object* Animator::LegObject(std::size_t index) {
    const Ref<Object>& ref = legs[index];
    if (ref.scene != found.scene) {
        return ref.Get(); // a leg in another scene (or none): not kept
    }
    Leg* states = LegStates();
    if (found.destroyed != found.scene->DestroyedSoFar()) {
        found.destroyed = found.scene->DestroyedSoFar();
        for (std::size_t i = 0; i < legCount; ++i) {
            states[i].object = nullptr; // found again as they are used
        }
    }
    Leg& leg = states[index];
    if (!leg.object || leg.id != ref.id) {
        leg.id = ref.id;
        leg.object = ref.Get();
    }
    return leg.object;
}

void Animator::Update() {
    if (!found.clock) {
        found.scene = &GetScene();
        found.clock = &GetEngine().Time();
        found.destroyed = found.scene->DestroyedSoFar();
        Leg* states = LegStates();
        for (std::size_t i = 0; i < legCount; ++i) {
            states[i].object = nullptr;
        }
    }
    const float dt = static_cast<float>(found.clock->DeltaTime());
    // The walk parameter's place in the list, found again only when a parameter was added or the
    // walk parameter changed: parameters are never removed.
    if (!walkSlotKnown) {
        FindWalkSlot();
    }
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
    const std::size_t count = legs.size();
    if (legCount != count) {
        legCount = count;
        std::fill(std::begin(inlineLegs), std::end(inlineLegs), Leg{});
        moreLegs.assign(count > legsKeptInline ? count : 0, Leg{});
        for (std::size_t i = 0; i < count; ++i) {
            if (const Object* o = LegObject(i)) {
                LegStates()[i].rest = o->transform.rotation;
            }
        }
        atRest = false;
    }
    if (weight == 0.0f && atRest) {
        return; // standing, legs already at rest
    }
    Leg* states = LegStates();
    if (found.destroyed != found.scene->DestroyedSoFar()) {
        found.destroyed = found.scene->DestroyedSoFar();
        for (std::size_t i = 0; i < count; ++i) {
            states[i].object = nullptr; // found again below
        }
    }
    const Ref<Object>* refs = legs.data();
    for (std::size_t i = 0; i < count; ++i) {
        Prefetch(states[i].object ? &states[i].object->transform : nullptr); // written below, after the sums
    }
    // One swing for all legs, every second one the other way.
    const float swing = swingDegrees * weight * std::sin(glm::two_pi<float>() * phase);
    // A turn about x by the swing and one by minus the swing: one sine and cosine of the half
    // angle. radians(swing) * 0.5 as one product: halving is exact, so scaling the factor
    // instead rounds the same (the swing is never so small that the product is subnormal).
    constexpr float halfRadian = glm::radians(1.0f) * 0.5f;
    const float half = swing * halfRadian;
    const float c = std::cos(half);
    const float s = std::sin(half);
    // The product of a leg's rest rotation r with (c, t, 0, 0), t = ±s, written out (the terms of
    // the general product that are multiplied by zero add nothing):
    //     w = r.w c - r.x t,  x = r.x c + r.w t,  y = r.y c + r.z t,  z = r.z c - r.y t.
    const Scene* scene = found.scene;
#if defined(__SSE2__)
    // All four at once: r c plus r reversed (w, z, y, x) times (t, t, -t, -t). Each part is the
    // same product and the same sum as written above (a - b t is a + b (-t) exactly), so the
    // rotations come out the same to the bit.
    static_assert(offsetof(glm::quat, x) == 0 && offsetof(glm::quat, w) == 3 * sizeof(float),
                  "a quaternion is stored x, y, z, w");
    const __m128 cs = _mm_set1_ps(c);
    const __m128 forward = _mm_setr_ps(s, s, -s, -s); // even legs: t = s
    const __m128 back = _mm_setr_ps(-s, -s, s, s);    // odd legs: t = -s
#endif
    for (std::size_t i = 0; i < count; ++i) {
        const Ref<Object>& ref = refs[i];
        const Leg& state = states[i];
        Object* leg = ref.scene == scene && state.object && state.id == ref.id ? state.object : LegObject(i);
        if (leg) {
#if defined(__SSE2__)
            const __m128 r = _mm_loadu_ps(&state.rest.x);
            const __m128 reversed = _mm_shuffle_ps(r, r, _MM_SHUFFLE(0, 1, 2, 3));
            const __m128 turned =
                _mm_add_ps(_mm_mul_ps(r, cs), _mm_mul_ps(reversed, i % 2 == 0 ? forward : back));
            _mm_storeu_ps(&leg->transform.rotation.x, turned);
#else
            const float t = i % 2 == 0 ? s : -s;
            const glm::quat& r = state.rest;
            leg->transform.rotation =
                glm::quat(r.w * c - r.x * t, r.w * t + r.x * c, r.y * c + r.z * t, r.z * c - r.y * t);
#endif
        }
    }
    atRest = weight == 0.0f;
}

} // namespace engine
