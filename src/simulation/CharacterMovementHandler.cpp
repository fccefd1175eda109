/*
 * Drives a visitor as a state machine whose state is the role of the path it has taken. The
 * follower's callbacks push it on: the end of a path chooses the next one, a reached point may
 * start a wait, and resuming frees a viewing place. Waits pair a follower pause with a timed
 * sequence that does the paying. Ticket and viewing places are marks in lists owned by the
 * controller and shared by all visitors, so a mark set here must also be cleared here.
 */
#include "simulation/CharacterMovementHandler.h"

#include "camera/OnClickCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Sequence.h"
#include "park/ParkController.h"
#include "profile/SavedKeys.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterMoveParking.h"
#include "ui/ProgressBar.h"

#include <glm/gtc/quaternion.hpp>

namespace parkhaven {

namespace {

// Gives nullptr for an index outside the list, so a missing name leaves the current path unchanged
// instead of reading past the end.
template <typename T>
const T* At(const std::vector<T>& list, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

void CharacterMovementHandler::Start() {
    Attach();
}

// Called from Start and again from the follower's callbacks, as those may come first. The
// controller pointer serves as the sign that it is done, so the lookups repeat until a controller
// is found.
void CharacterMovementHandler::Attach() {
    if (gameManager) {
        return;
    }
    sM = GetObject()->GetComponent<engine::PathFollower>();
    if (sM && !currentMove.Get()) {
        Take(sM->GetPath()); // the arrival path its creator gave it
    }
    if (engine::Object* controller = GetScene().FindKept("GameManager")) {
        gameManager = controller->GetComponent<ParkController>();
    }
    waypointManager = GetScene().FindKept("Waypoint Manager");
    if (engine::Object* wm = waypointManager.Get()) {
        exitPath = wm->Find("Exit");
    }
    arrivedAt = Time().Time();
}

engine::Object* CharacterMovementHandler::PathNamed(const std::string& name) const {
    engine::Object* wm = waypointManager.Get();
    return wm ? engine::Object::FindAmong(wm->Children(), name) : nullptr;
}

void CharacterMovementHandler::GoTo(const std::string& name) {
    Take(PathNamed(name));
}

// Sets the path and its cached role together, so that Taken doesn't have to work the role out
// again.
void CharacterMovementHandler::Take(engine::Object* path) {
    currentMove = path;
    takenPath = path;
    taken = PathRole::Of(path);
}

const PathRole& CharacterMovementHandler::Taken() const {
    // A path set on `currentMove` directly (a test, a copied visitor) is read when it is first asked.
    if (const engine::Object* path = currentMove.Get(); path != takenPath) {
        takenPath = path;
        taken = PathRole::Of(path);
    }
    return taken;
}

// An issue time of 5 gives 5 seconds and one of 8 gives 2.
std::int32_t CharacterMovementHandler::WaitSeconds() {
    // "102time" counts the purchases up from 5 to 8 (a value outside that reads as 5); the wait is
    // what the ticket office's panel shows, 10 - "102time".
    return 10 - SavedProgress::Current().IssueTime();
}

engine::Object* CharacterMovementHandler::SecondFigure() const {
    return GetObject()->Child(1);
}

void CharacterMovementHandler::SetWalking(engine::Object* figure, bool walking) {
    if (figure) {
        if (auto* animator = figure->GetComponent<engine::Animator>()) {
            animator->SetBool("isWalking", walking);
        }
    }
}

// Switched off before on, so that a coin still showing from an earlier payment goes through its
// activation again.
void CharacterMovementHandler::ShowCoin() {
    if (engine::Object* popups = GetObject()->Child(2)) {
        if (engine::Object* coin = popups->Child(2)) {
            coin->SetActive(false);
            coin->SetActive(true);
        }
    }
}

// Most cases only choose the next path; the lines after the switch hand it to the follower. A case
// that must hold the visitor back clears moveforward, and a sequence or the walk to the car takes
// over from there.
void CharacterMovementHandler::OnReachEnd() {
    Attach();
    // A speed-up lasts to the end of the path on which it was given.
    if (auto* click = GetObject()->GetComponent<OnClickCharacter>(); click && click->isSpeedy) {
        if (sM) {
            sM->ChangeSpeed(normalSpeed);
        }
        click->isSpeedy = false;
    }
    // A copy, not a reference: GoTo and Take overwrite the cached role while the switch is still
    // using this one.
    const PathRole role = Taken();
    auto* parking = GetObject()->GetComponent<CharacterMoveParking>();
    switch (role.row) {
    case Row::Arrival: {
        // The index chosen here stays with the visitor and selects its ticket line, its
        // turned-away path and its path after the counter, so those name lists must share one
        // order. Without a controller it is 0.
        entryPath = GetRandom().Range(0, gameManager ? gameManager->OpenCounters() : 1);
        if (const std::string* next = At(entryPathBeforeTicketsNames, entryPath)) {
            GoTo(*next);
        }
        break;
    }
    case Row::Approach:
        TakeTicketPlace();
        break;
    case Row::TicketLine: {
        // Keeps the follower from being restarted below; Wait sets the next path and puts this
        // back to true.
        moveforward = false;
        if (sM) {
            sM->Pause(WaitSeconds());
        }
        if (engine::Object* figure = SecondFigure()) {
            figure->SetActive(true);
            SetWalking(figure, false);
        }
        // While being served the visitor occupies the last place of the line: with 5 places, index
        // 4 is marked 1. Wait clears that same index.
        if (ticketPointTemp && !ticketPointTemp->empty()) {
            ticketStopPoint = static_cast<std::int32_t>(ticketPointTemp->size()) - 1;
            (*ticketPointTemp)[static_cast<std::size_t>(ticketStopPoint)] = 1;
        }
        StartSequence(Wait());
        break;
    }
    case Row::AfterCounter: {
        // As with the counter, one index selects the enclosure's path, stands and exit in three
        // parallel lists.
        currentAnimal = GetRandom().Range(0, gameManager ? gameManager->OpenEnclosures() : 1);
        if (const std::string* next = At(cagePathNames, currentAnimal)) {
            GoTo(*next);
        }
        break;
    }
    case Row::Enclosure:
        if (const std::string* next = At(cageStandsNames, currentAnimal)) {
            GoTo(*next);
        }
        // The place must be taken before the follower starts on the stands, as OnReachPoint
        // compares the points passed with stopPoint.
        TakeViewingPlace();
        break;
    case Row::Stands:
        if (const std::string* next = At(cageExitPathNames, currentAnimal)) {
            GoTo(*next);
        }
        SetWalking(SecondFigure(), true);
        break;
    // Reached by visitors leaving an enclosure and by those turned away at the counter alike.
    case Row::Exit:
        // A visitor without a car walks the exit path in reverse, with its second figure hidden.
        if (!parking || !parking->haveCar) {
            Take(exitPath.Get());
            if (sM) {
                sM->reverse = true;
            }
            if (engine::Object* figure = SecondFigure()) {
                figure->SetActive(false);
            }
            SetWalking(GetObject(), true);
        } else {
            // The target has to be set first, because OnEnable reads it. Switching the component
            // off and on makes OnEnable run even if it was enabled already, and that starts the
            // walk back.
            parking->point = parking->CarPoint();
            parking->SetEnabled(false);
            parking->SetEnabled(true);
            // The navigation agent moves the visitor from here, so the follower must stay stopped.
            moveforward = false;
        }
        break;
    case Row::None:
        if (role.parkExit) {
            GetScene().Destroy(GetObject());
            return;
        }
        break;
    }
    if (moveforward && sM) {
        sM->SetPath(currentMove.Get());
        sM->StartFollowing();
    }
}

// The counter holds the index of the next free place and runs downwards: at 4 the visitor gets
// place 4 and the counter becomes 3. After place 0 is given out it is -1, which means full. Wait
// adds one back for each visitor served. A missing list or counter is treated like a full line.
void CharacterMovementHandler::TakeTicketPlace() {
    std::vector<std::int32_t>* list = gameManager ? gameManager->Lists().TicketQueue(entryPath) : nullptr;
    std::int32_t* counter = gameManager ? gameManager->Lists().TicketCounter(entryPath) : nullptr;
    const std::int32_t t = counter ? *counter : -1;
    if (!list || t < 0 || static_cast<std::size_t>(t) >= list->size()) {
        // The line is full: no place, and out by the no-ticket path.
        if (ParkController* running = ParkController::Running()) {
            running->VisitorTurnedAway();
        }
        if (const std::string* next = At(PathTicketsExitNames, entryPath)) {
            GoTo(*next);
        }
        if (engine::Object* mood = angry.Get()) {
            mood->SetActive(true);
        }
        return;
    }
    if (const std::string* next = At(PathTicketsNames, entryPath)) {
        GoTo(*next);
    }
    // Points into the controller's own list, so marks written through it later, in OnReachEnd and
    // Wait, are seen by the other visitors.
    ticketPointTemp = list;
    ticketStopPoint = t;
    (*list)[static_cast<std::size_t>(t)] = 1;
    *counter = t - 1;
}

// Saved queue sizes are numbered from 1, hence currentAnimal + 1. With a size of 2, the marks 1,
// 0, 0 give place 1, while 1, 1, 0 give -1 although the third place is free.
std::int32_t CharacterMovementHandler::FindStopPoint(const std::vector<std::int32_t>& arr) const {
    const std::int32_t q = SavedProgress::Current().QueueSize(currentAnimal + 1);
    for (std::int32_t i = 0; i < q && static_cast<std::size_t>(i) < arr.size(); ++i) {
        if (arr[static_cast<std::size_t>(i)] == 0) {
            return i;
        }
    }
    return -1;
}

void CharacterMovementHandler::TakeViewingPlace() {
    temp = gameManager ? gameManager->Lists().EnclosureQueue(currentAnimal) : nullptr;
    if (!temp) {
        return;
    }
    const std::int32_t s = FindStopPoint(*temp);
    // When nothing is free stopPoint keeps its value, which is 0 for a new visitor: it still stops
    // to watch there, but has marked nothing.
    if (s >= 0) {
        stopPoint = s;
        (*temp)[static_cast<std::size_t>(s)] = 1;
        holdsViewingPlace = true;
    }
}

void CharacterMovementHandler::FreeViewingPlace() {
    // A visitor that found the enclosure full stood at a place someone else holds: it frees nothing.
    if (holdsViewingPlace && gameManager) {
        if (std::vector<std::int32_t>* list = gameManager->Lists().EnclosureQueue(currentAnimal)) {
            if (stopPoint >= 0 && static_cast<std::size_t>(stopPoint) < list->size()) {
                (*list)[static_cast<std::size_t>(stopPoint)] = 0;
            }
        }
    }
    // Reset even if no mark was cleared, so a second call can't free a place that another visitor
    // has taken since.
    holdsViewingPlace = false;
    stopPoint = -1;
}

// Handles two kinds of path: on the stands the visitor stops once, at its viewing place; in the
// ticket line it may stop at several points in turn.
void CharacterMovementHandler::OnReachPoint(int index) {
    Attach();
    const PathRole role = Taken();
    if (role.stopPoints) {
        if (index != stopPoint) {
            return;
        }
        // One value feeds the pause, the progress bar and the payment sequence, so the three end
        // together.
        const std::int32_t time = WaitSeconds();
        if (sM) {
            sM->Pause(time);
        }
        // Switching the bar off and on restarts it with the new fill time.
        if (auto* bar = GetObject()->GetComponent<ProgressBar>()) {
            bar->timeToFill = static_cast<float>(time);
            bar->SetEnabled(false);
            bar->SetEnabled(true);
        }
        StartSequence(wait(time));
        // A quarter turn about the vertical axis, relative to the way the visitor was walking.
        GetObject()->transform.rotation = GetObject()->transform.rotation *
                                          glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        SetWalking(SecondFigure(), false);
    } else if (role.waitPoints) {
        // A visitor given place 2 waits at point 2 and then expects to stop at 3. If place 3 is
        // marked it waits there too and moves its stop on to 4; if not, it walks on, and since its
        // stop stays at 3, later points no longer match.
        if (index == ticketStopPoint && ticketPointTemp && index >= 0 &&
            static_cast<std::size_t>(index) < ticketPointTemp->size() &&
            (*ticketPointTemp)[static_cast<std::size_t>(index)] == 1) {
            if (sM) {
                sM->Pause(WaitSeconds());
            }
            ++ticketStopPoint;
            SetWalking(GetObject(), false);
        } else {
            SetWalking(GetObject(), true);
        }
    }
}

// The end of the watch: the place is given up as the visitor starts moving, and it walks back the
// way it came along the stands.
void CharacterMovementHandler::OnPathResume(engine::PathFollower& follower) {
    if (PathRole::Of(follower.GetPath()).stopPoints) {
        FreeViewingPlace();
        follower.TurnAround();
    }
}

// Serves the visitor at the counter. It starts along with the follower's pause in OnReachEnd and
// lasts as long, then sends the visitor on, gives its place back and takes the payment.
engine::Sequence CharacterMovementHandler::Wait() {
    co_await engine::Wait(WaitSeconds());
    if (const std::string* next = At(entryPathAfterTicketsNames, entryPath)) {
        GoTo(*next);
    }
    if (sM) {
        sM->SetPath(currentMove.Get());
        sM->StartFollowing();
    }
    SetWalking(SecondFigure(), true);
    // Lets OnReachEnd start the follower again at the end of the next path.
    moveforward = true;
    if (ticketPointTemp && ticketStopPoint >= 0 &&
        static_cast<std::size_t>(ticketStopPoint) < ticketPointTemp->size()) {
        (*ticketPointTemp)[static_cast<std::size_t>(ticketStopPoint)] = 0;
    }
    if (gameManager) {
        // The visitor keeps only the list pointer, so the matching counter is found by comparing
        // addresses. Raising it by one undoes the step down in TakeTicketPlace.
        for (std::int32_t k = 0; k < 3; ++k) {
            if (gameManager->Lists().TicketQueue(k) == ticketPointTemp) {
                ++*gameManager->Lists().TicketCounter(k);
            }
        }
        gameManager->AddTicketAmount();
    }
    ShowCoin();
    // The tutorial visitor's ticket also ends the camera's tracking, which the second sequence
    // does after the fade has begun.
    if (GetObject()->Name() == "Tutorial Char") {
        if (ParkController* running = ParkController::Running()) {
            running->FadeEffect();
        }
        StartSequence(wait());
    }
}

// The counterpart of the sequence in CarSpawner: the same 1.75 seconds after a fade, but here the
// follow camera goes off and the tutorial moves on to its next text.
engine::Sequence CharacterMovementHandler::wait() {
    co_await engine::Wait(1.75);
    if (!gameManager) {
        co_return;
    }
    engine::Object* controller = GetScene().FindKept("GameManager");
    if (auto* cars = controller ? controller->GetComponent<CarSpawner>() : nullptr) {
        if (engine::Object* cam = cars->cam.Get()) {
            cam->SetActive(false);
        }
    }
    gameManager->ShowTutorialText(2);
    gameManager->ActivateMach();
}

engine::Sequence CharacterMovementHandler::wait(std::int32_t time) {
    // Read before the wait, so the payment goes to the enclosure being watched even if
    // currentAnimal changes meanwhile. Enclosures are numbered from 1 here, so index 0 pays
    // enclosure 1.
    const std::int32_t enclosure = currentAnimal + 1;
    co_await engine::Wait(time);
    ShowCoin();
    // A visit pays: the enclosure's visit amount.
    if (gameManager && gameManager->Park().Island(enclosure)) {
        gameManager->AddAnimalVisitAmount(enclosure);
    }
}

std::string_view CharacterMovementHandler::StateName(State state) {
    switch (state) {
    case State::Arriving:
        return "arriving";
    case State::ApproachingCounter:
        return "approachingCounter";
    case State::Queuing:
        return "queuing";
    case State::AtCounter:
        return "atCounter";
    case State::WalkingIn:
        return "walkingIn";
    case State::GoingToEnclosure:
        return "goingToEnclosure";
    case State::AtStands:
        return "atStands";
    case State::LeavingEnclosure:
        return "leavingEnclosure";
    case State::TurnedAway:
        return "turnedAway";
    case State::LeavingPark:
        return "leavingPark";
    case State::Lost:
        return "lost";
    case State::WalkingFromCar:
        return "walkingFromCar";
    case State::ReturningToCar:
        return "returningToCar";
    }
    // Reached only by a value that is none of the enumerators.
    return "lost";
}

// Works the state out from the path and the flags on each call instead of storing it, so it can't
// fall out of step with them.
CharacterMovementHandler::State CharacterMovementHandler::CurrentState() const {
    auto* parking = GetObject()->GetComponent<CharacterMoveParking>();
    // Tested first, because during a walk to or from the car currentMove may still name an earlier
    // path or none.
    if (parking && parking->Enabled()) {
        return parking->isBacking ? State::ReturningToCar : State::WalkingFromCar;
    }
    PathRole role = Taken();
    if (!currentMove.Get()) {
        // Not started yet (made this frame, or just handed on from its walk from the car): it
        // walks the path its follower was given.
        const auto* follower = GetObject()->GetComponent<engine::PathFollower>();
        role = PathRole::Of(follower ? follower->GetPath() : nullptr);
    }
    switch (role.row) {
    case Row::Arrival:
        return State::Arriving;
    case Row::Approach:
        return State::ApproachingCounter;
    case Row::TicketLine:
        // moveforward is false from the end of the ticket line until Wait finishes, which is the
        // time at the counter.
        return moveforward ? State::Queuing : State::AtCounter;
    case Row::AfterCounter:
        return State::WalkingIn;
    case Row::Enclosure:
        return State::GoingToEnclosure;
    case Row::Stands:
        return State::AtStands;
    case Row::Exit:
        return role.noTicket ? State::TurnedAway : State::LeavingEnclosure;
    case Row::None:
        return role.parkExit ? State::LeavingPark : State::Lost;
    }
    return State::Lost;
}

} // namespace parkhaven
