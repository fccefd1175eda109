// The real "GamePlay" scene with the park's traffic at hand: visitors and cars copied from their
// templates and put on a path of the test's choosing. On an empty store the opening tutorial is on
// screen and the spawners are off, so only the walkers a test makes are in the park.
#pragma once

#include "PlayFixture.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterMovementHandler.h"
#include "simulation/CharacterSpawner.h"

#include <string>

namespace parkhaven::testing {

class TrafficFixture : public PlayFixture {
public:
    using PlayFixture::PlayFixture;

    engine::Object* Waypoints() const { return Scene().Find("Waypoint Manager"); }
    engine::Object* PathNamed(const std::string& name) const { return Waypoints()->Find(name); }

    // A new visitor, as the walk-in spawner makes them.
    CharacterMovementHandler* NewVisitor() {
        engine::Object* v = gm->GetObject()->GetComponent<CharacterSpawner>()->Create();
        return v->GetComponent<CharacterMovementHandler>();
    }
    // A visitor that has just reached the end of path `name`.
    CharacterMovementHandler* VisitorAtEndOf(const std::string& name) {
        CharacterMovementHandler* v = NewVisitor();
        engine::Object* path = PathNamed(name);
        v->GetObject()->transform.position = path->Child(path->ChildCount() - 1)->WorldPosition();
        v->currentMove = path;
        v->OnReachEnd();
        return v;
    }
};

} // namespace parkhaven::testing
