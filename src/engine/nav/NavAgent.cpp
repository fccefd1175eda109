#include "engine/nav/NavAgent.h"

#include "engine/Engine.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Object.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

void PutAt(Object& object, const glm::vec3& world) {
    if (object.Parent()) {
        object.SetWorldPosition(world);
    } else {
        object.transform.position = world;
    }
}

} // namespace

NavAgent::NavAgent(const NavAgent& other)
    : BehaviourOf<NavAgent>(other), speed(other.speed), turnSpeed(other.turnSpeed), areaMask(other.areaMask),
      placeDistance(other.placeDistance) {
    // A copy has no walk and is on no mesh until it is enabled.
}

void NavAgent::OnEnable() {
    if (!registry) {
        registry = &GetEngine().GetNavigation();
        registry->Add(*this);
    }
    wantsDestination = false;
    ResetPath();
    Attach();
}

void NavAgent::OnDisable() {
    if (registry) {
        registry->Remove(*this);
        registry = nullptr;
    }
    onMesh = false;
    wantsDestination = false;
    ResetPath();
}

void NavAgent::Attach() {
    onMesh = false;
    if (!registry) {
        return;
    }
    const NavMesh& mesh = registry->Mesh();
    meshVersion = mesh.Version();
    Object& self = *GetObject();
    glm::vec3 found;
    if (mesh.SamplePosition(self.WorldPosition(), placeDistance, areaMask, found)) {
        PutAt(self, found);
        onMesh = true;
    }
    facing.Forget();
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (!onMesh || !registry) {
        return false;
    }
    wantsDestination = true;
    destination = target;
    if (!registry->Mesh().FindPath(GetObject()->WorldPosition(), target, areaMask, corners)) {
        ResetPath();
        return false;
    }
    destination = corners.back();
    after.assign(corners.size(), 0.0f);
    for (std::size_t i = corners.size() - 1; i-- > 0;) {
        after[i] = after[i + 1] + glm::length(corners[i + 1] - corners[i]);
    }
    cornerCount = corners.size();
    next = cornerCount > 1 ? 1 : cornerCount;
    Aim();
    facing.Forget();
    return true;
}

void NavAgent::ResetPath() {
    corners.clear();
    after.clear();
    next = 0;
    cornerCount = 0;
}

void NavAgent::Aim() {
    if (next < cornerCount) {
        corner = corners[next];
        cornerAfter = after[next];
    }
}

float NavAgent::RemainingDistance() const {
    if (!HasPath()) {
        return 0.0f;
    }
    return glm::length(corner - GetObject()->WorldPosition()) + cornerAfter;
}

void NavAgent::Tick(float dt) {
    if (registry && meshVersion != registry->Mesh().Version()) {
        // The mesh was rebuilt: find our place on it and plan the walk again.
        const bool replan = wantsDestination;
        const glm::vec3 goal = destination;
        ResetPath();
        Attach();
        if (replan) {
            SetDestination(goal);
        }
    }
    if (!onMesh || !HasPath()) {
        return;
    }
    Object& self = *GetObject();
    glm::vec3 at = self.WorldPosition();
    glm::vec3 heading(0.0f);
    float move = std::max(0.0f, speed) * dt;
    while (next < cornerCount) {
        const glm::vec3 to = corner - at;
        const float gap = glm::length(to);
        if (gap > 1e-6f) {
            heading = to;
        }
        if (gap > move) {
            at += to * (move / gap);
            break;
        }
        move -= gap;
        at = corner;
        ++next;
        Aim();
    }
    PutAt(self, at);
    if (!facing.Known()) {
        facing.From(self.WorldRotation());
    }
    facing.TurnTowards({heading.x, heading.z}, turnSpeed, dt);
    const glm::quat world = facing.Rotation();
    self.transform.rotation = self.Parent() ? glm::inverse(self.Parent()->WorldRotation()) * world : world;
    if (!HasPath()) {
        ResetPath(); // arrived: RemainingDistance() is 0
    }
}

} // namespace engine
