// The main camera's fly-to: enabled with `obj` set, it zooms out to 60 degrees while it moves to
// `obj`'s position plus `offset`, then turns to look at `obj` (two phases of `movementTime`).
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
}

#include <cstdint>
#include <glm/vec3.hpp>

namespace parkhaven {

class LookAtObjects final : public engine::BehaviourOf<LookAtObjects> {
public:
    engine::Ref<engine::Object> obj;  // the target; empty when idle
    float movementTime = 2.0f;        // seconds of each phase
    glm::vec3 offset{0.0f};           // added to the target's position to give the destination
    engine::Ref<engine::Object> fade; // a screen-wide cover faded out over a cut; may be empty

    static constexpr float endFieldOfView = 60.0f;

    // Flies the main camera of `scene` to `target` (another camera, such as the follow camera,
    // may carry a fly-to of its own: the main camera's is the first).
    static void FlyTo(engine::Scene& scene, engine::Object* target);

    enum class Phase { Idle, Moving, Turning };
    Phase CurrentPhase() const;
    static const char* PhaseName(Phase phase);

    void OnEnable() override;
    void VisitRefs(engine::RefVisitor& v) override {
        v(obj);
        v(fade);
    }

private:
    void OnMoveComplete();
    // The flight's end at once, for reduced motion.
    void Cut(engine::Object& target);

    std::uint64_t zoomTween = 0, moveTween = 0, turnTween = 0;
};

} // namespace parkhaven
