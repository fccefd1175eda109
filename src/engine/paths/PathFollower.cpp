/*
 * Walks an object along a spline by keeping a running distance, and tells the object's other
 * behaviours as it goes. StartFollowing() fetches the curve and picks the first waypoint; Tick()
 * then spends each step's travel on the straight lead-in, if there is one, and on the curve,
 * waypoint by waypoint. Hooks may call straight back into the follower, so state is updated before
 * they run and `course` is compared afterwards to see whether a handler took over.
 */
#include "engine/paths/PathFollower.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/paths/PathFollowerHooks.h"
#include "engine/paths/PathFollowers.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// A waypoint this close ahead counts as reached in this step: sums of float steps fall a hair
// short of whole distances, and a walker should not arrive a frame late because of it.
constexpr float reachTolerance = 1e-4f;

} // namespace

template <typename Call>
void PathFollower::CallHooks(Call call) {
    const Object* self = GetObject();
    if (!self) {
        return;
    }
    const auto& components = self->Components();
    if (hooksFor != components.size()) {
        hooks.clear();
        for (const auto& c : components) {
            if (auto* h = dynamic_cast<PathFollowerHooks*>(c.get())) {
                hooks.push_back(h);
            }
        }
        hooksFor = components.size();
    }
    // A handler that adds a component finds them again: the ones found here stay the first ones.
    const std::size_t count = hooks.size();
    // By index, with the size checked again each time: a handler can cause a nested call that
    // clears and refills `hooks`, which would invalidate iterators.
    for (std::size_t i = 0; i < count && i < hooks.size(); ++i) {
        call(*hooks[i]);
    }
}

// Members left out of the list take their header defaults: the null registry lets OnEnable() add
// the copy, and the empty hook cache keeps it from calling the other object's behaviours.
PathFollower::PathFollower(const PathFollower& other)
    : BehaviourOf<PathFollower>(other), speed(other.speed), reverse(other.reverse),
      playOnStart(other.playOnStart), turnSpeed(other.turnSpeed), snapDistance(other.snapDistance),
      path(other.path) {
    // A copy starts afresh: it has not moved, and no engine list knows it yet.
}

void PathFollower::SetPath(Object* newPath) {
    path = newPath;
    spline.reset();
    state = State::Idle;
    pauseUntil = 0;
    leadIn = false;
    ++course;
}

void PathFollower::StartFollowing() {
    ++course;
    pauseUntil = 0;
    leadIn = false;
    Object* pathObject = path.Get();
    Object* self = GetObject();
    spline = pathObject ? Path::Of(*pathObject).Spline() : nullptr;
    if (!spline || spline->WaypointCount() == 0 || !self) {
        Log::Warning(
            "path follower on " + (self ? self->Name() : std::string("?")) + ": path " +
            (pathObject ? "\"" + pathObject->Name() + "\" has no waypoints" : std::string("missing")));
        spline.reset();
        state = State::Idle;
        return;
    }
    const int last = static_cast<int>(spline->WaypointCount()) - 1;
    distance = reverse ? spline->Length() : 0.0f;
    nextPoint = reverse ? last : 0;
    // Nothing is reached yet: the starting waypoint is reported by the first Tick() that gets onto
    // the curve, where its gap is 0.
    lastPoint = -1;
    hint = reverse ? SIZE_MAX : 0;
    state = State::Moving;
    heading.Forget();
    const glm::vec3 start = spline->Waypoint(static_cast<std::size_t>(nextPoint));
    const glm::vec3 here = self->WorldPosition();
    leadLength = glm::length(start - here);
    if (leadLength > snapDistance) {
        leadIn = true;
        leadFrom = here;
        leadDone = 0.0f;
    } else {
        Place();
    }
}

void PathFollower::Stop() {
    ++course;
    pauseUntil = 0;
    if (state != State::Idle) {
        state = state == State::Ended ? State::Ended : State::Idle;
    }
}

void PathFollower::Pause(double seconds) {
    ++course;
    // A second pause keeps the state saved by the first; saving Paused itself would leave Resume()
    // nothing to go back to.
    if (state != State::Paused) {
        beforePause = state;
    }
    state = State::Paused;
    pauseUntil = 0;
    if (seconds > 0.0) {
        seconds = std::min(seconds, 1e9); // about 30 years: a wait for ever, without overflowing the clock
        const Micros now = GetObject() && GetScene().GetEngine() ? Time().Now() : 0;
        // At least 1, because 0 would mean waiting for Resume().
        pauseUntil = std::max<Micros>(1, now + ToMicros(seconds));
    }
}

void PathFollower::Resume() {
    if (state != State::Paused) {
        return;
    }
    pauseUntil = 0;
    heading.Forget(); // it may have been turned while it stood
    // The state is still Paused while the hooks run. A handler that restarts, stops or pauses
    // again raises `course`, and its choice then stands instead of the saved state.
    const std::uint64_t before = ++course;
    CallHooks([this](PathFollowerHooks& h) { h.OnPathResume(*this); });
    if (course == before && state == State::Paused) {
        state = beforePause == State::Moving ? State::Moving : beforePause;
    }
}

void PathFollower::TurnAround() {
    reverse = !reverse;
    if (leadIn) {
        StartFollowing(); // not on the path yet: head for its other end
        return;
    }
    heading.Forget();
    if (spline && (state == State::Moving || state == State::Paused)) {
        NextPointFromHere();
    }
}

