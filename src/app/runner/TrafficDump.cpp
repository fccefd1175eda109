/*
 * Builds the "traffic" part of the state dump from the running scene. AddTraffic finds the
 * GameManager component and reads the slot lists, counters and coin tally through it, while a
 * TrafficCensus of the same scene supplies the visitors and cars. Ship and Helicopter turn the two
 * objects GameManager refers to into JSON of their own. The whole block is put together in a local
 * value and stored in the state last, so a scene without a GameManager leaves the state as it was.
 */
#include "app/runner/TrafficDump.h"

#include "camera/OnClickCharacter.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/Shape.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "simulation/CharacterSpawner.h"
#include "simulation/HelicopterPropellersHandler.h"
#include "simulation/ParkingLot.h"
#include "simulation/ShipHandler.h"
#include "simulation/TrafficCensus.h"
#include "ui/ProgressBar.h"

#include <cmath>

namespace parkhaven::app {

namespace {

// Keeps three decimals, halves going away from zero: 1.23456 becomes 1234.56, then 1235, then
// 1.235.
nlohmann::json Rounded(double value) {
    return std::round(value * 1000.0) / 1000.0;
}

// Gives JSON null when the ship reference is empty or its object has no ShipHandler, so the "ship"
// key is present either way.
nlohmann::json Ship(const GameManager& gm) {
    const engine::Object* ship = gm.ship.Get();
    auto* handler = ship ? ship->GetComponent<ShipHandler>() : nullptr;
    if (!handler) {
        return nullptr;
    }
    const auto* follower = ship->GetComponent<engine::PathFollower>();
    std::string state = "idle";
    if (ship->ActiveSelf() && follower) {
        // The pause is tested first, so a paused ship is "atLanding" whatever its waypoint.
        // Otherwise the waypoint decides: with pointNumber 4, waypoint 3 is "sailingIn" and
        // waypoint 4 is "sailingOn". An inactive ship, or one without a follower, stays "idle".
        state = follower->IsPaused()                                  ? "atLanding"
                : follower->CurrentWaypoint() >= handler->pointNumber ? "sailingOn"
                                                                      : "sailingIn";
    }
    return {{"state", state},
            {"noOfVisitors", ShipHandler::noOfVisitors},
            {"hull", ShipHandler::VariantFor(ShipHandler::noOfVisitors)},
            {"letOff", handler->x},
            {"timeToPause", Rounded(handler->timeToPause)}};
}

// Relies on the order of the helicopter's children: 0 and 1 are looked at as propellers, 2 as the
// object that takes the tap.
nlohmann::json Helicopter(const GameManager& gm) {
    const engine::Object* heli = gm.heli.Get();
    if (!heli) {
        return nullptr;
    }
    nlohmann::json propellers = nlohmann::json::array();
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::Object* p = heli->Child(i);
        auto* spin = p ? p->GetComponent<HelicopterPropellersHandler>() : nullptr;
        // A child without the handler is left out rather than written as null, so the array can be
        // shorter than two; the name tells which propeller an entry belongs to.
        if (!spin) {
            continue;
        }
        const engine::Object* blur = p->Child(0);
        const auto* shape = blur ? blur->GetComponent<engine::Shape>() : nullptr;
        propellers.push_back({{"name", p->Name()},
                              {"speed", Rounded(spin->speed)},
                              {"maxSpeed", Rounded(spin->maxSpeed)},
                              {"start", spin->start},
                              {"blur", Rounded(shape ? shape->color.a : 0.0)}});
    }
    const engine::Object* target = heli->Child(2);
    const auto* collider = target ? target->GetComponent<engine::BoxCollider>() : nullptr;
    return {{"active", heli->ActiveSelf()},
            {"tappable", collider && collider->enabled},
            {"propellers", propellers}};
}

} // namespace

