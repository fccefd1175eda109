#include "simulation/CharacterMovementHandler.h"

#include "camera/OnClickCharacter.h"
#include "engine/Engine.h"
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/paths/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/time/Sequence.h"
#include "game/GameManager.h"
#include "profile/SavedKeys.h"
#include "simulation/CarSpawner.h"
#include "simulation/CharacterMoveParking.h"
#include "ui/ProgressBar.h"
#include "ui/Tutorials.h"

#include <glm/gtc/quaternion.hpp>

namespace parkhaven {

namespace {

bool Contains(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

template <typename T>
const T* At(const std::vector<T>& list, std::int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace

CharacterMovementHandler::Row CharacterMovementHandler::RowOf(std::string_view name) {
    if (name == "Entry" || name == "Parking Entry" || name == "Character Ship Entry Path") {
        return Row::Arrival;
    }
    if (Contains(name, "Before Entry Level")) {
        return Row::Approach;
    }
    if (Contains(name, "Entry Level ") && Contains(name, " Wait Points")) {
        return Row::TicketLine;
    }
    if (Contains(name, "After Entry Level")) {
        return Row::AfterCounter;
    }
    if (Contains(name, " Path")) {
        return Row::Enclosure;
    }
    if (Contains(name, " Stop Points")) {
        return Row::Stands;
    }
    if (Contains(name, " Exit") || Contains(name, "No Ticket ")) {
        return Row::Exit;
    }
    return Row::None; // "Exit" itself: the park exit, handled on its own
}

void CharacterMovementHandler::Start() {
    Attach();
}

void CharacterMovementHandler::Attach() {
    if (gameManager) {
        return;
    }
    sM = GetObject()->GetComponent<engine::PathFollower>();
    if (sM && !currentMove.Get()) {
        currentMove = sM->GetPath(); // the arrival path its creator gave it
    }
    if (engine::Object* controller = GetScene().FindKept("GameManager")) {
        gameManager = controller->GetComponent<GameManager>();
    }
    waypointManager = GetScene().FindKept("Waypoint Manager");
    if (engine::Object* wm = waypointManager.Get()) {
        exitPath = wm->Find("Exit");
    }
    arrivedAt = GetEngine().Time().Time();
}

engine::Object* CharacterMovementHandler::PathNamed(const std::string& name) const {
    engine::Object* wm = waypointManager.Get();
    return wm ? engine::Object::FindAmong(wm->Children(), name) : nullptr;
}

void CharacterMovementHandler::GoTo(const std::string& name) {
    currentMove = PathNamed(name);
}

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

void CharacterMovementHandler::ShowCoin() {
    if (engine::Object* popups = GetObject()->Child(2)) {
        if (engine::Object* coin = popups->Child(2)) {
            coin->SetActive(false);
            coin->SetActive(true);
        }
    }
}

void CharacterMovementHandler::OnReachEnd() {
    Attach();
    if (auto* click = GetObject()->GetComponent<OnClickCharacter>(); click && click->isSpeedy) {
        if (sM) {
            sM->ChangeSpeed(normalSpeed);
        }
        click->isSpeedy = false;
    }
    engine::Object* path = currentMove.Get();
    const std::string name = path ? path->Name() : std::string();
    auto* parking = GetObject()->GetComponent<CharacterMoveParking>();
    switch (RowOf(name)) {
    case Row::Arrival: {
        entryPath = GetEngine().GetRandom().Range(0, gameManager ? gameManager->OpenCounters() : 1);
        if (const std::string* next = At(entryPathBeforeTicketsNames, entryPath)) {
            GoTo(*next);
        }
        break;
    }
    case Row::Approach:
        TakeTicketPlace();
        break;
    case Row::TicketLine: {
        moveforward = false;
        if (sM) {
            sM->Pause(WaitSeconds());
        }
        if (engine::Object* figure = SecondFigure()) {
            figure->SetActive(true);
            SetWalking(figure, false);
        }
        if (ticketPointTemp && !ticketPointTemp->empty()) {
            ticketStopPoint = static_cast<std::int32_t>(ticketPointTemp->size()) - 1;
            (*ticketPointTemp)[static_cast<std::size_t>(ticketStopPoint)] = 1;
        }
        StartSequence(Wait());
        break;
    }
    case Row::AfterCounter: {
        currentAnimal = GetEngine().GetRandom().Range(0, gameManager ? gameManager->OpenEnclosures() : 1);
        if (const std::string* next = At(cagePathNames, currentAnimal)) {
            GoTo(*next);
        }
        break;
    }
    case Row::Enclosure:
        if (const std::string* next = At(cageStandsNames, currentAnimal)) {
            GoTo(*next);
        }
        TakeViewingPlace();
        break;
    case Row::Stands:
        if (const std::string* next = At(cageExitPathNames, currentAnimal)) {
            GoTo(*next);
        }
        SetWalking(SecondFigure(), true);
        break;
    case Row::Exit:
        if (!parking || !parking->haveCar) {
            currentMove = exitPath;
            if (sM) {
                sM->reverse = true;
            }
            if (engine::Object* figure = SecondFigure()) {
                figure->SetActive(false);
            }
            SetWalking(GetObject(), true);
        } else {
            parking->point = parking->CarPoint();
            parking->SetEnabled(false);
            parking->SetEnabled(true);
            moveforward = false;
        }
        break;
    case Row::None:
        if (name == "Exit") {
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

void CharacterMovementHandler::TakeTicketPlace() {
    std::vector<std::int32_t>* list = gameManager ? gameManager->TicketQueue(entryPath) : nullptr;
    std::int32_t* counter = gameManager ? gameManager->TicketCounter(entryPath) : nullptr;
    const std::int32_t t = counter ? *counter : -1;
    if (!list || t < 0 || static_cast<std::size_t>(t) >= list->size()) {
        // The line is full: no place, and out by the no-ticket path.
        GameManager::Statistics().VisitorTurnedAway();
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
    ticketPointTemp = list;
    ticketStopPoint = t;
    (*list)[static_cast<std::size_t>(t)] = 1;
    *counter = t - 1;
}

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
    temp = gameManager ? gameManager->EnclosureQueue(currentAnimal) : nullptr;
    if (!temp) {
        return;
    }
    const std::int32_t s = FindStopPoint(*temp);
    if (s >= 0) {
        stopPoint = s;
        (*temp)[static_cast<std::size_t>(s)] = 1;
        holdsViewingPlace = true;
    }
}

void CharacterMovementHandler::FreeViewingPlace() {
    // A visitor that found the enclosure full stood at a place someone else holds: it frees nothing.
    if (holdsViewingPlace && gameManager) {
        if (std::vector<std::int32_t>* list = gameManager->EnclosureQueue(currentAnimal)) {
            if (stopPoint >= 0 && static_cast<std::size_t>(stopPoint) < list->size()) {
                (*list)[static_cast<std::size_t>(stopPoint)] = 0;
            }
        }
    }
    holdsViewingPlace = false;
    stopPoint = -1;
}

void CharacterMovementHandler::OnReachPoint(int index) {
    Attach();
    engine::Object* path = currentMove.Get();
    const std::string_view name = path ? std::string_view(path->Name()) : std::string_view();
    if (Contains(name, " Stop Points")) {
        if (index != stopPoint) {
            return;
        }
        const std::int32_t time = WaitSeconds();
        if (sM) {
            sM->Pause(time);
        }
        if (auto* bar = GetObject()->GetComponent<ProgressBar>()) {
            bar->timeToFill = static_cast<float>(time);
            bar->SetEnabled(false);
            bar->SetEnabled(true);
        }
        StartSequence(wait(time));
        GetObject()->transform.rotation = GetObject()->transform.rotation *
                                          glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        SetWalking(SecondFigure(), false);
    } else if (Contains(name, "Entry Level ") && Contains(name, " Wait Points")) {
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

void CharacterMovementHandler::OnPathResume(engine::PathFollower& follower) {
    engine::Object* path = follower.GetPath();
    if (path && Contains(path->Name(), " Stop Points")) {
        FreeViewingPlace();
        follower.TurnAround();
    }
}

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
    moveforward = true;
    if (ticketPointTemp && ticketStopPoint >= 0 &&
        static_cast<std::size_t>(ticketStopPoint) < ticketPointTemp->size()) {
        (*ticketPointTemp)[static_cast<std::size_t>(ticketStopPoint)] = 0;
    }
    if (gameManager) {
        for (std::int32_t k = 0; k < 3; ++k) {
            if (gameManager->TicketQueue(k) == ticketPointTemp) {
                ++*gameManager->TicketCounter(k);
            }
        }
        gameManager->AddTicketAmount();
    }
    ShowCoin();
    if (GetObject()->Name() == "Tutorial Char") {
        if (GameManager::_instance) {
            GameManager::_instance->FadeEffect();
        }
        StartSequence(wait());
    }
}

engine::Sequence CharacterMovementHandler::wait() {
    co_await engine::Wait(1.75);
    if (!gameManager) {
        co_return;
    }
    if (auto* cars = gameManager->GetObject()->GetComponent<CarSpawner>()) {
        if (engine::Object* cam = cars->cam.Get()) {
            cam->SetActive(false);
        }
    }
    if (Tutorials* t = gameManager->tutorials.Get()) {
        t->ShowText(2);
    }
    gameManager->ActivateMach();
}

engine::Sequence CharacterMovementHandler::wait(std::int32_t time) {
    const std::int32_t enclosure = currentAnimal + 1;
    co_await engine::Wait(time);
    ShowCoin();
    // A visit pays: the enclosure's visit amount.
    if (gameManager && enclosure >= 1 && enclosure <= 12) {
        gameManager->AddAnimalVisitAmount(enclosure);
    }
}

std::string_view CharacterMovementHandler::StateName() const {
    auto* parking = GetObject()->GetComponent<CharacterMoveParking>();
    if (parking && parking->Enabled()) {
        return parking->isBacking ? "returningToCar" : "walkingFromCar";
    }
    engine::Object* path = currentMove.Get();
    if (!path) {
        // Not started yet (made this frame, or just handed on from its walk from the car): it
        // walks the path its follower was given.
        if (const auto* follower = GetObject()->GetComponent<engine::PathFollower>()) {
            path = follower->GetPath();
        }
    }
    const std::string_view name = path ? std::string_view(path->Name()) : std::string_view();
    switch (RowOf(name)) {
    case Row::Arrival:
        return "arriving";
    case Row::Approach:
        return "approachingCounter";
    case Row::TicketLine:
        return moveforward ? "queuing" : "atCounter";
    case Row::AfterCounter:
        return "walkingIn";
    case Row::Enclosure:
        return "goingToEnclosure";
    case Row::Stands:
        return "atStands";
    case Row::Exit:
        return Contains(name, "No Ticket ") ? "turnedAway" : "leavingEnclosure";
    case Row::None:
        return name == "Exit" ? "leavingPark" : "lost";
    }
    return "lost";
}

} // namespace parkhaven