// With waypoints at 0, 10 and 20 and the object at 10, this gives index 2 forwards and 0 in
// reverse. With none ahead the index stays at `count` or -1, which Tick() takes as the end of the
// path.
void PathFollower::NextPointFromHere() {
    // The first waypoint strictly ahead of where the object stands, in the new direction.
    const int count = static_cast<int>(spline->WaypointCount());
    if (reverse) {
        nextPoint = -1;
        for (int i = count - 1; i >= 0; --i) {
            if (spline->WaypointDistance(static_cast<std::size_t>(i)) < distance) {
                nextPoint = i;
                break;
            }
        }
    } else {
        nextPoint = count;
        for (int i = 0; i < count; ++i) {
            if (spline->WaypointDistance(static_cast<std::size_t>(i)) > distance) {
                nextPoint = i;
                break;
            }
        }
    }
}

void PathFollower::Start() {
    CallHooks([this](PathFollowerHooks& h) { h.OnPathFollowerStart(*this); });
    // Tested after the hooks, so a follower that a handler has already started is not started
    // over. Stop() keeps the spline, so one started and then stopped there stays stopped.
    if (playOnStart && state == State::Idle && !spline && path.Get()) {
        StartFollowing();
    }
}

void PathFollower::OnEnable() {
    if (!registry) {
        registry = &GetEngine().GetPathFollowers();
        registry->Add(*this);
    }
}

void PathFollower::OnDisable() {
    if (registry) {
        registry->Remove(*this);
        registry = nullptr;
    }
}

// Every walker turns in every step: written out in the step rather than called.
inline void PathFollower::FaceInline(glm::vec3 direction, float dt) {
    // On the curve a reverse walk faces against the curve's direction; the lead-in's direction
    // already points the way the object goes.
    if (reverse && !leadIn) {
        direction = -direction;
    }
    Object* self = GetObject();
    if (!heading.Known()) {
        heading.From(self->WorldRotation());
    }
    if (!heading.TurnTowards({direction.x, direction.z}, turnSpeed, dt)) {
        return;
    }
    const glm::quat world = heading.Rotation();
    Object* parent = self->Parent();
    self->transform.rotation = parent ? glm::inverse(parent->WorldRotation()) * world : world;
}

void PathFollower::Face(glm::vec3 direction, float dt) {
    FaceInline(direction, dt);
}

void PathFollower::Place() {
    glm::vec3 position;
    glm::vec3 direction;
    spline->Evaluate(distance, hint, position, direction);
    Object* self = GetObject();
    self->SetWorldPosition(position);
    Face(direction, 0.0f);
}

bool PathFollower::Reached(int index) {
    // Both indices move on before the hooks run, so a TurnAround() or StartFollowing() in a
    // handler can choose `nextPoint` without being overwritten.
    lastPoint = index;
    nextPoint = index + Step();
    const std::uint64_t before = course;
    CallHooks([index](PathFollowerHooks& h) { h.OnReachPoint(index); });
    // SetPath() in a handler drops the spline, so Tick() must return on false without touching it.
    // TurnAround() on the curve leaves `course` alone, and the step goes on in the new direction.
    return course == before && state == State::Moving;
}

void PathFollower::ReachEnd() {
    state = State::Ended;
    ++course;
    CallHooks([](PathFollowerHooks& h) { h.OnReachEnd(); });
}

void PathFollower::Tick(float dt, Micros now) {
    if (state == State::Paused) {
        if (pauseUntil == 0 || now < pauseUntil) {
            return;
        }
        const float late = static_cast<float>(ToSeconds(now - pauseUntil));
        Resume();
        // Only the time since the pause ran out is walked: if it ended 0.004 s ago in a step of
        // 0.016 s, the object moves for 0.004 s.
        dt = std::min(dt, late);
    }
    if (state != State::Moving || !spline) {
        return;
    }
    Object* self = GetObject();
    float move = std::max(0.0f, speed) * dt;
    if (leadIn) {
        // Travel left over from the lead-in carries on along the curve: with 0.1 to go and a move
        // of 0.5, 0.4 remains.
        const float step = std::min(move, leadLength - leadDone);
        leadDone += step;
        move -= step;
        const glm::vec3 to = spline->Waypoint(static_cast<std::size_t>(nextPoint));
        const glm::vec3 along = to - leadFrom;
        const glm::vec3 at = leadFrom + along * (leadLength > 0.0f ? leadDone / leadLength : 1.0f);
        self->SetWorldPosition(at);
        Face(along, dt);
        if (leadDone < leadLength) {
            return;
        }
        leadIn = false;
    }
    const int count = static_cast<int>(spline->WaypointCount());
    // One step may pass several waypoints. From distance 9.8 with a move of 0.5 and waypoints at
    // 10 and 12, the first gap of 0.2 is used up, the hooks hear of the waypoint at 10, and the
    // remaining 0.3 ends the step at 10.3.
    for (;;) {
        if (nextPoint < 0 || nextPoint >= count) {
            ReachEnd();
            return;
        }
        const float target = spline->WaypointDistance(static_cast<std::size_t>(nextPoint));
        const float gap = std::abs(target - distance);
        if (gap > move + reachTolerance) {
            distance += reverse ? -move : move;
            glm::vec3 position;
            glm::vec3 direction;
            spline->Evaluate(distance, hint, position, direction);
            self->SetWorldPosition(position);
            FaceInline(direction, dt);
            return;
        }
        move = std::max(0.0f, move - gap);
        distance = target;
        Place();
        if (!Reached(nextPoint)) {
            return;
        }
    }
}

} // namespace engine
