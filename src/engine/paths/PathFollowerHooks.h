// What a path follower tells the behaviours on its object. A behaviour that wants to hear it
// derives from this as well as from its behaviour base; the follower calls every such behaviour
// on its object, in the order they were added, whether or not the behaviour is enabled.
#pragma once

namespace engine {

class PathFollower;

class PathFollowerHooks {
public:
    // The follower's own start (its first frame), before it moves.
    virtual void OnPathFollowerStart(PathFollower&) {}
    // The object reached waypoint `index` of its path (the waypoint's child index, whichever
    // way the path is walked), before the follower's own handling of the waypoint.
    virtual void OnReachPoint(int index) { (void)index; }
    // The object reached the end of its path; the follower has stopped, and stays so unless
    // the handler starts it again.
    virtual void OnReachEnd() {}
    // A pause ends (timed, or by Resume()): called before the follower moves on, so the handler
    // may turn it around, give it another path or stop it.
    virtual void OnPathResume(PathFollower&) {}

protected:
    PathFollowerHooks() = default;
    PathFollowerHooks(const PathFollowerHooks&) = default;
    PathFollowerHooks& operator=(const PathFollowerHooks&) = default;
    ~PathFollowerHooks() = default;
};

} // namespace engine
