// Moves its object along a path (a `Path`: an object whose children are the waypoints) at a
// constant speed along a smooth curve, facing the way it goes. Stops at the end; can pause (and
// resume by itself after a time), change speed, walk paths backwards and turn around. Tells the
// behaviours on its object (PathFollowerHooks) at every waypoint, at the end and on resuming.
// Followers move in the frame's step for timers and tweens, after the behaviours' updates.
#pragma once

#include "engine/paths/Path.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Heading.h"
#include "engine/scene/Ref.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class PathFollowers;
class PathFollowerHooks;

// Aligned to a cache line: what a step reads of it lies in its first two.
class alignas(64) PathFollower final : public BehaviourOf<PathFollower> {
public:
    enum class State { Idle, Moving, Paused, Ended };

    PathFollower() = default;
    PathFollower(const PathFollower& other);

    float speed = 5.0f;      // world units per second along the curve
    bool reverse = false;    // walk paths from their last waypoint to their first
    bool playOnStart = true; // start along `path` when the follower starts
    // How fast the object turns to face its way, in degrees per second; 0 turns at once.
    float turnSpeed = 720.0f;
    // A start farther than this from the path's first waypoint walks there in a straight line
    // first; nearer, the object is put on the waypoint.
    float snapDistance = 0.05f;

    // The path to follow. Setting it stops (cancelling any pause); StartFollowing() sets it going.
    void SetPath(Object* newPath);
    Object* GetPath() const { return path.Get(); }
    // Starts along the path from its first waypoint (its last when `reverse` is set). Cancels
    // any pause. A path without waypoints logs a warning and leaves the follower idle.
    void StartFollowing();
    // Stops where the object is; only StartFollowing() sets it going again.
    void Stop();
    // Stops the motion; after `seconds` (if more than 0) the follower resumes by itself as
    // Resume() does. A pause of 0 or less waits for Resume().
    void Pause(double seconds);
    // Ends a pause: the resume hooks, then on along the path (a follower paused after its
    // path ended stays at the end). Does nothing when not paused.
    void Resume();
    void ChangeSpeed(float value) { speed = value; }
    // Toggles `reverse` and walks the current path back from where the object is; the flag
    // stays for later paths.
    void TurnAround();

    State GetState() const { return state; }
    bool IsMoving() const { return state == State::Moving; }
    bool IsPaused() const { return state == State::Paused; }
    // The waypoint reached last on this path, or -1.
    int CurrentWaypoint() const { return lastPoint; }
    // Distance along the current path from its first waypoint.
    float Distance() const { return distance; }
    // The curve being followed (null when not started on a path).
    const PathSpline* Curve() const { return spline.get(); }
    // Game time at which a timed pause ends (0 when none is pending).
    Micros PauseEnds() const { return pauseUntil; }

    void VisitRefs(RefVisitor& v) override { v(path); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // One step of `dt` seconds at game time `now` (called by PathFollowers).
    void Tick(float dt, Micros now);
    // Start loading the part of the curve the next Tick() reads (called by PathFollowers a few
    // followers ahead: first the samples, then, nearer, the segment).
    [[gnu::always_inline]] void PrefetchSamples() const {
        if (spline) {
            spline->PrefetchSamples(hint);
        }
    }
    [[gnu::always_inline]] void PrefetchSegment() const {
        if (spline) {
            spline->PrefetchSegment(hint);
        }
    }

private:
    friend class PathFollowers;
    void Place();
    void Face(glm::vec3 direction, float dt);
    // The same, in the step's every frame.
    [[gnu::always_inline]] void FaceInline(glm::vec3 direction, float dt);
    void NextPointFromHere();
    bool Reached(int index); // calls the hooks; false when they changed the follower's course
    void ReachEnd();
    int Step() const { return reverse ? -1 : 1; }
    // Calls `call` on each PathFollowerHooks behaviour of the object that is there when the call
    // begins (handlers may add components).
    template <typename Call>
    void CallHooks(Call call);

    // Read every step: kept together, after the settings above.
    std::shared_ptr<const PathSpline> spline;
    State state = State::Idle;
    float distance = 0.0f;
    int nextPoint = 0;
    bool leadIn = false; // a straight walk to the path's first waypoint before the path itself
    std::size_t hint = 0;
    Heading heading;
    int lastPoint = -1;
    Micros pauseUntil = 0;
    // Read when the course changes.
    Ref<Object> path;
    State beforePause = State::Idle;
    std::uint64_t course = 0; // changes with every start, stop, pause and new path
    glm::vec3 leadFrom{0.0f};
    float leadLength = 0.0f;
    float leadDone = 0.0f;
    PathFollowers* registry = nullptr;
    std::size_t slot = 0;
    // The object's hooks, found again when its components change (they are only ever added): a
    // walker reaches a waypoint every second or so, and a cast over every component each time
    // was a good part of that.
    std::vector<PathFollowerHooks*> hooks;
    std::size_t hooksFor = SIZE_MAX; // the component count `hooks` was found for
};

} // namespace engine
