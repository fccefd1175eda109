/*
 * Walks an agent along the corners of a path planned on the navigation mesh. OnEnable registers it
 * and Attach puts it on the mesh, which SetDestination requires before it plans. Tick then spends
 * the step's distance along the corners and turns the object towards its heading. Mesh points are
 * in world space while an object's transform is relative to its parent, so positions pass through
 * the cached parent space in both directions. When the mesh's version changes, Tick attaches and
 * plans again.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/Navigation.h"
#include "engine/scene/Object.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// The same bits: stricter than comparing the numbers (a zero turned negative counts as a change)
// and far cheaper; what is worked out from the same bits is the same.
bool Same(const Transform& a, const Transform& b) {
    // Padding bytes may differ between equal values and would make memcmp report a change.
    static_assert(sizeof(Transform) == 10 * sizeof(float), "a transform is ten floats, no padding");
    return std::memcmp(&a, &b, sizeof(Transform)) == 0;
}

} // namespace

// Compares the ancestors' transforms with the cached chain and rebuilds on the first difference.
// The depth is compared too: with three cached entries and two ancestors that match the first two,
// the cache is still stale. An empty chain means nothing has been worked out yet.
const NavAgent::ParentSpace& NavAgent::Space(const Object& parent) const {
    ParentSpace& space = parentSpace;
    bool same = !space.chain.empty();
    std::size_t depth = 0;
    for (const Object* p = &parent; p && same; p = p->Parent(), ++depth) {
        same = depth < space.chain.size() && Same(space.chain[depth], p->transform);
    }
    if (same && depth == space.chain.size()) {
        return space;
    }
    space.chain.clear();
    for (const Object* p = &parent; p; p = p->Parent()) {
        space.chain.push_back(p->transform);
    }
    space.world = parent.WorldMatrix();
    space.inverse = glm::inverse(space.world);
    space.rotation = parent.WorldRotation();
    return space;
}

glm::vec3 NavAgent::WorldPosition() const {
    const Object& self = *GetObject();
    if (!self.Parent()) {
        return self.transform.position;
    }
    return glm::vec3(Space(*self.Parent()).world * glm::vec4(self.transform.position, 1.0f));
}

void NavAgent::PutAt(const glm::vec3& world) {
    Object& self = *GetObject();
    if (!self.Parent()) {
        self.transform.position = world;
        return;
    }
    self.transform.position = glm::vec3(Space(*self.Parent()).inverse * glm::vec4(world, 1.0f));
}

NavAgent::NavAgent(const NavAgent& other)
    : BehaviourOf<NavAgent>(other), speed(other.speed), turnSpeed(other.turnSpeed), areaMask(other.areaMask),
      placeDistance(other.placeDistance) {
    // A copy has no walk and is on no mesh until it is enabled.
}

void NavAgent::OnEnable() {
    // Guards against registering twice when enabled again without a disable between.
    if (!registry) {
        registry = &GetNavigation();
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
    // Noted even when no place is found below, so Tick does not search again until the mesh
    // changes.
    meshVersion = mesh.Version();
    Object& self = *GetObject();
    glm::vec3 found;
    if (mesh.SamplePosition(self.WorldPosition(), placeDistance, areaMask, found)) {
        PutAt(found);
        onMesh = true;
    }
    facing.Forget();
}

bool NavAgent::SetDestination(glm::vec3 target) {
    if (!onMesh || !registry) {
        return false;
    }
    // Set before planning, so a goal that cannot be reached now is tried again when the mesh is
    // rebuilt.
    wantsDestination = true;
    destination = target;
    if (!registry->Mesh().FindPath(GetObject()->WorldPosition(), target, areaMask, corners)) {
        ResetPath();
        return false;
    }
    destination = corners.back();
    after.assign(corners.size(), 0.0f);
    // Sums from the end backwards. Corners (0,0,0), (3,0,0), (3,0,4) give after = 7, 4, 0. The
    // loop needs at least one corner, as does corners.back() above.
    for (std::size_t i = corners.size() - 1; i-- > 0;) {
        after[i] = after[i + 1] + glm::length(corners[i + 1] - corners[i]);
    }
    cornerCount = corners.size();
    // Corner 0 is the start, so the walk aims at corner 1. A single corner leaves nothing to walk,
    // and HasPath() is false at once.
    next = cornerCount > 1 ? 1 : cornerCount;
    Aim();
    facing.Forget();
    return true;
}

// Leaves wantsDestination and destination alone; Tick relies on them to plan again after its
// reset.
void NavAgent::ResetPath() {
    corners.clear();
    after.clear();
    next = 0;
    cornerCount = 0;
}

// Must follow each change of `next`, or the kept copy belongs to another corner. Past the last
// corner the copy is stale, and HasPath() guards its use.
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
    return glm::length(corner - WorldPosition()) + cornerAfter;
}

void NavAgent::Tick(float dt) {
    if (registry && meshVersion != registry->Mesh().Version()) {
        // The mesh was rebuilt: find our place on it and plan the walk again.
        const bool replan = wantsDestination;
        const glm::vec3 goal = destination;
        // Attach has to come before SetDestination, which refuses an agent that is off the mesh.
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
    // The parent's space once for the step: nothing moves the parents while the agent walks.
    const ParentSpace* space = self.Parent() ? &Space(*self.Parent()) : nullptr;
    glm::vec3 at =
        space ? glm::vec3(space->world * glm::vec4(self.transform.position, 1.0f)) : self.transform.position;
    glm::vec3 heading(0.0f);
    // The distance left for this step, carried over corners: with 0.35 to go and a corner 0.2
    // away, 0.15 is spent on the next leg. A negative speed counts as 0.
    float move = std::max(0.0f, speed) * dt;
    while (next < cornerCount) {
        const glm::vec3 to = corner - at;
        const float gap = glm::length(to);
        // A leg of almost no length gives no usable direction, so the previous heading stays.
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
    self.transform.position = space ? glm::vec3(space->inverse * glm::vec4(at, 1.0f)) : at;
    if (!facing.Known()) {
        facing.From(self.WorldRotation());
    }
    // Height is left out, so the agent does not tilt on a slope.
    if (facing.TurnTowards({heading.x, heading.z}, turnSpeed, dt)) {
        const glm::quat world = facing.Rotation();
        // World rotation is the parent's times the local one, so the parent's inverse on the left
        // gives the local one.
        self.transform.rotation = space ? glm::inverse(space->rotation) * world : world;
    }
    if (!HasPath()) {
        ResetPath(); // arrived: RemainingDistance() is 0
    }
}

} // namespace engine
