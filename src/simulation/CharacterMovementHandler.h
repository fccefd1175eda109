// A visitor's walk through the park: at the end of each path it picks the next one by the path's
// name (arrival, counter approach, ticket line, into the park, enclosure, stands, exits), stops at
// its ticket place and its viewing place, pays the ticket and the visit, and keeps the shared
// ticket and viewing places the controller keeps (ParkLists).
#pragma once

#include "engine/paths/PathFollowerHooks.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "simulation/PathRole.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PathFollower;
}

namespace parkhaven {

class ParkController;

class CharacterMovementHandler final : public engine::BehaviourOf<CharacterMovementHandler>,
                                       public engine::PathFollowerHooks {
public:
    static constexpr float normalSpeed = 5.0f;

    // The kinds of path, by the row of the name table that a name passes first (simulation/PathRole).
    using Row = PathRow;
    static Row RowOf(std::string_view pathName) { return PathRole::Of(pathName).row; }

    // What a visitor does: the path it has taken says it (with, in the ticket line, whether it
    // waits at the counter), or its walk to and from its car.
    enum class State : std::uint8_t {
        Arriving,
        ApproachingCounter,
        Queuing,
        AtCounter,
        WalkingIn,
        GoingToEnclosure,
        AtStands,
        LeavingEnclosure,
        TurnedAway,
        LeavingPark,
        Lost,
        WalkingFromCar,
        ReturningToCar,
    };
    static std::string_view StateName(State state);

    engine::PathFollower* sM = nullptr;
    std::vector<std::string> entryPathBeforeTicketsNames, PathTicketsNames, PathTicketsExitNames,
        entryPathAfterTicketsNames, cagePathNames, cageStandsNames, cageExitPathNames;
    engine::Ref<engine::Object> currentMove;
    engine::Ref<engine::Object> exitPath;
    std::int32_t entryPath = 0;
    std::int32_t currentAnimal = 0;
    std::int32_t stopPoint = 0;
    std::int32_t ticketStopPoint = 0;
    ParkController* gameManager = nullptr;
    engine::Ref<engine::Object> waypointManager;
    std::vector<std::int32_t>* temp = nullptr;
    std::vector<std::int32_t>* ticketPointTemp = nullptr;
    engine::Ref<engine::Object> angry;
    bool moveforward = true;
    // Whether this visitor holds the viewing place `stopPoint` (a full enclosure gives none).
    bool holdsViewingPlace = false;
    // Game time at which the visitor came into the park (for the stuck check of tests and dumps).
    double arrivedAt = -1.0;

    void Start() override;
    void VisitRefs(engine::RefVisitor& v) override { v(currentMove, exitPath, waypointManager, angry); }

    void OnReachEnd() override;
    void OnReachPoint(int index) override;
    void OnPathResume(engine::PathFollower& follower) override;
    // The first free viewing place below the enclosure's queue size, or -1.
    std::int32_t FindStopPoint(const std::vector<std::int32_t>& arr) const;

    // The timed sequences: the ticket at the counter, the tutorial hand-over and the watch end.
    engine::Sequence Wait();
    engine::Sequence wait();
    engine::Sequence wait(std::int32_t time);

    // How long each of a visitor's waits lasts, in seconds: at its ticket place, at the counter
    // and at its viewing place. The ticket office's shorter issuing time shortens them all.
    static std::int32_t WaitSeconds();

    // What the visitor does now (the dumps show its name).
    State CurrentState() const;
    std::string_view StateName() const { return StateName(CurrentState()); }

private:
    void Attach();
    engine::Object* PathNamed(const std::string& name) const;
    void GoTo(const std::string& name);
    // Takes `path` (nullptr: none) as the one it walks, with its role.
    void Take(engine::Object* path);
    // The role of `currentMove` (none without one): read off the path once it is taken.
    const PathRole& Taken() const;
    mutable const engine::Object* takenPath = nullptr; // the path `taken` is the role of
    mutable PathRole taken;
    void TakeTicketPlace();
    void TakeViewingPlace();
    void FreeViewingPlace();
    void SetWalking(engine::Object* figure, bool walking);
    engine::Object* SecondFigure() const;
    void ShowCoin();
};

} // namespace parkhaven
