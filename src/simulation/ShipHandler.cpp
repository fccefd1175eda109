#include "simulation/ShipHandler.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"

#include <glm/geometric.hpp>

namespace parkhaven {

std::int32_t ShipHandler::noOfVisitors = 0;

const char* ShipHandler::PhaseName(Phase phase) {
    switch (phase) {
    case Phase::Idle:
        return "idle";
    case Phase::SailingIn:
        return "sailingIn";
    case Phase::AtLanding:
        return "atLanding";
    case Phase::SailingOn:
        return "sailingOn";
    }
    return "";
}

void ShipHandler::StartVoyage() {
    x = 0;
    timeToPause = static_cast<float>(noOfVisitors) * 2.0f;
    phase = Phase::SailingIn;
}

bool ShipHandler::MoveTowards(const glm::vec3& goal) {
    glm::vec3& at = GetObject()->transform.position;
    const glm::vec3 gap = goal - at;
    const float step = speed * static_cast<float>(GetEngine().Time().DeltaTime());
    if (glm::length(gap) <= step) {
        at = goal;
        return true;
    }
    at += glm::normalize(gap) * step;
    return false;
}

void ShipHandler::Update() {
    const double now = GetEngine().Time().Time();
    switch (phase) {
    case Phase::Idle:
        return;
    case Phase::SailingIn:
        if (MoveTowards(landing)) {
            phase = Phase::AtLanding;
            pausedUntil = now + timeToPause;
            nextVisitor = now;
        }
        return;
    case Phase::AtLanding:
        while (x < noOfVisitors && nextVisitor <= now) {
            ++x;
            nextVisitor += 2.0;
        }
        if (now >= pausedUntil) {
            engine::Log::Info("The ship let " + std::to_string(x) + " visitors off");
            phase = Phase::SailingOn;
        }
        return;
    case Phase::SailingOn:
        if (MoveTowards(away)) {
            phase = Phase::Idle;
            GetObject()->SetActive(false);
        }
        return;
    }
}

} // namespace parkhaven
