#include "engine/animation/Animator.h"

#include "engine/Engine.h"
#include "engine/animation/Animators.h"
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

namespace {

// The walk's sines without a call to the maths library: every walker needs three a frame, and
// two calls were a tenth of a park's frame. Both are within a few units in the last place of the
// true sine and cosine (a leg's swing, not a sum that is kept); the library's sin(2 pi x) of a
// float phase is further off near x = 0.5, where 2 pi x rounds.

// sin(2 pi x) for x in [0, 1) (the walk phase): folded onto a quarter turn either side of 0,
// then the series to x^11, whose first left-out term is under 6e-8 there. The folds are exact
// (0.5 - x and x - 1 are, for x in [0.25, 0.75] and [0.75, 1)), so small phases keep their
// digits: x - 0.5 first would round them to a multiple of 2^-25.
float SinOfTurn(float x) {
    const float y = x < 0.25f ? x : x < 0.75f ? 0.5f - x : x - 1.0f; // sin(2 pi x) = sin(2 pi y)
    const float t = glm::two_pi<float>() * y;                        // in [-pi/2, pi/2]
    const float t2 = t * t;
    return t * (1.0f +
                t2 * (-1.0f / 6.0f +
                      t2 * (1.0f / 120.0f +
                            t2 * (-1.0f / 5040.0f + t2 * (1.0f / 362880.0f + t2 * (-1.0f / 39916800.0f))))));
}

// Cosine and sine of a small angle (|a| <= pi/4: half a swing of up to 90 degrees): the series
// to a^8 and a^9, whose first left-out terms are under 3e-8 there.
void SmallCosSin(float a, float& c, float& s) {
    const float a2 = a * a;
    c = 1.0f + a2 * (-0.5f + a2 * (1.0f / 24.0f + a2 * (-1.0f / 720.0f + a2 * (1.0f / 40320.0f))));
    s = a * (1.0f +
             a2 * (-1.0f / 6.0f + a2 * (1.0f / 120.0f + a2 * (-1.0f / 5040.0f + a2 * (1.0f / 362880.0f)))));
}

} // namespace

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

std::size_t Animator::ParameterSlot(std::string_view name, Kind kind) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return i;
        }
    }
    parameters.push_back({std::string(name), kind, 0});
    walkSlotKnown = false; // it may be the walk parameter
    return parameters.size() - 1;
}

void Animator::SetBoolAt(std::size_t index, bool value) {
    if (index >= parameters.size()) {
        return;
    }
    Parameter& p = parameters[index];
    p.kind = Kind::Bool;
    p.value = value ? 1 : 0;
    if (walkSlotKnown && index == walkSlot) {
        walking = value;
    }
}

int Animator::Get(std::string_view name) const {
    for (const Parameter& p : parameters) {
        if (p.name == name) {
            return p.value;
        }
    }
    return 0;
}

float Animator::Swing() const {
    const float wave =
        phase >= 0.0f && phase < 1.0f ? SinOfTurn(phase) : std::sin(glm::two_pi<float>() * phase);
    return swingDegrees * weight * wave;
}

float Animator::LegAngle(std::size_t index) const {
    return index % 2 == 0 ? Swing() : -Swing();
}

void Animator::ForgetLegObjectsIfDestroyed() {
    Found& cache = found.value;
    if (cache.destroyed != cache.scene->DestroyedSoFar()) {
        cache.destroyed = cache.scene->DestroyedSoFar();
        Leg* states = LegStates();
        for (std::size_t i = 0; i < legCount; ++i) {
            states[i].object = nullptr; // found again as they are used
        }
    }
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
    Found& cache = found.value;
    if (ref.scene != cache.scene) {
        return ref.Get(); // a leg in another scene (or none): not kept
    }
    ForgetLegObjectsIfDestroyed();
    Leg& leg = LegStates()[index];
    if (!leg.object) {
        leg.object = ref.Get();
    }
    return leg.object;
}

void Animator::OnEnable() {
    if (!registry.value) {
        registry.value = &GetEngine().GetAnimators();
        registry.value->Add(*this);
    }
}

void Animator::OnDisable() {
    if (registry.value) {
        registry.value->Remove(*this);
        registry.value = nullptr;
    }
}

void Animator::Animate(float dt) {
    Found& cache = found.value;
    if (!cache.scene) {
        cache.scene = &GetScene();
        cache.destroyed = cache.scene->DestroyedSoFar();
        Leg* states = LegStates();
        for (std::size_t i = 0; i < legCount; ++i) {
            states[i].object = nullptr;
        }
    }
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
    if (legsChanged) {
        legsChanged = false;
        // The legs known already keep the rest they were found in (they may stand swung now);
        // only the new ones are measured.
        const std::size_t known = legCount;
        std::vector<glm::quat> rests(known);
        for (std::size_t i = 0; i < known; ++i) {
            rests[i] = LegStates()[i].rest;
        }
        const std::size_t count = legs.size();
        legCount = static_cast<std::uint32_t>(count);
        std::fill(std::begin(inlineLegs), std::end(inlineLegs), Leg{});
        moreLegs.assign(count > legsKeptInline ? count : 0, Leg{});
        for (std::size_t i = 0; i < count; ++i) {
            if (i < known) {
                LegStates()[i].rest = rests[i];
            } else if (const Object* o = LegObject(i)) {
                LegStates()[i].rest = o->transform.rotation;
            }
        }
        atRest = false;
    }
    if (weight == 0.0f && atRest) {
        return; // standing, legs already at rest
    }
    atRest = weight == 0.0f;
    ForgetLegObjectsIfDestroyed();
    const Leg* states = LegStates();
    // One swing for all legs, every second one the other way.
    const float swing = Swing();
    // A turn about x by the swing and one by minus the swing: one sine and cosine of the half
    // angle. radians(swing) * 0.5 as one product: halving is exact, so scaling the factor
    // instead rounds the same (the swing is never so small that the product is subnormal).
    constexpr float halfRadian = glm::radians(1.0f) * 0.5f;
    const float half = swing * halfRadian;
    float c;
    float s;
    if (std::abs(half) <= glm::quarter_pi<float>()) {
        SmallCosSin(half, c, s);
    } else {
        c = std::cos(half); // a swing of over 90 degrees either way
        s = std::sin(half);
    }
    // The product of a leg's rest rotation r with (c, t, 0, 0), t = ±s, written out (the terms of
    // the general product that are multiplied by zero add nothing):
    //     w = r.w c - r.x t,  x = r.x c + r.w t,  y = r.y c + r.z t,  z = r.z c - r.y t.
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
    for (std::size_t i = 0; i < legCount; ++i) {
        const Leg& state = states[i];
        Object* leg = state.object ? state.object : LegObject(i);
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
}

} // namespace engine