void AddTraffic(const engine::Scene& scene, nlohmann::json& state) {
    const engine::Object* controller = scene.Find("GameManager");
    GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
    if (!gm) {
        return;
    }
    nlohmann::json traffic;
    nlohmann::json slots;
    for (std::int32_t k = 0; k < 3; ++k) {
        // TicketQueue counts from 0 and the keys from 1: k = 0 is written as "ticketingQueue1".
        slots["ticketingQueue" + std::to_string(k + 1)] = *gm->TicketQueue(k);
    }
    for (std::size_t e = 0; e < gm->enclosureQueues.size(); ++e) {
        slots[GameManager::EnclosureQueueName(static_cast<std::int32_t>(e))] = gm->enclosureQueues[e];
    }
    slots["_ParkingQueue"] = gm->_ParkingQueue;
    traffic["slots"] = slots;
    traffic["t"] = {GameManager::t1, GameManager::t2, GameManager::t3};
    traffic["parkingCount"] = gm->parkingCount;

    // One census serves the totals, the states and the loops below, so these numbers describe the
    // same set of visitors and cars.
    const TrafficCensus census = TrafficCensus::Of(scene);
    int hurried = 0;
    int figures = 0; // showing the second figure (from the counter on), its stand-in hidden
    int rigs = 0;    // showing the legs they arrived on
    nlohmann::json bars = nlohmann::json::array(); // the watch bars that show: how full each is
    for (const TrafficCensus::Visitor& v : census.visitors) {
        const auto* tap = v.object->GetComponent<OnClickCharacter>();
        hurried += tap && tap->isSpeedy ? 1 : 0;
        // Children are taken by position: 0 is counted under "rigs", 1 under "figures". Each is
        // counted by its own active flag, so one visitor can add to both, or to neither.
        const engine::Object* rig = v.object->Child(0);
        const engine::Object* figure = v.object->Child(1);
        rigs += rig && rig->ActiveSelf() ? 1 : 0;
        figures += figure && figure->ActiveSelf() ? 1 : 0;
        const auto* bar = v.object->GetComponent<ProgressBar>();
        const engine::Object* shown = bar ? bar->EnemyHealth.Get() : nullptr;
        if (shown && shown->ActiveSelf()) {
            const engine::Image* fill = bar->fillBar.Get();
            // A shown bar without a fill image is listed as 0, which keeps the list as long as the
            // number of bars that show.
            bars.push_back(Rounded(fill ? fill->fillAmount : 0.0));
        }
    }
    traffic["visitors"] = {{"total", census.visitors.size()},
                           {"byState", census.VisitorsByState()},
                           {"hurried", hurried},
                           {"figures", figures},
                           {"rigs", rigs},
                           {"watchBars", bars}};
    int coins = 0; // the cars' coins on their way to the balance
    for (const TrafficCensus::Car& c : census.cars) {
        const engine::Object* popups = c.object->Child(2);
        const engine::Object* coin = popups ? popups->Child(2) : nullptr;
        coins += coin && coin->ActiveSelf() ? 1 : 0;
    }
    traffic["cars"] = {
        {"total", census.cars.size()}, {"byState", census.CarsByState()}, {"coinsFlying", coins}};
    // Has to follow the assignment of "cars" above, which would otherwise replace these two keys.
    // Without a parking lot they are absent.
    if (const ParkingLot* lot = ParkingLot::Of(scene)) {
        traffic["cars"]["waitingForWay"] = lot->WaitingCars();
        traffic["cars"]["longestWaitForWay"] = Rounded(lot->LongestWait());
    }

    nlohmann::json tally;
    // Sources are listed by hand: one that is not named here gets no entry of its own in the dump.
    for (CoinSource s : {CoinSource::Parking, CoinSource::Tickets, CoinSource::Visits, CoinSource::Rewards,
                         CoinSource::Purchases}) {
        const CoinTally::Entry& e = gm->tally.Of(s);
        tally[std::string(CoinTally::Name(s))] = {{"coins", e.coins}, {"count", e.count}};
    }
    bool spentMore = false;
    // Net reports through the pointer as well as by its result, so it must run before spentMore is
    // read.
    tally["net"] = gm->tally.Net(&spentMore);
    tally["spentMoreThanEarned"] = spentMore;
    traffic["tally"] = tally;
    if (const auto* spawner = controller->GetComponent<CharacterSpawner>()) {
        traffic["walkIns"] = {{"made", spawner->walkIns}, {"interval", Rounded(spawner->Interval())}};
    }
    traffic["ship"] = Ship(*gm);
    traffic["helicopter"] = Helicopter(*gm);
    state["traffic"] = traffic;
}

} // namespace parkhaven::app
