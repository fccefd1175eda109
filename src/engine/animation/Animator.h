// An animation controller: named bool and integer parameters that behaviours set, and a walk
// cycle driven by the bool "isWalking" that swings the controller's legs (objects it names)
// back and forth while the figure walks and brings them to rest when it stands. Enabled
// controllers animate once a frame, after the behaviours' updates (Animators).
#pragma once

#include "engine/core/Prefetch.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/NotCopied.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Animators;

// Aligned to a cache line: what a frame reads of it lies in its first two.
class alignas(64) Animator final : public BehaviourOf<Animator> {
public:
    enum class Kind { Bool, Integer };
    struct Parameter {
        std::string name;
        Kind kind;
        int value;
    };

    // Setting a parameter that does not exist yet adds it.
    void SetBool(std::string_view name, bool value) { Set(name, Kind::Bool, value ? 1 : 0); }
    // The same by the parameter's place in Parameters(), for a behaviour that sets it every frame:
    // ParameterSlot finds it (adding it, false, when missing); parameters are never removed, so
    // the place stays good for the controller's life.
    std::size_t ParameterSlot(std::string_view name, Kind kind);
    void SetBoolAt(std::size_t index, bool value);
    void SetInteger(std::string_view name, int value) { Set(name, Kind::Integer, value); }
    // A missing parameter reads false or 0.
    bool GetBool(std::string_view name) const { return Get(name) != 0; }
    int GetInteger(std::string_view name) const { return Get(name); }
    bool HasParameter(std::string_view name) const;
    const std::vector<Parameter>& Parameters() const { return parameters; }

    // The bool that makes the figure walk ("isWalking" unless set).
    const std::string& WalkParameter() const { return walkParameter; }
    void SetWalkParameter(std::string name) {
        walkParameter = std::move(name);
        walkSlotKnown = false;
    }
    float stepsPerSecond = 1.8f; // full walk cycles (two steps) per second
    float swingDegrees = 28.0f;  // how far a leg swings forward and back
    float blendSeconds = 0.15f;  // time to go from standing to walking and back
    // Legs swing about their local x axis, every second one in the opposite phase. A leg is best a
    // pivot object at the hip with its solid hanging below it, so that it swings from the hip.
    void AddLeg(Object* leg) {
        legs.emplace_back(leg);
        legsChanged = true;
    }
    const std::vector<Ref<Object>>& Legs() const { return legs; }

    // Where the walk cycle is, 0..1, and how much of it shows (0 standing, 1 walking).
    float WalkPhase() const { return phase; }
    float WalkWeight() const { return weight; }
    // The swing of leg `index` now, in degrees.
    float LegAngle(std::size_t index) const;

    void VisitRefs(RefVisitor& v) override { v(legs); }
    void OnEnable() override;
    void OnDisable() override;

    // One frame of `dt` seconds: the walk cycle and the legs' swing (called by Animators).
    void Animate(float dt);
    // Starts loading what Animate() writes: the legs (called by Animators a few controllers ahead;
    // an object's first line holds its transform).
    [[gnu::always_inline]] void PrefetchLegs() const {
        const Leg* states = LegStates();
        for (std::uint32_t i = 0; i < legCount; ++i) {
            Prefetch(states[i].object);
        }
    }

private:
    friend class Animators;
    // What a frame needs that lives elsewhere, found once: the scene (the walker's object is not
    // read for it), and whether the legs' objects found last are still good (no object of the
    // scene was destroyed since). A copy finds them afresh.
    struct Found {
        const Scene* scene = nullptr;
        std::uint64_t destroyed = 0; // the scene's DestroyedSoFar() when the legs were found
    };
    // A leg: its object as last found (resolving every handle of every walker every frame cost
    // more than the swing itself) and its rotation when standing.
    struct Leg {
        Object* object = nullptr;
        glm::quat rest{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Figures have two legs (animals four): that many are kept in the animator itself, which the
    // frame's walk has loaded already, rather than in an allocation of their own to wait for.
    static constexpr std::size_t legsKeptInline = 2;

    void Set(std::string_view name, Kind kind, int value);
    int Get(std::string_view name) const;
    void FindWalkSlot();
    Object* LegObject(std::size_t index);
    // The swing of the even legs now, in degrees (the odd ones swing the other way).
    float Swing() const;
    // Drops the legs' objects kept when an object of the scene was destroyed since they were found.
    void ForgetLegObjectsIfDestroyed();
    Leg* LegStates() { return legCount <= legsKeptInline ? inlineLegs : moreLegs.data(); }
    const Leg* LegStates() const { return legCount <= legsKeptInline ? inlineLegs : moreLegs.data(); }

    // Read every frame: kept together, next to the fields above.
    float phase = 0.0f;
    float weight = 0.0f;
    bool walking = false;       // the walk parameter's value
    bool walkSlotKnown = false; // `walkSlot` is up to date
    bool atRest = false;        // the legs stand at their rest rotation
    bool legsChanged = false;   // a leg was added since the legs' state was made
    std::uint32_t legCount = 0; // legs' state kept: one per leg, in LegStates()
    NotCopied<Found> found;
    Leg inlineLegs[legsKeptInline]; // the legs' state when there are legsKeptInline or fewer
    // Read when the legs change or an object of the scene was destroyed.
    std::vector<Ref<Object>> legs;
    std::vector<Leg> moreLegs; // the legs' state when there are more than legsKeptInline
    // Read when parameters change.
    std::vector<Parameter> parameters;
    std::size_t walkSlot = SIZE_MAX; // where the walk parameter is in `parameters`
    std::string walkParameter = "isWalking";
    // The engine's list while enabled, and the place in it (a copy is in none until enabled).
    NotCopied<Animators*> registry;
    std::size_t slot = 0;
};

} // namespace engine
